// SDL2 window, GL context, event pump, pause notices, frame cap and screenshots.
// Relies on SDL2, libepoxy, stb_image_write (Debian's compiled stb) and Settings.
#include "engine/render/WindowBackend.h"

#include <stb/stb_image_write.h>
#include "engine/render/Gl.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <thread>

#include "engine/core/Scene.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Settings.h"
#include "engine/render/Graphics.h"

namespace engine {

namespace {

// Runs the app's window from start to shutdown. Create brings up SDL video, the window, the GL
// context, the device and the renderer, each needing the one before, and the destructor takes them
// down in reverse. Each frame, PumpEvents turns SDL events into size, focus and quit state, and
// Render draws with that state, presents and waits for the frame cap. Screenshots read back the
// device's screen picture, so they need a frame presented earlier.
SDL_GLContext MakeContext(SDL_Window* window, bool gles) {
  // SDL reads these attributes when it creates a context, so they are set again on each call; the
  // ES attempt must overwrite what the core attempt asked for.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                      gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
  return SDL_GL_CreateContext(window);
}

}  // namespace

std::unique_ptr<WindowBackend> WindowBackend::Create(const BackendOptions& options,
                                                     WindowCallbacks callbacks,
                                                     const std::string& programCacheDir) {
  std::unique_ptr<WindowBackend> b(new WindowBackend());
  b->callbacks_ = std::move(callbacks);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Errorf("No video: {}", SDL_GetError());
    return nullptr;
  }
  // Set only after success, so the destructor quits only what was started. The early returns below
  // rely on that destructor to clean up whatever exists by then.
  b->videoInitialised_ = true;
  // Framebuffer attributes must be set before the window is created, since SDL picks its pixel
  // format from them.
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // the frame is drawn offscreen, then copied
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  b->window_ =
      SDL_CreateWindow("Aerolune", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       std::max(options.width, 1), std::max(options.height, 1),
                       SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!b->window_) {
    Log::Errorf("Cannot open a window: {}", SDL_GetError());
    return nullptr;
  }
#ifdef __EMSCRIPTEN__
  // The browser offers WebGL2, which is GLES 3.0.
  b->context_ = MakeContext(b->window_, true);
#else
  b->context_ = MakeContext(b->window_, false);
#endif
  if (!b->context_) {
    Log::Infof("No OpenGL 3.3 core context ({}); trying OpenGL ES 3.0", SDL_GetError());
    b->context_ = MakeContext(b->window_, true);
  }
  if (!b->context_) {
    Log::Errorf("Cannot make a GL context: {}", SDL_GetError());
    return nullptr;
  }
  // The swap interval and the glGetString calls below act on the current context.
  SDL_GL_MakeCurrent(b->window_, b->context_);
  const bool vsync = Settings::Instance().GetBool("render.vsync", true);
  // A refusal is logged only when vsync was wanted; it does not stop the start.
  if (SDL_GL_SetSwapInterval(vsync ? 1 : 0) != 0 && vsync)
    Log::Infof("Vsync is not available: {}", SDL_GetError());
  Log::Infof("GL {} on {}", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
             reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  // The renderer takes a reference to the device, so the device is made first and must outlive it.
  b->device_ = std::make_unique<GlDevice>(programCacheDir);
  Graphics::SetDevice(b->device_.get());
  b->renderer_ = std::make_unique<SceneRenderer>(*b->device_);
  b->UpdateSizes();
  // Gives the frame cap its starting point for the first frame.
  b->lastFrame_ = std::chrono::steady_clock::now();
  return b;
}

WindowBackend::~WindowBackend() {
  // Made current first so that GL calls during the teardown below reach this context, which must
  // still exist then.
  if (context_) SDL_GL_MakeCurrent(window_, context_);
  renderer_.reset();
  // Withdraws the device only if it is still the installed one, leaving one set by another backend
  // alone.
  if (Graphics::device() == device_.get()) Graphics::SetDevice(nullptr);
  device_.reset();
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  if (videoInitialised_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void WindowBackend::UpdateSizes() {
  SDL_GetWindowSize(window_, &windowWidth_, &windowHeight_);
  SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
  // Keeps both sizes at least 1 when SDL reports an empty drawable.
  if (drawableWidth_ <= 0 || drawableHeight_ <= 0) {
    drawableWidth_ = std::max(windowWidth_, 1);
    drawableHeight_ = std::max(windowHeight_, 1);
  }
}

bool WindowBackend::fullscreen() const {
  // SDL's desktop flag includes the plain fullscreen bit, so this nonzero test matches either kind
  // of fullscreen.
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void WindowBackend::SetFullscreen(bool on) {
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    Log::Errorf("Cannot change fullscreen: {}", SDL_GetError());
  // Read at once, so width() and height() need not wait for the resize event.
  UpdateSizes();
}

void WindowBackend::ScaleMouse(SDL_Event& e) const {
  if (windowWidth_ <= 0 || windowHeight_ <= 0) return;
  if (windowWidth_ == drawableWidth_ && windowHeight_ == drawableHeight_) return;
  // A window 800 wide with a drawable of 1600 gives sx = 2, so x = 100 becomes 200. The cast cuts
  // fractions toward zero.
  const float sx = static_cast<float>(drawableWidth_) / windowWidth_;
  const float sy = static_cast<float>(drawableHeight_) / windowHeight_;
  auto scale = [](Sint32& v, float s) { v = static_cast<Sint32>(v * s); };
  switch (e.type) {
    case SDL_MOUSEMOTION:
      scale(e.motion.x, sx), scale(e.motion.y, sy), scale(e.motion.xrel, sx),
          scale(e.motion.yrel, sy);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      scale(e.button.x, sx), scale(e.button.y, sy);
      break;
    default:
      break;
  }
}

bool WindowBackend::PumpEvents(Scene& scene) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        quit_ = true;
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_LOST:
            focused_ = false;
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            focused_ = true;
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
            minimised_ = true;
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED:
          case SDL_WINDOWEVENT_SHOWN:
            minimised_ = false;
            break;
          case SDL_WINDOWEVENT_CLOSE:
            quit_ = true;
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_RESIZED:
            UpdateSizes();
            break;
          default:
            break;
        }
        break;
      case SDL_KEYDOWN:
        // This break leaves only the switch: repeats skip the F11 and F12 handling but still reach
        // onEvent.
        if (e.key.repeat) break;
        if (e.key.keysym.sym == SDLK_F11) SetFullscreen(!fullscreen());
        if (e.key.keysym.sym == SDLK_F12) {
          const std::string path =
              callbacks_.screenshotPath ? callbacks_.screenshotPath() : DefaultScreenshotPath();
          if (SaveScreenshot(path)) Log::Infof("Screenshot saved to {}", path);
        }
        break;
      default:
        break;
    }
    // Runs after the switch, so a resize earlier in the queue already affects the scale of later
    // mouse events.
    ScaleMouse(e);
    if (callbacks_.onEvent) callbacks_.onEvent(e);
  }
  // Decided once the queue is empty, so focus lost and regained within one pump sends no notice.
  // Later pumps notify only on a change.
  const bool paused = !focused_ || minimised_;
  if (paused != paused_) {
    paused_ = paused;
    if (callbacks_.onPause)
      callbacks_.onPause(paused);
    else
      scene.BroadcastApplicationPause(paused);
  }
  // quit_ is never reset, so once a quit is seen each later call returns false as well.
  return !quit_;
}

