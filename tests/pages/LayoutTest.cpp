// Where the play screen's HUD and pages land on every screen shape from 3:4 to 9:21, upright
// and wide: inside the screen, the HUD clear of the board, every page's panel whole on the
// screen with its labels and buttons on the panel.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "PageTestSupport.h"
#include "core/CameraManager.h"
#include "core/PowerUpManager.h"
#include "core/Slot.h"
#include "core/SlotsManager.h"
#include "host/Camera.h"
#include "host/Rect.h"
#include "host/UIText.h"
#include "screens/pages/HouseAdPage.h"
#include "support/CaseNames.h"

namespace {

struct ScreenCase {
  std::string name;
  int width, height;
  GameMode mode;
};

void PrintTo(const ScreenCase& c, std::ostream* os) {
  *os << c.name;
}

bool Inside(const host::Rect& inner, const host::Rect& outer) {
  constexpr float SLACK = 0.5f;  // pixels
  return inner.x >= outer.x - SLACK && inner.y >= outer.y - SLACK &&
         inner.Max().x <= outer.Max().x + SLACK && inner.Max().y <= outer.Max().y + SLACK;
}

bool Overlap(const host::Rect& a, const host::Rect& b) {
  return a.x < b.Max().x && b.x < a.Max().x && a.y < b.Max().y && b.y < a.Max().y;
}

std::string Text(const host::Rect& r) {
  return fmt::format("[{}, {} {} x {}]", r.x, r.y, r.width, r.height);
}

class LayoutTest : public page_test::PageTest, public ::testing::WithParamInterface<ScreenCase> {
 protected:
  // The banner's band is part of every shape's layout.
  void SetUp() override {
    PageTest::SetUp();
    withAds = true;
  }

  host::EngineConfig Config() const override {
    host::EngineConfig config = PageTest::Config();
    config.screenWidth = GetParam().width;
    config.screenHeight = GetParam().height;
    return config;
  }

  host::Rect Screen() const {
    return host::Rect{0.0f, 0.0f, static_cast<float>(GetParam().width),
                      static_cast<float>(GetParam().height)};
  }

