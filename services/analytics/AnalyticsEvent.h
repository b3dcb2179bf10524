#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Brindle {
namespace Analytics {

// An attribute's value: absent, a text or an integer (32- or 64-bit, as the game built it).
using AttributeValue = std::variant<std::monostate, std::string, int32_t, int64_t>;

// The value's text form (decimal for integers); empty for an absent value.
std::string TextOf(const AttributeValue& value);
inline bool IsAbsent(const AttributeValue& value) {
  return std::holds_alternative<std::monostate>(value);
}

// Attributes by name in the order they were first set; setting a name again replaces its
// value in place. Events carry a dozen attributes at most, so a scan beats a hash.
class AttributeMap {
 public:
  using Entry = std::pair<std::string, AttributeValue>;

  AttributeMap() = default;
  AttributeMap(std::initializer_list<Entry> entries);

  AttributeMap& Set(const std::string& key, AttributeValue value);
  // The value under `key`, or null.
  const AttributeValue* Find(std::string_view key) const;
  size_t Count() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }
  std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
  std::vector<Entry>::const_iterator end() const { return entries_.end(); }
  bool operator==(const AttributeMap& other) const = default;

 private:
  std::vector<Entry> entries_;
};

// One analytics event as the game builds it: name, category and attributes, plus the customer
// value it adds (for the networks that take one).
class AnalyticsEvent {
 public:
  AnalyticsEvent(std::string name, std::string category, AttributeMap data = {});

  const std::string& Name() const { return name_; }
  const std::string& Category() const { return category_; }
  AttributeMap& EventData() { return data_; }
  const AttributeMap& EventData() const { return data_; }

  // A new event with the same name, category and entries; its customer value increase is 0.
  AnalyticsEvent Clone() const;
  // "Name: N Category: C Data: k1 : v1; k2 : v2", the entries in the map's order.
  std::string ToString() const;

  float CustomerValueIncrease = 0.0f;

 private:
  std::string name_;
  std::string category_;
  AttributeMap data_;
};

}  // namespace Analytics
}  // namespace Brindle
