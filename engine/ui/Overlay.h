// Overlay: immediate-mode labels (a frame-time readout) that game code adds
// during the frame; drawn above every canvas and forgotten after the frame.
// One of the engine's documented singletons: debugging aids are called from
// anywhere. Relies on Font and TextLayout; positions are screen pixels.
#pragma once

#include <glm/vec2.hpp>

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/UIDrawList.h"

namespace engine {

class Font;

class Overlay {
 public:
  // A label in the box from `position` (top left, pixels) of `size` pixels;
  // fontSize is in pixels too.
  static void Label(glm::vec2 position, glm::vec2 size, std::string text, Color color,
                    int fontSize);
  // The labels of this frame, appended after everything else.
  static void AppendTo(UIDrawList& out);
  static void Clear();
  static size_t labelCount();
  // Null goes back to Font::Default().
  static void SetFont(std::shared_ptr<Font> font);

 private:
  struct Entry {
    glm::vec2 position, size;
    std::string text;
    Color color;
    int fontSize;
  };
  struct State {
    std::vector<Entry> labels;
    std::shared_ptr<Font> font;
  };
  static State& Get();
};

}  // namespace engine
