#include "app/DeckPicture.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "core/CameraManager.h"
#include "host/MeshBuilder.h"
#include "host/MeshRenderer.h"
#include "host/SceneObject.h"
#include "host/World.h"

namespace plumvale {

namespace {

// Thicknesses of the three layers, each standing a little above the one below so they never
// fight for a pixel; thin enough that items resting on the board do not look sunk.
constexpr float RIM_HEIGHT = 0.01f;
constexpr float SEAM_HEIGHT = 0.02f;
constexpr float PLANK_HEIGHT = 0.03f;

host::Transform& Piece(host::SceneObject& parent, const std::string& name,
                       const host::MeshPtr& mesh, const host::Color& color) {
  host::SceneObject& piece = host::CreateObject(name, &parent.GetTransform());
  piece.AddComponent<host::MeshRenderer>(host::MeshRendererDef{.mesh = mesh, .color = color});
  return piece.GetTransform();
}

}  // namespace

void DeckPicture::Build(const Look& look) {
  _look = look;
  host::SceneObject& self = GetObject();
  // A unit box with its bottom at the origin; each fit scales it to its piece.
  const host::MeshPtr unit = host::MeshBuilder::Share(
      host::MeshBuilder::Transformed(host::MeshBuilder::Box(host::Vec3(1.0f)),
                                     host::MeshBuilder::Place(host::Vec3(0.0f, 0.5f, 0.0f))),
      "DeckPiece");
  _rim = &Piece(self, "DeckRim", unit, look.rimColor);
  _seams = &Piece(self, "DeckSeams", unit, look.seamColor);
  _planks.clear();
  for (int32_t i = 0; i < look.planks; ++i) {
    const host::Color& color = look.plankColors[static_cast<size_t>(i) % look.plankColors.size()];
    _planks.push_back(&Piece(self, fmt::format("DeckPlank{}", i), unit, color));
  }
}

void DeckPicture::Start() {
  if (CameraManager* camera = CameraManager::Instance())
    _subscription = camera->OnReCheckAspect().Add([this] { Fit(); });
  Fit();
}

void DeckPicture::OnDestroy() {
  if (CameraManager* camera = CameraManager::Instance())
    camera->OnReCheckAspect().Remove(_subscription);
}

void DeckPicture::Fit() {
  const CameraManager* camera = CameraManager::Instance();
  if (camera == nullptr || _rim == nullptr) return;
  // The area has no wall on its near side, where the hole or the bar sits: the deck reaches
  // under it, so the hole stands on the deck rather than on its edge.
  host::Vec3 size = camera->AreaBound.Size();
  size.z += _look.nearMargin;
  const host::Vec3 center = camera->AreaBound.center - host::Vec3(0.0f, 0.0f, _look.nearMargin / 2);
  GetTransform().SetPosition(host::Vec3(center.x, 0.0f, center.z));
  _rim->SetLocalScale(host::Vec3(size.x + 2.0f * _look.rim, RIM_HEIGHT, size.z + 2.0f * _look.rim));
  _seams->SetLocalScale(host::Vec3(size.x, SEAM_HEIGHT, size.z));
  const float pitch = size.x / static_cast<float>(_planks.size());
  const float width = std::max(pitch - _look.seam, pitch * 0.5f);
  for (size_t i = 0; i < _planks.size(); ++i) {
    const float x = -size.x / 2.0f + pitch * (static_cast<float>(i) + 0.5f);
    _planks[i]->SetLocalPosition(host::Vec3(x, 0.0f, 0.0f));
    _planks[i]->SetLocalScale(host::Vec3(width, PLANK_HEIGHT, size.z - _look.seam));
  }
}

}  // namespace plumvale