void WindowBackend::Render(Scene& scene) {
  SDL_GL_MakeCurrent(window_, context_);
  if (!minimised_) {
    device_->BeginFrame(drawableWidth_, drawableHeight_);
    // The list is reused from frame to frame; without this the last frame's batches would be drawn
    // again.
    ui_.Clear();
    ui_.screenWidth = drawableWidth_;
    ui_.screenHeight = drawableHeight_;
    if (callbacks_.buildUI) callbacks_.buildUI(ui_);
    using clock = std::chrono::steady_clock;
    // Starts after buildUI, so submitSeconds covers the renderer alone; presentSeconds covers the
    // copy and the swap, including any wait for vsync in it.
    const auto start = clock::now();
    renderer_->Render(scene, &ui_);
    const auto submitted = clock::now();
    device_->Present(drawableWidth_, drawableHeight_);
    SDL_GL_SwapWindow(window_);
    const auto presented = clock::now();
    frameTimes_.Presented(presented);
    RenderStats& s = renderer_->stats();
    s.submitSeconds = std::chrono::duration<double>(submitted - start).count();
    s.presentSeconds = std::chrono::duration<double>(presented - submitted).count();
    // The start-up benchmark times the player's wait by this line.
    if (!hasFrame_) Log::Info("First frame presented");
    // From here on ReadScreen has a picture to return.
    hasFrame_ = true;
  }
  WaitForFrameCap();
}

