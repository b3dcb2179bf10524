/*
 * Builds the scene that wallet tests run in: SetUp makes the canvas, and a test then calls
 * MakeWallet, MakeVisualizer or both to hang their objects under it. Sounds are told apart by clip
 * name, and a clip is registered the first time its name is asked for. The static readers go
 * through the CoinSystem instance, so they need a wallet to have been made first.
 */
#pragma once

// A coin counter and a pool of flying coins on a canvas of their own, over a headless engine
// with the shipped animation controllers; sounds are silent clips whose plays are recorded.
//   class PurseTest : public screens_test::WalletTest {};
//   TEST_F(PurseTest, ...) { MakeWallet().Add(5); EXPECT_EQ(Label(), "10,005"); }

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/Animator.h"
#include "host/Audio.h"
#include "host/AudioSource.h"
#include "host/Canvas.h"
#include "host/DataDir.h"
#include "host/RectTransform.h"
#include "host/Resources.h"
#include "host/SceneObject.h"
#include "host/UIImage.h"
#include "host/UIText.h"
#include "host/World.h"
#include "screens/CoinSystem.h"
#include "screens/CoinVisualizer.h"
#include "screens/CoinVisualizer_Coin.h"
#include "support/EngineFixture.h"

namespace screens_test {

class WalletTest : public testing_support::EngineTest {
 protected:
  // Clips of the wallet's sounds, named after what they mean here.
  static constexpr const char* SPEND = "Spend";
  static constexpr const char* REFUSE = "Refuse";
  static constexpr const char* EARN = "Earn";
  static constexpr const char* LAUNCH = "Launch";

  void SetUp() override {
    // Set before the base set-up, so that a content lookup made during it already sees this root.
    host::Resources::SetContentRoot(host::ResolveContentDir(std::nullopt));  // animations.json
    EngineTest::SetUp();
    // Both Make methods dereference canvas_, so a derived fixture that overrides SetUp has to call
    // this one before using them.
    canvas_ = &host::CreateObject("Canvas");
    canvas_->AddComponent<host::Canvas>();
  }

  // The counter at the top left; `configure` changes its values before it is created.
  CoinSystem& MakeWallet(const std::function<void(CoinSystem&)>& configure = nullptr) {
    auto& counter = host::CreateObject("Counter", &canvas_->GetTransform());
    // Anchors and pivot share the top left corner, so the counter's own corner lies 24 units right
    // of and 24 below the canvas's, and its size stays 300 by 100 whatever the canvas measures.
    counter.AddComponent<host::RectTransform>(
        host::RectTransformDef{.anchorMin = host::Vec2(0.0f, 1.0f),
                               .anchorMax = host::Vec2(0.0f, 1.0f),
                               .pivot = host::Vec2(0.0f, 1.0f),
                               .anchoredPosition = host::Vec2(24.0f, -24.0f),
                               .sizeDelta = host::Vec2(300.0f, 100.0f)});
    auto& base = counter.AddComponent<host::Animator>("CoinCounter");
    auto& board = Child("Board", counter);
    auto& boardAnimator = board.AddComponent<host::Animator>("CounterBoard");
    auto& icon = Child("Icon", board);
    auto& iconRect = host::RectTransform::Of(icon);
    iconRect.SetAnchors(host::Vec2(0.0f, 0.5f), host::Vec2(0.0f, 0.5f));
    iconRect.SetSizeDelta(host::Vec2(80.0f));
    iconRect.SetAnchoredPosition(host::Vec2(50.0f, 0.0f));
    auto& label = Child("Label", board);
    auto& text = label.AddComponent<host::UIText>();
    auto& dance = label.AddComponent<host::Animator>("Dance");
    // `configure` runs last, after the references are wired, so a test can replace any of them as
    // well as change plain values.
    return counter.AddConfigured<CoinSystem>([&](CoinSystem& wallet) {
      wallet.CoinPos = &iconRect;
      wallet.CoinText = &text;
      wallet.UseSfx = &Source(counter, SPEND);
      wallet.ErrorSfx = &Source(counter, REFUSE);
      wallet.AddSfx = &Source(counter, EARN);
      wallet.BaseAnimator = &base;
      wallet.BoardAnimator = &boardAnimator;
      wallet.TextAnimator = &dance;
      if (configure) configure(wallet);
    });
  }

  // A visualizer with `poolSize` hidden coin sprites.
  CoinVisualizer& MakeVisualizer(int poolSize) {
    auto& flights = host::CreateObject("Flights", &canvas_->GetTransform());
    std::vector<CoinVisualizer_Coin*> pool;
    // A size of zero or less leaves the pool empty.
    for (int i = 0; i < poolSize; ++i) {
      auto& sprite = Child("Coin" + std::to_string(i), flights);
      sprite.AddComponent<host::UIImage>(host::UIImageDef{.sprite = "coin"});
      auto& coin = sprite.AddComponent<CoinVisualizer_Coin>();
      // Each coin gets a source of its own, while Clip looks LAUNCH up by name so that they can
      // share one clip.
      coin.Sfx =
          &sprite.AddComponent<host::AudioSource>(host::AudioSourceDef{.clip = Clip(LAUNCH)});
      sprite.SetActive(false);
      pool.push_back(&coin);
    }
    // The lambda moves the pool out, so it can fill one visualizer only.
    return flights.AddConfigured<CoinVisualizer>([&](CoinVisualizer& visualizer) {
      visualizer.Coins = std::move(pool);
      visualizer.SpawnDelay = 0.1f;
      visualizer.MoveDuration = 0.5f;
      visualizer.CurveDepth = 40.0f;
    });
  }

  // Dereferences the instance unchecked: call it, Label or Dancing only after MakeWallet.
  static CoinSystem& Wallet() { return *CoinSystem::Instance(); }
  static std::string Label() { return Wallet().CoinText->Text(); }
  // Here "Dance" is a bool parameter of the animator, while in MakeWallet the same word is passed
  // when the animator is made.
  static bool Dancing() { return Wallet().TextAnimator->GetBool("Dance"); }

 private:
  static host::SceneObject& Child(const std::string& name, host::SceneObject& parent) {
    auto& child = host::CreateObject(name, &parent.GetTransform());
    host::RectTransform::Of(child);
    return child;
  }
  // Looks the name up before adding, so that repeated requests do not pile up clips of the same
  // name.
  host::AudioClipPtr Clip(const char* name) {
    if (host::AudioClipPtr clip = engine->GetAudio().FindClip(name)) return clip;
    return engine->GetAudio().AddClip(host::AudioClip{.name = name, .lengthSeconds = 0.3f});
  }
  // Puts the source on a child named after its clip, which keeps the wallet's three sounds on
  // separate objects.
  host::AudioSource& Source(host::SceneObject& parent, const char* clip) {
    return Child(clip, parent)
        .AddComponent<host::AudioSource>(host::AudioSourceDef{.clip = Clip(clip)});
  }

  host::SceneObject* canvas_ = nullptr;
};

}  // namespace screens_test
