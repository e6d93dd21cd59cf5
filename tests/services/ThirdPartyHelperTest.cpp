// The service hub: one instance, its helper link, and the analytics queue's flush.
// Relies on the fixture's live scene; no server is set, so no request is made.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/services/ServiceTestSupport.h"

namespace aerolune::test {
namespace {

// Checks that a second service hub gives way to the first, and that queued analytics events are
// flushed on pause and quit but not on resume. FlushLines counts the Info line in the captured log
// that marks a flush, which is how a flush of an empty queue can be seen at all. The flush tests
// take the hub from ThirdPartyHelper::instance after Start(), while the hub test owns a separate
// scene so that it can destroy it.
int FlushLines(LogCapture& log) {
  const auto lines = log.sink().Lines();
  return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const auto& l) {
    return l.level == engine::LogLevel::Info && l.text == "Sending Firebase Events...";
  }));
}

TEST_F(ServiceTest, TheFirstHubStaysAndASecondServiceObjectRemovesItself) {
  auto owner = std::make_unique<engine::Scene>();
  engine::Scene& s = *owner;
  const ServiceObject first = AddServiceObject(s, "Services");
  EXPECT_EQ(ThirdPartyHelper::instance.Get(), &first.hub);
  EXPECT_EQ(first.hub.parseHelper(), &first.parse);
  EXPECT_TRUE(first.hub.enabledInterstitial);

  const engine::Ref<engine::GameObject> second = AddServiceObject(s, "Services (copy)").object;
  s.Frame(1.0f / 60.0f);

  EXPECT_FALSE(second.IsAlive());
  EXPECT_EQ(ThirdPartyHelper::instance.Get(), &first.hub);
  EXPECT_EQ(s.FindObjectsOfType<ThirdPartyHelper>().size(), 1u);
  EXPECT_EQ(ThirdPartyHelper::instance->parseHelper(), &first.parse);

  // From here on the references held in first are dangling; only the static instance may be asked,
  // and it must read as null.
  owner.reset();
  EXPECT_FALSE(ThirdPartyHelper::instance);
}

TEST_F(ServiceTest, PauseFlushesTheQueueEvenWhenEmptyAndResumeDoesNot) {
  Start();
  ThirdPartyHelper& hub = *ThirdPartyHelper::instance;
  scene().BroadcastApplicationPause(true);
  EXPECT_EQ(FlushLines(log_), 1);

  hub.QueueFirebaseEvent("level_start");
  hub.QueueFirebaseEvent("level_end");
  ASSERT_EQ(hub.events().size(), 2u);
  EXPECT_EQ(hub.events()[1].name, "level_end");
  scene().BroadcastApplicationPause(false);
  EXPECT_EQ(hub.events().size(), 2u);
  // The log is not cleared between steps, so the count is a running total: still 1 after the
  // resume, then 2 after the second pause.
  EXPECT_EQ(FlushLines(log_), 1);

  scene().BroadcastApplicationPause(true);
  EXPECT_TRUE(hub.events().empty());
  EXPECT_EQ(FlushLines(log_), 2);
}

TEST_F(ServiceTest, QuitFlushesTheQueue) {
  Start();
  ThirdPartyHelper& hub = *ThirdPartyHelper::instance;
  hub.QueueFirebaseEvent("session");
  scene().BroadcastApplicationQuit();
  EXPECT_TRUE(hub.events().empty());
  EXPECT_EQ(FlushLines(log_), 1);
}

}  // namespace
}  // namespace aerolune::test
