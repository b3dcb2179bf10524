/*
 * Holds the catalogue of levels: reading it from JSON, editing it, writing it back and checking it
 * against the content folder. Instance loads one catalogue per engine on first use, while progress
 * and the current level live in the preferences and not in the catalogue. Members the reader does
 * not know are kept in Other and written back by ToJson, so a load and save does not lose them.
 * The editing methods end by renumbering the names, which Check expects to follow the position.
 * Check collects problems instead of stopping at the first, and marks which of them block saving.
 */
#include "core/LevelDataBase.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <string_view>

#include "core/Informations.h"
#include "core/ItemLikeness.h"
#include "core/ItemTemplate.h"
#include "core/TutorialPlaces.h"
#include "host/Engine.h"
#include "host/Errors.h"
#include "host/Files.h"
#include "host/Log.h"
#include "host/PrefStore.h"
#include "host/Resources.h"

namespace {

// The engine's catalogue: loaded on first use, or the one a test installed.
struct HeldLevelDataBase {
  std::unique_ptr<LevelDataBase> catalogue;
};
// Returns the slot itself, so Instance can fill it and SetInstanceForTests can replace it. It is
// null until one of them has done so.
std::unique_ptr<LevelDataBase>& Held() {
  return host::Engine::Instance().State<HeldLevelDataBase>().catalogue;
}

// A null entry becomes an empty name instead of being dropped, so the other entries keep their
// positions and Check can report the gap. ItemListJson turns it back into null; an empty string in
// the file is therefore also saved as null.
std::vector<std::string> ReadItemList(const host::DataReader& list) {
  std::vector<std::string> names;
  const std::vector<host::DataReader> entries = list.Elements(0, LevelDataBase::MAX_KINDS);
  names.reserve(entries.size());
  for (const host::DataReader& entry : entries) {
    names.push_back(entry.IsNull() ? std::string() : entry.AsString());
  }
  return names;
}

// The members of the object `node` other than `known`, in their order.
host::Json OtherMembers(const host::Json& node, std::initializer_list<std::string_view> known) {
  host::Json other = host::Json::object();
  for (const auto& [key, value] : node.items()) {
    if (std::find(known.begin(), known.end(), key) == known.end()) other[key] = value;
  }
  return other;
}

// Adds the members of `other` that `object` does not have yet, in their order.
void AddOtherMembers(host::Json& object, const host::Json& other) {
  for (const auto& [key, value] : other.items()) {
    // Members already written win, so a leftover of the same name cannot replace a value that
    // ToJson took from a field.
    if (!object.contains(key)) object[key] = value;
  }
}

// `value` as the shortest decimal that reads back as the same float, a whole number as an
// integer. A value that is not finite stays a float, which JSON writes as null.
host::Json SecondsJson(float value) {
  if (!std::isfinite(value)) return value;
  constexpr float WHOLE_LIMIT = 1e15f;  // whole floats below this are exact in an int64_t
  if (value == std::trunc(value) && std::fabs(value) < WHOLE_LIMIT) {
    return static_cast<int64_t>(value);
  }
  // Going through text avoids the digits that widening a float brings out: 12.1f as a double is
  // 12.10000038, while its shortest text "12.1" parses to the double that prints as 12.1.
  const std::string text = fmt::format("{}", value);  // shortest round trip as a float
  double decimal = 0.0;
  std::from_chars(text.data(), text.data() + text.size(), decimal);
  return decimal;
}

// `value` laid out as dump(2) would, each line after the first indented by `indent` spaces.
std::string Indented(const host::Json& value, size_t indent) {
  std::string text;
  for (const char c : value.dump(2)) {
    text += c;
    // Line breaks inside JSON strings are escaped by dump, so each newline met here belongs to the
    // layout, and indenting after it cannot alter a value.
    if (c == '\n') text.append(indent, ' ');
  }
  return text;
}

host::Json ItemListJson(const std::vector<std::string>& names) {
  host::Json list = host::Json::array();
  for (const std::string& name : names) {
    if (name.empty()) {
      list.push_back(nullptr);
    } else {
      list.push_back(name);
    }
  }
  return list;
}

}  // namespace

// Only a stored 1 counts as done; a level with no entry reads as 0 and so as not done.
bool LevelDataBase::Level::IsDone() const {
  return host::Prefs::GetInt(DoneKey(), 0) == 1;
}

