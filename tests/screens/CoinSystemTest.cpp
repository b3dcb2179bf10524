// The wallet: the balance in the preference store, spending with its synchronous result and its
// refusal, earning that saturates, the counter's label (counting while shown, jumping while
// hidden) and the number format.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "WalletFixture.h"
#include "host/Input.h"
#include "host/Log.h"
#include "host/PrefStore.h"
#include "host/Screen.h"
#include "host/ScriptedPointer.h"
#include "screens/CoinSystem.h"
#include "support/CaseNames.h"

namespace {

using screens_test::WalletTest;

class CoinSystemTest : public WalletTest {};

TEST_F(CoinSystemTest, ANewPlayerHasTheDefaultBalanceAndTheFirstChangeStoresIt) {
  // The default is set while the wallet is being made, because the label written at creation
  // already shows it.
  CoinSystem& wallet = MakeWallet([](CoinSystem& w) { w.DefualValue = 250; });
  // Creating the wallet must leave the store alone: the default is a fallback for a missing key,
  // not a stored balance.
  ASSERT_FALSE(host::Prefs::HasKey(CoinSystem::COIN_PREFS_NAME));
  EXPECT_EQ(wallet.Coin(), 250);
  EXPECT_EQ(Label(), "250");  // written when the counter is created
  EXPECT_FALSE(wallet.IsVisible());

  wallet.Add(5);

  // The fallback of -1 differs from the expected 250 + 5 = 255, so a missing key fails the check.
  EXPECT_EQ(host::Prefs::GetInt(CoinSystem::COIN_PREFS_NAME, -1), 255);
}

// Use: the result reaches the callback before Use returns; a refusal plays its sound and shakes
// the board, a spend its own sound; a negative amount is no spend and no player feedback.
struct UseCase {
  std::string name;
  int32_t balance;
  int32_t value;
  bool spent;
  int32_t after;
  const char* sound;  // the one sound played, or null
  bool alert;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in a
// failure instead of the bytes of the struct.
void PrintTo(const UseCase& c, std::ostream* os) {
  *os << c.name;
}

class UseTest : public WalletTest, public ::testing::WithParamInterface<UseCase> {};

TEST_P(UseTest, TheResultArrivesBeforeUseReturns) {
  const UseCase& c = GetParam();
  CoinSystem& wallet = MakeWallet();
  wallet.SetCoin(c.balance);
  // Empty until the callback runs, which keeps "not called" apart from "called with false".
  std::optional<bool> result;

  wallet.Use(c.value, [&result](bool ok) { result = ok; });

  ASSERT_TRUE(result.has_value()) << "not called before Use returned";
  EXPECT_EQ(*result, c.spent);
  EXPECT_EQ(wallet.Coin(), c.after);
  EXPECT_EQ(host::Prefs::GetInt(CoinSystem::COIN_PREFS_NAME, -1), c.after);
  // Goes through all three clips, so a wrong extra sound fails as surely as a missing one. The
  // std::string makes the comparison one of text and not of two pointers.
  for (const char* clip : {SPEND, REFUSE, EARN}) {
    const bool played = c.sound != nullptr && std::string(c.sound) == clip;
    EXPECT_EQ(Plays(clip), played ? 1u : 0u) << clip;
  }
  EXPECT_EQ(wallet.BoardAnimator->IsInState("Alert"), c.alert);
  // A refusal for lack of coins is ordinary play and logs nothing; a negative amount is a caller's
  // error and logs one.
  EXPECT_EQ(logs.Count(host::LogLevel::Error), c.value < 0 ? 1u : 0u);
}

// The boundary lies between 100 and 101 on a balance of 100: the first leaves 0, the second is
// refused and leaves 100. Spending 0 counts as a spend, sound included.
INSTANTIATE_TEST_SUITE_P(
    Spends, UseTest,
    ::testing::Values(UseCase{"ExactlyTheBalance", 100, 100, true, 0, "Spend", false},
                      UseCase{"OneMoreThanTheBalance", 100, 101, false, 100, "Refuse", true},
                      UseCase{"Less", 100, 40, true, 60, "Spend", false},
                      UseCase{"Nothing", 100, 0, true, 100, "Spend", false},
                      UseCase{"FromAnEmptyWallet", 0, 1, false, 0, "Refuse", true},
                      UseCase{"TheLargestAmount", 5, INT32_MAX, false, 5, "Refuse", true},
                      UseCase{"Negative", 100, -5, false, 100, nullptr, false}),
    testing_support::CaseName());

TEST_F(CoinSystemTest, UseWithoutACallbackStillSpendsOrRefuses) {
  CoinSystem& wallet = MakeWallet();
  wallet.SetCoin(30);

  wallet.Use(20);
  // The first call leaves 30 - 20 = 10, so the second one asks for more than there is and is
  // refused.
  wallet.Use(20);

  EXPECT_EQ(wallet.Coin(), 10);
  EXPECT_EQ(Plays(SPEND), 1u);
  EXPECT_EQ(Plays(REFUSE), 1u);
}

TEST_F(CoinSystemTest, ACallbackMaySpendAgainAndHearsItsOwnResult) {
  CoinSystem& wallet = MakeWallet();
  wallet.SetCoin(50);
  std::vector<bool> results;

  // The balance is reduced before the callback runs, so the inner Use sees 50 - 30 = 20 and
  // refuses its 30. It also keeps its own callback apart from the outer one that is still running.
  wallet.Use(30, [&](bool first) {
    results.push_back(first);
    wallet.Use(30, [&](bool second) { results.push_back(second); });
  });

  EXPECT_EQ(results, (std::vector<bool>{true, false}));
  EXPECT_EQ(wallet.Coin(), 20);
}

// Add: saturates at the largest balance instead of wrapping to a negative one; a negative
// amount is refused and logged.
struct AddCase {
  std::string name;
  int32_t balance;
  int32_t value;
  int32_t after;
  bool credited;
};

void PrintTo(const AddCase& c, std::ostream* os) {
  *os << c.name;
}

class AddTest : public WalletTest, public ::testing::WithParamInterface<AddCase> {};

TEST_P(AddTest, TheBalanceNeverWraps) {
  const AddCase& c = GetParam();
  CoinSystem& wallet = MakeWallet();
  wallet.SetCoin(c.balance);
  // Brings the label to the starting balance first, since the refused cases expect to find that
  // number still on it.
  wallet.RefreshCoinText();

  wallet.Add(c.value);

  EXPECT_EQ(wallet.Coin(), c.after);
  EXPECT_EQ(Label(), CoinSystem::GetStringWithComma(c.after));  // hidden: at once
  EXPECT_EQ(Plays(EARN), c.credited ? 1u : 0u);
  EXPECT_EQ(logs.Count(host::LogLevel::Error), c.credited ? 0u : 1u);
}

// INT32_MAX - 5 plus 5 just fits, while plus 10 would overflow a signed 32-bit sum and has to stop
// at INT32_MAX. A credit of 0 still counts as one and plays the sound; INT32_MIN is refused like
// any other negative amount.
INSTANTIATE_TEST_SUITE_P(
    Credits, AddTest,
    ::testing::Values(AddCase{"Some", 10, 15, 25, true}, AddCase{"Nothing", 10, 0, 10, true},
                      AddCase{"UpToTheLargest", INT32_MAX - 5, 5, INT32_MAX, true},
                      AddCase{"PastTheLargest", INT32_MAX - 5, 10, INT32_MAX, true},
                      AddCase{"TheLargestOnTheLargest", INT32_MAX, INT32_MAX, INT32_MAX, true},
                      AddCase{"Negative", 10, -3, 10, false},
                      AddCase{"TheSmallest", 10, INT32_MIN, 10, false}),
    testing_support::CaseName());

struct CommaCase {
  std::string name;
  int32_t n;
  std::string text;
};

void PrintTo(const CommaCase& c, std::ostream* os) {
  *os << c.name;
}

class CommaTest : public ::testing::TestWithParam<CommaCase> {};

TEST_P(CommaTest, GroupsOfThreeDigitsFromTheRight) {
  EXPECT_EQ(CoinSystem::GetStringWithComma(GetParam().n), GetParam().text);
}

// The first comma appears between 999 and 1000. The minus sign is not a digit to be grouped, so
// -999 stays without a comma. The smallest value has no positive counterpart in 32 bits, so it
// tests a formatter that would negate its input.
INSTANTIATE_TEST_SUITE_P(Numbers, CommaTest,
                         ::testing::Values(CommaCase{"Zero", 0, "0"},
                                           CommaCase{"Hundred", 100, "100"},
                                           CommaCase{"ThreeDigits", 999, "999"},
                                           CommaCase{"Thousand", 1000, "1,000"},
                                           CommaCase{"FiveDigits", 10000, "10,000"},
                                           CommaCase{"SixDigits", 123456, "123,456"},
                                           CommaCase{"SixNines", 999999, "999,999"},
                                           CommaCase{"Million", 1000000, "1,000,000"},
                                           CommaCase{"SevenDigits", 1234567, "1,234,567"},
                                           CommaCase{"Negative", -1234, "-1,234"},
                                           CommaCase{"NegativeThreeDigits", -999, "-999"},
                                           CommaCase{"Largest", INT32_MAX, "2,147,483,647"},
                                           CommaCase{"Smallest", INT32_MIN, "-2,147,483,648"}),
                         testing_support::CaseName());

TEST_F(CoinSystemTest, AddWhileHiddenShowsTheNewBalanceOnTheSameCallWithoutDancing) {
  CoinSystem& wallet = MakeWallet();
  wallet.SetCoin(900);

  // No frame runs before the checks, so the label has to be rewritten inside Add and no count may
  // be left running.
  wallet.Add(100);

  EXPECT_EQ(Label(), "1,000");
  EXPECT_FALSE(Dancing());
  EXPECT_FALSE(wallet.IsCountingUp());
}

TEST_F(CoinSystemTest, WhileShownAChangeCountsFromTheOldBalanceToTheNew) {
  CoinSystem& wallet = MakeWallet([](CoinSystem& w) { w.LerpDuration = 1.0f; });
  wallet.SetCoin(1000);
  // Done while still hidden, so the count that follows starts with a label of 1,000.
  wallet.RefreshCoinText();
  wallet.SetState(VisibilityState::IsShowen);
  EXPECT_TRUE(wallet.BaseAnimator->GetBool("IsShowen"));

  wallet.Add(1000);
  EXPECT_EQ(wallet.Coin(), 2000);  // stored at once; only the label counts
  EXPECT_TRUE(Dancing());
  Seconds(0.5f);
  // std::stoi stops at the first character that is not a digit, so "1,500" would read as 1 with
  // the comma left in. A number between 1,000 and 2,000 has exactly one comma to remove.
  const int32_t shown = std::stoi(Label().erase(Label().find(','), 1));
  // Half of a one-second count from 1,000 to 2,000 is near 1,500; the wide bounds leave room for
  // frame timing.
  EXPECT_GT(shown, 1300);
  EXPECT_LT(shown, 1700);
  EXPECT_TRUE(Dancing());
  // Together 1.1 s, which is past the end of the one-second count.
  Seconds(0.6f);

  EXPECT_EQ(Label(), "2,000");
  EXPECT_FALSE(Dancing());
  EXPECT_FALSE(wallet.IsCountingUp());
}

// A count that takes less than a frame, or no time at all, ends on its first frame.
class ShortCountTest : public WalletTest, public ::testing::WithParamInterface<float> {};

TEST_P(ShortCountTest, EndsOnItsFirstFrameShowingTheTarget) {
  const float duration = GetParam();
  CoinSystem& wallet = MakeWallet([duration](CoinSystem& w) { w.LerpDuration = duration; });
  wallet.SetState(VisibilityState::IsShowen);
  bool done = false;

  // Calls the count directly with its two ends, so the test needs no change of balance. A duration
  // of zero or less has to be treated as already over, and the callback still has to run.
  wallet.goLerp(10, 5000, [&done] { done = true; });
  Frames(1);

  EXPECT_EQ(Label(), "5,000");
  EXPECT_TRUE(done);
  EXPECT_FALSE(Dancing());
  EXPECT_FALSE(wallet.IsCountingUp());
}

INSTANTIATE_TEST_SUITE_P(Durations, ShortCountTest, ::testing::Values(0.001f, 0.0f, -1.0f),
                         testing_support::PrintedName());

TEST_F(CoinSystemTest, ASecondChangeDuringACountStartsFromTheBalanceBeforeIt) {
  CoinSystem& wallet = MakeWallet([](CoinSystem& w) { w.LerpDuration = 1.0f; });
  wallet.SetCoin(0);
  wallet.SetState(VisibilityState::IsShowen);
  wallet.Add(1000);
  Seconds(0.5f);

  wallet.Use(400);  // from 1,000, not from the number on the label
  Frames(1);
  // One frame into a count from 1,000 down to 600 the label has barely moved: the bounds allow 20
  // of the 400. A count begun at the number on the label, about 500 after half a second, would
  // fall below 980.
  const int32_t shown = std::stoi(Label());
  EXPECT_LE(shown, 1000);
  EXPECT_GE(shown, 980);
  Seconds(1.1f);

  EXPECT_EQ(Label(), "600");
}

// Hidden during a count, a change jumps the label; the count that was running must not write
// its older target over it afterwards.
TEST_F(CoinSystemTest, AChangeWhileHiddenEndsACountStillRunning) {
  CoinSystem& wallet = MakeWallet([](CoinSystem& w) { w.LerpDuration = 1.0f; });
  wallet.SetCoin(0);
  wallet.SetState(VisibilityState::IsShowen);
  wallet.Add(500);
  Seconds(0.3f);

  wallet.SetState(VisibilityState::IsHidden);
  wallet.Add(20);
  // The earlier Add had already stored 500 although its count was unfinished, so the new balance
  // is 500 + 20 = 520.
  EXPECT_EQ(Label(), "520");
  // Longer than the 0.7 s the old count had left, so a write of its target of 500 would show up
  // here.
  Seconds(1.0f);

  EXPECT_EQ(Label(), "520");
  EXPECT_FALSE(Dancing());
}

TEST_F(CoinSystemTest, TheCounterSlidesInWhenShownAndOutWhenHidden) {
  CoinSystem& wallet = MakeWallet();
  EXPECT_TRUE(wallet.BaseAnimator->IsInState("Hidden"));

  wallet.SetState(VisibilityState::IsShowen);
  Seconds(0.5f);
  EXPECT_TRUE(wallet.IsVisible());
  EXPECT_TRUE(wallet.BaseAnimator->IsInState("Shown"));

  // SetCurrentState is used here where the lines above use SetState; both have to move the counter
  // as well as record the state.
  wallet.SetCurrentState(VisibilityState::IsHidden);
  Seconds(0.5f);
  EXPECT_EQ(wallet.CurrentState(), VisibilityState::IsHidden);
  EXPECT_TRUE(wallet.BaseAnimator->IsInState("Hidden"));
}

TEST_F(CoinSystemTest, TheLeftControlKeyCreditsAThousandInDevelopmentBuildsOnly) {
  CoinSystem& wallet = MakeWallet();
  wallet.SetCoin(5);

  // The scripted tap takes effect as frames run, so the balance is read after a few of them. One
  // tap credits once: 5 + 1000 = 1005 in a debug build.
  engine->GetInput().Scripted()->TapKey(host::Key::LeftControl).Idle();
  Frames(3);

  EXPECT_EQ(wallet.Coin(), host::BuildInfo::IsDebug() ? 1005 : 5);
}

TEST_F(CoinSystemTest, FlightsLandOnTheCentreOfTheCoinIcon) {
  CoinSystem& wallet = MakeWallet();
  Frames(1);

  const host::Rect icon = wallet.CoinPos->ScreenRect();
  const host::Vec3 target = wallet.GetWorldCoinPos();

  EXPECT_NEAR(target.x, icon.Center().x, 0.01f);
  EXPECT_NEAR(target.y, icon.Center().y, 0.01f);
  EXPECT_EQ(target.z, 0.0f);
  // The counter is at the top left of the screen.
  EXPECT_LT(target.x, host::Screen::Width() * 0.3f);
  // Screen y grows upwards, so a value above 0.9 of the height means near the top.
  EXPECT_GT(target.y, host::Screen::Height() * 0.9f);
}

}  // namespace
