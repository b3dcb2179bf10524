// The menu's settings page in the real scenes, pressed through the scripted pointer: opening and
// closing (a second close during the closing animation does nothing), the two switches muting
// their mixer group and redrawn from the stored switches, which survive a restart, the
// colour-blind aid; the support mail; and the music the menu and a level ask for.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/GamePlay.h"
#include "core/Item.h"
#include "core/ItemPrefab.h"
#include "core/ItemTemplate.h"
#include "host/Animator.h"
#include "host/AudioMixer.h"
#include "host/AudioSource.h"
#include "host/Files.h"
#include "host/MeshRenderer.h"
#include "host/PrefStore.h"
#include "host/UIImage.h"
#include "menu/MenuSettings.h"
#include "pages/PageTestSupport.h"
#include "screens/MusicManager.h"
#include "screens/pages/Page.h"
#include "services/ApplicationInfo.h"
#include "services/MailPlugin.h"
#include "services/SystemInfoUtility.h"
#include "services/location/LocationFeature.h"
#include "support/CaseNames.h"
#include "support/Environment.h"

namespace {

using page_test::FindBelow;

// Drives the settings page of the booted menu by pressing its real buttons, and compares what can
// be seen and heard (sprites, click counts, mixer levels, mail files) with what is stored. Restart
// replaces the engine while the data directory stays, which shows what outlives a session. Opening
// is immediate, but closing takes Page::CLOSE_SECONDS, so a test has to let that time pass before
// it expects the settings button back.
class MenuSettingsTest : public page_test::PageTest {
 protected:
  static MenuSettings& Settings() {
    host::SceneObject* object = host::Engine::Instance().GetWorld().Find("MenuSettings");
    EXPECT_NE(object, nullptr) << "the menu is not up";
    return *object->GetComponent<MenuSettings>();
  }
  static host::SceneObject& SettingsButton() { return *Settings()._pauseButtonObject; }
  static host::SceneObject& SettingsPage() { return *Settings()._pausePageObject; }
  // The switch of the row "Music" or "Sfx".
  static host::Button& Switch(const std::string& row) {
    return ButtonOn(*FindBelow(SettingsPage(), row), "Switch");
  }
  static const std::string& SpriteOf(const std::string& row) {
    return Switch(row).GetObject().GetComponent<host::UIImage>()->SpriteName();
  }

  void Open() {
    Press(ButtonOn(SettingsButton(), "SettingsButton"));
    // A failed ASSERT leaves only this helper, not the test that called it, so the test's later
    // checks still run and may fail as well.
    ASSERT_TRUE(Settings().IsShowing());
  }

  float Decibels(const char* parameter) const {
    // A parameter the mixer does not have reads as 1, which equals neither 0 dB nor the muted
    // level, so a wrong name fails the comparison.
    return engine->GetAudio().Mixer().GetFloat(parameter).value_or(1.0f);
  }

