// Coin flights: the S-shaped path, the timing of a batch, and that every batch reaches its own
// arrival callback exactly once, whether batches overlap or the pool runs dry.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "WalletFixture.h"
#include "host/Screen.h"
#include "host/Time.h"
#include "screens/CoinVisualizer.h"
#include "screens/CoinVisualizer_Coin.h"
#include "support/CaseNames.h"

namespace {

using screens_test::WalletTest;

// A flight from S to T: at the ends exactly S and T, through the midpoint halfway, bowing to
// the right of the direction of travel in the first half and to the left in the second.
struct PathCase {
  std::string name;
  host::Vec3 start;
  host::Vec3 target;
};

void PrintTo(const PathCase& c, std::ostream* os) {
  *os << c.name;
}

class FlightPathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(FlightPathTest, TwoArcsThroughTheMidpoint) {
  const host::Vec3 s = GetParam().start;
  const host::Vec3 t = GetParam().target;
  constexpr float DEPTH = 80.0f;
  const host::Vec3 along = glm::normalize(t - s);
  const host::Vec3 right(along.y, -along.x, 0.0f);  // clockwise from the direction of travel

  EXPECT_EQ(CoinVisualizer_Coin::GetPos(s, t, 0.0f, DEPTH), s);
  EXPECT_NEAR(glm::distance(CoinVisualizer_Coin::GetPos(s, t, 1.0f, DEPTH), t), 0.0f, 1e-3f);
  EXPECT_NEAR(glm::distance(CoinVisualizer_Coin::GetPos(s, t, 0.5f, DEPTH), (s + t) * 0.5f), 0.0f,
              1e-3f);
  // Beyond the ends the fraction is clamped.
  EXPECT_EQ(CoinVisualizer_Coin::GetPos(s, t, -1.0f, DEPTH),
            CoinVisualizer_Coin::GetPos(s, t, 0.0f, DEPTH));
  EXPECT_EQ(CoinVisualizer_Coin::GetPos(s, t, 2.0f, DEPTH),
            CoinVisualizer_Coin::GetPos(s, t, 1.0f, DEPTH));
  // A quarter of the way it is 3/16 of the depth to the right, three quarters as far left.
  const float early = glm::dot(CoinVisualizer_Coin::GetPos(s, t, 0.25f, DEPTH) - s, right);
  const float late = glm::dot(CoinVisualizer_Coin::GetPos(s, t, 0.75f, DEPTH) - s, right);
  EXPECT_NEAR(early, 0.1875f * DEPTH, 1e-2f);
  EXPECT_NEAR(late, -0.1875f * DEPTH, 1e-2f);
  EXPECT_NEAR(glm::length(CoinVisualizer_Coin::GetAmoodDirection(s, t) - right), 0.0f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Directions, FlightPathTest,
                         ::testing::Values(PathCase{"Right", {0, 0, 0}, {400, 0, 0}},
                                           PathCase{"Up", {100, 100, 0}, {100, 900, 0}},
                                           PathCase{"Left", {500, 300, 0}, {20, 300, 0}},
                                           PathCase{"UpAndLeft", {800, 200, 0}, {60, 1800, 0}},
                                           PathCase{"DownAndRight", {10, 1000, 0}, {300, 40, 0}}),
                         testing_support::CaseName());

TEST(FlightPathDirectionTest, PointsAreFlattenedOntoTheScreen) {
  const host::Vec3 p = CoinVisualizer_Coin::GetPos({0, 0, 0}, {100, 0, 0}, 0.3f, 10.0f);
  EXPECT_EQ(p.z, 0.0f);
}

class CoinVisualizerTest : public WalletTest {
 protected:
  // Batches launched and how often each one's callback ran.
  std::vector<int> arrivals;

  std::function<void()> Arrival() {
    const size_t index = arrivals.size();
    arrivals.push_back(0);
    return [this, index] { ++arrivals[index]; };
  }

  static int Flying(const CoinVisualizer& v) {
    int flying = 0;
    for (const CoinVisualizer_Coin* coin : v.Coins) flying += coin->IsActive() ? 1 : 0;
    return flying;
  }

