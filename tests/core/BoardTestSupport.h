#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ModePrinter.h"
#include "app/BoardBuilders.h"
#include "app/GameScenes.h"
#include "core/GameMode.h"
#include "core/GamePlay.h"
#include "core/Item.h"
#include "core/MainManager.h"
#include "host/Audio.h"
#include "host/Collider.h"
#include "host/Engine.h"
#include "host/Resources.h"
#include "host/Rigidbody.h"
#include "host/World.h"
#include "host/backends/headless/HeadlessAudio.h"
#include "support/EngineFixture.h"

namespace board_test {

// A headless board for the hole and the slot bar: a main manager in the fixture's mode, the
// game's sound effects (recorded by the headless audio), a session controller that only
// referees (its level building is switched off), a static ground at y = 0, and real items.
// The hole and the bar come from the game's own builders, with the shipped scene values.
class BoardTest : public testing_support::EngineTest {
 protected:
  virtual GameMode Mode() const = 0;

  void SetUp() override {
    EngineTest::SetUp();
    manager = &host::CreateObject("MainManager").AddComponent<MainManager>();
    manager->SetCurrentModeInfo(static_cast<int32_t>(Mode()));  // what its Start reads
    manager->CurrentMode = Mode();
    plumvale::BuildSfxs();
    session = &host::CreateObject("GamePlay").AddComponent<GamePlay>();
    session->SetEnabled(false);  // no level: the test makes its own items
    session->CurrentState = GameState::GamePlay;
    auto& ground = host::CreateObject("Ground");
    ground.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
    ground.AddComponent<host::BoxCollider>(host::BoxColliderDef{.size = {60.0f, 1.0f, 60.0f}});
    Frames(1);
  }

  // An item of kind `id` standing on the board at (x, z); the session gets a match record per
  // kind, plus one spare kind so that no test wins the level by accident.
  Item& MakeItem(int32_t id, const host::Vec3& position) {
    auto& object = host::CreateObject("Item-" + std::to_string(id));
    object.SetTag(Item::FREE_TAG);
    object.AddComponent<host::BoxCollider>(host::BoxColliderDef{.size = host::Vec3(0.8f)});
    object.AddComponent<host::Rigidbody>(host::RigidbodyDef{.mass = 500.0f, .drag = 0.5f});
    Item& item = object.AddComponent<Item>();
    item.Init(id, position);
    while (session->Matches.size() <= static_cast<size_t>(id) + 1) {
      session->Matches.push_back(
          GamePlay::Match{.ID = static_cast<int32_t>(session->Matches.size())});
    }
    session->Matches[static_cast<size_t>(id)].Items.emplace_back(&item);
    return item;
  }

  // The shipped values of the hole and the slot bar (data/scenes/GamePlay.json).
  static const plumvale::BoardValues& ShippedBoard() {
    return host::Resources::Load<plumvale::BoardValues>("scenes/GamePlay");
  }

  bool Logged(const std::string& error) const {
    return logs.Find(host::LogLevel::Error, error) != nullptr;
  }

  MainManager* manager = nullptr;
  GamePlay* session = nullptr;
};

}  // namespace board_test
