// The order in which the engine calls a behaviour, against the real frame loop.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/Behaviour.h"
#include "host/Engine.h"
#include "host/Errors.h"
#include "host/Math.h"
#include "host/Prefab.h"
#include "host/Ref.h"
#include "host/SceneObject.h"
#include "host/Time.h"
#include "host/World.h"
#include "host/backends/Backends.h"
#include "support/CaseNames.h"
#include "support/EngineFixture.h"

namespace {

using Lines = std::vector<std::string>;

// Every callback the probes received, in order, with the frame it came in.
class Journal {
 public:
  // `frame` is the engine's frame count at the time of the call, and the first frame a test runs
  // is number 0.
  struct Entry {
    std::string who;
    std::string what;
    int64_t frame;
  };

  void Note(const std::string& who, const std::string& what) {
    // Reads the count itself, so callbacks that run between frames, such as OnCreate from a test
    // body, get the number of the frame to come: after Frames(2) that is 2.
    entries_.push_back({who, what, host::Time::FrameCount()});
  }
  // Lets a test look only at what happens from here on; the probes go on writing to the same
  // journal.
  void Clear() { entries_.clear(); }

  // What `who` received, in order.
  Lines Of(const std::string& who) const {
    Lines lines;
    for (const auto& e : entries_) {
      if (e.who == who) lines.push_back(e.what);
    }
    return lines;
  }
  // "who.what" for every callback of `frame` whose name is one of `whats`.
  Lines InFrame(int64_t frame, const Lines& whats) const {
    Lines lines;
    // The result follows the order of the calls. `whats` is only a filter, and its own order has
    // no effect.
    for (const auto& e : entries_) {
      if (e.frame != frame) continue;
      for (const auto& w : whats) {
        if (e.what == w) lines.push_back(e.who + "." + e.what);
      }
    }
    return lines;
  }
  // The frame of the first `what` of `who`, or -1.
  int64_t FrameOf(const std::string& who, const std::string& what) const {
    for (const auto& e : entries_) {
      if (e.who == who && e.what == what) return e.frame;
    }
    // Frame 0 is a valid answer, so a callback that never came needs a value outside the range.
    return -1;
  }
  int Count(const std::string& who, const std::string& what) const {
    int n = 0;
    // The condition covers the whole `&&` expression, so an entry counts only if both names match.
    for (const auto& e : entries_) n += e.who == who && e.what == what ? 1 : 0;
    return n;
  }

 private:
  std::vector<Entry> entries_;
};

// A behaviour that notes each callback in the journal and runs the test's hooks.
class Probe : public host::Behaviour {
 public:
  // Keeps a reference to the journal, which therefore has to outlive the probe, including its
  // OnDisable and OnDestroy during teardown.
  Probe(Journal& journal, std::string name) : journal_(journal), name_(std::move(name)) {}

  // Optional; an empty hook is skipped. Tests set them after AddProbe returns, by which time
  // OnCreate and OnEnable have already run on an active object, so those two have no hook.
  std::function<void()> onStart, onFixedUpdate, onUpdate, onLateUpdate, onDestroy;

  void OnCreate() override { Note("OnCreate"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Run("Start", onStart); }
  void FixedUpdate() override { Run("FixedUpdate", onFixedUpdate); }
  void Update() override { Run("Update", onUpdate); }
  void LateUpdate() override { Run("LateUpdate", onLateUpdate); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Run("OnDestroy", onDestroy); }
  void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
  void OnApplicationQuit() override { Note("Quit"); }

 private:
  void Note(const char* what) { journal_.Note(name_, what); }
  // The note comes before the hook, so a callback is recorded even when its hook throws.
  // CallbackThrowTest counts on this.
  void Run(const char* what, const std::function<void()>& hook) {
    Note(what);
    if (hook) hook();
  }

  Journal& journal_;
  std::string name_;
};

class LifecycleTest : public testing_support::EngineTest {
 protected:
  // The object and its probe share one name, so the same string works for World().Find and for
  // journal lookups. The returned reference is good only while the probe lives; tests that destroy
  // it hold a host::Ref.
  Probe& AddProbe(const std::string& name, host::Transform* parent = nullptr) {
    return host::CreateObject(name, parent).AddComponent<Probe>(journal, name);
  }
  host::World& World() { return engine->GetWorld(); }

