#pragma once

#include <cstdint>
#include <vector>

#include "host/Vibrator.h"

namespace host {

// One call the vibrator received, as the headless backend saw it.
struct VibrationRecord {
  enum class Kind { Buzz, Pattern, Cancel };
  Kind kind = Kind::Buzz;
  int64_t milliseconds = 0;      // Buzz
  std::vector<int64_t> pattern;  // Pattern
  int32_t repeat = -1;           // Pattern
  int64_t frame = 0;             // Time::FrameCount at the call
};

// The vibrator of a run without a device: it records every call, so tests and tools can see
// what the game asked for; nothing is felt. It answers HasVibrator() with what it was made
// with (no motor by default: a headless run has nothing to buzz).
class HeadlessVibrator : public Vibrator {
 public:
  explicit HeadlessVibrator(bool hasVibrator = false) : hasVibrator_(hasVibrator) {}

  bool HasVibrator() const override { return hasVibrator_; }
  void Vibrate(int64_t milliseconds) override;
  void Vibrate(std::span<const int64_t> pattern, int32_t repeat) override;
  void Cancel() override;

  const std::vector<VibrationRecord>& Calls() const { return calls_; }
  void Clear() { calls_.clear(); }

 private:
  bool hasVibrator_;
  std::vector<VibrationRecord> calls_;
};

}  // namespace host
