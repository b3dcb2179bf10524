#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <type_traits>
#include <utility>
#include <vector>

#include "host/Random.h"
#include "host/WallClock.h"

namespace Brindle {

// Operations on lists that never fail: a missing item is not added, an index outside the list
// reads nothing.
namespace ListExtension {

namespace detail {
template <class T>
concept Testable = requires(const T& item) {
  static_cast<bool>(item);
};
}  // namespace detail

// Whether `item` is there: a pointer or handle that is not null; any other value always is.
template <class T>
bool IsPresent(const T& item) {
  if constexpr (std::is_pointer_v<T> || detail::Testable<T>) {
    return static_cast<bool>(item);
  } else {
    return true;
  }
}

template <class T>
void AddOnce(std::vector<T>& list, const T& item) {
  if (IsPresent(item) && std::find(list.begin(), list.end(), item) == list.end()) {
    list.push_back(item);
  }
}

template <class T>
void AddItemSafely(std::vector<T>& list, const T& item) {
  if (IsPresent(item)) list.push_back(item);
}

template <class T>
std::optional<T> GetItemAtIndexSafely(const std::vector<T>& list, int64_t index) {
  if (index < 0 || index >= static_cast<int64_t>(list.size())) return std::nullopt;
  return list[static_cast<size_t>(index)];
}

// Nothing for an absent (null) or empty list.
template <class T>
std::optional<T> GetLastItem(const std::vector<T>* list) {
  if (list == nullptr || list->empty()) return std::nullopt;
  return list->back();
}
template <class T>
std::optional<T> GetLastItem(const std::vector<T>& list) {
  return GetLastItem(&list);
}

// A uniformly drawn item, from the engine's random numbers.
template <class T>
std::optional<T> GetRandomItem(const std::vector<T>& list) {
  if (list.empty()) return std::nullopt;
  const auto count = static_cast<int32_t>(list.size());
  return list[static_cast<size_t>(host::Random::Shared().Range(0, count))];
}

// A shuffled copy (Fisher-Yates from the end), the input unchanged. The generator is seeded
// with the millisecond of the local time, so two shuffles in one millisecond agree: fine for
// looks, not for anything that must differ.
template <class T>
std::vector<T> Shuffle(const std::vector<T>& list) {
  std::vector<T> copy = list;
  const auto sinceEpoch = host::WallClock::Now().time_since_epoch();
  const auto millisecond =
      std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count() % 1000;
  host::Random random(static_cast<uint64_t>(millisecond) + 1);  // 0 is no seed of its own
  for (size_t i = copy.size(); i >= 2; --i) {
    const auto j = static_cast<size_t>(random.Range(0, static_cast<int32_t>(i)));
    std::swap(copy[j], copy[i - 1]);
  }
  return copy;
}

}  // namespace ListExtension
}  // namespace Brindle
