// Routines: first step inside StartRoutine, waits on scaled time, stopping,
// and the owner's object ending them. Relies on a live scene stepped at fixed dt.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace {

using engine::NextFrame;
using engine::Routine;
using engine::Scene;
using engine::Time;
using engine::Wait;
using engine::WaitUntil;

// The routines leave their trace in log and steps, which the tests read between frames.
struct Probe : engine::Behaviour {
  std::vector<std::string> log;
  int steps = 0;

  // Each step is recorded before its wait, so steps is one ahead of the waits that have ended.
  // Calling this alone runs nothing; the body begins in StartRoutine.
  Routine Steps(float wait, int count) {
    for (int i = 0; i < count; ++i) {
      log.push_back("step" + std::to_string(i) + "@" + std::to_string(Time::frameCount()));
      ++steps;
      co_await Wait(wait);
    }
  }
  Routine Forever(const char* tag, float wait) {
    for (;;) {
      log.push_back(tag);
      co_await Wait(wait);
    }
  }
  // The token is taken by value, so the routine's frame owns two references, the argument and
  // local. Both go when the frame is destroyed, which lets use_count() show whether it still
  // exists.
  Routine HoldsLocal(std::shared_ptr<int> token) {
    auto local = token;  // released when the frame is destroyed
    for (;;) co_await NextFrame();
  }
  // StopAllRoutines does not cut off the body that calls it: the code runs on to the next co_await
  // and is never resumed from there.
  Routine StopsItself() {
    log.push_back("before");
    co_await NextFrame();
    StopAllRoutines();
    log.push_back("after-stop-call");
    co_await NextFrame();
    log.push_back("never");
  }
  Routine Child() {
    log.push_back("child-start");
    co_await Wait(0.05f);
    log.push_back("child-end");
  }
  // Awaiting Child runs it to its end before "parent-end" is logged.
  Routine Parent() {
    log.push_back("parent-start");
    co_await Child();
    log.push_back("parent-end");
  }
};

class RoutineTest : public ::testing::Test {
 protected:
  // Time is shared by all scenes and tests; without the reset, frame numbers such as the 0 in
  // "step0@0" would depend on earlier tests.
  void SetUp() override { Time::Reset(); }
  void Step(int frames, float dt = 0.1f) {
    for (int i = 0; i < frames; ++i) scene.Frame(dt);
  }
  // Must stay declared above probe: members are initialised in declaration order, and probe's
  // initialiser uses the scene.
  Scene scene;
  Probe& probe = scene.CreateObject("P").AddComponent<Probe>();
};

TEST_F(RoutineTest, FirstStepRunsInsideStartRoutine) {
  probe.StartRoutine(probe.Steps(1.0f, 3));
  EXPECT_EQ(probe.steps, 1);
  EXPECT_EQ(probe.log.front(), "step0@0");
}

// A wait of 0.25 at 0.1 per frame has seen 0.1, 0.2 and then 0.3, so it ends on the third frame.
// Time equal to the wait counts as passed: 0.5 ends on the fifth.
TEST_F(RoutineTest, WaitEndsOnFirstFrameItsTimeHasPassed) {
  struct Case {
    float wait, dt;
    int framesUntilSecondStep;
  };
  // A wait shorter than a frame resumes on the next frame, never the same one.
  for (const Case& c : {Case{0.5f, 0.1f, 5}, Case{0.001f, 0.1f, 1}, Case{0.0f, 0.1f, 1},
                        Case{0.25f, 0.1f, 3}, Case{1.0f / 60, 1.0f / 60, 1}}) {
    Time::Reset();
    Scene s;
    Probe& p = s.CreateObject("P").AddComponent<Probe>();
    p.StartRoutine(p.Steps(c.wait, 2));
    int frames = 0;
    // The limit of 100 turns a wait that never ends into a failed check instead of a hang.
    while (p.steps < 2 && frames < 100) {
      s.Frame(c.dt);
      ++frames;
    }
    EXPECT_EQ(frames, c.framesUntilSecondStep) << "wait " << c.wait << " dt " << c.dt;
  }
}

TEST_F(RoutineTest, SubFrameWaitAdvancesOneStepPerFrame) {
  probe.StartRoutine(probe.Steps(0.0001f, 100));
  Step(10);
  // One step at the start and one for each of 10 frames, although a 0.1 frame could hold many
  // waits of 0.0001.
  EXPECT_EQ(probe.steps, 11);
}

TEST_F(RoutineTest, TimeScaleZeroFreezesWaitsButNotNextFrame) {
  probe.StartRoutine(probe.Steps(0.2f, 10));
  Time::SetTimeScale(0.0f);
  Step(20);
  EXPECT_EQ(probe.steps, 1);
  Time::SetTimeScale(1.0f);
  // The 20 frozen frames added nothing to the wait, so the full 0.2 still takes two frames of 0.1.
  Step(2);
  EXPECT_EQ(probe.steps, 2);
}

