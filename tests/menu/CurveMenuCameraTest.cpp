// The map camera through the real menu scene and the scripted pointer: drags, flicks and
// coasting within the ends, taps, glides, the blocked map and the change check.
#include "menu/CurveMenuCamera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "MenuTestSupport.h"
#include "host/Animator.h"
#include "host/CurvedWorld.h"
#include "host/Screen.h"
#include "screens/pages/IntroPage.h"
#include "support/CaseNames.h"

namespace {

// Nodes stand 5 units apart along Z, and the second argument of BootMap is the zero-based level
// reached, where the rig starts: 3 puts it at Z 15, 20 at Z 100. Dragging downwards raises Z,
// while moveVelocity is negative in that direction.
class CurveMenuCameraTest : public menu_test::MenuTest {
 protected:
  // A drag over the screen by `pixels` upwards (negative: downwards) in `frames` moves, let go
  // while still moving (the last move and the release in one frame): a flick.
  void DragBy(float pixels, int frames = 10) {
    // The distance is shared evenly: -120 pixels in 3 moves is 40 pixels down a frame. The loop
    // below plays all moves but the last, which is kept back to share its frame with the release.
    const host::Vec2 step(0.0f, pixels / static_cast<float>(frames));
    Pointer().Press(Middle());
    for (int i = 1; i < frames; ++i) Pointer().MoveTo(Middle() + step * static_cast<float>(i));
    const host::Vec2 end = Middle() + step * static_cast<float>(frames);
    Pointer().Frame({{.kind = host::InputEvent::Kind::Move, .position = end},
                     {.kind = host::InputEvent::Kind::Release, .position = end}});
    // No idle frames are asked for after the script, so a caller can still read the velocity the
    // release left.
    PlayPointer(0);
  }
};

TEST_F(CurveMenuCameraTest, EveryLevelDoneTicksEveryNodeAndTheLastStaysReachable) {
  // Reached level 6 of 6 is one past the last index, so no node is the current one and all of them
  // count as done.
  BootMap(6, 6);
  for (MenuNode* node : Nodes()) {
    EXPECT_EQ(node->_iconSpriteRenderer->SpriteName(), node->_tickSprite) << node->GetIndex();
    EXPECT_TRUE(node->IsClickable());
  }
  // The far limit is 6 * 5 = 30, one spacing past the last node at 25. The rig already starts
  // there, so the long drag below has nowhere to go.
  EXPECT_FLOAT_EQ(MapCamera().maxZ, 30.0f);
  EXPECT_FLOAT_EQ(MapCamera().Z(), 30.0f);
  DragBy(-2000.0f);  // towards the far end
  Seconds(1.0f);
  EXPECT_FLOAT_EQ(MapCamera().Z(), 30.0f);
  TapNode(5);
  EXPECT_TRUE(Intro().IsShown());
  EXPECT_EQ(TextOf(Intro().LevelText), "Level 6");
}

TEST_F(CurveMenuCameraTest, NodesShowTheirStateAroundTheReachedLevel) {
  BootMap(6, 2);
  // Index 2 is the reached level: the nodes before it are done, those after it locked. The labels
  // count from 1, the indices from 0.
  const std::vector<std::string> want = {"tick", "tick", "arrow", "lock", "lock", "lock"};
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(Nodes()[i]->_iconSpriteRenderer->SpriteName(), want[i]) << i;
    EXPECT_EQ(Nodes()[i]->_text->Text(), std::to_string(i + 1));
  }
  // The colours follow the same three states as the sprites, checked on one node of each.
  EXPECT_EQ(Nodes()[2]->_nodeMeshRenderer->GetColor(), Nodes()[2]->_lastColor);
  EXPECT_EQ(Nodes()[0]->_nodeMeshRenderer->GetColor(), Nodes()[0]->_doneColor);
  EXPECT_EQ(Nodes()[5]->_nodeMeshRenderer->GetColor(), Nodes()[5]->_lockColor);
}

