/*
 * Checks the synthesised game sounds by measuring them, with no stored audio to compare against.
 * One suite makes each listed sound by name, tests its sample rate, length, peak, average level
 * and both ends, and then makes it twice to see that the samples are identical. The remaining
 * tests cover an unknown name, the replacement of an engine's clips by name, and clips that make
 * their samples only on first request.
 */
#include "host/AudioSynth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "host/Audio.h"
#include "host/Engine.h"
#include "host/Errors.h"
#include "host/backends/Backends.h"
#include "support/TempDir.h"

namespace {

struct SoundCase {
  const char* name;
  int rate;
  float shortest;  // seconds
  float longest;
  bool loop;  // a music loop: seamless instead of fading out
};

void PrintTo(const SoundCase& c, std::ostream* os) {
  *os << c.name;
}

class AudioSynthTest : public ::testing::TestWithParam<SoundCase> {};

TEST_P(AudioSynthTest, EachSoundIsAudibleWithinFullScaleAndOfItsLength) {
  const SoundCase c = GetParam();
  const host::AudioClip clip = host::AudioSynth::Make(c.name);
  EXPECT_EQ(clip.name, c.name);
  EXPECT_EQ(clip.sampleRate, c.rate);
  EXPECT_GE(clip.Length(), c.shortest);
  EXPECT_LE(clip.Length(), c.longest);

  float peak = 0.0f;
  double energy = 0.0;
  for (float x : clip.samples) {
    // An ASSERT, because one NaN or infinity would spoil the sums below and could otherwise be
    // reported again for thousands of samples.
    ASSERT_TRUE(std::isfinite(x));
    peak = std::max(peak, std::abs(x));
    // Widened to double before multiplying, since a 30 s loop at 22050 Hz adds up 661500 small
    // squares.
    energy += static_cast<double>(x) * x;
  }
  EXPECT_LE(peak, host::AudioSynth::PEAK);
  EXPECT_GT(peak, 0.3f);
  // The root of the mean square. A lone spike in an otherwise silent clip could pass the peak
  // check above but would hardly move this.
  EXPECT_GT(std::sqrt(energy / clip.samples.size()), 0.02);  // not silent

  const float first = clip.samples.front();
  const float last = clip.samples.back();
  if (c.loop) {
    // The end runs into the start like any two neighbouring samples.
    EXPECT_LT(std::abs(last - first), 0.1f);
  } else {
    // Effects start and stop at rest: no click at either end.
    EXPECT_LT(std::abs(first), 0.05f);
    EXPECT_LT(std::abs(last), 0.02f);
  }
}

TEST_P(AudioSynthTest, MakingASoundTwiceGivesTheSameSamples) {
  // Catches any state that carries over from one call to the next, such as a random generator that
  // is not reseeded.
  EXPECT_EQ(host::AudioSynth::Make(GetParam().name).samples,
            host::AudioSynth::Make(GetParam().name).samples);
}

INSTANTIATE_TEST_SUITE_P(GameSounds, AudioSynthTest,
                         ::testing::Values(SoundCase{"GrabItem", 44100, 0.05f, 0.2f, false},
                                           SoundCase{"DropItem", 44100, 0.1f, 0.5f, false},
                                           SoundCase{"TapItem", 44100, 0.05f, 0.2f, false},
                                           SoundCase{"DropInHole", 44100, 0.2f, 0.6f, false},
                                           SoundCase{"Matched", 44100, 0.4f, 1.5f, false},
                                           SoundCase{"Poof", 44100, 0.2f, 0.8f, false},
                                           SoundCase{"WrongMatch", 44100, 0.2f, 0.8f, false},
                                           SoundCase{"ClickButton", 44100, 0.03f, 0.15f, false},
                                           SoundCase{"Win", 44100, 1.0f, 3.0f, false},
                                           SoundCase{"Coin", 44100, 0.2f, 0.6f, false},
                                           SoundCase{"MenuMusic", 22050, 6.0f, 30.0f, true},
                                           SoundCase{"GameMusic", 22050, 6.0f, 30.0f, true}),
                         [](const ::testing::TestParamInfo<SoundCase>& p) {
                           return std::string(p.param.name);
                         });

TEST(AudioSynthNamesTest, AnUnknownSoundIsAnArgumentError) {
  // Caught by hand and not with EXPECT_THROW, so that the message can be compared as well.
  try {
    host::AudioSynth::Make("Applause");
    FAIL() << "no error";
  } catch (const host::ArgumentError& e) {
    EXPECT_STREQ(e.what(), "no synthesised sound is named \"Applause\"");
  }
}

TEST(AudioSynthNamesTest, TheGameClipsReplaceClipsOfTheSameNameInTheEngine) {
  testing_support::TempDir dir;
  host::Engine engine(host::EngineConfig{.dataDir = dir.Path(), .seed = 1},
                      host::HeadlessBackends());
  // The 1.5 s serves as a marker: a clip found under this name that still has that length would be
  // the old one.
  engine.GetAudio().AddClip(host::AudioClip{.name = "Win", .lengthSeconds = 1.5f});  // a stand-in

  host::AudioSynth::AddGameClips(engine.GetAudio());
  ASSERT_EQ(host::AudioSynth::Names().size(), 13u);
  for (std::string_view name : host::AudioSynth::Names()) {
    const host::AudioClipPtr clip = engine.GetAudio().FindClip(name);
    ASSERT_NE(clip, nullptr) << name;
    EXPECT_NE(clip->Length(), 1.5f) << name;
  }
}

// The engine's clips are made when an output that is heard first asks for their samples, and
// are then the very samples Make gives, of the length the clip said before.
TEST(AudioSynthNamesTest, TheGameClipsAreMadeOnlyWhenTheirSamplesAreAskedFor) {
  for (const host::AudioClip& clip : host::AudioSynth::GameClips()) {
    SCOPED_TRACE(clip.name);
    // The order matters: HasPcm and the length are read before Pcm, because that call makes the
    // samples and HasPcm is true from then on.
    EXPECT_FALSE(clip.HasPcm());
    const float length = clip.Length();
    const host::AudioClip made = host::AudioSynth::Make(clip.name);
    EXPECT_EQ(clip.Pcm(), made.samples);
    EXPECT_TRUE(clip.HasPcm());
    // Compared exactly: the length stated up front has to match the finished samples, or the
    // clip's end would move once they were made.
    EXPECT_EQ(length, made.Length());
    EXPECT_EQ(clip.Length(), length);
  }
}

}  // namespace
