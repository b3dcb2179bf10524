// Scene loads through the real scene loader and frame loop.

#include "host/SceneLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/Behaviour.h"
#include "host/Engine.h"
#include "host/Ref.h"
#include "host/SceneObject.h"
#include "host/Time.h"
#include "host/World.h"
#include "support/CaseNames.h"
#include "support/EngineFixture.h"

namespace {

using Lines = std::vector<std::string>;
using host::Time;

// A scene's object; notes its destruction.
class Marker : public host::Behaviour {
 public:
  // Keeps pointers to the fixture's list and hook rather than copies, so a hook assigned after the
  // marker was made still takes effect. Both targets must outlive the marker, since OnDestroy
  // writes to the list.
  Marker(Lines* destroyed, std::function<void(Marker&)>* onUpdate)
      : destroyed_(destroyed), onUpdate_(onUpdate) {}
  // Belongs to this one marker, unlike the update hook, which is shared through the pointer.
  std::function<void()> onLateUpdate;
  int updates = 0;

  void Update() override {
    ++updates;
    // Two checks: there may be no hook at all, or the fixture's function may be empty, and calling
    // an empty std::function throws.
    if (onUpdate_ != nullptr && *onUpdate_) (*onUpdate_)(*this);
  }
  void LateUpdate() override {
    if (onLateUpdate) onLateUpdate();
  }
  void OnDestroy() override { destroyed_->push_back(GetObject().Name()); }

 private:
  Lines* destroyed_;
  std::function<void(Marker&)>* onUpdate_;
};

class SceneLoaderTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    // Has to come first: Scenes() goes through `engine`, which the base fixture sets up.
    EngineTest::SetUp();
    host::SceneLoader& scenes = Scenes();
    // A builder runs each time its scene is loaded, so it must cope with objects left over from an
    // earlier load.
    scenes.Register("Menu", [this] {
      Add("Menu.Camera");
      Add("Menu.Board");
      // Music survives single loads, so loading Menu again would add a second one without this
      // check.
      if (World().Find("Music") == nullptr) host::DontDestroyOnLoad(Add("Music").GetObject());
    });
    scenes.Register("Level", [this] {
      Add("Level.Board");
      Add("Level.Bar");
    });
    scenes.Register("Overlay", [this] { Add("Overlay.Panel"); });
    // The first entry is the scene that LoadFirstScene opens.
    scenes.SetBuildOrder({"Menu", "Level", "Overlay"});
    loadedSubscription = scenes.SceneLoaded().Add([this](const host::SceneInfo& info) {
      // Recorded before the hook runs, so the notification is on the list even when the hook
      // throws.
      loaded.push_back(info.name);
      if (onLoaded) onLoaded(info);
    });
  }

  Marker& Add(const std::string& name) {
    return host::CreateObject(name).AddComponent<Marker>(&destroyed, &onUpdate);
  }
  host::SceneLoader& Scenes() { return engine->Scenes(); }
  host::World& World() { return engine->GetWorld(); }
  // Gives an empty Ref when no object has that name. A Ref turns false once its object is
  // destroyed, so tests take one before a load to see whether that very object survived.
  host::Ref<Marker> Named(const std::string& name) {
    host::SceneObject* object = World().Find(name);
    return object == nullptr ? host::Ref<Marker>()
                             : host::Ref<Marker>(object->GetComponent<Marker>());
  }
  Lines OpenSceneNames() {
    Lines names;
    for (const auto& scene : Scenes().OpenScenes()) names.push_back(scene.name);
    return names;
  }

  Lines destroyed;  // names of destroyed markers, in order
  Lines loaded;     // scene-loaded notifications, in order
  std::function<void(const host::SceneInfo&)> onLoaded;
  std::function<void(Marker&)> onUpdate;  // every marker's Update calls it
  host::Subscription loadedSubscription;
};

