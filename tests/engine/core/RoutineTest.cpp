// Routines: every wait, stopping, ownership and nesting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "support/TestEngine.h"

using namespace engine;

namespace {

// Exercises coroutines that a component starts and the engine resumes frame by frame. Host's
// routines use different waits and note their progress in events or ticks, so a test starts one,
// runs frames and reads how far it got. StartRoutine runs the body at once up to its first wait,
// and later steps happen while frames run. Entries stamped with the frame count let a test check
// the exact frame of a resume. Stopping the handle, or disabling or destroying the owner, ends a
// routine for good.
class Host : public Component {
 public:
  std::vector<std::string> events;
  int ticks = 0;
  bool flag = false;

  Routine Waits(double game, double real) {
    events.push_back("begin");
    co_await Seconds(game);
    events.push_back("game@" + std::to_string(time().frameCount));
    // The second wait begins only when the first is over, so the two delays add up.
    co_await SecondsRealtime(real);
    events.push_back("real@" + std::to_string(time().frameCount));
  }
  Routine Ticker() {
    for (;;) {
      // Counted before the wait, so ticks is 1 before any frame has run.
      ++ticks;
      co_await NextFrame();
    }
  }
  Routine Inner() {
    events.push_back("inner-begin");
    co_await NextFrame();
    events.push_back("inner-end");
  }
  Routine Outer() {
    events.push_back("outer-begin");
    co_await Inner();
    events.push_back("outer-end");
  }
  Routine WaitFlag() {
    // The predicate captures this and reads the live flag, so a test can change it between frames.
    co_await Until([this] { return flag; });
    events.push_back("flag@" + std::to_string(time().frameCount));
  }
  Routine PhysicsAndEnd() {
    co_await NextPhysicsStep();
    // Read straight after resuming, to show whether the routine woke inside the physics step.
    events.push_back(time().inFixedStep ? "physics(in-step)" : "physics");
    co_await EndOfFrame();
    events.push_back("end-of-frame");
  }
  Routine DestroysOwner() {
    co_await NextFrame();
    // The coroutine is still running when its owner is doomed, so its state has to last until the
    // next wait suspends it.
    engine().Destroy(&gameObject());
    co_await NextFrame();
    events.push_back("after-destroy");  // must never run
  }
};

class RoutineTest : public ::testing::Test {
 protected:
  test::TestEngine e;
  // Uses e, which must therefore be declared above it.
  Host* host = e->CreateObject("Host")->AddComponent<Host>();
};

}  // namespace

TEST_F(RoutineTest, RunsAtOnceUpToItsFirstWait) {
  host->StartRoutine(host->Waits(1, 1));
  EXPECT_EQ((std::vector<std::string>{"begin"}), host->events);
}

TEST_F(RoutineTest, GameSecondsFreezeWithTimeScaleButRealSecondsDoNot) {
  host->StartRoutine(host->Waits(0.5, 0.5));
  e.Frames(10);  // 1/6 s
  e->time().timeScale = 0;
  e.Frames(60);  // a frozen second
  // Only 10 of the 30 frames needed have counted, so the game wait still holds.
  EXPECT_EQ(1u, host->events.size());
  e->time().timeScale = 1;
  e.Frames(20);  // 0.5 s of game time reached at frame 30 of game time (frame 90 overall)
  ASSERT_EQ(2u, host->events.size());
  EXPECT_EQ("game@90", host->events[1]);
  e->time().timeScale = 0;
  // The real wait began at frame 90, and 30 frames of 1/60 s make its 0.5 s, hence frame 120.
  e.Frames(30);  // real time runs on while frozen
  ASSERT_EQ(3u, host->events.size());
  EXPECT_EQ("real@120", host->events[2]);
}

TEST_F(RoutineTest, NextFrameResumesOncePerFrame) {
  host->StartRoutine(host->Ticker());
  EXPECT_EQ(1, host->ticks);
  e.Frames(5);
  EXPECT_EQ(6, host->ticks);
}

