#pragma once

// A copy of the shipped content root whose level 1 drops `kinds` item kinds in both modes (not a
// tutorial), for measuring and testing how play scales with the board's item count. The kinds
// cycle over the shipped item files in name order; a level names each kind once, so beyond the
// shipped count the kinds are copies of shipped recipes under new names ("apple-2", ...).
//   const testing_support::ManyKinds content(400);
//   host::Resources::SetContentRoot(content.Root());

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "host/Files.h"
#include "host/Json.h"
#include "tests/support/TempDir.h"

namespace testing_support {

class ManyKinds {
 public:
  ManyKinds(int32_t kinds, const std::filesystem::path& shipped = PLUMVALE_DEFAULT_CONTENT_DIR) {
    namespace fs = std::filesystem;
    fs::copy(shipped, root_.Path(), fs::copy_options::recursive);
    const fs::path items = root_.Path() / "items";
    std::vector<std::string> recipes;
    for (const auto& entry : fs::directory_iterator(items)) {
      if (entry.path().extension() == ".json") recipes.push_back(entry.path().stem().string());
    }
    std::sort(recipes.begin(), recipes.end());
    host::Json names = host::Json::array();
    for (int32_t i = 0; i < kinds && !recipes.empty(); ++i) {
      const std::string& recipe = recipes[static_cast<size_t>(i) % recipes.size()];
      const size_t round = static_cast<size_t>(i) / recipes.size();
      if (round == 0) {
        names.push_back(recipe);
        continue;
      }
      const std::string copy = recipe + "-" + std::to_string(round + 1);
      fs::copy_file(items / (recipe + ".json"), items / (copy + ".json"));
      names.push_back(copy);
    }
    const fs::path catalogue = root_.Path() / "DataBases" / "Levels.json";
    host::Json document = host::ReadJsonFile(catalogue);
    host::Json& level = document["Levels"][0];
    level["Items"] = names;
    level["TrippleItems"] = names;
    level["IsTutorial"] = false;
    host::Files::WriteAtomic(catalogue, document.dump(1));
  }

  const std::filesystem::path& Root() const { return root_.Path(); }

 private:
  TempDir root_;
};

}  // namespace testing_support