// No frame is run here: outside the frame loop the load is finished, and its notification sent, by
// the time the call returns.
TEST_F(SceneLoaderTest, FirstSceneLoadsAtOnceBetweenFrames) {
  ASSERT_TRUE(Scenes().LoadFirstScene());
  EXPECT_TRUE(Named("Menu.Camera"));
  EXPECT_TRUE(Named("Menu.Board"));
  ASSERT_NE(Scenes().ActiveScene(), nullptr);
  EXPECT_EQ(Scenes().ActiveScene()->name, "Menu");
  EXPECT_EQ(loaded, (Lines{"Menu"}));
}

TEST_F(SceneLoaderTest, SingleLoadReplacesOpenScenesAndKeepsPersistentObjects) {
  ASSERT_TRUE(Scenes().LoadFirstScene());
  ASSERT_TRUE(Scenes().LoadAdditive("Overlay"));
  // Taken before the load, so the checks afterwards follow these particular objects and not others
  // found by the same name.
  const auto camera = Named("Menu.Camera");
  const auto panel = Named("Overlay.Panel");
  const auto music = Named("Music");
  ASSERT_TRUE(camera && panel && music);
  Frames(2);

  const auto operation = Scenes().LoadAsync("Level");
  ASSERT_NE(operation, nullptr);
  Frames(3);

  ASSERT_TRUE(operation->isDone);
  EXPECT_FALSE(camera);
  EXPECT_FALSE(panel) << "an additive scene goes with the single load too";
  ASSERT_TRUE(music);
  EXPECT_EQ(music->GetObject().Scene(), host::PERSISTENT_SCENE);
  EXPECT_TRUE(Named("Level.Board"));
  EXPECT_TRUE(Named("Level.Bar"));
  EXPECT_EQ(OpenSceneNames(), (Lines{"Level"}));
  EXPECT_EQ(std::count(destroyed.begin(), destroyed.end(), "Music"), 0);
  EXPECT_EQ(destroyed.size(), 3u) << "Menu.Camera, Menu.Board, Overlay.Panel";
  // Music, Level.Board and Level.Bar.
  EXPECT_EQ(World().ObjectCount(), 3u);
  // Two frames before the load and three around it make five updates for an object that missed
  // none.
  EXPECT_GT(music->updates, 4) << "the survivor kept updating across the load";
}

TEST_F(SceneLoaderTest, SingleLoadCompletesAFrameOrMoreLater) {
  ASSERT_TRUE(Scenes().LoadFirstScene());
  Frames(2);
  std::shared_ptr<host::AsyncOperation> operation;
  onUpdate = [&](Marker& marker) {
    // The hook is called by each marker in each frame, so both the frame and the name are checked
    // to ask for the load just once.
    if (Time::FrameCount() == 2 && marker.GetObject().Name() == "Menu.Camera") {
      operation = Scenes().LoadAsync("Level");
    }
  };
  Frames(1);

  ASSERT_NE(operation, nullptr);
  EXPECT_FALSE(operation->isDone) << "not in the frame it was asked in";
  EXPECT_EQ(operation->sceneName, "Level");
  // Progress stops at 0.9 until the load completes, and goes to 1 together with `isDone`.
  EXPECT_EQ(operation->progress, 0.9f) << "waiting for its frame";
  EXPECT_TRUE(Named("Menu.Board")) << "the open scene stays until the load completes";
  EXPECT_FALSE(Named("Level.Board"));
  EXPECT_TRUE(Scenes().LoadPending());

  Frames(1);
  EXPECT_TRUE(operation->isDone);
  EXPECT_EQ(operation->progress, 1.0f);
  EXPECT_FALSE(Named("Menu.Board"));
  EXPECT_TRUE(Named("Level.Board"));
  EXPECT_FALSE(Scenes().LoadPending());
}

