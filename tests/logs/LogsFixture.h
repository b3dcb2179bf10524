#pragma once

// The service layer started as the program starts it, with the program's local data server on a
// free loopback port and the error-log and crash-logger features made from the real content.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/DataServer.h"
#include "host/Engine.h"
#include "host/Files.h"
#include "host/Json.h"
#include "services/ServicesFixture.h"
#include "services/logs/DiagnosticsFeatures.h"
#include "services/logs/ErrorLog.h"
#include "support/TempDir.h"

namespace testing_support {

inline const std::filesystem::path CONTENT = PLUMVALE_DEFAULT_CONTENT_DIR;

// The content's config.json with the service calls going to 127.0.0.1:`port` over plain HTTP
// and the reports sent whatever the build.
inline host::Json ConfigFor(int port, const std::vector<std::string>& suppressed = {}) {
  host::Json config = host::ReadJsonFile(CONTENT / "config.json");
  config["Services"]["Scheme"] = "http";
  config["Services"]["RootUrl"] = "127.0.0.1:" + std::to_string(port);
  config["Diagnostics"]["SendReportsInDebugMode"] = true;
  config["Diagnostics"]["SendReportsInReleaseMode"] = true;
  config["Diagnostics"]["SuppressedLogMessages"] = suppressed;
  return config;
}

// Writes `report` into the cache folder `directory` as an earlier run would have left it.
template <class Report>
void LeaveCachedReport(const std::filesystem::path& directory, const Report& report) {
  ASSERT_TRUE(host::Files::CreateDirectories(directory));
  ASSERT_TRUE(host::Files::WriteAtomic(directory / (std::to_string(report.Key()) + ".log"),
                                       host::Json(report).dump()));
}

// The reports a data server stored in `file` of `directory` (errors.jsonl, crashes.jsonl).
inline std::vector<host::Json> StoredReports(const std::filesystem::path& directory,
                                             const std::string& file) {
  std::vector<host::Json> lines;
  std::ifstream in(directory / file);
  for (std::string line; std::getline(in, line);) lines.push_back(host::ParseJson(line, file));
  return lines;
}

// The names of the report files in a cache folder of the data directory.
inline std::vector<std::string> CachedFiles(const std::filesystem::path& directory) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class LogsTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    server = std::make_unique<plumvale::DataServer>(CONTENT, reports.Path());
    port = server->Start(0);
  }
  void TearDown() override {
    features = {};
    ServicesTest::TearDown();
    server.reset();
  }

  // Makes the features as the program does, hands them to the diagnostics manager and runs the
  // frame at whose start it starts them. `toPort` 0: the data server's.
  void StartFeatures(int toPort = 0, const std::vector<std::string>& suppressed = {}) {
    features = Brindle::DiagnosticsFeatures::FromConfig(
        CONTENT, ConfigFor(toPort != 0 ? toPort : port, suppressed));
    features.HandTo(*services->RunWideObject());
    Frames(1);
  }

  // Ends this run of the engine and starts the next over the same data directory, as a second
  // start of the program would.
  void Restart() {
    features = {};
    services.reset();
    engine.reset();
    engine = std::make_unique<host::Engine>(Config(), host::HeadlessBackends());
    services = std::make_unique<Brindle::ServiceStartup>(*engine);
  }

  // Frames until both senders are idle and their caches empty; false when reports stay.
  bool SendAll() {
    return FramesUntil([&] {
      const auto* errors = Brindle::ErrorLog::Logger();
      const auto* crashes = features.crashLogger ? features.crashLogger->Logger() : nullptr;
      return (errors == nullptr || (!errors->IsSending() && errors->Logs().Count() == 0)) &&
             (crashes == nullptr || (!crashes->IsSending() && crashes->Logs().Count() == 0));
    });
  }

  // Frames enough for a reply on the loopback to arrive and be handled, whatever it does.
  void Settle() {
    FramesUntil([] { return false; }, 500);
  }

  std::vector<host::Json> Stored(const std::string& file) const {
    return StoredReports(reports.Path(), file);
  }
  std::filesystem::path Cache(const std::string& name) const { return dataDir.Path() / name; }

  TempDir reports;
  std::unique_ptr<plumvale::DataServer> server;
  int port = 0;
  Brindle::DiagnosticsFeatures features;
};

}  // namespace testing_support
