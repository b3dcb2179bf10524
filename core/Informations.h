#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/DataReader.h"

// The economy table: rewards, prices, the coin cost of levels by index range and the power-up
// settings. Loaded once per process from the resource "DataBases/Informations" and read-only;
// the power-up stock it governs lives in the preference store. Pictures are sprite names.
class Informations {
 public:
  static constexpr const char* RESOURCE_PATH = "DataBases/Informations";
  static constexpr const char* LAMP_COUNT_KEY = "LampCount";
  static constexpr const char* TORNADO_COUNT_KEY = "TornadoCount";

  // The ranges of the table's values (data/DataBases/README.md), enforced when it is read and
  // reported by Problems: wide for any economy a designer may try, narrow enough that no sum
  // the game makes of them comes near the int32 bounds in play.
  static constexpr int32_t MAX_COINS = 1000000;     // any reward or price
  static constexpr int32_t MAX_BUY_MOVES = 1000;    // MOVE_BUY_COUNT
  static constexpr int32_t MAX_BUY_SECONDS = 3600;  // TIME_BUY_VALUE
  static constexpr int32_t MAX_POWER_UPS = 1000;    // default stock, pack size
  static constexpr int32_t MAX_LEVEL = 100000;      // level indexes and numbers
  static constexpr size_t MAX_LEVEL_COSTS = 1000;   // entries of LevelCoinCosts

  // Covers the level indexes minLevel (included) to maxLevel (excluded).
  struct LevelCost {
    int32_t minLevel = 0;
    int32_t maxLevel = 0;
    int32_t coin = 0;
  };

  int32_t Win_Level_Normal_Coin = 0;
  int32_t Win_Level_Golden_Coin = 0;
  bool Get_Coin_Once_Each_Level = false;
  int32_t MOVE_BUY_COUNT = 0;
  int32_t MOVE_BUY_PRICE = 0;
  std::string MOVE_BUY_ICON;
  int32_t TIME_BUY_VALUE = 0;  // seconds
  int32_t TIME_BUY_PRICE = 0;
  int32_t TIME_REWARD_Coin = 0;  // per 15 s left at a win
  int32_t CLEAR_BOXES_PRICE = 0;
  std::vector<LevelCost> LevelCoinCosts;
  std::string LampIcon;
  std::string LampShopIcon;
  std::string LampName;
  std::string LampDesc;
  int32_t LampDefualCount = 0;
  int32_t LampMinLevel = 0;  // level number, 1-based
  int32_t LampShopPackCount = 0;
  int32_t LampShopPackPrice = 0;
  std::string TornadoIcon;
  std::string TornadoShopIcon;
  std::string TornadoName;
  std::string TornadoDesc;
  int32_t TornadoDefualCount = 0;
  int32_t TornadoMinLevel = 0;
  int32_t TornadoShopPackCount = 0;
  int32_t TornadoShopPackPrice = 0;

  // The running engine's table, loaded through host::Resources on its first use.
  static Informations& Instance();
  // Replaces the running engine's table (tests); nullptr makes the next Instance() load the
  // asset again. The next engine starts with the asset either way.
  static void SetInstanceForTests(std::unique_ptr<Informations> table);

  // Every member is required; a missing or mistyped one, or one outside its range, throws
  // host::DataError naming it.
  static Informations FromData(const host::DataReader& data);
  static Informations FromFile(const std::filesystem::path& file);
  static std::filesystem::path FileIn(const std::filesystem::path& contentRoot);

  // Values the game cannot work with (no level cost, a range covering no level, a value outside
  // its range), each as "MEMBER: problem"; empty when the table is fine.
  std::vector<std::string> Problems() const;
  // The table of a content root read and checked: its loading error, or its Problems, each as
  // "FILE: MEMBER: problem".
  static std::vector<std::string> Validate(const std::filesystem::path& contentRoot);

  // Coin cost of the level at 0-based `currentLevel`: the first range covering it, else the
  // last entry. host::InvalidOperationError when the table has no entry.
  int32_t GetLevelCoin(int32_t currentLevel) const;

  // Power-up stock (preferences "LampCount" / "TornadoCount", default the table's count).
  // Adding saturates at the int32 bounds; Use takes only while the stock is above 0.
  int32_t LampCount() const;
  void SetLampCount(int32_t value) const;
  void AddLamp(int32_t value) const;
  void UseLamp(int32_t value) const;
  int32_t TornadoCount() const;
  void SetTornadoCount(int32_t value) const;
  void AddTornado(int32_t value) const;
  void UseTornado(int32_t value) const;
};
