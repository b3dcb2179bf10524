#pragma once

// The service layer started as the program starts it, and the analytics clients' JSONL files
// of the test's data directory read back.

#include <string>
#include <vector>

#include "host/Files.h"
#include "host/Json.h"
#include "services/ServicesFixture.h"
#include "services/analytics/JsonlClient.h"

namespace testing_support {

class AnalyticsTest : public ServicesTest {
 protected:
  // The lines of DATA/analytics/CLIENT.jsonl, parsed; none when the file is missing.
  std::vector<host::Json> Lines(const std::string& client) const {
    std::vector<host::Json> lines;
    const auto text = host::Files::ReadText(dataDir.Path() / "analytics" / (client + ".jsonl"));
    if (!text) return lines;
    size_t start = 0;
    while (start < text->size()) {
      const size_t end = text->find('\n', start);
      lines.push_back(host::Json::parse(text->substr(start, end - start)));
      if (end == std::string::npos) break;
      start = end + 1;
    }
    return lines;
  }
  // The lines of `client` whose call is `call`.
  std::vector<host::Json> Calls(const std::string& client, const std::string& call) const {
    std::vector<host::Json> found;
    for (host::Json& line : Lines(client)) {
      if (line.value("call", "") == call) found.push_back(std::move(line));
    }
    return found;
  }
  // The names of the events a client received through `call`.
  std::vector<std::string> Names(const std::string& client, const std::string& call) const {
    std::vector<std::string> names;
    for (const host::Json& line : Calls(client, call)) names.push_back(line.value("name", ""));
    return names;
  }
};

}  // namespace testing_support
