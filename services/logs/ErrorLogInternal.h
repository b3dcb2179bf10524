#pragma once

#include <memory>
#include <string>

#include "services/logs/ErrorLogInfo.h"
#include "services/logs/SimpleLogSender.h"

namespace Brindle {

// The error log's sender: error reports cached under "Errors" and sent through the error-log
// service, the description HTML-escaped.
class ErrorLogInternal : public SimpleLogSender<ErrorLogInfo> {
 public:
  static constexpr const char* NAME = "ErrorLog";
  static constexpr const char* DIRECTORY_NAME = "Errors";

  // Sends what earlier runs left at once.
  ErrorLogInternal(std::unique_ptr<Networking::Service> service, bool sendReports);

  // Caches a report made now and sends the oldest. False when its file was not written.
  bool LogError(const std::string& description, const std::string& additionalInfo);

 protected:
  void UpdateServiceQuery(const ErrorLogInfo& report) override;
};

}  // namespace Brindle
