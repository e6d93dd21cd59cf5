// Service test set-up: in-memory preferences, fixed clock, recording screen, fast time-outs.
// Relies on the engine's platform singletons, each put back in TearDown.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/FixedClock.h"
#include "engine/platform/HttpsClient.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/ScreenSleep.h"
#include "engine/platform/Settings.h"
#include "services/ParseHelper.h"
#include "services/ThirdPartyHelper.h"
#include "tests/support/LogCapture.h"

namespace aerolune::test {

// Not a real key: 40 letters and digits like the real one, so a leak is easy to grep for.
inline constexpr const char* kTestAppId = "TestAppId0123456789abcdefghijKLMNOPQRSTU";

class RecordingScreenSleep : public engine::ScreenSleep {
 public:
  explicit RecordingScreenSleep(int& calls) : calls_(calls) {}
  void NeverSleep() override { ++calls_; }

 private:
  int& calls_;
};

// Answers every request with the same response and remembers what was asked.
class FakeHttpsClient : public engine::HttpsClient {
 public:
  struct Call {
    std::string url;
    engine::HttpHeaders headers;
  };
  engine::HttpResponse Get(const std::string& url, const engine::HttpHeaders& headers) override {
    calls.push_back({url, headers});
    return response;
  }
  engine::HttpResponse response;
  std::vector<Call> calls;
};

// A stored answer unlike the built-in text in every value, to tell the two fallbacks apart.
inline constexpr const char* kPreviousAnswer =
    "\"interstitial_enabled\":false,\"interstitial_intitial_delay\":11,"
    "\"interstitial_interval_delay\":22,\"rate_us_enabled\":false,\"rate_us_show_limit\":33,"
    "\"rate_us_session_delay\":44,\"rate_us_initial_delay\":55,\"rate_us_interval_delay\":66";

// What a first start would hold after applying text.
inline RemoteConfig ConfigFrom(const std::string& text) {
  RemoteConfig c;
  c.Apply(text);
  return c;
}

inline void ExpectConfigEq(const RemoteConfig& actual, const RemoteConfig& expected) {
  EXPECT_EQ(actual.interstitialEnabled, expected.interstitialEnabled);
  EXPECT_EQ(actual.interstitialIntitialDelay, expected.interstitialIntitialDelay);
  EXPECT_EQ(actual.interstitialIntervalDelay, expected.interstitialIntervalDelay);
  EXPECT_EQ(actual.rateUsEnabled, expected.rateUsEnabled);
  EXPECT_EQ(actual.rateUsShowLimit, expected.rateUsShowLimit);
  EXPECT_EQ(actual.rateUsSessionDelay, expected.rateUsSessionDelay);
  EXPECT_EQ(actual.rateUsInitialDelay, expected.rateUsInitialDelay);
  EXPECT_EQ(actual.rateUsIntervalDelay, expected.rateUsIntervalDelay);
}

class ServiceTest : public ::testing::Test {
 protected:
  using Clock = std::chrono::system_clock;

  void SetUp() override {
    engine::Time::Reset();
    engine::Preferences::SetInstance(engine::Preferences::OpenInMemory());
    auto clock =
        std::make_unique<engine::FixedClock>(Clock::time_point(std::chrono::hours(400000)));
    clock_ = clock.get();
    engine::WallClock::SetInstance(std::move(clock));
    engine::ScreenSleep::SetInstance(std::make_unique<RecordingScreenSleep>(screenSleepCalls_));
    SetSetting("config.server", "");
    SetSetting("config.appId", kTestAppId);
    SetSetting("tls.caFile", "");
    // Short, so the cases that wait for a time-out stay quick; the bound is what is tested.
    SetSetting("net.connectTimeout", "1");
    SetSetting("net.totalTimeout", "2");
  }

  void TearDown() override {
    ThirdPartyHelper::instance.Reset();
    scenes_.clear();
    SetSetting("config.server", "");
    SetSetting("config.appId", "");
    SetSetting("tls.caFile", "");
    SetSetting("net.connectTimeout", "3");
    SetSetting("net.totalTimeout", "5");
    engine::HttpsClient::SetInstance(nullptr);
    engine::ScreenSleep::SetInstance(nullptr);
    engine::WallClock::SetInstance(nullptr);
    engine::Preferences::SetInstance(nullptr);
  }

  static void SetSetting(const std::string& key, const std::string& value) {
    engine::Settings::Instance().Set(key, value);
  }

  FakeHttpsClient& InstallFakeClient() {
    auto client = std::make_unique<FakeHttpsClient>();
    FakeHttpsClient& ref = *client;
    engine::HttpsClient::SetInstance(std::move(client));
    return ref;
  }

  // A game start: a fresh scene with the service object, whose creation step fetches.
  ParseHelper& Start() {
    scenes_.clear();
    ThirdPartyHelper::instance.Reset();
    scenes_.push_back(std::make_unique<engine::Scene>());
    return AddServiceObject(*scenes_.back(), "Services").parse;
  }

  struct ServiceObject {
    engine::GameObject& object;
    ThirdPartyHelper& hub;
    ParseHelper& parse;
  };
  // Built detached and then spawned, as the scene loader does, so every component of the
  // object exists before the first creation step runs.
  static ServiceObject AddServiceObject(engine::Scene& scene, const std::string& name) {
    engine::GameObject& go = scene.CreateDetached(name);
    ThirdPartyHelper& hub = go.AddComponent<ThirdPartyHelper>();
    ParseHelper& parse = go.AddComponent<ParseHelper>();
    scene.Spawn(go);
    return {go, hub, parse};
  }

  static std::string StoredConfig() {
    return engine::Preferences::Instance().GetString(ParseHelper::kPreferenceKey, "<none>");
  }

  engine::Scene& scene() { return *scenes_.back(); }

  engine::FixedClock* clock_ = nullptr;
  int screenSleepCalls_ = 0;
  LogCapture log_;

 private:
  std::vector<std::unique_ptr<engine::Scene>> scenes_;
};

}  // namespace aerolune::test
