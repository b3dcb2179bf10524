#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace host {

// A sound: mono PCM samples at a sample rate, or (for a clip that is never heard, such as the
// headless stand-ins) only a length. Clips are shared and never changed once made.
//
// A clip may instead carry a recipe for its samples (`MakeLater`): they are made the first time
// Pcm() is called, on whichever thread asks first (the others wait), and kept. Only an output
// that is heard asks, so a headless run or the simulator never pays for sounds nobody hears.
struct AudioClip {
  std::string name;
  int sampleRate = 44100;      // samples per second
  std::vector<float> samples;  // mono, -1 .. 1; may be empty (a stand-in, or made later)
  float lengthSeconds = 0.0f;  // the length when there are no samples

  // A clip of `seconds` whose samples `make` returns when they are first needed; `make` must
  // return exactly `seconds` × `rate` samples (rounded down).
  static AudioClip MakeLater(std::string name, int rate, double seconds,
                             std::function<std::vector<float>()> make);

  // The samples, made now when the clip was made with a recipe and nobody asked before.
  const std::vector<float>& Pcm() const;
  // Whether the samples exist (always, but for a recipe nobody has asked for yet).
  bool HasPcm() const;

  // Seconds of sound.
  float Length() const {
    if (samples.empty() || sampleRate <= 0) return lengthSeconds;
    return static_cast<float>(samples.size()) / static_cast<float>(sampleRate);
  }

  // The recipe of a clip made by MakeLater, and its samples once made; null for other clips.
  struct Recipe {
    std::once_flag once;
    std::atomic<bool> made{false};
    std::function<std::vector<float>()> make;
    std::vector<float> samples;
  };
  std::shared_ptr<Recipe> recipe;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace host
