/*
 * Produces a repeatable number stream: Seed expands one 64-bit seed into four 32-bit state words,
 * NextU32 steps them, and the float and integer draws scale its result. All draws on a generator
 * share that state, so adding or reordering one changes those that follow.
 */
#include "host/Random.h"

#include "host/Engine.h"

namespace host {
namespace {
uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

uint64_t SplitMix(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
}  // namespace

void Random::Seed(uint64_t seed) {
  uint64_t state = seed;
  const uint64_t a = SplitMix(state);
  const uint64_t b = SplitMix(state);
  s_[0] = static_cast<uint32_t>(a);
  s_[1] = static_cast<uint32_t>(a >> 32);
  s_[2] = static_cast<uint32_t>(b);
  s_[3] = static_cast<uint32_t>(b >> 32);
  // The step uses only shifts, rotations and xors, so an all-zero state would stay zero forever.
  if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

uint32_t Random::NextU32() {
  const uint32_t result = Rotl(s_[1] * 5, 7) * 9;
  const uint32_t t = s_[1] << 9;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 11);
  return result;
}

float Random::Value() {
  // 24 bits over [0, 2^24 - 1] divided by 2^24 - 1: both 0 and 1 can come out.
  return static_cast<float>(NextU32() >> 8) / static_cast<float>((1u << 24) - 1u);
}

float Random::Range(float min, float max) {
  const float v = min + (max - min) * Value();
  // Rounding can carry the sum just past `max`. A reversed range is left unclamped and runs down
  // from `min`.
  return v > max && max >= min ? max : v;
}

int32_t Random::Range(int32_t min, int32_t max) {
  // Returns without drawing, so the sequence does not advance.
  if (max <= min) return min;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  // Keeps the high 32 bits of draw times span: for Range(0, 10) a draw of 0x80000000 gives 5, and
  // even the largest draw gives 9.
  return static_cast<int32_t>(min + static_cast<int64_t>((NextU32() * span) >> 32));
}

Random& Random::Shared() {
  if (Engine::Exists()) return Engine::Instance().Rng();
  static Random fallback(0x5EED);
  return fallback;
}

}  // namespace host
