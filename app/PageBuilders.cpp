/*
 * Turns the layout values of the JSON scenes into screen objects and wires their buttons to the
 * components that act on them. Small readers turn a section into rectangles, alignments and
 * palette colours; small makers for labels, pictures, buttons and whole pages use them; the Build
 * functions join the pieces and hand pointers to them to a page or manager component. Click
 * handlers run long after the build, so they hold pointers to components, and a component must
 * exist before a button can call it, which sets the order of many steps. Pages are built visible
 * and hidden once they are wired.
 */
#include "app/PageBuilders.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/GameScenes.h"
#include "app/PlayHud.h"
#include "core/Informations.h"
#include "core/PowerUpManager.h"
#include "core/SlotsManager.h"
#include "host/Animator.h"
#include "host/AudioSource.h"
#include "host/Button.h"
#include "host/Canvas.h"
#include "host/DataReader.h"
#include "host/Mesh.h"
#include "host/MeshBuilder.h"
#include "host/MeshRenderer.h"
#include "host/RectTransform.h"
#include "host/Resources.h"
#include "host/SceneObject.h"
#include "host/UIImage.h"
#include "host/UIText.h"
#include "host/World.h"
#include "menu/Harvest.h"
#include "menu/HarvestPage.h"
#include "menu/MenuGameSelector.h"
#include "menu/MenuSettings.h"
#include "menu/StarChestMenu.h"
#include "menu/StarChestMenuPage.h"
#include "screens/MusicManager.h"
#include "screens/pages/GameOverPage.h"
#include "screens/pages/GamePlayPages.h"
#include "screens/pages/GameTimePage.h"
#include "screens/pages/HouseAdPage.h"
#include "screens/pages/HouseBannerStrip.h"
#include "screens/pages/IntroPage.h"
#include "screens/pages/Page.h"
#include "screens/pages/PauseSystem.h"
#include "screens/pages/PlayHud.h"
#include "screens/pages/PowerUpShopPage.h"
#include "screens/pages/SecondChancePage.h"
#include "screens/pages/Tutorial.h"
#include "screens/pages/TutorialMode2.h"
#include "screens/pages/TutorialMode2_Hand.h"
#include "screens/pages/WinPage.h"

namespace plumvale {
namespace {

using host::Color;
using host::DataReader;
using host::SceneObject;
using host::Vec2;

// A scene's values as its document: the pages read their sections from it as they build.
struct SceneDocument {
  host::Json document;
  static SceneDocument FromData(const DataReader& data) { return SceneDocument{data.Node()}; }
};

// The values of scene `resource` ("scenes/Menu"), read through the asset cache, which keeps
// the document for the reader.
DataReader SceneValues(const char* resource) {
  // Bound by reference so that the reader is made over the cached document, not over a copy local
  // to this call. The path goes with it so that a reading error can name the file.
  const auto& values = host::Resources::Load<SceneDocument>(resource);
  return DataReader(values.document, host::Resources::PathOf(resource).string());
}

// ---------------------------------------------------------------------------------------------
// Reading the layout. A rectangle is
//   {"Anchor": [x, y], "Pivot": [x, y], "Position": [x, y], "Size": [w, h]}
// in canvas units of the parent; Anchor and Pivot default to the parent's centre, Position to
// [0, 0]. An anchor may also be a span, "AnchorMin" and "AnchorMax" (the size then adds to it).

Vec2 ReadVec2(const DataReader& data) {
  // Exactly two elements are accepted: [10] and [10, 20, 30] both fail. Fail does not return, so
  // the indexing below it is reached only with both numbers there.
  const std::vector<DataReader> e = data.Elements();
  if (e.size() != 2) data.Fail("expected [x, y]");
  return Vec2(e[0].AsFloat(), e[1].AsFloat());
}

// The fallback stands in only for an absent member. One that is there but malformed still fails,
// so a typing error in the layout is not hidden by the default.
Vec2 ReadVec2(const DataReader& data, std::string_view name, const Vec2& fallback) {
  return data.Has(name) ? ReadVec2(data.Member(name)) : fallback;
}

// Every member is optional. {"Size": [200, 80]} alone gives both anchors and the pivot (0.5, 0.5)
// and position (0, 0): a 200 by 80 rectangle centred in its parent.
host::RectTransformDef ReadRect(const DataReader& data) {
  host::RectTransformDef rect;
  // "Anchor" serves as the default of both ends, so a point anchor needs one member. A span should
  // name both ends: with only "AnchorMax": [1, 0.5] the lower end stays at "Anchor", here (0.5,
  // 0.5), and the span covers just the right half.
  const Vec2 anchor = ReadVec2(data, "Anchor", Vec2(0.5f));
  rect.anchorMin = ReadVec2(data, "AnchorMin", anchor);
  rect.anchorMax = ReadVec2(data, "AnchorMax", anchor);
  rect.pivot = ReadVec2(data, "Pivot", Vec2(0.5f));
  rect.anchoredPosition = ReadVec2(data, "Position", Vec2(0.0f));
  rect.sizeDelta = ReadVec2(data, "Size", Vec2(0.0f));
  return rect;
}

// Only the horizontal side can be chosen; the text is in the vertical middle in each case.
host::TextAnchor ReadAlignment(const DataReader& data) {
  const std::string align = data.String("Align", "Center");
  if (align == "Center") return host::TextAnchor::MiddleCenter;
  if (align == "Left") return host::TextAnchor::MiddleLeft;
  if (align == "Right") return host::TextAnchor::MiddleRight;
  // Reached only when "Align" is present, since an absent one reads as "Center" above. That is why
  // Member can be asked for here, and the error points at the wrong value itself. No return
  // follows because Fail does not come back.
  data.Member("Align").Fail("expected \"Left\", \"Center\" or \"Right\"");
}

// The named colours of a screen: {"Text": [r, g, b], "Go": [...], ...}.
class Palette {
 public:
  // The colours are looked up and parsed on request, not here, so a bad entry shows up only when
  // some element asks for it.
  explicit Palette(const DataReader& colours) : colours_(colours) {}
  // The colour `name` of the palette; `where` names the member that asked for it.
  Color Get(const std::string& name, const DataReader& where) const {
    // The error is raised on the element that asked, with the palette's path in the text, so that
    // it names both places: who wanted the colour and where it was looked for.
    if (!colours_.Has(name)) where.Fail("no colour \"" + name + "\" in " + colours_.Path());
    return colours_.Member(name).AsColor();
  }
  // The element's "Color" (a palette name), else `fallback` from the palette.
  Color Of(const DataReader& element, const std::string& fallback) const {
    // The blame goes to the "Color" member when the element has one. Otherwise the fallback name
    // was at fault and there is no such member to point at, so the element as a whole is named.
    return Get(element.String("Color", fallback),
               element.Has("Color") ? element.Member("Color") : element);
  }