  Journal journal;  // outlives the engine, which is destroyed in TearDown
};

// Creation needs no frame: OnCreate and OnEnable run inside AddComponent, while Start waits for
// the next frame.
TEST_F(LifecycleTest, CallbacksComeInLifecycleOrder) {
  AddProbe("A");
  EXPECT_EQ(journal.Of("A"), (Lines{"OnCreate", "OnEnable"})) << "created as it is added";

  // The first frame is shorter than a fixed step, the second one completes one.
  Frames(2);
  // With a fixed step of 1/50 s, one frame of 1/60 s is too short, but two add up to 0.033 s. The
  // one FixedUpdate therefore falls in the second frame, ahead of its Update.
  EXPECT_EQ(journal.Of("A"), (Lines{"OnCreate", "OnEnable", "Start", "Update", "LateUpdate",
                                    "FixedUpdate", "Update", "LateUpdate"}));
  EXPECT_EQ(journal.FrameOf("A", "Start"), 0);
}

// The ways in which the same builder gets run.
enum class BuiltBy { TestBody, AdditiveScene, SingleScene };

void PrintTo(BuiltBy by, std::ostream* os) {
  // Indexed by the enumerator's value, so the names must stay in the order of the enum, and a new
  // enumerator needs a name here.
  static constexpr const char* NAMES[] = {"TestBody", "AdditiveScene", "SingleScene"};
  *os << NAMES[static_cast<int>(by)];
}

class StartAfterCreationTest : public LifecycleTest,
                               public ::testing::WithParamInterface<BuiltBy> {};

// A is created before B, so A's Start can find B only if no Start runs until the whole builder is
// done. The test runs this for objects made directly and for both ways of loading a scene.
TEST_P(StartAfterCreationTest, StartSeesEveryObjectCreatedInTheSameStep) {
  bool aSawB = false;
  bool bSawA = false;
  // The hooks write to the test's locals by reference, which is fine because every frame runs
  // before the test body ends.
  auto build = [&] {
    Probe& a = AddProbe("A");
    a.onStart = [&] { aSawB = World().Find("B") != nullptr; };
    Probe& b = AddProbe("B");
    b.onStart = [&] { bSawA = World().Find("A") != nullptr; };
  };
  engine->Scenes().Register("Pair", build);
  switch (GetParam()) {
    case BuiltBy::TestBody:
      build();
      break;
    case BuiltBy::AdditiveScene:
      ASSERT_TRUE(engine->Scenes().LoadAdditive("Pair"));
      break;
    case BuiltBy::SingleScene:
      ASSERT_NE(engine->Scenes().LoadAsync("Pair"), nullptr);
      break;
  }
  // More frames than the direct case needs, which leaves room for the asynchronous load. The
  // checks below look at the order of calls and not at frame numbers, so it does not matter when
  // the scene was built.
  Frames(4);

  EXPECT_EQ(journal.Count("A", "Start"), 1);
  EXPECT_TRUE(aSawB) << "A started before B, created after it in the same step, existed";
  EXPECT_TRUE(bSawA);
  const Lines firstOfA = journal.Of("A");
  // Protects the range of three taken below and shows that at least one call followed Start.
  ASSERT_GE(firstOfA.size(), 4u);
  EXPECT_EQ(Lines(firstOfA.begin(), firstOfA.begin() + 3), (Lines{"OnCreate", "OnEnable", "Start"}))
      << "Start before any update";
}

INSTANTIATE_TEST_SUITE_P(Builders, StartAfterCreationTest,
                         ::testing::Values(BuiltBy::TestBody, BuiltBy::AdditiveScene,
                                           BuiltBy::SingleScene),
                         testing_support::PrintedName());

// One run of equal frames at a given time scale, with the number of fixed steps it must produce.
struct FixedStepCase {
  float timeScale;
  int frames;  // of 1/60 s
  int wantSteps;
};

void PrintTo(const FixedStepCase& c, std::ostream* os) {
  *os << c.frames << " frames at time scale " << c.timeScale;
}

class FixedStepTest : public LifecycleTest, public ::testing::WithParamInterface<FixedStepCase> {};

TEST_P(FixedStepTest, FixedStepsFollowScaledTime) {
  Probe& probe = AddProbe("Body");
  int steps = 0;
  bool stepSawFixedDelta = true;
  // The flag can only go from true to false, so a single wrong step shows up after the run. In the
  // case without steps it stays true.
  probe.onFixedUpdate = [&] {
    ++steps;
    stepSawFixedDelta = stepSawFixedDelta && host::Time::InFixedStep() &&
                        host::Time::DeltaTime() == host::Time::FIXED_STEP;
  };
  host::Time::SetTimeScale(GetParam().timeScale);
  Frames(GetParam().frames);
  EXPECT_EQ(steps, GetParam().wantSteps);
  EXPECT_TRUE(stepSawFixedDelta) << "inside a fixed step the frame time is the fixed step";
  // The marker must be off again once the frames are done, or later code would take itself to be
  // inside a step.
  EXPECT_FALSE(host::Time::InFixedStep());
}

// Steps are scaled time divided by 0.02 s. Sixty frames at scale 0.5 give 0.5 s and 25 steps, at
// scale 2 they give 2 s and 100, and at scale 0 time stands still.
INSTANTIATE_TEST_SUITE_P(Scales, FixedStepTest,
                         ::testing::Values(FixedStepCase{1.0f, 60, 50},  // 1 s
                                           FixedStepCase{0.5f, 60, 25}, FixedStepCase{0.0f, 60, 0},
                                           FixedStepCase{2.0f, 60, 100},
                                           FixedStepCase{1.0f, 1, 0},  // shorter than a step
                                           FixedStepCase{1.0f, 2, 1}),
                         testing_support::PrintedName());

// One second is worth 50 steps, but a single frame runs at most MAX_STEPS_PER_FRAME. If the rest
// were saved up, the short frame that follows would run more steps, and the second check would
// fail.
TEST_F(LifecycleTest, SlowFrameCatchesUpAFewStepsAndDropsTheRest) {
  Probe& probe = AddProbe("Body");
  int steps = 0;
  probe.onFixedUpdate = [&] { ++steps; };
  engine->RunFrame(1.0f);  // a one-second stall
  EXPECT_EQ(steps, host::Time::MAX_STEPS_PER_FRAME);
  Frames(1);  // 1/60 s is less than a step: nothing of the stall is replayed
  EXPECT_EQ(steps, host::Time::MAX_STEPS_PER_FRAME);
}

// Each phase goes through all behaviours, in the order they were created, before the next phase
// begins.
TEST_F(LifecycleTest, LateUpdateComesAfterEveryUpdate) {
  AddProbe("A");
  AddProbe("B");
  AddProbe("C");
  Frames(1);
  EXPECT_EQ(
      journal.InFrame(0, {"Update", "LateUpdate"}),
      (Lines{"A.Update", "B.Update", "C.Update", "A.LateUpdate", "B.LateUpdate", "C.LateUpdate"}));
}

// What gets switched off: the probe's own object, that object's parent, or only the behaviour. All
// three must look the same to the probe.
enum class Switch { Object, Parent, Behaviour };

void PrintTo(Switch what, std::ostream* os) {
  // Indexed by enumerator, so it has to follow the order of Switch.
  static constexpr const char* NAMES[] = {"Object", "Parent", "Behaviour"};
  *os << NAMES[static_cast<int>(what)];
}

class SwitchOffTest : public LifecycleTest, public ::testing::WithParamInterface<Switch> {
 protected:
  // The parent case leaves the child's own active flag alone; the child goes quiet only because an
  // object above it is off.
  void Set(bool on) {
    switch (GetParam()) {
      case Switch::Object:
        probe_->GetObject().SetActive(on);
        break;
      case Switch::Parent:
        parent_->SetActive(on);
        break;
      case Switch::Behaviour:
        probe_->SetEnabled(on);
        break;
    }
  }
  // The base set-up comes first, since the objects created here need its engine.
  void SetUp() override {
    LifecycleTest::SetUp();
    parent_ = &host::CreateObject("Parent");
    probe_ = &AddProbe("Child", &parent_->GetTransform());
  }
  // Plain pointers are enough here because the test destroys neither object.
  host::SceneObject* parent_ = nullptr;
  Probe* probe_ = nullptr;
};

TEST_P(SwitchOffTest, SwitchingOffAndOnCallsOnDisableAndOnEnable) {
  // Gets Start out of the way, so that the count of 0 at the end means it did not run a second
  // time.
  Frames(1);
  journal.Clear();

  Set(false);
  // Checked before another frame runs: the callback comes from within the switch itself.
  EXPECT_EQ(journal.Of("Child"), (Lines{"OnDisable"}));
  EXPECT_FALSE(probe_->IsActiveAndEnabled());
  Frames(3);
  EXPECT_EQ(journal.Of("Child"), (Lines{"OnDisable"})) << "no updates while switched off";

  Set(true);
  EXPECT_EQ(journal.Of("Child"), (Lines{"OnDisable", "OnEnable"}));
  Frames(1);
  EXPECT_EQ(journal.Count("Child", "Update"), 1);
  EXPECT_EQ(journal.Count("Child", "LateUpdate"), 1);
  EXPECT_EQ(journal.Count("Child", "Start"), 0) << "Start runs once in a behaviour's life";
}

INSTANTIATE_TEST_SUITE_P(Switches, SwitchOffTest,
                         ::testing::Values(Switch::Object, Switch::Parent, Switch::Behaviour),
                         testing_support::PrintedName());

// The child is off through its own flag, so switching the parent changes nothing for it: no
// callbacks come, and turning the parent back on does not wake it.
TEST_F(LifecycleTest, ParentSwitchLeavesAnInactiveChildAlone) {
  auto& parent = host::CreateObject("Parent");
  Probe& child = AddProbe("Child", &parent.GetTransform());
  child.GetObject().SetActive(false);
  journal.Clear();
  parent.SetActive(false);
  parent.SetActive(true);
  EXPECT_TRUE(journal.Of("Child").empty());
  EXPECT_FALSE(child.IsActiveAndEnabled());
}

TEST_F(LifecycleTest, BehaviourOfAnInactiveObjectIsCreatedWhenTheObjectIsFirstActivated) {
  auto& object = host::CreateObject("Sleeper");
  // Has to come before AddComponent; on an active object, OnCreate would run at once.
  object.SetActive(false);
  object.AddComponent<Probe>(journal, "Sleeper");
  // Uses up frames 0 and 1, so the activation below is followed by frame 2, where Start and the
  // first Update are expected.
  Frames(2);
  EXPECT_TRUE(journal.Of("Sleeper").empty());

  object.SetActive(true);
  EXPECT_EQ(journal.Of("Sleeper"), (Lines{"OnCreate", "OnEnable"}));
  Frames(1);
  EXPECT_EQ(journal.FrameOf("Sleeper", "Start"), 2);
  EXPECT_EQ(journal.FrameOf("Sleeper", "Update"), 2);
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrame) {
  Probe& killer = AddProbe("Killer");
  Probe& victim = AddProbe("Victim");
  // A Ref turns empty once its target is gone, so it can still be asked afterwards, when the plain
  // reference `victim` must not be used.
  const host::Ref<Probe> victimRef(victim);
  const host::Ref<host::SceneObject> victimObject(victim.GetObject());
  Frames(1);
  journal.Clear();

  bool foundRightAfter = true;
  bool aliveInLateUpdate = false;
  killer.onUpdate = [&] {
    // The hook stays set for the later frames, but the victim exists only in frame 1, and
    // dereferencing its empty Ref after that would be an error.
    if (host::Time::FrameCount() != 1) return;
    host::Destroy(*victimObject);
    foundRightAfter = World().Find("Victim") != nullptr;
  };
  killer.onLateUpdate = [&] {
    if (host::Time::FrameCount() == 1) aliveInLateUpdate = static_cast<bool>(victimRef);
  };
  Frames(1);

  EXPECT_FALSE(foundRightAfter) << "lookups skip an object waiting for destruction";
  EXPECT_TRUE(aliveInLateUpdate) << "the object lives until the end of the frame";
  // The victim is missing from LateUpdate: once marked it gets no more frame callbacks, although
  // it still exists. OnDisable and OnDestroy come only after the last LateUpdate.
  EXPECT_EQ(journal.InFrame(1, {"LateUpdate", "OnDisable", "OnDestroy"}),
            (Lines{"Killer.LateUpdate", "Victim.OnDisable", "Victim.OnDestroy"}));
  EXPECT_FALSE(victimRef);
  EXPECT_FALSE(victimObject);
  EXPECT_EQ(victimRef.Get(), nullptr);

  Frames(2);
  // The killer was created first and so updates first; the victim is already marked when its own
  // turn comes in frame 1.
  EXPECT_EQ(journal.Count("Victim", "Update"), 0);
  EXPECT_EQ(journal.Count("Victim", "OnDestroy"), 1);
}

// Destroying the top of a three-level tree must take all of it, each member exactly once, and
// leave an unrelated object alone.
TEST_F(LifecycleTest, ChildrenAreDestroyedWithTheirParent) {
  Probe& parent = AddProbe("Parent");
  Probe& child = AddProbe("Child", &parent.GetTransform());
  Probe& grandchild = AddProbe("Grandchild", &child.GetTransform());
  Probe& bystander = AddProbe("Bystander");
  const std::vector<host::Ref<Probe>> family{parent, child, grandchild};
  const host::Ref<host::SceneObject> grandchildObject(grandchild.GetObject());
  Frames(1);

  // Called between frames: the mark reaches the grandchild at once, but the objects go at the end
  // of the next frame.
  host::Destroy(parent.GetObject());
  EXPECT_TRUE(grandchild.IsDestroying()) << "marked with its parent at once";
  Frames(1);

  for (const auto& ref : family) EXPECT_FALSE(ref);
  EXPECT_FALSE(grandchildObject);
  for (const char* who : {"Parent", "Child", "Grandchild"}) {
    EXPECT_EQ(journal.Count(who, "OnDestroy"), 1) << who;
  }
  EXPECT_EQ(journal.Count("Bystander", "OnDestroy"), 0);
  // Only the bystander is left, so no member of the family stays behind in the world's count.
  EXPECT_EQ(World().ObjectCount(), 1u);
  EXPECT_EQ(World().Find("Bystander"), &bystander.GetObject());
}

// Destroy given a component removes just that component. The object stays and no longer finds it.
TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
  Probe& probe = AddProbe("Holder");
  const host::Ref<Probe> probeRef(probe);
  const host::Ref<host::SceneObject> holder(probe.GetObject());
  Frames(1);
  host::Destroy(probe);
  Frames(1);
  EXPECT_FALSE(probeRef);
  // Fatal on failure, because the next line dereferences the Ref.
  ASSERT_TRUE(holder);
  EXPECT_EQ(holder->GetComponent<Probe>(), nullptr);
  EXPECT_EQ(journal.Of("Holder").back(), "OnDestroy");
}

// The frame callbacks from which the tests below create objects or throw.
enum class Phase { Start, FixedUpdate, Update, LateUpdate };

void PrintTo(Phase phase, std::ostream* os) {
  // Indexed by enumerator, so it has to follow the order of Phase.
  static constexpr const char* NAMES[] = {"Start", "FixedUpdate", "Update", "LateUpdate"};
  *os << NAMES[static_cast<int>(phase)];
}

struct SpawnCase {
  Phase phase;
  int wantStartFrame;  // the spawner acts in frame 2
};

// Gives names such as "InUpdate", built on the printer for Phase.
void PrintTo(const SpawnCase& c, std::ostream* os) {
  *os << "In";
  PrintTo(c.phase, os);
}

class SpawnTest : public LifecycleTest, public ::testing::WithParamInterface<SpawnCase> {};

TEST_P(SpawnTest, ObjectsCreatedDuringAFrameStartBeforeTheirFirstUpdate) {
  // Uses up frames 0 and 1, so the spawner's first frame is number 2. The FixedUpdate case also
  // relies on this: three frames make 0.05 s, so the second fixed step falls in frame 2.
  Frames(2);
  Probe& spawner = AddProbe("Spawner");
  bool spawned = false;
  auto spawn = [&] {
    // Update and the other repeated callbacks come again in later frames; only the first call may
    // create the object.
    if (spawned) return;
    spawned = true;
    AddProbe("Spawned");
  };
  switch (GetParam().phase) {
    case Phase::Start:
      spawner.onStart = spawn;
      break;
    case Phase::FixedUpdate:
      spawner.onFixedUpdate = spawn;
      break;
    case Phase::Update:
      spawner.onUpdate = spawn;
      break;
    case Phase::LateUpdate:
      spawner.onLateUpdate = spawn;
      break;
  }
  Frames(3);

  // Without this, a hook that never ran would show up only as a puzzling frame of -1 below.
  ASSERT_TRUE(spawned);
  EXPECT_EQ(journal.FrameOf("Spawned", "OnCreate"), 2);
  EXPECT_EQ(journal.FrameOf("Spawned", "Start"), GetParam().wantStartFrame);
  EXPECT_EQ(journal.FrameOf("Spawned", "Update"), GetParam().wantStartFrame);
  const Lines spawnedCalls = journal.Of("Spawned");
  ASSERT_GE(spawnedCalls.size(), 4u);
  EXPECT_EQ(spawnedCalls[2], "Start");
}

// Objects made in Start or FixedUpdate still get their Start and Update in the same frame. From
// Update or LateUpdate on it is too late for that, so they wait for frame 3.
INSTANTIATE_TEST_SUITE_P(Phases, SpawnTest,
                         ::testing::Values(SpawnCase{Phase::Start, 2},
                                           SpawnCase{Phase::FixedUpdate, 2},
                                           SpawnCase{Phase::Update, 3},
                                           SpawnCase{Phase::LateUpdate, 3}),
                         testing_support::PrintedName());

TEST_F(LifecycleTest, InstantiatedPrefabIsPlacedAndStartsAfterItsBuilderFinished) {
  bool shadowSeenAtStart = false;
  // The builder refers to the test's locals and journal, so the prefab must not be used beyond
  // this test.
  const host::Prefab prefab{"Pear", [&](host::SceneObject& object) {
                              Probe& item = object.AddComponent<Probe>(journal, "Pear");
                              // Runs long after the builder has returned. `object` names the scene
                              // object itself, which lives on, so the reference stays good.
                              item.onStart = [&object, &shadowSeenAtStart] {
                                shadowSeenAtStart = object.FindChild("Shadow") != nullptr;
                              };
                              // Added after the probe on purpose: Start finds the shadow only if
                              // it waits until the builder is finished.
                              host::CreateObject("Shadow", &object.GetTransform());
                            }};
  auto& board = host::CreateObject("Board");
  // Away from the origin, so that world and parent-relative positions differ: world x = 1 is -9 as
  // seen from the board.
  board.GetTransform().SetPosition(host::Vec3(10.0f, 0.0f, 0.0f));
  const host::Quat turned = host::EulerDegrees(0.0f, 90.0f, 0.0f);

  host::SceneObject& pear =
      host::Instantiate(prefab, host::Vec3(1.0f, 2.0f, 3.0f), turned, &board.GetTransform());

  EXPECT_EQ(pear.Name(), "Pear(Clone)");
  EXPECT_EQ(pear.ParentObject(), &board);
  const host::Vec3 at = pear.GetTransform().Position();
  EXPECT_NEAR(at.x, 1.0f, 1e-5f);
  EXPECT_NEAR(at.y, 2.0f, 1e-5f);
  EXPECT_NEAR(at.z, 3.0f, 1e-5f);
  // A quaternion and its negative stand for the same rotation, so the dot product may be 1 or -1;
  // only its size counts.
  EXPECT_NEAR(std::abs(glm::dot(pear.GetTransform().Rotation(), turned)), 1.0f, 1e-5f);
  // Instantiate has already created and enabled the probe, but Start still waits for a frame.
  EXPECT_EQ(journal.Of("Pear"), (Lines{"OnCreate", "OnEnable"}));
  Frames(1);
  EXPECT_TRUE(shadowSeenAtStart);
}

// ---- the exception boundary ----

enum class Thrown { EngineError, StdError, NotAnException };

// `wantText` is the full text of the log message. An engine error logs its bare message, a
// standard exception has its type in front, and anything else gets a fixed text.
struct ThrowCase {
  Thrown thrown;
  const char* wantText;
};

void PrintTo(const ThrowCase& c, std::ostream* os) {
  // Indexed by enumerator, so it has to follow the order of Thrown.
  static constexpr const char* NAMES[] = {"EngineError", "StdError", "NotAnException"};
  *os << NAMES[static_cast<int>(c.thrown)];
}

[[noreturn]] void Throw(Thrown thrown) {
  switch (thrown) {
    case Thrown::EngineError:
      throw host::InvalidOperationError("the bar is full");
    case Thrown::StdError:
      throw std::runtime_error("the bar is full");
    case Thrown::NotAnException:
      throw 7;
  }
  // Every case above throws. This line keeps the [[noreturn]] promise for a value outside the enum
  // as well, since returning would be undefined behaviour.
  throw 0;
}

// Each parameter pairs a phase with a kind of exception: 4 x 3 = 12 runs.
class CallbackThrowTest : public LifecycleTest,
                          public ::testing::WithParamInterface<std::tuple<Phase, ThrowCase>> {};

TEST_P(CallbackThrowTest, ThrowIsLoggedAtExceptionLevelAndTheFrameGoesOn) {
  const auto [phase, thrownCase] = GetParam();
  const Thrown thrown = thrownCase.thrown;
  // One probe on each side of the thrower, to show that an exception ends just the one callback
  // and not the rest of the phase.
  AddProbe("Before");
  Probe& thrower = AddProbe("Thrower");
  AddProbe("After");
  auto fail = [thrown] { Throw(thrown); };
  const char* where = "";
  switch (phase) {
    case Phase::Start:
      thrower.onStart = fail;
      where = "Start";
      break;
    case Phase::FixedUpdate:
      thrower.onFixedUpdate = fail;
      where = "FixedUpdate";
      break;
    case Phase::Update:
      thrower.onUpdate = fail;
      where = "Update";
      break;
    case Phase::LateUpdate:
      thrower.onLateUpdate = fail;
      where = "LateUpdate";
      break;
  }

  // Three frames, because the first has no fixed step and FixedUpdate would never get to throw in
  // it.
  ASSERT_NO_THROW(Frames(3));

  const host::LogMessage* message = logs.Find(host::LogLevel::Exception, thrownCase.wantText);
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->text, thrownCase.wantText);
  // The trace has to lead to the culprit: it names the callback and the object, and holds at least
  // one "  at " line.
  EXPECT_NE(message->stackTrace.find(std::string("in ") + where + " of "), std::string::npos)
      << message->stackTrace;
  EXPECT_NE(message->stackTrace.find("on \"Thrower\""), std::string::npos) << message->stackTrace;
  EXPECT_NE(message->stackTrace.find("  at "), std::string::npos) << message->stackTrace;

