#pragma once

#include <memory>
#include <string>
#include <vector>

namespace host {

// A sound: mono PCM samples at a sample rate, or (for a clip that is never heard, such as the
// headless stand-ins) only a length. Clips are shared and never changed once made.
struct AudioClip {
  std::string name;
  int sampleRate = 44100;      // samples per second
  std::vector<float> samples;  // mono, -1 .. 1; may be empty
  float lengthSeconds = 0.0f;  // the length when there are no samples

  // Seconds of sound.
  float Length() const {
    if (samples.empty() || sampleRate <= 0) return lengthSeconds;
    return static_cast<float>(samples.size()) / static_cast<float>(sampleRate);
  }
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace host
