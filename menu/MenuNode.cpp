/*
 * Stands a level's node on the flat road and keeps its tap target and label where the curved world
 * draws it. Init fixes the position and look. SetCameraPos, run for each announced camera move,
 * works out the bend as an offset and writes it to the collider's centre and the text transform.
 * LateUpdate projects that transform onto the canvas to place and scale the label, so the label is
 * only as current as the last offset.
 */
#include "menu/MenuNode.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "host/Animator.h"
#include "host/Camera.h"
#include "host/Canvas.h"
#include "host/Collider.h"
#include "host/CurvedWorld.h"
#include "host/MeshRenderer.h"
#include "host/RectTransform.h"
#include "host/SceneObject.h"
#include "host/Screen.h"
#include "host/UIImage.h"
#include "host/UIText.h"
#include "menu/CurveMenuCamera.h"

namespace {
// World units across that the label's rectangle covers where it stands: it is drawn to scale
// with its node, so near labels grow, far ones shrink, on every screen shape.
constexpr float LABEL_WORLD_WIDTH = 2.0f;
constexpr float LABEL_MIN_SCALE = 0.2f;
constexpr float LABEL_MAX_SCALE = 1.6f;
// Screen fraction beyond the edges within which a label is still placed (it may be half in).
constexpr float LABEL_MARGIN = 0.15f;
}  // namespace

void MenuNode::Init(int32_t index, int32_t lastIndex) {
  GetTransform().SetPosition(host::Vec3(0.0f, 0.0f, CurveMenuCamera::LEVEL_LENGTH * index));
  _index = index;
  _lastIndex = lastIndex;
  // Indices count from 0 but players see levels from 1.
  if (_text != nullptr) _text->SetText(std::to_string(index + 1));
  // Locked is the default: with a `lastIndex` of 7, nodes 0 to 6 get the tick, 7 the arrow and 8
  // onwards the lock. When `lastIndex` equals the level count, every node gets the tick.
  const std::string* sprite = &_lockSprite;
  host::Color color = _lockColor;
  if (index < lastIndex) {
    sprite = &_tickSprite;
    color = _doneColor;
  } else if (index == lastIndex) {
    sprite = &_arrowSprite;
    color = _lastColor;
  }
  if (_iconSpriteRenderer != nullptr) _iconSpriteRenderer->SetSpriteName(*sprite);
  if (_nodeMeshRenderer != nullptr) _nodeMeshRenderer->SetColor(color);
}

void MenuNode::SetCameraPos(float z, const host::CurvedWorld& controller) {
  const host::Vec3 position = GetTransform().Position();
  const float distance = std::abs(position.z - z);
  if (_iconAnimator != nullptr) _iconAnimator->SetBool("Show", distance < ICON_RANGE);
  // Only recorded here; LateUpdate combines it with the screen test before it switches the label.
  inLabelRange_ = distance < LABEL_RANGE;
  const host::Vec3 cameraPos =
      _menuCamera != nullptr ? _menuCamera->CameraPositionAt(z) : host::Vec3(0.0f, 0.0f, z);
  // The object itself keeps its flat position. Writing the bent one back would bend it a second
  // time on the next move.
  const host::Vec3 offset = controller.BentPosition(position, cameraPos) - position;
  if (_boxCollider != nullptr) _boxCollider->SetCenter(offset);
  if (_textTransform != nullptr) _textTransform->SetLocalPosition(offset);
}

host::Vec3 MenuNode::DrawnPosition() const {
  const host::Vec3 position = GetTransform().Position();
  // The centre is added without rotation or scale, so the result holds for a node that has
  // neither.
  return _boxCollider != nullptr ? position + _boxCollider->Center() : position;
}

void MenuNode::LateUpdate() {
  if (_label == nullptr || _textTransform == nullptr || _canvas == nullptr ||
      _menuCamera == nullptr || _menuCamera->TapCamera() == nullptr)
    return;
  const host::Camera& camera = *_menuCamera->TapCamera();
  const host::Vec3 point = _textTransform->Position();
  const host::Vec3 screen = camera.WorldToScreenPoint(point);
  const float width = static_cast<float>(host::Screen::Width());
  const float height = static_cast<float>(host::Screen::Height());
  // A point behind the camera can still project inside the screen, hence the depth test. On a
  // screen 1000 pixels wide, x may run from -150 to 1150.
  const bool shown = inLabelRange_ && screen.z > camera.NearClipPlane() &&
                     screen.x > -LABEL_MARGIN * width && screen.x < (1 + LABEL_MARGIN) * width &&
                     screen.y > -LABEL_MARGIN * height && screen.y < (1 + LABEL_MARGIN) * height;
  // Switches the object only on a change. `labelShown_` starts out true, which expects a label
  // that is active at first.
  if (shown != labelShown_) {
    labelShown_ = shown;
    _label->GetObject().SetActive(shown);
  }
  if (!shown) return;
  const float pixelsPerUnit = _canvas->ScaleFactor();
  // Screen pixels become canvas units: 540 pixels at a scale factor of 2 give 270.
  _label->SetAnchoredPosition(host::Vec2(screen) / pixelsPerUnit);
  // Canvas units a world unit across spans there.
  const float across =
      glm::length(host::Vec2(camera.WorldToScreenPoint(point + camera.GetTransform().Right())) -
                  host::Vec2(screen)) /
      pixelsPerUnit;
  // The floor of 1 keeps a label without width from causing a division by zero.
  const float labelWidth = std::max(_label->SizeDelta().x, 1.0f);
  // Where a world unit spans 60 canvas units, a label 200 wide gets 60 * 2 / 200 = 0.6; at a span
  // of 200 the result of 2 is held at 1.6.
  const float scale =
      host::Clamp(across * LABEL_WORLD_WIDTH / labelWidth, LABEL_MIN_SCALE, LABEL_MAX_SCALE);
  _label->GetTransform().SetLocalScale(host::Vec3(scale, scale, 1.0f));
}