  // The player quits and starts the game again on the same data directory.
  void Restart() {
    // The old engine has to go first. With the assignment alone the new engine would be built
    // while the old one still stands, and both would be using the same data directory.
    engine.reset();
    engine = std::make_unique<host::Engine>(Config(), host::HeadlessBackends());
    plumvale::RegisterGameScenes(engine->Scenes());
    BootToMenu(GameMode::Normal);
  }
};

TEST_F(MenuSettingsTest, TheButtonOpensThePageAndCloseBringsTheButtonBack) {
  BootToMenu(GameMode::Normal);
  EXPECT_TRUE(SettingsButton().ActiveSelf());
  EXPECT_FALSE(Settings().IsShowing());
  // Counted after the boot, so that the checks below measure only the clicks made by this test's
  // own presses.
  const size_t clicks = Plays("ClickButton");

  Open();
  EXPECT_FALSE(SettingsButton().ActiveSelf());
  EXPECT_EQ(Plays("ClickButton"), clicks + 1);

  Press(ButtonOn(SettingsPage(), "Close"));
  EXPECT_TRUE(Settings().IsShowing()) << "the page stays while it closes";
  Seconds(Page::CLOSE_SECONDS);

  EXPECT_FALSE(Settings().IsShowing());
  EXPECT_TRUE(SettingsButton().ActiveSelf());
  EXPECT_EQ(Plays("ClickButton"), clicks + 2);
}

TEST_F(MenuSettingsTest, ClosePressedTwiceDuringTheAnimationClosesOnce) {
  BootToMenu(GameMode::Normal);
  Open();
  const size_t clicks = Plays("ClickButton");
  host::Animator* animator = Settings()._page->PageAnimator;
  ASSERT_NE(animator, nullptr);

  Press(ButtonOn(SettingsPage(), "Close"));
  // Stops partway through the closing animation, so that the second press falls into it.
  Seconds(0.2f);
  const float intoClosing = animator->StateTime();
  Press(ButtonOn(SettingsPage(), "Close"));

  EXPECT_EQ(Plays("ClickButton"), clicks + 1) << "the second press makes no sound";
  // Had the second press started the animation again, its time would have dropped back towards
  // zero instead of growing past the earlier reading.
  EXPECT_GT(animator->StateTime(), intoClosing) << "the closing animation did not start over";
  Seconds(Page::CLOSE_SECONDS);
  EXPECT_FALSE(Settings().IsShowing());
  EXPECT_TRUE(SettingsButton().ActiveSelf());
}

// A switch mutes its own group at -80 dB and leaves the other at 0 dB, shows the off sprite,
// and the stored switch is there after a restart: applied to the mixer at start and drawn on
// the page; pressed again it plays once more.
struct SwitchCase {
  std::string name;
  std::string row;
  const char* key;
  const char* parameter;
  const char* otherParameter;
  std::string otherRow;
};

// GoogleTest finds this overload by the argument's type and prints the case's name when a test
// fails, instead of the raw bytes of the struct.
void PrintTo(const SwitchCase& c, std::ostream* os) {
  *os << c.name;
}

class SwitchTest : public MenuSettingsTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchTest, MutesItsGroupAndSurvivesARestart) {
  const SwitchCase& c = GetParam();
  BootToMenu(GameMode::Normal);
  ASSERT_EQ(Decibels(c.parameter), 0.0f) << "with nothing stored everything plays";
  Open();
  // Both names are copied, not held by reference: Restart destroys the component they come from,
  // and they are compared again afterwards.
  const std::string on = Settings()._onSprite;
  const std::string off = Settings()._offSprite;
  ASSERT_EQ(SpriteOf(c.row), on);

  Press(Switch(c.row));

  EXPECT_EQ(Decibels(c.parameter), MusicManager::MUTED_DECIBELS);
  EXPECT_EQ(Decibels(c.otherParameter), 0.0f);
  EXPECT_EQ(SpriteOf(c.row), off);
  EXPECT_EQ(SpriteOf(c.otherRow), on);
  // The key stores whether the group is muted, so 1 goes with the off sprite and 0 with the on
  // sprite.
  EXPECT_EQ(host::Prefs::GetInt(c.key, -1), 1);
  EXPECT_TRUE(MusicManager::Instance()->MenuAudioSource->IsPlaying()) << "muted, not stopped";

  Restart();

  // Read before the page is opened, so the stored switch must reach the mixer during the start and
  // not through the page. The sprites are compared while the page is still closed too.
  EXPECT_EQ(Decibels(c.parameter), MusicManager::MUTED_DECIBELS);
  EXPECT_EQ(Decibels(c.otherParameter), 0.0f);
  EXPECT_EQ(SpriteOf(c.row), off);
  EXPECT_EQ(SpriteOf(c.otherRow), on);

  Open();
  // The switch was restored as off, so this one press must turn it on. If the page had forgotten
  // the stored state, the press would mute the group again.
  Press(Switch(c.row));
  EXPECT_EQ(Decibels(c.parameter), 0.0f);
  EXPECT_EQ(SpriteOf(c.row), on);
  EXPECT_EQ(host::Prefs::GetInt(c.key, -1), 0);
}

// The two rows mirror each other: each group is muted once while the other is watched, so a switch
// wired to the wrong parameter fails in both.
INSTANTIATE_TEST_SUITE_P(
    Switches, SwitchTest,
    ::testing::Values(SwitchCase{"Music", "Music", MusicManager::MUSIC_MUTED_KEY,
                                 MusicManager::MUSIC_PARAMETER, MusicManager::SFX_PARAMETER, "Sfx"},
                      SwitchCase{"Effects", "Sfx", MusicManager::SFX_MUTED_KEY,
                                 MusicManager::SFX_PARAMETER, MusicManager::MUSIC_PARAMETER,
                                 "Music"}),
    testing_support::CaseName());

