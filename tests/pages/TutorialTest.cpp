// The lessons of the first level in the real play scene, played through the scripted pointer:
// the pair-mode pages and the glow (taking the first item back out of the hole included), the
// triple-mode pages with their outlines and the lit bar, the pointing hand, and which levels
// run a lesson before and after it has once been finished.
#include "screens/pages/Tutorial.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "PageTestSupport.h"
#include "core/Hole.h"
#include "core/SlotsManager.h"
#include "host/Outline.h"
#include "host/PrefStore.h"
#include "host/World.h"
#include "screens/pages/TutorialMode2.h"
#include "screens/pages/TutorialMode2_Hand.h"
#include "support/CaseNames.h"

namespace {

// Level 1 is the catalogue's tutorial level (fixed drop places, no clock); levels 2 and 3 are
// ordinary ones.
class TutorialTest : public page_test::PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    withLessons = true;
  }

  GamePlay& Play(int32_t index, GameMode mode, bool firstIsTutorial = true) {
    UseCatalogue({game_test::MakeLevel("Level 1", 3, 3, firstIsTutorial),
                  game_test::MakeLevel("Level 2", 3, 3), game_test::MakeLevel("Level 3", 3, 3)});
    return StartLevel(index, mode, 0.5f);
  }

  template <class T>
  static T* Lesson(const char* name) {
    host::SceneObject* object = host::Engine::Instance().GetWorld().Find(name);
    return object != nullptr ? object->GetComponent<T>() : nullptr;
  }
  static Tutorial* PairLesson() { return Lesson<Tutorial>("Tutorial"); }
  static TutorialMode2* TripleLesson() { return Lesson<TutorialMode2>("TutorialMode2"); }
  static TutorialMode2_Hand* Hand() { return Lesson<TutorialMode2_Hand>("TutorialMode2_Hand"); }

  static bool Shown(const host::SceneObject* object) {
    return object != nullptr && object->ActiveInHierarchy();
  }

  // Where a follower's point is on the screen, and where the item it follows shows.
  static host::Vec2 PointOf(const host::RectTransform& follower) {
    return host::Vec2(follower.GetTransform().Position());
  }
  static host::Vec2 Over(const Item& item) {
    return host::Vec2(Tutorial::worldToUISpace(nullptr, item.GetPos()));
  }

  void TapItem(const Item& item) {
    Pointer().Tap(ScreenOf(item.GetPos()));
    PlayPointer(3);
  }

  // The middle of the board, away from the hole, where an item can be put down.
  host::Vec2 BoardMiddle() const {
    return ScreenOf(CameraManager::Instance()->AreaBound.center + host::Vec3(0.0f, 0.0f, 3.0f));
  }
};

TEST_F(TutorialTest, ThePairLessonLeadsFromTheFirstItemToItsTwinAndEndsWithThePair) {
  GamePlay& session = Play(0, GameMode::Normal);
  Tutorial* lesson = PairLesson();
  ASSERT_NE(lesson, nullptr);
  EXPECT_TRUE(session.IsTutorial);
  EXPECT_TRUE(Shown(lesson->FirstPage));
  EXPECT_FALSE(Shown(lesson->SecondPage));
  EXPECT_FALSE(Shown(lesson->ObjectGlowObj));
  EXPECT_EQ(Hand(), nullptr);
  const float clock = session.GetTime();
  Seconds(1.0f);
  EXPECT_EQ(session.GetTime(), clock);  // no clock while the lesson runs

  // An item into the empty hole: the second page, and the glow on its twin.
  Item* first = OfKind(session, 0)[0];
  Item* twin = OfKind(session, 0)[1];
  TapItem(*first);
  ASSERT_EQ(session.m_hole->FirstItem.Get(), first);
  EXPECT_FALSE(Shown(lesson->FirstPage));
  EXPECT_TRUE(Shown(lesson->SecondPage));
  EXPECT_TRUE(Shown(lesson->ObjectGlowObj));
  EXPECT_EQ(lesson->TargetItem.Get(), twin);

  // The glow stays on the twin every frame while the player carries it about.
  Pointer().Press(ScreenOf(twin->GetPos()));
  for (int i = 1; i <= 8; ++i) Pointer().MoveTo(BoardMiddle() + host::Vec2(12.0f * i, 0.0f));
  const host::Vec3 start = twin->GetPos();
  while (!Pointer().Done()) {
    Frames(1);
    const host::Vec2 glow = PointOf(*lesson->ObjectGlowRect);
    EXPECT_NEAR(glow.x, Over(*twin).x, 0.5f);
    EXPECT_NEAR(glow.y, Over(*twin).y, 0.5f);
  }
  EXPECT_GT(glm::length(twin->GetPos() - start), 0.5f);
  Pointer().Release();
  PlayPointer(30);

  // Taken back out of the hole: the first page again and no glow.
  Pointer().Drag(ScreenOf(first->GetPos()), BoardMiddle(), 10);
  PlayPointer(30);
  EXPECT_FALSE(session.m_hole->FirstItem);
  EXPECT_TRUE(Shown(lesson->FirstPage));
  EXPECT_FALSE(Shown(lesson->SecondPage));
  EXPECT_FALSE(Shown(lesson->ObjectGlowObj));
  EXPECT_FALSE(lesson->TargetItem);

  // In again, then its twin: the pair is matched and the lesson is done.
  Seconds(1.0f);
  TapItem(*first);
  ASSERT_EQ(session.m_hole->FirstItem.Get(), first);
  TapItem(*twin);
  EXPECT_EQ(host::Prefs::GetInt(Tutorial::IS_DONE_KEY), 1);
  EXPECT_FALSE(session.IsTutorial);
  EXPECT_EQ(PairLesson(), nullptr);

  // The first level played again teaches again.
  GamePlay& again = Play(0, GameMode::Normal);
  ASSERT_NE(PairLesson(), nullptr);
  EXPECT_TRUE(again.IsTutorial);
  EXPECT_TRUE(Shown(PairLesson()->FirstPage));
}

