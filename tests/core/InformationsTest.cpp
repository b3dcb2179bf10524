/*
 * Checks the economy table from three sides: the cost looked up for a level, the stored lamp and
 * tornado balances, and the errors raised when its data is bad. The lookup and stock tests fill
 * small tables by hand, so their numbers do not depend on the shipped data. The reading tests
 * start from the shipped table, spoil chosen members and compare the exact messages. The last
 * tests take the shipped table unchanged and check that its costs and rewards fit together over
 * the level catalogue.
 */
#include "core/Informations.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <ostream>
#include <string>

#include "core/LevelDataBase.h"
#include "host/Errors.h"
#include "host/Json.h"
#include "host/PrefStore.h"
#include "support/CaseNames.h"
#include "tests/core/CatalogTestSupport.h"

namespace {

// Only the level costs are set; the other members keep their defaults, so a test using this table
// should look at nothing else.
Informations TableOf(std::vector<Informations::LevelCost> costs) {
  Informations table;
  table.LevelCoinCosts = std::move(costs);
  return table;
}

// --- level costs ---

struct CostCase {
  int32_t level;
  int32_t coin;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// CostCase.
void PrintTo(const CostCase& c, std::ostream* os) {
  *os << "level " << c.level;
}

class GetLevelCoinTest : public testing::TestWithParam<CostCase> {};

// Entries are tried in table order: level 4 lies in both of the first two ranges and costs 10, not
// 20. Level -1 lies in none and gets the last entry's 30, even though the first range is the
// nearest.
TEST_P(GetLevelCoinTest, FirstCoveringRangeElseTheLastEntry) {
  // [0, 5) and [3, 8) overlap; [8, 10) ends the table.
  const Informations table = TableOf({{0, 5, 10}, {3, 8, 20}, {8, 10, 30}});
  EXPECT_EQ(table.GetLevelCoin(GetParam().level), GetParam().coin);
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, GetLevelCoinTest,
    testing::Values(CostCase{0, 10}, CostCase{3, 10},  // overlap: the first entry wins
                    CostCase{4, 10}, CostCase{5, 20},  // exactly maxLevel of [0, 5): next one
                    CostCase{7, 20}, CostCase{8, 30}, CostCase{9, 30}, CostCase{10, 30},
                    CostCase{1000, 30},  // beyond every range: last entry
                    CostCase{-1, 30}),
    testing_support::PrintedName());

// The fallback to the last entry needs at least one entry, so an empty table throws instead of
// making a level free.
TEST(GetLevelCoin, EmptyTableIsAnError) {
  EXPECT_THROW((void)TableOf({}).GetLevelCoin(0), host::InvalidOperationError);
}

// --- power-up stock ---

// The lamp and the tornado operations, side by side, so every case runs for both.
struct Stock {
  const char* name;
  // Spelled out here, so renaming the key in the class, which would cut players off from their
  // saved balance, fails these tests.
  const char* key;
  int32_t Informations::*defaultCount;
  int32_t (Informations::*count)() const;
  // The operations that change the balance are const because the number lives in host::Prefs; the
  // table only supplies the default.
  void (Informations::*set)(int32_t) const;
  void (Informations::*add)(int32_t) const;
  void (Informations::*use)(int32_t) const;
};

const Stock LAMP{"Lamp",
                 "LampCount",
                 &Informations::LampDefualCount,
                 &Informations::LampCount,
                 &Informations::SetLampCount,
                 &Informations::AddLamp,
                 &Informations::UseLamp};
const Stock TORNADO{"Tornado",
                    "TornadoCount",
                    &Informations::TornadoDefualCount,
                    &Informations::TornadoCount,
                    &Informations::SetTornadoCount,
                    &Informations::AddTornado,
                    &Informations::UseTornado};

class StockTest : public testing::TestWithParam<Stock> {
 protected:
  // The two defaults differ, so an operation that reads the other power-up's default is caught.
  StockTest() {
    table_.LampDefualCount = 2;
    table_.TornadoDefualCount = 4;
  }
  // The inner parentheses are required: a call binds tighter than .* does.
  int32_t Count() const { return (table_.*GetParam().count)(); }
  void Set(int32_t v) const { (table_.*GetParam().set)(v); }
  void Add(int32_t v) const { (table_.*GetParam().add)(v); }
  void Use(int32_t v) const { (table_.*GetParam().use)(v); }
  int32_t Default() const { return table_.*GetParam().defaultCount; }