 private:
  // Held by value, so a Palette can be made from a temporary reader, as in
  // Palette(hudData.Object("Colors")), and used after that temporary is gone.
  DataReader colours_;
};

// ---------------------------------------------------------------------------------------------
// Building.

SceneObject& UiObject(const std::string& name, SceneObject& parent,
                      const host::RectTransformDef& rect) {
  // The rectangle is added at once, before any picture, text or button, so the components added to
  // the object later find it there. Siblings are built from back to front: what should lie on top
  // is made last.
  SceneObject& object = host::CreateObject(name, &parent.GetTransform());
  object.AddComponent<host::RectTransform>(rect);
  return object;
}

// A rectangle that covers its parent.
host::RectTransformDef Stretched() {
  // With the anchors at the parent's corners, a size of zero means exactly the parent's size,
  // since the size adds to the span. A caller can shrink the result with a negative size, as
  // BuildPowerUpButtons does.
  return host::RectTransformDef{
      .anchorMin = Vec2(0.0f), .anchorMax = Vec2(1.0f), .sizeDelta = Vec2(0.0f)};
}

// The canvas is an object without a parent. The common settings come from ScreenCanvas, so that a
// canvas made here differs from its fellows only in name and sort order.
host::Canvas& MakeCanvas(const std::string& name, int sortOrder) {
  SceneObject& object = host::CreateObject(name);
  return object.AddComponent<host::Canvas>(ScreenCanvas(sortOrder));
}

// A text element: its rectangle, "FontSize", optional "Align" and "Text".
host::UIText& Label(const std::string& name, SceneObject& parent, const DataReader& data,
                    const Color& color) {
  // "FontSize" has no default and must be given. "Text" may be left out for labels whose words a
  // component writes while the game runs, such as a price or a count.
  SceneObject& object = UiObject(name, parent, ReadRect(data));
  return object.AddComponent<host::UIText>(host::UITextDef{.text = data.String("Text", ""),
                                                           .fontSize = data.Float("FontSize"),
                                                           .color = color,
                                                           .alignment = ReadAlignment(data)});
}

// A picture that lets the pointer through.
host::UIImage& Picture(const std::string& name, SceneObject& parent, const DataReader& data,
                       const std::string& sprite, const Color& color = Color::White()) {
  // With raycastTarget off, a coin, glyph or glow laid over a button does not take the press meant
  // for the button below it.
  SceneObject& object = UiObject(name, parent, ReadRect(data));
  return object.AddComponent<host::UIImage>(
      host::UIImageDef{.sprite = sprite, .color = color, .raycastTarget = false});
}

// A large labelled button: its rectangle, "Text", "FontSize" and a palette "Color" for its face.
host::Button& PageButton(const std::string& name, SceneObject& parent, const DataReader& data,
                         const Palette& palette, std::function<void()> onClick) {
  // The rectangle, face and text settings all come from the one section `data`. The button is
  // returned so that a caller can put more on its object, such as a price or a close glyph.
  // PageBot finds some of these buttons by their object name ("Buy", "GiveUp", "Continue", "Play",
  // "Close", "Ok", "Clear", "CloseAd"), so a renamed one also has to be renamed there.
  SceneObject& object = UiObject(name, parent, ReadRect(data));
  object.AddComponent<host::UIImage>(
      host::UIImageDef{.sprite = "button", .color = palette.Of(data, "Go")});
  auto& button = object.AddComponent<host::Button>();
  button.OnClick.Add(std::move(onClick));
  // A button without "Text", such as one that shows a glyph, gets no label object and then needs
  // neither "FontSize" nor the "ButtonText" colour.
  if (data.Has("Text")) {
    // Over the whole face, or in the rectangle "Label" (beside a price, say).
    const host::RectTransformDef rect =
        data.Has("Label") ? ReadRect(data.Object("Label")) : Stretched();
    SceneObject& label = UiObject("Label", object, rect);
    label.AddComponent<host::UIText>(host::UITextDef{.text = data.String("Text"),
                                                     .fontSize = data.Float("FontSize"),
                                                     .color = palette.Get("ButtonText", data)});
  }
  return button;
}

// The parts every page has: the root covering the screen with its page component, the dim
// that catches the pointer, and the panel ("Panel": its rectangle) that the content goes on.
struct PageParts {
  // The pieces that a builder still needs after MakePage. They point into the object tree and own
  // nothing.
  SceneObject* root = nullptr;
  SceneObject* panel = nullptr;
  host::UIText* title = nullptr;  // when the page has a "Title"
};

// P has to derive from Page or at least offer its DimAnimator and PageAnimator. The caller adds
// the content to parts.panel, fills the page's own fields and then hides the page. The name
// matters beyond the tree: PageBot looks up several pages by it, for example "WinPage" and
// "IntroPage".
template <class P>
std::pair<P*, PageParts> MakePage(const std::string& name, host::Canvas& canvas,
                                  const DataReader& data, const Palette& palette,
                                  bool unscaledTime = false) {
  PageParts parts;
  parts.root = &UiObject(name, canvas.GetObject(), Stretched());
  P& page = parts.root->AddComponent<P>();
  // The dim is built before the panel, so the panel and its buttons lie over it. Its image keeps
  // the default pointer setting, unlike Picture, which is how it stops presses from reaching what
  // is behind the page.
  SceneObject& dim = UiObject("Dim", *parts.root, Stretched());
  dim.AddComponent<host::UIImage>(host::UIImageDef{.color = palette.Get("Dim", data)});
  // One setting for both animators, so that the dim and the panel move on the same clock. With
  // scaled time, a page shown while the game is stopped would stay at the first frame of its
  // opening.
  const host::AnimatorDef clock{.unscaledTime = unscaledTime};
  page.DimAnimator = &dim.AddComponent<host::Animator>("PageDim", clock);
  parts.panel = &UiObject("Panel", *parts.root, ReadRect(data.Object("Panel")));
  parts.panel->AddComponent<host::UIImage>(
      host::UIImageDef{.sprite = "panel", .color = palette.Get("Panel", data)});
  page.PageAnimator = &parts.panel->AddComponent<host::Animator>("Page", clock);
  // Without a "Title", parts.title stays null. The win, game over, shop and intro builders pass it
  // on unchecked as the page's text field, so their sections should have one.
  if (data.Has("Title"))
    parts.title = &Label("Title", *parts.panel, data.Object("Title"), palette.Get("Text", data));
  return {&page, parts};
}

// A coin and a price beside it, on a button or a panel: "Coin" and "Price" rectangles.
host::UIText& CoinPrice(SceneObject& parent, const DataReader& data, const Color& color) {
  // Both rectangles are looked up in `data` but placed relative to `parent`, so the section has to
  // describe places inside that parent. The price text is returned because the page writes the
  // number.
  Picture("Coin", parent, data.Object("Coin"), "coin");
  return Label("Price", parent, data.Object("Price"), color);
}

// ---------------------------------------------------------------------------------------------
// The play screen.

struct Hud {
  // What BuildHud hands on to the page builders: the win page starts its coins from points on the
  // HUD, and the pause page needs the system that its buttons call.
  GameTimePage* clock = nullptr;
  host::RectTransform* clockIcon = nullptr;  // where the time bonus's coins leave from
  host::RectTransform* starPoint = nullptr;  // where the star bonus's coins leave from
  PauseSystem* pause = nullptr;
  SceneObject* pauseButton = nullptr;
};

// Works from the leaves up: texts and pictures are made first, then the component that holds
// pointers to them. The lambdas given to AddConfigured capture locals by reference, so they are
// good only during that call and must not be kept.
Hud BuildHud(host::Canvas& canvas, const DataReader& data, const Palette& palette) {
  Hud hud;
  SceneObject& top = canvas.GetObject();
  const Color text = palette.Get("Text", data);

  const DataReader chipData = data.Object("Chip");
  // The chip is a plate for showing values and has nothing to tap, so it lets the pointer through
  // to the board behind it.
  SceneObject& chip = UiObject("Chip", top, ReadRect(chipData));
  chip.AddComponent<host::UIImage>(host::UIImageDef{
      .sprite = "panel", .color = palette.Of(chipData, "Chip"), .raycastTarget = false});

  // The clock: its own object, hidden until the session opens it.
  const DataReader clockData = data.Object("Clock");
  SceneObject& clockObject = UiObject("GameTimePage", chip, ReadRect(clockData));
  hud.clockIcon =
      &Picture("Icon", clockObject, data.Object("ClockIcon"), "clock").GetRectTransform();
  host::UIText& clockText = Label("Time", clockObject, data.Object("ClockText"), text);
  // The animator sits on the text's own object, so "Dance" moves the digits and leaves the icon
  // still. It is fetched again with GetComponent below to fill MoveTextAnimator.
  clockText.GetObject().AddComponent<host::Animator>("Dance");
  SceneObject& bonus = UiObject("GoldenBonus", clockObject, ReadRect(data.Object("ClockBonus")));
  bonus.AddComponent<host::UIImage>(host::UIImageDef{
      .sprite = "glow", .color = palette.Get("Bonus", data), .raycastTarget = false});
  hud.clock = &clockObject.AddConfigured<GameTimePage>([&](GameTimePage& page) {
    page.GoldenTimeText = &clockText;
    page.GoldenBonusObj = &bonus;
    page.MoveTextAnimator = clockText.GetObject().GetComponent<host::Animator>();
  });

  SceneObject& moves = UiObject("Moves", chip, ReadRect(data.Object("Moves")));
  Picture("Icon", moves, data.Object("MovesIcon"), "hand");
  host::UIText& movesText = Label("Count", moves, data.Object("MovesText"), text);
  host::UIText& levelText = Label("Level", chip, data.Object("LevelText"), text);
  // PlayHud sits on the chip, above both the clock and the moves, so it goes on working while
  // either of these is hidden.
  chip.AddConfigured<PlayHud>([&](PlayHud& h) {
    h.LevelText = &levelText;
    h.MovesObj = &moves;
    h.MovesText = &movesText;
    h.Clock = clockObject.GetComponent<host::RectTransform>();
    // Read through Member without a fallback: this position has to be in the data, unlike the
    // "Position" of an ordinary rectangle.
    h.ClockAlonePosition = ReadVec2(data.Member("ClockAlonePosition"));
  });

  // The pause area and its button; the page itself is built with the other pages.
  SceneObject& area = UiObject("PauseArea", top, Stretched());
  const DataReader buttonData = data.Object("PauseButton");
  hud.pauseButton = &UiObject("PauseButton", area, ReadRect(buttonData));
  hud.pauseButton->AddComponent<host::UIImage>(
      host::UIImageDef{.sprite = "button", .color = palette.Of(buttonData, "Pause")});
  auto& button = hud.pauseButton->AddComponent<host::Button>();
  Picture("Icon", *hud.pauseButton, data.Object("PauseIcon"), "pause");
  // The system has an object of its own outside the canvas, so hiding the HUD or the pause page
  // does not switch it off. _pausePageObject and _page are still unset here; BuildPausePage fills
  // them.
  hud.pause = &host::CreateObject("PauseSystem").AddConfigured<PauseSystem>([&](PauseSystem& p) {
    p._parentObject = &area;
    p._pauseButtonObject = hud.pauseButton;
  });
  // The handler copies the pointer out of `hud`. Capturing `hud` by reference would leave it
  // pointing at a local that is gone once this function returns.
  button.OnClick.Add([pause = hud.pause] { pause->Pause(); });

  // A bare rectangle without a picture: only its place on the screen counts.
  hud.starPoint = UiObject("StarPoint", top, ReadRect(data.Object("StarPoint")))
                      .GetComponent<host::RectTransform>();
  return hud;
}

// One power-up's corner of the HUD: its button (face, picture, stock badge) and its locked plate.
struct PowerUpCorner {
  // `button` and `locked` share one place on the screen, and each is a separate object, so the
  // manager can show one and hide the other.
  SceneObject* button = nullptr;
  host::UIImage* image = nullptr;
  host::UIText* count = nullptr;
  SceneObject* locked = nullptr;
  host::UIText* level = nullptr;
};

// `data` holds what the corners have in common (icon, badge, count, lock, colours), and `place`
// holds what is this one's own: its rectangle and an optional "Color". Lamp and Tornado thus pass
// the same `data` with different places.
PowerUpCorner BuildPowerUpCorner(const std::string& name, SceneObject& parent,
                                 const DataReader& data, const DataReader& place,
                                 const Palette& palette, std::function<void()> onClick) {
  PowerUpCorner corner;
  const Color text = palette.Get("Text", data);
  corner.button = &UiObject(name + "Button", parent, ReadRect(place));
  corner.button->AddComponent<host::UIImage>(
      host::UIImageDef{.sprite = "button", .color = palette.Of(place, "PowerUp")});
  corner.button->AddComponent<host::Button>().OnClick.Add(std::move(onClick));
  corner.image = &Picture("Icon", *corner.button, data.Object("Icon"), "");
  SceneObject& badge = UiObject("Badge", *corner.button, ReadRect(data.Object("Badge")));
  badge.AddComponent<host::UIImage>(host::UIImageDef{
      .sprite = "circle", .color = palette.Get("Badge", data), .raycastTarget = false});
  // The count is a child of the badge, so its rectangle is relative to the badge and it disappears
  // along with it.
  corner.count = &Label("Count", badge, data.Object("Count"), text);

  // Made from the same `place` as the button, so it covers it exactly. It has no Button component,
  // and its images let the pointer through.
  corner.locked = &UiObject(name + "Locked", parent, ReadRect(place));
  corner.locked->AddComponent<host::UIImage>(host::UIImageDef{
      .sprite = "button", .color = palette.Get("Locked", data), .raycastTarget = false});
  Picture("Lock", *corner.locked, data.Object("Lock"), "lock", palette.Get("LockIcon", data));
  corner.level = &Label("Level", *corner.locked, data.Object("LevelText"), text);
  return corner;
}

// Joins the page and the system in both directions: the buttons call the system, and the system
// receives the page to show and hide. BuildHud must have made the system before this.
void BuildPausePage(host::Canvas& canvas, const DataReader& data, const Palette& palette,
                    PauseSystem& pause) {
  // Its animations play while game time stands still.
  auto [page, parts] = MakePage<Page>("PausePage", canvas, data, palette, true);
  // The handlers outlive this call, so they copy a pointer to the system. It has to live as long
  // as the buttons do.
  PauseSystem* system = &pause;
  PageButton("Resume", *parts.panel, data.Object("Resume"), palette,
             [system] { system->OnResumeClick(); });
  PageButton("Restart", *parts.panel, data.Object("Restart"), palette,
             [system] { system->OnResetClick(); });
  PageButton("Menu", *parts.panel, data.Object("Menu"), palette,
             [system] { system->OnMenuClick(); });
  // The root is stored, not the panel, so that switching it takes the dim along.
  pause._pausePageObject = parts.root;
  pause._page = page;
}

// Needs the finished Hud, because the coins of the win page fly from places on it: the clock icon
// for the time bonus and the star point for the star bonus.
WinPage& BuildWinPage(host::Canvas& canvas, const DataReader& data, const Palette& palette,
                      const Hud& hud) {
  auto [page, parts] = MakePage<WinPage>("WinPage", canvas, data, palette);
  const Color text = palette.Get("Text", data);
  // Everything about the reward hangs below this one object, so the page can show or hide it as a
  // whole through CoinObj. The golden glow is made before the coin and the number so that it lies
  // behind them.
  SceneObject& coins = UiObject("Coins", *parts.panel, ReadRect(data.Object("Coins")));
  SceneObject& golden = UiObject("Golden", coins, ReadRect(data.Object("Golden")));
  golden.AddComponent<host::UIImage>(host::UIImageDef{
      .sprite = "glow", .color = palette.Get("Bonus", data), .raycastTarget = false});
  // "Coin" and "Price" are read from the page's own section, while the rectangles are relative to
  // the "Coins" object.
  host::UIText& number = CoinPrice(coins, data, text);
  page->LevelText = parts.title;
  page->CoinObj = &coins;
  page->GoldenCoinObj = &golden;
  page->CoinText = &number;
  // Animates only the number. The coin picture is a sibling and stays still.
  page->CoinValueAnimator = &number.GetObject().AddComponent<host::Animator>("CoinValue");
  page->CoinRewardStartPos = &number.GetRectTransform();
  page->MovesCoinPos = hud.clockIcon;
  page->_starPoint = hud.starPoint;
  page->MoveBoard = hud.clock;
  WinPage* win = page;
  PageButton("Continue", *parts.panel, data.Object("Continue"), palette,
             [win] { win->OnButtonClick(); });
  return *page;
}

GameOverPage& BuildGameOverPage(host::Canvas& canvas, const DataReader& data,
                                const Palette& palette) {
  auto [page, parts] = MakePage<GameOverPage>("GameOverPage", canvas, data, palette);
  GameOverPage* gameOver = page;
  page->LevelText = parts.title;
  Label("Message", *parts.panel, data.Object("Message"), palette.Get("Text", data));
  const DataReader clearData = data.Object("Clear");
  // The button is kept in a variable because its price goes onto it afterwards: CoinPrice reads
  // "Coin" and "Price" from inside the "Clear" section.
  host::Button& clear = PageButton("Clear", *parts.panel, clearData, palette,
                                   [gameOver] { gameOver->OnCleatSlotClick(); });
  page->ClearButtonPriceText =
      &CoinPrice(clear.GetObject(), clearData, palette.Get("ButtonText", data));
  // On this page OnButtonClick is the way out. On the second-chance pages and in the shop the
  // method of that name is the purchase, so check the page's class before wiring a button by
  // analogy.
  PageButton("GiveUp", *parts.panel, data.Object("GiveUp"), palette,
             [gameOver] { gameOver->OnButtonClick(); });
  return *page;
}

// One layout for both offers, moves and time. P needs the fields IconImage, CountText and
// BuyButtonText and the methods OnButtonClick (buy) and OnCloseButtonClick (give up). `name` has
// to match what PageBot looks for, "OutOfMovesPage" or "OutOfTimePage".
template <class P>
P& BuildSecondChancePage(const std::string& name, host::Canvas& canvas, const DataReader& data,
                         const Palette& palette) {
  auto [page, parts] = MakePage<P>(name, canvas, data, palette);
  P* chance = page;
  const Color text = palette.Get("Text", data);
  // The moves page's icon comes from the economy table when the page opens; a glyph icon may
  // be tinted with a palette "Color".
  const DataReader icon = data.Object("Icon");
  // Has("Color") is asked first, so the fallback passed to Of is never looked up in the palette.
  // An icon without "Color" is drawn with white.
  page->IconImage = &Picture("Icon", *parts.panel, icon, icon.String("Sprite", ""),
                             icon.Has("Color") ? palette.Of(icon, "") : Color::White());
  page->CountText = &Label("Count", *parts.panel, data.Object("Count"), text);
  Label("Caption", *parts.panel, data.Object("Caption"), text);
  const DataReader buyData = data.Object("Buy");
  host::Button& buy =
      PageButton("Buy", *parts.panel, buyData, palette, [chance] { chance->OnButtonClick(); });
  // Uses the "ButtonText" colour, like the button's own label, since the price stands on the
  // button's face and not on the panel.
  page->BuyButtonText = &CoinPrice(buy.GetObject(), buyData, palette.Get("ButtonText", data));
  PageButton("GiveUp", *parts.panel, data.Object("GiveUp"), palette,
             [chance] { chance->OnCloseButtonClick(); });
  return *page;
}

PowerUpShopPage& BuildPowerUpShopPage(host::Canvas& canvas, const DataReader& data,
                                      const Palette& palette) {
  auto [page, parts] = MakePage<PowerUpShopPage>("PowerUpShopPage", canvas, data, palette);
  PowerUpShopPage* shop = page;
  const Color text = palette.Get("Text", data);
  // The picture, name, description, pack size and price come from the economy table when the
  // page opens.
  page->TitleText = parts.title;
  page->IconImage = &Picture("Icon", *parts.panel, data.Object("Icon"), "");
  page->CountText = &Label("Count", *parts.panel, data.Object("Count"), text);
  page->DescText = &Label("Desc", *parts.panel, data.Object("Desc"), text);
  const DataReader buyData = data.Object("Buy");
  host::Button& buy =
      PageButton("Buy", *parts.panel, buyData, palette, [shop] { shop->OnButtonClick(); });
  page->BuyButtonText = &CoinPrice(buy.GetObject(), buyData, palette.Get("ButtonText", data));
  const DataReader closeData = data.Object("Close");
  // This button shows a glyph in place of words. The "Icon" rectangle is read from inside the
  // "Close" section because it is relative to the button.
  host::Button& close =
      PageButton("Close", *parts.panel, closeData, palette, [shop] { shop->OnCloseButtonClick(); });
  Picture("Icon", close.GetObject(), closeData.Object("Icon"), "close");
  return *page;
}

// Every page starts hidden.
void HideAll(std::initializer_list<Page*> pages) {
  // Hiding is left until the builders are done, so no page is hidden before its animators and
  // fields are set. The list takes Page pointers, so what is passed has to derive from Page.
  for (Page* page : pages) page->Hide();
}

}  // namespace

// The order matters: the HUD comes first because the pause page needs its system and the win page
// its points, then the pages, and last GamePlayPages, which collects pointers to them all. The HUD
// and the pages have separate "Colors" sections, so the same name may be a different colour in
// each.
PlayPages& BuildPlayPages(host::Canvas& hudCanvas) {
  const DataReader scene = SceneValues("scenes/GamePlay");
  const DataReader hudData = scene.Object("Hud");
  const Hud hud = BuildHud(hudCanvas, hudData, Palette(hudData.Object("Colors")));
  hud.clock->Hide();

  const DataReader data = scene.Object("Pages");
  const Palette palette(data.Object("Colors"));
  // The pages get their own canvas, and its sort order places them relative to the HUD's canvas,
  // which the caller supplies.
  host::Canvas& canvas = MakeCanvas("PlayPages", data.Int("SortOrder"));
  BuildPausePage(canvas, data.Object("PausePage"), palette, *hud.pause);
  WinPage& win = BuildWinPage(canvas, data.Object("WinPage"), palette, hud);
  GameOverPage& gameOver = BuildGameOverPage(canvas, data.Object("GameOverPage"), palette);
  auto& moves = BuildSecondChancePage<OutOfMovesPage>("OutOfMovesPage", canvas,
                                                      data.Object("OutOfMovesPage"), palette);
  auto& time = BuildSecondChancePage<OutOfTimePage>("OutOfTimePage", canvas,
                                                    data.Object("OutOfTimePage"), palette);
  PowerUpShopPage& shop = BuildPowerUpShopPage(canvas, data.Object("PowerUpShopPage"), palette);
  // hud.pause->_page is set only by BuildPausePage, so this line has to come after that call.
  HideAll({hud.pause->_page, &win, &gameOver, &moves, &time, &shop});

  return host::CreateObject("GamePlayPages").AddConfigured<GamePlayPages>([&](GamePlayPages& p) {
    p._gameTimePage = hud.clock;
    p._winPage = &win;
    p._gameOverPage = &gameOver;
    p._outOfMovesPage = &moves;
    p._outOfTimePage = &time;
    p._pauseSystem = hud.pause;
    p._powerUpShopPage = &shop;
  });
}

namespace {

// ---------------------------------------------------------------------------------------------
// The lessons.

// A lesson's page: a panel ("Panel") with an optional "Title" and its "Text". A banner lets the
// pointer through to the board; a page with a button holds the game itself.
SceneObject& LessonPage(const std::string& name, SceneObject& parent, const DataReader& data,
                        const Palette& palette, bool catchesPointer) {
  // Lighter than MakePage: no dim and no Page component. The lesson's own component switches the
  // panel on and off, which is why it starts inactive here and is not closed with Hide.
  SceneObject& panel = UiObject(name, parent, ReadRect(data.Object("Panel")));
  panel.AddComponent<host::UIImage>(host::UIImageDef{
      .sprite = "panel", .color = palette.Get("Panel", data), .raycastTarget = catchesPointer});
  if (data.Has("Title")) Label("Title", panel, data.Object("Title"), palette.Get("Title", data));
  Label("Text", panel, data.Object("Text"), palette.Get("Text", data));
  panel.AddComponent<host::Animator>("Page");  // pops in each time it shows
  panel.SetActive(false);
  return panel;
}

// A picture that follows an item: its rectangle (the pivot is the point over the item), sprite
// "Sprite", palette "Color" and looping animation "Controller".
host::RectTransform& Follower(const std::string& name, SceneObject& parent, const DataReader& data,
                              const Palette& palette) {
  // The same section gives the rectangle, the sprite and the animation. "Sprite" and "Controller"
  // have no default and must be present. Picture lets the pointer through, so the item under the
  // glow or the hand can still be picked.
  host::UIImage& picture =
      Picture(name, parent, data, data.String("Sprite"), palette.Of(data, "Text"));
  picture.GetObject().AddComponent<host::Animator>(data.String("Controller"));
  picture.GetObject().SetActive(false);
  // The rectangle is returned because the lesson moves it; the object can be reached from it for
  // switching on and off.
  return picture.GetRectTransform();
}

// A bright rim just under the slot bar's ground, a margin wider all round: the bar lit up.
host::SceneObject* SlotsHighlight(const SlotsManager* slots, const DataReader& data) {
  // Each step may come up empty: no slots manager, no ground, no mesh renderer or no mesh. The
  // result is then null, and the lesson has no highlight to switch on.
  host::SceneObject* ground = slots != nullptr ? slots->Ground.Get() : nullptr;
  const host::MeshRenderer* groundMesh =
      ground != nullptr ? ground->GetComponent<host::MeshRenderer>() : nullptr;
  if (groundMesh == nullptr || groundMesh->GetMesh() == nullptr) return nullptr;
  const host::Bounds bar = groundMesh->GetMesh()->bounds;
  const float margin = data.FloatIn("Margin", 0.0f, 10.0f);
  // The margin counts twice because it is added on both sides. With a bar of size (6, 0.2, 1.2)
  // and a margin of 0.1 the rim is (6.2, 0.18, 1.4). The ground has to be thicker than 0.02 for
  // the height to stay positive.
  const host::Vec3 size = bar.Size() + host::Vec3(2.0f * margin, -0.02f, 2.0f * margin);
  // A child of the ground because the mesh bounds are in the ground's local space: the rim then
  // shares its position, turn and scale.
  SceneObject& rim = host::CreateObject("SlotsHighlight", &ground->GetTransform());
  // Lowering the centre by 0.02 puts the rim's top 0.03 under the bar's top. For a bar from -0.1
  // to 0.1 the rim runs from -0.11 to 0.07, so the two upper faces never coincide and only the
  // margin shows from above.
  rim.GetTransform().SetLocalPosition(bar.center - host::Vec3(0.0f, 0.02f, 0.0f));
  rim.AddComponent<host::MeshRenderer>(host::MeshRendererDef{
      .mesh = host::MeshBuilder::Share(host::MeshBuilder::Box(size), "SlotsHighlight"),
      .color = data.Member("Color").AsColor()});
  rim.SetActive(false);
  return &rim;
}

// The mode button: one press switches the mode; its two halves show which one is on.
MenuGameSelector& BuildModeSelector(host::Canvas& map, const DataReader& data) {
  // The colours of this widget are written directly in its section, not named from a palette.
  SceneObject& root = UiObject("ModeSelector", map.GetObject(), ReadRect(data.Object("Button")));
  root.AddComponent<host::UIImage>(
      host::UIImageDef{.sprite = "panel", .color = data.Member("FrameColor").AsColor()});
  auto& button = root.AddComponent<host::Button>();
  const Color active = data.Member("ActiveColor").AsColor();
  // One name gives three members: "Normal" reads "Normal", "NormalIcon" and "NormalText", the last
  // two relative to the half. The halves let the pointer through, so a press on either lands on
  // the root's button. Both start in the active colour; the selector has both colours to tell them
  // apart.
  const auto half = [&](const std::string& name, const std::string& icon) -> host::UIImage& {
    SceneObject& object = UiObject(name, root, ReadRect(data.Object(name)));
    auto& image = object.AddComponent<host::UIImage>(
        host::UIImageDef{.color = active, .raycastTarget = false});
    Picture("Icon", object, data.Object(name + "Icon"), icon);
    Label("Text", object, data.Object(name + "Text"), Color::White());
    return image;
  };
  host::UIImage& normal = half("Normal", "hole");
  host::UIImage& tripple = half("Tripple", "slot");
  auto& selector = root.AddConfigured<MenuGameSelector>([&](MenuGameSelector& s) {
    s.NormalImage = &normal;
    s.TrippleImage = &tripple;
    s.ActiveSprite = data.String("ActiveSprite");
    s.DeactiveSprite = data.String("DeactiveSprite");
    s.ActiveColor = active;
    s.DeactiveColor = data.Member("DeactiveColor").AsColor();
  });
  // The capture refers to the component itself, not to a local. It sits on the same object as the
  // button, so the two live equally long.
  button.OnClick.Add([&selector] { selector.OnClickButton(); });
  return selector;
}

}  // namespace

// Builds the lessons of both modes, whichever level is played; the components decide what to show.
// `slots` may be null, and then only the highlight is missing. The pair and the hand go back in
// `parts`, while PageBot finds the triple-mode lesson by its object name, "TutorialMode2".
PlayTutorialParts BuildPlayTutorials(const SlotsManager* slots) {
  const DataReader scene = SceneValues("scenes/GamePlay");
  const DataReader data = scene.Object("Tutorials");
  const Palette palette(data.Object("Colors"));
  host::Canvas& canvas = MakeCanvas("Tutorials", data.Int("SortOrder"));
  SceneObject& top = canvas.GetObject();
  PlayTutorialParts parts;

  // Mode Normal: banners over the board and a glow on the item to pick next.
  SceneObject& pair = UiObject("Tutorial", top, Stretched());
  // Made before the two banners, so that a banner lies over the glow where they meet.
  host::RectTransform& glow = Follower("Glow", pair, data.Object("Glow"), palette);
  SceneObject& first = LessonPage("FirstPage", pair, data.Object("FirstPage"), palette, false);
  SceneObject& second = LessonPage("SecondPage", pair, data.Object("SecondPage"), palette, false);
  // The lesson gets the glow twice, as an object to switch and as a rectangle to move.
  parts.pair = &pair.AddConfigured<Tutorial>([&](Tutorial& t) {
    t.FirstPage = &first;
    t.SecondPage = &second;
    t.ObjectGlowObj = &glow.GetObject();
    t.ObjectGlowRect = &glow;
    t.MyCanvas = &canvas;
  });

  // The hand of the first triple level, under the lesson's pages.
  SceneObject& hand = UiObject("TutorialMode2_Hand", top, Stretched());
  host::RectTransform& finger = Follower("Hand", hand, data.Object("Hand"), palette);
  parts.hand = &hand.AddConfigured<TutorialMode2_Hand>([&](TutorialMode2_Hand& h) {
    h.Hand = &finger;
    h.MyCanvas = &canvas;
  });

  // Mode Tripple: two pages with an OK each, the first group outlined, then the bar lit.
  SceneObject& triple = UiObject("TutorialMode2", top, Stretched());
  // Added before its pages, unlike the lessons above, because the OK buttons need a pointer to it.
  // Its fields are filled only further down, so it must not depend on them at the moment it is
  // added.
  TutorialMode2& lesson = triple.AddComponent<TutorialMode2>();
  TutorialMode2* mode2 = &lesson;
  const DataReader firstData = data.Object("Mode2FirstPage");
  // The pages of this lesson catch the pointer, since they have an OK button to be answered before
  // play goes on.
  SceneObject& page1 = LessonPage("FirstPageObj", triple, firstData, palette, true);
  PageButton("Ok", page1, firstData.Object("Ok"), palette, [mode2] { mode2->FirstPageOkClick(); });
  const DataReader secondData = data.Object("Mode2SecondPage");
  SceneObject& page2 = LessonPage("SecondPageObj", triple, secondData, palette, true);
  PageButton("Ok", page2, secondData.Object("Ok"), palette, [mode2] { mode2->SecondPageOk(); });
  lesson.FirstPageObj = &page1;
  lesson.SecondPageObj = &page2;
  lesson.SlotsHighlight = SlotsHighlight(slots, data.Object("SlotsHighlight"));
  lesson.FirstPageDelay = data.FloatIn("Mode2FirstPageDelay", 0.0f, 60.0f);
  lesson.OutlineColor = palette.Get("Outline", data);
  lesson.OutlineWidth = data.FloatIn("Mode2OutlineWidth", 0.0f, 100.0f);
  return parts;
}

// `bottomBand` is the height, in canvas units, of the strip to keep free at the bottom of the
// screen. With 0 the area is the whole canvas.
PowerUpManager& BuildPowerUpButtons(host::Canvas& hudCanvas, float bottomBand) {
  const DataReader scene = SceneValues("scenes/GamePlay");
  const DataReader data = scene.Object("Hud").Object("PowerUps");
  const Palette palette(data.Object("Colors"));
  // The screen above the banner's band: the corners are its corners.
  host::RectTransformDef above = Stretched();
  // With the pivot in the middle, shrinking by the band and moving up by half of it keeps the top
  // edge in place. On a canvas 1920 high with a band of 160, the height becomes 1760 and the
  // centre rises by 80, so the area runs from 160 to 1920.
  above.anchoredPosition = Vec2(0.0f, bottomBand / 2.0f);
  above.sizeDelta = Vec2(0.0f, -bottomBand);
  SceneObject& area = UiObject("PowerUps", hudCanvas.GetObject(), above);
  // Comes before the corners because their click handlers call it; it receives its pointers to
  // them afterwards.
  PowerUpManager& manager = area.AddComponent<PowerUpManager>();
  PowerUpManager* buttons = &manager;
  const PowerUpCorner lamp = BuildPowerUpCorner("Lamp", area, data, data.Object("Lamp"), palette,
                                                [buttons] { buttons->OnLampClick(); });
  const PowerUpCorner tornado =
      BuildPowerUpCorner("Tornado", area, data, data.Object("Tornado"), palette,
                         [buttons] { buttons->OnTornadoClick(); });
  // The corner structs last only for this call, so the manager takes over each pointer it needs.
  manager.LampButtonObj = lamp.button;
  manager.LampImage = lamp.image;
  manager.LampCountText = lamp.count;
  manager.LampLockedObj = lamp.locked;
  manager.LampLevelText = lamp.level;
  manager.TornadoButtonObj = tornado.button;
  manager.TornadoImage = tornado.image;
  manager.TornadoCountText = tornado.count;
  manager.TornadoLockedObj = tornado.locked;
  manager.TornadoLevelText = tornado.level;
  // Until the session sets them up for its level, neither is offered.
  manager.Refresh();
  return manager;
}

HouseAdPage& BuildHouseAdPage() {
  const DataReader data = SceneValues("scenes/Core").Object("HouseAds");
  const Palette palette(data.Object("Colors"));
  // The accepted range is 31 to 99, which keeps the ad's canvas above any canvas whose order is 30
  // or less.
  host::Canvas& canvas = MakeCanvas("HouseAdCanvas", data.IntIn("SortOrder", 31, 99));
  // The canvas has no parent, and the whole ad hangs below it, so this one call keeps all of it
  // through a scene change.
  host::DontDestroyOnLoad(canvas.GetObject());
  // The component sits on the canvas and not on the content that it shows and hides. It therefore
  // stays active while no ad is up.
  HouseAdPage& page = canvas.GetObject().AddComponent<HouseAdPage>();
  // The dim covers the screen and takes every press: nothing under the ad is reachable.
  SceneObject& content = UiObject("HouseAdPage", canvas.GetObject(), Stretched());
  content.AddComponent<host::UIImage>(host::UIImageDef{.color = palette.Get("Dim", data)});
  SceneObject& panel = UiObject("Panel", content, ReadRect(data.Object("Panel")));
  panel.AddComponent<host::UIImage>(
      host::UIImageDef{.sprite = "panel", .color = palette.Get("Panel", data)});
  // Glow and star share the "Picture" rectangle. The glow is made first so that it shines from
  // behind the star.
  Picture("Glow", panel, data.Object("Picture"), "glow", palette.Get("Glow", data));
  Picture("Picture", panel, data.Object("Picture"), "star");
  page.Kind = &Label("Kind", panel, data.Object("Kind"), palette.Get("Kind", data));
  page.Title = &Label("Title", panel, data.Object("Title"), palette.Get("Text", data));
  page.Body = &Label("Body", panel, data.Object("Body"), palette.Get("Text", data));
  page.Countdown = &Label("Countdown", panel, data.Object("Countdown"), palette.Get("Text", data));
  host::UIImage& track =
      Picture("Track", panel, data.Object("Track"), "panel", palette.Get("Track", data));
  page.Track = &track.GetObject();
  // The bar has the full size of the track, and its progress is shown by the fill, not by its
  // width: at a fill of 0.25 a quarter of it is drawn. It starts at 0, which is empty. As a child
  // of the track it is hidden together with it.
  SceneObject& bar = UiObject("Progress", track.GetObject(), Stretched());
  page.Progress =
      &bar.AddComponent<host::UIImage>(host::UIImageDef{.sprite = "panel",
                                                        .color = palette.Get("Bar", data),
                                                        .raycastTarget = false,
                                                        .type = host::ImageType::Filled,
                                                        .fillAmount = 0.0f});
  HouseAdPage* ad = &page;
  // The object is stored, not the Button, so that the page can keep the whole button out of sight
  // until closing is allowed. PageBot presses it under the name "CloseAd", below the canvas
  // object.
  page.CloseButton = &PageButton("CloseAd", panel, data.Object("Close"), palette, [ad] {
                        ad->OnCloseClick();
                      }).GetObject();
  page.Content = &content;
  // Switched off only after the parts are in place. The canvas and the page component stay active.
  content.SetActive(false);
  return page;
}

BannerParts BuildHouseBanner(host::Canvas& hud) {
  const DataReader data = SceneValues("scenes/GamePlay").Object("Hud").Object("Banner");
  const Palette palette(data.Object("Colors"));
  BannerParts parts;
  parts.height = data.FloatIn("Height", 0.0f, 480.0f);
  // Anchored along the whole bottom edge with the pivot on that edge, so the height grows upward:
  // a height of 160 covers 0 to 160 from the bottom, and the width follows the canvas.
  SceneObject& band = UiObject("Banner", hud.GetObject(),
                               host::RectTransformDef{.anchorMin = Vec2(0.0f, 0.0f),
                                                      .anchorMax = Vec2(1.0f, 0.0f),
                                                      .pivot = Vec2(0.5f, 0.0f),
                                                      .sizeDelta = Vec2(0.0f, parts.height)});
  // The plate lets the pointer through: the band has nothing to tap before a banner fills.
  band.AddComponent<host::UIImage>(
      host::UIImageDef{.color = palette.Get("Plate", data), .raycastTarget = false});
  // A separate object above the plate, so that a banner can be shown or taken away while the plate
  // stays. The strip component is on the band for the same reason: hiding the face does not stop
  // it.
  SceneObject& face = UiObject("BannerAd", band, Stretched());
  face.AddComponent<host::UIImage>(
      host::UIImageDef{.color = palette.Get("Face", data), .raycastTarget = false});
  Picture("Icon", face, data.Object("Icon"), "star");
  Label("Tag", face, data.Object("Tag"), palette.Get("Tag", data));
  host::UIText& text = Label("Text", face, data.Object("Text"), palette.Get("Text", data));
  parts.strip = &band.AddConfigured<HouseBannerStrip>([&](HouseBannerStrip& strip) {
    strip.Banner = &face;
    strip.Text = &text;
  });
  return parts;
}

// The mode selector goes onto the caller's map canvas, while the intro page gets a canvas of its
// own to lie over the map. The palette and the sort order belong to the scene as a whole, not to
// the "IntroPage" section.
MenuPages BuildMenuPages(host::Canvas& map) {
  const DataReader scene = SceneValues("scenes/Menu");
  const DataReader data = scene.Object("IntroPage");
  const Palette palette(scene.Object("Colors"));
  MenuPages pages;
  pages.selector = &BuildModeSelector(map, scene.Object("ModeSelector"));
  host::Canvas& canvas = MakeCanvas("MenuPages", scene.Int("SortOrder"));
  auto [page, parts] = MakePage<IntroPage>("IntroPage", canvas, data, palette);
  IntroPage* intro = page;
  const Color text = palette.Get("Text", data);
  page->LevelText = parts.title;
  Picture("Clock", *parts.panel, data.Object("Clock"), "clock");
  page->GoldenTimeText = &Label("Time", *parts.panel, data.Object("Time"), text);
  page->CostText = &Label("Cost", *parts.panel, data.Object("Cost"), text);
  Picture("CostCoin", *parts.panel, data.Object("CostCoin"), "coin");
  // PageBot starts a level by pressing this button, looking for "Play" below "IntroPage".
  PageButton("Play", *parts.panel, data.Object("Play"), palette,
             [intro] { intro->OnButtonClick(); });
  const DataReader closeData = data.Object("Close");
  host::Button& close =
      PageButton("Close", *parts.panel, closeData, palette, [intro] { intro->OnCloseClick(); });
  Picture("Icon", close.GetObject(), closeData.Object("Icon"), "close");
  // Hidden last, once the texts are set. The caller receives it closed.
  page->Hide();
  pages.intro = intro;
  return pages;
}

namespace {

// A row of the settings page ("Music", "Sfx", "ColorBlindAssist"): a round plate with the row's
// glyph ("Icon": its rectangle, "Sprite", a palette "Color" and the glyph's "Glyph" rectangle), the
// row's name ("Label") and the switch ("Switch"), which is the row's button.
host::UIImage& SettingsRow(const std::string& name, SceneObject& panel, const DataReader& data,
                           const Palette& palette, std::function<void()> onClick) {
  // The row's rectangle comes straight from `data`. "Icon" describes the plate, and its "Sprite"
  // names the glyph on it, not the plate's own picture, which is a circle.
  SceneObject& row = UiObject(name, panel, ReadRect(data));
  const DataReader icon = data.Object("Icon");
  host::UIImage& plate = Picture("Icon", row, icon, "circle", palette.Of(icon, "Go"));
  Picture("Glyph", plate.GetObject(), icon.Object("Glyph"), icon.String("Sprite"));
  Label("Label", row, data.Object("Label"), palette.Get("Text", data));
  SceneObject& toggle = UiObject("Switch", row, ReadRect(data.Object("Switch")));
  // No sprite is chosen here. The image is returned so that MenuSettings, which holds the on and
  // off sprites, can set the one that matches the setting.
  host::UIImage& image = toggle.AddComponent<host::UIImage>();
  toggle.AddComponent<host::Button>().OnClick.Add(std::move(onClick));
  return image;
}

}  // namespace

// The button that opens the page and the page itself share one canvas, the button made first so
// that the open page covers it. MenuSettings has an object of its own outside that canvas.
MenuSettings& BuildMenuSettings() {
  const DataReader scene = SceneValues("scenes/Menu");
  const DataReader data = scene.Object("Settings");
  const Palette palette(scene.Object("Colors"));
  host::Canvas& canvas = MakeCanvas("SettingsCanvas", data.Int("SortOrder"));

  const DataReader buttonData = data.Object("Button");
  SceneObject& button = UiObject("SettingsButton", canvas.GetObject(), ReadRect(buttonData));
  button.AddComponent<host::UIImage>(
      host::UIImageDef{.sprite = "button", .color = palette.Of(buttonData, "Go")});
  auto& press = button.AddComponent<host::Button>();
  Picture("Icon", button, buttonData.Object("Icon"), "settings");

  auto [page, parts] = MakePage<Page>("SettingsPage", canvas, data, palette);
  auto& settings = host::CreateObject("MenuSettings").AddComponent<MenuSettings>();
  MenuSettings* s = &settings;
  // Can be wired only now, because the button was made before MenuSettings existed.
  press.OnClick.Add([s] { s->OpenSettings(); });
  // The canvas as a whole is the parent object, so switching it takes the button and the page
  // together.
  settings._parentObject = &canvas.GetObject();
  settings._pauseButtonObject = &button;
  settings._pausePageObject = parts.root;
  settings._page = page;
  // The sound source is on the MenuSettings object and not on the page, so a click that closes the
  // page is not cut off by the page being hidden. The group puts it with the other sound effects.
  settings._clickSfx = &settings.GetObject().AddComponent<host::AudioSource>(host::AudioSourceDef{
      .clip = EffectClip("ClickButton", 0.08f), .group = MusicManager::SFX_GROUP});
  settings._onSprite = data.String("OnSprite");
  settings._offSprite = data.String("OffSprite");
  settings._musicButtonImage = &SettingsRow("Music", *parts.panel, data.Object("Music"), palette,
                                            [s] { s->OnMusicButtonClick(); });
  settings._sfxButtonImage = &SettingsRow("Sfx", *parts.panel, data.Object("Sfx"), palette,
                                          [s] { s->OnSfxButtonClick(); });
  settings._colorBlindAssistButtonImage =
      &SettingsRow("ColorBlindAssist", *parts.panel, data.Object("ColorBlindAssist"), palette,
                   [s] { s->OnColorBlindAssistClick(); });
  PageButton("Support", *parts.panel, data.Object("Support"), palette,
             [s] { s->OnSupportClick(); });
  const DataReader closeData = data.Object("Close");
  host::Button& close =
      PageButton("Close", *parts.panel, closeData, palette, [s] { s->OnCloseClick(); });
  Picture("Icon", close.GetObject(), closeData.Object("Icon"), "close");
  page->Hide();
  return settings;
}

namespace {

// A page's round close button in its panel's corner ("Close": its rectangle and "Icon").
host::Button& CloseButton(SceneObject& panel, const DataReader& data, const Palette& palette,
                          std::function<void()> onClick) {
  // `data` is the page's section, not the button's own: "Close" is looked up inside it.
  const DataReader closeData = data.Object("Close");
  host::Button& close = PageButton("Close", panel, closeData, palette, std::move(onClick));
  Picture("Icon", close.GetObject(), closeData.Object("Icon"), "close");
  return close;
}

// A round plate with a glyph on it ("Plate": rectangle, palette "Color"; "Glyph": rectangle).
SceneObject& Plate(const std::string& name, SceneObject& parent, const DataReader& data,
                   const std::string& glyph, const Palette& palette) {
  // The glyph comes from the caller and not from the data, unlike in SettingsRow. The plate's
  // object is returned so that the owner can switch plate and glyph as one.
  host::UIImage& plate = Picture(name, parent, data, "circle", palette.Of(data, "Go"));
  Picture("Glyph", plate.GetObject(), data.Object("Glyph"), glyph);
  return plate.GetObject();
}

}  // namespace

// Spread over three places: the button on the map, the page on its own canvas, and Harvest on an
// object of its own that holds both. Harvest and the page point at each other, so one of the two
// links has to be set after both exist.
Harvest& BuildHarvest(host::Canvas& map) {
  const DataReader scene = SceneValues("scenes/Menu");
  const DataReader data = scene.Object("Harvest");
  const Palette palette(scene.Object("Colors"));

  const DataReader buttonData = data.Object("Button");
  SceneObject& button = UiObject("HarvestButton", map.GetObject(), ReadRect(buttonData));
  auto& press = button.AddComponent<host::Button>();
  // A transparent face that takes the press; the faces draw the button.
  button.AddComponent<host::UIImage>(host::UIImageDef{.color = Color{1, 1, 1, 0}});
  // Lock and Ready are two looks of one button. Both are built active, and Harvest receives them
  // to choose between.
  SceneObject& lock = Plate("Lock", button, data.Object("Lock"), "lock", palette);
  SceneObject& ready = Plate("Ready", button, data.Object("Ready"), "coin", palette);
  // A child of the ready plate, so the amount is seen only when that plate is. The caption below
  // hangs on the button itself and shows with either look.
  host::UIText& coins =
      Label("Coins", ready, data.Object("Coins"), palette.Get("ButtonText", data));
  Label("Caption", button, data.Object("Caption"), palette.Get("Caption", data));
  // An empty object without picture or text, switched off, that fills Harvest's _timerObj.
  SceneObject& timer = UiObject("Timer", button, Stretched());
  timer.SetActive(false);

  host::Canvas& canvas = MakeCanvas("HarvestCanvas", data.Int("SortOrder"));
  const DataReader pageData = data.Object("Page");
  auto [page, parts] = MakePage<HarvestPage>("HarvestPage", canvas, pageData, palette);
  Picture("Coin", *parts.panel, pageData.Object("Coin"), "coin");
  page->TotalCoinText =
      &Label("Total", *parts.panel, pageData.Object("Total"), palette.Get("Text", pageData));
  HarvestPage* p = page;
  PageButton("Claim", *parts.panel, pageData.Object("Claim"), palette, [p] { p->OnButtonClick(); });

  auto& harvest = host::CreateObject("Harvest").AddConfigured<Harvest>([&](Harvest& h) {
    h._lockObj = &lock;
    h._readyObj = &ready;
    h._timerObj = &timer;
    h._harvestButton = &press;
    h._coinText = &coins;
    h._harvestPage = p;
    h._harvestTimeSecond = data.FloatIn("HarvestTimeSecond", 0.0f, 86400.0f);
  });
  Harvest* h = &harvest;
  // The link back from the page, possible only now that Harvest has been made.
  page->parent = h;
  // The click sound is played here, before the action, so it is heard whatever
  // OnHarvestButtonClick then decides.
  press.OnClick.Add([h] {
    Page::PlayClick();
    h->OnHarvestButtonClick();
  });
  // Closing goes to Harvest and not to the page, so this button has to be built after Harvest,
  // apart from the Claim button above.
  CloseButton(*parts.panel, pageData, palette, [h] {
    Page::PlayClick();
    h->OnCloseClick();
  });
  page->Hide();
  return harvest;
}

// The widget on the map shows progress or an open button, and the page on its own canvas holds the
// chest, the gift and their buttons. StarChestMenu is added last, on the widget, because it needs
// pointers to both.
StarChestMenu& BuildStarChest(host::Canvas& map) {
  const DataReader scene = SceneValues("scenes/Menu");
  const DataReader data = scene.Object("StarChest");
  const Palette palette(scene.Object("Colors"));
  const Color text = palette.Get("Text", data);

  const DataReader widgetData = data.Object("Widget");
  SceneObject& widget = UiObject("StarChestWidget", map.GetObject(), ReadRect(widgetData));
  const DataReader boardData = widgetData.Object("Board");
  SceneObject& board = Plate("StarBoard", widget, boardData, "star", palette);
  host::UIText& progress = Label("Progress", board, boardData.Object("Progress"), text);
  const DataReader openData = widgetData.Object("Open");
  // The handler is empty because the menu that it should call does not exist yet. The real one is
  // added at the end of this function.
  host::Button& open = PageButton("StarChestOpenButton", widget, openData, palette, [] {});
  Picture("Star", open.GetObject(), openData.Object("Star"), "star");

  host::Canvas& canvas = MakeCanvas("StarChestCanvas", data.Int("SortOrder"));
  const DataReader pageData = data.Object("Page");
  auto [page, parts] = MakePage<StarChestMenuPage>("StarChestPage", canvas, pageData, palette);
  const DataReader chestData = pageData.Object("Chest");
  // The parts of the chest are its children, so "StarChest" moves them together. They are made
  // from back to front: light, body, band, lock, lid.
  SceneObject& chest = UiObject("Chest", *parts.panel, ReadRect(chestData));
  host::UIImage& light =
      Picture("Light", chest, chestData.Object("Light"), "glow", palette.Get("Light", chestData));
  const DataReader bodyData = chestData.Object("Body");
  Picture("Body", chest, bodyData, "panel", palette.Of(bodyData, "Chest"));
  Picture("Band", chest, chestData.Object("Band"), "panel", palette.Get("ChestBand", chestData));
  Picture("Lock", chest, chestData.Object("Lock"), "star", palette.Get("ChestBand", chestData));
  const DataReader lidData = chestData.Object("Lid");
  host::UIImage& lid = Picture("Lid", chest, lidData, "panel", palette.Of(lidData, "Chest"));
  // The lid has an animator of its own, so it can open while the chest's animator moves the whole,
  // and the two motions add up.
  auto& lidAnimator = lid.GetObject().AddComponent<host::Animator>("StarChestLid");
  auto& chestAnimator = chest.AddComponent<host::Animator>("StarChest");

  const DataReader giftData = pageData.Object("Gift");
  SceneObject& gift = UiObject("Gift", *parts.panel, ReadRect(giftData));
  Picture("Coin", gift, giftData.Object("Coin"), "coin");
  host::UIText& coinText = Label("CoinGift", gift, giftData.Object("CoinText"), text);
  // The lamp is only the picture at the start. The page keeps the image so that it can show the
  // power-up that was won.
  host::UIImage& icon = Picture("PowerUp", gift, giftData.Object("PowerUp"), "lamp");
  host::UIText& powerText = Label("PowerGift", gift, giftData.Object("PowerText"), text);

  StarChestMenuPage* p = page;
  // Both buttons are built active on the same panel. The page receives their objects, not their
  // Button components, to show one or the other.
  host::Button& openChest = PageButton("OpenChest", *parts.panel, pageData.Object("OpenChest"),
                                       palette, [p] { p->OnButtonClick(); });
  host::Button& claim = PageButton("ClaimChest", *parts.panel, pageData.Object("Claim"), palette,
                                   [p] { p->OnClaimButton(); });
  CloseButton(*parts.panel, pageData, palette, [p] { p->OnCloseClick(); });
  page->_starChestAnimator = &chestAnimator;
  page->_lidAnimator = &lidAnimator;
  page->CoinGiftText = &coinText;
  page->PowerGiftText = &powerText;
  page->_powerUpIconImage = &icon;
  page->_openButton = &openChest.GetObject();
  page->_claimButton = &claim.GetObject();
  page->_coinPos = &chest.GetTransform();
  page->_lightrect = &light.GetObject().GetTransform();
  // The range reaches below zero because the sign gives the direction in which the light turns.
  page->_lightRotSpeed = pageData.FloatIn("LightRotSpeed", -3600.0f, 3600.0f);
  page->Hide();
  StarChestMenuPage* chestPage = page;  // a lambda may not capture a structured binding in clang 14

  auto& menu = widget.AddConfigured<StarChestMenu>([&](StarChestMenu& m) {
    m._starChestCount = &progress;
    m._starBoardObj = &board;
    m._starOpenButtonObj = &open.GetObject();
    m._page = chestPage;
    m.RandomCoinMin = data.IntIn("RandomCoinMin", 0, 100000);
    m.RandomCoinMax = data.IntIn("RandomCoinMax", 0, 100000);
    m.PowerUpMin = data.IntIn("PowerUpMin", 0, 1000);
    m.PowerUpMax = data.IntIn("PowerUpMax", 0, 1000);
  });
  StarChestMenu* m = &menu;
  // Added beside the empty handler given at construction, which does nothing when both run. The
  // widget carries the menu and is the parent of the button, so the captured pointer lasts as long
  // as the button does.
  open.OnClick.Add([m] {
    Page::PlayClick();
    m->OnClickOpenStar();
  });
  return menu;
}

}  // namespace plumvale