TEST_F(TutorialTest, TheTripleLessonHoldsTheGameThroughItsTwoPages) {
  GamePlay& session = Play(0, GameMode::Tripple);
  TutorialMode2* lesson = TripleLesson();
  ASSERT_NE(lesson, nullptr);
  EXPECT_TRUE(session.IsTutorialMode2);
  EXPECT_EQ(PairLesson(), nullptr);
  ASSERT_TRUE(RunUntil([&] { return Shown(lesson->FirstPageObj); }, 120));
  EXPECT_TRUE(session.IsPuase);
  for (size_t id = 0; id < session.Matches.size(); ++id) {
    for (Item* item : OfKind(session, static_cast<int32_t>(id)))
      EXPECT_EQ(item->_outline->Enabled(), id == 0) << "kind " << id;
  }
  const float clock = session.GetTime();

  // The board takes no tap while a page is up.
  Item* item = OfKind(session, 1)[0];
  TapItem(*item);
  EXPECT_FALSE(item->IsReserved());

  Press(ButtonOn(*lesson->FirstPageObj, "Ok"));
  EXPECT_FALSE(Shown(lesson->FirstPageObj));
  EXPECT_TRUE(Shown(lesson->SecondPageObj));
  EXPECT_TRUE(Shown(lesson->SlotsHighlight.Get()));
  for (Item* outlined : OfKind(session, 0)) EXPECT_FALSE(outlined->_outline->Enabled());
  EXPECT_TRUE(session.IsPuase);

  Press(ButtonOn(*lesson->SecondPageObj, "Ok"));
  EXPECT_EQ(host::Prefs::GetInt(TutorialMode2::IS_DONE_KEY), 1);
  EXPECT_FALSE(session.IsPuase);
  EXPECT_FALSE(session.IsTutorialMode2);
  EXPECT_EQ(TripleLesson(), nullptr);
  EXPECT_EQ(session.GetTime(), clock);  // the tutorial level has no clock at all

  TapItem(*item);
  EXPECT_TRUE(item->IsReserved());
}

