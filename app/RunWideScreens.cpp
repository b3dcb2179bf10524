#include "app/RunWideScreens.h"

#include <string>

#include "app/GameScenes.h"
#include "app/PlayHud.h"
#include "host/Animator.h"
#include "host/AudioSource.h"
#include "host/Canvas.h"
#include "host/DataReader.h"
#include "host/RectTransform.h"
#include "host/Resources.h"
#include "host/SceneObject.h"
#include "host/UIImage.h"
#include "host/UIText.h"
#include "host/World.h"
#include "screens/BlackPage.h"
#include "screens/BlackPageAnimatorHandler.h"
#include "screens/CoinSystem.h"
#include "screens/CoinVisualizer.h"
#include "screens/CoinVisualizer_Coin.h"
#include "screens/MusicManager.h"

namespace plumvale {
namespace {

// Sort orders of the canvases: the play screen's own canvas is 10 and its pages 30, so the
// counter and the flying coins stay above a page that pays or credits coins, and the curtain
// above everything.
constexpr int WALLET_SORT_ORDER = 40;
constexpr int CURTAIN_SORT_ORDER = 100;
constexpr int32_t MAX_COIN_POOL = 1000;  // coin sprites made at start, the most in the air at once

// The authored values of the wallet and the coin flights (scenes/Core.json, members "Wallet"
// and "CoinFlights"; documented in data/scenes/Core.md).
struct WalletValues {
  int32_t defualValue = 0;
  float lerpDuration = 0.0f;
  host::Vec2 counterPosition{0.0f};  // canvas units, top left corner from the screen's
  host::Vec2 counterSize{0.0f};
  int32_t poolSize = 0;
  float coinSize = 0.0f;
  float curveDepth = 0.0f;
  float spawnDelay = 0.0f;
  float moveDuration = 0.0f;

