/*
 * Checks two ways of reaching a shared component, and some small helpers. SingletonInstance
 * registers a target component that Singleton then finds by type and optional name, while a type
 * derived from SingletonBehaviorBase finds or creates its own instance through Current().
 * Destroyed components leave with the next frame, so the tests run one before they look again. The
 * list and string reference tests at the end need no engine.
 */
#include <gtest/gtest.h>

#include <string>

#include "ServicesFixture.h"
#include "host/World.h"
#include "services/ListExtension.h"
#include "services/Singleton.h"
#include "services/SingletonBehaviorBase.h"
#include "services/SingletonInstance.h"
#include "services/SingletonMap.h"
#include "services/StringReference.h"

namespace {

using BrindleGames::Singleton;
using BrindleGames::SingletonInstance;
using BrindleGames::SingletonMap;

class Wallet : public host::Behaviour {};
class Music : public host::Behaviour {};

// The counter belongs to the instance, so a value of 1 on a new instance shows that it was
// awakened once, whatever happened to earlier ones.
class Ads : public BrindleGames::SingletonBehaviorBase<Ads> {
 public:
  void OnAwake() override { ++awakened; }
  int awakened = 0;
};

class SingletonTest : public testing_support::ServicesTest {
 protected:
  // An object with a `T` and its registration under `name` (empty: no custom name).
  template <class T>
  T& Registered(const std::string& objectName, const std::string& name = {}) {
    host::SceneObject& object = host::CreateObject(objectName);
    T& target = object.AddComponent<T>();
    // The fields are set in the callback because the registration needs its target as soon as it
    // is added; one added without a target stays unregistered and removes itself.
    object.AddConfigured<SingletonInstance>([&](SingletonInstance& s) {
      s._TargetInstance = &target;
      s._CustomInstanceName = !name.empty();
      s._InstanceName = name;
    });
    return target;
  }
};

// The order of registration decides, not the lack of a name: the later instance has a name and the
// lookup still returns the first.
TEST_F(SingletonTest, AnEmptyNameFindsTheFirstRegisteredInstanceOfTheType) {
  Wallet& first = Registered<Wallet>("A");
  Registered<Wallet>("B", "second");
  EXPECT_EQ(Singleton::GetInstance<Wallet>(), &first);
  EXPECT_EQ(Singleton::GetInstance<Wallet>(""), &first);
}

// Names must match exactly, including case. An unknown name gives null and does not fall back to
// the first instance.
TEST_F(SingletonTest, ANameFindsTheInstanceOfThatName) {
  Registered<Wallet>("A", "main");
  Wallet& second = Registered<Wallet>("B", "spare");
  EXPECT_EQ(Singleton::GetInstance<Wallet>("spare"), &second);
  EXPECT_EQ(Singleton::GetInstance<Wallet>("Spare"), nullptr);
  EXPECT_EQ(Singleton::GetInstance<Wallet>("other"), nullptr);
}

TEST_F(SingletonTest, ATypeNeverRegisteredFindsNothing) {
  Registered<Wallet>("A");
  EXPECT_EQ(Singleton::GetInstance<Music>(), nullptr);
}

// The map drops its whole entry for the type when one registration goes. The wallet on A still
// exists with its registration component, but can no longer be found.
TEST_F(SingletonTest, OneUnregistrationForgetsEveryInstanceOfTheType) {
  Registered<Wallet>("A");
  Registered<Wallet>("B");
  host::SceneObject& b = *engine->GetWorld().Find("B");
  host::Destroy(*b.GetComponent<SingletonInstance>());
  Frames(1);
  EXPECT_EQ(Singleton::GetInstance<Wallet>(), nullptr);
  EXPECT_EQ(SingletonMap::Instances().count(typeid(Wallet)), 0u);
}

TEST_F(SingletonTest, ARegistrationWithoutATargetRemovesItself) {
  host::SceneObject& object = host::CreateObject("Lonely");
  SingletonInstance& registration = object.AddComponent<SingletonInstance>();
  // The registration is already refused here, while the component itself stays until the next
  // frame.
  EXPECT_FALSE(registration.IsRegistered());
  Frames(1);
  EXPECT_EQ(object.GetComponent<SingletonInstance>(), nullptr);
}

TEST_F(SingletonTest, ARegisteredObjectSurvivesSceneLoadsByDefault) {
  Registered<Wallet>("A");
  EXPECT_EQ(engine->GetWorld().Find("A")->Scene(),
            engine->GetWorld().Find("Services")->Scene());  // the persistent set
}

// The object's name is the readable type name in square brackets, so the anonymous namespace
// appears in it. The object is created and awakened within the first call, and the second call
// returns the same instance.
TEST_F(SingletonTest, CurrentMakesAnObjectNamedAfterTheTypeWhenNoneExists) {
  Ads& ads = Ads::Current();
  EXPECT_EQ(ads.GetObject().Name(), "[(anonymous namespace)::Ads]");
  EXPECT_EQ(ads.awakened, 1);
  EXPECT_EQ(&Ads::Current(), &ads);
}

// An instance placed by hand is taken as the current one, so none is created. The later duplicate
// removes just its component; the object Other lives on and can still be queried.
TEST_F(SingletonTest, CurrentTakesALiveInstanceAndADuplicateRemovesItself) {
  Ads& placed = host::CreateObject("Placed").AddComponent<Ads>();
  EXPECT_EQ(&Ads::Current(), &placed);
  host::SceneObject& other = host::CreateObject("Other");
  other.AddComponent<Ads>();
  Frames(1);
  EXPECT_EQ(other.GetComponent<Ads>(), nullptr);
  EXPECT_EQ(&Ads::Current(), &placed);
}

TEST_F(SingletonTest, TheCurrentInstanceGoesWithItsComponent) {
  Ads& first = Ads::Current();
  // After the next frame `first` refers to a destroyed component and must not be used. The
  // following Current() call builds a new instance with its own count.
  host::Destroy(first.GetObject());
  Frames(1);
  EXPECT_FALSE(Ads::HasCurrent());
  EXPECT_EQ(Ads::Current().awakened, 1);
}

// AddOnce skips null and items already present, so a goes in once. AddItemSafely skips null alone,
// so b goes in twice.
TEST(ListExtensionTest, AddOnceAndAddItemSafelySkipAbsentItems) {
  int a = 1, b = 2;
  std::vector<int*> list;
  Brindle::ListExtension::AddOnce(list, &a);
  Brindle::ListExtension::AddOnce(list, &a);
  Brindle::ListExtension::AddOnce(list, static_cast<int*>(nullptr));
  Brindle::ListExtension::AddItemSafely(list, &b);
  Brindle::ListExtension::AddItemSafely(list, &b);
  Brindle::ListExtension::AddItemSafely(list, static_cast<int*>(nullptr));
  EXPECT_EQ(list, (std::vector<int*>{&a, &b, &b}));
}

// Index 2 is the last valid one of three; 3 and -1 give nothing instead of reading out of bounds.
// An empty list or a null list pointer has no last item either. The random pick is tested on a
// single element, where the result is certain.
TEST(ListExtensionTest, SafeReadsGiveNothingOutsideTheList) {
  const std::vector<int> list{4, 5, 6};
  EXPECT_EQ(Brindle::ListExtension::GetItemAtIndexSafely(list, 2), 6);
  EXPECT_EQ(Brindle::ListExtension::GetItemAtIndexSafely(list, 3), std::nullopt);
  EXPECT_EQ(Brindle::ListExtension::GetItemAtIndexSafely(list, -1), std::nullopt);
  EXPECT_EQ(Brindle::ListExtension::GetLastItem(list), 6);
  EXPECT_EQ(Brindle::ListExtension::GetLastItem(std::vector<int>{}), std::nullopt);
  EXPECT_EQ(Brindle::ListExtension::GetLastItem(static_cast<const std::vector<int>*>(nullptr)),
            std::nullopt);
  EXPECT_EQ(Brindle::ListExtension::GetRandomItem(std::vector<int>{}), std::nullopt);
  EXPECT_EQ(Brindle::ListExtension::GetRandomItem(std::vector<int>{8}), 8);
}

TEST(ListExtensionTest, ShuffleReturnsAPermutedCopyAndLeavesTheInputAlone) {
  const std::vector<int> one{7};
  EXPECT_EQ(Brindle::ListExtension::Shuffle(one), one);
  std::vector<int> many(50);
  for (int i = 0; i < 50; ++i) many[static_cast<size_t>(i)] = i;
  const std::vector<int> before = many;
  std::vector<int> shuffled = Brindle::ListExtension::Shuffle(many);
  EXPECT_EQ(many, before);
  // With 50 distinct values the chance of drawing the original order is 1 in 50 factorial, so the
  // check is in practice certain. Sorting the result then proves that no value was lost or
  // doubled.
  EXPECT_NE(shuffled, before);
  std::sort(shuffled.begin(), shuffled.end());
  EXPECT_EQ(shuffled, before);
}

TEST(StringReferenceTest, ReadsTheConstantOrTheLinkedVariable) {
  Brindle::StringVariable shared;
  shared.Value = "shared";
  Brindle::StringReference reference("constant");
  EXPECT_EQ(reference.ToString(), "constant");
  // Linking a variable changes nothing by itself; the constant is read until UseConstant is turned
  // off. SetValue then writes to the variable and to the constant.
  reference.Variable = &shared;
  EXPECT_EQ(reference.Value(), "constant");
  reference.UseConstant = false;
  EXPECT_EQ(static_cast<const std::string&>(reference), "shared");
  reference.SetValue("written");
  EXPECT_EQ(shared.Value, "written");
  EXPECT_EQ(reference.ConstantValue, "written");
}

}  // namespace
