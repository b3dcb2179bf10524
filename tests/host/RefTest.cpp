/*
 * Checks how references to engine objects behave when those objects are destroyed, replaced or
 * outlived. A reference has a handle made of a slot index and a generation, and it reads empty
 * once its object is gone, even if a newer object has taken the slot. Destruction is deferred, so
 * the tests call Destroy, run one frame, and only then expect the reference to be empty.
 */
#include "host/Ref.h"

#include <gtest/gtest.h>

#include "host/Behaviour.h"
#include "host/Engine.h"
#include "host/SceneObject.h"
#include "host/World.h"
#include "host/backends/Backends.h"
#include "support/EngineFixture.h"

namespace {

class Piece : public host::Behaviour {
 public:
  int value = 0;
};

// Adds nothing to its base; it is there for the conversion from derived to base references.
class BonusPiece : public Piece {};

class RefTest : public testing_support::EngineTest {};

TEST_F(RefTest, EmptyRefsReadEmptyAndCompareEqual) {
  const host::Ref<Piece> none;
  const host::Ref<Piece> null = nullptr;
  EXPECT_FALSE(none);
  EXPECT_EQ(none.Get(), nullptr);
  EXPECT_TRUE(none == null);
  EXPECT_TRUE(none == nullptr);
}

TEST_F(RefTest, RefReadsTheObjectUntilTheEndOfTheFrameItWasDestroyedIn) {
  auto& object = host::CreateObject("Piece");
  Piece& piece = object.AddComponent<Piece>();
  const host::Ref<Piece> ref(piece);
  const host::Ref<host::SceneObject> objectRef(object);
  ASSERT_EQ(ref.Get(), &piece);
  EXPECT_EQ(&ref->GetObject(), &object);
  EXPECT_TRUE(ref == &piece);

  host::Destroy(object);
  EXPECT_EQ(ref.Get(), &piece) << "destruction waits for the end of the frame";
  Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(objectRef);
  EXPECT_TRUE(ref == nullptr);
  EXPECT_TRUE(ref == host::Ref<Piece>()) << "a destroyed object reads like no object";
}

TEST_F(RefTest, RefNeverNamesTheObjectThatReusesItsSlot) {
  const host::Ref<host::SceneObject> old(host::CreateObject("Old"));
  // Copied while the object is alive, so that the stale handle itself can be resolved later.
  const host::ObjectHandle oldHandle = old.Handle();
  host::Destroy(*old);
  Frames(1);

  // The freed slot is the next one handed out.
  auto& reuser = host::CreateObject("New");
  const host::Ref<host::SceneObject> fresh(reuser);
  // An ASSERT, because the checks after it prove nothing unless the slot really was reused. With
  // equal indexes, only the generation tells the two objects apart.
  ASSERT_EQ(fresh.Handle().index, oldHandle.index) << "the slot was reused";
  EXPECT_NE(fresh.Handle().generation, oldHandle.generation);
  EXPECT_EQ(old.Get(), nullptr);
  EXPECT_FALSE(old == fresh);
  EXPECT_EQ(host::Object::Resolve(oldHandle), nullptr);
  EXPECT_EQ(host::Object::Resolve(fresh.Handle()), &reuser);
}

TEST_F(RefTest, RefToADestroyedComponentEmptiesWhileItsObjectStays) {
  auto& object = host::CreateObject("Holder");
  const host::Ref<Piece> piece(object.AddComponent<Piece>());
  const host::Ref<host::SceneObject> holder(object);
  // Only the component is destroyed, not the object that holds it.
  host::Destroy(*piece);
  Frames(1);
  EXPECT_FALSE(piece);
  EXPECT_TRUE(holder);
}

TEST_F(RefTest, RefToAChildEmptiesWithItsParent) {
  auto& parent = host::CreateObject("Parent");
  auto& child = host::CreateObject("Child", &parent.GetTransform());
  const host::Ref<Piece> piece(child.AddComponent<Piece>());
  // The child is never destroyed by name; it goes with its parent within the same frame, and its
  // components with it.
  host::Destroy(parent);
  Frames(1);
  EXPECT_FALSE(piece);
}

TEST_F(RefTest, RefToADerivedTypeConvertsToItsBase) {
  auto& object = host::CreateObject("Bonus");
  BonusPiece& bonus = object.AddComponent<BonusPiece>();
  bonus.value = 7;
  const host::Ref<BonusPiece> derived(bonus);
  const host::Ref<Piece> base = derived;
  ASSERT_TRUE(base);
  EXPECT_EQ(base->value, 7);
  // Conversion keeps the handle, so both references name the same object.
  EXPECT_EQ(base.Handle(), derived.Handle());
  const host::Ref<host::Component> component = base;
  EXPECT_EQ(component.Get(), &bonus);
}

TEST_F(RefTest, RefKeptPastTheEngineReadsEmpty) {
  const host::Ref<host::SceneObject> kept(host::CreateObject("Kept"));
  engine.reset();
  // Reading a reference while no engine exists is allowed and gives empty.
  EXPECT_FALSE(kept);
  // A new engine hands out the slot again; the old reference still names nothing.
  engine = std::make_unique<host::Engine>(Config(), host::HeadlessBackends());
  const host::Ref<host::SceneObject> fresh(host::CreateObject("Fresh"));
  // Checked again now that the new engine has an object, since generations that started over with
  // each engine would bring the old reference back to life here.
  EXPECT_FALSE(kept);
  EXPECT_TRUE(fresh);
}

TEST_F(RefTest, ResetEmptiesTheReference) {
  host::Ref<host::SceneObject> ref(host::CreateObject("Any"));
  ref.Reset();
  EXPECT_FALSE(ref);
  // Reset lets go of the reference only; the object stays in the world.
  EXPECT_NE(engine->GetWorld().Find("Any"), nullptr);
}

}  // namespace
