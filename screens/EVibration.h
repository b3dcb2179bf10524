#pragma once

#include <cstdint>
#include <span>

// The game's way to the device's vibrator (the engine's, host::Vibrator): one buzz of a length,
// a pattern of waits and buzzes, a short tap, cancelling. Durations are milliseconds. Without
// an engine every call does nothing.
class EVibration {
 public:
  EVibration() = delete;

  // The length of the tap Vibrate() gives: felt, and over before a finger lifts.
  static constexpr int64_t TAP_MILLISECONDS = 40;

  static void Vibrate(int64_t milliseconds);
  // {wait, buzz, wait, buzz, ...}, looping back to index `repeat` (-1: once). A repeat index
  // outside the pattern, or a negative duration, throws host::ArgumentError.
  static void Vibrate(std::span<const int64_t> pattern, int32_t repeat);
  // A short tap of TAP_MILLISECONDS.
  static void Vibrate();
  static void Cancel();
  // A motor is there to feel the calls.
  static bool HasVibrator();
  // The build runs on Android; the desktop build answers false.
  static bool isAndroid() { return false; }
};
