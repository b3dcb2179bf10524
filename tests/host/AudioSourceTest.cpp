/*
 * Exercises audio sources, the mixer and the decibel conversion through a headless output that
 * records the plays and parameter changes it is given, which the tests then read back. The fixture
 * builds an engine, installs the recorder as its output and adds two mixer groups and two clips. A
 * typical test puts a source on a new object, plays it and moves time on by running frames of a
 * sixtieth of a second, so that clip lengths can be counted in frames. The parameterised test at
 * the end checks the gain formula that the mixer's expectations rest on.
 */
#include "host/AudioSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>

#include "host/Audio.h"
#include "host/AudioMixer.h"
#include "host/Engine.h"
#include "host/Time.h"
#include "host/World.h"
#include "host/backends/Backends.h"
#include "host/backends/headless/HeadlessAudio.h"
#include "support/CaseNames.h"
#include "support/TempDir.h"

namespace {

using testing_support::TempDir;

constexpr float FRAME = 1.0f / 60.0f;

class AudioTest : public ::testing::Test {
 protected:
  AudioTest() {
    auto out = std::make_unique<host::HeadlessAudio>();
    // The raw pointer has to be taken before the unique_ptr is moved away; it is for use only
    // while this output stays installed.
    recorder = out.get();
    audio().SetOutput(std::move(out));
    audio().Mixer().AddGroup("Music", "MusicV");
    audio().Mixer().AddGroup("Sfx", "SfxV");
    // click states its length and has no samples, while the length of loop follows from its data:
    // 16000 samples at 8000 per second.
    click = audio().AddClip({.name = "ClickButton", .lengthSeconds = 0.25f});
    loop = audio().AddClip({.name = "GameLoop",
                            .sampleRate = 8000,
                            .samples = std::vector<float>(8000 * 2, 0.0f)});  // 2 s of PCM
  }
  host::Audio& audio() { return engine.GetAudio(); }