// The hand on the first triple level: on its item from the start of play, following it as the
// pile falls, and gone for good at the first tap.
TEST_F(TutorialTest, TheHandPointsUntilTheFirstTapAndNeverAgain) {
  UseCatalogue({game_test::MakeLevel("Level 1", 3, 3, true)});
  GamePlay& session = OpenLevel(0, GameMode::Tripple);
  ASSERT_TRUE(RunUntil([&] { return session.CurrentState == GameState::GamePlay; }));
  TutorialMode2_Hand* hand = Hand();
  ASSERT_NE(hand, nullptr);
  Item* target = session.Matches.back().Items[0].Get();
  EXPECT_EQ(hand->TargetItem.Get(), target);
  EXPECT_TRUE(Shown(&hand->Hand->GetObject()));
  const host::Vec3 start = target->GetPos();
  for (int i = 0; i < 20; ++i) {
    Frames(1);
    EXPECT_NEAR(PointOf(*hand->Hand).x, Over(*target).x, 0.5f);
    EXPECT_NEAR(PointOf(*hand->Hand).y, Over(*target).y, 0.5f);
  }
  EXPECT_GT(glm::length(target->GetPos() - start), 0.05f);  // it fell, and the hand with it

  // Past the lesson's pages, the first tap on the board.
  ASSERT_TRUE(RunUntil([] { return Shown(TripleLesson()->FirstPageObj); }, 120));
  Press(ButtonOn(*TripleLesson()->FirstPageObj, "Ok"));
  Press(ButtonOn(*TripleLesson()->SecondPageObj, "Ok"));
  EXPECT_TRUE(Shown(&hand->Hand->GetObject()));
  TapItem(*OfKind(session, 0)[0]);
  EXPECT_FALSE(hand->TargetItem);
  EXPECT_FALSE(Shown(&hand->Hand->GetObject()));
  TapItem(*OfKind(session, 1)[0]);
  Seconds(2.0f);
  EXPECT_FALSE(Shown(&hand->Hand->GetObject()));
  EXPECT_EQ(Hand(), hand);  // hidden, not removed: it goes with the scene
}

TEST_F(TutorialTest, TheHandNeverShowsOnAFirstLevelNotMarkedAsATutorial) {
  GamePlay& session = Play(0, GameMode::Tripple, false);
  TutorialMode2_Hand* hand = Hand();
  ASSERT_NE(hand, nullptr);
  for (int i = 0; i < 60 && !session.IsPuase; ++i) {
    Frames(1);
    EXPECT_FALSE(Shown(&hand->Hand->GetObject()));
  }
  EXPECT_FALSE(hand->TargetItem);
}

// Which levels run a lesson: the first level of its mode always, any other while the lesson
// has never been finished.
struct LessonCase {
  std::string name;
  GameMode mode;
  int32_t index;
  bool done;  // the lesson of that mode finished before
  bool runs;
};

void PrintTo(const LessonCase& c, std::ostream* os) {
  *os << c.name;
}

class WhichLevelTest : public TutorialTest, public ::testing::WithParamInterface<LessonCase> {};

TEST_P(WhichLevelTest, RunsTheLessonOfItsModeOnlyWhereItIsStillToBeLearnt) {
  const LessonCase& c = GetParam();
  const bool pair = c.mode == GameMode::Normal;
  host::Prefs::SetInt(pair ? Tutorial::IS_DONE_KEY : TutorialMode2::IS_DONE_KEY, c.done ? 1 : 0);
  GamePlay& session = Play(c.index, c.mode);
  EXPECT_EQ(pair ? session.IsTutorial : session.IsTutorialMode2, c.runs);
  EXPECT_EQ(pair ? PairLesson() != nullptr : TripleLesson() != nullptr, c.runs);
  // The other mode's lesson never runs.
  EXPECT_EQ(pair ? TripleLesson() : nullptr, nullptr);
  EXPECT_EQ(pair ? nullptr : PairLesson(), nullptr);
  if (c.runs && pair) {
    EXPECT_TRUE(Shown(PairLesson()->FirstPage));
  }
  if (c.runs && !pair) {
    EXPECT_TRUE(RunUntil([] { return Shown(TripleLesson()->FirstPageObj); }));
  }
  // A later level keeps its clock unless a lesson holds it.
  if (c.index > 0) {
    const float clock = session.GetTime();
    Seconds(0.5f);
    EXPECT_EQ(session.GetTime() < clock, !c.runs);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Levels, WhichLevelTest,
    ::testing::Values(
        LessonCase{"PairFirstLevelAfterTheLesson", GameMode::Normal, 0, true, true},
        LessonCase{"PairLaterLevelAfterTheLesson", GameMode::Normal, 1, true, false},
        LessonCase{"PairLaterLevelBeforeTheLesson", GameMode::Normal, 2, false, true},
        LessonCase{"TripleFirstLevelAfterTheLesson", GameMode::Tripple, 0, true, true},
        LessonCase{"TripleLaterLevelAfterTheLesson", GameMode::Tripple, 1, true, false},
        LessonCase{"TripleLaterLevelBeforeTheLesson", GameMode::Tripple, 2, false, true}),
    testing_support::CaseName());

}  // namespace