// The colour-blind aid is stored, drawn from the store after a restart, and marks the items of
// the next level with a symbol on their mesh; the collider keeps the kind's own shape.
TEST_F(MenuSettingsTest, ColorBlindAssistMarksTheItemsOfTheNextLevel) {
  UseCatalogue({game_test::MakeLevel("Level 1", 2, 2)});
  BootToMenu(GameMode::Normal);
  Open();
  const std::string on = Settings()._onSprite;
  const std::string off = Settings()._offSprite;
  ASSERT_EQ(SpriteOf("ColorBlindAssist"), off) << "the aid starts off";

  Press(Switch("ColorBlindAssist"));
  // Here 1 means that the aid is on, the reverse of the mute keys, where 1 goes with a switch that
  // is off.
  EXPECT_EQ(host::Prefs::GetInt(ItemPrefab::COLOR_BLIND_ASSIST_KEY, -1), 1);
  EXPECT_EQ(SpriteOf("ColorBlindAssist"), on);
  EXPECT_EQ(SpriteOf("Music"), on) << "the other switches stay";

  Restart();
  Open();
  EXPECT_EQ(SpriteOf("ColorBlindAssist"), on);

  plumvale::StartLevelOnceMenuIsUp(1, GameMode::Normal);
  // The conditions are read from left to right: the matches only once there is a session, and the
  // first match only once the list is not empty. The wait ends when the first item has really been
  // made.
  ASSERT_TRUE(RunUntil([] {
    return GamePlay::Instance() != nullptr && !GamePlay::Instance()->Matches.empty() &&
           GamePlay::Instance()->Matches.front().Items.front().Get() != nullptr;
  }));
  const Item* item = GamePlay::Instance()->Matches.front().Items.front().Get();
  const host::Mesh& shown = *item->GetObject().GetComponent<host::MeshRenderer>()->GetMesh();
  // A copy is named after its kind, then its match and place ("apple-0-1").
  const std::string& copyName = item->GetObject().Name();
  // Cuts the name at its first dash or bracket, so "apple-0-1" gives "apple". A name with neither
  // is taken whole, because substr accepts npos as a length.
  const ItemTemplate& kind = ItemTemplate::Load(copyName.substr(0, copyName.find_first_of("-(")));
  const host::Mesh plain = kind.BuildMesh();
  // The mesh built straight from the kind serves as the measure without a symbol: the shown mesh
  // must have more vertices and reach higher.
  EXPECT_GT(shown.positions.size(), plain.positions.size());
  EXPECT_GT(shown.bounds.Max().y, plain.bounds.Max().y) << "the symbol lies on top";
}

TEST_F(MenuSettingsTest, MutedEffectsSilenceTheClickButNotTheMusic) {
  BootToMenu(GameMode::Normal);
  Open();
  Press(Switch("Sfx"));

  // Asks for exactly zero and not merely a low value: converted plainly, -80 dB would still leave
  // a gain of 0.0001.
  EXPECT_EQ(Settings()._clickSfx->EffectiveGain(), 0.0f);
  const host::AudioSource& menu = *MusicManager::Instance()->MenuAudioSource;
  EXPECT_GT(menu.EffectiveGain(), 0.0f);
}

TEST_F(MenuSettingsTest, EscapeClosesTheOpenPage) {
  BootToMenu(GameMode::Normal);
  Open();
  // The key goes through the same script as the pointer, and PlayPointer runs that script.
  Pointer().TapKey(host::Key::Escape);
  PlayPointer();
  Seconds(Page::CLOSE_SECONDS);

  EXPECT_FALSE(Settings().IsShowing());
  EXPECT_TRUE(SettingsButton().ActiveSelf());
}

TEST_F(MenuSettingsTest, TheMenuPlaysItsLoopAndALevelCrossFadesIntoTheGameLoop) {
  UseCatalogue({game_test::MakeLevel("Level 1", 2, 2)});
  BootToMenu(GameMode::Normal);
  MusicManager& music = *MusicManager::Instance();
  // The volume is compared with its maximum exactly, so the fade at the start has to be over
  // first.
  Seconds(music.TransitionDuration);
  Frames(1);
  EXPECT_TRUE(music.MenuAudioSource->IsPlaying());
  EXPECT_EQ(music.MenuAudioSource->Volume(), music.MenuMaxVolume);
  EXPECT_FALSE(music.GameAudioSource->IsPlaying());

  plumvale::StartLevelOnceMenuIsUp(1, GameMode::Normal);
  ASSERT_TRUE(RunUntil([] { return GamePlay::Instance() != nullptr; }));
  // The type alone is not enough: the levels are final and the menu loop has stopped only when the
  // fade between the two has ended as well.
  ASSERT_TRUE(RunUntil([&] { return music.CurrentType == MusicType::Game && !music.isLerp; }));

  EXPECT_EQ(music.CurrentType, MusicType::Game);
  EXPECT_TRUE(music.GameAudioSource->IsPlaying());
  EXPECT_EQ(music.GameAudioSource->Volume(), music.GameMaxVolume);
  EXPECT_FALSE(music.MenuAudioSource->IsPlaying());
  EXPECT_EQ(Plays("MenuMusic"), 1u) << "the menu loop started once and went on between scenes";
}

