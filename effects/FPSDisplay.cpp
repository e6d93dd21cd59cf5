// FPSDisplay: the smoothing and the overlay label.
// Relies on fmt for the text, Settings for "development" and Graphics to know a picture is drawn.
#include "effects/FPSDisplay.h"

#include "engine/content/Fields.h"

#include <fmt/format.h>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Settings.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Overlay.h"

namespace aerolune {

namespace {

// Each frame moves the average this much of the way to the new frame time.
constexpr float kSmoothing = 0.1f;

}  // namespace

std::string FPSDisplay::Text(float deltaTime) {
  return fmt::format("{:.1f} ms ({:.0f} fps)", deltaTime * 1000.0f, 1.0f / deltaTime);
}

void FPSDisplay::Awake() {
  if (developmentOnly && !engine::Settings::Instance().GetBool("development", false))
    SetEnabled(false);
}

void FPSDisplay::Update() {
  deltaTime += (engine::Time::unscaledDeltaTime() - deltaTime) * kSmoothing;
}

void FPSDisplay::LateUpdate() {
  // The overlay is emptied only when a picture is drawn; headless, labels would pile up.
  if (!engine::Graphics::device()) return;
  const glm::vec2 screen = engine::Input::screenSize();
  const int h = static_cast<int>(screen.y) * 2 / 100;
  engine::Overlay::Label({0.0f, 0.0f}, {screen.x, static_cast<float>(h)}, Text(deltaTime),
                         engine::Color(1.0f, 1.0f, 1.0f, 1.0f), h);
}

void FPSDisplay::Describe(engine::Fields<FPSDisplay>& f) {
  f.value("developmentOnly", &FPSDisplay::developmentOnly);
}

}  // namespace aerolune
