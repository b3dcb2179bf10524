/*
 * Reads back what the game left in its data directory and sums it up per level and per ad format.
 * Read takes the session log first, then the lines of one client's event file, passing each whole
 * event to Count, which raises the totals and rows. Print writes the result as CSV or as a
 * readable report that ends its level part with the ranking from GaveUpMost. Names and attribute
 * texts are compared exactly, so they must match what AnalyticsHelper writes.
 */
#include "analytics/AnalyticsReport.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <ostream>

#include "analytics/AnalyticsHelper.h"
#include "analytics/LogManager.h"
#include "host/Errors.h"
#include "host/Json.h"
#include "host/WallClock.h"
#include "services/analytics/JsonlClient.h"

namespace Plumvale {
namespace {

using Brindle::Analytics::JsonlClient;

// The clients whose lines carry whole events, in the order they are preferred.
struct EventSource {
  // The name of the client's file, without the extension.
  const char* client;
  // The "call" value that marks a line as a whole event.
  const char* call;
  // The member of such a line that holds the event's attributes.
  const char* attributes;
};
constexpr EventSource SOURCES[] = {{"firebase", "logEvent", "parameters"},
                                   {"localytics", "tagEvent", "attributes"}};

// The whole text must be a number that fits: "12" gives 12, while "", " 12", "12a" and
// "3000000000" give nothing.
std::optional<int32_t> IntegerOf(const std::map<std::string, std::string>& attributes,
                                 const char* key) {
  const auto found = attributes.find(key);
  if (found == attributes.end()) return std::nullopt;
  int32_t value = 0;
  const std::string& text = found->second;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string TextOf(const std::map<std::string, std::string>& attributes, const char* key) {
  const auto found = attributes.find(key);
  return found == attributes.end() ? std::string() : found->second;
}

// Null for a name that is no ad event, which Count uses as its test. The words returned are the
// keys of the ad rows, and Print looks them up by the same spelling.
const char* AdKind(const std::string& name) {
  if (name == AnalyticsHelper::BannerAdEventName) return "banner";
  if (name == AnalyticsHelper::InterstitialAdEventName) return "interstitial";
  if (name == AnalyticsHelper::RewardedVideoAdEventName) return "rewarded";
  return nullptr;
}

// A time of 0, as a missing member reads, prints as 1970-01-01 00:00:00 UTC.
std::string Date(int64_t unixSeconds) {
  const host::DateTime t = host::WallClock::ToUtc(unixSeconds);
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02} UTC", t.year, t.month, t.day, t.hour,
                     t.minute, t.second);
}

}  // namespace

void AnalyticsReport::Count(const std::string& name,
                            const std::map<std::string, std::string>& attributes) {
  // Counts every event, including those that no branch below recognises or that have no usable
  // level.
  ++events;
  if (name == AnalyticsHelper::AppLaunchEventName) {
    if (TextOf(attributes, "app_launch_type") == "App Launch") {
      ++sessions;
    } else {
      ++returns;
    }
  } else if (name == AnalyticsHelper::FirstLaunchEventName) {
    ++firstLaunches;
  } else if (name == AnalyticsHelper::AppExitEventName) {
    ++exits;
  } else if (name == AnalyticsHelper::GameStartEventName ||
             name == AnalyticsHelper::GameCompleteEventName) {
    const std::optional<int32_t> level = IntegerOf(attributes, "user_level");
    // The largest value is refused because adding 1 below would overflow.
    if (!level || *level < 0 || *level == INT32_MAX) return;
    // Rows are numbered from 1, so user_level 0 is level 1. The row is made here even for a lost
    // level whose start was never seen.
    Level& row = levels[*level + 1];
    if (name == AnalyticsHelper::GameStartEventName) {
      ++row.started;
    } else if (TextOf(attributes, "did_win") == "yes") {
      ++row.won;
    }
  } else if (const char* kind = AdKind(name)) {
    Ads& row = ads[kind];
    const std::string state = TextOf(attributes, "state");
    if (state == "attempt") ++row.attempts;
    if (state == "success") ++row.shown;
    if (state == "fail") ++row.failed;
  }
}

