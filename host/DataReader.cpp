/*
 * Turns nodes of a parsed JSON document into checked C++ values and throws a DataError at the
 * first mismatch. Named getters go through Find and Member, which make a child reader with a
 * longer path; the child then converts its own node. Integer conversions all end in AsInt64 and
 * failures in Fail, so limits and message layout stay in one place. Readers point into the
 * document and never change it.
 */
#include "host/DataReader.h"

#include <fmt/format.h>
#include <cfloat>
#include <cmath>
#include <limits>

#include "host/Errors.h"

namespace host {
namespace {

// The number as text, for a message (2.5, not 2.500000).
std::string NumberText(const Json& node) {
  return node.dump();
}

}  // namespace

std::string OutOfRangeText(int64_t lo, int64_t hi, const std::string& got) {
  return fmt::format("expected an integer from {} to {}, got {}", lo, hi, got);
}

DataReader::DataReader(const Json& node, std::string file, std::string path)
    : node_(&node), file_(std::move(file)), path_(std::move(path)) {}

void DataReader::Fail(std::string_view problem) const {
  std::string message = file_;
  message += ": ";
  if (!path_.empty()) {
    message += path_;
    message += ": ";
  }
  message += problem;
  throw DataError(message);
}

// Compares the exact stored type. JSON numbers have three (signed, unsigned, float), so the number
// readers use is_number or a switch instead.
void DataReader::Expect(Json::value_t type, const char* expected) const {
  if (node_->type() == type) return;
  Fail(std::string("expected ") + expected + ", got " + JsonTypeName(*node_));
}

const Json* DataReader::Find(std::string_view name) const {
  // Checked first because find on a non-object just returns the end: an optional getter on an
  // array would then give its default instead of throwing.
  Expect(Json::value_t::object, "object");
  const auto it = node_->find(name);
  return it == node_->end() ? nullptr : &*it;
}

std::string DataReader::ChildPath(std::string_view name) const {
  // The top level adds no leading dot: "Levels" stays "Levels", while "Levels[2]" and "Name" give
  // "Levels[2].Name".
  if (path_.empty()) return std::string(name);
  std::string path = path_;
  path += '.';
  path += name;
  return path;
}

bool DataReader::Has(std::string_view name) const {
  return Find(name) != nullptr;
}

DataReader DataReader::Member(std::string_view name) const {
  const Json* member = Find(name);
  // Reported at this node's path, since there is no child to name; a wrong type is reported at the
  // child's path.
  if (member == nullptr) Fail("missing member \"" + std::string(name) + "\"");
  return DataReader(*member, file_, ChildPath(name));
}

DataReader DataReader::Object(std::string_view name) const {
  DataReader member = Member(name);
  member.Expect(Json::value_t::object, "object");
  return member;
}

// Has decides and the overload without a default reads. A member written as null is present, so it
// throws rather than giving the default. The four getters below work alike.
int32_t DataReader::Int(std::string_view name, int32_t defaultValue) const {
  return Has(name) ? Int(name) : defaultValue;
}
int64_t DataReader::Int64(std::string_view name, int64_t defaultValue) const {
  return Has(name) ? Int64(name) : defaultValue;
}
float DataReader::Float(std::string_view name, float defaultValue) const {
  return Has(name) ? Float(name) : defaultValue;
}
bool DataReader::Bool(std::string_view name, bool defaultValue) const {
  return Has(name) ? Bool(name) : defaultValue;
}
std::string DataReader::String(std::string_view name, const std::string& defaultValue) const {
  return Has(name) ? String(name) : defaultValue;
}

std::vector<std::string> DataReader::MemberNames() const {
  Expect(Json::value_t::object, "object");
  std::vector<std::string> names;
  names.reserve(node_->size());
  for (const auto& [key, value] : node_->items()) names.push_back(key);
  return names;
}

int64_t DataReader::AsInt64() const {
  switch (node_->type()) {
    case Json::value_t::number_integer:
      return node_->get<int64_t>();
    // The parser stores non-negative integers as unsigned, so a plain 5 lands here. Values from
    // 2^63 up do not fit the signed result and are refused before the cast.
    case Json::value_t::number_unsigned: {
      const auto value = node_->get<uint64_t>();
      if (value > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
        Fail("integer " + NumberText(*node_) + " out of range");
      }
      return static_cast<int64_t>(value);
    }
    case Json::value_t::number_float: {
      const double value = node_->get<double>();
      // NaN differs from itself and fails here; infinity passes and is caught by the range test.
      // Both tests must precede the cast, which is undefined for a double that does not fit.
      if (std::trunc(value) != value) Fail("expected integer, got " + NumberText(*node_));
      // 2^63 is exactly representable; anything at or above it does not fit.
      if (value < -9223372036854775808.0 || value >= 9223372036854775808.0) {
        Fail("integer " + NumberText(*node_) + " out of range");
      }
      return static_cast<int64_t>(value);
    }
    default:
      Fail(std::string("expected integer, got ") + JsonTypeName(*node_));
  }
}

int32_t DataReader::AsInt() const {
  const int64_t value = AsInt64();
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
    Fail("integer " + NumberText(*node_) + " out of range");
  }
  return static_cast<int32_t>(value);
}

float DataReader::AsFloat() const {
  if (!node_->is_number()) Fail(std::string("expected number, got ") + JsonTypeName(*node_));
  // Checked as a double: converting one beyond the float range is undefined.
  const auto value = node_->get<double>();
  // The negated <= refuses NaN as well. 1e39 fails, since FLT_MAX is about 3.4e38.
  if (!(std::abs(value) <= FLT_MAX)) Fail("number " + NumberText(*node_) + " out of range");
  return static_cast<float>(value);
}

