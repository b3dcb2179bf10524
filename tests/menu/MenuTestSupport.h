#pragma once

// The menu scene booted through the real scene builders, headless, with a small catalogue and
// a returning player at a chosen level; the map is driven through the scripted pointer.
//   class MapTest : public menu_test::MenuTest {};
//   TEST_F(MapTest, ...) { BootMap(8, 3); TapNode(3); EXPECT_TRUE(Intro().IsShown()); }

#include <string>
#include <vector>

#include "core/GameTestSupport.h"
#include "host/Animator.h"
#include "host/Collider.h"
#include "host/MeshRenderer.h"
#include "host/Screen.h"
#include "host/UIImage.h"
#include "host/UIText.h"
#include "pages/PageTestSupport.h"

namespace menu_test {

class MenuTest : public page_test::PageTest {
 protected:
  // A catalogue of `count` small levels and a returning player whose next level is `next`, on
  // the map once the curtain is up and the camera placed.
  void BootMap(int32_t count, int32_t next, GameMode mode = GameMode::Normal) {
    std::vector<LevelDataBase::Level> levels;
    for (int32_t i = 0; i < count; ++i)
      levels.push_back(game_test::MakeLevel("Level " + std::to_string(i + 1), 1, 1));
    UseCatalogue(std::move(levels));
    BootToMenu(mode, next);
    Frames(2);
  }

  static MainMenu& Menu() { return *MainMenu::Instance(); }
  static const std::vector<MenuNode*>& Nodes() { return Menu()._nodeManager->_nodes; }

  // The middle of the screen, where a drag starts.
  static host::Vec2 Middle() { return host::Screen::Size() * 0.5f; }
};

}  // namespace menu_test