TEST_F(RoutineTest, StopByNameStopsOnlyThatOne) {
  probe.StartRoutine("A", probe.Forever("a", 0.0f));
  probe.StartRoutine("B", probe.Forever("b", 0.0f));
  // Both routines logged once on starting; clearing leaves only what the frames add.
  probe.log.clear();
  probe.StopRoutine("A");
  Step(3);
  EXPECT_EQ(probe.log, (std::vector<std::string>{"b", "b", "b"}));
}

TEST_F(RoutineTest, StopByHandle) {
  auto a = probe.StartRoutine(probe.Forever("a", 0.0f));
  probe.StartRoutine(probe.Forever("b", 0.0f));
  probe.StopRoutine(a);
  probe.log.clear();
  Step(2);
  EXPECT_EQ(probe.log, (std::vector<std::string>{"b", "b"}));
  EXPECT_FALSE(scene.routines().IsRunning(a));
}

TEST_F(RoutineTest, DeactivatingTheObjectEndsRoutinesAndDestroysTheirLocals) {
  auto token = std::make_shared<int>(7);
  probe.StartRoutine(probe.HoldsLocal(token));
  EXPECT_EQ(token.use_count(), 3);  // ours, the argument, the local
  probe.gameObject().SetActive(false);
  // The frame is destroyed inside SetActive itself, with no Step needed.
  EXPECT_EQ(token.use_count(), 1);
  probe.gameObject().SetActive(true);
  Step(2);
  EXPECT_EQ(scene.routines().Count(), 0u);  // not resumed by reactivation
}

TEST_F(RoutineTest, DeactivatingAParentEndsTheChildsRoutines) {
  auto& parent = scene.CreateObject("Parent");
  probe.transform().SetParent(&parent.transform());
  auto token = std::make_shared<int>(1);
  probe.StartRoutine(probe.HoldsLocal(token));
  // The probe's own active flag is untouched; being inactive through its parent is enough to end
  // its routines.
  parent.SetActive(false);
  EXPECT_EQ(token.use_count(), 1);
}

TEST_F(RoutineTest, DisablingTheComponentAloneKeepsThemRunning) {
  probe.StartRoutine(probe.Steps(0.0f, 5));
  probe.SetEnabled(false);
  Step(2);
  // One step at the start plus two frames. A disabled behaviour gets no Update, but its routines
  // go on.
  EXPECT_EQ(probe.steps, 3);
}

TEST_F(RoutineTest, DestroyingTheObjectEndsThemAtTheEndOfTheFrame) {
  auto token = std::make_shared<int>(1);
  probe.StartRoutine(probe.HoldsLocal(token));
  scene.Destroy(probe.gameObject());
  EXPECT_EQ(token.use_count(), 3);  // still alive within the frame
  Step(1);
  EXPECT_EQ(token.use_count(), 1);
}

TEST_F(RoutineTest, StoppingItselfEndsAtItsNextSuspension) {
  probe.StartRoutine(probe.StopsItself());
  // The first frame resumes it, logs "after-stop-call" and reaches the next wait; the other two
  // show that nothing follows.
  Step(3);
  EXPECT_EQ(probe.log, (std::vector<std::string>{"before", "after-stop-call"}));
}

TEST_F(RoutineTest, WaitUntilAndChildRoutines) {
  bool open = false;
  int resumed = 0;
  struct Gate : engine::Behaviour {
    // The pointers refer to the test's locals, so the test can open the gate while the routine is
    // waiting.
    Routine Run(bool* open, int* resumed) {
      co_await WaitUntil([open] { return *open; });
      ++*resumed;
    }
  };
  auto& gate = scene.CreateObject("G").AddComponent<Gate>();
  gate.StartRoutine(gate.Run(&open, &resumed));
  Step(3);
  EXPECT_EQ(resumed, 0);
  open = true;
  // The condition is checked again as frames run, so one frame after opening is enough.
  Step(1);
  EXPECT_EQ(resumed, 1);

  probe.StartRoutine(probe.Parent());
  // At 0.1 per frame, three frames are ample for the child's wait of 0.05 and the parent's return.
  Step(3);
  EXPECT_EQ(probe.log,
            (std::vector<std::string>{"parent-start", "child-start", "child-end", "parent-end"}));
}

TEST_F(RoutineTest, InactiveObjectCannotStartRoutines) {
  probe.gameObject().SetActive(false);
  // The refusal shows as a handle that tests false, and the body's first step is not run.
  EXPECT_FALSE(probe.StartRoutine(probe.Steps(0, 1)));
  EXPECT_EQ(probe.steps, 0);
}

}  // namespace
