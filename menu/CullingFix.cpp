/*
 * Half the clip range ahead of the main camera becomes the centre of the mesh's oversized bounds,
 * set once at start; without a mesh or main camera nothing changes.
 */
#include "menu/CullingFix.h"

#include "host/Camera.h"
#include "host/Geometry.h"
#include "host/MeshRenderer.h"
#include "host/SceneObject.h"

void CullingFix::Start() {
  const host::Camera* camera = host::Camera::Main();
  if (frontRenderer == nullptr || camera == nullptr) return;
  // With near 1 and far 101, d is 50, so the box is centred 50 units in front of the camera.
  const float d = (camera->FarClipPlane() - camera->NearClipPlane()) * 0.5f;
  const host::Transform& view = camera->GetTransform();
  frontRenderer->SetLocalBounds(
      host::Bounds(view.Position() + view.Forward() * d, host::Vec3(BOUNDS_SIZE)));
}
