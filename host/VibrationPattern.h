#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace host {

// A vibration pattern being played: {wait, buzz, wait, buzz, ...} in milliseconds, looping
// back to index `repeat` when it ends (-1: once). Pure timekeeping, for a backend whose device
// can only buzz for a length: ask it, each frame, which part of the pattern a moment falls in.
class VibrationPattern {
 public:
  // One part of the pattern: its index and the milliseconds left of it at the moment asked.
  struct Part {
    size_t index = 0;
    bool buzz = false;  // odd indices buzz, even ones wait
    int64_t remaining = 0;
  };

  // Throws host::ArgumentError when `repeat` is outside -1 .. size - 1 or a duration is
  // negative.
  VibrationPattern(std::span<const int64_t> pattern, int32_t repeat);

  // The part `elapsed` milliseconds after the start falls in; empty once a pattern that does
  // not repeat has ended, and for a repeating one whose looped part lasts no time at all.
  std::optional<Part> At(int64_t elapsed) const;

 private:
  std::vector<int64_t> durations_;
  int32_t repeat_;
  int64_t total_ = 0;     // the whole pattern once
  int64_t loopFrom_ = 0;  // where the looped part begins
};

}  // namespace host