TEST_F(SceneLoaderTest, SceneLoadedArrivesAfterTheLoadCompletes) {
  ASSERT_TRUE(Scenes().LoadFirstScene());
  const auto board = Named("Menu.Board");
  // Drops the entry made by loading Menu, so the final comparison sees just the load under test.
  loaded.clear();
  std::shared_ptr<host::AsyncOperation> operation;
  int checked = 0;
  onLoaded = [&](const host::SceneInfo& info) {
    // Counted before the checks, because a failed ASSERT leaves the lambda early. The count also
    // proves that the hook ran, without which its checks would pass unseen.
    ++checked;
    EXPECT_EQ(info.name, "Level");
    ASSERT_NE(operation, nullptr);
    EXPECT_TRUE(operation->isDone);
    EXPECT_TRUE(Named("Level.Board")) << "the new scene's objects exist";
    EXPECT_TRUE(Named("Level.Bar"));
    EXPECT_FALSE(board) << "the old scene is gone";
    ASSERT_NE(Scenes().ActiveScene(), nullptr);
    EXPECT_EQ(Scenes().ActiveScene()->name, "Level");
    EXPECT_EQ(Scenes().ActiveScene()->handle, info.handle);
  };
  // The hook reads `operation`, which is assigned only when this call returns. That works because
  // an async load does not complete, or notify, inside the call.
  operation = Scenes().LoadAsync("Level");
  Frames(5);
  EXPECT_EQ(checked, 1);
  EXPECT_EQ(loaded, (Lines{"Level"}));
}

TEST_F(SceneLoaderTest, AdditiveLoadIsImmediateAndLeavesTheActiveSceneAlone) {
  ASSERT_TRUE(Scenes().LoadFirstScene());
  const int menu = Scenes().ActiveScene()->handle;
  loaded.clear();
  bool panelExistedWhenNotified = false;
  onLoaded = [&](const host::SceneInfo&) {
    // Looked up during the notification itself, since a lookup after the call could not tell
    // whether the object was built before or after it.
    panelExistedWhenNotified = static_cast<bool>(Named("Overlay.Panel"));
  };

  ASSERT_TRUE(Scenes().LoadAdditive("Overlay"));

  EXPECT_EQ(loaded, (Lines{"Overlay"})) << "notified during the call";
  EXPECT_TRUE(panelExistedWhenNotified);
  const auto panel = Named("Overlay.Panel");
  ASSERT_TRUE(panel);
  EXPECT_NE(panel->GetObject().Scene(), menu) << "built into a scene of its own";
  EXPECT_TRUE(Named("Menu.Board"));
  EXPECT_EQ(OpenSceneNames(), (Lines{"Menu", "Overlay"}));
  EXPECT_EQ(Scenes().ActiveScene()->name, "Menu");
  EXPECT_EQ(host::CreateObject("Later").Scene(), menu)
      << "new objects still go to the active scene";
}

enum class LoadKind { Async, Additive };

void PrintTo(LoadKind kind, std::ostream* os) {
  *os << (kind == LoadKind::Async ? "Async" : "Additive");
}

class UnknownSceneTest : public SceneLoaderTest, public ::testing::WithParamInterface<LoadKind> {};

TEST_P(UnknownSceneTest, UnknownSceneLogsAnErrorAndLoadsNothing) {
  ASSERT_TRUE(Scenes().LoadFirstScene());
  loaded.clear();
  // Compared after the failed load, to show that nothing was built and nothing removed.
  const size_t objects = World().ObjectCount();
  if (GetParam() == LoadKind::Async) {
    EXPECT_EQ(Scenes().LoadAsync("Nowhere"), nullptr);
  } else {
    EXPECT_FALSE(Scenes().LoadAdditive("Nowhere"));
  }
  const host::LogMessage* error = logs.Find(host::LogLevel::Error, "'Nowhere'");
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->text,
            "Scene 'Nowhere' couldn't be loaded: no scene of that name is in the build.");
  EXPECT_FALSE(Scenes().LoadPending());
  // Gives a wrongly queued load the frames it would need to complete, before the scene and object
  // checks.
  Frames(3);
  EXPECT_TRUE(loaded.empty());
  EXPECT_EQ(OpenSceneNames(), (Lines{"Menu"}));
  EXPECT_EQ(World().ObjectCount(), objects);
}

INSTANTIATE_TEST_SUITE_P(Kinds, UnknownSceneTest,
                         ::testing::Values(LoadKind::Async, LoadKind::Additive),
                         testing_support::PrintedName());

