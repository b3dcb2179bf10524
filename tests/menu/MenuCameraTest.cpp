// The easing camera and the culling fix of the map's scenery.
#include "menu/MenuCamera.h"

#include <gtest/gtest.h>

#include "host/Camera.h"
#include "host/MeshBuilder.h"
#include "host/MeshRenderer.h"
#include "host/SceneObject.h"
#include "host/World.h"
#include "menu/CullingFix.h"
#include "support/EngineFixture.h"

namespace {

class MenuCameraTest : public testing_support::EngineTest {
 protected:
  // _speed is the easing rate per second, and _moveSpeed scales what MoveCamera is given. The
  // limits 0 and 50 bound the rig's travel.
  MenuCamera& MakeCamera() {
    return host::CreateObject("MenuCamera").AddConfigured<MenuCamera>([](MenuCamera& c) {
      c._speed = 6.0f;
      c._minZ = 0.0f;
      c._maxZ = 50.0f;
      c._moveSpeed = 2.0f;
    });
  }
};

TEST_F(MenuCameraTest, EasesTowardsTheTargetWithinItsLimits) {
  MenuCamera& camera = MakeCamera();
  camera.SetTarget(80.0f);  // beyond the far limit: eased towards 50
  Frames(1);
  // One frame covers 6 / 60 = a tenth of the way left, so from 0 towards 50 the camera reaches 5.
  // After three more seconds the remainder is far below the tolerance.
  EXPECT_NEAR(camera.GetTransform().Position().z, 50.0f * 6.0f / 60.0f, 1e-4f);
  Seconds(3.0f);
  EXPECT_NEAR(camera.GetTransform().Position().z, 50.0f, 1e-3f);
  // SetTarget stores the value as given; the limit is applied in the easing, not to the stored
  // target.
  EXPECT_FLOAT_EQ(camera._targetZ, 80.0f);
}

TEST_F(MenuCameraTest, MoveCameraShiftsTheTargetAndClampsIt) {
  MenuCamera& camera = MakeCamera();
  camera.SetTarget(10.0f);
  camera.MoveCamera(3.0f);
  // The shift is scaled: 10 + 3 * 2 = 16. Next, 16 - 40 is cut to 0, and 0 + 200 to 50, so unlike
  // SetTarget this call clamps the target itself.
  EXPECT_FLOAT_EQ(camera._targetZ, 16.0f);
  camera.MoveCamera(-20.0f);
  EXPECT_FLOAT_EQ(camera._targetZ, 0.0f);
  camera.MoveCamera(100.0f);
  EXPECT_FLOAT_EQ(camera._targetZ, 50.0f);
}

TEST_F(MenuCameraTest, TheCullingFixBoundsTheMeshAroundTheMiddleOfTheView) {
  auto& view = host::CreateObject("Main Camera");
  view.SetTag("MainCamera");
  view.GetTransform().SetPosition(host::Vec3(0, 10, -5));
  view.AddComponent<host::Camera>(host::CameraDef{.nearClipPlane = 1.0f, .farClipPlane = 201.0f});
  auto& ground = host::CreateObject("Ground");
  auto& renderer = ground.AddComponent<host::MeshRenderer>(host::MeshRendererDef{
      .mesh = host::MeshBuilder::Share(host::MeshBuilder::Box(host::Vec3(2.0f)))});
  ground.AddConfigured<CullingFix>([&](CullingFix& fix) { fix.frontRenderer = &renderer; });
  Frames(1);
  const host::Bounds bounds = renderer.LocalBounds();
  // Z is -5 + (201 - 1) / 2 = 95, and the camera's height of 10 is kept. The ground has not been
  // moved, so its local coordinates equal the world's here.
  EXPECT_EQ(bounds.center, host::Vec3(0, 10, 95));  // 100 ahead: half of far − near
  EXPECT_EQ(bounds.Size(), host::Vec3(CullingFix::BOUNDS_SIZE));
}

}  // namespace
