/*
 * Builds an error report from a description, the device model and the current tick count, then
 * leaves caching and sending to the base class. The base calls back into UpdateServiceQuery just
 * before each send, so the query is filled from the report being sent, which may be older than the
 * one just logged.
 */
#include "services/logs/ErrorLogInternal.h"

#include "services/ApplicationInfo.h"
#include "services/logs/DeviceDescription.h"
#include "services/logs/HtmlText.h"
#include "services/logs/Ticks.h"

namespace Brindle {

ErrorLogInternal::ErrorLogInternal(std::unique_ptr<Networking::Service> service, bool sendReports)
    : SimpleLogSender(std::move(service), sendReports, NAME, DIRECTORY_NAME) {
  Submit();
}

bool ErrorLogInternal::LogError(const std::string& description, const std::string& additionalInfo) {
  ErrorLogInfo report{.ID = Utility::Ticks::Now(),
                      .DeviceModel = DeviceDescription::DeviceModel(),
                      .Description = description,
                      .AdditionalInfo = additionalInfo};
  // Read before the call because the report is moved there, and the order in which arguments are
  // evaluated is not fixed.
  const int64_t key = report.ID;
  return LogObject(std::move(report), key);
}

void ErrorLogInternal::UpdateServiceQuery(const ErrorLogInfo& report) {
  Service->SetQueryItem("appName", ApplicationInfo::AppName());
  Service->SetQueryItem("version", ApplicationInfo::Version());
  Service->SetQueryItem("errorDescription", Utility::HtmlEscape(report.Description));
  Service->SetQueryItem("additionalInfo", report.AdditionalInfo);
  // The server stores a report sent again after a lost reply once, by these two.
  Service->SetQueryItem("reportKey", std::to_string(report.ID));
  Service->SetQueryItem("udid", ApplicationInfo::Udid());
}

}  // namespace Brindle
