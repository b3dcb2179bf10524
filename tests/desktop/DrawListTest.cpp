/*
 * Checks how a world becomes a draw list of meshes, particles and UI pieces, comparing plain data
 * and not pixels. A test builds objects, runs frames where animation, particles, layout or input
 * must take effect, then calls Gather and compares the entries with the objects. The list is a
 * snapshot, so a change made afterwards shows only in a new Gather. Mesh draws are mostly looked
 * up through DrawOf, while UI entries are read by index because their order is part of what is
 * tested.
 */
#include "host/backends/sdl_gl/DrawList.h"

#include <gtest/gtest.h>

#include <memory>

#include "host/Animator.h"
#include "host/AnimatorController.h"
#include "host/Button.h"
#include "host/Canvas.h"
#include "host/Input.h"
#include "host/MeshBuilder.h"
#include "host/MeshRenderer.h"
#include "host/Outline.h"
#include "host/ParticleSystem.h"
#include "host/RectTransform.h"
#include "host/SceneObject.h"
#include "host/ScriptedPointer.h"
#include "host/UIImage.h"
#include "host/UIText.h"
#include "host/World.h"
#include "support/EngineFixture.h"

namespace {

using host::Vec3;

class DrawListTest : public testing_support::EngineTest {
 protected:
  // Starts from an empty list each time and runs no frame, so it shows the world exactly as the
  // test left it.
  host::DrawList Gather() {
    host::DrawList list;
    host::GatherDraws(engine->GetWorld(), list);
    return list;
  }
  host::SceneObject& Cube(const char* name, host::Transform* parent = nullptr,
                          host::Color color = host::Color::White()) {
    auto& o = host::CreateObject(name, parent);
    o.AddComponent<host::MeshRenderer>(host::MeshRendererDef{.mesh = cube, .color = color});
    return o;
  }
  // The draw of `object`'s renderer, or null.
  static const host::MeshDraw* DrawOf(const host::DrawList& list, const host::SceneObject& object) {
    // The object must have a mesh renderer, as the lookup is not checked. The pointer returned
    // leads into the given list, so that list has to outlive it.
    const auto* renderer = object.GetComponent<host::MeshRenderer>();
    for (const host::MeshDraw& d : list.meshes) {
      if (d.mesh == &renderer->GetMesh()) return &d;
    }
    return nullptr;
  }

  host::MeshPtr cube = host::MeshBuilder::Share(host::MeshBuilder::Box(Vec3(1.0f)), "Cube");
};

// Four renderers exist and one draw comes out. The others drop out for different reasons: an
// inactive object, a renderer switched to invisible, and a renderer without a mesh.
TEST_F(DrawListTest, ActiveVisibleRenderersAreDrawnWithTheirColourAndLayer) {
  auto& shown = Cube("Shown", nullptr, host::Color{0.2f, 0.4f, 0.6f, 1.0f});
  shown.SetLayer(8);
  Cube("Hidden").SetActive(false);
  Cube("Invisible").GetComponent<host::MeshRenderer>()->SetVisible(false);
  host::CreateObject("Empty").AddComponent<host::MeshRenderer>();  // no mesh

  const host::DrawList list = Gather();
  ASSERT_EQ(list.meshes.size(), 1u);
  EXPECT_EQ(list.meshes[0].mesh, &shown.GetComponent<host::MeshRenderer>()->GetMesh());
  EXPECT_EQ(list.meshes[0].color, host::Vec4(0.2f, 0.4f, 0.6f, 1.0f));
  EXPECT_EQ(list.meshes[0].layer, 8);
  // Without an outline or a sway property both values stay at zero.
  EXPECT_EQ(list.meshes[0].outlineWidth, 0.0f);
  EXPECT_EQ(list.meshes[0].windSway, 0.0f);
}

TEST_F(DrawListTest, ARendererWithAWindSwayPropertySwaysByItsRedValue) {
  auto& grass = Cube("Grass");
  // The sway travels as a colour property, and its red part alone, here 0.7, becomes the strength.
  grass.GetComponent<host::MeshRenderer>()->SetColor("_WindSway", host::Color{0.7f, 0, 0, 1});
  const host::DrawList list = Gather();
  EXPECT_FLOAT_EQ(DrawOf(list, grass)->windSway, 0.7f);
}

// The parent's scale, rotation and position all act on the child: one unit along x doubles to two,
// turns onto -z and is added to (1, 2, 3), which puts the child at (1, 2, 1).
TEST_F(DrawListTest, ChildrenAreDrawnThroughTheirParentsTransforms) {
  auto& parent = host::CreateObject("Parent");
  parent.GetTransform().SetPosition({1, 2, 3});
  parent.GetTransform().SetRotation(host::EulerDegrees(0, 90, 0));
  parent.GetTransform().SetLocalScale(Vec3(2.0f));
  auto& child = Cube("Child", &parent.GetTransform());
  child.GetTransform().SetLocalPosition({1, 0, 0});

  const host::DrawList list = Gather();
  const host::MeshDraw* d = DrawOf(list, child);
  ASSERT_NE(d, nullptr);
  const host::Mat4 want = child.GetTransform().LocalToWorld();
  // Matrices are indexed by column first, then row, and compared with a tolerance because the
  // rotation leaves rounding errors.
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 4; ++r) EXPECT_NEAR(d->model[c][r], want[c][r], 1e-5f) << c << "," << r;
  }
}