AnalyticsReport AnalyticsReport::Read(const std::filesystem::path& dataDir) {
  AnalyticsReport report;
  const std::filesystem::path record = dataDir / LogManager::PersistentFilename();
  if (std::ifstream in(record); in) {
    try {
      const std::string text((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
      const host::Json json = host::ParseJson(text, record.string());
      if (json.is_object()) {
        // StoredAnalyticsData leaves LastPlayedTimeStamp at 0, because a new run does not take it
        // back; the report wants the stored time, so it is read separately.
        AnalyticsData data = StoredAnalyticsData(json);
        const auto last = json.find("LastPlayedTimeStamp");
        if (last != json.end() && last->is_number_integer()) data.LastPlayedTimeStamp = *last;
        report.sessionLog = data;
      }
    } catch (const host::DataError&) {
      // A damaged record is reported as none; the game starts over from it the same way.
    }
  }
  const std::filesystem::path directory = dataDir / JsonlClient::DIRECTORY_NAME;
  for (const EventSource& source : SOURCES) {
    const std::filesystem::path file =
        directory / (std::string(source.client) + JsonlClient::EXTENSION);
    std::ifstream in(file);
    if (!in) continue;
    // Each file is counted on a fresh copy, and the first with any event is the only one used.
    // Adding the files together would count an event twice if it was sent to both clients.
    AnalyticsReport counted = report;
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty()) continue;
      // Without exceptions a broken line, such as one cut off in the middle of a write, comes back
      // as a non-object and is skipped, and reading goes on.
      const host::Json json = host::Json::parse(line, nullptr, /*allow_exceptions=*/false);
      if (!json.is_object()) {
        ++counted.skippedLines;
        continue;
      }
      const auto call = json.find("call");
      // Other calls are expected in the file, so these lines do not count as skipped.
      if (call == json.end() || !call->is_string() || *call != source.call) continue;
      const auto name = json.find("name");
      const auto attributes = json.find(source.attributes);
      if (name == json.end() || !name->is_string() || attributes == json.end() ||
          !attributes->is_object()) {
        ++counted.skippedLines;
        continue;
      }
      std::map<std::string, std::string> texts;
      // Numbers and booleans become their JSON text, so 5 and "5" both read as "5" and Count need
      // not know how a client writes its values.
      for (const auto& [key, value] : attributes->items())
        texts[key] = value.is_string() ? value.get<std::string>() : value.dump();
      counted.Count(name->get<std::string>(), texts);
    }
    if (counted.events > 0) {
      counted.eventsFile = file;
      return counted;
    }
    // Only the skipped lines carry over to the next file: 2 in a first file without events and 1
    // in the second make 3.
    report.skippedLines = counted.skippedLines;
  }
  return report;
}

std::vector<int32_t> AnalyticsReport::GaveUpMost(size_t count) const {
  std::vector<int32_t> order;
  for (const auto& [level, row] : levels) {
    // Levels that nobody gave up are left out, so the result can be shorter than count, or empty.
    if (row.GaveUp() > 0) order.push_back(level);
  }
  std::stable_sort(order.begin(), order.end(), [this](int32_t a, int32_t b) {
    const Level& x = levels.at(a);
    const Level& y = levels.at(b);
    // With equal counts, 3 of 4 starts goes before 3 of 10, as 3 * 10 > 3 * 4. The 64-bit products
    // cannot overflow, and full ties keep the order of the walk above.
    if (x.GaveUp() != y.GaveUp()) return x.GaveUp() > y.GaveUp();
    // The larger share first: x.gaveUp / x.started > y.gaveUp / y.started, in integers.
    return static_cast<int64_t>(x.GaveUp()) * y.started >
           static_cast<int64_t>(y.GaveUp()) * x.started;
  });
  if (order.size() > count) order.resize(count);
  return order;
}

void AnalyticsReport::Print(std::ostream& out, bool csv) const {
  // CSV holds the level table alone, with just the header when there are no levels.
  if (csv) {
    out << "level,started,won,gave_up\n";
    for (const auto& [level, row] : levels)
      out << fmt::format("{},{},{},{}\n", level, row.started, row.won, row.GaveUp());
    return;
  }
  if (sessionLog) {
    out << fmt::format(
        "session log: run {}, first played {}, last {}; {} rewarded videos and {} "
        "interstitials watched\n",
        static_cast<int64_t>(sessionLog->SessionCount) + 1, Date(sessionLog->FirstPlayedTimeStamp),
        Date(sessionLog->LastPlayedTimeStamp), sessionLog->WatchedRVAdsCount,
        sessionLog->WatchInterstitialAdsCount);
  } else {
    out << "session log: none\n";
  }
  // Read sets the file only when it yielded an event, so without one there are no tables to print.
  if (eventsFile.empty()) {
    out << "events: none\n";
    return;
  }
  out << fmt::format("events: {} from {}", events, eventsFile.string());
  if (skippedLines > 0) out << fmt::format(" ({} lines skipped)", skippedLines);
  out << "\n";
  out << fmt::format("sessions: {} (first launches {}, returns from the background {}, exits {})\n",
                     sessions, firstLaunches, returns, exits);
  out << "\nlevel  started    won  gave_up  win_rate\n";
  for (const auto& [level, row] : levels) {
    // 3 wins in 4 starts give 75.0%. A row without starts shows a dash, which avoids dividing by
    // zero.
    const std::string rate =
        row.started > 0 ? fmt::format("{:.1f}%", 100.0 * row.won / row.started) : "-";
    out << fmt::format("{:>5} {:>8} {:>6} {:>8} {:>9}\n", level, row.started, row.won, row.GaveUp(),
                       rate);
  }
  const std::vector<int32_t> most = GaveUpMost(5);
  out << "\ngave up most:";
  if (most.empty()) out << " nowhere";
  for (size_t i = 0; i < most.size(); ++i) {
    const Level& row = levels.at(most[i]);
    out << fmt::format("{} level {} ({} of {} starts)", i == 0 ? "" : ",", most[i], row.GaveUp(),
                       row.started);
  }
  out << "\n\nads            attempts  shown  failed\n";
  // A fixed list keeps the order and prints a row even for a format without events. The lookup
  // uses find because [] would insert, which a const method cannot do.
  for (const char* kind : {"banner", "interstitial", "rewarded"}) {
    const auto found = ads.find(kind);
    const Ads row = found == ads.end() ? Ads{} : found->second;
    out << fmt::format("{:<14} {:>9} {:>6} {:>7}\n", kind, row.attempts, row.shown, row.failed);
  }
}

}  // namespace Plumvale
