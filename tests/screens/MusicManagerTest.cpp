// The music: the cross-fade between the menu and the game loop as the headless output records
// the voices' volumes, and the stored mute switches applied to the mixer's groups.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "host/Audio.h"
#include "host/AudioMixer.h"
#include "host/AudioSource.h"
#include "host/PrefStore.h"
#include "host/SceneObject.h"
#include "host/World.h"
#include "host/backends/headless/HeadlessAudio.h"
#include "screens/MusicManager.h"
#include "support/CaseNames.h"
#include "support/EngineFixture.h"

namespace {

// The two loops have different maxima, so a fade that mixed them up would miss its expected
// volumes.
constexpr float MENU_MAX = 0.8f;
constexpr float GAME_MAX = 0.6f;
// For volumes read in the middle of a fade, which depend on frame timing. The ends of a fade are
// compared exactly.
constexpr float VOLUME_TOLERANCE = 1e-3f;

// The music manager as the start-up scene makes it: the mixer's two groups, the two loops in
// the music group, silent until a fade raises one, and a fade of one second.
class MusicManagerTest : public testing_support::EngineTest {
 protected:
  // The groups and their parameters have to exist before Make, because the manager applies the
  // stored mute switches to them when it starts.
  void SetUp() override {
    EngineTest::SetUp();
    host::AudioMixer& mixer = engine->GetAudio().Mixer();
    mixer.AddGroup(MusicManager::MUSIC_GROUP, MusicManager::MUSIC_PARAMETER);
    mixer.AddGroup(MusicManager::SFX_GROUP, MusicManager::SFX_PARAMETER);
  }

  // A test that needs stored switches has to write them before this call, since the frame run here
  // is the manager's start. A changed TransitionDuration can still be set afterwards, before
  // PlayMusic.
  MusicManager& Make() {
    auto& root = host::CreateObject("MusicManager");
    host::AudioSource& menu = Loop(root, "MenuMusic");
    host::AudioSource& game = Loop(root, "GameMusic");
    // The sources are created first and the fields filled in while the component is being added,
    // so the manager has its mixer and both loops by the time it starts.
    MusicManager& music = root.AddConfigured<MusicManager>([&](MusicManager& m) {
      m.BaseAudioMixer = &engine->GetAudio().Mixer();
      m.MenuAudioSource = &menu;
      m.GameAudioSource = &game;
      m.TransitionDuration = 1.0f;
      m.MenuMaxVolume = MENU_MAX;
      m.GameMaxVolume = GAME_MAX;
    });
    Frames(1);  // its start
    return music;
  }

  host::AudioSource& Loop(host::SceneObject& root, const char* clip) {
    auto& child = host::CreateObject(clip, &root.GetTransform());
    // The source loops, so in these tests a voice that has stopped was stopped by the manager and
    // did not simply run out.
    return child.AddComponent<host::AudioSource>(host::AudioSourceDef{
        .clip = engine->GetAudio().AddClip({.name = clip, .lengthSeconds = 9.0f}),
        .volume = 0.0f,
        .loop = true,
        .group = MusicManager::MUSIC_GROUP});
  }

  host::HeadlessAudio& Recorder() const {
    return dynamic_cast<host::HeadlessAudio&>(engine->GetAudio().Output());
  }
  // The latest voice of `clip` the output started, or null.
  const host::AudioPlayRecord* Voice(const std::string& clip) const {
    // Searched from the newest record backwards, because a loop that is stopped and started again
    // leaves more than one record of the same clip.
    const auto& plays = Recorder().Plays();
    for (auto it = plays.rbegin(); it != plays.rend(); ++it) {
      if (it->clip == clip) return &*it;
    }
    return nullptr;
  }
  // A voice's recorded volume, while it sounds; empty once stopped or never started.
  std::optional<float> Sounding(const std::string& clip) const {
    const host::AudioPlayRecord* voice = Voice(clip);
    // A stopped voice gives no value rather than 0, which keeps "stopped" apart from "still
    // playing in silence".
    if (voice == nullptr || voice->stopped) return std::nullopt;
    return voice->volume;
  }

