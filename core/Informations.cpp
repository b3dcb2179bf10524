/*
 * Loads, checks and serves the economy table. Instance keeps one table per engine and loads it on
 * first use through the resource system; FromData builds a table from its data, and Problems
 * checks a finished one, with both taking integer limits from RANGED so that they agree.
 * GetLevelCoin searches the cost entries in order. The Lamp and Tornado methods keep their counts
 * in host::Prefs and use the table only for the default.
 */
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
  // Null until the first Instance call, or after a test has installed nullptr.
  std::unique_ptr<Informations> table;
};
// Returns the slot itself rather than the table, so that callers can fill or replace it.
std::unique_ptr<Informations>& Held() {
  return host::Engine::Instance().State<HeldInformations>().table;
}

// a − b at the int32 bounds (−INT32_MIN does not exist, so no SaturatingAdd(a, −b)).
int32_t SaturatingSubtract(int32_t a, int32_t b) {
  // Widened before subtracting: 0 − INT32_MIN is 2147483648, which fits in 64 bits and is then cut
  // to 2147483647.
  const int64_t difference = static_cast<int64_t>(a) - b;
  if (difference > INT32_MAX) return INT32_MAX;
  if (difference < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(difference);
}

using I = Informations;

// The ranged integers of the table, each with the range it is read within and checked against.
struct Ranged {
  const char* name;
  // A pointer to member lets one row serve both the write in FromData and the read in Problems.
  int32_t Informations::*member;
  // Both bounds are allowed values.
  int32_t lo;
  int32_t hi;
};
// A new ranged integer needs a row here to be both read and checked. The name is the key looked up
// in the data and the label in problem messages, so it must match the data exactly.
constexpr Ranged RANGED[] = {
    {"Win_Level_Normal_Coin", &I::Win_Level_Normal_Coin, 0, I::MAX_COINS},
    {"Win_Level_Golden_Coin", &I::Win_Level_Golden_Coin, 0, I::MAX_COINS},
    {"MOVE_BUY_COUNT", &I::MOVE_BUY_COUNT, 1, I::MAX_BUY_MOVES},
    {"MOVE_BUY_PRICE", &I::MOVE_BUY_PRICE, 0, I::MAX_COINS},
    {"TIME_BUY_VALUE", &I::TIME_BUY_VALUE, 1, I::MAX_BUY_SECONDS},
    {"TIME_BUY_PRICE", &I::TIME_BUY_PRICE, 0, I::MAX_COINS},
    {"TIME_REWARD_Coin", &I::TIME_REWARD_Coin, 0, I::MAX_COINS},
    {"CLEAR_BOXES_PRICE", &I::CLEAR_BOXES_PRICE, 0, I::MAX_COINS},
    {"LampDefualCount", &I::LampDefualCount, 0, I::MAX_POWER_UPS},
    {"LampMinLevel", &I::LampMinLevel, 1, I::MAX_LEVEL},
    {"LampShopPackCount", &I::LampShopPackCount, 1, I::MAX_POWER_UPS},
    {"LampShopPackPrice", &I::LampShopPackPrice, 0, I::MAX_COINS},
    {"TornadoDefualCount", &I::TornadoDefualCount, 0, I::MAX_POWER_UPS},
    {"TornadoMinLevel", &I::TornadoMinLevel, 1, I::MAX_LEVEL},
    {"TornadoShopPackCount", &I::TornadoShopPackCount, 1, I::MAX_POWER_UPS},
    {"TornadoShopPackPrice", &I::TornadoShopPackPrice, 0, I::MAX_COINS},
};

// The ranges of a level cost entry.
constexpr int32_t LEVEL_LO = 0, LEVEL_HI = I::MAX_LEVEL;

}  // namespace

Informations& Informations::Instance() {
  std::unique_ptr<Informations>& held = Held();
  if (!held) {
    held = std::make_unique<Informations>(host::Resources::Load<Informations>(RESOURCE_PATH));
  }
  return *held;
}

void Informations::SetInstanceForTests(std::unique_ptr<Informations> table) {
  // Destroys the table held before, so references obtained from an earlier Instance call must not
  // be used afterwards.
  Held() = std::move(table);
}

Informations Informations::FromData(const host::DataReader& data) {
  Informations t;
  t.Get_Coin_Once_Each_Level = data.Bool("Get_Coin_Once_Each_Level");
  t.MOVE_BUY_ICON = data.String("MOVE_BUY_ICON");
  for (const host::DataReader& cost : data.Array("LevelCoinCosts", 1, MAX_LEVEL_COSTS)) {
    // Each number is checked on its own here; whether minLevel lies below maxLevel is left to
    // Problems.
    t.LevelCoinCosts.push_back({.minLevel = cost.IntIn("minLevel", LEVEL_LO, LEVEL_HI),
                                .maxLevel = cost.IntIn("maxLevel", LEVEL_LO, LEVEL_HI),
                                .coin = cost.IntIn("coin", 0, MAX_COINS)});
  }
  t.LampIcon = data.String("LampIcon");
  t.LampShopIcon = data.String("LampShopIcon");
  t.LampName = data.String("LampName");
  t.LampDesc = data.String("LampDesc");
  t.TornadoIcon = data.String("TornadoIcon");
  t.TornadoShopIcon = data.String("TornadoShopIcon");
  t.TornadoName = data.String("TornadoName");
  t.TornadoDesc = data.String("TornadoDesc");
  for (const Ranged& ranged : RANGED) {
    t.*ranged.member = data.IntIn(ranged.name, ranged.lo, ranged.hi);
  }
  return t;
}