  // googletest builds a new fixture object for each test, so a balance stored by one test must not
  // reach the next; the absent-key test depends on that.
  catalog_test::EngineOnTempDir engine_;
  Informations table_;
};

TEST_P(StockTest, AbsentKeyReadsAsTheDefaultCount) {
  EXPECT_FALSE(host::Prefs::HasKey(GetParam().key));
  EXPECT_EQ(Count(), Default());
}

// The first add counts from the default, not from zero: 2 + 3 = 5 lamps, 4 + 3 = 7 tornadoes. The
// fallback of -1 tells a missing key from a stored number.
TEST_P(StockTest, FirstAddStoresDefaultPlusValue) {
  Add(3);
  EXPECT_EQ(host::Prefs::GetInt(GetParam().key, -1), Default() + 3);
  EXPECT_EQ(Count(), Default() + 3);
}

TEST_P(StockTest, UseTakesOnlyWhileTheStockIsAboveZero) {
  Set(0);
  Use(1);
  EXPECT_EQ(Count(), 0);
  Set(1);
  Use(1);
  EXPECT_EQ(Count(), 0);
  // The zero must really be stored. If the key were removed instead, the count would read as the
  // default again and refill the stock.
  EXPECT_EQ(host::Prefs::GetInt(GetParam().key, -1), 0);
}

TEST_P(StockTest, StoredBalanceSaturates) {
  Set(INT32_MAX - 1);
  // The plain sum would be 2147483651, four above the int32 limit, so the balance stops at
  // 2147483647.
  Add(5);
  EXPECT_EQ(Count(), INT32_MAX);
  Set(1);
  Use(INT32_MIN);  // 1 − INT32_MIN does not fit
  EXPECT_EQ(Count(), INT32_MAX);
}

INSTANTIATE_TEST_SUITE_P(PowerUps, StockTest, testing::Values(LAMP, TORNADO),
                         [](const testing::TestParamInfo<Stock>& p) {
                           return std::string(p.param.name);
                         });

// --- reading the table ---

TEST(InformationsData, MissingMemberNamesFileAndMember) {
  const Informations shipped =
      Informations::FromFile(Informations::FileIn(catalog_test::ShippedContent()));
  host::Json document = host::ReadJsonFile(Informations::FileIn(catalog_test::ShippedContent()));
  document.erase("TIME_BUY_PRICE");
  try {
    (void)Informations::FromData(host::DataReader(document, "Informations.json"));
    // FAIL records the failure and returns from the test; the handler below is only for the
    // expected DataError.
    FAIL() << "no error";
  } catch (const host::DataError& e) {
    EXPECT_STREQ(e.what(), "Informations.json: missing member \"TIME_BUY_PRICE\"");
  }
  // Shows that the untouched file loads with a usable price, so the error above comes from the
  // erased member alone.
  EXPECT_GT(shipped.TIME_BUY_PRICE, 0);
}

TEST(InformationsData, ProblemsNameTheMember) {
  Informations table = Informations::FromFile(Informations::FileIn(catalog_test::ShippedContent()));
  // Entry 0 is valid, since a cost of 0 is allowed. Entry 1 is empty because the upper bound is
  // exclusive, and entry 2 has a good range but a negative cost.
  table.LevelCoinCosts = {{0, 1, 0}, {5, 5, 10}, {5, 9, -3}};
  // The lowest allowed value, so it must add no line to the list.
  table.LampMinLevel = 1;
  table.TornadoMinLevel = 0;
  table.MOVE_BUY_PRICE = -1;
  // Comparing the whole list also fixes its order, which is not the order of the assignments
  // above, and rules out extra lines.
  EXPECT_EQ(table.Problems(),
            (std::vector<std::string>{
                "LevelCoinCosts[1]: range [5, 5) covers no level",
                "LevelCoinCosts[2].coin: expected an integer from 0 to 1000000, got -3",
                "MOVE_BUY_PRICE: expected an integer from 0 to 1000000, got -1",
                "TornadoMinLevel: expected an integer from 1 to 100000, got 0"}));
  EXPECT_EQ(TableOf({}).Problems().front(), "LevelCoinCosts: no level cost entry");
}

// A value outside its range stops loading with one line naming it (these loaded before and
// overflowed the win reward or let a purchase do nothing).
struct TableCase {
  std::string name;
  std::function<void(host::Json&)> change;
  std::string error;  // after "Informations.json: "
};

void PrintTo(const TableCase& c, std::ostream* os) {
  *os << c.name;
}

class InformationsRangeTest : public testing::TestWithParam<TableCase> {};

TEST_P(InformationsRangeTest, AValueOutOfItsRangeIsOneError) {
  // Read again for each case, so one case's change cannot leak into another.
  host::Json document = host::ReadJsonFile(Informations::FileIn(catalog_test::ShippedContent()));
  GetParam().change(document);
  try {
    (void)Informations::FromData(host::DataReader(document, "Informations.json"));
    FAIL() << "loaded";
  } catch (const host::DataError& e) {
    EXPECT_EQ(std::string(e.what()), "Informations.json: " + GetParam().error);
  }
}

// The no-cost case has a different message from Problems() on an empty table, because here the
// element count is refused while reading. The last case exceeds int32 and must be reported in
// full, not cut down to 32 bits first.
INSTANTIATE_TEST_SUITE_P(
    Values, InformationsRangeTest,
    testing::Values(
        TableCase{"TimeRewardOfAGigaCoin",
                  [](host::Json& d) { d["TIME_REWARD_Coin"] = 1073741824; },
                  "TIME_REWARD_Coin: expected an integer from 0 to 1000000, got 1073741824"},
        TableCase{"WinRewardAtTheInt32Limit",
                  [](host::Json& d) { d["Win_Level_Normal_Coin"] = 2147483647; },
                  "Win_Level_Normal_Coin: expected an integer from 0 to 1000000, got 2147483647"},
        TableCase{"NegativePrice", [](host::Json& d) { d["CLEAR_BOXES_PRICE"] = -5; },
                  "CLEAR_BOXES_PRICE: expected an integer from 0 to 1000000, got -5"},
        TableCase{"PurchaseOfNoMoves", [](host::Json& d) { d["MOVE_BUY_COUNT"] = 0; },
                  "MOVE_BUY_COUNT: expected an integer from 1 to 1000, got 0"},
        TableCase{"PurchaseOfDaysOfTime", [](host::Json& d) { d["TIME_BUY_VALUE"] = 86400; },
                  "TIME_BUY_VALUE: expected an integer from 1 to 3600, got 86400"},
        TableCase{"LampBeforeLevelOne", [](host::Json& d) { d["LampMinLevel"] = 0; },
                  "LampMinLevel: expected an integer from 1 to 100000, got 0"},
        TableCase{"NoLevelCost", [](host::Json& d) { d["LevelCoinCosts"] = host::Json::array(); },
                  "LevelCoinCosts: expected 1 to 1000 elements, got 0"},
        TableCase{"LevelCostBeyondTheWallet",
                  [](host::Json& d) { d["LevelCoinCosts"][2]["coin"] = 5000000000; },
                  "LevelCoinCosts[2].coin: expected an integer from 0 to 1000000, got 5000000000"}),
    testing_support::CaseName());

// --- the shipped economy ---

TEST(ShippedEconomy, LevelOneIsFreeAndCostsRiseWithTheLevel) {
  const Informations table =
      Informations::FromFile(Informations::FileIn(catalog_test::ShippedContent()));
  EXPECT_TRUE(table.Problems().empty());
  EXPECT_EQ(table.GetLevelCoin(0), 0);
  // Equal neighbours are allowed, as levels past the last range all share the last entry's cost;
  // the comparison of levels 60 and 1 below rules out a flat table.
  for (int32_t level = 1; level < 200; ++level) {
    EXPECT_GE(table.GetLevelCoin(level), table.GetLevelCoin(level - 1)) << level;
  }
  EXPECT_GT(table.GetLevelCoin(60), table.GetLevelCoin(1));
  EXPECT_GT(table.Win_Level_Normal_Coin, 0);
  EXPECT_GE(table.LampMinLevel, 1);
  EXPECT_GE(table.TornadoMinLevel, 1);
}

// A player who wins every level at the first try, with the smallest reward (no time left, no
// stars), can always pay for the next level, starting from the configured balance.
TEST(ShippedEconomy, WinningEveryLevelPaysForTheNext) {
  const auto content = catalog_test::ShippedContent();
  const Informations table = Informations::FromFile(Informations::FileIn(content));
  const LevelDataBase catalogue = LevelDataBase::FromFile(LevelDataBase::FileIn(content));
  const host::Json config = host::ReadJsonFile(content / "config.json");
  const host::DataReader settings(config, "config.json");
  int64_t balance = settings.Int("StartCoin");
  ASSERT_GE(balance, 0);

  for (int32_t level = 0; level < catalogue.Count(); ++level) {
    const int32_t cost = table.GetLevelCoin(level);
    // An assertion, so the run stops at the first level that cannot be paid for. The cost is due
    // before the reward arrives, so the starting balance alone must cover level 0.
    ASSERT_GE(balance, cost) << "cannot pay for " << catalogue.At(level).Name;
    balance -= cost;
    balance += table.Win_Level_Normal_Coin;  // first win of the level: paid in either setting
  }
}

}  // namespace
