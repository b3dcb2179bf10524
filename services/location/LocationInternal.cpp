/*
 * Answers a country request from the preference store or, once the renewal time has passed, from
 * the service, and reports through Complete or Failed. RequestForLocation chooses between the two;
 * OnResponse checks the reply step by step and stores its refresh date and country code for later
 * requests. ParseDate reads the date with small helpers that share one position and move it
 * forward as they accept characters.
 */
#include "services/location/LocationInternal.h"

#include <chrono>

#include "host/PrefStore.h"
#include "services/ApplicationInfo.h"
#include "services/Log.h"
#include "services/PrefsUtil.h"
#include "services/location/LocationServerResponseParser.h"
#include "services/networking/ServerError.h"
#include "services/networking/Service.h"

namespace Brindle::Location {
namespace {

using Utility::DateTimeUtil;

// Reads `digits` decimal digits at `pos`, moving past them.
std::optional<int> Number(std::string_view text, size_t& pos, size_t digits) {
  // Checked up front so the loop cannot read past the end. pos moves only after all digits were
  // accepted; for "07" the value goes 0, then 7.
  if (pos + digits > text.size()) return std::nullopt;
  int value = 0;
  for (size_t i = pos; i < pos + digits; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  pos += digits;
  return value;
}

// Steps over `c` when it is next and otherwise leaves pos alone, so a caller can try one character
// after another.
bool Take(std::string_view text, size_t& pos, char c) {
  if (pos >= text.size() || text[pos] != c) return false;
  ++pos;
  return true;
}

// "HH:mm:ss" at `pos`, with an optional fraction (dropped); seconds since midnight.
std::optional<int> TimeOfDay(std::string_view text, size_t& pos) {
  const std::optional<int> hours = Number(text, pos, 2);
  if (!hours || !Take(text, pos, ':')) return std::nullopt;
  const std::optional<int> minutes = Number(text, pos, 2);
  if (!minutes || !Take(text, pos, ':')) return std::nullopt;
  const std::optional<int> seconds = Number(text, pos, 2);
  // The latest time accepted is 23:59:59, which gives 82800 + 3540 + 59 = 86399; a leap second
  // written as 60 is refused.
  if (!seconds || *hours > 23 || *minutes > 59 || *seconds > 59) return std::nullopt;
  if (Take(text, pos, '.')) {
    const size_t start = pos;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') ++pos;
    // A point needs at least one digit after it, so "10:00:00." is refused.
    if (pos == start) return std::nullopt;
  }
  return *hours * 3600 + *minutes * 60 + *seconds;
}

}  // namespace

// The service callback holds alive_ weakly, so a reply that arrives after this look-up was
// replaced or destroyed is dropped.
LocationInternal::LocationInternal(std::shared_ptr<Networking::Service> service)
    : Service(std::move(service)), alive_(std::make_shared<LocationInternal*>(this)) {}

LocationInternal::~LocationInternal() = default;

void LocationInternal::RequestForLocation() {
  const int64_t now = DateTimeUtil::GetCurrentTimestamp();
  const int64_t expiry = PrefsUtil::GetTimestamp(ExpirationTimestampKey, 0);
  // With no date stored expiry is 0, which puts the sum far behind a present-day clock, so a first
  // run goes to the service.
  if (now < expiry + RENEWAL_PERIOD) {
    const std::string cached = PrefsUtil::GetString(CachedLocationKey, "");
    // A refresh date once came without a code: there is nothing to answer with until the
    // renewal, so the caller falls back as for any failed look-up.
    if (cached.empty()) {
      Fail("No Country Code Found");
      return;
    }
    Complete(cached, PrefsUtil::GetString(CachedInitialLocationKey, ""));
    return;
  }
  Log::Verbose(*this, "Renewing BRLocation...");
  Service->SetQueryItem("appName", ApplicationInfo::AppName());
  std::weak_ptr<LocationInternal*> alive = alive_;
  Service->Execute([alive](const Networking::ServiceRequestInfo& info) {
    if (const std::shared_ptr<LocationInternal*> self = alive.lock()) (*self)->OnResponse(info);
  });
}

void LocationInternal::OnResponse(const Networking::ServiceRequestInfo& info) {
  // Each failed check returns right after its one Fail, so a reply never raises both events or the
  // same one twice.
  if (info.Error) {
    Fail(info.Error->Message);
    return;
  }
  if (const std::optional<Networking::ServerError> error =
          Networking::ServerError::Create(info.ResponseString)) {
    Fail(error->Message);
    return;
  }
  const std::optional<host::Json> reply =
      LocationServerResponseParser(info.ResponseData).GetResponse();
  if (!reply) {
    Fail("Unreadable reply");
    return;
  }
  // An "error" member fails the look-up whatever its shape; without a text message the reported
  // error is empty.
  if (const auto error = reply->find("error"); error != reply->end()) {
    const bool hasMessage =
        error->is_object() && error->contains("message") && (*error)["message"].is_string();
    Fail(hasMessage ? (*error)["message"].get<std::string>() : std::string());
    return;
  }
  // Stays an empty object when "status" is absent or "result" is no object, so the searches below
  // find nothing and the reply ends as having no country code.
  host::Json result = host::Json::object();
  if (const auto status = reply->find("status"); status != reply->end()) {
    if (!status->is_string() || status->get<std::string>() != "ok") {
      Fail("Unknown Error");
      return;
    }
    if (const auto found = reply->find("result"); found != reply->end() && found->is_object())
      result = *found;
  }
  // Stored apart from the code: a reply with a date but no code still moves the expiry, which is
  // how RequestForLocation can meet an empty cache before the renewal.
  if (const auto refresh = result.find("refreshDate"); refresh != result.end()) {
    const std::optional<DateTimeUtil::Date> date =
        refresh->is_string() ? ParseDate(refresh->get<std::string>()) : std::nullopt;
    if (date) {
      PrefsUtil::SetTimestamp(ExpirationTimestampKey, DateTimeUtil::ParseToTimestamp(*date));
      PrefsUtil::Save();
    } else {
      // The expiry stays as it was: the next start asks again.
      Log::Verbose(*this, "Unreadable refresh date: " + refresh->dump());
    }
  }
  // An empty or non-text code is no code: it would leave the player without a country.
  if (const auto code = result.find("countryCode");
      code != result.end() && code->is_string() && !code->get<std::string>().empty()) {
    const std::string country = code->get<std::string>();
    Log::Verbose(*this, "Country Code: " + country);
    PrefsUtil::SetString(CachedLocationKey, country);
    // Written once: the first country of the installation is never replaced.
    if (!host::Prefs::HasKey(CachedInitialLocationKey))
      PrefsUtil::SetString(CachedInitialLocationKey, country);
    // The first country is read back from the store, so the two can differ: with "us" stored first
    // and "ca" received now, listeners get "ca" and "us".
    Complete(country, PrefsUtil::GetString(CachedInitialLocationKey, ""));
    return;
  }
  Fail("No Country Code Found");
}

void LocationInternal::Fail(const std::string& error) {
  Failed(error, PrefsUtil::GetString(CachedInitialLocationKey, ""));
}

// Takes YYYY-MM-DD or MM/DD/YYYY, told apart by where the separator stands, then optionally a
// space or T and a time, with Z or an offset after it. A time without a zone counts as UTC, and a
// date alone means midnight.
std::optional<DateTimeUtil::Date> LocationInternal::ParseDate(std::string_view text) {
  size_t pos = 0;
  std::optional<int> year, month, day;
  if (text.size() >= 10 && text[4] == '-') {
    year = Number(text, pos, 4);
    if (!Take(text, pos, '-')) return std::nullopt;
    month = Number(text, pos, 2);
    if (!Take(text, pos, '-')) return std::nullopt;
    day = Number(text, pos, 2);
  } else if (text.size() >= 10 && text[2] == '/') {
    month = Number(text, pos, 2);
    if (!Take(text, pos, '/')) return std::nullopt;
    day = Number(text, pos, 2);
    if (!Take(text, pos, '/')) return std::nullopt;
    year = Number(text, pos, 4);
  }
  if (!year || !month || !day) return std::nullopt;
  const std::chrono::year_month_day calendar{std::chrono::year(*year),
                                             std::chrono::month(static_cast<unsigned>(*month)),
                                             std::chrono::day(static_cast<unsigned>(*day))};
  // Number checks digits only, so this is what refuses a date such as 2023-02-30.
  if (!calendar.ok()) return std::nullopt;
  int64_t seconds = 0;
  if (pos < text.size()) {
    if (!Take(text, pos, ' ') && !Take(text, pos, 'T')) return std::nullopt;
    const std::optional<int> time = TimeOfDay(text, pos);
    if (!time) return std::nullopt;
    seconds = *time;
    // Z says the time is UTC already, so taking it is all there is to do.
    if (Take(text, pos, 'Z')) {
    } else if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
      const int sign = text[pos++] == '+' ? 1 : -1;
      const std::optional<int> hours = Number(text, pos, 2);
      if (!hours || !Take(text, pos, ':')) return std::nullopt;
      const std::optional<int> minutes = Number(text, pos, 2);
      if (!minutes || *hours > 14 || *minutes > 59) return std::nullopt;
      // An offset ahead of UTC is subtracted: 10:00:00+02:00 gives 36000 - 7200 = 28800, or 08:00.
      // The result may be negative, as 01:00:00+02:00 gives -3600, and the sum at the end then
      // lands on the day before.
      seconds -= sign * (*hours * 3600 + *minutes * 60);  // to UTC
    }
  }
  // Text left over after a valid date or time makes the whole date unreadable.
  if (pos != text.size()) return std::nullopt;
  return std::chrono::sys_days(calendar) + std::chrono::seconds(seconds);
}

}  // namespace Brindle::Location
