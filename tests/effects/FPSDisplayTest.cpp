// The frame-time readout: its text, the smoothed average from the first frame
// on, the development switch and no labels piling up when nothing is drawn.
// Relies on a live scene and the engine Overlay.
#include <gtest/gtest.h>

#include "effects/FPSDisplay.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Overlay.h"

namespace aerolune {
namespace {

constexpr float kDt = 1.0f / 60.0f;

TEST(FPSDisplayTest, TextShowsMillisecondsWithOneDecimalAndWholeFramesPerSecond) {
  struct Case {
    float deltaTime;
    const char* text;
  };
  for (const Case& c : {Case{kDt, "16.7 ms (60 fps)"}, Case{1.0f / 30.0f, "33.3 ms (30 fps)"},
                        Case{0.25f, "250.0 ms (4 fps)"}, Case{kDt * 0.1f, "1.7 ms (600 fps)"}})
    EXPECT_EQ(FPSDisplay::Text(c.deltaTime), c.text) << c.deltaTime;
}

TEST(FPSDisplayTest, AverageStartsAtZeroAndSettlesOnTheFrameTime) {
  engine::Time::Reset();
  engine::Scene scene;
  FPSDisplay& fps = scene.CreateObject("FPS").AddComponent<FPSDisplay>();
  EXPECT_EQ(fps.deltaTime, 0.0f);
  scene.Frame(kDt);
  // A tenth of the way there: the first frames claim too high a rate.
  EXPECT_FLOAT_EQ(fps.deltaTime, kDt * 0.1f);
  EXPECT_EQ(FPSDisplay::Text(fps.deltaTime), "1.7 ms (600 fps)");
  for (int i = 0; i < 200; ++i) scene.Frame(kDt);
  EXPECT_EQ(FPSDisplay::Text(fps.deltaTime), "16.7 ms (60 fps)");
}

TEST(FPSDisplayTest, ReadsUnscaledTimeSoAPausedGameStillShowsItsRate) {
  engine::Time::Reset();
  engine::Time::SetTimeScale(0.0f);
  engine::Scene scene;
  FPSDisplay& fps = scene.CreateObject("FPS").AddComponent<FPSDisplay>();
  for (int i = 0; i < 200; ++i) scene.Frame(kDt);
  EXPECT_EQ(FPSDisplay::Text(fps.deltaTime), "16.7 ms (60 fps)");
  engine::Time::Reset();
}

TEST(FPSDisplayTest, DevelopmentOnlyReadoutFollowsTheSetting) {
  engine::Time::Reset();
  for (const char* value : {"false", "true"}) {
    engine::Settings::Instance().Set("development", value);
    engine::Scene scene;
    auto& go = scene.CreateObject("FPS");
    go.SetActive(false);  // so the field is set before Awake reads it
    FPSDisplay& fps = go.AddComponent<FPSDisplay>();
    fps.developmentOnly = true;
    go.SetActive(true);
    scene.Frame(kDt);
    EXPECT_EQ(fps.enabled(), std::string(value) == "true") << value;
  }
}

TEST(FPSDisplayTest, AddsNoLabelWhenNoPictureIsDrawn) {
  engine::Time::Reset();
  engine::Overlay::Clear();
  engine::Scene scene;
  scene.CreateObject("FPS").AddComponent<FPSDisplay>();
  for (int i = 0; i < 5; ++i) scene.Frame(kDt);
  EXPECT_EQ(engine::Overlay::labelCount(), 0u);
}

}  // namespace
}  // namespace aerolune