  // The play area the items drop into, as the play camera shows it.
  static host::Rect Board() {
    const host::Bounds area = CameraManager::Instance()->AreaBound;
    host::Vec2 lo(1e9f), hi(-1e9f);
    for (int c = 0; c < 8; ++c) {
      const host::Vec3 corner =
          area.center + area.extents * host::Vec3(c & 1 ? 1 : -1, c & 2 ? 1 : -1, c & 4 ? 1 : -1);
      const host::Vec2 p = ScreenOf(corner);
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    return host::Rect::MinMax(lo, hi);
  }

  static host::Rect RectOf(const host::SceneObject& object) {
    return object.GetComponent<host::RectTransform>()->ScreenRect();
  }

  // Every label and button below `root` that is shown lies inside `frame`.
  static void ExpectShownPartsInside(host::SceneObject& root, const host::Rect& frame,
                                     const std::string& where) {
    for (host::SceneObject* child : root.GetTransform().Children()) {
      if (!child->ActiveSelf()) continue;
      const bool part = child->GetComponent<host::UIText>() != nullptr ||
                        child->GetComponent<host::Button>() != nullptr;
      if (part) {
        EXPECT_TRUE(Inside(RectOf(*child), frame))
            << where << ": " << child->Name() << " at " << Text(RectOf(*child)) << " is outside "
            << Text(frame);
      }
      ExpectShownPartsInside(*child, frame, where);
    }
  }
};

TEST_P(LayoutTest, TheHudIsOnTheScreenAndClearOfTheBoard) {
  StartKinds(6, GetParam().mode);
  const host::Rect board = Board();
  ASSERT_TRUE(Inside(board, Screen())) << "the board " << Text(board);
  host::SceneObject& chip = Clock().GetTransform().Parent()->GetObject();
  host::SceneObject& pause = *page_test::FindBelow(*Pause()._parentObject, "PauseButton");
  for (host::SceneObject* part : {&chip, &pause}) {
    const host::Rect r = RectOf(*part);
    EXPECT_TRUE(Inside(r, Screen())) << part->Name() << " at " << Text(r);
    EXPECT_FALSE(Overlap(r, board))
        << part->Name() << " at " << Text(r) << " over the board " << Text(board);
  }
  ExpectShownPartsInside(chip, RectOf(chip), "the HUD's middle");
  EXPECT_FALSE(Overlap(RectOf(chip), RectOf(pause)));
}

// Both power-ups, offered (their buttons) or not yet (their locked plates), in the bottom
// corners: on the screen, clear of the board, of the top band and of each other.
TEST_P(LayoutTest, ThePowerUpButtonsAreOnTheScreenAndClearOfTheBoard) {
  StartKinds(6, GetParam().mode);
  const host::Rect board = Board();
  const PowerUpManager& buttons = *GamePlay::Instance()->PowerUpManager;
  const host::Rect chip = RectOf(Clock().GetTransform().Parent()->GetObject());
  std::vector<host::Rect> seen;
  for (const host::SceneObject* part : {buttons.LampButtonObj, buttons.LampLockedObj,
                                        buttons.TornadoButtonObj, buttons.TornadoLockedObj}) {
    const host::Rect r = RectOf(*part);
    EXPECT_TRUE(Inside(r, Screen())) << part->Name() << " at " << Text(r);
    EXPECT_FALSE(Overlap(r, board))
        << part->Name() << " at " << Text(r) << " over the board " << Text(board);
    EXPECT_FALSE(Overlap(r, chip)) << part->Name() << " at " << Text(r);
    seen.push_back(r);
  }
  EXPECT_FALSE(Overlap(seen[0], seen[2])) << "the lamp over the tornado";
}

TEST_P(LayoutTest, EveryPageIsWholeOnTheScreen) {
  GamePlay& session = StartKinds(6, GetParam().mode);
  session.CurrentState = GameState::Win;  // nothing runs on while the pages are looked at
  std::vector<Page*> pages = {Pause()._page, &Win(),       &GameOver(),
                              &OutOfMoves(), &OutOfTime(), PlayPages()._powerUpShopPage};
  for (Page* page : pages) {
    page->Show();
    Frames(1);
    host::SceneObject& panel = *page_test::FindBelow(page->GetObject(), "Panel");
    const host::Rect frame = RectOf(panel);
    EXPECT_TRUE(Inside(frame, Screen())) << page->GetObject().Name() << " at " << Text(frame);
    ExpectShownPartsInside(panel, frame, page->GetObject().Name());
    page->Hide();
  }
}

// The lesson's pages of the mode: whole on the screen, their texts and buttons on them, and
// clear of the HUD's counters and pause button.
TEST_P(LayoutTest, TheLessonPagesAreWholeOnTheScreenAndClearOfTheHud) {
  withLessons = true;
  StartKinds(3, GetParam().mode);
  host::SceneObject& chip = Clock().GetTransform().Parent()->GetObject();
  host::SceneObject& pause = *page_test::FindBelow(*Pause()._parentObject, "PauseButton");
  host::SceneObject* lessons = host::Engine::Instance().GetWorld().Find("Tutorials");
  ASSERT_NE(lessons, nullptr);
  const bool pairs = GetParam().mode == GameMode::Normal;  // the other mode's lesson is gone
  for (const char* name :
       {pairs ? "FirstPage" : "FirstPageObj", pairs ? "SecondPage" : "SecondPageObj"}) {
    host::SceneObject* page = page_test::FindBelow(*lessons, name);
    ASSERT_NE(page, nullptr) << name;
    page->SetActive(true);
    Frames(1);
    const host::Rect frame = RectOf(*page);
    EXPECT_TRUE(Inside(frame, Screen())) << name << " at " << Text(frame);
    EXPECT_FALSE(Overlap(frame, RectOf(chip))) << name << " over the HUD's middle";
    EXPECT_FALSE(Overlap(frame, RectOf(pause))) << name << " over the pause button";
    ExpectShownPartsInside(*page, frame, name);
    page->SetActive(false);
  }
}

TEST_P(LayoutTest, TheIntroPageIsWholeOnTheScreen) {
  UseCatalogue({game_test::MakeLevel("Level 1", 2, 2), game_test::MakeLevel("Level 2", 2, 2)});
  BootToMenu(GetParam().mode, 1);
  OfferNextLevel();
  Frames(30);
  host::SceneObject& panel = *page_test::FindBelow(Intro().GetObject(), "Panel");
  const host::Rect frame = RectOf(panel);
  EXPECT_TRUE(Inside(frame, Screen())) << "the panel at " << Text(frame);
  ExpectShownPartsInside(panel, RectOf(*page_test::FindBelow(Intro().GetObject(), "Dim")),
                         "the intro page");
}

// The full-screen house ad, counting down and then with its close button: its panel whole on the
// screen, every part of it on the panel.
TEST_P(LayoutTest, TheHouseAdIsWholeOnTheScreen) {
  StartKinds(2, GetParam().mode);
  host::SceneObject* canvas = host::Engine::Instance().GetWorld().Find("HouseAdCanvas");
  ASSERT_NE(canvas, nullptr);
  HouseAdPage& ad = *canvas->GetComponent<HouseAdPage>();
  bool closed = false;
  ASSERT_TRUE(ad.Present(Monetization::Ads::HouseAdFormat::Interstitial, [&] { closed = true; }));
  for (float seconds : {0.0f, ad.InterstitialSeconds + 0.1f}) {
    Frames(static_cast<int>(seconds / FRAME) + 1);
    host::SceneObject& panel = *page_test::FindBelow(*ad.Content, "Panel");
    const host::Rect frame = RectOf(panel);
    EXPECT_TRUE(Inside(frame, Screen())) << "the panel at " << Text(frame);
    ExpectShownPartsInside(panel, frame, "the house ad");
  }
  ASSERT_TRUE(ad.CloseButton->ActiveSelf());
  ad.OnCloseClick();
  EXPECT_TRUE(closed);
}

// The banner: the whole width of the screen along its bottom edge, below the board, the bar,
// the power-up corners and the combo slider, and under none of the HUD's top band.
TEST_P(LayoutTest, TheBannerIsAlongTheBottomBelowEverythingOfThePlayScreen) {
  GamePlay& session = StartKinds(6, GetParam().mode);
  host::SceneObject* bannerObject = host::Engine::Instance().GetWorld().Find("Banner");
  ASSERT_NE(bannerObject, nullptr);
  const host::Rect banner = RectOf(*bannerObject);
  EXPECT_NEAR(banner.y, 0.0f, 0.5f);
  EXPECT_NEAR(banner.width, Screen().width, 0.5f);
  EXPECT_GT(banner.height, 0.02f * Screen().height) << "a band a player can see";
  EXPECT_FALSE(Overlap(banner, Board()))
      << "the banner " << Text(banner) << " over the board " << Text(Board());
  const PowerUpManager& buttons = *session.PowerUpManager;
  std::vector<const host::SceneObject*> parts = {buttons.LampButtonObj, buttons.LampLockedObj,
                                                 buttons.TornadoButtonObj,
                                                 buttons.TornadoLockedObj};
  parts.push_back(host::Engine::Instance().GetWorld().Find("StarComboSlider"));
  parts.push_back(&Clock().GetTransform().Parent()->GetObject());
  parts.push_back(page_test::FindBelow(*Pause()._parentObject, "PauseButton"));
  for (const host::SceneObject* part : parts) {
    ASSERT_NE(part, nullptr);
    const host::Rect r = RectOf(*part);
    EXPECT_FALSE(Overlap(r, banner))
        << part->Name() << " at " << Text(r) << " on the banner " << Text(banner);
  }
  if (session.m_slots != nullptr && GetParam().mode == GameMode::Tripple) {
    for (const Slot* slot : session.m_slots->Slots) {
      const host::Vec2 p = ScreenOf(slot->GetTransform().Position());
      EXPECT_GT(p.y, banner.Max().y) << "a slot of the bar at " << p.y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, LayoutTest,
    ::testing::Values(ScreenCase{"Phone9by16Pairs", 540, 960, GameMode::Normal},
                      ScreenCase{"Phone9by16Triples", 1080, 1920, GameMode::Tripple},
                      ScreenCase{"Phone9by21Pairs", 1080, 2520, GameMode::Normal},
                      ScreenCase{"Phone9by21Triples", 720, 1680, GameMode::Tripple},
                      ScreenCase{"Tablet3by4Pairs", 768, 1024, GameMode::Normal},
                      ScreenCase{"Tablet3by4Triples", 1536, 2048, GameMode::Tripple},
                      ScreenCase{"Wide16by9Pairs", 1600, 900, GameMode::Normal},
                      ScreenCase{"Wide16by9Triples", 1920, 1080, GameMode::Tripple},
                      ScreenCase{"Wide21by9Pairs", 2520, 1080, GameMode::Normal},
                      ScreenCase{"Wide4by3Triples", 1024, 768, GameMode::Tripple}),
    testing_support::CaseName());

}  // namespace
