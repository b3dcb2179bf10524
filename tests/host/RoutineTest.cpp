// Routines, their waits and delayed calls, run over frames by the real engine.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "host/Behaviour.h"
#include "host/Engine.h"
#include "host/Routine.h"
#include "host/SceneObject.h"
#include "host/Time.h"
#include "host/World.h"
#include "support/CaseNames.h"
#include "support/EngineFixture.h"

namespace {

using Lines = std::vector<std::string>;
using host::Time;

// Tags a line with the number of the running frame, so At("Update") in frame 3 gives "Update@3".
// Expected lists in this file are written in that form; frames count from 0.
std::string At(const std::string& what) {
  return what + "@" + std::to_string(Time::FrameCount());
}

// The behaviour routines and delayed calls belong to; it notes its updates in `lines`.
class Owner : public host::Behaviour {
 public:
  // With a null `lines` the owner only counts and calls its hooks. Otherwise the vector must
  // outlive the owner, which keeps just the pointer.
  explicit Owner(Lines* lines = nullptr) : lines_(lines) {}
  std::function<void()> onUpdate, onLateUpdate;
  int updates = 0;
  int fixedSteps = 0;

  // Counted so that a test can show that no fixed step runs while game time stands still.
  void FixedUpdate() override { ++fixedSteps; }
  // The count and the line come before the hook, so an update is on record even if the hook stops
  // a routine, switches the owner off or throws.
  void Update() override {
    ++updates;
    if (lines_ != nullptr) lines_->push_back(At("Update"));
    if (onUpdate) onUpdate();
  }
  void LateUpdate() override {
    if (lines_ != nullptr) lines_->push_back(At("LateUpdate"));
    if (onLateUpdate) onLateUpdate();
  }

 private:
  Lines* lines_;
};

// Sets a flag for as long as it lives: shows whether a routine's frame still exists.
class Alive {
 public:
  explicit Alive(bool* flag) : flag_(flag) { *flag_ = true; }
  ~Alive() { *flag_ = false; }
  // A copy would clear the shared flag when it died, while the original, and the routine frame
  // holding it, still lived.
  Alive(const Alive&) = delete;
  Alive& operator=(const Alive&) = delete;

 private:
  bool* flag_;
};

// When a routine went on.
struct Moment {
  // The frame number and both clocks are taken together, so a test can check the frame in which a
  // wait ended and also how long it lasted. The clocks are doubles, which keeps differences
  // between two moments precise.
  int64_t frame;
  double time;
  double unscaledTime;
};
Moment Now() {
  return {Time::FrameCount(), Time::TimeExact(), Time::UnscaledTimeExact()};
}

// Works with any awaitable. The wait is a by-value parameter, so it lives in the coroutine's frame
// and is moved from there into co_await. `out` is just a pointer and must stay valid until the
// routine has resumed or been stopped.
template <class Wait>
host::Routine RecordAfter(Wait wait, std::vector<Moment>* out) {
  co_await std::move(wait);
  out->push_back(Now());
}

// The label is taken by value because the routine uses it after its caller has returned; a
// reference to the temporary made from a literal would dangle by then.
template <class Wait>
host::Routine NoteAfter(Wait wait, Lines* lines, std::string label) {
  co_await std::move(wait);
  lines->push_back(At(label));
}

// The loop has no exit, so `guard` dies only when the coroutine's frame is destroyed. That makes
// `alive` turning false the proof that a stop freed the frame and did not merely cease resuming
// it.
host::Routine Forever(int* ticks, bool* alive) {
  Alive guard(alive);
  for (;;) {
    // Counted before the wait, so starting the routine already gives one tick and each resumption
    // adds another.
    ++*ticks;
    co_await host::NextFrame{};
  }
}

// Two routines, each with its own flag: stopping the outer one has to destroy the awaited inner
// frame as well, and the flags show the two separately.
host::Routine Wrapped(int* ticks, bool* alive, bool* innerAlive) {
  Alive guard(alive);
  co_await Forever(ticks, innerAlive);
}

class RoutineTest : public testing_support::EngineTest {
 protected:
  // Hands the fixture's `lines` to the new owner, so its updates and any routine writing to
  // `lines` end up in one sequence that shows their order. A null parent puts the object at the
  // top level.
  Owner& AddOwner(const std::string& name, host::Transform* parent = nullptr) {
    return host::CreateObject(name, parent).AddComponent<Owner>(&lines);
  }
  host::Scheduler& Scheduler() { return engine->GetScheduler(); }

