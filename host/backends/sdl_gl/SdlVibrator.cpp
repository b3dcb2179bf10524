/*
 * Opens the first haptic device that can rumble and holds it until destruction. A single vibration
 * is handed to SDL whole, while a pattern is kept here and stepped by Poll, which finds the part
 * due and starts or stops the rumble only when that part changes. Pattern time is measured on the
 * clock passed to Poll, so a pattern advances only while Poll is called.
 */
#include "host/backends/sdl_gl/SdlVibrator.h"

#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "host/Log.h"

namespace host {

SdlVibrator::SdlVibrator() {
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
    Log::Info(fmt::format("no vibrator: the haptic subsystem does not start ({})", SDL_GetError()));
    return;
  }
  subsystem_ = true;
  for (int i = 0; i < SDL_NumHaptics(); ++i) {
    SDL_Haptic* haptic = SDL_HapticOpen(i);
    if (haptic == nullptr) continue;
    if (SDL_HapticRumbleSupported(haptic) == SDL_TRUE && SDL_HapticRumbleInit(haptic) == 0) {
      haptic_ = haptic;
      const char* name = SDL_HapticName(i);
      Log::Info(fmt::format("vibrator: the rumble of \"{}\"", name != nullptr ? name : "?"));
      return;
    }
    SDL_HapticClose(haptic);
  }
  Log::Info("no vibrator: no haptic device with a rumble is attached");
}

SdlVibrator::~SdlVibrator() {
  if (haptic_ != nullptr) {
    SDL_HapticRumbleStop(haptic_);
    SDL_HapticClose(haptic_);
  }
  // Quit apart from the device, since the subsystem also runs when no device was found, and after
  // it, since the handle belongs to the subsystem.
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void SdlVibrator::Vibrate(int64_t milliseconds) {
  pattern_.reset();
  playing_.reset();
  if (haptic_ == nullptr) {
    Log::Info(fmt::format("vibrate {} ms: no vibrator", milliseconds));
    return;
  }
  Rumble(milliseconds);
}

void SdlVibrator::Vibrate(std::span<const int64_t> pattern, int32_t repeat) {
  // Built before any state changes, so a pattern that throws leaves the one now playing untouched.
  VibrationPattern checked(pattern, repeat);  // throws as a phone would
  if (haptic_ == nullptr) {
    Log::Info(fmt::format("vibrate a pattern of {} durations: no vibrator", pattern.size()));
    return;
  }
  StopRumble();
  pattern_.emplace(std::move(checked));
  patternStart_ = now_;
  // Part indices of the old pattern mean nothing in the new one; a stale match would make Poll
  // skip its first part.
  playing_.reset();
  Poll(now_);  // a pattern that starts with no wait buzzes at once
}

void SdlVibrator::Cancel() {
  pattern_.reset();
  playing_.reset();
  if (haptic_ != nullptr) StopRumble();
}

void SdlVibrator::Poll(double unscaledSeconds) {
  now_ = unscaledSeconds;
  if (!pattern_) return;
  // Whole milliseconds since the start: begun at 2.0 and polled at 2.5 gives 500.
  const auto elapsed = static_cast<int64_t>(std::floor((now_ - patternStart_) * 1000.0));
  const std::optional<VibrationPattern::Part> part = pattern_->At(elapsed);
  if (!part) {
    Cancel();
    return;
  }
  if (playing_ == part->index) return;
  playing_ = part->index;
  if (part->buzz) {
    Rumble(part->remaining);
  } else {
    StopRumble();
  }
}

void SdlVibrator::Rumble(int64_t milliseconds) {
  if (milliseconds <= 0) return;
  // SDL takes SDL_HAPTIC_INFINITY as "until stopped", so longer requests are capped one below it,
  // which also keeps them from wrapping in 32 bits.
  const auto length = static_cast<Uint32>(std::min<int64_t>(milliseconds, SDL_HAPTIC_INFINITY - 1));
  if (SDL_HapticRumblePlay(haptic_, STRENGTH, length) != 0) {
    Log::Warning(fmt::format("vibrate {} ms: the rumble fails ({})", milliseconds, SDL_GetError()));
  }
}

void SdlVibrator::StopRumble() {
  SDL_HapticRumbleStop(haptic_);
}

}  // namespace host
