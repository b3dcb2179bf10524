/*
 * Checks a wait/buzz list and sums it once, then answers At by walking the durations, folding
 * times past the end back into the looped part.
 */
#include "host/VibrationPattern.h"

#include <fmt/format.h>

#include "host/Errors.h"

namespace host {

VibrationPattern::VibrationPattern(std::span<const int64_t> pattern, int32_t repeat)
    : durations_(pattern.begin(), pattern.end()), repeat_(repeat) {
  // The size is made signed because, compared with an unsigned one, a repeat of -1 would convert
  // to a huge number and be rejected.
  if (repeat < -1 || repeat >= static_cast<int64_t>(pattern.size())) {
    throw ArgumentError(fmt::format("The repeat index {} is outside the pattern of {} durations.",
                                    repeat, pattern.size()));
  }
  for (size_t i = 0; i < durations_.size(); ++i) {
    if (durations_[i] < 0) {
      throw ArgumentError(
          fmt::format("The pattern's duration {} is negative ({} ms).", i, durations_[i]));
    }
    // Taken before this duration is added: {100, 200, 50} with repeat 1 gives loopFrom_ 100 and
    // total_ 350.
    if (static_cast<int32_t>(i) == repeat_) loopFrom_ = total_;
    total_ += durations_[i];
  }
}

std::optional<VibrationPattern::Part> VibrationPattern::At(int64_t elapsed) const {
  if (elapsed < 0) elapsed = 0;
  if (elapsed >= total_) {
    const int64_t loop = total_ - loopFrom_;
    if (repeat_ < 0 || loop <= 0) return std::nullopt;
    // With those numbers 400 folds to 100 + 50 % 250 = 150, inside the buzz at index 1 with 150
    // left.
    elapsed = loopFrom_ + (elapsed - total_) % loop;
  }
  int64_t start = 0;
  for (size_t i = 0; i < durations_.size(); ++i) {
    const int64_t end = start + durations_[i];
    if (elapsed < end) return Part{.index = i, .buzz = i % 2 == 1, .remaining = end - elapsed};
    start = end;
  }
  return std::nullopt;  // not reached: elapsed < total_ here
}

}  // namespace host