TEST_F(CurveMenuCameraTest, ATapOnTheNodeUnderTheCameraSelectsItOnTheNextFrame) {
  BootMap(8, 3);
  ASSERT_FLOAT_EQ(MapCamera().Z(), 15.0f);
  Pointer().Tap(ScreenOfNode(3));
  Frames(2);  // press, release: the glide of no length starts
  // The tapped node is already under the camera, so the glide has no distance and no duration, yet
  // it still runs. Selection comes from the end of a glide, which is why the page opens one frame
  // later and not with the release.
  EXPECT_TRUE(MapCamera().isLerping);
  EXPECT_FALSE(Intro().IsShown());
  Frames(1);
  EXPECT_TRUE(Intro().IsShown());
  // SelectedLevel is the zero-based index; the page's text adds one.
  EXPECT_EQ(Menu().SelectedLevel, 3);
  EXPECT_EQ(TextOf(Intro().LevelText), "Level 4");
}

TEST_F(CurveMenuCameraTest, ATapOnADoneNodeGlidesThereAtAQuarterSecondPerLevel) {
  BootMap(8, 3);
  Pointer().Tap(ScreenOfNode(1));
  Frames(2);
  ASSERT_TRUE(MapCamera().isLerping);
  // The time depends on the levels crossed: (3 - 1) * 0.25 s = 0.5 s.
  EXPECT_FLOAT_EQ(MapCamera().lerpD, 0.5f);  // two levels
  Seconds(0.25f);
  // Half the time covers half the way from 15 to 5. At that pace a frame moves 10 / 0.5 / 60,
  // about 0.33, so the tolerance forgives one frame of offset.
  EXPECT_NEAR(MapCamera().Z(), 10.0f, 0.5f);
  EXPECT_FALSE(Intro().IsShown());
  // Together 0.55 s have passed, just over the glide's 0.5 s, so the rig must stand exactly on the
  // node and the page must be open.
  Seconds(0.3f);
  EXPECT_FLOAT_EQ(MapCamera().Z(), 5.0f);
  EXPECT_TRUE(Intro().IsShown());
  EXPECT_EQ(Menu().SelectedLevel, 1);
}

TEST_F(CurveMenuCameraTest, ATapOnALockedNodeDoesNothing) {
  BootMap(8, 3);
  // Index 4 is the first locked node, directly after the reached one.
  Pointer().Tap(ScreenOfNode(4));
  // A glide of one level would take 0.25 s, or 15 frames, so 30 frames are enough for the page to
  // have opened if the tap had counted.
  PlayPointer(30);
  EXPECT_FALSE(MapCamera().isLerping);
  EXPECT_FALSE(Intro().IsShown());
  EXPECT_FLOAT_EQ(MapCamera().Z(), 15.0f);
}

TEST_F(CurveMenuCameraTest, APressHeldHalfASecondIsNeverATap) {
  BootMap(8, 3);
  Pointer().Press(ScreenOfNode(3)).Idle(30).Release();  // 31 frames of 1/60 s: past 0.5 s
  PlayPointer(5);
  EXPECT_FALSE(MapCamera().isLerping);
  EXPECT_FALSE(Intro().IsShown());

  // About 26 frames, or 0.43 s. The node and map are those of the refused press, so the holding
  // time alone makes the difference, and the refused press must not spoil the next one.
  Pointer().Press(ScreenOfNode(3)).Idle(25).Release();  // within it: a tap
  PlayPointer(5);
  EXPECT_TRUE(Intro().IsShown());
}

struct EndCase {
  std::string name;
  float pixels;  // the drag, upwards on the screen
  bool far;      // it ends at the far end
};

// The fixture already derives from testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class DragEndTest : public CurveMenuCameraTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(DragEndTest, DraggingPastAnEndKeepsTheRigThere) {
  // The rig starts at Z 20, between the ends, so each case has to travel before it meets its
  // limit.
  BootMap(8, 4);
  DragBy(GetParam().pixels, 20);
  const float end = GetParam().far ? MapCamera().maxZ : 0.0f;
  EXPECT_FLOAT_EQ(MapCamera().Z(), end);
  // The release flicks on past the end: coasting stays there while it decays.
  float velocity = std::abs(MapCamera().moveVelocity);
  // Every frame is checked, because a rebound that settled again would not show at the end.
  // Absolute values are compared since the two cases coast with opposite signs.
  for (int frame = 0; frame < 60; ++frame) {
    Frames(1);
    EXPECT_FLOAT_EQ(MapCamera().Z(), end) << "frame " << frame;
    EXPECT_LE(std::abs(MapCamera().moveVelocity), velocity) << "frame " << frame;
    velocity = std::abs(MapCamera().moveVelocity);
  }
  EXPECT_LT(velocity, 0.01f);
}