// A controller of one state whose tracks hold one pose for its whole clip.
host::AnimatorControllerPtr PoseController() {
  // Each track has a single key, so the pose is the same at whatever time the clip is sampled and
  // the test need not count frames.
  host::AnimatorController c;
  c.name = "Pose";
  host::AnimatorState s;
  s.name = "Held";
  s.length = 1.0f;
  s.loop = true;
  s.scale.keys = {{0.0f, Vec3(2.0f)}};
  s.offset.keys = {{0.0f, Vec3(0.0f, 1.0f, 0.0f)}};
  s.alpha.keys = {{0.0f, 0.5f}};
  c.states.push_back(s);
  return std::make_shared<const host::AnimatorController>(c);
}

// The pose acts on the object and is passed down. The posed cube stays at x = 3 and rises to y =
// 1, and its alpha is 0.8 × 0.5 = 0.4. The child sits one local unit away, doubled by the pose, so
// at 3 + 2 = 5, and its full alpha is halved to 0.5.
TEST_F(DrawListTest, AnAnimatorsPoseMovesScalesAndFadesItsObjectAndWhatIsBelowIt) {
  auto& posed = Cube("Posed", nullptr, host::Color{1, 1, 1, 0.8f});
  posed.GetTransform().SetPosition({3, 0, 0});
  posed.AddComponent<host::Animator>(PoseController());
  auto& child = Cube("Child", &posed.GetTransform());
  child.GetTransform().SetLocalPosition({1, 0, 0});
  // The animator needs a frame to take up its state before the pose can be gathered.
  Frames(1);

  const host::DrawList list = Gather();
  const host::MeshDraw* own = DrawOf(list, posed);
  const host::MeshDraw* below = DrawOf(list, child);
  ASSERT_NE(own, nullptr);
  ASSERT_NE(below, nullptr);
  // Column 3 of the matrix holds the position; the length of column 0 is the scale along x.
  EXPECT_NEAR(own->model[3].x, 3.0f, 1e-5f);
  EXPECT_NEAR(own->model[3].y, 1.0f, 1e-5f);  // offset in the parent's space
  EXPECT_NEAR(glm::length(Vec3(own->model[0])), 2.0f, 1e-5f);
  EXPECT_NEAR(own->color.w, 0.4f, 1e-5f);
  EXPECT_NEAR(below->model[3].x, 5.0f, 1e-5f);  // one unit of the doubled parent
  EXPECT_NEAR(below->color.w, 0.5f, 1e-5f);
}

// The outline sits on the item alone, yet its child gets the same width and colour. The separate
// cube shows that the ring does not spread beyond the item's own tree.
TEST_F(DrawListTest, AnEnabledOutlineRingsEveryRendererOnItsObjectAndBelow) {
  auto& item = Cube("Item");
  auto& outline =
      item.AddComponent<host::Outline>(host::OutlineDef{.color = {1, 0.5f, 0, 1}, .width = 6});
  auto& part = Cube("Part", &item.GetTransform());
  auto& plain = Cube("Plain");

  host::DrawList list = Gather();
  for (const host::SceneObject* o : {&item, &part}) {
    const host::MeshDraw* d = DrawOf(list, *o);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->outlineWidth, 6.0f);
    EXPECT_EQ(d->outlineColor, host::Vec4(1, 0.5f, 0, 1));
  }
  EXPECT_EQ(DrawOf(list, plain)->outlineWidth, 0.0f);

  outline.SetEnabled(false);
  // The first list still holds the old widths, so it has to be gathered again after the switch.
  list = Gather();
  EXPECT_EQ(DrawOf(list, item)->outlineWidth, 0.0f);
  EXPECT_EQ(DrawOf(list, part)->outlineWidth, 0.0f);
}

TEST_F(DrawListTest, APlayedEffectShowsItsBurstUntilTheParticlesHaveLived) {
  auto& puff = host::CreateObject("Puff");
  puff.GetTransform().SetPosition({0, 2, 0});
  auto& effect = puff.AddComponent<host::ParticleSystem>(host::ParticleSystemDef{
      .duration = 0.1f, .lifetime = 0.5f, .burst = 12, .speed = 3, .size = 0.4f});
  EXPECT_TRUE(Gather().particles.empty());  // never played

  effect.Play();
  Frames(6);  // 0.1 s
  host::DrawList list = Gather();
  ASSERT_EQ(list.particles.size(), 12u);
  for (const host::ParticleSprite& p : list.particles) {
    EXPECT_GT(glm::length(p.position - Vec3(0, 2, 0)), 0.05f);  // on their way out
    // Speed times lifetime, 3 × 0.5 = 1.5 units, is the farthest a particle can get in its life;
    // after 0.1 s it should be well inside that.
    EXPECT_LT(glm::length(p.position - Vec3(0, 2, 0)), 3.0f * 0.5f);
    EXPECT_GT(p.color.w, 0.0f);
  }
  // Together with the six frames before, this makes about 0.6 s, more than the 0.5 s a particle
  // lives.
  Frames(30);  // past the lifetime
  EXPECT_TRUE(Gather().particles.empty());
}

