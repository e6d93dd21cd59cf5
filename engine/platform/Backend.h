// The platform side of the frame loop: events in, pictures out. The app runs
// the same game on a window backend (SDL2 + OpenGL) or a headless one.
// Relies on Scene for pause and quit notices.
#pragma once

#include <memory>
#include <string>

#include "engine/platform/FrameTimes.h"

namespace engine {

class Scene;

struct BackendOptions {
  int width = 1280;
  int height = 720;
  bool headless = false;
};

class Backend {
 public:
  virtual ~Backend() = default;

  // Feeds this frame's platform events to the input layer and the scene
  // (pause and resume as OnApplicationPause). Returns false once a quit was asked for.
  virtual bool PumpEvents(Scene& scene) = 0;
  // Draws the scene's cameras, their image effects, the UI canvas and the overlay, and presents.
  virtual void Render(Scene& scene) = 0;
  // Saves what the last Render presented as a PNG; false when there is no picture.
  virtual bool SaveScreenshot(const std::string& path) = 0;
  virtual int width() const = 0;
  virtual int height() const = 0;
  virtual bool hasWindow() const = 0;
  // Present-to-present times of the pictures shown; null where nothing is shown.
  virtual const FrameTimes* frameTimes() const { return nullptr; }
};

// No window, no audio device, no GL: every component still runs.
// (The window backend lives with the renderer, engine/render/WindowBackend.h.)
std::unique_ptr<Backend> MakeHeadlessBackend(const BackendOptions& options);

}  // namespace engine
