#pragma once

#include <optional>
#include <string>

#include "host/Json.h"
#include "services/networking/ServerResponseParser.h"

namespace Brindle::Location {

// The look-up's reply as a JSON object (member name to value); nothing for bytes that are not
// UTF-8 JSON text or whose value is not an object.
class LocationServerResponseParser
    : public Networking::ServerResponseParser<std::optional<host::Json>> {
 public:
  using ServerResponseParser::ServerResponseParser;
  std::optional<host::Json> GetResponse() override { return GetParsedData(Data); }
  static std::optional<host::Json> GetParsedData(const std::string& text);
};

}  // namespace Brindle::Location
