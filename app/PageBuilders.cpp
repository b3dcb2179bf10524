#include "app/PageBuilders.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/PlayHud.h"
#include "core/Informations.h"
#include "core/PowerUpManager.h"
#include "host/Animator.h"
#include "host/Button.h"
#include "host/Canvas.h"
#include "host/DataReader.h"
#include "host/RectTransform.h"
#include "host/Resources.h"
#include "host/SceneObject.h"
#include "host/UIImage.h"
#include "host/UIText.h"
#include "host/World.h"
#include "screens/pages/GameOverPage.h"
#include "screens/pages/GamePlayPages.h"
#include "screens/pages/GameTimePage.h"
#include "screens/pages/IntroPage.h"
#include "screens/pages/NextLevelOffer.h"
#include "screens/pages/Page.h"
#include "screens/pages/PauseSystem.h"
#include "screens/pages/PlayHud.h"
#include "screens/pages/SecondChancePage.h"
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

// ---------------------------------------------------------------------------------------------
// Reading the layout. A rectangle is
//   {"Anchor": [x, y], "Pivot": [x, y], "Position": [x, y], "Size": [w, h]}
// in canvas units of the parent; Anchor and Pivot default to the parent's centre, Position to
// [0, 0]. An anchor may also be a span, "AnchorMin" and "AnchorMax" (the size then adds to it).

Vec2 ReadVec2(const DataReader& data) {
  const std::vector<DataReader> e = data.Elements();
  if (e.size() != 2) data.Fail("expected [x, y]");
  return Vec2(e[0].AsFloat(), e[1].AsFloat());
}

Vec2 ReadVec2(const DataReader& data, std::string_view name, const Vec2& fallback) {
  return data.Has(name) ? ReadVec2(data.Member(name)) : fallback;
}

host::RectTransformDef ReadRect(const DataReader& data) {
  host::RectTransformDef rect;
  const Vec2 anchor = ReadVec2(data, "Anchor", Vec2(0.5f));
  rect.anchorMin = ReadVec2(data, "AnchorMin", anchor);
  rect.anchorMax = ReadVec2(data, "AnchorMax", anchor);
  rect.pivot = ReadVec2(data, "Pivot", Vec2(0.5f));
  rect.anchoredPosition = ReadVec2(data, "Position", Vec2(0.0f));
  rect.sizeDelta = ReadVec2(data, "Size", Vec2(0.0f));
  return rect;
}

host::TextAnchor ReadAlignment(const DataReader& data) {
  const std::string align = data.String("Align", "Center");
  if (align == "Center") return host::TextAnchor::MiddleCenter;
  if (align == "Left") return host::TextAnchor::MiddleLeft;
  if (align == "Right") return host::TextAnchor::MiddleRight;
  data.Member("Align").Fail("expected \"Left\", \"Center\" or \"Right\"");
}

// The named colours of a screen: {"Text": [r, g, b], "Go": [...], ...}.
class Palette {
 public:
  explicit Palette(const DataReader& colours) : colours_(colours) {}
  // The colour `name` of the palette; `where` names the member that asked for it.
  Color Get(const std::string& name, const DataReader& where) const {
    if (!colours_.Has(name)) where.Fail("no colour \"" + name + "\" in " + colours_.Path());
    return colours_.Member(name).AsColor();
  }
  // The element's "Color" (a palette name), else `fallback` from the palette.
  Color Of(const DataReader& element, const std::string& fallback) const {
    return Get(element.String("Color", fallback),
               element.Has("Color") ? element.Member("Color") : element);
  }

 private:
  DataReader colours_;
};

// ---------------------------------------------------------------------------------------------
// Building.

SceneObject& UiObject(const std::string& name, SceneObject& parent,
                      const host::RectTransformDef& rect) {
  SceneObject& object = host::CreateObject(name, &parent.GetTransform());
  object.AddComponent<host::RectTransform>(rect);
  return object;
}

// A rectangle that covers its parent.
host::RectTransformDef Stretched() {
  return host::RectTransformDef{
      .anchorMin = Vec2(0.0f), .anchorMax = Vec2(1.0f), .sizeDelta = Vec2(0.0f)};
}

host::Canvas& MakeCanvas(const std::string& name, int sortOrder) {
  SceneObject& object = host::CreateObject(name);
  return object.AddComponent<host::Canvas>(ScreenCanvas(sortOrder));
}

