// A cleanable piece of map scenery: due from its level on, cleaned once, stored by its name.
#include "menu/MenuMapSection.h"

#include <gtest/gtest.h>

#include "host/Animator.h"
#include "host/PrefStore.h"
#include "host/SceneObject.h"
#include "host/World.h"
#include "support/CaseNames.h"
#include "support/EngineFixture.h"

namespace {

// Builds a section with one child as its scenery, then asks it whether it is due, lets it clean
// and asks again. The stored number decides whether a section counts as cleaned, so the tests
// write it before the section is made.
class MenuMapSectionTest : public testing_support::EngineTest {
 protected:
  MenuMapSection& MakeSection(const std::string& name, int32_t level) {
    auto& root = host::CreateObject(name);
    scenery_ = &host::CreateObject("Rocks", &root.GetTransform());
    // The fields are set inside the callback because a cleaned section must already be hidden when
    // MakeSection returns, and for that it has to know its name and scenery.
    return root.AddConfigured<MenuMapSection>([&](MenuMapSection& s) {
      s.Name = name;
      s.LevelIndexForClean = level;
      s._section = scenery_;
    });
  }
  host::SceneObject* scenery_ = nullptr;
};

struct CleanCase {
  std::string name;
  int32_t stored;  // under "WoodsIsCleaned"; -1: absent
  int32_t level;   // the reached level; the section is due at 5
  bool gonnaClean;
};

class MenuMapSectionCleanTest : public MenuMapSectionTest,
                                public ::testing::WithParamInterface<CleanCase> {};

TEST_P(MenuMapSectionCleanTest, CleansOnceWhenDue) {
  const CleanCase& c = GetParam();
  // With -1 nothing is written, so that row tests the absent key itself.
  if (c.stored >= 0) host::Prefs::SetInt("WoodsIsCleaned", c.stored);
  MenuMapSection& section = MakeSection("Woods", 5);
  // Asked before InitMap, which cleans a due section and so changes the state the question is
  // about.
  EXPECT_EQ(section.IsGonnaClean(c.level), c.gonnaClean);
  EXPECT_EQ(section.InitMap(c.level), c.gonnaClean);
  EXPECT_EQ(section.IsCleaned(), c.stored == 1 || c.gonnaClean);
  EXPECT_FALSE(section.InitMap(c.level)) << "cleaned twice";
}

INSTANTIATE_TEST_SUITE_P(Cases, MenuMapSectionCleanTest,
                         ::testing::Values(CleanCase{"NotYetDue", -1, 4, false},
                                           CleanCase{"DueAtItsLevel", -1, 5, true},
                                           CleanCase{"DueLater", -1, 9, true},
                                           CleanCase{"AlreadyCleaned", 1, 9, false},
                                           CleanCase{"AnyOtherValueIsNotCleaned", 2, 5, true}),
                         testing_support::CaseName());

TEST_F(MenuMapSectionTest, ACleanedSectionIsHiddenWhenMadeAndAnotherIsNot) {
  host::Prefs::SetInt("WoodsIsCleaned", 1);
  MakeSection("Woods", 5);
  EXPECT_FALSE(scenery_->ActiveSelf());
  // MakeSection points scenery_ at the newest section, so the check below is about the lake.
  MakeSection("Lake", 5);
  EXPECT_TRUE(scenery_->ActiveSelf());
}

}  // namespace
