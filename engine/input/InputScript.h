// Input scripts: one event a line, "FRAME ACTION [ARGS]", replayed so headless runs repeat.
// Relies on Key for key names and glm for positions.
#pragma once

#include <glm/vec2.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Key.h"

namespace engine {

enum class ScriptAction {
  Press,    // pointer down at a position (as touch 0 and mouse button 0)
  Move,     // a held pointer moves
  Release,  // pointer up
  KeyDown,  // hold-key, and the first half of "key"
  KeyUp,    // release-key, and the second half of "key"
  Click,    // tap a UI element by path; the UI resolves it
  Pause,
  Resume,
  Quit,
};

struct ScriptEvent {
  int frame = 0;
  ScriptAction action = ScriptAction::Press;
  glm::vec2 position{0.0f};  // fractions of the screen, origin top left
  Key key = Key::Unknown;
  std::string path;  // for Click
  int line = 0;      // where it came from, for messages
};

class InputScript {
 public:
  InputScript() = default;
  explicit InputScript(std::vector<ScriptEvent> events);

  // Throws std::runtime_error "fileName:line: message" on the first malformed line.
  // "tap" becomes a press and a release one frame later; "key" a key down and up likewise.
  static InputScript Parse(std::string_view text, const std::string& fileName);
  static InputScript Load(const std::string& path);

  // Every event, ordered by frame and, within a frame, as written.
  const std::vector<ScriptEvent>& events() const { return events_; }
  // The events of one frame, in order.
  std::vector<const ScriptEvent*> EventsAt(int frame) const;
  // The last frame that has an event; -1 for an empty script.
  int lastFrame() const { return events_.empty() ? -1 : events_.back().frame; }
  bool empty() const { return events_.empty(); }

 private:
  std::vector<ScriptEvent> events_;
};

}  // namespace engine
