// The star board and the combo slider as the shipped scene values lay them out, on the screen
// shapes the game is played on: whole on the screen, clear of everything the player picks, the
// star board in the top band left of the pause corner.
#include "app/StarBuilders.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "core/GamePlayStarSystemUI.h"
#include "core/GameTestSupport.h"
#include "host/Canvas.h"
#include "host/DataDir.h"
#include "host/DataReader.h"
#include "host/Errors.h"
#include "host/Json.h"
#include "host/MeshRenderer.h"
#include "host/Rect.h"
#include "host/RectTransform.h"
#include "host/World.h"
#include "support/CaseNames.h"

namespace {

// ---------------------------------------------------------------------------------------------
// Reading the section: a value the game cannot play with names its member.

struct BadValueCase {
  std::string name;
  std::string member;  // JSON text of one member put in place of the shipped one
  std::string message;
};

void PrintTo(const BadValueCase& c, std::ostream* os) {
  *os << c.name;
}

class StarValuesTest : public ::testing::TestWithParam<BadValueCase> {};

TEST_P(StarValuesTest, NamesTheMemberItCannotUse) {
  host::Json document =
      host::ReadJsonFile(host::ResolveContentDir(std::nullopt) / "scenes" / "GamePlay.json");
  const host::Json change = host::ParseJson("{" + GetParam().member + "}", "case");
  for (const auto& [key, value] : change.items()) document["Stars"][key] = value;
  try {
    plumvale::StarValues::FromData(host::DataReader(document, "GamePlay.json"));
    ADD_FAILURE() << "read without an error";
  } catch (const host::DataError& e) {
    EXPECT_STREQ(e.what(), ("GamePlay.json: " + GetParam().message).c_str());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Members, StarValuesTest,
    ::testing::Values(
        BadValueCase{"NoChainStep", R"("ComboTimers": [])",
                     "Stars.ComboTimers: a chain needs at least one step"},
        BadValueCase{"AStepWithoutTime", R"("ComboTimers": [{"Name": "A", "Time": 0}])",
                     "Stars.ComboTimers[0].Time: expected seconds above 0"},
        BadValueCase{"NegativeBarStep", R"("Combos": [1, -2])",
                     "Stars.Combos[1]: expected seconds of 0 or more"},
        BadValueCase{"NegativePool", R"("StarPoolCount": -1)",
                     "Stars.StarPoolCount: expected a count of 0 or more"},
        BadValueCase{"FlatBoard",
                     R"("StarBoard": {"Anchor": [1, 1], "Position": [0, 0], "Size": [240, 0]})",
                     "Stars.StarBoard.Size: expected a size above 0"},
        BadValueCase{"ThreeNumberAnchor",
                     R"("ComboSlider": {"Anchor": [1, 1, 0], "Position": [0, 0], "Size": [1, 1]})",
                     "Stars.ComboSlider.Anchor: expected [x, y]"}),
    testing_support::CaseName());

// The shipped section, and a slider with no world place to pin it to.
TEST(StarValuesShippedTest, ReadsAndThePlaceIsOptional) {
  host::Json document =
      host::ReadJsonFile(host::ResolveContentDir(std::nullopt) / "scenes" / "GamePlay.json");
  const plumvale::StarValues shipped =
      plumvale::StarValues::FromData(host::DataReader(document, "GamePlay.json"));
  EXPECT_FALSE(shipped.comboTimers.empty());
  EXPECT_TRUE(shipped.comboSliderPlace.has_value());
  document["Stars"]["ComboSliderPlace"] = nullptr;
  EXPECT_FALSE(plumvale::StarValues::FromData(host::DataReader(document, "GamePlay.json"))
                   .comboSliderPlace.has_value());
}

// ---------------------------------------------------------------------------------------------
// The layout on the screen.

struct ScreenCase {
  std::string name;
  int width, height;  // pixels
  GameMode mode;
};

void PrintTo(const ScreenCase& c, std::ostream* os) {
  *os << c.name;
}

// The top of an item resting on the board, of the larger kinds (world units above the ground).
constexpr float ITEM_TOP = 1.5f;
// The top of a portrait screen kept free of the board for the counters (fraction of its height).
constexpr float HUD_BAND = 0.11f;
// The pause button's corner: its side and its margin from the screen's edges (canvas units).
constexpr float PAUSE_CORNER = 110.0f + 24.0f;

class StarLayoutTest : public game_test::GameTest,
                       public ::testing::WithParamInterface<ScreenCase> {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    host::Screen::SetSize(GetParam().width, GetParam().height);
    UseCatalogue({game_test::MakeLevel("Level 1", 2, 2)});
    GamePlay& session = StartLevel(0, GetParam().mode, 0.5f);
    ASSERT_NE(session._starSystem, nullptr);
    ui = session._starSystem->_ui;
  }

  host::Rect RectOf(const std::string& name) const {
    const host::SceneObject* object = engine->GetWorld().Find(name);
    EXPECT_NE(object, nullptr) << name;
    return object->GetComponent<host::RectTransform>()->ScreenRect();
  }

  // The screen rectangle (pixels) around a world box.
  static host::Rect OnScreen(const host::Vec3& lo, const host::Vec3& hi) {
    host::Vec2 min(1e9f), max(-1e9f);
    for (int c = 0; c < 8; ++c) {
      const host::Vec3 corner(c & 1 ? hi.x : lo.x, c & 2 ? hi.y : lo.y, c & 4 ? hi.z : lo.z);
      min = glm::min(min, ScreenOf(corner));
      max = glm::max(max, ScreenOf(corner));
    }
    return host::Rect::MinMax(min, max);
  }

  // Where the items lie, up to a resting item's top, and the hole or the bar.
  host::Rect PlayArea() const {
    const host::Bounds area = CameraManager::Instance()->AreaBound;
    return OnScreen({area.Min().x, 0.0f, area.Min().z}, {area.Max().x, ITEM_TOP, area.Max().z});
  }
  host::Rect BoardPart() const {
    const char* part = GetParam().mode == GameMode::Normal ? "HoleGround" : "SlotsGround";
    const host::Bounds b =
        engine->GetWorld().Find(part)->GetComponent<host::MeshRenderer>()->WorldBounds();
    return OnScreen(b.Min(), b.Max());
  }
  host::Rect Screen() const {
    return {0.0f, 0.0f, static_cast<float>(GetParam().width),
            static_cast<float>(GetParam().height)};
  }

  static bool Overlap(const host::Rect& a, const host::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
  }
  static void ExpectInside(const host::Rect& inner, const host::Rect& outer, const char* what) {
    EXPECT_GE(inner.Min().x, outer.Min().x) << what << " (left)";
    EXPECT_LE(inner.Max().x, outer.Max().x) << what << " (right)";
    EXPECT_GE(inner.Min().y, outer.Min().y) << what << " (bottom)";
    EXPECT_LE(inner.Max().y, outer.Max().y) << what << " (top)";
  }

  GamePlayStarSystemUI* ui = nullptr;
};

TEST_P(StarLayoutTest, TheStarBoardSitsInTheTopBandLeftOfThePauseCorner) {
  const host::Rect board = RectOf("StarBoard");
  const float scale = ui->_canvas->ScaleFactor();
  ExpectInside(board, Screen(), "star board");
  EXPECT_LE(board.Max().x, Screen().Max().x - PAUSE_CORNER * scale) << "clear of the pause";
  EXPECT_GE(board.Max().x, Screen().Max().x - (PAUSE_CORNER + 40.0f) * scale) << "next to it";
  if (GetParam().height > GetParam().width) {
    EXPECT_GE(board.Min().y, Screen().height * (1.0f - HUD_BAND)) << "in the top band";
  }
  EXPECT_FALSE(Overlap(board, PlayArea())) << "over the items";
  EXPECT_GE(board.height, 40.0f) << "readable on the phone: pixels high";
  // The stars land inside the board.
  const host::Vec3 landing = ui->StarBoardPoint();
  EXPECT_TRUE(board.Contains(host::Vec2(landing)));
}

TEST_P(StarLayoutTest, TheComboSliderShowsWholeBelowTheHoleOrTheBar) {
  const host::Rect slider = RectOf("StarComboSlider");
  ExpectInside(slider, Screen(), "combo slider");
  EXPECT_FALSE(Overlap(slider, PlayArea())) << "over the items";
  EXPECT_FALSE(Overlap(slider, BoardPart())) << "over the hole or the bar";
  EXPECT_LE(slider.Max().y, BoardPart().Min().y) << "below it";
  EXPECT_GE(slider.height, 25.0f) << "readable on the phone: pixels high";
}

// The combo slider is pinned over its world place again when the screen changes shape (and
// the camera is fitted again).
TEST_P(StarLayoutTest, TheComboSliderFollowsARefit) {
  host::Screen::SetSize(GetParam().height, GetParam().width);  // turned
  Frames(2);
  const host::Rect slider = RectOf("StarComboSlider");
  const host::Rect turned{0.0f, 0.0f, static_cast<float>(GetParam().height),
                          static_cast<float>(GetParam().width)};
  ExpectInside(slider, turned, "combo slider");
  EXPECT_LE(slider.Max().y, BoardPart().Min().y + 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, StarLayoutTest,
    ::testing::Values(ScreenCase{"NineBySixteenNormal", 540, 960, GameMode::Normal},
                      ScreenCase{"NineBySixteenTripple", 540, 960, GameMode::Tripple},
                      ScreenCase{"NineByTwentyOneNormal", 1080, 2520, GameMode::Normal},
                      ScreenCase{"NineByTwentyOneTripple", 1080, 2520, GameMode::Tripple},
                      ScreenCase{"ThreeByFourNormal", 768, 1024, GameMode::Normal},
                      ScreenCase{"ThreeByFourTripple", 768, 1024, GameMode::Tripple},
                      ScreenCase{"LandscapeNormal", 1600, 900, GameMode::Normal},
                      ScreenCase{"LandscapeTripple", 1600, 900, GameMode::Tripple}),
    testing_support::CaseName());

}  // namespace
