// The loading curtain: Show's callback only once the screen is covered, Hide's once it is open
// again, every callback exactly once however Show and Hide interleave, and in real time.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/Animator.h"
#include "host/Canvas.h"
#include "host/DataDir.h"
#include "host/Resources.h"
#include "host/SceneObject.h"
#include "host/Time.h"
#include "host/UIImage.h"
#include "host/World.h"
#include "screens/BlackPage.h"
#include "screens/BlackPageAnimatorHandler.h"
#include "support/EngineFixture.h"

namespace {

constexpr float FADE = 0.35f;  // seconds each way, from the "Curtain" controller

class BlackPageTest : public testing_support::EngineTest {
 protected:
  // Tests start with the curtain open: the cover exists but is inactive, so a Show has to activate
  // it and a finished Hide has to put it away again.
  void SetUp() override {
    // Set before the base SetUp, so the root already points at the content directory when the
    // "Curtain" controller is asked for by name below.
    host::Resources::SetContentRoot(host::ResolveContentDir(std::nullopt));  // animations.json
    EngineTest::SetUp();
    auto& canvas = host::CreateObject("Curtain");
    canvas.AddComponent<host::Canvas>();
    page = &canvas.AddComponent<BlackPage>();
    cover = &host::CreateObject("Black", &canvas.GetTransform());
    cover->AddComponent<host::UIImage>(host::UIImageDef{.color = host::Color::Black()});
    // Unscaled time keeps the fade moving at a time scale of 0, and it is the same clock that
    // SecondsUntil measures with.
    page->m_Animator =
        &cover->AddComponent<host::Animator>("Curtain", host::AnimatorDef{.unscaledTime = true});
    // Page and handler are joined by hand in both directions: the handler on the cover gets the
    // page, and the page gets the cover and its animator.
    cover->AddComponent<BlackPageAnimatorHandler>().BlackParent = page;
    page->BlackObject = cover;
    cover->SetActive(false);
  }

  // A callback that notes `what` when it runs.
  std::function<void()> Note(const std::string& what) {
    // Copies `what` but holds the fixture by pointer, so the text outlives the argument while the
    // fixture must outlive the callback.
    return [this, what] { calls.push_back(what); };
  }

  // Runs frames until the callback `what` has run; the unscaled seconds that took.
  std::optional<float> SecondsUntil(const std::string& what) {
    // The clock starts at this call and not at the Show or Hide, so a test that checks the
    // duration has to call this straight after it. The frame limit makes a lost callback fail the
    // test instead of hanging it.
    const double from = host::Time::UnscaledTimeExact();
    for (int i = 0; i < 300; ++i) {
      if (std::find(calls.begin(), calls.end(), what) != calls.end())
        return static_cast<float>(host::Time::UnscaledTimeExact() - from);
      Frames(1);
    }
    return std::nullopt;
  }

  BlackPage* page = nullptr;
  host::SceneObject* cover = nullptr;
  std::vector<std::string> calls;
};

TEST_F(BlackPageTest, ShowCallsBackOnlyOnceTheScreenIsCovered) {
  EXPECT_FALSE(page->IsBlack());

  page->Show(Note("covered"), true);

  EXPECT_TRUE(page->IsBlack());
  EXPECT_TRUE(cover->ActiveSelf());
  EXPECT_EQ(page->LoadCount, 1);
  const std::optional<float> took = SecondsUntil("covered");
  ASSERT_TRUE(took.has_value());
  EXPECT_GE(*took, FADE - 1e-4f);
  // The callback can be noticed only between frames, so the upper bound leaves two frames of
  // slack.
  EXPECT_LE(*took, FADE + 2 * FRAME);
  EXPECT_EQ(page->m_Animator->CurrentPose().alpha, 1.0f);  // fully drawn
  Frames(30);
  EXPECT_EQ(calls, (std::vector<std::string>{"covered"}));  // once
}

TEST_F(BlackPageTest, HideCallsBackOnceTheCurtainIsOpenAndPutsItAway) {
  page->Show(nullptr);
  Frames(30);

  page->Hide(Note("open"));
  // IsBlack follows the request and not the picture: it turns false at the call, while the cover
  // is still drawn.
  EXPECT_FALSE(page->IsBlack());
  EXPECT_TRUE(cover->ActiveSelf());  // still fading out
  const std::optional<float> took = SecondsUntil("open");

  ASSERT_TRUE(took.has_value());
  EXPECT_GE(*took, FADE - 1e-4f);
  EXPECT_FALSE(cover->ActiveSelf());
  Frames(30);
  EXPECT_EQ(calls, (std::vector<std::string>{"open"}));
}

TEST_F(BlackPageTest, AShowWhileCoveredCallsBackAtOnce) {
  page->Show(nullptr);
  Frames(30);

  page->Show(Note("again"));

  // No frame runs between the Show and this check, so the callback has to come from inside Show.
  EXPECT_EQ(calls, (std::vector<std::string>{"again"}));
  EXPECT_EQ(page->LoadCount, 2);
  EXPECT_TRUE(page->IsBlack());
}

TEST_F(BlackPageTest, TwoShowsDuringTheFadeEachCallBackOnce) {
  page->Show(Note("first"));
  Frames(5);
  page->Show(Note("second"));
  Frames(40);

  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
}

TEST_F(BlackPageTest, AShowDuringTheFadeOutBringsTheCoverBack) {
  page->Show(nullptr);
  Frames(30);
  page->Hide(Note("open"));
  Frames(5);

  page->Show(Note("covered"));
  ASSERT_TRUE(SecondsUntil("covered").has_value());

  // The interrupted Hide still owes its callback, and it has to come before that of the Show that
  // replaced it.
  EXPECT_EQ(calls, (std::vector<std::string>{"open", "covered"}));
  EXPECT_TRUE(cover->ActiveSelf());
  EXPECT_TRUE(page->IsBlack());
  // Waits on, so that a late end of the abandoned fade-out would be caught switching the cover
  // off.
  Frames(30);
  EXPECT_TRUE(cover->ActiveSelf());
}

TEST_F(BlackPageTest, AHideWithNothingDownCallsBackAtOnce) {
  page->Hide(Note("open"));

  EXPECT_EQ(calls, (std::vector<std::string>{"open"}));
  EXPECT_FALSE(cover->ActiveSelf());
}

TEST_F(BlackPageTest, TheCurtainMovesWhileTheGameIsPaused) {
  host::Time::SetTimeScale(0.0f);

  page->Show(Note("covered"));
  ASSERT_TRUE(SecondsUntil("covered").has_value());
  page->Hide(Note("open"));
  ASSERT_TRUE(SecondsUntil("open").has_value());

  EXPECT_FALSE(cover->ActiveSelf());
}

}  // namespace