// Can be const because the flag is kept in the preferences and the Level object does not change.
void LevelDataBase::Level::SetIsDone(bool value) const {
  host::Prefs::SetInt(DoneKey(), value ? 1 : 0);
}

// If loading throws, the slot stays empty and the next call tries again. The catalogue held is a
// separate object built from the loaded resource, so edits made through the returned reference go
// to this one.
LevelDataBase& LevelDataBase::Instance() {
  std::unique_ptr<LevelDataBase>& held = Held();
  if (!held) {
    held = std::make_unique<LevelDataBase>(host::Resources::Load<LevelDataBase>(RESOURCE_PATH));
  }
  return *held;
}

// Destroys the catalogue held before, so references obtained from Instance or At end here. Passing
// null makes the next Instance call load the resource again.
void LevelDataBase::SetInstanceForTests(std::unique_ptr<LevelDataBase> catalogue) {
  Held() = std::move(catalogue);
}

// Checks the structure only: member types and list sizes. Names, times, duplicates and template
// files are left to Check, so a catalogue with such mistakes can still be opened and corrected.
LevelDataBase LevelDataBase::FromData(const host::DataReader& data) {
  LevelDataBase catalogue;
  catalogue.Other = OtherMembers(data.Node(), {"Levels"});
  const std::vector<host::DataReader> levels = data.Array("Levels", 0, MAX_LEVELS);
  catalogue.Levels.reserve(levels.size());
  for (const host::DataReader& entry : levels) {
    Level level;
    level.Name = entry.String("Name");
    level.Items = ReadItemList(entry.Member("Items"));
    level.TrippleItems = ReadItemList(entry.Member("TrippleItems"));
    level.GoldenTime = entry.Float("GoldenTime");
    level.IsTutorial = entry.Bool("IsTutorial");
    // Names the five members read above; what remains is carried along untouched until ToJson.
    level.Other =
        OtherMembers(entry.Node(), {"Name", "Items", "TrippleItems", "GoldenTime", "IsTutorial"});
    catalogue.Levels.push_back(std::move(level));
  }
  return catalogue;
}

LevelDataBase LevelDataBase::FromFile(const std::filesystem::path& file) {
  return host::Resources::Read<LevelDataBase>(file);
}

// Built from the same RESOURCE_PATH that Instance loads, so both refer to the same catalogue.
std::filesystem::path LevelDataBase::FileIn(const std::filesystem::path& contentRoot) {
  return contentRoot / (std::string(RESOURCE_PATH) + ".json");
}

// Known members come first and in a fixed order, followed by the kept ones, so the layout of a
// saved file does not depend on the order in the file it was read from.
host::Json LevelDataBase::ToJson() const {
  host::Json levels = host::Json::array();
  for (const Level& level : Levels) {
    host::Json entry = host::Json::object();
    entry["Name"] = level.Name;
    entry["Items"] = ItemListJson(level.Items);
    entry["TrippleItems"] = ItemListJson(level.TrippleItems);
    entry["GoldenTime"] = SecondsJson(level.GoldenTime);
    entry["IsTutorial"] = level.IsTutorial;
    AddOtherMembers(entry, level.Other);
    levels.push_back(std::move(entry));
  }
  host::Json document = host::Json::object();
  document["Levels"] = std::move(levels);
  AddOtherMembers(document, Other);
  return document;
}