  for (const char* who : {"Before", "Thrower", "After"}) {
    // This includes the thrower: its Update is noted before the hook throws, and a failed Start
    // does not keep later updates from coming.
    EXPECT_EQ(journal.Count(who, "Update"), 3) << who;
    EXPECT_EQ(journal.Count(who, "LateUpdate"), 3) << who;
  }
  // In three frames Start throws once and FixedUpdate twice, so the count of three does not hold
  // for every phase.
  if (phase == Phase::Update) {
    EXPECT_EQ(logs.Count(host::LogLevel::Exception), 3u) << "once a frame, every frame";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Callbacks, CallbackThrowTest,
    ::testing::Combine(
        ::testing::Values(Phase::Start, Phase::FixedUpdate, Phase::Update, Phase::LateUpdate),
        ::testing::Values(ThrowCase{Thrown::EngineError, "the bar is full"},
                          ThrowCase{Thrown::StdError, "std::runtime_error: the bar is full"},
                          ThrowCase{Thrown::NotAnException, "unknown exception"})),
    testing_support::PrintedName());

// A program that stops on content that does not load asks the engine to keep the first data
// error instead of logging it; every other exception is logged as ever, and the frames go on.
struct KeptCase {
  const char* name;
  bool keep;       // EngineConfig::keepDataErrors
  bool dataError;  // a host::DataError, else a host::InvalidOperationError
  bool kept;       // DataErrorCaught() holds the message afterwards
  // A kept error is not logged: of three throws the first is kept and two are logged.
  size_t logged;   // exception-level messages over three frames that each throw
};

void PrintTo(const KeptCase& c, std::ostream* os) {
  *os << c.name;
}

class KeptDataErrorTest : public LifecycleTest, public ::testing::WithParamInterface<KeptCase> {
 protected:
  // Builds on the base configuration and changes only the one flag, which has to be set before the
  // engine is constructed.
  host::EngineConfig Config() const override {
    host::EngineConfig config = LifecycleTest::Config();
    config.keepDataErrors = GetParam().keep;
    return config;
  }
};

TEST_P(KeptDataErrorTest, OnlyTheFirstDataErrorIsKeptAndTheFramesGoOn) {
  Probe& thrower = AddProbe("Thrower");
  AddProbe("After");
  const bool data = GetParam().dataError;
  // Throws in each frame, so the test also sees what happens to errors after the first. `data` is
  // copied into the lambda.
  thrower.onUpdate = [data] {
    if (data) throw host::DataError("data/items/pear.json: parts[0].radius: expected number");
    throw host::InvalidOperationError("the bar is full");
  };
  Frames(3);
  if (GetParam().kept) {
    // Fatal on failure, because the next line dereferences the optional.
    ASSERT_TRUE(engine->DataErrorCaught().has_value());
    EXPECT_EQ(*engine->DataErrorCaught(), "data/items/pear.json: parts[0].radius: expected number");
  } else {
    EXPECT_FALSE(engine->DataErrorCaught().has_value());
  }
  EXPECT_EQ(logs.Count(host::LogLevel::Exception), GetParam().logged);
  // The later probe still gets all its updates, whether the error was kept or logged.
  EXPECT_EQ(journal.Count("After", "Update"), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Boundary, KeptDataErrorTest,
    ::testing::Values(KeptCase{"DataErrorKept", true, true, true, 2},
                      KeptCase{"OtherErrorLoggedWhenKeeping", true, false, false, 3},
                      KeptCase{"DataErrorLoggedByDefault", false, true, false, 3}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(LifecycleTest, ADataErrorOfASceneBuilderIsKeptWhenAsked) {
  // The set-up's engine is torn down before the new one is built, so the two never exist side by
  // side.
  engine.reset();
  host::EngineConfig config = Config();
  config.keepDataErrors = true;
  engine = std::make_unique<host::Engine>(config, host::HeadlessBackends());
  // Fails halfway, after one object already exists, so the exception leaves the builder with the
  // scene partly made.
  engine->Scenes().Register("Broken", [] {
    host::CreateObject("Half");
    throw host::DataError("data/scenes/Broken.json: missing member \"Camera\"");
  });
  engine->Scenes().SetBuildOrder({"Broken"});
  // No frame is run in this test: the builder runs, and its error is kept, within this call.
  engine->Scenes().LoadFirstScene();
  ASSERT_TRUE(engine->DataErrorCaught().has_value());
  EXPECT_EQ(*engine->DataErrorCaught(), "data/scenes/Broken.json: missing member \"Camera\"");
  EXPECT_EQ(logs.Count(host::LogLevel::Exception), 0u);
}

// ---- platform notifications and teardown ----

TEST_F(LifecycleTest, PauseAndQuitReachEveryCreatedBehaviour) {
  AddProbe("A");
  auto& sleeper = host::CreateObject("Sleeper");
  sleeper.SetActive(false);
  sleeper.AddComponent<Probe>(journal, "Sleeper");  // never created: hears nothing
  Frames(1);
  journal.Clear();

  engine->SetApplicationPaused(true);
  engine->SetApplicationPaused(false);
  // Called twice although only one "Quit" is expected below: behaviours hear of it once.
  engine->Quit();
  engine->Quit();
  // Destroying the engine by hand lets the test see the teardown callbacks, which follow Quit in
  // the journal.
  engine.reset();

  EXPECT_EQ(journal.Of("A"), (Lines{"Pause", "Resume", "Quit", "OnDisable", "OnDestroy"}));
  EXPECT_TRUE(journal.Of("Sleeper").empty());
}

TEST_F(LifecycleTest, EngineTeardownDestroysObjectsThatOnDestroyCreates) {
  Probe& dying = AddProbe("Dying");
  // Creates a new object while the engine is already tearing the old ones down.
  dying.onDestroy = [&] { AddProbe("Debris"); };
  Frames(1);
  engine.reset();
  // Teardown also has to pick up objects that appear while it runs. The debris gets no Start
  // because no frame follows, yet it is disabled and destroyed like any other object.
  EXPECT_EQ(journal.Of("Debris"), (Lines{"OnCreate", "OnEnable", "OnDisable", "OnDestroy"}));
}

}  // namespace