// A text element: its rectangle, "FontSize", optional "Align" and "Text".
host::UIText& Label(const std::string& name, SceneObject& parent, const DataReader& data,
                    const Color& color) {
  SceneObject& object = UiObject(name, parent, ReadRect(data));
  return object.AddComponent<host::UIText>(host::UITextDef{.text = data.String("Text", ""),
                                                           .fontSize = data.Float("FontSize"),
                                                           .color = color,
                                                           .alignment = ReadAlignment(data)});
}

// A picture that lets the pointer through.
host::UIImage& Picture(const std::string& name, SceneObject& parent, const DataReader& data,
                       const std::string& sprite, const Color& color = Color::White()) {
  SceneObject& object = UiObject(name, parent, ReadRect(data));
  return object.AddComponent<host::UIImage>(
      host::UIImageDef{.sprite = sprite, .color = color, .raycastTarget = false});
}

// A large labelled button: its rectangle, "Text", "FontSize" and a palette "Color" for its face.
host::Button& PageButton(const std::string& name, SceneObject& parent, const DataReader& data,
                         const Palette& palette, std::function<void()> onClick) {
  SceneObject& object = UiObject(name, parent, ReadRect(data));
  object.AddComponent<host::UIImage>(
      host::UIImageDef{.sprite = "button", .color = palette.Of(data, "Go")});
  auto& button = object.AddComponent<host::Button>();
  button.OnClick.Add(std::move(onClick));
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
  SceneObject* root = nullptr;
  SceneObject* panel = nullptr;
  host::UIText* title = nullptr;  // when the page has a "Title"
};

template <class P>
std::pair<P*, PageParts> MakePage(const std::string& name, host::Canvas& canvas,
                                  const DataReader& data, const Palette& palette,
                                  bool unscaledTime = false) {
  PageParts parts;
  parts.root = &UiObject(name, canvas.GetObject(), Stretched());
  P& page = parts.root->AddComponent<P>();
  SceneObject& dim = UiObject("Dim", *parts.root, Stretched());
  dim.AddComponent<host::UIImage>(host::UIImageDef{.color = palette.Get("Dim", data)});
  const host::AnimatorDef clock{.unscaledTime = unscaledTime};
  page.DimAnimator = &dim.AddComponent<host::Animator>("PageDim", clock);
  parts.panel = &UiObject("Panel", *parts.root, ReadRect(data.Object("Panel")));
  parts.panel->AddComponent<host::UIImage>(
      host::UIImageDef{.sprite = "panel", .color = palette.Get("Panel", data)});
  page.PageAnimator = &parts.panel->AddComponent<host::Animator>("Page", clock);
  if (data.Has("Title"))
    parts.title = &Label("Title", *parts.panel, data.Object("Title"), palette.Get("Text", data));
  return {&page, parts};
}

// A coin and a price beside it, on a button or a panel: "Coin" and "Price" rectangles.
host::UIText& CoinPrice(SceneObject& parent, const DataReader& data, const Color& color) {
  Picture("Coin", parent, data.Object("Coin"), "coin");
  return Label("Price", parent, data.Object("Price"), color);
}

// ---------------------------------------------------------------------------------------------
// The play screen.

struct Hud {
  GameTimePage* clock = nullptr;
  host::RectTransform* clockIcon = nullptr;  // where the time bonus's coins leave from
  host::RectTransform* starPoint = nullptr;  // where the star bonus's coins leave from
  PauseSystem* pause = nullptr;
  SceneObject* pauseButton = nullptr;
};

