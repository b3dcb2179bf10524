#include "host/Json.h"

#include <fmt/format.h>
#include <algorithm>
#include <system_error>
#include <utility>
#include <vector>

#include "host/Errors.h"
#include "host/Files.h"

namespace host {
namespace {

// Builds the document from the library's event parser instead of its own document builder,
// which rethrows a number overflow without saying where it is: here every problem leaves as
// host::DataError with the member it was found in and the line and column.
class DocumentBuilder : public Json::json_sax_t {
 public:
  DocumentBuilder(std::string_view text, const std::string& source)
      : text_(text), source_(source) {}

  Json Take() { return std::move(root_); }

  bool null() override { return Put(Json(nullptr)); }
  bool boolean(bool value) override { return Put(Json(value)); }
  bool number_integer(number_integer_t value) override { return Put(Json(value)); }
  bool number_unsigned(number_unsigned_t value) override { return Put(Json(value)); }
  bool number_float(number_float_t value, const string_t&) override { return Put(Json(value)); }
  bool string(string_t& value) override { return Put(Json(std::move(value))); }
  bool binary(binary_t& value) override { return Put(Json::binary(std::move(value))); }
  bool start_object(std::size_t) override { return Open(Json::object()); }
  bool key(string_t& name) override {
    open_.back().key = std::move(name);
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(Json::array()); }
  bool end_array() override { return Close(); }

  bool parse_error(std::size_t position, const std::string& lastToken,
                   const nlohmann::detail::exception& e) override {
    if (e.id >= 100 && e.id < 200) {  // the library's parse errors
      // The library's text reads "[json.exception.parse_error.101] parse error at line 3,
      // column 7: syntax error ..."; keep what follows "at ", which already names the place.
      std::string detail = e.what();
      constexpr std::string_view MARKER = "parse error at ";
      if (const auto at = detail.find(MARKER); at != std::string::npos) {
        detail.erase(0, at + MARKER.size());
      } else {
        detail = Place(position) + ": " + detail;
      }
      throw DataError(source_ + ": malformed JSON at " + detail);
    }
    // A number too large for a double (406) is the one other problem the text can have.
    const std::string problem = e.id == 406 ? fmt::format("number {} out of range", lastToken)
                                            : std::string(Unprefixed(e.what()));
    Fail(fmt::format("{} ({})", problem, Place(position)));
  }

 private:
  struct Open_ {
    Json* node;
    std::string key;   // objects: the member being read
    size_t index = 0;  // arrays: the element being read
  };

  bool Put(Json value) {
    if (open_.empty()) {
      root_ = std::move(value);
      return true;
    }
    Open_& parent = open_.back();
    if (parent.node->is_array()) {
      parent.node->push_back(std::move(value));
      ++parent.index;
    } else {
      (*parent.node)[parent.key] = std::move(value);
    }
    return true;
  }

  // Containers are made in their parent at once, so the stack holds where they live; a parent
  // gets no other child while one is open, so the addresses stay valid.
  bool Open(Json container) {
    if (open_.size() >= MAX_JSON_DEPTH) {
      Fail(fmt::format("nested deeper than {} levels", MAX_JSON_DEPTH));
    }
    Json* node = nullptr;
    if (open_.empty()) {
      root_ = std::move(container);
      node = &root_;
    } else {
      Open_& parent = open_.back();
      if (parent.node->is_array()) {
        parent.node->push_back(std::move(container));
        node = &parent.node->back();
      } else {
        Json& member = (*parent.node)[parent.key];
        member = std::move(container);
        node = &member;
      }
    }
    open_.push_back({node, {}, 0});
    return true;
  }

  bool Close() {
    open_.pop_back();
    if (!open_.empty() && open_.back().node->is_array()) ++open_.back().index;
    return true;
  }

  // "line L, column C" of the byte offset `position` (the library counts from 1 and its
  // columns in bytes).
  std::string Place(std::size_t position) const {
    const std::string_view read = text_.substr(0, std::min(position, text_.size()));
    const size_t lines = static_cast<size_t>(std::count(read.begin(), read.end(), '\n'));
    const size_t lineStart = read.rfind('\n');
    const size_t column =
        lineStart == std::string_view::npos ? read.size() : read.size() - lineStart - 1;
    return fmt::format("line {}, column {}", lines + 1, column);
  }

  // The member being read, as a data error names it ("parts[3].radius").
  std::string Path() const {
    std::string path;
    for (const Open_& open : open_) {
      if (open.node->is_array()) {
        path += fmt::format("[{}]", open.index);
      } else if (!open.key.empty() || &open != &open_.back()) {
        if (!path.empty()) path += '.';
        path += open.key;
      }
    }
    return path;
  }

  [[noreturn]] void Fail(const std::string& problem) const {
    const std::string path = Path();
    throw DataError(source_ + ": " + (path.empty() ? "" : path + ": ") + problem);
  }

  // The library's message without its "[json.exception.NAME.ID] " prefix.
  static std::string_view Unprefixed(std::string_view message) {
    if (message.starts_with('[')) {
      if (const auto end = message.find("] "); end != std::string_view::npos) {
        message.remove_prefix(end + 2);
      }
    }
    return message;
  }

  std::string_view text_;
  const std::string& source_;
  Json root_;
  std::vector<Open_> open_;
};

}  // namespace

Json ParseJson(std::string_view text, const std::string& source) {
  DocumentBuilder builder(text, source);
  try {
    Json::sax_parse(text.begin(), text.end(), &builder);
  } catch (const Json::exception& e) {
    // Anything else the library finds (none is known besides the two above).
    throw DataError(source + ": " + e.what());
  }
  return builder.Take();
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
