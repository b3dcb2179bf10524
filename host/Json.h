#pragma once

#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace host {

// JSON values keep their members in the order they were written, so a file read and written
// back comes out in the same order.
using Json = nlohmann::ordered_json;

// Containers nested deeper than this are refused: nothing authored comes near it, and it keeps
// the recursive walks over a document (writing it back, comparing it) within a small stack.
inline constexpr size_t MAX_JSON_DEPTH = 256;

// Parses `text`, where `source` names it (usually its file). Every problem throws
// host::DataError: malformed text as "SOURCE: malformed JSON at line L, column C: PROBLEM", a
// number beyond a double as "SOURCE: MEMBER: number 1e400 out of range (line L, column C)" and
// nesting beyond MAX_JSON_DEPTH as "SOURCE: MEMBER: nested deeper than 256 levels", MEMBER
// being the path a data error gives ("parts[0].radius").
Json ParseJson(std::string_view text, const std::string& source);

// Reads and parses the file at `file`; a file that cannot be read throws host::DataError naming
// it, and so does malformed text.
Json ReadJsonFile(const std::filesystem::path& file);

// The JSON type of `value` as a data error names it: "null", "object", "array", "string",
// "boolean" or "number".
const char* JsonTypeName(const Json& value);

}  // namespace host
