#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "services/logs/ErrorCache.h"
#include "services/logs/ErrorLogInternal.h"

namespace Brindle {

// The game's error reports: each distinct description once per application version, across
// runs, with the device and version appended. Nothing is reported before Init, nor while
// disabled. The report is cached before the description is marked as reported, so a run that
// ends in between sends it at the next start rather than never. Main thread.
class ErrorLog {
 public:
  // Entries in the order they are written into the report.
  using Info = std::vector<std::pair<std::string, std::string>>;

  static void Init(std::unique_ptr<Networking::Service> service, bool sendReports);
  // Forgets the sender (its cached reports stay on disk); LogError does nothing until the next
  // Init.
  static void Shutdown();
  static void SetEnabled(bool enabled);
  static bool IsEnabled();

  static void LogError(const std::string& description,
                       const std::optional<Info>& additionalInfo = std::nullopt);
  // Nothing when `message` is empty; otherwise LogError(description, {"message": message}).
  static void LogErrorMessage(const std::string& description, const std::string& message);

  // The running sender, or null before Init.
  static ErrorLogInternal* Logger();
};

}  // namespace Brindle
