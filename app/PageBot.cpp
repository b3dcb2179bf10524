#include "app/PageBot.h"

#include <algorithm>
#include <string>

#include "core/Informations.h"
#include "host/Button.h"
#include "host/Camera.h"
#include "host/Engine.h"
#include "host/Input.h"
#include "host/RectTransform.h"
#include "host/SceneObject.h"
#include "host/ScriptedPointer.h"
#include "host/World.h"
#include "menu/CurveMenuCamera.h"
#include "menu/MainMenu.h"
#include "menu/MenuNode.h"
#include "menu/MenuNodeManager.h"
#include "screens/CoinSystem.h"
#include "screens/pages/GameOverPage.h"
#include "screens/pages/HouseAdPage.h"
#include "screens/pages/IntroPage.h"
#include "screens/pages/PowerUpShopPage.h"
#include "screens/pages/SecondChancePage.h"
#include "screens/pages/TutorialMode2.h"
#include "screens/pages/WinPage.h"

namespace plumvale {
namespace {

// The shown page of type P whose root object is `name`, or null.
template <class P>
P* Shown(const char* name) {
  host::SceneObject* root = host::Engine::Instance().GetWorld().Find(name);
  P* page = root != nullptr ? root->GetComponent<P>() : nullptr;
  return page != nullptr && page->IsShown() && !page->cantClick ? page : nullptr;
}

host::Button* ButtonBelow(host::SceneObject& object, const std::string& name) {
  for (host::SceneObject* child : object.GetTransform().Children()) {
    host::SceneObject& c = *child;
    if (c.Name() == name) {
      if (auto* button = c.GetComponent<host::Button>()) return button;
    }
    if (host::Button* found = ButtonBelow(c, name)) return found;
  }
  return nullptr;
}

// A tap on the middle of the button `name` below `object`; false when it has none.
bool PressOn(host::SceneObject& object, const std::string& name) {
  host::Button* button = ButtonBelow(object, name);
  host::ScriptedPointer* pointer = host::Engine::Instance().GetInput().Scripted();
  if (button == nullptr || pointer == nullptr) return false;
  pointer->Tap(button->GetRectTransform().ScreenRect().Center());
  return true;
}

bool Press(host::Component& page, const std::string& name) {
  return PressOn(page.GetObject(), name);
}

// On the map at rest: a tap on the node of the next level (the last one when every level is
// done) where it is drawn. True while the map is up.
bool TapNextNode(host::ScriptedPointer& pointer, bool pressing) {
  MainMenu* menu = MainMenu::Instance();
  if (menu == nullptr) return false;
  const CurveMenuCamera* camera = menu->_curveCamera;
  const MenuNodeManager* nodes = menu->_nodeManager;
  if (pressing || !menu->CanMoveCurved() || camera == nullptr || nodes == nullptr ||
      nodes->_nodes.empty() || camera->TapCamera() == nullptr || camera->isLerping ||
      camera->moveVelocity != 0.0f)
    return true;
  const size_t next =
      std::min(static_cast<size_t>(std::max(menu->ReachedLevel(), 0)), nodes->_nodes.size() - 1);
  pointer.Tap(
      host::Vec2(camera->TapCamera()->WorldToScreenPoint(nodes->_nodes[next]->DrawnPosition())));
  return true;
}

int32_t Balance() {
  return CoinSystem::Instance() != nullptr ? CoinSystem::Instance()->Coin() : 0;
}

}  // namespace

bool PageBot::Step() {
  host::ScriptedPointer* pointer = host::Engine::Instance().GetInput().Scripted();
  if (pointer == nullptr) return false;
  const bool pressing = !pointer->Done();
  const Informations& economy = Informations::Instance();
  // A house ad over everything: closed as soon as its close button shows.
  if (HouseAdPage* ad = HouseAdPage::Showing()) {
    if (!pressing && ad->CanClose()) PressOn(ad->GetObject(), "CloseAd");
    return true;
  }
  // A page that buys: Buy when allowed and affordable, else Give up.
  const auto secondChance = [&](host::Component& page, int32_t price, const char* buy) {
    if (pressing) return true;
    if (settings_.buy && Balance() >= price && Press(page, buy)) {
      ++purchases_;
    } else {
      Press(page, "GiveUp");
    }
    return true;
  };
  if (auto* page = Shown<OutOfMovesPage>("OutOfMovesPage"))
    return secondChance(*page, economy.MOVE_BUY_PRICE, "Buy");
  if (auto* page = Shown<OutOfTimePage>("OutOfTimePage"))
    return secondChance(*page, economy.TIME_BUY_PRICE, "Buy");
  if (auto* page = Shown<GameOverPage>("GameOverPage"))
    return secondChance(*page, economy.CLEAR_BOXES_PRICE, "Clear");
  if (auto* page = Shown<WinPage>("WinPage")) {
    if (!pressing && page->canContune && page->canContuneStarComplete) Press(*page, "Continue");
    return true;
  }
  if (auto* page = Shown<PowerUpShopPage>("PowerUpShopPage")) {
    if (pressing) return true;
    if (settings_.buy && Balance() >= PowerUpShopPage::PackOf(page->_type).price &&
        Press(*page, "Buy")) {
      ++purchases_;
    } else {
      Press(*page, "Close");
    }
    return true;
  }
  // The triple-mode lesson's pages: read, then OK.
  host::SceneObject* lessonObject = host::Engine::Instance().GetWorld().Find("TutorialMode2");
  if (auto* lesson =
          lessonObject != nullptr ? lessonObject->GetComponent<TutorialMode2>() : nullptr) {
    for (host::SceneObject* page : {lesson->FirstPageObj, lesson->SecondPageObj}) {
      if (page == nullptr || !page->ActiveInHierarchy()) continue;
      if (!pressing) PressOn(*page, "Ok");
      return true;
    }
  }
  if (auto* page = Shown<IntroPage>("IntroPage")) {
    if (!pressing) Press(*page, "Play");
    return true;
  }
  return TapNextNode(*pointer, pressing);
}

}  // namespace plumvale