void WindowBackend::WaitForFrameCap() {
  using clock = std::chrono::steady_clock;
  // Read anew each frame, so a changed setting takes effect without a restart. Zero or less means
  // no cap.
  const int maxFps = Settings::Instance().GetInt("render.maxFps", 0);
  // A minimised window draws nothing; a short rest keeps it from spinning.
  const int fps = minimised_ ? (maxFps > 0 ? std::min(maxFps, 30) : 30) : maxFps;
  if (fps > 0) {
    // With fps = 60 the period is about 16.7 ms. A frame done after 10 ms sleeps until 16.7 and
    // the next is counted from there, not from the actual wake-up, so oversleeping does not add
    // up. One done after 25 ms does not sleep, and counting restarts at 25.
    const auto period =
        std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / fps));
    const auto next = lastFrame_ + period;
    const auto now = clock::now();
    if (next > now) std::this_thread::sleep_until(next);
    // Late frames do not build up a debt of short ones.
    lastFrame_ = std::max(next, now);
  } else {
    // Kept current while uncapped, so a cap switched on later counts from a recent frame.
    lastFrame_ = clock::now();
  }
}

std::vector<uint8_t> WindowBackend::ReadScreen() {
  if (!hasFrame_) return {};
  SDL_GL_MakeCurrent(window_, context_);
  return device_->ReadPixels(device_->screen());
}

bool WindowBackend::SaveScreenshot(const std::string& path) {
  std::vector<uint8_t> pixels = ReadScreen();
  // Before the first frame there is nothing to save, and this returns false without logging.
  if (pixels.empty()) return false;
  // The window shows the picture opaque whatever alpha the scene left in it;
  // the file must look the same.
  for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  std::error_code ec;
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  // The error code goes unread: if the directory is missing, fopen below fails and that is logged.
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  const int w = device_->screen().width(), h = device_->screen().height();
  // Encoded in memory and written here, since stb's own file writer does not check its writes:
  // a full disk would leave a cut file reported as saved.
  std::string png;
  // Captures nothing, so that it converts to the plain function pointer stb takes; the target
  // string arrives through context.
  const auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<size_t>(size));
  };
  if (!stbi_write_png_to_func(append, &png, w, h, 4, pixels.data(), w * 4)) {
    Log::Errorf("Cannot write screenshot {}: the picture could not be encoded", path);
    return false;
  }
  // Cleared so that a leftover code from an earlier call is not logged as the reason.
  errno = 0;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  bool written = file && std::fwrite(png.data(), 1, png.size(), file) == png.size();
  // Closing flushes buffered bytes, so its result counts as well. fclose stands first in the && so
  // that it runs even after a short write.
  if (file) written = std::fclose(file) == 0 && written;
  if (!written) {
    Log::Errorf("Cannot write screenshot {}: {}", path,
                errno ? std::strerror(errno) : "write failed");
    return false;
  }
  return true;
}

std::string WindowBackend::DefaultScreenshotPath() const {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  // Eight digits, a dash and six digits take 15 characters plus the terminator, well within the
  // buffer.
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  return (std::filesystem::path(DefaultDataDir()) / "screenshots" /
          (std::string("aerolune-") + stamp + ".png"))
      .string();
}

std::unique_ptr<Backend> MakeWindowBackend(const BackendOptions& options,
                                           WindowCallbacks callbacks) {
  // No cache directory is passed, so programs are compiled at every start.
  return WindowBackend::Create(options, std::move(callbacks));
}

}  // namespace engine