  Lines lines;  // outlives the engine
};

// ---- waits for seconds ----

struct SecondsCase {
  float timeScale;
  // Picks the clock that `seconds` is measured on: real time ignores timeScale, game time is
  // multiplied by it.
  bool realtime;
  float seconds;
  int wantFrames;  // of 1/60 s after the frame the routine started in
};

void PrintTo(const SecondsCase& c, std::ostream* os) {
  *os << c.seconds << " s of " << (c.realtime ? "real" : "game") << " time at scale "
      << c.timeScale;
}

class SecondsWaitTest : public RoutineTest, public ::testing::WithParamInterface<SecondsCase> {};

// The routine is started from inside an Update at a known frame, and the test then checks both the
// frame of the resumption and the time that passed on the clock the case names.
TEST_P(SecondsWaitTest, ResumesOnTheFirstFrameAtOrPastItsTime) {
  const SecondsCase c = GetParam();
  Time::SetTimeScale(c.timeScale);
  Owner& owner = AddOwner("Owner");
  std::vector<Moment> resumed;
  Moment started{};
  // A start well after frame 0 tells a wait measured from its own start from one measured from
  // time zero, which would end too early.
  constexpr int64_t START_FRAME = 5;
  owner.onUpdate = [&] {
    if (Time::FrameCount() != START_FRAME) return;
    started = Now();
    // Both branches give a host::Routine although they come from different instantiations of
    // RecordAfter, so the wait's type can be chosen at run time.
    owner.StartRoutine(c.realtime ? RecordAfter(host::WaitForSecondsRealtime{c.seconds}, &resumed)
                                  : RecordAfter(host::WaitForSeconds{c.seconds}, &resumed));
  };
  // The ten spare frames would bring to light a second resumption, which the size check below then
  // rejects. For 18 wanted frames this runs frames 0 to 32, with the resumption due in frame 23.
  Frames(START_FRAME + c.wantFrames + 10);

  ASSERT_EQ(resumed.size(), 1u);
  EXPECT_EQ(resumed[0].frame, START_FRAME + c.wantFrames);
  const double waited =
      c.realtime ? resumed[0].unscaledTime - started.unscaledTime : resumed[0].time - started.time;
  // The margin absorbs rounding: 0.3f widened to double is slightly more than 0.3, so 18 exact
  // frames could otherwise seem to fall just short.
  EXPECT_GE(waited, c.seconds - 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Waits, SecondsWaitTest,
    ::testing::Values(SecondsCase{1.0f, false, 0.3f, 18},   // 0.3 s is exactly 18 frames
                      SecondsCase{1.0f, false, 0.31f, 19},  // the first frame past it
                      SecondsCase{1.0f, false, 1.0f, 60},
                      SecondsCase{1.0f, false, 0.01f, 1},  // less than a frame
                      SecondsCase{1.0f, false, 0.0f, 1},   // every wait lasts into the next frame
                      SecondsCase{0.5f, false, 0.3f, 36},  // game time runs at half speed
                      SecondsCase{2.0f, false, 0.3f, 9}, SecondsCase{1.0f, true, 0.3f, 18},
                      SecondsCase{0.0f, true, 0.3f, 18},  // real time runs while the game stops
                      SecondsCase{0.5f, true, 0.5f, 30}),
    testing_support::PrintedName());

// Two routines and a delayed call, all of 0.3 s, are set going before frame 0 with game time
// stopped. Just the real-time wait may end; the other two must stay pending and finish once the
// scale is back at 1.
TEST_F(RoutineTest, NothingScaledAdvancesAtTimeScaleZero) {
  Owner& owner = AddOwner("Owner");
  Time::SetTimeScale(0.0f);
  std::vector<Moment> scaled;
  std::vector<Moment> realtime;
  int calls = 0;
  owner.StartRoutine(RecordAfter(host::WaitForSeconds{0.3f}, &scaled));
  owner.StartRoutine(RecordAfter(host::WaitForSecondsRealtime{0.3f}, &realtime));
  owner.Invoke(0.3f, [&] { ++calls; });

  // 120 frames of 1/60 s are 2 s of real time, far more than the 0.3 s asked for, so anything that
  // ran on the wrong clock would have fired.
  Frames(120);
  EXPECT_TRUE(scaled.empty());
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(owner.fixedSteps, 0);
  EXPECT_EQ(Time::GameTime(), 0.0f);
  EXPECT_EQ(Time::DeltaTime(), 0.0f);
  EXPECT_EQ(Time::FrameCount(), 120);
  EXPECT_NEAR(Time::UnscaledTime(), 2.0f, 1e-4f);
  EXPECT_EQ(owner.updates, 120) << "updates go on at time scale 0";
  ASSERT_EQ(realtime.size(), 1u);
  EXPECT_EQ(realtime[0].frame, 17) << "the 18th frame reaches 0.3 s of real time";

  Time::SetTimeScale(1.0f);
  // The waits have used up none of their 0.3 s so far and need 18 whole frames. Frames 120 to 137
  // supply them, which is why frame 137 is expected below.
  Frames(18);
  ASSERT_EQ(scaled.size(), 1u);
  EXPECT_EQ(scaled[0].frame, 137);
  EXPECT_EQ(calls, 1);
}

// ---- frame waits ----

enum class FrameWait { NextFrame, EndOfFrame, UntilTrue, ZeroSeconds };

void PrintTo(FrameWait wait, std::ostream* os) {
  // Indexed by the enumerator's value, so the names must stay in the order of FrameWait.
  static constexpr const char* NAMES[] = {"NextFrame", "EndOfFrame", "UntilTrue", "ZeroSeconds"};
  *os << NAMES[static_cast<int>(wait)];
}

// Turns the case's enum value into a real wait. This overload takes two arguments and passes on to
// the three-argument template, with the fixed label the test searches for.
host::Routine NoteAfter(FrameWait wait, Lines* lines) {
  switch (wait) {
    case FrameWait::NextFrame:
      return NoteAfter(host::NextFrame{}, lines, "Resumed");
    case FrameWait::EndOfFrame:
      return NoteAfter(host::EndOfFrame{}, lines, "Resumed");
    case FrameWait::UntilTrue:
      return NoteAfter(host::WaitUntil{[] { return true; }}, lines, "Resumed");
    case FrameWait::ZeroSeconds:
      return NoteAfter(host::WaitForSeconds{0.0f}, lines, "Resumed");
  }
  // Each enumerator returns from the switch, so this is reached only for a value outside the enum.
  return {};
}

struct FrameWaitCase {
  FrameWait wait;
  bool startInUpdate;  // of frame 2; else between frames 1 and 2
  // Three lines in order: the one just before the resumption, the resumption and the one just
  // after. Together they pin its place within the frame as well as the frame number.
  Lines wantAround;    // the lines before and after the resumption
};

void PrintTo(const FrameWaitCase& c, std::ostream* os) {
  PrintTo(c.wait, os);
  *os << (c.startInUpdate ? " started in an update" : " started between frames");
}

class FrameWaitTest : public RoutineTest, public ::testing::WithParamInterface<FrameWaitCase> {};

// Owner updates and the resumption are written to the same list, so the neighbours of the
// "Resumed" line tell at which point of the frame the scheduler resumed the routine.
TEST_P(FrameWaitTest, ResumesAtItsPlaceInTheFrame) {
  const FrameWaitCase c = GetParam();
  Owner& owner = AddOwner("Owner");
  // Runs frames 0 and 1, so the next frame is number 2 for both ways of starting. Their lines are
  // then cleared, leaving just what follows the setup.
  Frames(2);
  lines.clear();
  if (c.startInUpdate) {
    owner.onUpdate = [&] {
      if (Time::FrameCount() == 2) owner.StartRoutine(NoteAfter(c.wait, &lines));
    };
  } else {
    owner.StartRoutine(NoteAfter(c.wait, &lines));
  }
  // Frames 2 to 4. A resumption at the end of frame 2 needs frame 3 to supply the "Update@3" line
  // after it.
  Frames(3);

  const auto it = std::find_if(lines.begin(), lines.end(),
                               [](const std::string& l) { return l.starts_with("Resumed@"); });
  ASSERT_NE(it, lines.end());
  // These checks guard the iterator arithmetic below: without a line on either side, `it - 1` or
  // `it + 1` could not be read.
  ASSERT_NE(it, lines.begin());
  ASSERT_NE(it + 1, lines.end());
  EXPECT_EQ((Lines{*(it - 1), *it, *(it + 1)}), c.wantAround);
}

INSTANTIATE_TEST_SUITE_P(
    Waits, FrameWaitTest,
    ::testing::Values(
        // Started in an Update: the next frame, after its updates; or this frame's end.
        FrameWaitCase{FrameWait::NextFrame, true, {"Update@3", "Resumed@3", "LateUpdate@3"}},
        FrameWaitCase{FrameWait::EndOfFrame, true, {"LateUpdate@2", "Resumed@2", "Update@3"}},
        FrameWaitCase{FrameWait::UntilTrue, true, {"Update@3", "Resumed@3", "LateUpdate@3"}},
        FrameWaitCase{FrameWait::ZeroSeconds, true, {"Update@3", "Resumed@3", "LateUpdate@3"}},
        // Started between frames: the next frame to run is the one they wait for.
        FrameWaitCase{FrameWait::NextFrame, false, {"Update@2", "Resumed@2", "LateUpdate@2"}},
        FrameWaitCase{FrameWait::EndOfFrame, false, {"LateUpdate@2", "Resumed@2", "Update@3"}},
        FrameWaitCase{FrameWait::UntilTrue, false, {"Update@2", "Resumed@2", "LateUpdate@2"}},
        FrameWaitCase{FrameWait::ZeroSeconds, false, {"Update@2", "Resumed@2", "LateUpdate@2"}}),
    testing_support::PrintedName());

TEST_F(RoutineTest, EndOfFrameLoopResumesOncePerFrame) {
  Owner& owner = AddOwner("Owner");
  int ends = 0;
  struct Loop {
    // A static function with a pointer parameter, because parameters are copied into the
    // coroutine's frame and stay usable after Run returns. A lambda's captures would live in the
    // closure instead, which may be gone by the next resumption.
    static host::Routine Run(int* count) {
      for (;;) {
        co_await host::EndOfFrame{};
        ++*count;
      }
    }
  };
  owner.StartRoutine(Loop::Run(&ends));
  Frames(5);
  EXPECT_EQ(ends, 5);
}

// The condition is set in the Update of frame 5 and is checked after the updates, so the routine
// resumes in that same frame rather than in frame 6. The counter shows that the condition is
// polled once a frame, starting in the frame after the wait began.
TEST_F(RoutineTest, WaitUntilResumesInTheFrameItsConditionHolds) {
  Owner& owner = AddOwner("Owner");
  bool open = false;
  int checks = 0;
  owner.onUpdate = [&] {
    if (Time::FrameCount() == 1) {
      owner.StartRoutine(NoteAfter(host::WaitUntil{[&] {
                                     // Counts evaluations of the condition. The wait began in the
                                     // Update of frame 1, so frames 2, 3, 4 and 5 give four, the
                                     // last of them true.
                                     ++checks;
                                     return open;
                                   }},
                                   &lines, "Opened"));
    }
    if (Time::FrameCount() == 5) open = true;
  };
  Frames(8);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Opened@5"), lines.end());
  EXPECT_EQ(checks, 4) << "checked once a frame, in frames 2 to 5";
}

// ---- nested routines ----

host::Routine Child(Lines* lines, int frames) {
  lines->push_back(At("child begins"));
  // With 0 frames the loop is skipped and the child finishes without suspending, within the
  // stretch in which its parent awaited it.
  for (int i = 0; i < frames; ++i) co_await host::NextFrame{};
  lines->push_back(At("child ends"));
}

host::Routine Parent(Lines* lines, int childFrames) {
  lines->push_back(At("parent begins"));
  // The child starts at once, in the same frame as the parent, and the parent goes on in the frame
  // in which the child ends. With two child frames begun in frame 1, that is frame 3.
  co_await Child(lines, childFrames);
  lines->push_back(At("parent goes on"));
  // This wait puts the end of the parent one frame after the child's, so that an outer routine
  // awaiting the parent can be seen to wait for the whole of it.
  co_await host::NextFrame{};
  lines->push_back(At("parent ends"));
}

host::Routine Grandparent(Lines* lines, int childFrames) {
  // Resumes in the frame in which the parent ends: with two child frames the parent ends in frame
  // 4 and so does this routine.
  co_await Parent(lines, childFrames);
  lines->push_back(At("grandparent ends"));
}

struct NestedCase {
  bool threeDeep;
  int childFrames;
  Lines want;
};

void PrintTo(const NestedCase& c, std::ostream* os) {
  *os << (c.threeDeep ? "three deep" : "two deep") << ", the child waits " << c.childFrames
      << " frames";
}

class NestedRoutineTest : public RoutineTest, public ::testing::WithParamInterface<NestedCase> {};

TEST_P(NestedRoutineTest, AwaitedRoutineRunsToItsEndBeforeTheCallerGoesOn) {
  const NestedCase c = GetParam();
  Owner& owner = AddOwner("Owner");
  // Kept apart from the fixture's `lines`, which the owner fills with its updates, so that the
  // whole list can be compared with the expected one.
  Lines routine;
  host::RoutineId id;
  owner.onUpdate = [&] {
    if (Time::FrameCount() != 1) return;
    id = owner.StartRoutine(c.threeDeep ? Grandparent(&routine, c.childFrames)
                                        : Parent(&routine, c.childFrames));
  };
  Frames(8);
  EXPECT_EQ(routine, c.want);
  EXPECT_FALSE(Scheduler().IsRunning(id));
  // Finished inner routines must be gone too; none of the nested levels may stay behind in the
  // scheduler.
  EXPECT_EQ(Scheduler().RoutineCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Nesting, NestedRoutineTest,
    ::testing::Values(NestedCase{false,
                                 0,
                                 {"parent begins@1", "child begins@1", "child ends@1",
                                  "parent goes on@1", "parent ends@2"}},
                      NestedCase{false,
                                 2,
                                 {"parent begins@1", "child begins@1", "child ends@3",
                                  "parent goes on@3", "parent ends@4"}},
                      NestedCase{true,
                                 2,
                                 {"parent begins@1", "child begins@1", "child ends@3",
                                  "parent goes on@3", "parent ends@4", "grandparent ends@4"}}),
    testing_support::PrintedName());

// ---- stopping ----

enum class StopFrom { TestBody, OwnUpdate, AnotherRoutine };

void PrintTo(StopFrom from, std::ostream* os) {
  // Indexed by enumerator value, so the order must match StopFrom.
  static constexpr const char* NAMES[] = {"TestBody", "OwnUpdate", "AnotherRoutine"};
  *os << NAMES[static_cast<int>(from)];
}

using StopCase = std::tuple<bool, StopFrom>;  // nested, who stops it

// Builds names such as "Nested_FromOwnUpdate". PrintToString goes through the PrintTo above, and
// the result has to keep to characters that GoogleTest accepts in a test name.
std::string StopCaseName(const ::testing::TestParamInfo<StopCase>& info) {
  const auto& [nested, from] = info.param;
  return std::string(nested ? "Nested" : "Flat") + "_From" + ::testing::PrintToString(from);
}

class StopRoutineTest : public RoutineTest, public ::testing::WithParamInterface<StopCase> {};

// Receives the id by pointer and reads it after the wait, so the variable has to live until the
// next frame. The stop thus happens while the scheduler is resuming another routine.
host::Routine StopAfterAFrame(host::Behaviour* owner, host::RoutineId* id) {
  co_await host::NextFrame{};
  owner->StopRoutine(*id);
}

// Stops a running routine from three places and checks that its id is no longer running, its frame
// is destroyed and its tick count stays put. In the nested cases the id names the outer routine,
// and the stop must take the awaited one with it.
TEST_P(StopRoutineTest, StoppedRoutineNeverResumesAndItsLocalsAreDestroyed) {
  const auto [nested, from] = GetParam();
  Owner& owner = AddOwner("Owner");
  int ticks = 0;
  bool outerAlive = false;
  bool innerAlive = false;
  // In the flat case there is no outer routine: `outerAlive` stays false from the start and
  // `innerAlive` does the work.
  host::RoutineId id = nested ? owner.StartRoutine(Wrapped(&ticks, &outerAlive, &innerAlive))
                              : owner.StartRoutine(Forever(&ticks, &innerAlive));
  ASSERT_TRUE(id);
  // Frames 0 to 2, so the hooks installed below act in frame 3, the next one to run.
  Frames(3);
  EXPECT_TRUE(Scheduler().IsRunning(id));
  EXPECT_TRUE(innerAlive);

  switch (from) {
    case StopFrom::TestBody:
      owner.StopRoutine(id);
      break;
    case StopFrom::OwnUpdate:
      owner.onUpdate = [&] {
        if (Time::FrameCount() == 3) owner.StopRoutine(id);
      };
      break;
    case StopFrom::AnotherRoutine:
      owner.onUpdate = [&] {
        if (Time::FrameCount() == 3) owner.StartRoutine(StopAfterAFrame(&owner, &id));
      };
      break;
  }
  // Frames 3 and 4 are both needed: a stop from OwnUpdate happens in frame 3, but AnotherRoutine
  // is started in frame 3 and stops its target in frame 4.
  Frames(2);  // the stop has happened by now
  EXPECT_FALSE(Scheduler().IsRunning(id));
  EXPECT_FALSE(innerAlive);
  EXPECT_FALSE(outerAlive);
  const int ticksAtStop = ticks;
  Frames(3);
  EXPECT_EQ(ticks, ticksAtStop);
}

INSTANTIATE_TEST_SUITE_P(
    Stops, StopRoutineTest,
    ::testing::Combine(::testing::Bool(), ::testing::Values(StopFrom::TestBody, StopFrom::OwnUpdate,
                                                            StopFrom::AnotherRoutine)),
    StopCaseName);

TEST_F(RoutineTest, StopAllRoutinesStopsOnlyThatOwnersRoutines) {
  Owner& a = AddOwner("A");
  Owner& b = AddOwner("B");
  int aTicks = 0;
  int bTicks = 0;
  bool alive[4] = {};
  a.StartRoutine(Forever(&aTicks, &alive[0]));
  a.StartRoutine(Forever(&aTicks, &alive[1]));
  b.StartRoutine(Forever(&bTicks, &alive[2]));
  b.StartRoutine(Forever(&bTicks, &alive[3]));
  Frames(2);
  a.StopAllRoutines();
  const int aAtStop = aTicks;
  const int bAtStop = bTicks;
  Frames(2);
  EXPECT_EQ(aTicks, aAtStop);
  // Two surviving routines resumed in each of two frames make four more ticks.
  EXPECT_EQ(bTicks, bAtStop + 4);
  EXPECT_FALSE(alive[0]);
  EXPECT_FALSE(alive[1]);
  EXPECT_TRUE(alive[2]);
  EXPECT_TRUE(alive[3]);
  b.StopAllRoutines();  // before the flags they point at go
}

// What a routine's owner goes through, and who does it.
enum class OwnerFate {
  DestroyObject,
  DestroyBehaviour,
  DeactivateObject,
  DeactivateParent,
  DisableBehaviour
};
// The first stretch runs inside the StartRoutine call itself, before any frame. The other two act
// in frame 1: AnotherBehaviour in its LateUpdate, ahead of the end-of-frame routines, and
// RoutineLater as one of those routines.
enum class Actor { RoutineFirstStretch, RoutineLater, AnotherBehaviour };

void PrintTo(OwnerFate fate, std::ostream* os) {
  // Indexed by enumerator value, in the order of OwnerFate.
  static constexpr const char* NAMES[] = {"DestroyObject", "DestroyBehaviour", "DeactivateObject",
                                          "DeactivateParent", "DisableBehaviour"};
  *os << NAMES[static_cast<int>(fate)];
}

void PrintTo(Actor actor, std::ostream* os) {
  static constexpr const char* NAMES[] = {"RoutineFirstStretch", "RoutineLater",
                                          "AnotherBehaviour"};
  *os << NAMES[static_cast<int>(actor)];
}

struct FateCase {
  OwnerFate fate;
  Actor actor;
  int wantTicks;  // stretches the routine ran in all
};

struct Ticker {
  int ticks = 0;
  bool alive = false;
  // Compared with `ticks` before it is raised. As `ticks` starts at 0, the default -1 is not
  // reached and `act` may stay empty.
  int actAtTick = -1;
  std::function<void()> act;
};

// Ticks once as it starts and then at the end of every frame.
host::Routine Tick(Ticker* t) {
  Alive guard(&t->alive);
  for (;;) {
    // The routine acts on its own owner while it is itself running, so the current stretch still
    // goes on to the increment and the next wait. That is why a case that switches the owner off
    // here counts this tick as well.
    if (t->ticks == t->actAtTick) t->act();
    ++t->ticks;
    co_await host::EndOfFrame{};
  }
}

void PrintTo(const FateCase& c, std::ostream* os) {
  PrintTo(c.fate, os);
  *os << " by ";
  PrintTo(c.actor, os);
}

class OwnerFateTest : public RoutineTest, public ::testing::WithParamInterface<FateCase> {};

TEST_P(OwnerFateTest, RoutineStopsWithItsOwner) {
  const FateCase c = GetParam();
  auto& parent = host::CreateObject("Parent");
  Owner& owner = AddOwner("Owner", &parent.GetTransform());
  // Sits on an object of its own outside `parent`, so none of the fates touches the behaviour that
  // carries them out.
  Owner& other = AddOwner("Other");
  Ticker ticker;
  // Wraps the fate in a callable so that the same action can be run by the routine itself or by
  // another behaviour. It refers to locals of the test, which stay alive through the frames below.
  const std::function<void()> act = [&] {
    switch (c.fate) {
      case OwnerFate::DestroyObject:
        host::Destroy(owner.GetObject());
        break;
      case OwnerFate::DestroyBehaviour:
        host::Destroy(owner);
        break;
      case OwnerFate::DeactivateObject:
        owner.GetObject().SetActive(false);
        break;
      case OwnerFate::DeactivateParent:
        parent.SetActive(false);
        break;
      case OwnerFate::DisableBehaviour:
        owner.SetEnabled(false);
        break;
    }
  };
  switch (c.actor) {
    case Actor::RoutineFirstStretch:
      ticker.actAtTick = 0;
      ticker.act = act;
      break;
    case Actor::RoutineLater:  // at the end of frame 1
      // Tick 0 comes at the start and tick 1 at the end of frame 0, so `ticks` is 2 when the
      // routine resumes at the end of frame 1. It acts and then counts that stretch, giving 3 in
      // all.
      ticker.actAtTick = 2;
      ticker.act = act;
      break;
    case Actor::AnotherBehaviour:
      other.onLateUpdate = [&] {
        if (Time::FrameCount() == 1) act();
      };
      break;
  }
  // `actAtTick` and `act` must be set by now, because the first stretch runs during this call and
  // may already use them.
  owner.StartRoutine(Tick(&ticker));
  Frames(5);
  // For AnotherBehaviour, the start and the end of frame 0 give 2 ticks before the act in frame 1.
  // Switching off leaves it at 2, while destruction lets the end of frame 1 through and makes it
  // 3.
  EXPECT_EQ(ticker.ticks, c.wantTicks);
  EXPECT_FALSE(ticker.alive);
  EXPECT_EQ(Scheduler().RoutineCount(), 0u);
}

// Switching off stops a routine at once; a destroyed owner's routine runs until the end of the
// frame, when the owner goes (end-of-frame routines come before deferred destruction).
INSTANTIATE_TEST_SUITE_P(
    Fates, OwnerFateTest,
    ::testing::Values(FateCase{OwnerFate::DeactivateObject, Actor::RoutineFirstStretch, 1},
                      FateCase{OwnerFate::DeactivateParent, Actor::RoutineFirstStretch, 1},
                      FateCase{OwnerFate::DisableBehaviour, Actor::RoutineFirstStretch, 1},
                      FateCase{OwnerFate::DeactivateObject, Actor::RoutineLater, 3},
                      FateCase{OwnerFate::DisableBehaviour, Actor::RoutineLater, 3},
                      FateCase{OwnerFate::DeactivateObject, Actor::AnotherBehaviour, 2},
                      FateCase{OwnerFate::DeactivateParent, Actor::AnotherBehaviour, 2},
                      FateCase{OwnerFate::DisableBehaviour, Actor::AnotherBehaviour, 2},
                      FateCase{OwnerFate::DestroyObject, Actor::RoutineFirstStretch, 2},
                      FateCase{OwnerFate::DestroyBehaviour, Actor::RoutineFirstStretch, 2},
                      FateCase{OwnerFate::DestroyObject, Actor::RoutineLater, 3},
                      FateCase{OwnerFate::DestroyObject, Actor::AnotherBehaviour, 3},
                      FateCase{OwnerFate::DestroyBehaviour, Actor::AnotherBehaviour, 3}),
    testing_support::PrintedName());

TEST_F(RoutineTest, StartingOnASwitchedOffBehaviourWarnsAndReturnsNoRoutine) {
  Owner& owner = AddOwner("Owner");
  owner.SetEnabled(false);
  int ticks = 0;
  bool alive = false;
  // Making the coroutine does not run its body: the refused start leaves `ticks` at 0 and the
  // guard inside it unbuilt.
  const host::RoutineId id = owner.StartRoutine(Forever(&ticks, &alive));
  EXPECT_FALSE(id);
  EXPECT_EQ(ticks, 0);
  EXPECT_FALSE(alive) << "the routine's frame is dropped";
  EXPECT_NE(logs.Find(host::LogLevel::Warning, "\"Owner\""), nullptr);
}

// ---- delayed calls ----

struct DelayCase {
  float timeScale;
  float seconds;
  int wantFrames;
};

void PrintTo(const DelayCase& c, std::ostream* os) {
  *os << c.seconds << " s at scale " << c.timeScale;
}

class DelayedCallTest : public RoutineTest, public ::testing::WithParamInterface<DelayCase> {};

// Delayed calls follow the scaled clock, like WaitForSeconds, and the frame counts match those of
// the waits: 0.3 s at half speed takes 36 frames and at double speed 9.
TEST_P(DelayedCallTest, RunsOnTheFirstFrameAtOrPastItsScaledDelay) {
  const DelayCase c = GetParam();
  Time::SetTimeScale(c.timeScale);
  Owner& owner = AddOwner("Owner");
  std::vector<int64_t> calledIn;
  owner.onUpdate = [&] {
    if (Time::FrameCount() == 5)
      owner.Invoke(c.seconds, [&] { calledIn.push_back(Time::FrameCount()); });
  };
  Frames(5 + c.wantFrames + 10);
  // Comparing the whole list checks the frame and, with the ten spare frames, also that the call
  // ran just once.
  EXPECT_EQ(calledIn, (std::vector<int64_t>{5 + c.wantFrames}));
}

INSTANTIATE_TEST_SUITE_P(Delays, DelayedCallTest,
                         ::testing::Values(DelayCase{1.0f, 0.3f, 18}, DelayCase{1.0f, 1.0f, 60},
                                           DelayCase{0.5f, 0.3f, 36}, DelayCase{2.0f, 0.3f, 9}),
                         testing_support::PrintedName());

struct CancelCase {
  OwnerFate fate;
  int wantCalls;
};

void PrintTo(const CancelCase& c, std::ostream* os) {
  PrintTo(c.fate, os);
}

class DelayedCallCancelTest : public RoutineTest,
                              public ::testing::WithParamInterface<CancelCase> {};

// Unlike a routine, a delayed call outlives switching its owner off: it still runs when the
// object, its parent or the behaviour is inactive. Destroying the behaviour or its object drops
// it.
TEST_P(DelayedCallCancelTest, DelayedCallIsDroppedOnlyWhenItsOwnerIsDestroyed) {
  auto& parent = host::CreateObject("Parent");
  Owner& owner = AddOwner("Owner", &parent.GetTransform());
  int calls = 0;
  owner.Invoke(0.3f, [&] { ++calls; });
  // The call is due after 18 frames, so it is still pending when the fate strikes after 3. The 30
  // frames that follow take it well past its due time.
  Frames(3);
  switch (GetParam().fate) {
    case OwnerFate::DestroyObject:
      host::Destroy(owner.GetObject());
      break;
    case OwnerFate::DestroyBehaviour:
      host::Destroy(owner);
      break;
    case OwnerFate::DeactivateObject:
      owner.GetObject().SetActive(false);
      break;
    case OwnerFate::DeactivateParent:
      parent.SetActive(false);
      break;
    case OwnerFate::DisableBehaviour:
      owner.SetEnabled(false);
      break;
  }
  Frames(30);
  EXPECT_EQ(calls, GetParam().wantCalls);
}

INSTANTIATE_TEST_SUITE_P(Fates, DelayedCallCancelTest,
                         ::testing::Values(CancelCase{OwnerFate::DestroyObject, 0},
                                           CancelCase{OwnerFate::DestroyBehaviour, 0},
                                           CancelCase{OwnerFate::DeactivateObject, 1},
                                           CancelCase{OwnerFate::DeactivateParent, 1},
                                           CancelCase{OwnerFate::DisableBehaviour, 1}),
                         testing_support::PrintedName());

// Even the shortest call, at 0.1 s or 6 frames, is still pending after the 2 frames run before the
// cancel. The other owner's call must survive, since cancelling goes by owner.
TEST_F(RoutineTest, CancelInvokesDropsTheOwnersPendingCalls) {
  Owner& owner = AddOwner("Owner");
  Owner& other = AddOwner("Other");
  int ownerCalls = 0;
  int otherCalls = 0;
  owner.Invoke(0.1f, [&] { ++ownerCalls; });
  owner.Invoke(0.5f, [&] { ++ownerCalls; });
  other.Invoke(0.5f, [&] { ++otherCalls; });
  Frames(2);
  owner.CancelInvokes();
  Frames(60);
  EXPECT_EQ(ownerCalls, 0);
  EXPECT_EQ(otherCalls, 1);
}

// Both calls fall due in the same frame, and the one made first runs first. Its cancel must reach
// a call that is already due but has not run yet.
TEST_F(RoutineTest, CallCancelledByAnEarlierCallOfTheSameFrameDoesNotRun) {
  Owner& first = AddOwner("First");
  Owner& second = AddOwner("Second");
  int secondCalls = 0;
  first.Invoke(0.2f, [&] { second.CancelInvokes(); });
  second.Invoke(0.2f, [&] { ++secondCalls; });
  Frames(30);
  EXPECT_EQ(secondCalls, 0);
}

// The calls are made out of order on purpose. Equal due times keep the order in which the calls
// were made, as the two at 0.2 s show.
TEST_F(RoutineTest, CallsDueInOneFrameRunInOrderOfTheirDueTimes) {
  Owner& owner = AddOwner("Owner");
  Lines order;
  owner.Invoke(0.5f, [&] { order.push_back("0.5"); });
  owner.Invoke(0.2f, [&] { order.push_back("0.2 first"); });
  owner.Invoke(0.9f, [&] { order.push_back("0.9"); });
  owner.Invoke(0.2f, [&] { order.push_back("0.2 second"); });
  owner.Invoke(0.1f, [&] {
    order.push_back("0.1");
    // Has a delay of zero and is made while due calls are being run, yet it must not join them, or
    // a call that renews itself this way could keep a frame from ending.
    owner.Invoke(0.0f, [&] { order.push_back("made by a call"); });
  });
  // A single frame of one second makes all five calls due together, so their order cannot come
  // from running in different frames.
  engine->RunFrame(1.0f);
  EXPECT_EQ(order, (Lines{"0.1", "0.2 first", "0.2 second", "0.5", "0.9"}));
  Frames(1);
  EXPECT_EQ(order.back(), "made by a call") << "a call made while calls run waits for a frame";
}

// ---- the exception boundary ----

enum class FailingPart { FirstStretch, LaterStretch, NestedRoutine, WaitCondition, DelayedCall };

struct FailCase {
  FailingPart part;
  // Text that has to appear in the logged stack trace; it tells a failure in a routine from one in
  // a delayed call.
  const char* wantContext;
};

void PrintTo(const FailCase& c, std::ostream* os) {
  // Indexed by enumerator value, in the order of FailingPart.
  static constexpr const char* NAMES[] = {"FirstStretch", "LaterStretch", "NestedRoutine",
                                          "WaitCondition", "DelayedCall"};
  *os << NAMES[static_cast<int>(c.part)];
}

// With 0 frames it throws in its first stretch, inside StartRoutine; with 2 it throws while the
// scheduler is resuming it. The co_await in the loop makes it a coroutine in both cases.
host::Routine ThrowAfter(int frames) {
  for (int i = 0; i < frames; ++i) co_await host::NextFrame{};
  throw std::runtime_error("the routine failed");
}

host::Routine AwaitFailing() {
  co_await ThrowAfter(2);
  ADD_FAILURE() << "the caller of a failed routine does not go on";
}

host::Routine AwaitFailingCondition() {
  // The return type is spelled out because a body that just throws would be deduced as returning
  // void, which is no condition.
  co_await host::WaitUntil{[]() -> bool { throw std::runtime_error("the routine failed"); }};
  ADD_FAILURE() << "a failed condition does not resume its routine";
}

class RoutineThrowTest : public RoutineTest, public ::testing::WithParamInterface<FailCase> {};

// Wherever the throw comes from, it must end up as one log entry naming the owner, while the frame
// loop and both behaviours carry on.
TEST_P(RoutineThrowTest, ThrowIsLoggedAtExceptionLevelAndTheFrameGoesOn) {
  Owner& witness = AddOwner("Witness");
  Owner& thrower = AddOwner("Thrower");
  Frames(1);
  // Stays empty in the DelayedCall case, where no routine is started; IsRunning must answer false
  // for it as well.
  host::RoutineId id;
  switch (GetParam().part) {
    case FailingPart::FirstStretch:
      id = thrower.StartRoutine(ThrowAfter(0));
      break;
    case FailingPart::LaterStretch:
      id = thrower.StartRoutine(ThrowAfter(2));
      break;
    case FailingPart::NestedRoutine:
      id = thrower.StartRoutine(AwaitFailing());
      break;
    case FailingPart::WaitCondition:
      id = thrower.StartRoutine(AwaitFailingCondition());
      break;
    case FailingPart::DelayedCall:
      // 0.05 s are 3 frames, so the call falls due within the five frames run below.
      thrower.Invoke(0.05f, [] { throw std::runtime_error("the routine failed"); });
      break;
  }

  ASSERT_NO_THROW(Frames(5));

  const auto errors = logs.AtLevel(host::LogLevel::Exception);
  // Exactly one entry: in the nested case the failure ends both routines but is not logged once
  // for each level.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].text, "std::runtime_error: the routine failed");
  EXPECT_NE(errors[0].stackTrace.find(GetParam().wantContext), std::string::npos)
      << errors[0].stackTrace;
  EXPECT_NE(errors[0].stackTrace.find("on \"Thrower\""), std::string::npos);
  EXPECT_NE(errors[0].stackTrace.find("  at "), std::string::npos);
  EXPECT_FALSE(Scheduler().IsRunning(id));
  // One frame before the failure was set up and five after it. A frame cut short by the throw
  // would leave one of the two owners behind.
  EXPECT_EQ(witness.updates, 6);
  EXPECT_EQ(thrower.updates, 6);
}

INSTANTIATE_TEST_SUITE_P(Parts, RoutineThrowTest,
                         ::testing::Values(FailCase{FailingPart::FirstStretch, "in routine of"},
                                           FailCase{FailingPart::LaterStretch, "in routine of"},
                                           FailCase{FailingPart::NestedRoutine, "in routine of"},
                                           FailCase{FailingPart::WaitCondition, "in routine of"},
                                           FailCase{FailingPart::DelayedCall,
                                                    "in delayed call of"}),
                         testing_support::PrintedName());

}  // namespace
