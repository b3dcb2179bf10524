#pragma once

#include <string_view>
#include <vector>

#include "host/AudioClip.h"

namespace host {

class Audio;

// The game's sounds, made from code when the program starts (no sound files ship): ten short
// effects and two music loops, as PCM clips. Deterministic: the same samples every run, so the
// headless program, the desktop and the tests all hear the same clips. Every clip peaks below
// full scale (|sample| ≤ 0.9) and fades in and out without clicks; the loops are seamless (a
// note that rings past the end carries on at the start).
//
// Effects (44.1 kHz): GrabItem (soft click), DropItem (thud), TapItem (soft pop), DropInHole
// (a bloop down into the hole), Matched (a rising chime), Poof (a puff of air), WrongMatch (a
// low double buzz), ClickButton (a tick), Win (a fanfare), Coin (a bright ping). Loops (22.05 kHz,
// half the memory of a full-rate loop and enough for their soft timbres): MenuMusic (calm, 100 BPM,
// 4 bars, 9.6 s) and GameMusic (bouncier, 116 BPM, 4 bars, 8.3 s).
class AudioSynth {
 public:
  static constexpr int EFFECT_RATE = 44100;  // samples per second
  static constexpr int MUSIC_RATE = 22050;
  static constexpr float PEAK = 0.9f;  // the loudest sample of any clip

  // The names, in the order GameClips makes them.
  static const std::vector<std::string_view>& Names();
  // One clip by name; an unknown name throws host::ArgumentError.
  static AudioClip Make(std::string_view name);
  // Every clip of Names().
  static std::vector<AudioClip> GameClips();
  // Adds GameClips() to the engine's audio, replacing clips of the same names.
  static void AddGameClips(Audio& audio);
};

}  // namespace host
