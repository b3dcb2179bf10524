/*
 * Checks the event's text form, the independence of a clone and the ordering of the attribute map,
 * all on plain values without an engine.
 */
#include "services/analytics/AnalyticsEvent.h"

#include <gtest/gtest.h>

namespace {

using Brindle::Analytics::AnalyticsEvent;
using Brindle::Analytics::AttributeMap;

TEST(AnalyticsEventTest, ItsTextNamesTheEventCategoryAndEntries) {
  EXPECT_EQ(AnalyticsEvent("A", "B", {{"k", 3}}).ToString(), "Name: A Category: B Data: k : 3");
  // An entry without a value keeps its key and separator, and entries are joined by a semicolon.
  EXPECT_EQ(
      AnalyticsEvent("A", "B", {{"k", std::string("x")}, {"e", {}}, {"n", int64_t{7}}}).ToString(),
      "Name: A Category: B Data: k : x; e : ; n : 7");
  EXPECT_EQ(AnalyticsEvent("A", "B").ToString(), "Name: A Category: B Data: ");
}

TEST(AnalyticsEventTest, ACloneHasItsOwnMapAndNoCustomerValue) {
  AnalyticsEvent event("A", "B", {{"k", 1}});
  event.CustomerValueIncrease = 5.0f;
  AnalyticsEvent clone = event.Clone();
  EXPECT_EQ(clone.CustomerValueIncrease, 0.0f);
  clone.EventData().Set("k", 2);
  // Writing 2 through the clone must leave the original's 1.
  EXPECT_EQ(std::get<int32_t>(*event.EventData().Find("k")), 1);
  EXPECT_EQ(clone.Name(), "A");
  EXPECT_EQ(clone.Category(), "B");
}

TEST(AnalyticsEventTest, AKeySetTwiceKeepsItsPlaceAndTheLastValue) {
  AttributeMap map;
  map.Set("a", 1).Set("b", 2).Set("a", std::string("x"));
  // A fatal check, so that begin() is not dereferenced on an empty map.
  ASSERT_EQ(map.Count(), 2u);
  EXPECT_EQ(map.begin()->first, "a");
  EXPECT_EQ(std::get<std::string>(map.begin()->second), "x");
}

}  // namespace
