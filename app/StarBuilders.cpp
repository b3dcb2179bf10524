/*
 * Builds the play screen's star display from authored values. The FromData readers turn the
 * "Stars" section into StarValues and reject bad input through Fail, so the builders use the
 * numbers unchecked. BuildStars then makes the star board, the combo slider and the layer for
 * flying stars under the canvas, and last the star system, whose two components are wired to the
 * parts made before them. Each panel is laid out in multiples of its own height, so a new authored
 * size scales its figures, icon and margins together. The pointers handed around refer to
 * components owned by their scene objects.
 */
#include "app/StarBuilders.h"

#include <string>
#include <string_view>
#include <utility>

#include "core/GamePlayStarSystemUI.h"
#include "core/MovingStar.h"
#include "core/StarCombo.h"
#include "host/Camera.h"
#include "host/Canvas.h"
#include "host/DataReader.h"
#include "host/Prefab.h"
#include "host/RectTransform.h"
#include "host/Resources.h"
#include "host/SceneObject.h"
#include "host/Slider.h"
#include "host/UIImage.h"
#include "host/UIText.h"
#include "host/World.h"

namespace plumvale {
namespace {

// Reads a required two-number array. The indexing after the size check relies on Fail not
// returning.
host::Vec2 ReadVec2(const host::DataReader& data, std::string_view name) {
  const host::DataReader member = data.Member(name);
  const std::vector<host::DataReader> e = member.Elements();
  if (e.size() != 2) member.Fail("expected [x, y]");
  return host::Vec2(e[0].AsFloat(), e[1].AsFloat());
}

// Shared by the chain steps, which must last longer than 0, and the combo bar's steps, where 0 is
// accepted.
float ReadSeconds(const host::DataReader& data, bool zeroAllowed) {
  const float seconds = data.AsFloat();
  // The comparisons are negated so that NaN, which compares false with everything, is refused
  // along with values out of range.
  if (zeroAllowed ? !(seconds >= 0.0f) : !(seconds > 0.0f))
    data.Fail(zeroAllowed ? "expected seconds of 0 or more" : "expected seconds above 0");
  return seconds;
}

// Colours of the star board and the combo badge: light figures on a dark glass that reads
// over any board.
constexpr host::Color GLASS{0.1f, 0.12f, 0.3f, 0.68f};
constexpr host::Color FIGURE{1.0f, 1.0f, 1.0f, 1.0f};
constexpr host::Color GOLD{1.0f, 0.78f, 0.2f, 1.0f};
constexpr host::Color BADGE{1.0f, 0.93f, 0.55f, 1.0f};
constexpr host::Color TROUGH{0.55f, 0.5f, 0.6f, 1.0f};

// Both anchors sit on one point, so the rectangle does not stretch with its parent and sizeDelta
// is its actual size.
host::RectTransformDef Placed(const HudRect& r) {
  return host::RectTransformDef{.anchorMin = r.anchor,
                                .anchorMax = r.anchor,
                                .pivot = r.pivot,
                                .anchoredPosition = r.position,
                                .sizeDelta = r.size};
}

// A rectangle over its parent's, less `inset` on each side (left, bottom, right, top).
host::RectTransformDef Inset(float left, float bottom, float right, float top) {
  // With anchors on the parent's corners, sizeDelta is the difference from the parent's size,
  // hence negative, and the centre moves by half the difference of opposite insets. Insets of 10
  // left and 30 right make it 40 narrower and shift it 10 to the left.
  return host::RectTransformDef{.anchorMin = {0.0f, 0.0f},
                                .anchorMax = {1.0f, 1.0f},
                                .anchoredPosition = {(left - right) / 2.0f, (bottom - top) / 2.0f},
                                .sizeDelta = {-(left + right), -(bottom + top)}};
}

host::SceneObject& Box(host::SceneObject& parent, const std::string& name,
                       const host::RectTransformDef& rect) {
  host::SceneObject& object = host::CreateObject(name, &parent.GetTransform());
  object.AddComponent<host::RectTransform>(rect);
  return object;
}

// Pictures and labels let every press through: nothing here is a button.
host::UIImage& Picture(host::SceneObject& object, const std::string& sprite,
                       const host::Color& color) {
  return object.AddComponent<host::UIImage>(
      host::UIImageDef{.sprite = sprite, .color = color, .raycastTarget = false});
}

host::UIText& Label(host::SceneObject& object, std::string text, float fontSize,
                    const host::Color& color) {
  return object.AddComponent<host::UIText>(host::UITextDef{
      .text = std::move(text), .fontSize = fontSize, .color = color, .raycastTarget = false});
}

struct BoardParts {
  host::RectTransform* icon = nullptr;
  host::UIText* number = nullptr;
  StarCombo* combo = nullptr;
};

// The star board: the icon the stars fly to with the combo bar's multiplier on it, the
// number, and the combo bar along the bottom edge.
BoardParts BuildStarBoard(host::SceneObject& hud, const StarValues& values) {
  // Every offset below is a fraction of the board's height h; only the number and the combo bar
  // also depend on its width.
  const HudRect& r = values.starBoard;
  const float h = r.size.y;
  host::SceneObject& board = Box(hud, "StarBoard", Placed(r));
  Picture(board, "panel", GLASS);

  // The icon ends at 0.06h + 0.86h = 0.92h from the left, which leaves 0.04h before the number's
  // inset of 0.96h.
  const float iconSide = 0.86f * h;
  host::SceneObject& icon = Box(board, "StarIcon",
                                {.anchorMin = {0.0f, 0.5f},
                                 .anchorMax = {0.0f, 0.5f},
                                 .pivot = {0.0f, 0.5f},
                                 .anchoredPosition = {0.06f * h, 0.04f * h},
                                 .sizeDelta = {iconSide, iconSide}});
  Picture(icon, "star", host::Color::White());

  // The bottom inset of 0.14h keeps the number above the combo bar, whose top edge is at 0.05h +
  // 0.07h = 0.12h.
  host::SceneObject& number =
      Box(board, "StarNumber", Inset(0.96f * h, 0.14f * h, 0.08f * h, 0.02f * h));
  host::UIText& numberText = Label(number, "0", 0.58f * h, FIGURE);

  // The bar drains from half full: twice as wide as the part it covers, the board's width.
  const float barWidth = r.size.x - 0.2f * h;
  // A fill amount of BAR_FULL covers exactly barWidth, because the rectangle is barWidth /
  // BAR_FULL wide. On a board of 300 by 100, barWidth is 280 and the covered part runs from 10 to
  // 290. Any larger fill would run past that right margin.
  host::SceneObject& bar = Box(board, "StarComboBar",
                               {.anchorMin = {0.0f, 0.0f},
                                .anchorMax = {0.0f, 0.0f},
                                .pivot = {0.0f, 0.0f},
                                .anchoredPosition = {0.1f * h, 0.05f * h},
                                .sizeDelta = {barWidth / StarCombo::BAR_FULL, 0.07f * h}});
  host::UIImage& barImage =
      bar.AddComponent<host::UIImage>(host::UIImageDef{.color = GOLD,
                                                       .raycastTarget = false,
                                                       .type = host::ImageType::Filled,
                                                       .fillMethod = host::FillMethod::Horizontal,
                                                       .fillAmount = 0.0f});

  // A child of the icon, so it follows it; it hangs over the icon's lower right corner by 0.16h to
  // the right and 0.04h below.
  host::SceneObject& badge = Box(icon, "StarComboText",
                                 {.anchorMin = {1.0f, 0.0f},
                                  .anchorMax = {1.0f, 0.0f},
                                  .pivot = {1.0f, 0.0f},
                                  .anchoredPosition = {0.16f * h, -0.04f * h},
                                  .sizeDelta = {0.56f * h, 0.36f * h}});
  host::UIText& badgeText = Label(badge, "X1", 0.32f * h, BADGE);

  StarCombo& combo = board.AddConfigured<StarCombo>([&](StarCombo& c) {
    c._barImage = &barImage;
    c._comboText = &badgeText;
    c.Combos = values.combos;
  });
  return BoardParts{icon.GetComponent<host::RectTransform>(), &numberText, &combo};
}

struct ComboParts {
  host::RectTransform* base = nullptr;
  host::UIText* text = nullptr;
  host::Slider* slider = nullptr;
};

// The multiplier the next match earns, with the slider that drains while the chain is open.
ComboParts BuildComboSlider(host::SceneObject& hud, const StarValues& values) {
  const HudRect& r = values.comboSlider;
  const float h = r.size.y;
  host::SceneObject& base = Box(hud, "StarComboSlider", Placed(r));
  Picture(base, "panel", GLASS);

  // Anchored to the full height of the panel, so a height delta of 0 means as tall as the panel;
  // only the width of 1.3h is fixed.
  host::SceneObject& label = Box(base, "ComboText",
                                 {.anchorMin = {0.0f, 0.0f},
                                  .anchorMax = {0.0f, 1.0f},
                                  .pivot = {0.0f, 0.5f},
                                  .anchoredPosition = {0.12f * h, 0.0f},
                                  .sizeDelta = {1.3f * h, 0.0f}});
  host::UIText& text = Label(label, "x1", 0.62f * h, FIGURE);

  // The label's margin and width plus a gap of 0.1h: the slider starts at 1.52h. With h = 100 that
  // is 152, and the insets of 34 above and below leave a slider 32 high.
  const float left = 0.12f * h + 1.3f * h + 0.1f * h;
  host::SceneObject& sliderObject =
      Box(base, "ComboSlider", Inset(left, 0.34f * h, 0.22f * h, 0.34f * h));
  Picture(Box(sliderObject, "Background", Inset(0.0f, 0.0f, 0.0f, 0.0f)), "bar", TROUGH);
  // The fill area is inset by this on each side, so a rim of the background stays visible around a
  // full slider. The background is made first to lie beneath the fill.
  const float lip = 0.06f * h;
  host::SceneObject& fillArea = Box(sliderObject, "Fill Area", Inset(lip, lip, lip, lip));
  host::SceneObject& fill = Box(fillArea, "Fill", Inset(0.0f, 0.0f, 0.0f, 0.0f));
  Picture(fill, "panel", GOLD);
  host::Slider& slider = sliderObject.AddComponent<host::Slider>(host::SliderDef{});
  slider.SetFillRect(fill.GetComponent<host::RectTransform>());
  return ComboParts{base.GetComponent<host::RectTransform>(), &text, &slider};
}

// The size is captured by value because the prefab keeps the function and runs it after this call
// has returned.
host::Prefab StarTemplate(float size) {
  return host::Prefab{
      "MovingStar", [size](host::SceneObject& star) {
        star.AddComponent<host::RectTransform>(host::RectTransformDef{.sizeDelta = {size, size}});
        Picture(star, "star", host::Color::White());
        star.AddComponent<MovingStar>();
      }};
}

}  // namespace

HudRect HudRect::FromData(const host::DataReader& data) {
  HudRect r;
  r.anchor = ReadVec2(data, "Anchor");
  // Without a pivot the anchor serves as one: a rectangle anchored at [1, 1] then hangs inward
  // from the top right corner, and its position is the margin from that corner.
  r.pivot = data.Has("Pivot") ? ReadVec2(data, "Pivot") : r.anchor;
  r.position = ReadVec2(data, "Position");
  r.size = ReadVec2(data, "Size");
  // Written as a negated test so that NaN fails too. The builders divide up this size, so it has
  // to be positive.
  if (!(r.size.x > 0.0f) || !(r.size.y > 0.0f)) data.Member("Size").Fail("expected a size above 0");
  return r;
}

StarValues StarValues::FromData(const host::DataReader& document) {
  const host::DataReader data = document.Object("Stars");
  StarValues v;
  for (const host::DataReader& step : data.Array("ComboTimers")) {
    v.comboTimers.push_back({step.String("Name"), ReadSeconds(step.Member("Time"), false)});
  }
  // An empty list is an error of its own, since the loop above would accept it without a word.
  if (v.comboTimers.empty()) data.Member("ComboTimers").Fail("a chain needs at least one step");
  for (const host::DataReader& seconds : data.Array("Combos")) {
    v.combos.push_back(ReadSeconds(seconds, true));
  }
  if (v.combos.empty()) data.Member("Combos").Fail("the combo bar needs at least one step");
  v.starPoolCount = data.Int("StarPoolCount");
  if (v.starPoolCount < 0) data.Member("StarPoolCount").Fail("expected a count of 0 or more");
  v.starSize = data.Float("StarSize", v.starSize);
  v.starBoard = HudRect::FromData(data.Object("StarBoard"));
  v.comboSlider = HudRect::FromData(data.Object("ComboSlider"));
  // A missing member and an explicit null mean the same: no world place, so the slider stays where
  // its own rectangle puts it.
  if (data.Has("ComboSliderPlace") && !data.Member("ComboSliderPlace").IsNull())
    v.comboSliderPlace = data.Vector3("ComboSliderPlace");
  return v;
}

StarParts BuildStars(host::Canvas& hud, const StarValues& values) {
  host::SceneObject& root = hud.GetObject();
  const BoardParts board = BuildStarBoard(root, values);
  const ComboParts combo = BuildComboSlider(root, values);

  host::Transform* place = nullptr;
  // Made outside the canvas, so its position is a point in the world. Without an authored place
  // the pointer stays null and is passed on as such.
  if (values.comboSliderPlace) {
    host::SceneObject& placeObject = host::CreateObject("StarComboPlace");
    placeObject.GetTransform().SetPosition(*values.comboSliderPlace);
    place = &placeObject.GetTransform();
  }
  // Made last in the canvas, so the stars fly over the board and the badge.
  host::SceneObject& stars = Box(root, "FlyingStars", Inset(0.0f, 0.0f, 0.0f, 0.0f));

  // The screen part is added before the counter because the counter's _ui points at it.
  // Camera::Main() is looked up once, here, so the play camera has to exist by now.
  host::SceneObject& system = host::CreateObject("StarSystem");
  GamePlayStarSystemUI& ui = system.AddConfigured<GamePlayStarSystemUI>([&](auto& u) {
    u._comboSlider = combo.slider;
    u._comboText = combo.text;
    u._starBoardText = board.number;
    u._canvas = &hud;
    u._camera = host::Camera::Main();
    u._starTemplate = StarTemplate(values.starSize);
    u.starPoolCount = values.starPoolCount;
    u._starParents = &stars.GetTransform();
    u._starBoard = board.icon;
    u._starComboSliderBase = combo.base;
    u._starComboPlace = place;
  });
  GamePlayStarSystem& counter = system.AddConfigured<GamePlayStarSystem>([&](auto& s) {
    s._ui = &ui;
    s._comboTimers = values.comboTimers;
  });
  return StarParts{&counter, board.combo};
}

StarParts BuildStars(host::Canvas& hud) {
  return BuildStars(hud, host::Resources::Load<StarValues>("scenes/GamePlay"));
}

}  // namespace plumvale