class DrawListUiTest : public DrawListTest {
 protected:
  void SetUp() override {
    // The base set-up comes first because it provides the engine in whose world the objects below
    // are created.
    DrawListTest::SetUp();
    auto& canvas = host::CreateObject("Canvas");
    canvas.AddComponent<host::Canvas>();
    button = &host::CreateObject("Button", &canvas.GetTransform());
    button->AddComponent<host::RectTransform>(host::RectTransformDef{.sizeDelta = {400, 200}});
    image = &button->AddComponent<host::UIImage>(
        host::UIImageDef{.sprite = "button", .color = {0.5f, 0.7f, 1, 1}});
    clicks = &button->AddComponent<host::Button>();
    // The label is a child of the button, which is what lets the tests check that a held or greyed
    // button passes its look on.
    auto& label = host::CreateObject("Label", &button->GetTransform());
    label.AddComponent<host::RectTransform>(host::RectTransformDef{.sizeDelta = {300, 100}});
    label.AddComponent<host::UIText>(
        host::UITextDef{.text = "Play", .color = host::Color::White()});
    // One frame passes so that the layout is in place before a test reads screen rectangles or
    // presses the button.
    Frames(1);
  }
  host::SceneObject* button = nullptr;
  host::UIImage* image = nullptr;
  host::Button* clicks = nullptr;
};

// The image comes before its child text, so the text is painted over it. Corner 0 is the
// rectangle's origin and corner 2 the one diagonally opposite, so these two fix the whole
// rectangle.
TEST_F(DrawListUiTest, ImagesAndTextsAreDrawnInTreeOrderOverTheirScreenRectangles) {
  const host::DrawList list = Gather();
  ASSERT_EQ(list.ui.size(), 2u);
  EXPECT_EQ(list.ui[0].image, image);
  EXPECT_EQ(list.ui[1].kind, host::UiDraw::Kind::Text);
  const host::Rect rect = button->GetComponent<host::RectTransform>()->ScreenRect();
  EXPECT_NEAR(list.ui[0].corners[0].x, rect.x, 1e-3f);
  EXPECT_NEAR(list.ui[0].corners[0].y, rect.y, 1e-3f);
  EXPECT_NEAR(list.ui[0].corners[2].x, rect.x + rect.width, 1e-3f);
  EXPECT_NEAR(list.ui[0].corners[2].y, rect.y + rect.height, 1e-3f);
  // The canvas scales its reference resolution to the screen: 1080 wide is one pixel a unit.
  EXPECT_NEAR(list.ui[0].pixelsPerUnit, 1.0f, 1e-5f);
  EXPECT_FALSE(list.ui[0].greyed);
}

TEST_F(DrawListUiTest, AHeldButtonIsDrawnSmallerAndDarker) {
  // Taken before the press, as the full-size rectangle the drawn one is measured against.
  const host::Rect rect = button->GetComponent<host::RectTransform>()->ScreenRect();
  engine->GetInput().Scripted()->Press(rect.Center());
  // The press is only scripted input until a frame handles it; the assertion below makes sure the
  // button took it.
  Frames(1);
  ASSERT_TRUE(clicks->IsPressed());

  const host::DrawList list = Gather();
  // Corners 0 and 3 share the horizontal edge. The edge must be over one percent shorter with its
  // middle unmoved, so the button shrinks about its centre.
  const float width = list.ui[0].corners[3].x - list.ui[0].corners[0].x;
  EXPECT_LT(width, rect.width * 0.99f);
  EXPECT_NEAR((list.ui[0].corners[0].x + list.ui[0].corners[3].x) * 0.5f, rect.Center().x, 1e-3f);
  // The limits are the red values the image and the label were created with, 0.5 and 1.0, so
  // anything lower means darker.
  EXPECT_LT(list.ui[0].color.x, 0.5f);
  EXPECT_LT(list.ui[1].color.x, 1.0f);  // the label on it shares the look
}

TEST_F(DrawListUiTest, AButtonThatIsNotInteractableIsGreyedWithItsLabel) {
  clicks->SetInteractable(false);
  // No frame runs after the switch: the grey look is worked out while gathering, from the button's
  // present state.
  const host::DrawList list = Gather();
  EXPECT_TRUE(list.ui[0].greyed);
  EXPECT_TRUE(list.ui[1].greyed);
}

}  // namespace
