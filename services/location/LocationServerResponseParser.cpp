#include "services/location/LocationServerResponseParser.h"

namespace Brindle::Location {

std::optional<host::Json> LocationServerResponseParser::GetParsedData(const std::string& text) {
  // The parser checks the UTF-8 of every string; a malformed sequence is a parse error.
  host::Json value = host::Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!value.is_object()) return std::nullopt;
  return value;
}

}  // namespace Brindle::Location