  // Declared before engine because members are initialised in declaration order and the engine's
  // config reads dir.Path(). Destruction runs the other way, so the directory outlives the engine.
  TempDir dir;
  host::Engine engine{host::EngineConfig{.dataDir = dir.Path(), .seed = 1},
                      host::HeadlessBackends()};
  host::HeadlessAudio* recorder = nullptr;
  host::AudioClipPtr click;
  host::AudioClipPtr loop;
};

TEST_F(AudioTest, PlaysAreRecordedWithTheirSourceGroupAndVolume) {
  auto& sfx = host::CreateObject("SfxsManager")
                  .AddComponent<host::AudioSource>(
                      host::AudioSourceDef{.clip = click, .volume = 0.8f, .group = "Sfx"});
  engine.RunFrames(3, FRAME);
  sfx.Play();
  sfx.PlayOneShot(audio().FindClip("ClickButton"), 0.5f);

  ASSERT_EQ(recorder->Plays().size(), 2u);
  const host::AudioPlayRecord& first = recorder->Plays()[0];
  EXPECT_EQ(first.clip, "ClickButton");
  EXPECT_EQ(first.source, "SfxsManager");
  EXPECT_EQ(first.group, "Sfx");
  EXPECT_FLOAT_EQ(first.volume, 0.8f);
  EXPECT_FALSE(first.oneShot);
  EXPECT_EQ(first.frame, 3);
  EXPECT_TRUE(recorder->Plays()[1].oneShot);
  // A one-shot's own volume multiplies the source's: 0.8 × 0.5 = 0.4.
  EXPECT_FLOAT_EQ(recorder->Plays()[1].volume, 0.4f);
  EXPECT_EQ(recorder->PlayCount("ClickButton"), 2u);
  EXPECT_EQ(recorder->PlayCount("Win"), 0u);
}

TEST_F(AudioTest, AClipPlaysForItsLengthInRealTimeWhateverTheTimeScale) {
  auto& source = host::CreateObject("Music").AddComponent<host::AudioSource>(
      host::AudioSourceDef{.clip = loop});
  source.Play();
  host::Time::SetTimeScale(0.0f);  // a paused game still hears its sounds end
  // 119 frames are about 1.983 s of the 2 s clip, and the 120th reaches its end. Were playback
  // tied to scaled time, it would not have moved at all.
  engine.RunFrames(119, FRAME);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_NEAR(source.PlaybackTime(), 119.0f / 60.0f, 1e-4f);
  engine.RunFrames(1, FRAME);
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioTest, LoopingPlaysUntilStoppedAndStopIsRecorded) {
  auto& source = host::CreateObject("Music").AddComponent<host::AudioSource>(
      host::AudioSourceDef{.clip = loop, .loop = true, .group = "Music"});
  source.Play();
  engine.RunFrames(600, FRAME);  // 10 s of a 2 s loop
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_NEAR(source.PlaybackTime(), 0.0f, 1e-3f);  // wrapped at the fifth loop
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
  ASSERT_EQ(recorder->Plays().size(), 1u);
  EXPECT_TRUE(recorder->Plays()[0].stopped);
  EXPECT_TRUE(recorder->Plays()[0].loop);
}

TEST_F(AudioTest, SwitchingTheObjectOffSilencesItsSource) {
  host::SceneObject& tornado = host::CreateObject("TornadoSystem");
  auto& sfx =
      tornado.AddComponent<host::AudioSource>(host::AudioSourceDef{.clip = loop, .loop = true});
  sfx.Play();
  tornado.SetActive(false);
  EXPECT_FALSE(sfx.IsPlaying());
  sfx.Play();  // ignored (with a warning) while switched off
  EXPECT_FALSE(sfx.IsPlaying());
  // The one record is from the first Play; the ignored call does not reach the output.
  EXPECT_EQ(recorder->Plays().size(), 1u);
}

TEST_F(AudioTest, PlayRestartsTheClipAndAVolumeChangeReachesThePlayingVoice) {
  auto& source = host::CreateObject("Music").AddComponent<host::AudioSource>(
      host::AudioSourceDef{.clip = loop});
  source.Play();
  engine.RunFrames(30, FRAME);
  // Set while the first voice is playing, so that voice's record changes to 0.25 too. The second
  // Play then stops it and opens a new record that starts at 0.25.
  source.SetVolume(0.25f);
  source.Play();
  ASSERT_EQ(recorder->Plays().size(), 2u);
  EXPECT_TRUE(recorder->Plays()[0].stopped);
  EXPECT_FLOAT_EQ(recorder->Plays()[0].volume, 0.25f);
  EXPECT_FLOAT_EQ(recorder->Plays()[1].startVolume, 0.25f);
  EXPECT_NEAR(source.PlaybackTime(), 0.0f, 1e-6f);
}

TEST_F(AudioTest, MutingAGroupSilencesItsSourcesAndRecordsTheParameter) {
  auto& music = host::CreateObject("MenuAudioSource")
                    .AddComponent<host::AudioSource>(
                        host::AudioSourceDef{.clip = loop, .volume = 0.6f, .group = "Music"});
  auto& sfx =
      host::CreateObject("GrabItem")
          .AddComponent<host::AudioSource>(host::AudioSourceDef{.clip = click, .group = "Sfx"});
  host::AudioMixer& mixer = audio().Mixer();
  EXPECT_EQ(mixer.GetFloat("SfxV"), 0.0f);  // with no stored mutes everything plays at 0 dB
  music.Play();

  EXPECT_TRUE(mixer.SetFloat("SfxV", -80.0f));
  EXPECT_TRUE(mixer.SetFloat("MusicV", 0.0f));
  EXPECT_FALSE(mixer.SetFloat("VoiceV", -10.0f));  // not exposed: nothing changes

  // -80 dB becomes a gain of exactly 0 and 0 dB a gain of 1, so sfx is silent while music keeps
  // its own 0.6 × 1.
  EXPECT_EQ(sfx.EffectiveGain(), 0.0f);
  EXPECT_FLOAT_EQ(music.EffectiveGain(), 0.6f);
  EXPECT_TRUE(music.IsPlaying());  // muting never stops a source
  EXPECT_EQ(recorder->GroupGain("Sfx"), 0.0f);
  EXPECT_EQ(recorder->GroupGain("Music"), 1.0f);
  ASSERT_EQ(recorder->ParameterChanges().size(), 2u);
  EXPECT_EQ(recorder->ParameterChanges()[0].name, "SfxV");
  EXPECT_EQ(recorder->ParameterChanges()[0].decibels, -80.0f);
  EXPECT_EQ(recorder->ParameterChanges()[1].name, "MusicV");
  EXPECT_EQ(mixer.GetFloat("SfxV"), -80.0f);
  EXPECT_EQ(mixer.GetFloat("VoiceV"), std::nullopt);
}

TEST_F(AudioTest, ANewOutputStartsFromTheMixersGains) {
  // Muted before the new output exists, so that output can only learn of it by being given the
  // mixer's current gains when it is installed. recorder is left alone after the swap, as it
  // points at the replaced output.
  audio().Mixer().SetFloat("MusicV", -80.0f);
  auto out = std::make_unique<host::HeadlessAudio>();
  host::HeadlessAudio* second = out.get();
  audio().SetOutput(std::move(out));
  EXPECT_EQ(second->GroupGain("Music"), 0.0f);
  EXPECT_EQ(second->GroupGain("Sfx"), 1.0f);
}

struct DecibelCase {
  float decibels;
  float gain;
};

void PrintTo(const DecibelCase& c, std::ostream* os) {
  *os << c.decibels << " dB";
}

class DecibelTest : public ::testing::TestWithParam<DecibelCase> {};

TEST_P(DecibelTest, GainIsTenToTheDecibelsOverTwenty) {
  EXPECT_NEAR(host::DecibelsToGain(GetParam().decibels), GetParam().gain, 1e-6f);
  // A gain of zero has no finite logarithm, so the way back gives SILENT_DECIBELS, and -100 dB
  // does not return to itself.
  if (GetParam().gain > 0.0f) {
    EXPECT_NEAR(host::GainToDecibels(GetParam().gain), GetParam().decibels, 1e-4f);
  } else {
    EXPECT_EQ(host::GainToDecibels(GetParam().gain), host::SILENT_DECIBELS);
  }
}

// The last three cases bracket the cut-off: -79 dB still gives 10^(-79/20), about 0.000112, while
// -80 dB gives 0 and not the 0.0001 of the formula.
INSTANTIATE_TEST_SUITE_P(Levels, DecibelTest,
                         ::testing::Values(DecibelCase{0.0f, 1.0f}, DecibelCase{-6.0f, 0.501187f},
                                           DecibelCase{-20.0f, 0.1f}, DecibelCase{6.0f, 1.995262f},
                                           DecibelCase{-79.0f, 0.000112202f},
                                           DecibelCase{-80.0f, 0.0f}, DecibelCase{-100.0f, 0.0f}),
                         testing_support::PrintedName());

}  // namespace