// Lays out the text, reads it back as a test and only then writes it. Returns false when the test
// or the write fails. Check is not run here, so its findings do not stop a save by themselves.
bool LevelDataBase::Save(const std::filesystem::path& file) const {
  // Hand-laid rather than dump(2): a 30-kind level stays five lines instead of seventy.
  std::string text = "{\n  \"Levels\": [";
  const host::Json document = ToJson();
  const host::Json& levels = document["Levels"];
  for (size_t i = 0; i < levels.size(); ++i) {
    text += i == 0 ? "\n    {" : ",\n    {";
    bool first = true;
    for (const auto& [key, value] : levels[i].items()) {
      text += first ? "\n      " : ",\n      ";
      text += host::Json(key).dump() + ": ";
      // The two lists of kinds go on a single line each; other values are laid out by Indented, at
      // the six columns where a level's members start.
      if (key == "Items" || key == "TrippleItems") {
        text += "[";
        for (size_t j = 0; j < value.size(); ++j) text += (j == 0 ? "" : ", ") + value[j].dump();
        text += "]";
      } else {
        text += Indented(value, 6);
      }
      first = false;
    }
    text += "\n    }";
  }
  // With no levels the opening bracket is closed on the same line, giving "[]".
  text += levels.empty() ? "]" : "\n  ]";
  for (const auto& [key, value] : document.items()) {
    if (key != "Levels") text += ",\n  " + host::Json(key).dump() + ": " + Indented(value, 2);
  }
  text += "\n}\n";
  // What cannot be read back is not written (a time that is not finite comes out as null).
  try {
    // Uses the same reader as loading, so its limits apply as well: a level with more than
    // MAX_KINDS kinds is refused here, before the file on disk is touched.
    const host::Json written = host::ParseJson(text, file.string());
    (void)FromData(host::DataReader(written, file.string()));
  } catch (const host::Error& e) {
    host::Log::Error(fmt::format("not written: {}", e.what()));
    return false;
  }
  return host::Files::WriteAtomic(file, text);
}

// Valid indices run from 0 to Count() - 1, so an empty catalogue has none. The editing methods
// also call it with a negative index just to raise this error.
void LevelDataBase::CheckIndex(int32_t index) const {
  if (index < 0 || index >= Count()) {
    throw host::OutOfRangeError(
        fmt::format("Level index {} is outside the catalogue of {} levels.", index, Levels.size()));
  }
}

// The reference points into Levels and may dangle once a level is added, as the vector can move
// its elements.
LevelDataBase::Level& LevelDataBase::At(int32_t index) {
  CheckIndex(index);
  return Levels[static_cast<size_t>(index)];
}

const LevelDataBase::Level& LevelDataBase::At(int32_t index) const {
  CheckIndex(index);
  return Levels[static_cast<size_t>(index)];
}

// The first level when nothing is stored. The value is not compared with Count() here; At does
// that when the index is used.
int32_t LevelDataBase::CurrentLevel() const {
  return host::Prefs::GetInt(CURRENT_LEVEL_KEY, 0);
}

void LevelDataBase::SetCurrentLevel(int32_t value) {
  host::Prefs::SetInt(CURRENT_LEVEL_KEY, value);
}

// A name is its position counted from one: index 0 becomes "Level 1". Check reports any other
// name, so each method that adds levels or changes their lists calls this at the end.
void LevelDataBase::RenumberNames() {
  for (size_t i = 0; i < Levels.size(); ++i) Levels[i].Name = fmt::format("Level {}", i + 1);
}

// Looks at Items only, not at TrippleItems; Check covers both. The numbers are zero-based, so
// "Level 0 Item 2 is null." means the third entry of the first level.
std::vector<std::string> LevelDataBase::SearchForNullItems() const {
  std::vector<std::string> lines;
  for (size_t i = 0; i < Levels.size(); ++i) {
    for (size_t j = 0; j < Levels[i].Items.size(); ++j) {
      if (!Levels[i].Items[j].empty()) continue;
      lines.push_back(fmt::format("Level {} Item {} is null.", i, j));
      host::Log::Info(lines.back());
    }
  }
  return lines;
}

void LevelDataBase::UnlockAll() const {
  UnlockAll(host::Engine::Instance().Prefs());
}

// Writes the value that IsDone looks for, into the store passed in, so a store other than the
// engine's can be unlocked too.
void LevelDataBase::UnlockAll(host::PrefStore& store) const {
  for (const Level& level : Levels) store.SetInt(level.DoneKey(), 1);
}

// Replaces the triple list of an existing level, whose time stays as it was, or appends a new
// level when the index lies past the end. The index then does not decide the position: 9 in a
// catalogue of 5 levels adds the sixth.
void LevelDataBase::UpgradeTrippleLevel(int32_t index, const std::vector<std::string>& items,
                                        float time) {
  // Only a negative index is an error here; one that is too large is the request to append.
  if (index < 0) CheckIndex(index);
  if (index < Count()) {
    Levels[static_cast<size_t>(index)].TrippleItems = items;
    RenumberNames();
  } else {
    AddTrippleLevel(items, time);
  }
}

