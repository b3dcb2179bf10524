/*
 * Builds clips whose samples are made on demand, once, even when several threads ask together.
 */
#include "host/AudioClip.h"

#include <cmath>

namespace host {

AudioClip AudioClip::MakeLater(std::string name, int rate, double seconds,
                               std::function<std::vector<float>()> make) {
  AudioClip clip;
  clip.name = std::move(name);
  clip.sampleRate = rate;
  // Whole samples only: 0.25 s at 11025 Hz is 2756.25, so 2756 count towards the length.
  const double count = std::floor(seconds * rate);
  clip.lengthSeconds = rate > 0 ? static_cast<float>(count / rate) : 0.0f;
  clip.recipe = std::make_shared<Recipe>();
  clip.recipe->make = std::move(make);
  return clip;
}

const std::vector<float>& AudioClip::Pcm() const {
  if (!recipe) return samples;
  std::call_once(recipe->once, [this] {
    recipe->samples = recipe->make();
    recipe->make = nullptr;
    // Stored last, so a thread that sees true also sees the finished samples.
    recipe->made.store(true, std::memory_order_release);
  });
  return recipe->samples;
}

bool AudioClip::HasPcm() const {
  return !recipe || recipe->made.load(std::memory_order_acquire);
}

}  // namespace host
