/*
 * Plays constant-valued clips through the engine's audio sources and mixer groups and checks the
 * samples a VoiceMixer produces. The fixture installs the mixer as the engine's output and keeps a
 * raw pointer to it, so a test starts sources on the game's side and then pulls frames itself.
 * Output is interleaved stereo: index 2 * n is the first channel of frame n. As a clip holds a
 * single value, a sample shows the applied gain directly.
 */
#include "host/backends/sdl_gl/VoiceMixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <vector>

#include "host/Audio.h"
#include "host/AudioMixer.h"
#include "host/AudioSource.h"
#include "host/Engine.h"
#include "host/World.h"
#include "host/backends/Backends.h"
#include "support/CaseNames.h"
#include "support/TempDir.h"

namespace {

constexpr int RATE = 48000;

// The desktop mixer installed as the engine's sound output, mixed by hand instead of by a
// device: what the game plays through its sources and mixer is what comes out of Mix.
class VoiceMixerTest : public ::testing::Test {
 protected:
  // The raw pointer has to be taken before the move, after which the engine owns the mixer. The
  // groups are added before any source names them, each with the parameter that sets its decibels.
  VoiceMixerTest() {
    auto out = std::make_unique<host::VoiceMixer>(RATE);
    mixer = out.get();
    audio().SetOutput(std::move(out));
    audio().Mixer().AddGroup("Music", "MusicV");
    audio().Mixer().AddGroup("Sfx", "SfxV");
  }
  host::Audio& audio() { return engine.GetAudio(); }

  // A clip holding `value` for `seconds`.
  host::AudioClipPtr Constant(const char* name, float value, float seconds, int rate = RATE) {
    return audio().AddClip(
        host::AudioClip{.name = name,
                        .sampleRate = rate,
                        .samples = std::vector<float>(static_cast<size_t>(seconds * rate), value)});
  }
  host::AudioSource& Source(const host::AudioClipPtr& clip, float volume, const char* group,
                            bool loop = false) {
    return host::CreateObject("Speaker").AddComponent<host::AudioSource>(
        host::AudioSourceDef{.clip = clip, .volume = volume, .loop = loop, .group = group});
  }
  // The next `frames` stereo frames.
  std::vector<float> Mix(int frames) {
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    mixer->Mix(out.data(), frames);
    return out;
  }

  testing_support::TempDir dir;
  host::Engine engine{host::EngineConfig{.dataDir = dir.Path(), .seed = 1},
                      host::HeadlessBackends()};
  host::VoiceMixer* mixer = nullptr;
};

struct LevelCase {
  float decibels;  // the effects group's mixer parameter
  float volume;    // the source's
};

void PrintTo(const LevelCase& c, std::ostream* os) {
  *os << c.decibels << " dB, volume " << c.volume;
}

class MixerLevelTest : public VoiceMixerTest, public ::testing::WithParamInterface<LevelCase> {};

// For -20 dB and volume 0.5 the wanted sample is 0.5 * 0.5 * 0.1 = 0.025, times MASTER_GAIN.
TEST_P(MixerLevelTest, SourcesPlayAtTheirVolumeTimesTheGroupsDecibelGain) {
  const LevelCase c = GetParam();
  audio().Mixer().SetFloat("SfxV", c.decibels);
  Source(Constant("Tone", 0.5f, 1.0f), c.volume, "Sfx").Play();

  const std::vector<float> out = Mix(256);
  const float want =
      0.5f * c.volume * host::DecibelsToGain(c.decibels) * host::VoiceMixer::MASTER_GAIN;
  EXPECT_NEAR(out[2 * 100], want, 1e-4f);
  EXPECT_NEAR(out[2 * 100 + 1], want, 1e-4f);  // the same on both channels
}

INSTANTIATE_TEST_SUITE_P(Levels, MixerLevelTest,
                         ::testing::Values(LevelCase{0.0f, 1.0f}, LevelCase{-6.0f, 1.0f},
                                           LevelCase{-20.0f, 0.5f}, LevelCase{-80.0f, 1.0f}),
                         testing_support::PrintedName());

TEST_F(VoiceMixerTest, MutingAGroupGlidesItsSourcesToSilenceWithoutAClick) {
  Source(Constant("Loop", 0.5f, 2.0f), 1.0f, "Music", true).Play();
  auto& effect = Source(Constant("Tone", 0.25f, 2.0f), 1.0f, "Sfx");
  effect.Play();
  Mix(480);
  audio().Mixer().SetFloat("MusicV", host::SILENT_DECIBELS);

  const std::vector<float> out = Mix(RATE / 20);  // 50 ms
  // A hard cut would show as one jump of the music's whole level. Each sample is compared with the
  // one two places back, the same channel one frame earlier.
  float largestStep = 0.0f;
  for (size_t i = 2; i < out.size(); i += 2)
    largestStep = std::max(largestStep, std::abs(out[i] - out[i - 2]));
  EXPECT_LT(largestStep, 0.01f);
  // The music is gone, the effects group plays on at its level; muted voices keep playing.
  EXPECT_NEAR(out[out.size() - 2], 0.25f * host::VoiceMixer::MASTER_GAIN, 1e-3f);
  EXPECT_EQ(mixer->PlayingCount(), 2u);
}

TEST_F(VoiceMixerTest, AClipAtAnotherRateIsResampledAndEndsAfterItsLength) {
  // 0.1 s at 24 kHz: 4800 frames of the 48 kHz device.
  Source(Constant("Half", 0.5f, 0.1f, 24000), 1.0f, "Sfx").Play();
  // The clip has 2400 source frames, each covering two device frames. Frame 4700 still sounds,
  // frame 4850 is past the end, and the finished voice no longer counts as playing.
  const std::vector<float> out = Mix(6000);
  EXPECT_GT(out[2 * 4700], 0.3f);
  EXPECT_EQ(out[2 * 4850], 0.0f);
  EXPECT_EQ(mixer->PlayingCount(), 0u);
}

TEST_F(VoiceMixerTest, ALoopingClipPlaysOnPastItsEnd) {
  auto& music = Source(Constant("Loop", 0.5f, 0.05f), 1.0f, "Music", true);
  music.Play();
  const std::vector<float> out = Mix(RATE / 5);  // four times the clip
  EXPECT_GT(out[out.size() - 2], 0.3f);
  // Stop acts at once: the voice is gone before another Mix, and the next block starts at zero
  // without a tail.
  music.Stop();
  EXPECT_EQ(mixer->PlayingCount(), 0u);
  EXPECT_EQ(Mix(64)[0], 0.0f);
}

TEST_F(VoiceMixerTest, ManyLoudVoicesStayWithinFullScale) {
  const host::AudioClipPtr loud = Constant("Loud", 0.9f, 0.5f);
  // The clips add up to 24 * 0.9 = 21.6 before any gain, and their 24000 frames outlast the 1024
  // mixed.
  for (int i = 0; i < 24; ++i) Source(loud, 1.0f, "Sfx").Play();
  for (float sample : Mix(1024)) {
    EXPECT_LE(std::abs(sample), 1.0f);
    EXPECT_GT(sample, 0.9f);  // limited, not cut off
  }
}

TEST_F(VoiceMixerTest, AClipWithoutSamplesIsNotMixed) {
  // The clip states a length but holds no samples, so Play must not add a voice.
  Source(audio().AddClip(host::AudioClip{.name = "StandIn", .lengthSeconds = 0.3f}), 1.0f, "Sfx")
      .Play();
  EXPECT_EQ(mixer->PlayingCount(), 0u);
  EXPECT_EQ(Mix(16)[0], 0.0f);
}

}  // namespace
