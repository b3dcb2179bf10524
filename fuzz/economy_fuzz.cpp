// The economy table (data/DataBases/Informations.json): loaded and checked as `levels validate`
// checks it, the coin cost of levels looked up across its ranges, and the power-up stock that
// starts from its counts bought and spent in packs of its sizes.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "FuzzSupport.h"
#include "core/Informations.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto file = fuzz::Content().Put("DataBases/Informations.json", data, size);
  fuzz::Loads([&] {
    auto table = std::make_unique<Informations>(Informations::FromFile(file));
    (void)table->Problems();
    // Each range's ends and the indexes beside them, as far as a level index goes.
    std::vector<int64_t> levels = {0, 1, std::numeric_limits<int32_t>::max()};
    for (const Informations::LevelCost& cost : table->LevelCoinCosts) {
      levels.insert(levels.end(), {cost.minLevel, int64_t{cost.maxLevel} - 1, cost.maxLevel});
    }
    for (const int64_t level : levels) {
      if (level >= 0 && level <= std::numeric_limits<int32_t>::max()) {
        (void)table->GetLevelCoin(static_cast<int32_t>(level));
      }
    }

    fuzz::HeadlessEngine engine;
    Informations::SetInstanceForTests(std::move(table));
    const Informations& economy = Informations::Instance();
    (void)economy.LampCount();
    economy.AddLamp(economy.LampShopPackCount);
    economy.UseLamp(1);
    (void)economy.TornadoCount();
    economy.AddTornado(economy.TornadoShopPackCount);
    economy.UseTornado(1);
  });
  return 0;
}