Informations Informations::FromFile(const std::filesystem::path& file) {
  return host::Resources::Read<Informations>(file);
}

std::filesystem::path Informations::FileIn(const std::filesystem::path& contentRoot) {
  // For a content root "data" this gives "data/DataBases/Informations.json".
  return contentRoot / (std::string(RESOURCE_PATH) + ".json");
}

// Gathers every problem instead of stopping at the first, so a designer can correct a table in one
// go. It also covers tables that were filled in code and never passed through FromData.
std::vector<std::string> Informations::Problems() const {
  std::vector<std::string> problems;
  auto range = [&](const std::string& member, int32_t value, int32_t lo, int32_t hi) {
    if (value < lo || value > hi) {
      problems.push_back(member + ": " + host::OutOfRangeText(lo, hi, std::to_string(value)));
    }
  };
  if (LevelCoinCosts.empty()) problems.emplace_back("LevelCoinCosts: no level cost entry");
  if (LevelCoinCosts.size() > MAX_LEVEL_COSTS) {
    problems.push_back(fmt::format("LevelCoinCosts: {} entries, at most {}", LevelCoinCosts.size(),
                                   MAX_LEVEL_COSTS));
  }
  for (size_t i = 0; i < LevelCoinCosts.size(); ++i) {
    const LevelCost& cost = LevelCoinCosts[i];
    const std::string at = fmt::format("LevelCoinCosts[{}]", i);
    // The upper end is excluded: [5, 5) covers nothing, while [5, 6) covers level index 5.
    if (cost.minLevel >= cost.maxLevel) {
      problems.push_back(
          fmt::format("{}: range [{}, {}) covers no level", at, cost.minLevel, cost.maxLevel));
    }
    range(at + ".minLevel", cost.minLevel, LEVEL_LO, LEVEL_HI);
    range(at + ".maxLevel", cost.maxLevel, LEVEL_LO, LEVEL_HI);
    range(at + ".coin", cost.coin, 0, MAX_COINS);
  }
  for (const Ranged& ranged : RANGED)
    range(ranged.name, this->*ranged.member, ranged.lo, ranged.hi);
  return problems;
}

std::vector<std::string> Informations::Validate(const std::filesystem::path& contentRoot) {
  const std::filesystem::path file = FileIn(contentRoot);
  try {
    std::vector<std::string> problems = FromFile(file).Problems();
    // Prefixed here because Problems knows only the table, not the file it came from.
    for (std::string& problem : problems) problem = file.string() + ": " + problem;
    return problems;
  } catch (const host::Error& e) {
    // A table that fails to load gives this single entry, since there are no values left to check.
    // Exceptions not derived from host::Error pass through to the caller.
    return {e.what()};
  }
}

int32_t Informations::GetLevelCoin(int32_t currentLevel) const {
  // Checked first because back() on an empty vector is undefined.
  if (LevelCoinCosts.empty()) throw host::InvalidOperationError("LevelCoinCosts is empty.");
  for (const LevelCost& cost : LevelCoinCosts) {
    // Where ranges overlap, the earlier entry wins. With [0, 10) costing 100 and [10, 20) costing
    // 200, index 9 costs 100 and index 10 costs 200.
    if (cost.minLevel <= currentLevel && currentLevel < cost.maxLevel) return cost.coin;
  }
  // Serves levels past the last range as well as gaps: in the same example index 25 also costs
  // 200.
  return LevelCoinCosts.back().coin;
}

int32_t Informations::LampCount() const {
  // The default applies only until a count is stored, so changing it in the table does not alter a
  // stock already saved.
  return host::Prefs::GetInt(LAMP_COUNT_KEY, LampDefualCount);
}
void Informations::SetLampCount(int32_t value) const {
  host::Prefs::SetInt(LAMP_COUNT_KEY, value);
}
void Informations::AddLamp(int32_t value) const {
  // Saturating keeps a full stock at INT32_MAX instead of wrapping to a negative count.
  SetLampCount(host::SaturatingAdd(LampCount(), value));
}
void Informations::UseLamp(int32_t value) const {
  const int32_t count = LampCount();
  // A stock of 0 or less is left alone and nothing is written. The subtraction saturates because
  // `value` is not checked and may be negative.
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
  // Follows the same rule as UseLamp, on a separate key, so the two stocks never affect each
  // other.
  if (count > 0) SetTornadoCount(SaturatingSubtract(count, value));
}