struct SupportCase {
  std::string name;
  std::optional<std::string> addressVariable;  // PLUMVALE_SUPPORT_EMAIL
  std::string to;
};

// Names the case in a failure message, as for the switches.
void PrintTo(const SupportCase& c, std::ostream* os) {
  *os << c.name;
}

class SupportMailTest : public MenuSettingsTest,
                        public ::testing::WithParamInterface<SupportCase> {};

// Without a desktop session the mail is the file in the data directory: to the configured
// address (or the environment's), with this device's identifier, the game's version, the
// system and the country.
TEST_P(SupportMailTest, TheSupportButtonWritesTheMail) {
  testing_support::Environment environment;
  environment.Set("DISPLAY", std::nullopt);
  environment.Set("WAYLAND_DISPLAY", std::nullopt);
  // Passed on in both cases, also when it is empty, so that the address does not depend on the
  // environment the tests are started from.
  environment.Set("PLUMVALE_SUPPORT_EMAIL", GetParam().addressVariable);
  BootToMenu(GameMode::Normal);
  Brindle::ApplicationInfo::AutoSetup();  // the game's context does it in a full start
  // Given in lower case here and expected as "DE" at the end of the mail's technical line.
  Brindle::Location::LocationFeature::SetCurrentLocation("de");
  Open();
  const size_t clicks = Plays("ClickButton");

  Press(ButtonOn(SettingsPage(), "Support"));

  EXPECT_EQ(Plays("ClickButton"), clicks + 1);
  const std::filesystem::path mail =
      engine->Config().dataDir / Brindle::Mail::MailPlugin::MAIL_DIRECTORY;
  const std::vector<std::string> files = host::Files::ListDirectory(mail);
  // Has to be an ASSERT, because the first entry is read right after it.
  ASSERT_EQ(files.size(), 1u);
  const std::string text = host::Files::ReadText(mail / files[0]).value_or("");
  // The line breaks on both sides make this match a whole header line, so a longer address or a
  // second recipient would not pass.
  EXPECT_NE(text.find("\r\nTo: " + GetParam().to + "\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\r\nSubject: Plumvale Linux Support\r\n"), std::string::npos) << text;
  // Of the system's description only the part before " /" goes into the mail. Without that
  // separator the whole text is expected.
  const std::string& description = Brindle::SystemInfoUtility::OperatingSystem();
  // Checks the end of the mail in one piece: the blank line before the identifier, the order of
  // the fields and the closing request.
  EXPECT_TRUE(text.ends_with("\r\n\r\nUDID: " + Brindle::ApplicationInfo::Udid() +
                             "\r\nTechnical: " + PLUMVALE_VERSION + " / " +
                             description.substr(0, description.find(" /")) +
                             " / DE\r\n\r\n(Please enter your issue here)\r\n"))
      << text;
  EXPECT_EQ(Brindle::ApplicationInfo::Udid().size(), 32u);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, SupportMailTest,
    ::testing::Values(SupportCase{"FromTheConfig", std::nullopt, "support@plumvale.example"},
                      SupportCase{"FromTheEnvironment", "help@example.org", "help@example.org"}),
    testing_support::CaseName());

TEST_F(MenuSettingsTest, TheSupportButtonIsIgnoredWhileThePageCloses) {
  testing_support::Environment environment;
  environment.Set("DISPLAY", std::nullopt);
  environment.Set("WAYLAND_DISPLAY", std::nullopt);
  BootToMenu(GameMode::Normal);
  Open();
  // No time is allowed to pass between the two presses, so the second one reaches the page during
  // its closing animation.
  Press(ButtonOn(SettingsPage(), "Close"));
  Press(ButtonOn(SettingsPage(), "Support"));
  // With both display variables cleared a mail would be written as a file here, so an empty
  // directory shows that none was made.
  EXPECT_TRUE(host::Files::ListDirectory(engine->Config().dataDir / "mail").empty());
}

}  // namespace
