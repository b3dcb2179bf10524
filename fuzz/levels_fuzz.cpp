// The level catalogue (data/DataBases/Levels.json) as the game and the designers' tools read it:
// loaded, then checked by `levels validate` against the rest of the content (which reads the item
// templates it names), and written back as the tools write it.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "core/LevelDataBase.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::ScratchContent& content = fuzz::Content();
  const auto file = content.Put("DataBases/Levels.json", data, size);
  fuzz::Loads([&] {
    LevelDataBase catalogue = LevelDataBase::FromFile(file);
    (void)catalogue.Validate(content.Root());
    (void)catalogue.ToJson().dump(2);
    (void)catalogue.SearchForNullItems();
    (void)catalogue.CalculateTripple();
  });
  return 0;
}
