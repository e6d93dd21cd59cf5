// The Input facade: queries over the shared state and the replay of scripts.
// Relies on InputState; SDL events are handled in InputSdlEvents.cpp.
#include "engine/input/Input.h"

#include <cmath>
#include <stdexcept>

#include "engine/input/InputState.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

using detail::State;

namespace {
bool InRange(int button) {
  return button >= 0 && button < Input::kMouseButtonCount;
}
// The modulo keeps the index below kKeyCount whatever number the Key holds: kKeyCount + 2 reads
// slot 2 rather than running past the key flags.
size_t KeyIndex(Key key) {
  return static_cast<size_t>(key) % kKeyCount;
}
}  // namespace

void Input::BeginFrame() {
  State().BeginFrame();
}

void Input::ApplyScript(int frameIndex) {
  auto& s = State();
  // Set before anything is applied, because Apply stamps this number on the events it hands to the
  // recorder.
  s.frame = frameIndex;
  // A tap from SimulateTap ends here, ahead of this frame's own events, so a press scripted for
  // the same frame comes after the release. A tap made late in frame 10 is released by
  // ApplyScript(11).
  if (s.pendingTapRelease) {
    s.pendingTapRelease = false;
    s.PointerRelease();
  }
  // Events of one frame run in file order, since the script sorts them stably. The pointers lead
  // into the script's own list, so nothing called from this loop, the recorder included, may
  // replace the script.
  for (const ScriptEvent* e : s.script.EventsAt(frameIndex))
    if (e->action != ScriptAction::FrameTime) detail::Apply(*e);
}

void Input::SetScreenSize(int width, int height) {
  State().screenSize = glm::vec2(static_cast<float>(width), static_cast<float>(height));
}

glm::vec2 Input::screenSize() {
  return State().screenSize;
}

void Input::LoadScript(const std::string& path) {
  // The file is parsed in full before SetScript runs, so when Load throws, the current script
  // stays in place.
  SetScript(InputScript::Load(path));
}
void Input::SetScript(InputScript script) {
  State().script = std::move(script);
}
const InputScript& Input::script() {
  return State().script;
}

int Input::touchCount() {
  return static_cast<int>(State().touches.size());
}

const Touch& Input::GetTouch(int index) {
  auto& touches = State().touches;
  if (index < 0 || index >= static_cast<int>(touches.size()))
    throw std::out_of_range("Input::GetTouch: no touch " + std::to_string(index));
  return touches[static_cast<size_t>(index)].touch;
}

bool Input::GetMouseButton(int button) {
  return InRange(button) && State().mouseHeld[button];
}
bool Input::GetMouseButtonDown(int button) {
  return InRange(button) && State().mouseDown[button];
}
bool Input::GetMouseButtonUp(int button) {
  return InRange(button) && State().mouseUp[button];
}
glm::vec2 Input::mousePosition() {
  return State().mousePosition;
}

bool Input::GetKey(Key key) {
  return State().keysHeld[KeyIndex(key)];
}
bool Input::GetKeyDown(Key key) {
  return State().keysDown[KeyIndex(key)];
}
bool Input::GetKeyUp(Key key) {
  return State().keysUp[KeyIndex(key)];
}
const std::string& Input::inputString() {
  return State().inputString;
}

const std::string& Input::compositionString() {
  return State().composition;
}

void Input::SetTextEntry(bool on) {
  auto& s = State();
  s.textEntry = on;
  // Done on each call with false, ahead of the early return, so composed text is dropped even when
  // the platform's input is already off.
  if (!on) s.composition.clear();
  // The app calls this each frame; comparing with what was last shown limits the platform call to
  // changes.
  if (s.textEntryShown == on) return;
  s.textEntryShown = on;
  detail::ShowTextEntry(on);
}

bool Input::textEntry() {
  return State().textEntry;
}

#ifdef __EMSCRIPTEN__
namespace {
// clang-format off
EM_JS(int, aerolune_browser_device, (), {
  if (/iPhone|iPad|iPod/.test(navigator.userAgent)) return 1;
  return navigator.maxTouchPoints > 0 ? 0 : 2;
});
// clang-format on

// A browser on a phone or tablet plays as that phone does (touches, the back key); one on a
// desktop as the desktop build does (mouse and keys).
Platform BrowserPlatform() {
  static const Platform platform = [] {
    // The probe gives 1 for an iPhone, iPad or iPod user agent, 0 for another browser that reports
    // touch points, and 2 for the rest, which take the default branch.
    switch (aerolune_browser_device()) {
      case 0:
        return Platform::Android;
      case 1:
        return Platform::IPhone;
      default:
        return Platform::DevelopmentHost;
    }
  }();
  return platform;
}
}  // namespace
#endif

Platform Input::platform() {
#ifdef __EMSCRIPTEN__
  // The argument of value_or is evaluated first, so the browser is probed even while an override
  // is set.
  return State().platformOverride.value_or(BrowserPlatform());
#else
  return State().platformOverride.value_or(CompiledPlatform());
#endif
}
void Input::SetPlatformOverride(std::optional<Platform> platform) {
  State().platformOverride = platform;
}

const std::vector<std::string>& Input::scriptedClicks() {
  return State().scriptedClicks;
}
std::optional<bool> Input::scriptedPause() {
  return State().scriptedPause;
}
bool Input::quitRequested() {
  return State().quitRequested;
}
void Input::RequestQuit() {
  State().quitRequested = true;
}

