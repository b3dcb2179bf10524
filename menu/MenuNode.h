#pragma once

#include <cstdint>
#include <string>

#include "host/Behaviour.h"
#include "host/Color.h"
#include "host/Math.h"

class CurveMenuCamera;
namespace host {
class Animator;
class BoxCollider;
class Canvas;
class CurvedWorld;
class MeshRenderer;
class RectTransform;
class Transform;
class UIImage;
class UIText;
}  // namespace host

// One level on the map: a body coloured by the level's state (done, next, locked), a state
// icon and the level's number over it, and a tap target that sits where the curved world
// draws the body. The number and icon are user-interface elements on the map's canvas that
// follow the body's drawn place every frame; they shrink with distance.
class MenuNode : public host::Behaviour {
 public:
  int32_t _index = 0;
  int32_t _lastIndex = 0;  // the reached level when the node was made

  host::UIText* _text = nullptr;              // the number
  host::Transform* _textTransform = nullptr;  // the map point the number and icon stand on
  host::RectTransform* _label = nullptr;      // the number and icon on the canvas
  host::Canvas* _canvas = nullptr;            // the canvas `_label` lies on
  host::MeshRenderer* _nodeMeshRenderer = nullptr;
  host::UIImage* _iconSpriteRenderer = nullptr;
  host::Animator* _iconAnimator = nullptr;  // bool "Show"
  host::BoxCollider* _boxCollider = nullptr;
  CurveMenuCamera* _menuCamera = nullptr;  // the bend follows its camera

  std::string _tickSprite = "tick";
  std::string _arrowSprite = "arrow";
  std::string _lockSprite = "lock";
  host::Color _doneColor = host::Color::White();
  host::Color _lastColor = host::Color::White();
  host::Color _lockColor = host::Color::White();

  // World units from the camera rig within which a node shows its icon.
  static constexpr float ICON_RANGE = 20.0f;
  // Its number too: farther ones crowd together towards the horizon.
  static constexpr float LABEL_RANGE = ICON_RANGE;

  void Init(int32_t index, int32_t lastIndex);
  int32_t GetIndex() const { return _index; }
  // Reached: a done level or the next one.
  bool IsClickable() const { return _lastIndex >= _index; }
  // Where the node is drawn as of the last announced camera move: its tap target's centre.
  host::Vec3 DrawnPosition() const;
  // The rig moved to `z`: the icon shows or hides, and the tap target and label move to where
  // the node is drawn.
  void SetCameraPos(float z, const host::CurvedWorld& controller);

  // Keeps the label over the drawn node.
  void LateUpdate() override;

 private:
  bool inLabelRange_ = true;  // as of the last announced camera move
  bool labelShown_ = true;
};