Hud BuildHud(host::Canvas& canvas, const DataReader& data, const Palette& palette) {
  Hud hud;
  SceneObject& top = canvas.GetObject();
  const Color text = palette.Get("Text", data);

  const DataReader chipData = data.Object("Chip");
  SceneObject& chip = UiObject("Chip", top, ReadRect(chipData));
  chip.AddComponent<host::UIImage>(host::UIImageDef{
      .sprite = "panel", .color = palette.Of(chipData, "Chip"), .raycastTarget = false});

  // The clock: its own object, hidden until the session opens it.
  const DataReader clockData = data.Object("Clock");
  SceneObject& clockObject = UiObject("GameTimePage", chip, ReadRect(clockData));
  hud.clockIcon =
      &Picture("Icon", clockObject, data.Object("ClockIcon"), "clock").GetRectTransform();
  host::UIText& clockText = Label("Time", clockObject, data.Object("ClockText"), text);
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
  chip.AddConfigured<PlayHud>([&](PlayHud& h) {
    h.LevelText = &levelText;
    h.MovesObj = &moves;
    h.MovesText = &movesText;
    h.Clock = clockObject.GetComponent<host::RectTransform>();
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
  hud.pause = &host::CreateObject("PauseSystem").AddConfigured<PauseSystem>([&](PauseSystem& p) {
    p._parentObject = &area;
    p._pauseButtonObject = hud.pauseButton;
  });
  button.OnClick.Add([pause = hud.pause] { pause->Pause(); });

  hud.starPoint = UiObject("StarPoint", top, ReadRect(data.Object("StarPoint")))
                      .GetComponent<host::RectTransform>();
  return hud;
}

// One power-up's corner of the HUD: its button (face, picture, stock badge) and its locked plate.
struct PowerUpCorner {
  SceneObject* button = nullptr;
  host::UIImage* image = nullptr;
  host::UIText* count = nullptr;
  SceneObject* locked = nullptr;
  host::UIText* level = nullptr;
};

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
  corner.count = &Label("Count", badge, data.Object("Count"), text);

  corner.locked = &UiObject(name + "Locked", parent, ReadRect(place));
  corner.locked->AddComponent<host::UIImage>(host::UIImageDef{
      .sprite = "button", .color = palette.Get("Locked", data), .raycastTarget = false});
  Picture("Lock", *corner.locked, data.Object("Lock"), "lock", palette.Get("LockIcon", data));
  corner.level = &Label("Level", *corner.locked, data.Object("LevelText"), text);
  return corner;
}

void BuildPausePage(host::Canvas& canvas, const DataReader& data, const Palette& palette,
                    PauseSystem& pause) {
  // Its animations play while game time stands still.
  auto [page, parts] = MakePage<Page>("PausePage", canvas, data, palette, true);
  PauseSystem* system = &pause;
  PageButton("Resume", *parts.panel, data.Object("Resume"), palette,
             [system] { system->OnResumeClick(); });
  PageButton("Restart", *parts.panel, data.Object("Restart"), palette,
             [system] { system->OnResetClick(); });
  PageButton("Menu", *parts.panel, data.Object("Menu"), palette,
             [system] { system->OnMenuClick(); });
  pause._pausePageObject = parts.root;
  pause._page = page;
}

WinPage& BuildWinPage(host::Canvas& canvas, const DataReader& data, const Palette& palette,
                      const Hud& hud) {
  auto [page, parts] = MakePage<WinPage>("WinPage", canvas, data, palette);
  const Color text = palette.Get("Text", data);
  SceneObject& coins = UiObject("Coins", *parts.panel, ReadRect(data.Object("Coins")));
  SceneObject& golden = UiObject("Golden", coins, ReadRect(data.Object("Golden")));
  golden.AddComponent<host::UIImage>(host::UIImageDef{
      .sprite = "glow", .color = palette.Get("Bonus", data), .raycastTarget = false});
  host::UIText& number = CoinPrice(coins, data, text);
  page->LevelText = parts.title;
  page->CoinObj = &coins;
  page->GoldenCoinObj = &golden;
  page->CoinText = &number;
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
  host::Button& clear = PageButton("Clear", *parts.panel, clearData, palette,
                                   [gameOver] { gameOver->OnCleatSlotClick(); });
  page->ClearButtonPriceText =
      &CoinPrice(clear.GetObject(), clearData, palette.Get("ButtonText", data));
  PageButton("GiveUp", *parts.panel, data.Object("GiveUp"), palette,
             [gameOver] { gameOver->OnButtonClick(); });
  return *page;
}

template <class P>
P& BuildSecondChancePage(const std::string& name, host::Canvas& canvas, const DataReader& data,
                         const Palette& palette) {
  auto [page, parts] = MakePage<P>(name, canvas, data, palette);
  P* chance = page;
  const Color text = palette.Get("Text", data);
  // The moves page's icon comes from the economy table when the page opens; a glyph icon may
  // be tinted with a palette "Color".
  const DataReader icon = data.Object("Icon");
  page->IconImage = &Picture("Icon", *parts.panel, icon, icon.String("Sprite", ""),
                             icon.Has("Color") ? palette.Of(icon, "") : Color::White());
  page->CountText = &Label("Count", *parts.panel, data.Object("Count"), text);
  Label("Caption", *parts.panel, data.Object("Caption"), text);
  const DataReader buyData = data.Object("Buy");
  host::Button& buy =
      PageButton("Buy", *parts.panel, buyData, palette, [chance] { chance->OnButtonClick(); });
  page->BuyButtonText = &CoinPrice(buy.GetObject(), buyData, palette.Get("ButtonText", data));
  PageButton("GiveUp", *parts.panel, data.Object("GiveUp"), palette,
             [chance] { chance->OnCloseButtonClick(); });
  return *page;
}

// Every page starts hidden.
void HideAll(std::initializer_list<Page*> pages) {
  for (Page* page : pages) page->Hide();
}

}  // namespace

