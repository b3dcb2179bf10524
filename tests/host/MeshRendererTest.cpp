/*
 * Exercises the renderer and outline components on a headless engine, so only their stored state
 * is checked and no picture. The fixture starts a fresh engine for each test, and objects are then
 * made through host::CreateObject. The tests follow colours set by property name, world bounds
 * through a parent and child transform, the conditions for being drawn, and the outline's
 * settings.
 */
#include "host/MeshRenderer.h"

#include <gtest/gtest.h>

#include "host/Engine.h"
#include "host/MeshBuilder.h"
#include "host/Outline.h"
#include "host/World.h"
#include "host/backends/Backends.h"
#include "support/TempDir.h"

namespace {

using host::Vec3;
using testing_support::TempDir;

class MeshRendererTest : public ::testing::Test {
 protected:
  // Declared before the engine, so the folder exists when the engine is configured with its path
  // and is removed only after the engine is gone.
  TempDir dir;
  host::Engine engine{host::EngineConfig{.dataDir = dir.Path(), .seed = 1},
                      host::HeadlessBackends()};
};

TEST_F(MeshRendererTest, ColoursAreKeptByPropertyName) {
  auto& plant = host::CreateObject("MenuCurvePlant").AddComponent<host::MeshRenderer>();
  EXPECT_EQ(plant.GetColor(), host::Color::White());  // the material's default
  const host::Color grey{0.5f, 0.5f, 0.5f, 1.0f};
  plant.SetColor("_BaseColor", grey);
  // The call without a name reads "_BaseColor", the property set just above.
  EXPECT_EQ(plant.GetColor(), grey);
  plant.SetColor("_EmissionColor", host::Color::Black());
  EXPECT_EQ(plant.GetColor("_EmissionColor"), host::Color::Black());
  EXPECT_EQ(plant.GetColor("_BaseColor"), grey);
  EXPECT_FALSE(plant.HasColor("_Tint"));
  // Asking for "_Tint" or for the default colour adds no entry; the two set colours are the only
  // ones.
  EXPECT_EQ(plant.Colors().size(), 2u);
}

TEST_F(MeshRendererTest, WorldBoundsFollowTheTransform) {
  host::SceneObject& board = host::CreateObject("Board");
  board.GetTransform().SetLocalPosition({10, 0, 0});
  board.GetTransform().SetLocalScale({2, 2, 2});
  host::SceneObject& part = host::CreateObject("Part", &board.GetTransform());
  part.GetTransform().SetLocalRotation(host::EulerDegrees(0, 90, 0));  // x and z swap
  auto& renderer = part.AddComponent<host::MeshRenderer>(
      host::MeshRendererDef{.mesh = host::MeshBuilder::Share(host::MeshBuilder::Box({1, 2, 4}))});
  // Board's scale turns the 1 × 2 × 4 box into 2 × 4 × 8, and the quarter turn about y then swaps
  // x and z to give 8 × 4 × 2.
  const host::Bounds b = renderer.WorldBounds();
  EXPECT_NEAR(glm::distance(b.center, Vec3(10, 0, 0)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(b.Size(), Vec3(8, 4, 2)), 0.0f, 1e-4f);

  // A bent mesh is given large bounds so it is never culled.
  renderer.SetLocalBounds(host::Bounds(Vec3(0, 0, 100), Vec3(500)));
  // The override is in local space: its size of 500 is still doubled by Board's scale.
  EXPECT_NEAR(renderer.WorldBounds().Size().x, 1000.0f, 1e-2f);
  renderer.ResetLocalBounds();
  EXPECT_NEAR(renderer.WorldBounds().Size().x, 8.0f, 1e-4f);
}

TEST_F(MeshRendererTest, IsDrawnOnlyWhenVisibleWithAMeshOnAnActiveObject) {
  host::SceneObject& object = host::CreateObject("Item");
  auto& renderer = object.AddComponent<host::MeshRenderer>();
  EXPECT_FALSE(renderer.IsDrawn());  // no mesh
  renderer.SetMesh(host::MeshBuilder::Share(host::MeshBuilder::Sphere(0.5f)));
  EXPECT_TRUE(renderer.IsDrawn());
  renderer.SetVisible(false);
  EXPECT_FALSE(renderer.IsDrawn());
  // Switched back on, so the inactive object alone accounts for the last result.
  renderer.SetVisible(true);
  object.SetActive(false);
  EXPECT_FALSE(renderer.IsDrawn());
}

TEST_F(MeshRendererTest, OutlineKeepsColourWidthAndSwitch) {
  auto& outline = host::CreateObject("Item").AddComponent<host::Outline>(
      host::OutlineDef{.width = 5.0f, .enabled = false});
  EXPECT_FALSE(outline.Enabled());
  outline.SetWidth(outline.Width() * 0.5f);
  outline.SetColor({0, 1, 0, 1});
  outline.SetEnabled(true);
  EXPECT_EQ(outline.Width(), 2.5f);
  EXPECT_EQ(outline.GetColor(), (host::Color{0, 1, 0, 1}));
  EXPECT_TRUE(outline.Enabled());
}

}  // namespace