int64_t DataReader::AsInt64In(int64_t lo, int64_t hi) const {
  if (!node_->is_number()) Fail(std::string("expected integer, got ") + JsonTypeName(*node_));
  // Compared as a double first, so that 1e300 or 2^64 is reported against the range too.
  const double value = node_->get<double>();
  if (!(value >= static_cast<double>(lo) && value <= static_cast<double>(hi))) {
    Fail(OutOfRangeText(lo, hi, NumberText(*node_)));
  }
  const int64_t exact = AsInt64();  // 2.5 is refused here
  // With hi = 9007199254740992 (2^53), the input 9007199254740993 becomes 2^53 as a double and
  // passes the first test; the exact integer is refused here.
  if (exact < lo || exact > hi) {   // the double rounded a value just outside into the range
    Fail(OutOfRangeText(lo, hi, NumberText(*node_)));
  }
  return exact;
}

int32_t DataReader::AsIntIn(int32_t lo, int32_t hi) const {
  // The cast loses nothing: the result lies between two int32_t bounds.
  return static_cast<int32_t>(AsInt64In(lo, hi));
}

float DataReader::AsFloatIn(float lo, float hi) const {
  // Narrowed before comparing, so that a bound matches its own decimal text: the double 0.1 is
  // slightly below 0.1f and would fail lo = 0.1f, but as a float it is equal.
  const float value = AsFloat();
  if (!(value >= lo && value <= hi)) {
    Fail(fmt::format("expected a number from {} to {}, got {}", lo, hi, NumberText(*node_)));
  }
  return value;
}

int32_t DataReader::IntIn(std::string_view name, int32_t lo, int32_t hi,
                          int32_t defaultValue) const {
  // The default is not checked against the range: with 1 to 10 and a default of 0, an absent
  // member gives 0.
  return Has(name) ? IntIn(name, lo, hi) : defaultValue;
}

float DataReader::FloatIn(std::string_view name, float lo, float hi, float defaultValue) const {
  return Has(name) ? FloatIn(name, lo, hi) : defaultValue;
}

Vec3 DataReader::Vector3In(std::string_view name, float lo, float hi,
                           const Vec3& defaultValue) const {
  return Has(name) ? Vector3In(name, lo, hi) : defaultValue;
}

bool DataReader::AsBool() const {
  Expect(Json::value_t::boolean, "boolean");
  return node_->get<bool>();
}

std::string DataReader::AsString() const {
  Expect(Json::value_t::string, "string");
  return node_->get<std::string>();
}

std::vector<DataReader> DataReader::Elements() const {
  Expect(Json::value_t::array, "array");
  std::vector<DataReader> elements;
  elements.reserve(node_->size());
  for (size_t i = 0; i < node_->size(); ++i) {
    // Each element's path extends this one, "Items" to "Items[0]"; at the top of the document it
    // is just "[0]".
    elements.emplace_back((*node_)[i], file_, path_ + "[" + std::to_string(i) + "]");
  }
  return elements;
}

std::vector<DataReader> DataReader::Elements(size_t minCount, size_t maxCount) const {
  Expect(Json::value_t::array, "array");
  const size_t count = node_->size();
  if (count < minCount || count > maxCount) {
    // Equal limits get the shorter wording: 3 and 3 with two elements say "expected 3 elements,
    // got 2".
    Fail(minCount == maxCount
             ? fmt::format("expected {} elements, got {}", minCount, count)
             : fmt::format("expected {} to {} elements, got {}", minCount, maxCount, count));
  }
  return Elements();
}

size_t DataReader::Size() const {
  // Json itself gives a string or number the size 1 and null the size 0, so without this check a
  // scalar would pass for a container.
  if (!node_->is_array() && !node_->is_object()) {
    Fail(std::string("expected array or object, got ") + JsonTypeName(*node_));
  }
  return node_->size();
}

Vec3 DataReader::Vector3(std::string_view name, const Vec3& defaultValue) const {
  return Has(name) ? Member(name).AsVector3() : defaultValue;
}

host::Color DataReader::Color(std::string_view name, const host::Color& defaultValue) const {
  return Has(name) ? Member(name).AsColor() : defaultValue;
}

Vec3 DataReader::AsVector3() const {
  const std::vector<DataReader> e = Elements();
  // The count must be settled before e[0] to e[2] are indexed. A bad component then fails in its
  // own reader, under its own index.
  if (e.size() != 3) Fail("expected [x, y, z]");
  return Vec3(e[0].AsFloat(), e[1].AsFloat(), e[2].AsFloat());
}

Vec3 DataReader::AsVector3In(float lo, float hi) const {
  const std::vector<DataReader> e = Elements();
  if (e.size() != 3) Fail("expected [x, y, z]");
  return Vec3(e[0].AsFloatIn(lo, hi), e[1].AsFloatIn(lo, hi), e[2].AsFloatIn(lo, hi));
}

host::Color DataReader::AsColor() const {
  const std::vector<DataReader> e = Elements();
  // Channels are only held to the float range, not to 0 to 1, so [2, 0, 0] is accepted and becomes
  // (2, 0, 0, 1).
  if (e.size() != 3 && e.size() != 4) Fail("expected [r, g, b] or [r, g, b, a]");
  return host::Color{e[0].AsFloat(), e[1].AsFloat(), e[2].AsFloat(),
                     e.size() == 4 ? e[3].AsFloat() : 1.0f};
}

}  // namespace host
