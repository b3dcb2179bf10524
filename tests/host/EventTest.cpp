/*
 * Exercises host::Event by subscribing handlers, raising the event and unsubscribing again, with
 * lambdas and member functions as handlers. Handlers append text to a vector or bump a counter, so
 * comparing after a raise shows which of them ran and, with the vector, in what order. A lambda is
 * removed through the Subscription that Add returned, a member handler through its object and
 * function. The later tests change the event from inside a running handler, by removing, adding or
 * throwing, and then raise it again to see what the change left behind.
 */
#include "host/Event.h"

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/CaseNames.h"

namespace {

using Lines = std::vector<std::string>;

// A listener with member-function handlers, as game objects subscribe.
struct Listener {
  // The vector is borrowed and must outlive the listener; listeners that share one record their
  // calls in a single sequence.
  explicit Listener(std::string n, Lines* l) : name(std::move(n)), lines(l) {}
  void OnScore(int value) { lines->push_back(name + ".OnScore " + std::to_string(value)); }
  void OnOther(int value) { lines->push_back(name + ".OnOther " + std::to_string(value)); }
  std::string name;
  Lines* lines;
};

TEST(EventTest, HandlersRunInTheOrderTheyWereAdded) {
  host::Event<int> event;
  Lines lines;
  Listener a("a", &lines);
  event.Add([&](int v) { lines.push_back("lambda " + std::to_string(v)); });
  event.Add(&a, &Listener::OnScore);
  event.Invoke(3);
  // The call operator raises the event as Invoke does, so both handlers run again, now with 4.
  event(4);
  EXPECT_EQ(lines, (Lines{"lambda 3", "a.OnScore 3", "lambda 4", "a.OnScore 4"}));
  EXPECT_EQ(event.Count(), 2u);
}

TEST(EventTest, RemovedBySubscriptionHandlerIsNotCalled) {
  host::Event<int> event;
  int first = 0;
  int second = 0;
  const host::Subscription a = event.Add([&](int) { ++first; });
  event.Add([&](int) { ++second; });
  EXPECT_TRUE(a);
  EXPECT_TRUE(event.Remove(a));
  EXPECT_FALSE(event.Remove(a)) << "removing twice finds nothing the second time";
  // A default-made Subscription matches no handler, so the second handler must survive this call.
  EXPECT_FALSE(event.Remove(host::Subscription{}));
  event.Invoke(1);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(event.Count(), 1u);
}

TEST(EventTest, MemberHandlersOfTheSameObjectAndFunctionCompareEqual) {
  host::Event<int> event;
  Lines lines;
  Listener a("a", &lines);
  Listener b("b", &lines);
  // "Remove, then add" is how a listener makes sure it is subscribed exactly once.
  for (int i = 0; i < 3; ++i) {
    // The first pass finds nothing to remove, and the result is ignored. The next two passes each
    // take out the entry of the pass before, so this pair ends with one entry instead of three.
    event.Remove(&a, &Listener::OnScore);
    event.Add(&a, &Listener::OnScore);
  }
  event.Add(&b, &Listener::OnScore);  // another object
  event.Add(&a, &Listener::OnOther);  // another function
  EXPECT_EQ(event.Count(), 3u);
  EXPECT_TRUE(event.Contains(&a, &Listener::OnScore));
  EXPECT_TRUE(event.Contains(&b, &Listener::OnScore));
  EXPECT_FALSE(event.Contains(&b, &Listener::OnOther));

  event.Invoke(1);
  EXPECT_EQ(lines, (Lines{"a.OnScore 1", "b.OnScore 1", "a.OnOther 1"}));

  EXPECT_TRUE(event.Remove(&a, &Listener::OnScore));
  EXPECT_FALSE(event.Remove(&a, &Listener::OnScore));
  EXPECT_TRUE(event.Contains(&b, &Listener::OnScore)) << "b's handler is a different one";
}

TEST(EventTest, AddingTheSameMemberHandlerTwiceCallsItTwiceUntilRemovedTwice) {
  host::Event<int> event;
  Lines lines;
  Listener a("a", &lines);
  event.Add(&a, &Listener::OnScore);
  event.Add(&a, &Listener::OnScore);
  event.Invoke(1);
  EXPECT_EQ(lines.size(), 2u);
  // Each Remove takes out one entry, not every equal one, so the second call still finds a
  // handler.
  EXPECT_TRUE(event.Remove(&a, &Listener::OnScore));
  EXPECT_TRUE(event.Remove(&a, &Listener::OnScore));
  EXPECT_TRUE(event.Empty());
}

TEST(EventTest, RemoveAllDropsEveryHandlerOfAnObject) {
  host::Event<int> event;
  Lines lines;
  Listener a("a", &lines);
  Listener b("b", &lines);
  event.Add(&a, &Listener::OnScore);
  event.Add(&b, &Listener::OnScore);
  event.Add(&a, &Listener::OnOther);
  event.RemoveAll(&a);
  event.Invoke(2);
  EXPECT_EQ(lines, (Lines{"b.OnScore 2"}));
  event.Clear();
  EXPECT_TRUE(event.Empty());
  event.Invoke(3);
  EXPECT_EQ(lines.size(), 1u);
}

// Which handler the first one removes while the event is raised.
enum class Removes { Itself, LaterHandler, EarlierHandler };

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// enum.
void PrintTo(Removes removes, std::ostream* os) {
  switch (removes) {
    case Removes::Itself:
      *os << "Itself";
      return;
    case Removes::LaterHandler:
      *os << "LaterHandler";
      return;
    case Removes::EarlierHandler:
      *os << "EarlierHandler";
      return;
  }
}

// The two lists hold what the raise that does the removing should record, and what the raise after
// it should.
struct RemoveCase {
  Removes removes;
  Lines wantFirstRaise;
  Lines wantSecondRaise;
};

void PrintTo(const RemoveCase& c, std::ostream* os) {
  PrintTo(c.removes, os);
}

class EventRemoveWhileRaisingTest : public ::testing::TestWithParam<RemoveCase> {};

TEST_P(EventRemoveWhileRaisingTest, RemovedHandlerIsNotCalledAgain) {
  host::Event<> event;
  Lines lines;
  // The remover captures these by reference because its own token and the later one don't exist
  // yet when it is added. Both are assigned before the first raise reads them.
  host::Subscription early;
  host::Subscription self;
  host::Subscription late;
  early = event.Add([&] { lines.push_back("early"); });
  self = event.Add([&] {
    lines.push_back("remover");
    switch (GetParam().removes) {
      case Removes::Itself:
        event.Remove(self);
        break;
      case Removes::LaterHandler:
        event.Remove(late);
        break;
      case Removes::EarlierHandler:
        event.Remove(early);
        break;
    }
  });
  late = event.Add([&] { lines.push_back("late"); });

  event.Invoke();
  EXPECT_EQ(lines, GetParam().wantFirstRaise);
  lines.clear();
  event.Invoke();
  EXPECT_EQ(lines, GetParam().wantSecondRaise);
  // Three handlers were added and one removed. Where the remover survives, it runs again in the
  // second raise, but its Remove then finds nothing, so the count is 2 in every case.
  EXPECT_EQ(event.Count(), 2u);
}

// A later handler that is removed misses even the raise in progress. An earlier one has already
// run by then, so "early" is still in the first list and drops out of the second.
INSTANTIATE_TEST_SUITE_P(
    Removals, EventRemoveWhileRaisingTest,
    ::testing::Values(
        RemoveCase{Removes::Itself, {"early", "remover", "late"}, {"early", "late"}},
        RemoveCase{Removes::LaterHandler, {"early", "remover"}, {"early", "remover"}},
        RemoveCase{Removes::EarlierHandler, {"early", "remover", "late"}, {"remover", "late"}}),
    testing_support::PrintedName());

TEST(EventTest, HandlerThatRemovesItselfKeepsItsStateUntilItReturns) {
  // A one-shot handler: it unsubscribes first, then uses what it captured.
  host::Event<int> event;
  Lines lines;
  host::Subscription once;
  const std::string label = "a label long enough to live on the heap, not in the handler";
  const std::vector<int> weights(64, 1);
  // The label and weights are copied into the handler while the event, token and lines are
  // references. If Remove destroyed the handler at once, the next line would read freed memory.
  once = event.Add([&event, &once, &lines, label, weights](int value) {
    event.Remove(once);
    lines.push_back(label + " " + std::to_string(value + static_cast<int>(weights.size())));
  });
  event.Invoke(1);
  event.Invoke(2);
  // The 65 is the raised value 1 plus the 64 weights; the raise with 2 adds no line.
  EXPECT_EQ(lines, (Lines{label + " 65"}));
  EXPECT_TRUE(event.Empty());
}

TEST(EventTest, HandlersAddedWhileRaisingWaitForTheNextRaise) {
  host::Event<int> event;
  Lines lines;
  // Captures that fit inside the handler itself, so they move with the event's storage.
  event.Add([&event, &lines](int value) {
    // Enough new handlers to make the event grow its storage while this one runs.
    for (int i = 0; i < 40; ++i) {
      event.Add([&lines, i](int v) {
        if (i == 0) lines.push_back("added " + std::to_string(v));
      });
    }
    lines.push_back("spawner " + std::to_string(value));
  });
  event.Invoke(1);
  EXPECT_EQ(lines, (Lines{"spawner 1"}));
  // The spawner and its 40 additions make 41, though none of the additions ran in the raise that
  // added them.
  EXPECT_EQ(event.Count(), 41u);
  lines.clear();
  event.Invoke(2);
  // Stops the test before the indexing below if the added handlers didn't run. Of the first 40
  // only the one with i equal to 0 writes a line.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines.front(), "spawner 2");
  EXPECT_EQ(lines[1], "added 2");
}

TEST(EventTest, ThrowingHandlerLeavesTheEventUsable) {
  host::Event<> event;
  int calls = 0;
  host::Subscription failing;
  failing = event.Add([&] {
    // Removing before the throw leaves a removal under way when the exception unwinds through
    // Invoke. The second raise and the final count of 1 show that it still took effect.
    event.Remove(failing);
    throw std::runtime_error("handler failed");
  });
  event.Add([&] { ++calls; });
  EXPECT_THROW(event.Invoke(), std::runtime_error);
  EXPECT_EQ(calls, 0) << "the throw ended the raise";
  event.Invoke();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(event.Count(), 1u);
}

}  // namespace