// Pixels count upwards on the screen, so the positive drag leads to Z 0 and the negative one to
// maxZ.
INSTANTIATE_TEST_SUITE_P(Ends, DragEndTest,
                         ::testing::Values(EndCase{"Near", 3000.0f, false},
                                           EndCase{"Far", -3000.0f, true}),
                         testing_support::CaseName());

TEST_F(CurveMenuCameraTest, AFlickCoastsOnAndComesToRest) {
  BootMap(40, 20);
  DragBy(-120.0f, 3);  // downwards: on along the road
  const float released = MapCamera().Z();
  // Without this check, a flick that left no speed would fail further down with a less telling
  // message.
  ASSERT_LT(MapCamera().moveVelocity, 0.0f) << "the flick left no velocity";
  Seconds(2.0f);
  EXPECT_GT(MapCamera().Z(), released);
  // The velocity only has to be close to zero, so the rest position read next is allowed a small
  // drift of 0.01.
  EXPECT_NEAR(MapCamera().moveVelocity, 0.0f, 1e-3f);
  const float rest = MapCamera().Z();
  Seconds(0.5f);
  EXPECT_NEAR(MapCamera().Z(), rest, 0.01f);
}

TEST_F(CurveMenuCameraTest, WhileTheIntroPageShowsTheMapTakesNoInputAndCoastingStops) {
  BootMap(40, 20);
  DragBy(-120.0f, 3);
  ASSERT_NE(MapCamera().moveVelocity, 0.0f);
  // Opening the page by a direct call leaves the pointer untouched, so the stop seen next cannot
  // come from a press.
  Menu().Instance_OnClickButton(20);  // the page opens while the map coasts
  ASSERT_TRUE(Intro().IsShown());
  Frames(1);
  // Exactly zero after one frame: the velocity is cleared, not left to decay as it does in
  // ordinary coasting.
  EXPECT_EQ(MapCamera().moveVelocity, 0.0f);
  // Z is read only after the coasting has stopped. A drag, a tap and an arrow key then each try to
  // move the rig, and none may.
  const float z = MapCamera().Z();
  DragBy(-400.0f);
  Pointer()
      .Press(Middle())
      .Release()
      .KeyDown(host::Key::UpArrow)
      .Idle(10)
      .KeyUp(host::Key::UpArrow);
  PlayPointer(10);
  EXPECT_FLOAT_EQ(MapCamera().Z(), z);
  EXPECT_FALSE(MapCamera().isLerping);
}

TEST_F(CurveMenuCameraTest, AQuickFlickEndingOnANodeScrollsAndSelectsNothing) {
  BootMap(40, 20);
  // The gesture ends on the node under the camera and is far shorter than half a second, so
  // position and time alone would make it a tap. The 300 pixels travelled must rule that out.
  Pointer().Drag(ScreenOfNode(20) + host::Vec2(0.0f, 300.0f), ScreenOfNode(20), 4);
  PlayPointer(2);
  EXPECT_FALSE(MapCamera().isLerping);
  EXPECT_FALSE(Intro().IsShown());
  EXPECT_GT(MapCamera().Z(), 100.0f);  // a drag downwards goes on along the road
}

TEST_F(CurveMenuCameraTest, TheArrowKeysScrollTheMap) {
  BootMap(40, 20);
  // The key's own frame and 59 idle ones make 60 frames, or one second, so the distance expected
  // below equals the speed per second.
  Pointer().KeyDown(host::Key::UpArrow).Idle(59).KeyUp(host::Key::UpArrow);
  PlayPointer(0);
  const float speed = MapCamera().MoveSpeed * CurveMenuCamera::KEY_LEVELS_PER_SECOND;
  // A tenth of the distance is left as slack for the frames at which the key goes down and up. The
  // same hold of the other key must lead back to the start at Z 100.
  EXPECT_NEAR(MapCamera().Z(), 100.0f + speed, 0.1f * speed);
  Pointer().KeyDown(host::Key::DownArrow).Idle(59).KeyUp(host::Key::DownArrow);
  PlayPointer(0);
  EXPECT_NEAR(MapCamera().Z(), 100.0f, 0.1f * speed);
}

