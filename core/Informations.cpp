#include "core/Informations.h"

#include <fmt/format.h>

#include "host/Engine.h"
#include "host/Errors.h"
#include "host/Json.h"
#include "host/Math.h"
#include "host/PrefStore.h"
#include "host/Resources.h"

namespace {

// The engine's table: loaded on first use, or the one a test installed.
struct HeldInformations {
  std::unique_ptr<Informations> table;
};
std::unique_ptr<Informations>& Held() {
  return host::Engine::Instance().State<HeldInformations>().table;
}

// a − b at the int32 bounds (−INT32_MIN does not exist, so no SaturatingAdd(a, −b)).
int32_t SaturatingSubtract(int32_t a, int32_t b) {
  const int64_t difference = static_cast<int64_t>(a) - b;
  if (difference > INT32_MAX) return INT32_MAX;
  if (difference < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(difference);
}

}  // namespace

Informations& Informations::Instance() {
  std::unique_ptr<Informations>& held = Held();
  if (!held) {
    held = std::make_unique<Informations>(host::Resources::Load<Informations>(RESOURCE_PATH));
  }
  return *held;
}

void Informations::SetInstanceForTests(std::unique_ptr<Informations> table) {
  Held() = std::move(table);
}

Informations Informations::FromData(const host::DataReader& data) {
  Informations t;
  t.Win_Level_Normal_Coin = data.Int("Win_Level_Normal_Coin");
  t.Win_Level_Golden_Coin = data.Int("Win_Level_Golden_Coin");
  t.Get_Coin_Once_Each_Level = data.Bool("Get_Coin_Once_Each_Level");
  t.MOVE_BUY_COUNT = data.Int("MOVE_BUY_COUNT");
  t.MOVE_BUY_PRICE = data.Int("MOVE_BUY_PRICE");
  t.MOVE_BUY_ICON = data.String("MOVE_BUY_ICON");
  t.TIME_BUY_VALUE = data.Int("TIME_BUY_VALUE");
  t.TIME_BUY_PRICE = data.Int("TIME_BUY_PRICE");
  t.TIME_REWARD_Coin = data.Int("TIME_REWARD_Coin");
  t.CLEAR_BOXES_PRICE = data.Int("CLEAR_BOXES_PRICE");
  for (const host::DataReader& cost : data.Array("LevelCoinCosts")) {
    t.LevelCoinCosts.push_back({.minLevel = cost.Int("minLevel"),
                                .maxLevel = cost.Int("maxLevel"),
                                .coin = cost.Int("coin")});
  }
  t.LampIcon = data.String("LampIcon");
  t.LampShopIcon = data.String("LampShopIcon");
  t.LampName = data.String("LampName");
  t.LampDesc = data.String("LampDesc");
  t.LampDefualCount = data.Int("LampDefualCount");
  t.LampMinLevel = data.Int("LampMinLevel");
  t.LampShopPackCount = data.Int("LampShopPackCount");
  t.LampShopPackPrice = data.Int("LampShopPackPrice");
  t.TornadoIcon = data.String("TornadoIcon");
  t.TornadoShopIcon = data.String("TornadoShopIcon");
  t.TornadoName = data.String("TornadoName");
  t.TornadoDesc = data.String("TornadoDesc");
  t.TornadoDefualCount = data.Int("TornadoDefualCount");
  t.TornadoMinLevel = data.Int("TornadoMinLevel");
  t.TornadoShopPackCount = data.Int("TornadoShopPackCount");
  t.TornadoShopPackPrice = data.Int("TornadoShopPackPrice");
  return t;
}

Informations Informations::FromFile(const std::filesystem::path& file) {
  const host::Json document = host::ReadJsonFile(file);
  return FromData(host::DataReader(document, file.string()));
}

std::filesystem::path Informations::FileIn(const std::filesystem::path& contentRoot) {
  return contentRoot / (std::string(RESOURCE_PATH) + ".json");
}

std::vector<std::string> Informations::Problems() const {
  std::vector<std::string> problems;
  if (LevelCoinCosts.empty()) problems.emplace_back("LevelCoinCosts: no level cost entry");
  for (size_t i = 0; i < LevelCoinCosts.size(); ++i) {
    const LevelCost& cost = LevelCoinCosts[i];
    if (cost.minLevel >= cost.maxLevel) {
      problems.push_back(fmt::format("LevelCoinCosts[{}]: range [{}, {}) covers no level", i,
                                     cost.minLevel, cost.maxLevel));
    }
    if (cost.coin < 0) {
      problems.push_back(fmt::format("LevelCoinCosts[{}].coin: negative cost {}", i, cost.coin));
    }
  }
  const struct {
    const char* name;
    int32_t value;
  } counts[] = {{"Win_Level_Normal_Coin", Win_Level_Normal_Coin},
                {"MOVE_BUY_COUNT", MOVE_BUY_COUNT},
                {"MOVE_BUY_PRICE", MOVE_BUY_PRICE},
                {"TIME_BUY_VALUE", TIME_BUY_VALUE},
                {"TIME_BUY_PRICE", TIME_BUY_PRICE},
                {"TIME_REWARD_Coin", TIME_REWARD_Coin},
                {"CLEAR_BOXES_PRICE", CLEAR_BOXES_PRICE},
                {"LampDefualCount", LampDefualCount},
                {"LampShopPackCount", LampShopPackCount},
                {"LampShopPackPrice", LampShopPackPrice},
                {"TornadoDefualCount", TornadoDefualCount},
                {"TornadoShopPackCount", TornadoShopPackCount},
                {"TornadoShopPackPrice", TornadoShopPackPrice}};
  for (const auto& count : counts) {
    if (count.value < 0)
      problems.push_back(fmt::format("{}: negative value {}", count.name, count.value));
  }
  if (LampMinLevel < 1)
    problems.push_back(fmt::format("LampMinLevel: level numbers start at 1, got {}", LampMinLevel));
  if (TornadoMinLevel < 1)
    problems.push_back(
        fmt::format("TornadoMinLevel: level numbers start at 1, got {}", TornadoMinLevel));
  return problems;
}

int32_t Informations::GetLevelCoin(int32_t currentLevel) const {
  if (LevelCoinCosts.empty()) throw host::InvalidOperationError("LevelCoinCosts is empty.");
  for (const LevelCost& cost : LevelCoinCosts) {
    if (cost.minLevel <= currentLevel && currentLevel < cost.maxLevel) return cost.coin;
  }
  return LevelCoinCosts.back().coin;
}

int32_t Informations::LampCount() const {
  return host::Prefs::GetInt(LAMP_COUNT_KEY, LampDefualCount);
}
void Informations::SetLampCount(int32_t value) const {
  host::Prefs::SetInt(LAMP_COUNT_KEY, value);
}
void Informations::AddLamp(int32_t value) const {
  SetLampCount(host::SaturatingAdd(LampCount(), value));
}
void Informations::UseLamp(int32_t value) const {
  const int32_t count = LampCount();
  if (count > 0) SetLampCount(SaturatingSubtract(count, value));
}

int32_t Informations::TornadoCount() const {
  return host::Prefs::GetInt(TORNADO_COUNT_KEY, TornadoDefualCount);
}
void Informations::SetTornadoCount(int32_t value) const {
  host::Prefs::SetInt(TORNADO_COUNT_KEY, value);
}
void Informations::AddTornado(int32_t value) const {
  SetTornadoCount(host::SaturatingAdd(TornadoCount(), value));
}
void Informations::UseTornado(int32_t value) const {
  const int32_t count = TornadoCount();
  if (count > 0) SetTornadoCount(SaturatingSubtract(count, value));
}