  static WalletValues FromData(const host::DataReader& data);
};

float AtLeast(const host::DataReader& data, const char* member, float least) {
  const float value = data.Float(member);
  if (!(value >= least)) data.Member(member).Fail("must be at least " + std::to_string(least));
  return value;
}

host::Vec2 ReadVector2(const host::DataReader& node) {
  const std::vector<host::DataReader> parts = node.Elements();
  if (parts.size() != 2) node.Fail("expected [x, y]");
  return {parts[0].AsFloat(), parts[1].AsFloat()};
}

WalletValues WalletValues::FromData(const host::DataReader& data) {
  const host::DataReader wallet = data.Object("Wallet");
  const host::DataReader flights = data.Object("CoinFlights");
  WalletValues values;
  values.defualValue = wallet.Int("DefualValue");
  if (values.defualValue < 0) wallet.Member("DefualValue").Fail("a balance is never below 0");
  values.lerpDuration = AtLeast(wallet, "LerpDuration", 0.0f);
  values.counterPosition = ReadVector2(wallet.Member("CounterPosition"));
  values.counterSize = ReadVector2(wallet.Member("CounterSize"));
  if (!(values.counterSize.x > 0.0f && values.counterSize.y > 0.0f))
    wallet.Member("CounterSize").Fail("both sides must be above 0");
  // Each coin of the pool is an object made at start: a count without a bound is memory without
  // one.
  values.poolSize = flights.IntIn("PoolSize", 1, MAX_COIN_POOL);
  values.coinSize = AtLeast(flights, "CoinSize", 1.0f);
  values.curveDepth = flights.Float("CurveDepth");
  values.spawnDelay = AtLeast(flights, "SpawnDelay", 0.0f);
  values.moveDuration = AtLeast(flights, "MoveDuration", 0.0f);
  return values;
}

host::SceneObject& RunWideCanvas(const char* name, int sortOrder) {
  auto& root = host::CreateObject(name);
  host::DontDestroyOnLoad(root);
  root.AddComponent<host::Canvas>(ScreenCanvas(sortOrder));
  return root;
}

// A child stretched over its parent's rectangle.
host::SceneObject& Stretched(const char* name, host::SceneObject& parent) {
  auto& child = host::CreateObject(name, &parent.GetTransform());
  child.AddComponent<host::RectTransform>(host::RectTransformDef{
      .anchorMin = host::Vec2(0.0f), .anchorMax = host::Vec2(1.0f), .sizeDelta = host::Vec2(0.0f)});
  return child;
}

host::AudioSource& Sound(host::SceneObject& parent, const char* name, const char* clip,
                         float seconds, float volume = 1.0f) {
  auto& object = host::CreateObject(name, &parent.GetTransform());
  return object.AddComponent<host::AudioSource>(host::AudioSourceDef{
      .clip = EffectClip(clip, seconds), .volume = volume, .group = MusicManager::SFX_GROUP});
}

// The counter at the top left of the screen: a board with the coin icon and the balance.
void BuildCounter(host::SceneObject& canvas, const WalletValues& values) {
  auto& counter = host::CreateObject("CoinCounter", &canvas.GetTransform());
  counter.AddComponent<host::RectTransform>(
      host::RectTransformDef{.anchorMin = host::Vec2(0.0f, 1.0f),
                             .anchorMax = host::Vec2(0.0f, 1.0f),
                             .pivot = host::Vec2(0.0f, 1.0f),
                             .anchoredPosition = values.counterPosition,
                             .sizeDelta = values.counterSize});
  auto& baseAnimator = counter.AddComponent<host::Animator>("CoinCounter");

  // The counter only shows: the pointer goes through it to whatever lies below.
  auto& board = Stretched("CounterBoard", counter);
  board.AddComponent<host::UIImage>(host::UIImageDef{
      .sprite = "panel", .color = {0.14f, 0.17f, 0.30f, 0.9f}, .raycastTarget = false});
  auto& boardAnimator = board.AddComponent<host::Animator>("CounterBoard");

  // The icon is a square at the left end, as tall as most of the board; the number fills the
  // rest, its line half the board's height, so that seven digits still fit while it pulses.
  const float height = values.counterSize.y;
  const float icon = 0.84f * height;
  const float inset = 0.5f * (height - icon);
  auto& coin = host::CreateObject("Coin", &board.GetTransform());
  auto& coinRect = coin.AddComponent<host::RectTransform>(
      host::RectTransformDef{.anchorMin = host::Vec2(0.0f, 0.5f),
                             .anchorMax = host::Vec2(0.0f, 0.5f),
                             .anchoredPosition = host::Vec2(inset + 0.5f * icon, 0.0f),
                             .sizeDelta = host::Vec2(icon)});
  coin.AddComponent<host::UIImage>(host::UIImageDef{.sprite = "coin", .raycastTarget = false});

  const float left = 2.0f * inset + icon;
  const float right = inset;
  auto& label = host::CreateObject("CoinText", &board.GetTransform());
  label.AddComponent<host::RectTransform>(
      host::RectTransformDef{.anchorMin = host::Vec2(0.0f),
                             .anchorMax = host::Vec2(1.0f),
                             .anchoredPosition = host::Vec2(0.5f * (left - right), 0.0f),
                             .sizeDelta = host::Vec2(-(left + right), 0.0f)});
  auto& text = label.AddComponent<host::UIText>(
      host::UITextDef{.fontSize = 0.5f * height, .color = host::Color::White()});
  auto& textAnimator = label.AddComponent<host::Animator>("Dance");

  host::AudioSource& use = Sound(counter, "UseSfx", "Coin", 0.35f);
  host::AudioSource& error = Sound(counter, "ErrorSfx", "WrongMatch", 0.42f);
  host::AudioSource& add = Sound(counter, "AddSfx", "Coin", 0.35f);
  counter.AddConfigured<CoinSystem>([&](CoinSystem& wallet) {
    wallet.DefualValue = values.defualValue;
    wallet.LerpDuration = values.lerpDuration;
    wallet.CoinPos = &coinRect;
    wallet.CoinText = &text;
    wallet.UseSfx = &use;
    wallet.ErrorSfx = &error;
    wallet.AddSfx = &add;
    wallet.BaseAnimator = &baseAnimator;
    wallet.BoardAnimator = &boardAnimator;
    wallet.TextAnimator = &textAnimator;
  });
}

// The pool of flying coins, drawn over the counter.
void BuildFlights(host::SceneObject& canvas, const WalletValues& values) {
  auto& flights = Stretched("CoinFlights", canvas);
  std::vector<CoinVisualizer_Coin*> pool;
  for (int32_t i = 0; i < values.poolSize; ++i) {
    auto& sprite = host::CreateObject("FlyingCoin" + std::to_string(i), &flights.GetTransform());
    sprite.AddComponent<host::RectTransform>(
        host::RectTransformDef{.sizeDelta = host::Vec2(values.coinSize)});
    sprite.AddComponent<host::UIImage>(host::UIImageDef{.sprite = "coin", .raycastTarget = false});
    host::AudioSource& launch = sprite.AddComponent<host::AudioSource>(host::AudioSourceDef{
        .clip = EffectClip("Coin", 0.35f), .volume = 0.6f, .group = MusicManager::SFX_GROUP});
    auto& coin = sprite.AddComponent<CoinVisualizer_Coin>();
    coin.Sfx = &launch;
    sprite.SetActive(false);
    pool.push_back(&coin);
  }
  flights.AddConfigured<CoinVisualizer>([&](CoinVisualizer& visualizer) {
    visualizer.Coins = std::move(pool);
    visualizer.CurveDepth = values.curveDepth;
    visualizer.SpawnDelay = values.spawnDelay;
    visualizer.MoveDuration = values.moveDuration;
  });
}

// The curtain: a full-screen cover that catches the pointer while it is up.
BlackPage& BuildCurtain() {
  auto& canvas = RunWideCanvas("BlackPageCanvas", CURTAIN_SORT_ORDER);
  auto& page = canvas.AddComponent<BlackPage>();
  auto& cover = Stretched("Black", canvas);
  cover.AddComponent<host::UIImage>(host::UIImageDef{.color = {0.04f, 0.05f, 0.09f, 1.0f}});
  page.m_Animator =
      &cover.AddComponent<host::Animator>("Curtain", host::AnimatorDef{.unscaledTime = true});
  cover.AddComponent<BlackPageAnimatorHandler>().BlackParent = &page;
  page.BlackObject = &cover;
  cover.SetActive(false);
  return page;
}

}  // namespace

BlackPage& BuildRunWideScreens() {
  const auto& values = host::Resources::Load<WalletValues>("scenes/Core");
  auto& canvas = RunWideCanvas("CoinCanvas", WALLET_SORT_ORDER);
  BuildCounter(canvas, values);
  BuildFlights(canvas, values);
  return BuildCurtain();
}

}  // namespace plumvale