TEST_F(CurveMenuCameraTest, AMoveUnderATenthAnnouncesNothing) {
  BootMap(40, 20);
  Seconds(0.5f);  // past the placement's second announcement
  std::vector<float> announced;
  MapCamera().OnChangeCameraPos.Add([&](float z) { announced.push_back(z); });
  // Node 22 stands two levels ahead of the camera. Its collider's centre tells whether the nodes
  // were placed again, which happens only on an announcement.
  const host::Vec3 before = Nodes()[22]->_boxCollider->Center();
  // On the grass beside the road, where the press's tap finds no node.
  const host::Vec2 grass = Middle() * host::Vec2(0.3f, 1.0f);
  Pointer().Press(grass).MoveTo(grass + host::Vec2(0.0f, -1.0f)).Idle(1).Release().Idle(5);
  PlayPointer(0);
  // The empty list below means something only if the rig did move, and by less than the threshold;
  // these two checks establish both.
  ASSERT_NE(MapCamera().Z(), 100.0f) << "the drag did not move the rig";
  ASSERT_LT(std::abs(MapCamera().Z() - 100.0f), CurveMenuCamera::CHANGE_THRESHOLD);
  EXPECT_TRUE(announced.empty());
  EXPECT_EQ(Nodes()[22]->_boxCollider->Center(), before) << "a node moved on an unannounced move";

  // The counterpart: a longer drag crosses the threshold, and the same listener and the same
  // collider must now react.
  DragBy(-60.0f, 3);
  ASSERT_FALSE(announced.empty());
  EXPECT_NE(Nodes()[22]->_boxCollider->Center(), before);
}

struct IconCase {
  std::string name;
  float cameraZ;  // node 4 stands at 20
  bool shown;
};

class IconRangeTest : public CurveMenuCameraTest, public ::testing::WithParamInterface<IconCase> {};

TEST_P(IconRangeTest, ANodeShowsItsIconWithinFourLevelsOfTheCamera) {
  BootMap(8, 1);
  Seconds(0.5f);  // past the placement's own announcements
  // The event is raised by hand while the rig stays where it is, so the node sees exactly the
  // distance of the case.
  MapCamera().OnChangeCameraPos.Invoke(GetParam().cameraZ);
  EXPECT_EQ(Nodes()[4]->_iconAnimator->GetBool("Show"), GetParam().shown);
}

// Four levels are 4 * 5 = 20 units and the limit itself is outside: a camera at 0 or 40 is exactly
// 20 from the node at 20 and hides the icon, while 0.1 is 19.9 away and shows it.
INSTANTIATE_TEST_SUITE_P(Distances, IconRangeTest,
                         ::testing::Values(IconCase{"TwentyAway", 0.0f, false},
                                           IconCase{"JustWithin", 0.1f, true},
                                           IconCase{"AtTheNode", 20.0f, true},
                                           IconCase{"TwentyBeyond", 40.0f, false}),
                         testing_support::CaseName());

TEST_F(CurveMenuCameraTest, TapTargetsSitWhereTheBentNodesAreDrawn) {
  BootMap(20, 2);
  Seconds(0.5f);
  const host::CurvedWorld& bend = *Menu()._nodeManager->_curveController;
  // With the camera at Z 10, these nodes are 0, 20 and 50 units ahead, so the check covers no
  // bend, some and a strong one.
  for (int32_t index : {2, 6, 12}) {
    MenuNode& node = *Nodes()[static_cast<size_t>(index)];
    // The bend depends on where the camera is, so the expected point is computed from the camera
    // position at the rig's current Z.
    const host::Vec3 drawn = bend.BentPosition(node.GetTransform().Position(),
                                               MapCamera().CameraPositionAt(MapCamera().Z()));
    EXPECT_NEAR(glm::length(node.DrawnPosition() - drawn), 0.0f, 1e-4f) << index;
  }
  EXPECT_LT(Nodes()[12]->DrawnPosition().y, Nodes()[6]->DrawnPosition().y);  // bends away
}

}  // namespace