PlayPages& BuildPlayPages(host::Canvas& hudCanvas) {
  const auto& values = host::Resources::Load<SceneDocument>("scenes/GamePlay");
  const DataReader scene(values.document, host::Resources::PathOf("scenes/GamePlay").string());
  const DataReader hudData = scene.Object("Hud");
  const Hud hud = BuildHud(hudCanvas, hudData, Palette(hudData.Object("Colors")));
  hud.clock->Hide();

  const DataReader data = scene.Object("Pages");
  const Palette palette(data.Object("Colors"));
  host::Canvas& canvas = MakeCanvas("PlayPages", data.Int("SortOrder"));
  BuildPausePage(canvas, data.Object("PausePage"), palette, *hud.pause);
  WinPage& win = BuildWinPage(canvas, data.Object("WinPage"), palette, hud);
  GameOverPage& gameOver = BuildGameOverPage(canvas, data.Object("GameOverPage"), palette);
  auto& moves = BuildSecondChancePage<OutOfMovesPage>("OutOfMovesPage", canvas,
                                                      data.Object("OutOfMovesPage"), palette);
  auto& time = BuildSecondChancePage<OutOfTimePage>("OutOfTimePage", canvas,
                                                    data.Object("OutOfTimePage"), palette);
  HideAll({hud.pause->_page, &win, &gameOver, &moves, &time});

  return host::CreateObject("GamePlayPages").AddConfigured<GamePlayPages>([&](GamePlayPages& p) {
    p._gameTimePage = hud.clock;
    p._winPage = &win;
    p._gameOverPage = &gameOver;
    p._outOfMovesPage = &moves;
    p._outOfTimePage = &time;
    p._pauseSystem = hud.pause;
  });
}

PowerUpManager& BuildPowerUpButtons(host::Canvas& hudCanvas) {
  const auto& values = host::Resources::Load<SceneDocument>("scenes/GamePlay");
  const DataReader scene(values.document, host::Resources::PathOf("scenes/GamePlay").string());
  const DataReader data = scene.Object("Hud").Object("PowerUps");
  const Palette palette(data.Object("Colors"));
  SceneObject& area = UiObject("PowerUps", hudCanvas.GetObject(), Stretched());
  PowerUpManager& manager = area.AddComponent<PowerUpManager>();
  PowerUpManager* buttons = &manager;
  const PowerUpCorner lamp = BuildPowerUpCorner("Lamp", area, data, data.Object("Lamp"), palette,
                                                [buttons] { buttons->OnLampClick(); });
  const PowerUpCorner tornado =
      BuildPowerUpCorner("Tornado", area, data, data.Object("Tornado"), palette,
                         [buttons] { buttons->OnTornadoClick(); });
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

void BuildMenuPages() {
  const auto& values = host::Resources::Load<SceneDocument>("scenes/Menu");
  const DataReader scene(values.document, host::Resources::PathOf("scenes/Menu").string());
  const DataReader data = scene.Object("IntroPage");
  const Palette palette(scene.Object("Colors"));
  host::Canvas& canvas = MakeCanvas("MenuPages", scene.Int("SortOrder"));
  auto [page, parts] = MakePage<IntroPage>("IntroPage", canvas, data, palette);
  IntroPage* intro = page;
  const Color text = palette.Get("Text", data);
  page->LevelText = parts.title;
  Picture("Clock", *parts.panel, data.Object("Clock"), "clock");
  page->GoldenTimeText = &Label("Time", *parts.panel, data.Object("Time"), text);
  page->CostText = &Label("Cost", *parts.panel, data.Object("Cost"), text);
  Picture("CostCoin", *parts.panel, data.Object("CostCoin"), "coin");
  PageButton("Play", *parts.panel, data.Object("Play"), palette,
             [intro] { intro->OnButtonClick(); });
  const DataReader closeData = data.Object("Close");
  host::Button& close =
      PageButton("Close", *parts.panel, closeData, palette, [intro] { intro->OnCloseClick(); });
  Picture("Icon", close.GetObject(), closeData.Object("Icon"), "close");
  page->Hide();

  host::CreateObject("NextLevelOffer").AddConfigured<NextLevelOffer>([&](NextLevelOffer& offer) {
    offer._introPage = intro;
    offer.ReopenDelay = scene.Float("ReopenDelay");
  });
}

}  // namespace plumvale
