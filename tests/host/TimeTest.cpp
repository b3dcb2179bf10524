/*
 * Runs frames of a known length and checks the clocks they move: game time advances by the frame
 * length times the time scale, unscaled time by the length alone, and the frame count by one. Some
 * tests read the clocks between frames, others from a behaviour's Update, where the current frame
 * is not yet counted. Each test gets a fresh engine from the fixture, so the clocks start from
 * zero.
 */
#include "host/Time.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "host/Behaviour.h"
#include "host/Engine.h"
#include "host/SceneObject.h"
#include "host/World.h"
#include "host/backends/Backends.h"
#include "support/CaseNames.h"
#include "support/EngineFixture.h"

namespace {

using host::Time;

// Notes what the clocks read in each Update.
class ClockReader : public host::Behaviour {
 public:
  std::vector<int64_t> frames;
  std::vector<float> deltas;
  void Update() override {
    frames.push_back(Time::FrameCount());
    deltas.push_back(Time::DeltaTime());
  }
};

class TimeTest : public testing_support::EngineTest {};

struct ClockCase {
  float timeScale;
  int frames;  // of 1/60 s
  float wantGameTime;
  float wantUnscaledTime;
};

void PrintTo(const ClockCase& c, std::ostream* os) {
  *os << c.frames << " frames at scale " << c.timeScale;
}

class ClockTest : public TimeTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(ClockTest, GameTimeRunsAtTheTimeScaleAndUnscaledTimeAlwaysRuns) {
  const ClockCase c = GetParam();
  Time::SetTimeScale(c.timeScale);
  Frames(c.frames);
  EXPECT_NEAR(Time::GameTime(), c.wantGameTime, 1e-5f);
  EXPECT_NEAR(Time::UnscaledTime(), c.wantUnscaledTime, 1e-5f);
  EXPECT_FLOAT_EQ(Time::DeltaTime(), FRAME * c.timeScale);
  EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), FRAME);
  EXPECT_EQ(Time::FrameCount(), c.frames);
  EXPECT_EQ(Time::TimeScale(), c.timeScale);
  // The fixed step keeps its length whatever the time scale is.
  EXPECT_EQ(Time::FixedDeltaTime(), 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Scales, ClockTest,
                         ::testing::Values(ClockCase{1.0f, 60, 1.0f, 1.0f},
                                           ClockCase{0.5f, 60, 0.5f, 1.0f},
                                           ClockCase{0.0f, 60, 0.0f, 1.0f},
                                           ClockCase{2.0f, 30, 1.0f, 0.5f}),
                         testing_support::PrintedName());

TEST_F(TimeTest, NegativeTimeScaleStopsTime) {
  Time::SetTimeScale(-1.0f);
  // The negative scale is already replaced by 0 when it is set, before a frame runs.
  EXPECT_EQ(Time::TimeScale(), 0.0f);
  Frames(10);
  EXPECT_EQ(Time::GameTime(), 0.0f);
}

TEST_F(TimeTest, NegativeFrameLengthCountsAsZero) {
  engine->RunFrame(-0.5f);
  EXPECT_EQ(Time::GameTime(), 0.0f);
  EXPECT_EQ(Time::UnscaledTime(), 0.0f);
  // The frame adds no time but still counts as a frame.
  EXPECT_EQ(Time::FrameCount(), 1);
}

TEST_F(TimeTest, FrameCountInAFrameIsTheNumberOfFramesBeforeIt) {
  auto& reader = host::CreateObject("Clock").AddComponent<ClockReader>();
  Time::SetTimeScale(0.5f);
  Frames(3);
  EXPECT_EQ(reader.frames, (std::vector<int64_t>{0, 1, 2}));
  for (float delta : reader.deltas) EXPECT_FLOAT_EQ(delta, FRAME * 0.5f);
}

TEST_F(TimeTest, TimeScaleSetDuringAFrameCountsFromTheNextFrame) {
  struct Slower : host::Behaviour {
    void Update() override {
      // Frame 1 has already taken its delta when its Update runs, so the stop is felt from frame 2
      // on. Of the four frames, 0 and 1 add 1/60 s each and the other two add nothing.
      if (Time::FrameCount() == 1) Time::SetTimeScale(0.0f);
    }
  };
  host::CreateObject("Slower").AddComponent<Slower>();
  Frames(4);
  EXPECT_NEAR(Time::GameTime(), 2 * FRAME, 1e-6f) << "frames 0 and 1 ran at full speed";
}

TEST_F(TimeTest, EachEngineStartsItsOwnClocks) {
  Time::SetTimeScale(0.25f);
  Frames(10);
  // The old engine is destroyed first, because assigning straight away would build the new one
  // while the old one still existed.
  engine.reset();
  engine = std::make_unique<host::Engine>(Config(), host::HeadlessBackends());
  EXPECT_EQ(Time::GameTime(), 0.0f);
  EXPECT_EQ(Time::UnscaledTime(), 0.0f);
  EXPECT_EQ(Time::FrameCount(), 0);
  EXPECT_EQ(Time::TimeScale(), 1.0f);
}

}  // namespace