TEST_F(RoutineTest, StoppedRoutineNeverResumes) {
  RoutineHandle h = host->StartRoutine(host->Ticker());
  e.Frames(2);
  EXPECT_TRUE(h.IsRunning());
  host->StopRoutine(h);
  EXPECT_FALSE(h.IsRunning());
  int before = host->ticks;
  e.Frames(5);
  EXPECT_EQ(before, host->ticks);
}

TEST_F(RoutineTest, DisablingTheOwnerStopsItsRoutinesForGood) {
  RoutineHandle h = host->StartRoutine(host->Ticker());
  e.Frames(1);
  host->SetEnabled(false);
  EXPECT_FALSE(h.IsRunning());
  // Enabling the owner again does not bring the routine back; it would have to be started anew.
  host->SetEnabled(true);
  int before = host->ticks;
  e.Frames(3);
  EXPECT_EQ(before, host->ticks);
}

TEST_F(RoutineTest, InactiveComponentCannotStartRoutines) {
  host->gameObject().SetActive(false);
  LogCapture log;
  RoutineHandle h = host->StartRoutine(host->Ticker());
  EXPECT_FALSE(h.IsRunning());
  // Not even the part before the first wait ran, or ticks would be 1.
  EXPECT_EQ(0, host->ticks);
  EXPECT_EQ(1, log.warnings());
}

TEST_F(RoutineTest, DestroyingTheOwnerFromInsideItsRoutineIsSafe) {
  Ref<Host> ref(host);
  host->StartRoutine(host->DestroysOwner());
  e.Frames(5);
  EXPECT_FALSE(ref);
}

TEST_F(RoutineTest, AwaitedRoutineRunsToItsEndFirst) {
  host->StartRoutine(host->Outer());
  EXPECT_EQ((std::vector<std::string>{"outer-begin", "inner-begin"}), host->events);
  e.Frames(1);
  // The outer routine goes on in the same frame in which the inner one ends.
  EXPECT_EQ((std::vector<std::string>{"outer-begin", "inner-begin", "inner-end", "outer-end"}), host->events);
}

TEST_F(RoutineTest, UntilResumesOnTheFirstFrameThePredicateHolds) {
  host->StartRoutine(host->WaitFlag());
  e.Frames(3);
  EXPECT_TRUE(host->events.empty());
  host->flag = true;
  e.Frames(1);
  // The flag was set after frame 3, so frame 4 is the first to see it.
  EXPECT_EQ((std::vector<std::string>{"flag@4"}), host->events);
}

TEST_F(RoutineTest, PhysicsStepAndEndOfFrameWaits) {
  host->StartRoutine(host->PhysicsAndEnd());
  e->time().fixedDeltaTime = 0;
  e.Frames(3);
  EXPECT_TRUE(host->events.empty());  // no physics step runs with a zero step length
  e->time().fixedDeltaTime = 1.0f / 60.0f;
  // One frame is enough for both waits, because the physics step comes before the end of the
  // frame.
  e.Frames(1);
  EXPECT_EQ((std::vector<std::string>{"physics(in-step)", "end-of-frame"}), host->events);
}

TEST_F(RoutineTest, WaitForAnotherRoutine) {
  struct Waiter : Component {
    bool done = false;
    Routine Run(RoutineHandle other) {
      co_await WaitFor(other);
      done = true;
    }
  };
  auto* waiter = host->gameObject().AddComponent<Waiter>();
  RoutineHandle ticker = host->StartRoutine(host->Ticker());
  waiter->StartRoutine(waiter->Run(ticker));
  e.Frames(3);
  EXPECT_FALSE(waiter->done);
  // The ticker never ends by itself, so stopping it is what releases the waiter: a stopped routine
  // counts as over.
  host->StopRoutine(ticker);
  e.Frames(1);
  EXPECT_TRUE(waiter->done);
}
