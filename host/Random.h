#pragma once

#include <cstdint>

namespace host {

// Uniform random numbers from a seed (xoshiro128**; the same seed gives the same sequence on
// every platform).
class Random {
 public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);

  uint32_t NextU32();
  float Value();                           // [0, 1], both included
  float Range(float min, float max);       // [min, max], both included
  int32_t Range(int32_t min, int32_t max);  // [min, max), min when max <= min

  // The engine's generator (or a process-wide one when no engine exists).
  static Random& Shared();

 private:
  uint32_t s_[4];
};

}  // namespace host