// The new level's Items stay empty, which Check reports as not playable in Normal mode but does
// not count as blocking a save.
void LevelDataBase::AddTrippleLevel(const std::vector<std::string>& items, float time) {
  Level level;
  level.TrippleItems = items;
  level.GoldenTime = time;
  Levels.push_back(std::move(level));
  RenumberNames();
}

void LevelDataBase::AddLevel(const std::vector<std::string>& items,
                             const std::vector<std::string>& trippleItem, float time) {
  Level level;
  level.Items = items;
  level.TrippleItems = trippleItem;
  level.GoldenTime = time;
  Levels.push_back(std::move(level));
  RenumberNames();
}

// Differs from UpgradeTrippleLevel when it appends: the list given serves both modes, and the
// golden time keeps the Level default.
void LevelDataBase::AddTrippleWithIndex(const std::vector<std::string>& tItem, int32_t index) {
  if (index < 0) CheckIndex(index);
  if (index < Count()) {
    Levels[static_cast<size_t>(index)].TrippleItems = tItem;
  } else {
    Level level;
    level.Items = tItem;
    level.TrippleItems = tItem;
    Levels.push_back(std::move(level));
  }
  RenumberNames();
}

// Rebuilds the triple list of every level from the front of its normal list, replacing whatever
// was there, and returns one line per level as a summary.
std::vector<std::string> LevelDataBase::CalculateTripple() {
  std::vector<std::string> lines;
  for (size_t i = 0; i < Levels.size(); ++i) {
    Level& level = Levels[i];
    const size_t n = level.Items.size();
    const size_t kept = TrippleCountFor(n);
    // Needs kept to be at most n, or the range would run past the end of Items.
    level.TrippleItems.assign(level.Items.begin(),
                              level.Items.begin() + static_cast<ptrdiff_t>(kept));
    lines.push_back(fmt::format("Level {} , normal items: {} , tripple items: {}", i, n, kept));
    host::Log::Info(lines.back());
  }
  RenumberNames();
  return lines;
}

void LevelDataBase::DeleteTripples() {
  // Starts at 1, so the first level keeps its triple list.
  for (size_t i = 1; i < Levels.size(); ++i) Levels[i].TrippleItems = {};
  RenumberNames();
}

std::vector<LevelDataBase::Problem> LevelDataBase::Validate(
    const std::filesystem::path& contentRoot) const {
  // The tutorial places are read only when a tutorial level needs them.
  std::optional<TutorialPlacesRead> places;
  return Check(contentRoot, [&]() -> std::optional<TutorialPlacesRead> {
    // Filled on the first request, whether the read worked or not. A failure is thus remembered
    // and reported for each tutorial level without opening the scene again.
    if (places) return places;
    const std::filesystem::path scene = contentRoot / "scenes" / "GamePlay.json";
    places.emplace();
    try {
      const host::Json document = host::ReadJsonFile(scene);
      places->count = ReadTutorialPlaces(host::DataReader(document, scene.string())).size();
    } catch (const host::Error& e) {
      places->problem = e.what();
    }
    return places;
  });
}

// Takes the number of places from the caller instead of the scene file; nullopt leaves the check
// of tutorial places out.
std::vector<LevelDataBase::Problem> LevelDataBase::Validate(
    const std::filesystem::path& contentRoot, std::optional<size_t> tutorialPlaces) const {
  return Check(contentRoot, [&]() -> std::optional<TutorialPlacesRead> {
    if (!tutorialPlaces) return std::nullopt;
    return TutorialPlacesRead{.count = *tutorialPlaces};
  });
}

