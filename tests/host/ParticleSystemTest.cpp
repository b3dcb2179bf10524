/*
 * Runs particle systems on a headless engine at 60 frames a second and checks their playing,
 * emitting and alive states. The parameterised test compares the states with game time after each
 * frame. The others cover a time scale of zero, stopping a looping effect and switching its object
 * off.
 */
#include "host/ParticleSystem.h"

#include <gtest/gtest.h>

#include <ostream>

#include "host/Engine.h"
#include "host/Time.h"
#include "host/World.h"
#include "host/backends/Backends.h"
#include "support/CaseNames.h"
#include "support/TempDir.h"

namespace {

using testing_support::TempDir;

constexpr float FRAME = 1.0f / 60.0f;

class ParticleSystemTest : public ::testing::Test {
 protected:
  TempDir dir;
  host::Engine engine{host::EngineConfig{.dataDir = dir.Path(), .seed = 1},
                      host::HeadlessBackends()};
};

// The values used below have the particles outlive the emission, die sooner than it ends, and last
// equally long.
struct LifetimeCase {
  float duration;
  float lifetime;
};

void PrintTo(const LifetimeCase& c, std::ostream* os) {
  *os << "emits " << c.duration << " s, lives " << c.lifetime << " s";
}

// WithParamInterface is used since TestWithParam would bring in a second ::testing::Test base
// beside the fixture's.
class ParticleLifetimeTest : public ParticleSystemTest,
                             public ::testing::WithParamInterface<LifetimeCase> {};

TEST_P(ParticleLifetimeTest, PlaysUntilDurationAndLifetimeHavePassedInGameTime) {
  const LifetimeCase c = GetParam();
  auto& puff = host::CreateObject("HoleParticle")
                   .AddComponent<host::ParticleSystem>(
                       host::ParticleSystemDef{.duration = c.duration, .lifetime = c.lifetime});
  EXPECT_FALSE(puff.IsPlaying());
  // Lets game time move on before Play, so the timing is shown to count from Play and not from the
  // engine's start.
  engine.RunFrames(5, FRAME);
  puff.Play();
  const double start = host::Time::TimeExact();
  bool sawEmittingEnd = false;
  // Goes on for half a second past the end, to see that the effect stays off.
  while (host::Time::TimeExact() - start < c.duration + c.lifetime + 0.5) {
    engine.RunFrame(FRAME);
    const double since = host::Time::TimeExact() - start;
    ASSERT_EQ(puff.IsPlaying(), since < c.duration + c.lifetime) << since;
    ASSERT_EQ(puff.IsEmitting(), since < c.duration) << since;
    // Notes that the loop really met the phase in which emission is over but particles are left.
    sawEmittingEnd = sawEmittingEnd || (!puff.IsEmitting() && puff.IsPlaying());
  }
  EXPECT_TRUE(sawEmittingEnd);
}

INSTANTIATE_TEST_SUITE_P(Timings, ParticleLifetimeTest,
                         ::testing::Values(LifetimeCase{0.5f, 1.0f}, LifetimeCase{1.0f, 0.25f},
                                           LifetimeCase{0.1f, 0.1f}),
                         testing_support::PrintedName());

TEST_F(ParticleSystemTest, TimeScaleZeroHoldsTheEffect) {
  auto& puff = host::CreateObject("Puff").AddComponent<host::ParticleSystem>(
      host::ParticleSystemDef{.duration = 0.2f, .lifetime = 0.2f});
  puff.Play();
  host::Time::SetTimeScale(0.0f);
  // Two seconds of frames, far more than the 0.4 s the effect needs when time runs.
  engine.RunFrames(120, FRAME);
  EXPECT_TRUE(puff.IsPlaying());
  EXPECT_EQ(puff.PlayTime(), 0.0f);
  host::Time::SetTimeScale(1.0f);
  // 25 frames are about 0.417 s, just past duration plus lifetime.
  engine.RunFrames(25, FRAME);
  EXPECT_FALSE(puff.IsPlaying());
}

TEST_F(ParticleSystemTest, StopEndsPlayingAndLetsParticlesLiveOut) {
  auto& dust = host::CreateObject("Tornado").AddComponent<host::ParticleSystem>(
      host::ParticleSystemDef{.duration = 5.0f, .lifetime = 0.5f, .loop = true});
  dust.Play();
  engine.RunFrames(120, FRAME);
  EXPECT_TRUE(dust.IsPlaying());  // looping: never ends by itself
  EXPECT_TRUE(dust.IsEmitting());
  dust.Stop();
  EXPECT_FALSE(dust.IsPlaying());
  EXPECT_TRUE(dust.IsAlive());
  // 31 frames are about 0.517 s, enough for particles emitted just before Stop to reach their 0.5
  // s.
  engine.RunFrames(31, FRAME);
  EXPECT_FALSE(dust.IsAlive());
}

TEST_F(ParticleSystemTest, SwitchingTheObjectOffClearsTheEffect) {
  host::SceneObject& object = host::CreateObject("HoleParticle");
  auto& puff = object.AddComponent<host::ParticleSystem>();
  puff.Play();
  object.SetActive(false);
  EXPECT_FALSE(puff.IsPlaying());
  // Unlike Stop, deactivation leaves no particles to live out.
  EXPECT_FALSE(puff.IsAlive());
  object.SetActive(true);
  puff.Play();  // a pooled effect plays again from the start
  EXPECT_TRUE(puff.IsPlaying());
}

}  // namespace
