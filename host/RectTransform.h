#pragma once

#include <array>
#include <cstdint>

#include "host/Component.h"
#include "host/Math.h"
#include "host/Object.h"
#include "host/Rect.h"
#include "host/Ref.h"

namespace host {

class Canvas;
class SceneObject;

struct RectTransformDef {
  Vec2 anchorMin{0.5f};  // fractions of the parent rectangle (0,0 bottom left, 1,1 top right)
  Vec2 anchorMax{0.5f};
  Vec2 pivot{0.5f};             // the point of this rectangle, as fractions of it, that is placed
  Vec2 anchoredPosition{0.0f};  // parent units, from the anchors' reference point to the pivot
  Vec2 sizeDelta{100.0f, 100.0f};  // parent units: the size less the span of the anchors
};

// Places a user-interface object inside its parent's rectangle. The anchors mark two points of
// the parent rectangle; the size is their span plus `sizeDelta`, and the pivot sits at
// `anchoredPosition` from the anchors' reference point (the point between them that the pivot
// fractions pick). The object's Transform stays the truth for where it is: the anchored
// position is read from its local position, so the game may move the Transform directly (the
// coin and star flights do). When the parent rectangle or this one's anchors or pivot change,
// the local position follows so the anchored position stays put.
//
// Below a root canvas, world units are screen pixels (z = 0 is the screen), so world corners
// are screen points. Reads bring the rectangle up to date with its parents first; the UI pass
// also lays every canvas out once per frame.
class RectTransform : public Component {
 public:
  explicit RectTransform(const RectTransformDef& def = {}) : def_(def) {}

  // The object's rectangle transform, added when it has none.
  static RectTransform& Of(SceneObject& object);

  Vec2 AnchorMin() const { return def_.anchorMin; }
  Vec2 AnchorMax() const { return def_.anchorMax; }
  Vec2 Pivot() const { return def_.pivot; }
  Vec2 SizeDelta() const { return def_.sizeDelta; }
  // These keep the anchored position and the size delta, as layout code expects.
  void SetAnchorMin(const Vec2& anchor);
  void SetAnchorMax(const Vec2& anchor);
  void SetAnchors(const Vec2& min, const Vec2& max);
  void SetPivot(const Vec2& pivot);
  void SetSizeDelta(const Vec2& sizeDelta);
  // Sets the size delta so that the rectangle is `size` (parent units) with the current anchors.
  void SetSize(const Vec2& size);

  Vec2 AnchoredPosition() const;
  void SetAnchoredPosition(const Vec2& position);

  // The rectangle in the object's own local units, with the pivot at the origin.
  Rect LocalRect() const;
  // World corners: bottom left, top left, top right, bottom right.
  std::array<Vec3, 4> WorldCorners() const;
  // The bounds of the world corners in x and y: screen pixels below a root canvas.
  Rect ScreenRect() const;
  // Local point (own units, pivot at the origin) to world, and back.
  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;

  // The root canvas this rectangle is laid out in, or null.
  Canvas* GetCanvas() const;

  // Brings the rectangle up to date with its parents (reads call it; the UI pass lays every
  // rectangle out once a frame, each once, parents first).
  void Sync() const;
  // The local rectangle as of the last update, without updating: for the renderer, which lays
  // everything out once with UI::ForceLayout and then reads many rectangles.
  const Rect& LaidOutRect() const { return rect_; }

 protected:
  void OnAttach() override;
  void OnDetach() override;

 private:
  friend class Canvas;
  friend class UIState;
  // Brings every rectangle up to date, each once, parents before children.
  static void LayoutAll();
  void SyncInPass(uint64_t pass) const;
  struct Frame {
    Rect rect;       // own local units
    Vec2 reference;  // parent units: where the pivot sits at anchored position zero
    ObjectHandle parent;
  };
  // The parent object's rectangle, or null; the lookup is kept while the parent stays.
  const RectTransform* ParentRect() const;
  Frame Compute(const RectTransform* parent) const;
  // Updates this rectangle alone; `parent` (ParentRect()) must be up to date.
  void SyncUnder(const RectTransform* parent) const;

  RectTransformDef def_;      // anchoredPosition is only the starting value; the Transform keeps it
  Canvas* driver_ = nullptr;  // the canvas on this object, which places root rectangles itself
  mutable Rect rect_;
  mutable Vec2 reference_{0.0f};
  mutable ObjectHandle syncedParent_;
  mutable ObjectHandle lookedUpParent_;
  mutable Ref<RectTransform> parentRect_;
  mutable uint64_t laidOutInPass_ = 0;
};

}  // namespace host
