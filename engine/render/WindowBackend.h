// The window backend: an SDL2 window with an OpenGL 3.3 core context (GLES 3.0
// as a fallback) through libepoxy, running the renderer. Without a display,
// SDL_VIDEODRIVER=offscreen gives the same pictures with no window on screen.
// F11 toggles fullscreen, F12 saves a screenshot; losing focus or being
// minimised pauses the scene. Relies on SDL2, GlDevice, SceneRenderer and
// stb_image_write; input and UI come in through the callbacks.
#pragma once

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Backend.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/UIDrawList.h"

namespace engine {

struct WindowCallbacks {
  // Every SDL event, after the backend's own handling; mouse positions are in
  // drawable pixels (the same space as width() and height()).
  std::function<void(const SDL_Event&)> onEvent;
  // Fills the frame's UI (canvas and overlay) over the cameras' pictures.
  std::function<void(UIDrawList&)> buildUI;
  // Where F12 saves; default <data dir>/screenshots/aerolune-<local time>.png.
  std::function<std::string()> screenshotPath;
  // The window lost focus or was minimised (true), or came back (false). When set, it
  // decides what a pause means; otherwise the scene hears OnApplicationPause at once.
  std::function<void(bool)> onPause;
};

class WindowBackend : public Backend {
 public:
  // Null, with the reason logged, when no window or GL context can be made. The driver's
  // binaries of the shader programs it links are kept in `programCacheDir`, so the next
  // start loads them; empty: every start compiles them.
  static std::unique_ptr<WindowBackend> Create(const BackendOptions& options,
                                               WindowCallbacks callbacks,
                                               const std::string& programCacheDir = {});
  ~WindowBackend() override;

  bool PumpEvents(Scene& scene) override;
  void Render(Scene& scene) override;
  bool SaveScreenshot(const std::string& path) override;
  // Drawable size in pixels.
  int width() const override { return drawableWidth_; }
  int height() const override { return drawableHeight_; }
  bool hasWindow() const override { return true; }
  const FrameTimes* frameTimes() const override { return &frameTimes_; }

  // Window size in screen points (differs from width() on high-DPI displays).
  int windowWidth() const { return windowWidth_; }
  int windowHeight() const { return windowHeight_; }
  bool fullscreen() const;
  void SetFullscreen(bool on);
  // The last presented frame as RGBA8, the top row first; empty before the first Render.
  std::vector<uint8_t> ReadScreen();
  const RenderStats& stats() const { return renderer_->stats(); }
  bool paused() const { return paused_; }

 private:
  WindowBackend() = default;
  void UpdateSizes();
  void ScaleMouse(SDL_Event& e) const;
  void WaitForFrameCap();
  std::string DefaultScreenshotPath() const;

  WindowCallbacks callbacks_;
  SDL_Window* window_ = nullptr;     // owned; SDL hands out plain handles
  SDL_GLContext context_ = nullptr;  // owned
  bool videoInitialised_ = false;
  std::unique_ptr<GlDevice> device_;
  std::unique_ptr<SceneRenderer> renderer_;
  UIDrawList ui_;
  int drawableWidth_ = 0, drawableHeight_ = 0, windowWidth_ = 0, windowHeight_ = 0;
  bool focused_ = true, minimised_ = false, paused_ = false, quit_ = false;
  bool hasFrame_ = false;
  FrameTimes frameTimes_;
  std::chrono::steady_clock::time_point lastFrame_{};
};

// The backend the app uses with a display (or the offscreen driver); null when none can be made.
std::unique_ptr<Backend> MakeWindowBackend(const BackendOptions& options,
                                           WindowCallbacks callbacks);

}  // namespace engine
