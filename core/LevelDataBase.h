#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/DataReader.h"
#include "host/Json.h"

namespace host {
class PrefStore;
}

// The level catalogue: an ordered list of levels, each naming the item kinds it drops in either
// game mode. Loaded once per process from the resource "DataBases/Levels" and read-only while
// playing; the authoring tools below change it for the designers' command line, which writes it
// back with Save. Progress (the next level, a done flag per level) lives in the preference store.
class LevelDataBase {
 public:
  static constexpr const char* RESOURCE_PATH = "DataBases/Levels";
  static constexpr const char* CURRENT_LEVEL_KEY = "CurrentLevel";
  static constexpr const char* IS_DONE_SUFFIX = "IsDone";
  // Entries of one item list, read within this: every entry becomes two or three bodies on the
  // board, so the count bounds a level's memory; far more than a board or a bar can show.
  static constexpr size_t MAX_KINDS = 1000;
  // Levels in the catalogue (indexes as the economy table's level costs take them).
  static constexpr size_t MAX_LEVELS = 100000;

  struct Level {
    std::string Name;
    // Item template names (files of data/items/); an empty name is a missing entry.
    std::vector<std::string> Items;         // mode Normal: each kind dropped twice
    std::vector<std::string> TrippleItems;  // mode Tripple: each kind dropped three times
    float GoldenTime = 0.0f;                // seconds; written by the tools, not read in play
    bool IsTutorial = false;
    // The level's members this program does not read (a designer's "Note"), in their order;
    // Save writes them back after the ones above.
    host::Json Other = host::Json::object();

    // Preference key of the done flag: the name followed directly by "IsDone".
    std::string DoneKey() const { return Name + IS_DONE_SUFFIX; }
    // True exactly when the stored flag is 1; any other value reads as not done.
    bool IsDone() const;
    void SetIsDone(bool value) const;
  };

  std::vector<Level> Levels;
  // The document's members besides "Levels" (a "Version"), kept for Save like Level::Other.
  host::Json Other = host::Json::object();

  // One finding of Validate.
  struct Problem {
    std::string text;  // "FILE: MEMBER: PROBLEM"
    // Whether the catalogue must not be saved with it: true for what breaks loading the file
    // or starting a level (a missing or broken item template, a name out of order, a time that
    // is not a finite number of seconds >= 0, ...). False for a level without item kinds in
    // one mode, which the authoring tools make on purpose (a level for mode Tripple alone: it
    // cannot be played in the other mode, but it loads and every other level plays), and for
    // a problem of the economy table, which is another file.
    bool blocksSave = true;
  };

  // The running engine's catalogue, loaded through host::Resources on its first use.
  static LevelDataBase& Instance();
  // Replaces the running engine's catalogue (tests); nullptr makes the next Instance() load the
  // asset again. The next engine starts with the asset either way.
  static void SetInstanceForTests(std::unique_ptr<LevelDataBase> catalogue);

  // Throws host::DataError naming the member for a missing or mistyped one, and for a list
  // longer than MAX_KINDS or MAX_LEVELS.
  static LevelDataBase FromData(const host::DataReader& data);
  // Reads CONTENT_ROOT/DataBases/Levels.json; throws host::DataError naming file and member.
  static LevelDataBase FromFile(const std::filesystem::path& file);
  static std::filesystem::path FileIn(const std::filesystem::path& contentRoot);

  // The catalogue as JSON, members in declaration order and then the Other ones; empty item
  // names are written as null, and a time as the shortest decimal that reads back as the same
  // float (12.3, not 12.300000190734863; 60, not 60.0).
  host::Json ToJson() const;
  // Writes ToJson() to `file` atomically (pretty, one level per block, item lists on one line).
  // False, writing nothing, when the text would not read back (a time that is not finite) or
  // the file cannot be written (the reason is logged).
  bool Save(const std::filesystem::path& file) const;

  // The level at `index`; host::OutOfRangeError outside Levels.
  Level& At(int32_t index);
  const Level& At(int32_t index) const;
  int32_t Count() const { return static_cast<int32_t>(Levels.size()); }

  // Index of the next level to play (preference "CurrentLevel", default 0).
  int32_t CurrentLevel() const;
  void SetCurrentLevel(int32_t value);

  // --- authoring tools (designers' command line; never while playing) ---

  // The validation step: level i is named "Level " + (i + 1).
  void RenumberNames();
  // Logs (and returns) "Level i Item j is null." for every empty entry of a level's Items.
  std::vector<std::string> SearchForNullItems() const;
  // Marks every level done, in the engine's preference store or in `store`.
  void UnlockAll() const;
  void UnlockAll(host::PrefStore& store) const;
  void UpgradeTrippleLevel(int32_t index, const std::vector<std::string>& items, float time);
  void AddTrippleLevel(const std::vector<std::string>& items, float time);
  void AddLevel(const std::vector<std::string>& items, const std::vector<std::string>& trippleItem,
                float time);
  void AddTrippleWithIndex(const std::vector<std::string>& tItem, int32_t index);
  // Triple list = the pair list cut to a multiple of 6 from 7 kinds on; logs (and returns) one
  // line per level.
  std::vector<std::string> CalculateTripple();
  // How many of `pairKinds` pair kinds CalculateTripple keeps: all below 7, else a multiple of 6.
  static size_t TrippleCountFor(size_t pairKinds) {
    return pairKinds < 7 ? pairKinds : pairKinds - pairKinds % 6;
  }
  // Every level but the first gets an empty triple list.
  void DeleteTripples();

  // What the game relies on, checked in memory against the content root (item templates in
  // items/, the tutorial places of scenes/GamePlay.json, the economy table): one problem per
  // finding, each naming the file and the member. Empty when the catalogue is fine.
  std::vector<Problem> Validate(const std::filesystem::path& contentRoot) const;
  // The same with the number of tutorial places the caller has read from the play scene (the
  // content check, which reads that file whole): levels are checked against it, or, when it is
  // nothing because the file does not load (a problem the caller reports), not at all.
  std::vector<Problem> Validate(const std::filesystem::path& contentRoot,
                                std::optional<size_t> tutorialPlaces) const;

 private:
  // The tutorial places as the check found them: their count, or the problem reading them.
  struct TutorialPlacesRead {
    size_t count = 0;
    std::string problem;
  };
  // Reports (`report(MEMBER, PROBLEM)`) each pair of kinds one level holds that look alike from
  // the play camera with normal vision or a simulated dichromacy (likeness::Likeness).
  void ReportLookAlikes(
      const std::filesystem::path& contentRoot,
      const std::function<void(const std::string&, const std::string&)>& report) const;
  // Validate, with the places (nothing: not checked) from `tutorialPlaces`, asked for only when
  // a tutorial level needs them.
  std::vector<Problem> Check(
      const std::filesystem::path& contentRoot,
      const std::function<std::optional<TutorialPlacesRead>()>& tutorialPlaces) const;
  void CheckIndex(int32_t index) const;
};
