#include <gtest/gtest.h>

#include <string>

#include "app/GameScenes.h"
#include "core/Scenes.h"
#include "host/Audio.h"
#include "host/AudioSource.h"
#include "host/AudioSynth.h"
#include "host/DataDir.h"
#include "host/Engine.h"
#include "host/Resources.h"
#include "host/SceneLoader.h"
#include "host/backends/Backends.h"
#include "screens/SfxsManager.h"
#include "support/TempDir.h"

namespace {

// The program registers the synthesised clips before the start-up scene is built; the scene's
// effects then play them rather than silent stand-ins.
TEST(GameSoundsTest, TheStartUpScenesEffectsPlayTheSynthesisedClips) {
  testing_support::TempDir dir;
  host::Resources::SetContentRoot(host::ResolveContentDir(std::nullopt));
  {
    host::Engine engine(host::EngineConfig{.dataDir = dir.Path(), .seed = 3},
                        host::HeadlessBackends());
    host::AudioSynth::AddGameClips(engine.GetAudio());
    plumvale::RegisterGameScenes(engine.Scenes());
    engine.Scenes().LoadFirstScene();
    engine.RunFrames(2);

    SfxsManager* sfx = SfxsManager::Instance();
    ASSERT_NE(sfx, nullptr);
    for (host::AudioSource* source :
         {sfx->GrabItem, sfx->DropItem, sfx->TapItem, sfx->DropInHole, sfx->Matched, sfx->Poof,
          sfx->WrongMatch, sfx->ClickButton, sfx->Win}) {
      ASSERT_NE(source, nullptr);
      ASSERT_NE(source->Clip(), nullptr);
      EXPECT_EQ(source->Clip(), engine.GetAudio().FindClip(source->Clip()->name));
      EXPECT_EQ(source->Clip()->Length(), host::AudioSynth::Make(source->Clip()->name).Length());
    }
    // Headless, nothing is heard: playing an effect records it and makes no samples.
    sfx->Win->Play();
    EXPECT_TRUE(sfx->Win->IsPlaying());
    EXPECT_FALSE(sfx->Win->Clip()->HasPcm());
  }
}

}  // namespace
