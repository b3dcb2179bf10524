/*
 * Holds an event's attributes as a list of name and value pairs and turns them into text. Set and
 * Find both scan from the front, and since Set never adds a second entry for a name, the first
 * match is the only one.
 */
#include "services/analytics/AnalyticsEvent.h"

#include <type_traits>

namespace Brindle {
namespace Analytics {

std::string TextOf(const AttributeValue& value) {
  return std::visit(
      [](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          return {};
        } else if constexpr (std::is_same_v<T, std::string>) {
          return v;
        } else {
          // Only the two integer types reach this branch; a new alternative in the variant must
          // suit std::to_string or get its own branch.
          return std::to_string(v);
        }
      },
      value);
}

AttributeMap::AttributeMap(std::initializer_list<Entry> entries) {
  for (const Entry& entry : entries) Set(entry.first, entry.second);
}

AttributeMap& AttributeMap::Set(const std::string& key, AttributeValue value) {
  for (Entry& entry : entries_) {
    if (entry.first == key) {
      // Replacing in place keeps the position: setting a, b, then a again still lists a first.
      entry.second = std::move(value);
      return *this;
    }
  }
  entries_.emplace_back(key, std::move(value));
  return *this;
}

const AttributeValue* AttributeMap::Find(std::string_view key) const {
  for (const Entry& entry : entries_) {
    if (entry.first == key) return &entry.second;
  }
  return nullptr;
}

AnalyticsEvent::AnalyticsEvent(std::string name, std::string category, AttributeMap data)
    : name_(std::move(name)), category_(std::move(category)), data_(std::move(data)) {}

AnalyticsEvent AnalyticsEvent::Clone() const {
  // The constructor takes no customer value, so the copy starts from the member's default.
  return AnalyticsEvent(name_, category_, data_);
}

std::string AnalyticsEvent::ToString() const {
  std::string text = "Name: " + name_ + " Category: " + category_ + " Data: ";
  bool first = true;
  for (const auto& [key, value] : data_) {
    if (!first) text += "; ";
    first = false;
    text += key + " : " + TextOf(value);
  }
  return text;
}

}  // namespace Analytics
}  // namespace Brindle