void Input::SimulateTap(glm::vec2 pixelPosition) {
  auto& s = State();
  s.PointerPress(pixelPosition);
  // One flag serves the whole frame: two taps before the next ApplyScript share a single release.
  s.pendingTapRelease = true;
}

void Input::PressPointer(glm::vec2 pixelPosition) {
  ScriptEvent e;
  e.action = ScriptAction::Press;
  // Apply takes screen fractions and multiplies them back to pixels. Going through it, unlike
  // SimulateTap's direct press, lets the recorder hear the event.
  e.position = detail::ToFraction(pixelPosition);
  detail::Apply(e);
}

void Input::MovePointer(glm::vec2 pixelPosition) {
  ScriptEvent e;
  e.action = ScriptAction::Move;
  e.position = detail::ToFraction(pixelPosition);
  detail::Apply(e);
}

void Input::ReleasePointer() {
  ScriptEvent e;
  e.action = ScriptAction::Release;
  detail::Apply(e);
}

void Input::NotifyPause(bool paused) {
  ScriptEvent e;
  e.action = paused ? ScriptAction::Pause : ScriptAction::Resume;
  detail::Apply(e);
}

void Input::SetRecorder(std::function<void(const ScriptEvent&)> recorder) {
  State().recorder = std::move(recorder);
}

void Input::Reset() {
  State() = detail::InputState{};
}

namespace detail {

// Script events and the pointer and pause calls above meet here: the state changes first, then the
// recorder hears the event. Cases that break are passed on to it; cases that return are not.
void Apply(const ScriptEvent& e) {
  auto& s = State();
  const glm::vec2 pixels = e.position * s.screenSize;
  // Scaled in double and narrowed to float only at the end, so the double fraction is not rounded
  // before the multiplication. A fraction of 0.5 on a width of 1280 gives 640.
  const glm::vec2 device = glm::vec2(e.devicePosition * glm::dvec2(s.screenSize));
  switch (e.action) {
    case ScriptAction::Press:
      s.PointerPress(pixels);
      break;
    case ScriptAction::Move:
      s.PointerMove(pixels);
      break;
    case ScriptAction::Release:
      s.PointerRelease();
      break;
    case ScriptAction::KeyDown:
      s.KeyDown(e.key);
      break;
    case ScriptAction::KeyUp:
      s.KeyUp(e.key);
      break;
    case ScriptAction::Click:
      s.scriptedClicks.push_back(e.path);
      break;
    case ScriptAction::Pause:
      s.scriptedPause = true;
      break;
    case ScriptAction::Resume:
      s.scriptedPause = false;
      break;
    case ScriptAction::Quit:
      s.quitRequested = true;
      break;
    case ScriptAction::FrameTime:
      return;  // the app's business, not the input layer's
    case ScriptAction::TouchDown:
      s.TouchDown(e.source, device);
      break;
    case ScriptAction::TouchMove:
      s.TouchMove(e.source, device);
      break;
    case ScriptAction::TouchUp:
      s.TouchUp(e.source, device);
      break;
    case ScriptAction::MouseDown:
      s.MouseDown(e.button);
      break;
    case ScriptAction::MouseUp:
      s.MouseUp(e.button);
      break;
    case ScriptAction::MouseMove:
      s.MouseMove(device);
      break;
    case ScriptAction::Text:
      s.inputString += e.text;
      break;
    case ScriptAction::ReleaseAll:
      s.ReleaseAllHeld();
      break;
    case ScriptAction::Clock:
      return;  // the app's clock reads it
    case ScriptAction::Digest:
      return;  // checked by the app against the game's state
    case ScriptAction::End:
      // A recorder writes its own end line, so this one is not passed on.
      s.quitRequested = true;
      return;
  }
  if (s.recorder) {
    // A copy, because the event may belong to the script. Its frame becomes the one being run,
    // which PressPointer and its siblings leave unset.
    ScriptEvent heard = e;
    heard.frame = s.frame;
    s.recorder(heard);
  }
}

glm::vec2 ToFraction(glm::vec2 pixels) {
  const glm::vec2 size = State().screenSize;
  glm::vec2 out{0.0f};
  for (int axis = 0; axis < 2; ++axis) {
    // An extent of zero cannot be divided by, so 1 stands in and the pixel value comes back
    // unchanged.
    const float p = pixels[axis], extent = size[axis] > 0.0f ? size[axis] : 1.0f;
    const float nearest = p / extent;
    out[axis] = nearest;
    // The nearest float to p / extent may land a step off p once multiplied
    // back; one of its few neighbours does not.
    float up = nearest, down = nearest;
    // Skipped when the quotient is already exact: 320 on a width of 1280 gives 0.25, and 0.25 *
    // 1280 is 320. Otherwise it tries up to four floats on each side, the larger first, and keeps
    // the nearest quotient if none multiplies back to p.
    for (int step = 0; step < 4 && nearest * extent != p; ++step) {
      up = std::nextafter(up, INFINITY);
      down = std::nextafter(down, -INFINITY);
      if (up * extent == p) {
        out[axis] = up;
        break;
      }
      if (down * extent == p) {
        out[axis] = down;
        break;
      }
    }
  }
  return out;
}

}  // namespace detail

}  // namespace engine
