#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "analytics/AnalyticsData.h"

namespace Plumvale {

// What a designer reads off a data directory's analytics: the session log's record and the
// events one client received (the analytics client's file, else the event-tagging client's;
// both get the same events, so one is counted). Levels are 1-based, as players see them, and
// are the player's reached level when the event was sent (a replay of an earlier level counts
// under the level reached).
struct AnalyticsReport {
  struct Level {
    int32_t started = 0;
    int32_t won = 0;
    int32_t GaveUp() const { return started > won ? started - won : 0; }
  };
  struct Ads {
    int32_t attempts = 0;
    int32_t shown = 0;  // successes
    int32_t failed = 0;
  };

  std::optional<AnalyticsData> sessionLog;  // none without the file
  std::filesystem::path eventsFile;         // empty when no client file holds events
  int32_t events = 0;
  int32_t skippedLines = 0;  // lines that are not JSON objects of a logged event
  int32_t sessions = 0;      // fresh launches
  int32_t firstLaunches = 0;
  int32_t returns = 0;  // from the background
  int32_t exits = 0;    // to the background or quitting
  std::map<int32_t, Level> levels;
  std::map<std::string, Ads> ads;  // by kind: banner, interstitial, rewarded

  // Reads DATA/38522e049f and DATA/analytics/*.jsonl. Lines that do not read are counted and
  // skipped; a missing file is no error.
  static AnalyticsReport Read(const std::filesystem::path& dataDir);
  // Counts one event (its name and its attributes as texts).
  void Count(const std::string& name, const std::map<std::string, std::string>& attributes);

  // The levels with the most starts that did not end in a win, most first (then by the share
  // of starts, then the lower level); at most `count`, none where nobody gave up.
  std::vector<int32_t> GaveUpMost(size_t count) const;

  // The whole report as text, or the per-level table as CSV.
  void Print(std::ostream& out, bool csv) const;
};

}  // namespace Plumvale