  // The menu loop faded in and playing alone.
  MusicManager& MenuPlaying() {
    MusicManager& music = Make();
    music.PlayMusic(MusicType::Menu);
    Seconds(1.0f);
    // One frame beyond the fade's second, so that its end has been handled before the checks.
    Frames(1);
    EXPECT_FALSE(music.isLerp);
    return music;
  }
};

TEST_F(MusicManagerTest, TheGameLoopRisesFromSilenceWhileTheMenuLoopFadesOutAndStops) {
  MusicManager& music = MenuPlaying();
  ASSERT_EQ(Sounding("MenuMusic"), MENU_MAX);
  ASSERT_EQ(Voice("GameMusic"), nullptr);

  music.PlayMusic(MusicType::Game);
  // The loop is started inside PlayMusic, before a frame runs, and at volume 0, so that no burst
  // of sound is heard ahead of the fade.
  EXPECT_EQ(Voice("GameMusic")->startVolume, 0.0f);
  Seconds(0.5f);

  // Halfway the menu has fallen from 0.8 to 0.4 and the game has risen from 0 to 0.3. A stopped
  // voice turns into -1, which misses either value and so fails the check.
  EXPECT_NEAR(Sounding("MenuMusic").value_or(-1.0f), MENU_MAX / 2, VOLUME_TOLERANCE);
  EXPECT_NEAR(Sounding("GameMusic").value_or(-1.0f), GAME_MAX / 2, VOLUME_TOLERANCE);
  Seconds(0.5f);
  Frames(1);

  EXPECT_EQ(Sounding("MenuMusic"), std::nullopt) << "the menu loop stops at the end";
  // The last volume recorded is 0, so the loop was faded out completely before it was stopped and
  // not cut off.
  EXPECT_EQ(Voice("MenuMusic")->volume, 0.0f);
  EXPECT_EQ(Sounding("GameMusic"), GAME_MAX);
  EXPECT_EQ(music.CurrentType, MusicType::Game);
  EXPECT_FALSE(music.isLerp);
}

TEST_F(MusicManagerTest, TheMenuAskedForHalfwayFadesBackFromTheMixedVolumes) {
  MusicManager& music = MenuPlaying();
  music.PlayMusic(MusicType::Game);
  Seconds(0.5f);

  music.PlayMusic(MusicType::Menu);  // menu at 0.4, game at 0.3
  EXPECT_EQ(Recorder().PlayCount("MenuMusic"), 1u) << "the playing menu loop is not restarted";
  // The new fade starts from the volumes reached so far, 0.4 and 0.3. Starting from the maxima or
  // from silence would be heard as a jump.
  EXPECT_NEAR(music.menuStart, MENU_MAX / 2, VOLUME_TOLERANCE);
  EXPECT_NEAR(music.gameStart, GAME_MAX / 2, VOLUME_TOLERANCE);
  Seconds(0.5f);

  // The return takes the full second again. Halfway through it the menu is midway from 0.4 to 0.8,
  // which is 0.6, and the game midway from 0.3 to 0, which is 0.15.
  EXPECT_NEAR(Sounding("MenuMusic").value_or(-1.0f), MENU_MAX * 3 / 4, VOLUME_TOLERANCE);
  EXPECT_NEAR(Sounding("GameMusic").value_or(-1.0f), GAME_MAX / 4, VOLUME_TOLERANCE);
  Seconds(0.5f);
  Frames(1);

  EXPECT_EQ(Sounding("GameMusic"), std::nullopt) << "the game loop stops at the end";
  EXPECT_EQ(Sounding("MenuMusic"), MENU_MAX);
  EXPECT_EQ(music.CurrentType, MusicType::Menu);
}

TEST_F(MusicManagerTest, AskingForTheLoopThatPlaysRestartsNothing) {
  MusicManager& music = MenuPlaying();
  music.PlayMusic(MusicType::Menu);
  // Longer than a whole fade, so a restart or a dip in volume would have had time to show in the
  // record.
  Seconds(1.5f);

  EXPECT_EQ(Recorder().PlayCount("MenuMusic"), 1u);
  EXPECT_EQ(Recorder().PlayCount("GameMusic"), 0u);
  EXPECT_EQ(Sounding("MenuMusic"), MENU_MAX);
}

TEST_F(MusicManagerTest, AFadeOfNoLengthEndsOnTheNextFrame) {
  MusicManager& music = Make();
  // With no length there is no fraction of the fade to work out, so the first frame has to set the
  // final volumes and end it.
  music.TransitionDuration = 0.0f;
  music.PlayMusic(MusicType::Game);
  Frames(1);

  EXPECT_EQ(Sounding("GameMusic"), GAME_MAX);
  EXPECT_FALSE(music.isLerp);
}

// The stored switches at start: 1 mutes (-80 dB on the group's parameter), anything else or
// nothing stored plays at 0 dB.
struct MuteCase {
  std::string name;
  // Empty leaves the key out of the store, which is a different case from a stored 0 even though
  // both play.
  std::optional<int32_t> musicStored;
  std::optional<int32_t> sfxStored;
  float musicDecibels;
  float sfxDecibels;
};

void PrintTo(const MuteCase& c, std::ostream* os) {
  *os << c.name;
}

class MuteTest : public MusicManagerTest, public ::testing::WithParamInterface<MuteCase> {};

TEST_P(MuteTest, TheStoredSwitchesReachTheMixerAtStart) {
  const MuteCase& c = GetParam();
  if (c.musicStored) host::Prefs::SetInt(MusicManager::MUSIC_MUTED_KEY, *c.musicStored);
  if (c.sfxStored) host::Prefs::SetInt(MusicManager::SFX_MUTED_KEY, *c.sfxStored);
  // A source outside the manager, in the other group, shows that each switch acts on its own
  // group. Its volume is left at the default, so its gain is that of the group.
  auto& effect = host::CreateObject("Win").AddComponent<host::AudioSource>(host::AudioSourceDef{
      .clip = engine->GetAudio().AddClip({.name = "Win", .lengthSeconds = 1.0f}),
      .group = MusicManager::SFX_GROUP});

  MusicManager& music = Make();
  music.PlayMusic(MusicType::Menu);
  // Past the one-second fade, so the menu source itself is at MENU_MAX and a gain of 0 can come
  // only from the group.
  Seconds(1.5f);
  effect.Play();

  const host::AudioMixer& mixer = engine->GetAudio().Mixer();
  EXPECT_EQ(mixer.GetFloat(MusicManager::MUSIC_PARAMETER), c.musicDecibels);
  EXPECT_EQ(mixer.GetFloat(MusicManager::SFX_PARAMETER), c.sfxDecibels);
  // A muted group's sources play on, silently; the other group keeps its level.
  EXPECT_TRUE(music.MenuAudioSource->IsPlaying());
  EXPECT_TRUE(effect.IsPlaying());
  // By the usual formula -80 dB is a factor of 0.0001, yet the expected gain is exactly 0: the
  // muted level has to count as full silence.
  EXPECT_EQ(music.MenuAudioSource->EffectiveGain(),
            c.musicDecibels == MusicManager::MUTED_DECIBELS ? 0.0f : MENU_MAX);
  EXPECT_EQ(effect.EffectiveGain(), c.sfxDecibels == MusicManager::MUTED_DECIBELS ? 0.0f : 1.0f);
  EXPECT_EQ(Recorder().GroupGain(MusicManager::SFX_GROUP), effect.EffectiveGain());
}

// The last case stores 2 and -1: the test for muted is equality with 1, not "anything but 0".
INSTANTIATE_TEST_SUITE_P(
    Switches, MuteTest,
    ::testing::Values(MuteCase{"NothingStored", std::nullopt, std::nullopt, 0.0f, 0.0f},
                      MuteCase{"MusicMuted", 1, std::nullopt, -80.0f, 0.0f},
                      MuteCase{"EffectsMuted", std::nullopt, 1, 0.0f, -80.0f},
                      MuteCase{"BothMuted", 1, 1, -80.0f, -80.0f},
                      MuteCase{"BothStoredUnmuted", 0, 0, 0.0f, 0.0f},
                      MuteCase{"AValueOtherThanOneIsNotMuted", 2, -1, 0.0f, 0.0f}),
    testing_support::CaseName());

TEST_F(MusicManagerTest, ASwitchStoresOneOrZeroAndTheMixerFollowsOnRefresh) {
  MusicManager& music = Make();
  // A static call, so it has no manager to work on: it writes the store, and the mixer keeps its
  // level until a manager refreshes it.
  MusicManager::SetSfxIsMuted(true);
  EXPECT_EQ(host::Prefs::GetInt(MusicManager::SFX_MUTED_KEY, -1), 1);
  EXPECT_EQ(engine->GetAudio().Mixer().GetFloat(MusicManager::SFX_PARAMETER), 0.0f)
      << "the mixer changes on refresh, not on the write";

  music.RefreshAudioMixer();
  EXPECT_EQ(engine->GetAudio().Mixer().GetFloat(MusicManager::SFX_PARAMETER), -80.0f);

  MusicManager::SetSfxIsMuted(false);
  music.RefreshAudioMixer();
  EXPECT_EQ(host::Prefs::GetInt(MusicManager::SFX_MUTED_KEY, -1), 0);
  EXPECT_EQ(engine->GetAudio().Mixer().GetFloat(MusicManager::SFX_PARAMETER), 0.0f);
  // The music group is still at 0 dB, so refreshing after a change to the effects switch leaves
  // the other group as it was.
  EXPECT_EQ(engine->GetAudio().Mixer().GetFloat(MusicManager::MUSIC_PARAMETER), 0.0f);
}

}  // namespace