  const host::Vec3 from{500.0f, 300.0f, 0.0f};
  const host::Vec3 to{100.0f, 1800.0f, 0.0f};
};

// Spawn delay 0.1 s, flight 0.5 s: the first coin leaves at 0.1 s and lands at 0.6 s.
TEST_F(CoinVisualizerTest, ABatchCallsBackOnceWhenItsFirstCoinLands) {
  CoinVisualizer& v = MakeVisualizer(10);

  v.ShowCoin(from, to, 5, Arrival());
  Seconds(0.05f);
  EXPECT_EQ(Flying(v), 0);  // the first launch waits one delay
  Seconds(0.5f);
  EXPECT_EQ(arrivals[0], 0);
  EXPECT_EQ(Flying(v), 5);
  Seconds(0.1f);
  EXPECT_EQ(arrivals[0], 1);
  Seconds(1.0f);

  EXPECT_EQ(arrivals[0], 1);
  EXPECT_EQ(Plays(LAUNCH), 5u);
  EXPECT_EQ(Flying(v), 0);  // all back in the pool
}

TEST_F(CoinVisualizerTest, ACoinFollowsThePathAndLandsOnTheTarget) {
  CoinVisualizer& v = MakeVisualizer(1);
  CoinVisualizer_Coin& coin = *v.Coins[0];
  host::Vec3 landedAt(-1.0f);

  v.ShowCoin(from, to, 1, 1.0f, [&] { landedAt = coin.GetTransform().Position(); });
  ASSERT_TRUE(RunUntil([&] { return coin.IsActive(); }));
  EXPECT_EQ(coin.GetTransform().Position(), from);
  const double launched = host::Time::TimeExact();
  Seconds(0.4f);
  const float f = static_cast<float>(host::Time::TimeExact() - launched);
  EXPECT_NEAR(glm::distance(coin.GetTransform().Position(),
                            CoinVisualizer_Coin::GetPos(from, to, f, v.CurveDepth)),
              0.0f, 0.05f);
  Seconds(0.7f);

  EXPECT_NEAR(glm::distance(landedAt, to), 0.0f, 1e-3f);
  EXPECT_FALSE(coin.IsActive());
}

// The fault this guards against: one pending callback for the visualizer, so a batch started
// before an earlier one's first coin landed took the earlier batch's callback away.
TEST_F(CoinVisualizerTest, OverlappingBatchesEachCallBackOnce) {
  CoinVisualizer& v = MakeVisualizer(20);

  v.ShowCoin(from, to, 5, Arrival());
  Seconds(0.2f);
  v.ShowCoin(to, from, 5, Arrival());
  v.ShowCoin(from, to, 3, 2.0f, Arrival());
  Seconds(3.0f);

  EXPECT_EQ(arrivals, (std::vector<int>{1, 1, 1}));
}

TEST_F(CoinVisualizerTest, ABatchLargerThanThePoolFliesWhatItCanAndCallsBackOnce) {
  CoinVisualizer& v = MakeVisualizer(2);

  v.ShowCoin(from, to, 5, 10.0f, Arrival());  // the first two hold their sprites for 10 s
  Seconds(1.0f);

  EXPECT_EQ(Flying(v), 2);
  EXPECT_EQ(Plays(LAUNCH), 2u);
  EXPECT_EQ(v.GetFreeCoin(), nullptr);
  Seconds(10.0f);
  EXPECT_EQ(arrivals[0], 1);
}

// The other fault: a batch none of whose coins could fly was never called back, and the coins
// it stood for were never credited.
TEST_F(CoinVisualizerTest, ABatchThatFindsThePoolFullCallsBackOnceAfterItsLastLaunch) {
  CoinVisualizer& v = MakeVisualizer(2);
  v.ShowCoin(from, to, 2, 10.0f, Arrival());
  Seconds(0.3f);
  ASSERT_EQ(Flying(v), 2);

  v.ShowCoin(to, from, 3, Arrival());
  Seconds(0.25f);
  EXPECT_EQ(arrivals[1], 0);  // its launches are not all past yet
  Seconds(0.1f);
  EXPECT_EQ(arrivals[1], 1);
  Seconds(11.0f);

  EXPECT_EQ(arrivals, (std::vector<int>{1, 1}));
  EXPECT_EQ(Plays(LAUNCH), 2u);
}

TEST_F(CoinVisualizerTest, ABatchOfNoCoinsCallsBackAtOnce) {
  CoinVisualizer& v = MakeVisualizer(3);

  v.ShowCoin(from, to, 0, Arrival());
  EXPECT_EQ(arrivals[0], 1);
  v.ShowCoin(from, to, -2, Arrival());
  EXPECT_EQ(arrivals[1], 1);
  Seconds(1.0f);

  EXPECT_EQ(arrivals, (std::vector<int>{1, 1}));
  EXPECT_EQ(Plays(LAUNCH), 0u);
}

TEST_F(CoinVisualizerTest, FreeCoinsAreTakenInPoolOrder) {
  CoinVisualizer& v = MakeVisualizer(3);
  EXPECT_EQ(v.GetFreeCoin(), v.Coins[0]);

  v.Coins[0]->Active(from, to, 0.0f, 5.0f, nullptr);
  EXPECT_EQ(v.GetFreeCoin(), v.Coins[1]);
  v.Coins[1]->Active(from, to, 0.0f, 5.0f, nullptr);
  v.Coins[0]->Deactive();

  EXPECT_EQ(v.GetFreeCoin(), v.Coins[0]);
}

TEST_F(CoinVisualizerTest, ABatchWithoutACallbackStillFlies) {
  CoinVisualizer& v = MakeVisualizer(3);

  v.ShowCoin(from, to, 3, nullptr);
  Seconds(2.0f);

  EXPECT_EQ(Plays(LAUNCH), 3u);
  EXPECT_EQ(Flying(v), 0);
}

TEST_F(CoinVisualizerTest, TheCurveDepthIsInCanvasUnits) {
  host::Screen::SetSize(540, 960);  // half the reference resolution: half a pixel per unit
  CoinVisualizer& v = MakeVisualizer(1);
  v.CurveDepth = 200.0f;
  const host::Vec3 s(0.0f, 100.0f, 0.0f);
  const host::Vec3 t(400.0f, 100.0f, 0.0f);

  v.ShowCoin(s, t, 1, 1.0f, nullptr);
  ASSERT_TRUE(RunUntil([&] { return v.Coins[0]->IsActive(); }));
  const double launched = host::Time::TimeExact();
  Seconds(0.25f);
  const float f = static_cast<float>(host::Time::TimeExact() - launched);

  EXPECT_NEAR(glm::distance(v.Coins[0]->GetTransform().Position(),
                            CoinVisualizer_Coin::GetPos(s, t, f, 100.0f)),
              0.0f, 0.5f);
}

}  // namespace