// Runs through every level and gathers all problems in order. Problems count as blocking a save
// unless said otherwise; empty lists, look-alike kinds and the findings of Informations do not
// block. The tutorial places come through a callback, so that their source is asked only when a
// tutorial level turns up.
std::vector<LevelDataBase::Problem> LevelDataBase::Check(
    const std::filesystem::path& contentRoot,
    const std::function<std::optional<TutorialPlacesRead>()>& tutorialPlaces) const {
  std::vector<Problem> problems;
  const std::string file = FileIn(contentRoot).string();
  auto report = [&](const std::string& path, const std::string& problem, bool blocksSave = true) {
    problems.push_back({fmt::format("{}: {}: {}", file, path, problem), blocksSave});
  };

  // Each template file is read once; nullopt when it loads, else the problem. A file that does
  // not load is one problem, reported at the first entry naming it; a name without a file is a
  // slip of each entry that writes it, reported at every one.
  std::map<std::string, std::optional<std::string>> templates;
  std::set<std::string> brokenFiles;
  auto templateProblem = [&](const std::string& name) -> std::optional<std::string> {
    // The map doubles as the memory of what was tried: a name found here is not read again, and
    // its stored verdict is returned, except for a broken file, which has already been reported
    // once.
    auto [it, added] = templates.try_emplace(name);
    if (!added) {
      if (brokenFiles.contains(name)) return std::nullopt;
      return it->second;
    }
    const std::filesystem::path itemFile = ItemTemplate::FileIn(contentRoot, name);
    // Comes before the file lookup, so a name with a separator cannot lead out of items/. It calls
    // front(), which needs a name that is not empty; the loop below skips empty ones first.
    if (name.find_first_of("/\\") != std::string::npos || name.front() == '.') {
      it->second = fmt::format("\"{}\" is not an item template name (a file stem of items/)", name);
    } else if (!host::Files::Exists(itemFile)) {
      it->second = fmt::format("unknown item template \"{}\"", name);
    } else {
      try {
        (void)ItemTemplate::FromFile(itemFile);
      } catch (const host::Error& e) {
        it->second = fmt::format("item template \"{}\" does not load: {}", name, e.what());
        brokenFiles.insert(name);
      }
    }
    return it->second;
  };

  for (size_t i = 0; i < Levels.size(); ++i) {
    const Level& level = Levels[i];
    const std::string at = fmt::format("Levels[{}]", i);
    const std::string wanted = fmt::format("Level {}", i + 1);
    if (level.Name != wanted) {
      report(at + ".Name", fmt::format("expected \"{}\", got \"{}\"", wanted, level.Name));
    }
    // Testing for finite is needed besides the comparison, because NaN < 0 is false and would
    // pass.
    if (!std::isfinite(level.GoldenTime) || level.GoldenTime < 0.0f) {
      report(at + ".GoldenTime",
             fmt::format("expected a finite number of seconds >= 0, got {}", level.GoldenTime));
    }
    // Lets both lists go through the same checks, each with the member and mode to name in the
    // report. The names are references, so the lists are not copied.
    const struct {
      const char* member;
      const char* mode;
      const std::vector<std::string>& names;
    } lists[] = {{"Items", "Normal", level.Items}, {"TrippleItems", "Tripple", level.TrippleItems}};
    for (const auto& list : lists) {
      if (list.names.empty()) {
        report(fmt::format("{}.{}", at, list.member),
               fmt::format("no item kinds: the level cannot be played in mode {}", list.mode),
               false);
      }
      // Blocks saving, as the reader would refuse such a list on the way back in.
      if (list.names.size() > MAX_KINDS) {
        report(fmt::format("{}.{}", at, list.member),
               fmt::format("{} item kinds, at most {}", list.names.size(), MAX_KINDS));
      }
      std::set<std::string> seen;
      for (size_t j = 0; j < list.names.size(); ++j) {
        const std::string entry = fmt::format("{}.{}[{}]", at, list.member, j);
        const std::string& name = list.names[j];
        if (name.empty()) {
          report(entry, "null item template");
          continue;
        }
        // A repeated name is still looked up below, so an entry can be reported both as a
        // duplicate and as unknown.
        if (!seen.insert(name).second) {
          report(entry, fmt::format("item template \"{}\" is listed twice", name));
        }
        if (const auto problem = templateProblem(name)) report(entry, *problem);
      }
    }
    const std::optional<TutorialPlacesRead> places =
        level.IsTutorial ? tutorialPlaces() : std::nullopt;
    if (places) {
      // Either mode may be played, so the longer list counts: 3 normal and 5 triple kinds need 5
      // places.
      const size_t kinds = std::max(level.Items.size(), level.TrippleItems.size());
      if (!places->problem.empty()) {
        report(at, "tutorial level without tutorial places: " + places->problem);
      } else if (places->count < kinds) {
        report(at, fmt::format("tutorial level of {} kinds, but scenes/GamePlay.json has {} "
                               "TutorialPlaces (one per kind needed)",
                               kinds, places->count));
      }
    }
  }

  ReportLookAlikes(contentRoot, [&](const std::string& path, const std::string& problem) {
    report(path, problem, false);
  });

  for (std::string& problem : Informations::Validate(contentRoot)) {
    problems.push_back({std::move(problem), false});
  }
  return problems;
}

