#pragma once

#include <optional>

#include "host/Math.h"
#include "host/Ref.h"

namespace host {

class Button;
class Camera;
class InputState;
class RectTransform;
class SceneObject;

// User-interface queries and conversions for the game. Canvases are drawn over the screen, so
// their world space is screen pixels; a null camera below means exactly that. With a camera,
// the conversions go through the plane of a rectangle seen by that camera.
class UI {
 public:
  // The press going on (from the frame the pointer went down to the frame it came up) began
  // over a raycast target of an active canvas, as found before any click of that frame was
  // handled: the game leaves that press alone. False while the pointer is up, as on a touch
  // screen.
  static bool IsPointerOverUI();
  // The top-most raycast target (a graphic or button's object) at a screen point, or null.
  static SceneObject* ObjectAt(const Vec2& screen);

  // The local point (the rectangle's own units, pivot at the origin) under a screen point;
  // empty when the rectangle's plane is edge-on to the view.
  static std::optional<Vec2> ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                                const Vec2& screen,
                                                                const Camera* camera = nullptr);
  // The world point of the rectangle's plane under a screen point.
  static std::optional<Vec3> ScreenPointToWorldPointInRectangle(const RectTransform& rect,
                                                                const Vec2& screen,
                                                                const Camera* camera = nullptr);
  static bool RectangleContainsScreenPoint(const RectTransform& rect, const Vec2& screen,
                                           const Camera* camera = nullptr);
  // A world point as a screen point: through the camera, or as it is with none.
  static Vec2 WorldToScreenPoint(const Camera* camera, const Vec3& world);
  // Where a world point seen by `camera` shows on a screen-space canvas, as a point of the
  // canvas's world space (what a picture that should sit over it is placed at). Without a
  // canvas, or with one edge-on to the view, the screen point itself.
  static Vec3 WorldToCanvasPosition(const Camera* camera, const RectTransform* canvas,
                                    const Vec3& world);

  // Lays every canvas out now (the UI pass does so once at the start of a frame).
  static void ForceLayout();
};

// The UI pass, owned by the engine and run each frame after input is polled: it lays the
// canvases out, finds what the pointer is over, tracks the button pressed, and clicks it when
// the pointer comes up over it again. Allocates nothing; a full hit test runs only on the frames
// in which the pointer goes down or comes up.
class UIState {
 public:
  void Update(const InputState& input);
  void Layout() const;
  SceneObject* Raycast(const Vec2& screen) const;
  bool PointerOverUI() const { return overUI_; }

 private:
  void SetPressed(Button* button);

  Ref<Button> pressed_;
  bool overUI_ = false;
};

}  // namespace host
