// The board parts as the shipped scene values build them, looked at through the play camera:
// an item tapped into the slot bar must read clearly in its slot.
#include "app/BoardBuilders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/GameTestSupport.h"
#include "core/Slot.h"
#include "core/SlotsManager.h"
#include "host/DataReader.h"
#include "host/Errors.h"
#include "host/Json.h"
#include "host/MeshRenderer.h"
#include "host/Rect.h"
#include "support/CaseNames.h"

namespace {

class SlotLookTest : public game_test::GameTest {
 protected:
  // The screen rectangle (pixels) around what a part draws, and its lowest point in the world.
  struct Look {
    host::Rect screen;
    float bottom;
  };
  static Look LookOf(const host::Component& part) {
    const host::MeshRenderer& renderer = *part.GetObject().GetComponent<host::MeshRenderer>();
    const host::Transform& transform = part.GetTransform();
    host::Vec2 lo(1e9f), hi(-1e9f);
    float bottom = 1e9f;
    for (const host::Vec3& vertex : renderer.GetMesh()->positions) {
      const host::Vec3 world = transform.TransformPoint(vertex);
      lo = glm::min(lo, ScreenOf(world));
      hi = glm::max(hi, ScreenOf(world));
      bottom = std::min(bottom, world.y);
    }
    return {host::Rect::MinMax(lo, hi), bottom};
  }
};

// Items of five kinds (broad ones of the shipped kinds) tapped into the bar, once they have flown
// to their slots and shrunk to half their size: each stands on the middle of its slot's tile and
// covers most of it, without reaching into the next slot, resting on the tile rather than
// floating above it (where its shadow would fall beside it).
TEST_F(SlotLookTest, AnItemInASlotIsCentredOnItAndFillsMostOfIt) {
  UseCatalogue({game_test::MakeLevel("Level 1", 2, 6)});
  GamePlay& session = StartLevel(0, GameMode::Tripple);
  SlotsManager& bar = *session.m_slots;
  for (const GamePlay::Match& match : session.Matches) {
    if (bar.CurrentItems.size() == 5) break;
    session.TapOnItem(match.Items.front().Get());
    Frames(1);
  }
  ASSERT_EQ(bar.CurrentItems.size(), 5u);
  Seconds(3.0f);

  float covered = 0.0f;  // the items' widths over their tiles', added up
  for (size_t i = 0; i < bar.CurrentItems.size(); ++i) {
    const Item& item = *bar.CurrentItems[i].Get();
    const Slot& slot = *bar.ActiveSlots[i];
    SCOPED_TRACE(item.GetObject().Name() + " in slot " + std::to_string(i));
    ASSERT_TRUE(item.IsInHolePlace());
    const Look tile = LookOf(slot);
    const Look look = LookOf(item);
    const host::Vec2 offset = look.screen.Center() - tile.screen.Center();
    const float tileTop =
        slot.GetObject().GetComponent<host::MeshRenderer>()->WorldBounds().Max().y;
    EXPECT_LT(std::abs(offset.x), 0.1f * tile.screen.width);
    EXPECT_LT(std::abs(offset.y), 0.15f * tile.screen.height);
    EXPECT_GT(look.screen.width, 0.65f * tile.screen.width);
    EXPECT_LT(look.screen.width, 1.1f * tile.screen.width);
    covered += look.screen.width / tile.screen.width;
    EXPECT_LT(look.bottom - tileTop, 0.2f) << "floats above its tile";
  }
  EXPECT_GT(covered / 5.0f, 0.75f) << "on average";
}

}  // namespace

namespace {

// Pool sizes and counts of the board parts are read within their ranges: these used to load
// and then build two billion puffs or a million slots.
struct BoardValuesCase {
  std::string name;
  std::string json;
  std::string error;  // after "scenes/GamePlay.json: "
};

void PrintTo(const BoardValuesCase& c, std::ostream* os) {
  *os << c.name;
}

class BoardValuesRangeTest : public testing::TestWithParam<BoardValuesCase> {};

TEST_P(BoardValuesRangeTest, AValueOutOfItsRangeIsOneError) {
  const host::Json document = host::ParseJson(GetParam().json, "scenes/GamePlay.json");
  try {
    (void)plumvale::BoardValues::FromData(host::DataReader(document, "scenes/GamePlay.json"));
    FAIL() << "loaded";
  } catch (const host::DataError& e) {
    EXPECT_EQ(std::string(e.what()), "scenes/GamePlay.json: " + GetParam().error);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Values, BoardValuesRangeTest,
    testing::Values(
        BoardValuesCase{"TwoBillionPuffs", R"({"Hole": {"Puffs": 2000000000}})",
                        "Hole.Puffs: expected an integer from 0 to 32, got 2000000000"},
        BoardValuesCase{"AMillionSlots", R"({"Slots": {"SlotCount": 1000000}})",
                        "Slots.SlotCount: expected an integer from 7 to 32, got 1000000"},
        BoardValuesCase{"FewerSlotsThanTheUsableOnes", R"({"Slots": {"SlotCount": 3}})",
                        "Slots.SlotCount: expected an integer from 7 to 32, got 3"},
        BoardValuesCase{"NoDestroyer", R"({"Slots": {"Destroyers": 0}})",
                        "Slots.Destroyers: expected an integer from 1 to 32, got 0"},
        BoardValuesCase{"AMillionParticlesAPuff", R"({"Hole": {"Puff": {"Burst": 1000000}}})",
                        "Hole.Puff.Burst: expected an integer from 1 to 256, got 1000000"},
        BoardValuesCase{"TriggerOfNoSize", R"({"Hole": {"TriggerSize": [3.8, 0, 1.9]}})",
                        "Hole.TriggerSize[1]: expected a number from 0.01 to 1000, got 0"},
        BoardValuesCase{"PlaceFarOffTheBoard", R"({"Hole": {"Place1": [1e30, 0, 0]}})",
                        "Hole.Place1[0]: expected a number from -1000 to 1000, got 1e+30"}),
    testing_support::CaseName());

}  // namespace