// Compares each pair of kinds that share a level and reports those that could be confused. Views
// and verdicts are kept across levels, so a pair that occurs in ten levels is measured once and
// reported ten times.
void LevelDataBase::ReportLookAlikes(
    const std::filesystem::path& contentRoot,
    const std::function<void(const std::string&, const std::string&)>& report) const {
  // A view per kind that loads (a broken one is reported above), a measure per pair.
  std::map<std::string, std::optional<likeness::TopView>> views;
  auto viewOf = [&](const std::string& name) -> const likeness::TopView* {
    auto [it, added] = views.try_emplace(name);
    if (added) {
      try {
        it->second =
            likeness::TopView::Of(ItemTemplate::FromFile(ItemTemplate::FileIn(contentRoot, name)));
      } catch (const host::Error&) {
      }
    }
    // The pointer stays valid while further views are added, since std::map does not move its
    // elements; the loop below holds two of them at once. Null stands for a kind that did not
    // load.
    return it->second ? &*it->second : nullptr;
  };
  std::map<std::pair<std::string, std::string>, std::string> verdicts;
  for (size_t i = 0; i < Levels.size(); ++i) {
    // Both modes' kinds: a pair is reported once per level.
    std::vector<std::string> kinds;
    for (const auto* list : {&Levels[i].Items, &Levels[i].TrippleItems}) {
      for (const std::string& name : *list) {
        // Applies the same name rules as Check and passes over bad or missing names silently,
        // because they have been reported there.
        if (!name.empty() && name.find_first_of("/\\") == std::string::npos &&
            name.front() != '.' && std::find(kinds.begin(), kinds.end(), name) == kinds.end() &&
            host::Files::Exists(ItemTemplate::FileIn(contentRoot, name))) {
          kinds.push_back(name);
        }
      }
    }
    // Starting the inner loop at a + 1 takes each pair once and no kind with itself: 30 kinds make
    // 30 × 29 / 2 = 435 pairs.
    for (size_t a = 0; a < kinds.size(); ++a) {
      for (size_t b = a + 1; b < kinds.size(); ++b) {
        // Sorting the two names gives one key per pair, so a level that lists them the other way
        // round finds the same verdict.
        auto key = std::minmax(kinds[a], kinds[b]);
        auto [it, added] = verdicts.try_emplace({key.first, key.second});
        if (added) {
          const likeness::TopView* first = viewOf(key.first);
          const likeness::TopView* second = viewOf(key.second);
          // Leaves the stored verdict empty, so the pair is neither measured nor reported in later
          // levels.
          if (first == nullptr || second == nullptr) continue;
          std::vector<std::string> seenBy;
          likeness::Likeness closest{.overlap = likeness::SilhouetteOverlap(*first, *second),
                                     .colourDifference = INFINITY};
          // Most pairs differ in outline: their colours need no look.
          if (closest.overlap >= likeness::Likeness::MAX_OVERLAP) {
            for (likeness::Vision vision : likeness::ALL_VISIONS) {
              const likeness::Likeness measure{
                  .overlap = closest.overlap,
                  .colourDifference = likeness::ColourDifference(*first, *second, vision)};
              // Kinds that look alike under a single kind of vision are enough for a report. The
              // smallest colour difference among the matching ones is the one shown, which is why
              // it starts at infinity.
              if (!measure.LookAlike()) continue;
              closest.colourDifference =
                  std::min(closest.colourDifference, measure.colourDifference);
              seenBy.push_back(likeness::VisionName(vision));
            }
          }
          if (!seenBy.empty()) {
            it->second = fmt::format(
                "item kinds \"{}\" and \"{}\" look alike from the play camera with {} "
                "(silhouette overlap {:.2f}, colour difference {:.3f})",
                key.first, key.second, fmt::join(seenBy, ", "), closest.overlap,
                closest.colourDifference);
          }
        }
        // Outside the branch above, so that a verdict reached in an earlier level is reported for
        // this one too.
        if (!it->second.empty()) report(fmt::format("Levels[{}]", i), it->second);
      }
    }
  }
}
