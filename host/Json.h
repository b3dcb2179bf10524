#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace host {

// JSON values keep their members in the order they were written, so a file read and written
// back comes out in the same order.
using Json = nlohmann::ordered_json;

// Parses `text`; malformed text throws host::DataError "SOURCE: line L, column C: PROBLEM",
// where `source` names the text (usually its file).
Json ParseJson(std::string_view text, const std::string& source);

// Reads and parses the file at `file`; a file that cannot be read throws host::DataError naming
// it, and so does malformed text.
Json ReadJsonFile(const std::filesystem::path& file);

// The JSON type of `value` as a data error names it: "null", "object", "array", "string",
// "boolean" or "number".
const char* JsonTypeName(const Json& value);

}  // namespace host
