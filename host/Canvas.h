#pragma once

#include <vector>

#include "host/Behaviour.h"
#include "host/Math.h"

namespace host {

class RectTransform;

struct CanvasDef {
  Vec2 referenceResolution{1080.0f, 1920.0f};  // pixels the layout is authored for
  float matchWidthOrHeight = 0.0f;  // 0: scale with the width, 1: with the height, between: blend
  int sortOrder = 0;                // higher canvases draw above and see the pointer first
  bool scaleWithScreenSize = true;  // false: one canvas unit is one pixel
  // Instead of the blend: scale by the smaller of the two ratios, so the whole reference
  // rectangle fits on every screen and the canvas grows past it in the other direction; on a
  // screen held the other way the reference is turned with it (1080 x 1920 reads as 1920 x 1080
  // in a wide window).
  bool expand = false;
};

// The root of a user-interface tree drawn over the whole screen, above every camera. Its
// rectangle covers the screen: centred on it, scaled by ScaleFactor pixels per canvas unit, and
// Size() canvas units large, so the layout authored at the reference resolution fits every
// screen shape. World units below it are screen pixels. A canvas inside another canvas is laid
// out, drawn and hit as part of the outer one (only its enabled switch is honoured).
class Canvas : public Behaviour {
 public:
  explicit Canvas(const CanvasDef& def = {}) : def_(def) {}

  // Pixels per canvas unit for a screen and reference size: the widths' and heights' ratios
  // blended in log space by `match` (a screen twice as wide and half as tall gives 1 at 0.5).
  static float ScaleFactorFor(const Vec2& screen, const Vec2& reference, float match);
  // Pixels per canvas unit of an expanding canvas: the smaller of the two ratios, the reference
  // turned to the screen's orientation.
  static float ExpandFactorFor(const Vec2& screen, const Vec2& reference);
  // Every canvas, lowest sort order first and, within one order, in creation order: the order
  // they are drawn in. Skip those that are not root canvases or not active and enabled.
  static const std::vector<Canvas*>& InDrawOrder();

  float ScaleFactor() const;  // pixels per canvas unit
  Vec2 Size() const;          // canvas units covering the screen
  int SortOrder() const { return def_.sortOrder; }
  void SetSortOrder(int order);
  Vec2 ReferenceResolution() const { return def_.referenceResolution; }
  void SetReferenceResolution(const Vec2& pixels) { def_.referenceResolution = pixels; }
  float MatchWidthOrHeight() const { return def_.matchWidthOrHeight; }
  bool Expand() const { return def_.expand; }
  void SetMatchWidthOrHeight(float match) { def_.matchWidthOrHeight = Clamp01(match); }
  bool ScaleWithScreenSize() const { return def_.scaleWithScreenSize; }
  void SetScaleWithScreenSize(bool scale) { def_.scaleWithScreenSize = scale; }

  RectTransform& GetRectTransform() const;
  // No canvas above this one.
  bool IsRootCanvas() const;
  // A root canvas, active and enabled: it is drawn and sees the pointer.
  bool IsShown() const { return IsRootCanvas() && IsActiveAndEnabled(); }

 protected:
  void OnAttach() override;
  void OnDetach() override;

 private:
  friend class RectTransform;
  // Puts a root canvas's transform and rectangle over the screen.
  void PlaceRoot() const;

  CanvasDef def_;
};

}  // namespace host
