#include "host/Json.h"

#include <system_error>

#include "host/Errors.h"
#include "host/Files.h"

namespace host {

Json ParseJson(std::string_view text, const std::string& source) {
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const Json::parse_error& e) {
    // The library's text reads "[json.exception.parse_error.101] parse error at line 3,
    // column 7: syntax error ..."; keep what follows "at ", which already names the place.
    std::string detail = e.what();
    constexpr std::string_view MARKER = "parse error at ";
    if (const auto at = detail.find(MARKER); at != std::string::npos) {
      detail.erase(0, at + MARKER.size());
    } else {
      detail = "byte " + std::to_string(e.byte) + ": " + detail;
    }
    throw DataError(source + ": malformed JSON at " + detail);
  }
}

Json ReadJsonFile(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) {
    throw DataError(file.string() + ": " +
                    (std::filesystem::exists(file, error) ? "not a regular file" : "no such file"));
  }
  const auto text = Files::ReadText(file);
  if (!text) throw DataError(file.string() + ": cannot read the file");
  return ParseJson(*text, file.string());
}

const char* JsonTypeName(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::object:
      return "object";
    case Json::value_t::array:
      return "array";
    case Json::value_t::string:
      return "string";
    case Json::value_t::boolean:
      return "boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
      return "number";
    case Json::value_t::binary:
      return "binary";
    case Json::value_t::discarded:
      return "discarded";
  }
  return "unknown";
}

}  // namespace host