TEST_F(SceneLoaderTest, FirstSceneWithoutABuildOrderLogsAnError) {
  Scenes().SetBuildOrder({});
  EXPECT_FALSE(Scenes().LoadFirstScene());
  EXPECT_NE(logs.Find(host::LogLevel::Error, "No first scene"), nullptr);
  // A build order that names a scene without a builder must fail like an empty one; each attempt
  // logs one error, hence the count of two.
  Scenes().SetBuildOrder({"Unregistered"});
  EXPECT_FALSE(Scenes().LoadFirstScene());
  EXPECT_EQ(logs.Count(host::LogLevel::Error), 2u);
}

// The same call that loads at once between frames has to wait when made from an Update, as
// destroying the open scene then would pull objects from under the running frame.
TEST_F(SceneLoaderTest, FirstSceneAskedForDuringAFrameReplacesTheOpenOneAtTheFrameEnd) {
  ASSERT_TRUE(Scenes().LoadFirstScene());
  const auto camera = Named("Menu.Camera");
  const auto board = Named("Menu.Board");
  Frames(2);
  Lines updated;
  bool boardAliveInLateUpdate = false;
  onUpdate = [&](Marker& marker) {
    // Limits the hook to frame 2. Without it, the fresh Menu.Camera would ask for another load in
    // its own first update.
    if (Time::FrameCount() != 2) return;
    updated.push_back(marker.GetObject().Name());
    if (marker.GetObject().Name() == "Menu.Camera") {
      EXPECT_TRUE(Scenes().LoadFirstScene());
    }
  };
  camera->onLateUpdate = [&] {
    // The old board must still exist in LateUpdate of the frame that asked for the load, after the
    // request was accepted.
    if (Time::FrameCount() == 2) boardAliveInLateUpdate = static_cast<bool>(board);
  };
  Frames(1);

  EXPECT_EQ(updated, (Lines{"Menu.Camera", "Menu.Board", "Music"}))
      << "the rest of the frame ran as usual";
  EXPECT_TRUE(boardAliveInLateUpdate);
  Frames(1);
  EXPECT_FALSE(camera);
  EXPECT_FALSE(board);
  // The old Refs are empty while the name is found again, so this is a new object and not the old
  // one kept.
  EXPECT_TRUE(Named("Menu.Board")) << "a fresh copy of the first scene";
  EXPECT_EQ(OpenSceneNames(), (Lines{"Menu"}));
}

enum class Failing { Builder, Subscriber };

void PrintTo(Failing failing, std::ostream* os) {
  *os << (failing == Failing::Builder ? "Builder" : "Subscriber");
}

class SceneThrowTest : public SceneLoaderTest, public ::testing::WithParamInterface<Failing> {};

TEST_P(SceneThrowTest, ThrowDuringALoadIsLoggedAndTheLoadCompletes) {
  Scenes().Register("Broken", [this] {
    Add("Broken.First");
    // Thrown after the first object is made, so the test can see that what was already built stays
    // in the scene.
    if (GetParam() == Failing::Builder) throw std::runtime_error("the scene is broken");
  });
  if (GetParam() == Failing::Subscriber) {
    onLoaded = [](const host::SceneInfo&) { throw std::runtime_error("the scene is broken"); };
  }
  const auto operation = Scenes().LoadAsync("Broken");
  ASSERT_NO_THROW(Frames(3));
  ASSERT_TRUE(operation->isDone);
  EXPECT_TRUE(Named("Broken.First"));
  EXPECT_NE(logs.Find(host::LogLevel::Exception, "the scene is broken"), nullptr);
  // Of the three frames, just the last one updates the new object: the load takes the frames
  // before it to complete.
  EXPECT_EQ(Named("Broken.First")->updates, 1) << "the frames went on";
}

INSTANTIATE_TEST_SUITE_P(Parts, SceneThrowTest,
                         ::testing::Values(Failing::Builder, Failing::Subscriber),
                         testing_support::PrintedName());

}  // namespace
