/*
 * Checks how work reaches the main thread. The first tests make a MainQueueDispatcher of their
 * own: calls on the thread that made it run at once, calls from other threads queue until
 * RunQueue, and Invoke from another thread blocks until its action has run, thrown or been
 * abandoned. Later tests go through the process-wide GlobalDispatcher, its frame and time delays
 * and its errors, and the last covers the engine's frame hooks. Where a worker waits in Invoke,
 * the main thread must run or abandon the queue before joining it, or both would wait forever.
 */
#include "services/GlobalDispatcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "ServicesFixture.h"
#include "host/Errors.h"
#include "services/GlobalContext.h"
#include "services/MainQueueDispatcher.h"
#include "support/CaseNames.h"

namespace {

using Brindle::GlobalDispatcher;
using Brindle::MainQueueDispatcher;
using testing_support::ServicesTest;

// Runs `fn` on a thread of its own and waits for it (the dispatcher's "worker").
void OnWorker(const std::function<void()>& fn) {
  // After the join, whatever `fn` posted is already in the queue. `fn` must not call Invoke on a
  // dispatcher of the calling thread, which is stuck in the join and cannot run the queue.
  std::thread worker(fn);
  worker.join();
}

// Runs the queue until `done` or a generous number of rounds have passed: the guard that keeps
// a faulty dispatcher from hanging the test program.
bool RunQueueUntil(MainQueueDispatcher& dispatcher, const std::function<bool()>& done) {
  // The sleeps alone add up to 20000 times 250 microseconds, so it gives up after 5 seconds at the
  // earliest. `done` is asked before each round, so the queue is not run again once it holds.
  for (int round = 0; round < 20000; ++round) {
    if (done()) return true;
    dispatcher.RunQueue();
    std::this_thread::sleep_for(std::chrono::microseconds(250));
  }
  // Asked once more, because the last round may have been the one that fulfilled it.
  return done();
}

TEST(MainQueueDispatcherTest, InvokeAsyncOnTheMainThreadRunsBeforeReturning) {
  MainQueueDispatcher dispatcher;
  bool ran = false;
  dispatcher.InvokeAsync([&] { ran = true; });
  EXPECT_TRUE(ran);
  // Nothing is left in the queue, so a later RunQueue would not run the action a second time.
  EXPECT_EQ(dispatcher.QueuedCount(), 0u);
}

TEST(MainQueueDispatcherTest, InvokeAsyncFromAWorkerRunsAtTheNextRunQueue) {
  MainQueueDispatcher dispatcher;
  std::vector<std::thread::id> ranOn;
  OnWorker([&] { dispatcher.InvokeAsync([&] { ranOn.push_back(std::this_thread::get_id()); }); });
  // The worker has ended by now, so an empty list shows that the action did not run on it.
  EXPECT_TRUE(ranOn.empty());
  dispatcher.RunQueue();
  ASSERT_EQ(ranOn.size(), 1u);
  EXPECT_EQ(ranOn[0], std::this_thread::get_id());
}

TEST(MainQueueDispatcherTest, ThreePostsFromAWorkerRunInPostingOrder) {
  MainQueueDispatcher dispatcher;
  std::vector<int> order;
  OnWorker([&] {
    // `i` is captured by value, since the actions run after the loop has ended.
    for (int i = 1; i <= 3; ++i) dispatcher.InvokeAsync([&order, i] { order.push_back(i); });
  });
  dispatcher.RunQueue();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(MainQueueDispatcherTest, AnActionThatThrowsIsLoggedAndTheRestStillRun) {
  // This test has no fixture to record the log, so it brings its own recorder, made before
  // anything can be logged.
  testing_support::LogRecorder logs;
  MainQueueDispatcher dispatcher;
  std::vector<int> order;
  OnWorker([&] {
    dispatcher.InvokeAsync([&] { order.push_back(1); });
    dispatcher.InvokeAsync([] { throw std::runtime_error("broken action"); });
    dispatcher.InvokeAsync([&] { order.push_back(3); });
  });
  dispatcher.RunQueue();
  EXPECT_EQ(order, (std::vector<int>{1, 3}));
  EXPECT_NE(logs.Find(host::LogLevel::Exception, "broken action"), nullptr);
  // The action that threw has left the queue as well and will not be tried again.
  EXPECT_EQ(dispatcher.QueuedCount(), 0u);
}

// A long action on the main thread waits for a worker that posts meanwhile: the queue's lock
// must not be held while actions run, or the worker could never post and this would hang.
TEST(MainQueueDispatcherTest, AWorkerPostsWhileALongActionRuns) {
  MainQueueDispatcher dispatcher;
  std::promise<void> posted;
  std::future<void> postedSeen = posted.get_future();
  std::atomic<bool> actionStarted{false};
  bool workerPostedDuringAction = false;
  bool lateActionRan = false;
  std::thread worker([&] {
    dispatcher.InvokeAsync([&] {
      actionStarted = true;
      // The wait is bounded: if the worker could not post, it would give up after 20 seconds,
      // leave the flag false and fail the test.
      workerPostedDuringAction =
          postedSeen.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    });
    while (!actionStarted) std::this_thread::yield();
    dispatcher.InvokeAsync([&] { lateActionRan = true; });
    posted.set_value();
  });
  // RunQueue returns only when the long action has ended, and the condition is then asked before
  // another round starts. The late action is therefore still queued when the loop ends.
  while (!RunQueueUntil(dispatcher, [&] { return actionStarted.load(); })) {
  }
  worker.join();
  EXPECT_TRUE(workerPostedDuringAction);
  EXPECT_FALSE(lateActionRan) << "a post made during the run waits for the next one";
  dispatcher.RunQueue();
  EXPECT_TRUE(lateActionRan);
}

TEST(MainQueueDispatcherTest, InvokeFromAWorkerReturnsOnceTheActionHasRun) {
  MainQueueDispatcher dispatcher;
  // Atomic, because the main thread polls it while the worker is still running.
  std::atomic<bool> returned{false};
  bool ranBeforeReturn = false;
  bool ran = false;
  std::thread worker([&] {
    dispatcher.Invoke([&] { ran = true; });
    // Copied on the worker right after Invoke returns: checking `ran` at the end of the test would
    // not show that Invoke had waited.
    ranBeforeReturn = ran;
    returned = true;
  });
  EXPECT_TRUE(RunQueueUntil(dispatcher, [&] { return returned.load(); }));
  worker.join();
  EXPECT_TRUE(ranBeforeReturn);
}

TEST(MainQueueDispatcherTest, InvokeFromAWorkerWhoseActionThrowsRaisesThereAndDoesNotHang) {
  MainQueueDispatcher dispatcher;
  std::atomic<bool> returned{false};
  std::string caught;
  std::thread worker([&] {
    try {
      // The action throws on the main thread, but the error comes out of Invoke on the worker,
      // with its type and text kept.
      dispatcher.Invoke([] { throw host::ArgumentError("no such level"); });
    } catch (const host::ArgumentError& e) {
      caught = e.what();
    }
    returned = true;
  });
  // Kept in a variable and checked after the join: leaving the test here would destroy a thread
  // that is still joinable, which ends the program.
  const bool finished = RunQueueUntil(dispatcher, [&] { return returned.load(); });
  if (!finished) dispatcher.Abandon();  // frees the worker so the program can end
  worker.join();
  EXPECT_TRUE(finished) << "the worker still waits for an action that threw";
  EXPECT_EQ(caught, "no such level");
}

TEST(MainQueueDispatcherTest, InvokeOnTheMainThreadRunsAtOnceAndThrowsToTheCaller) {
  MainQueueDispatcher dispatcher;
  bool ran = false;
  dispatcher.Invoke([&] { ran = true; });
  EXPECT_TRUE(ran);
  // On the main thread the error goes straight to the caller, unlike that of a queued InvokeAsync
  // action, which is logged.
  EXPECT_THROW(dispatcher.Invoke([] { throw host::ArgumentError("x"); }), host::ArgumentError);
}

TEST(MainQueueDispatcherTest, AWorkerWaitingOnAnAbandonedQueueGetsAnError) {
  MainQueueDispatcher dispatcher;
  std::string caught;
  std::thread worker([&] {
    try {
      dispatcher.Invoke([] {});
    } catch (const host::InvalidOperationError& e) {
      caught = e.what();
    }
  });
  while (dispatcher.QueuedCount() == 0) std::this_thread::yield();
  // The action is in the queue by now and nothing here runs it, so only Abandon can end the
  // worker's wait.
  dispatcher.Abandon();
  worker.join();
  EXPECT_EQ(caught, "The dispatcher was replaced before the action ran.");
}

TEST(MainQueueDispatcherTest, IsMainThreadOnlyOnTheThreadThatMadeIt) {
  MainQueueDispatcher dispatcher;
  // Starts as true, so the check below passes only if the worker really stored false.
  bool onWorker = true;
  OnWorker([&] { onWorker = dispatcher.IsMainThread(); });
  EXPECT_TRUE(dispatcher.IsMainThread());
  EXPECT_FALSE(onWorker);
}

class GlobalDispatcherTimingTest : public ServicesTest {};

TEST_F(GlobalDispatcherTimingTest, AfterNumberOfFramesRunsAfterTheThirdEndOfFrame) {
  int ran = 0;
  GlobalDispatcher::InvokeAfterNumberOfFrames(3, [&] { ++ran; });
  Frames(2);
  EXPECT_EQ(ran, 0);
  Frames(1);
  EXPECT_EQ(ran, 1);
  // Three more frames, as many as the delay itself, show that the action does not repeat.
  Frames(3);
  EXPECT_EQ(ran, 1);
}

TEST_F(GlobalDispatcherTimingTest, AfterZeroFramesRunsDuringTheCall) {
  int ran = 0;
  GlobalDispatcher::InvokeAfterNumberOfFrames(0, [&] { ++ran; });
  EXPECT_EQ(ran, 1);
  // A negative count is treated like zero: the action runs within the call.
  GlobalDispatcher::InvokeAfterNumberOfFrames(-2, [&] { ++ran; });
  EXPECT_EQ(ran, 2);
}

TEST_F(GlobalDispatcherTimingTest, AfterEndOfFrameRunsAtTheEndOfTheNextFrame) {
  int ran = 0;
  GlobalDispatcher::InvokeAfterEndOfFrame([&] { ++ran; });
  // Although the call is made on the main thread, the action does not run at once as it would with
  // InvokeAsync.
  EXPECT_EQ(ran, 0);
  Frames(1);
  EXPECT_EQ(ran, 1);
}

TEST_F(GlobalDispatcherTimingTest, AfterDelayWaitsScaledGameTime) {
  int ran = 0;
  engine->Clock().timeScale = 0.5f;  // half speed: 0.5 s of game time take 1 s
  GlobalDispatcher::InvokeAfterDelay(0.5f, [&] { ++ran; });
  // At half speed 54 frames make 0.45 s of game time, short of the 0.5 s delay. The 12 frames that
  // follow bring it to 66 frames, or 0.55 s.
  Frames(54);  // 0.9 s of real time
  EXPECT_EQ(ran, 0);
  Frames(12);
  EXPECT_EQ(ran, 1);
}

TEST_F(GlobalDispatcherTimingTest, WithoutAContextAfterDelayDropsTheActionQuietly) {
  Brindle::GlobalContext::Set(nullptr);
  int ran = 0;
  EXPECT_NO_THROW(GlobalDispatcher::InvokeAfterDelay(0.1f, [&] { ++ran; }));
  // Ten times the delay passes, so the action was dropped and not merely late.
  Seconds(1.0f);
  EXPECT_EQ(ran, 0);
}

// A timing call that must raise an error when no context is set, unlike InvokeAfterDelay, which
// stays quiet.
struct NoContextCase {
  std::string name;
  std::function<void()> call;
};
class GlobalDispatcherNoContextTest : public ServicesTest,
                                      public ::testing::WithParamInterface<NoContextCase> {};

TEST_P(GlobalDispatcherNoContextTest, RaisesSetupGlobalContextFirst) {
  Brindle::GlobalContext::Set(nullptr);
  try {
    GetParam().call();
    FAIL() << "no error";
  } catch (const host::InvalidOperationError& e) {
    EXPECT_STREQ(e.what(), "Setup GlobalContext first.");
  }
}

// Zero frames is included because that call would otherwise run its action directly; the context
// is required even then.
INSTANTIATE_TEST_SUITE_P(
    Timing, GlobalDispatcherNoContextTest,
    ::testing::Values(NoContextCase{"AfterEndOfFrame",
                                    [] { GlobalDispatcher::InvokeAfterEndOfFrame([] {}); }},
                      NoContextCase{"AfterNumberOfFrames",
                                    [] { GlobalDispatcher::InvokeAfterNumberOfFrames(2, [] {}); }},
                      NoContextCase{"AfterZeroFrames",
                                    [] { GlobalDispatcher::InvokeAfterNumberOfFrames(0, [] {}); }}),
    testing_support::CaseName());

TEST_F(GlobalDispatcherTimingTest, TheEngineRunsTheQueueEveryFrameBeforeTheFramesCallbacks) {
  std::vector<std::string> order;
  // Posted from a worker so that the action is queued; on the main thread it would run at once and
  // say nothing about the frame.
  OnWorker([&] { GlobalDispatcher::InvokeAsync([&] { order.push_back("posted"); }); });
  // A routine that is resumed in the frame's update phase notes when it ran.
  GlobalDispatcher::InvokeAfterDelay(0.0f, [&] { order.push_back("update phase"); });
  Frames(1);
  EXPECT_EQ(order, (std::vector<std::string>{"posted", "update phase"}));
  // A second round shows that the queue is run again in a later frame, not just in the first.
  OnWorker([&] { GlobalDispatcher::InvokeAsync([&] { order.push_back("next"); }); });
  Frames(1);
  EXPECT_EQ(order.back(), "next");
}

TEST_F(GlobalDispatcherTimingTest, ASecondInitReplacesTheDispatcherAndItsQueue) {
  bool stale = false;
  // This action waits in the first dispatcher's queue and is dropped with it when Init makes
  // another.
  OnWorker([&] { GlobalDispatcher::InvokeAsync([&] { stale = true; }); });
  GlobalDispatcher::Init();
  Frames(2);
  EXPECT_FALSE(stale);
  // The replacement again takes this thread, the one that called Init, as its main thread.
  EXPECT_TRUE(GlobalDispatcher::IsMainThread());
}

}  // namespace

namespace {

struct BeforeInitCase {
  std::string name;
  std::function<void()> call;
};
// Built on a plain parameterized test, since under ServicesTest the dispatcher is already
// initialized.
class GlobalDispatcherBeforeInitTest : public ::testing::TestWithParam<BeforeInitCase> {};

// The dispatcher is process-wide, so the check runs in a fresh process of its own, before any
// Init.
TEST_P(GlobalDispatcherBeforeInitTest, RaisesCallInitFirst) {
  // The threadsafe style starts the test program anew for the child. A child merely forked from
  // this process would inherit an Init done by an earlier test.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        try {
          GetParam().call();
        } catch (const host::InvalidOperationError& e) {
          // Exit code 0 stands for the expected error, 2 for the right type with another text, and
          // 1 below for no error at all.
          std::exit(std::string(e.what()) == "Call GlobalDispatcher.Init() first." ? 0 : 2);
        }
        std::exit(1);
      },
      ::testing::ExitedWithCode(0), "");
}

// AfterDelay raises here although it is quiet when only the context is lacking, so the dispatcher
// is checked first.
INSTANTIATE_TEST_SUITE_P(
    Operations, GlobalDispatcherBeforeInitTest,
    ::testing::Values(
        BeforeInitCase{"IsMainThread", [] { GlobalDispatcher::IsMainThread(); }},
        BeforeInitCase{"InvokeAsync", [] { GlobalDispatcher::InvokeAsync([] {}); }},
        BeforeInitCase{"Invoke", [] { GlobalDispatcher::Invoke([] {}); }},
        BeforeInitCase{"AfterEndOfFrame", [] { GlobalDispatcher::InvokeAfterEndOfFrame([] {}); }},
        BeforeInitCase{"AfterNumberOfFrames",
                       [] { GlobalDispatcher::InvokeAfterNumberOfFrames(0, [] {}); }},
        BeforeInitCase{"AfterDelay", [] { GlobalDispatcher::InvokeAfterDelay(1.0f, [] {}); }},
        BeforeInitCase{"RunQueue", [] { GlobalDispatcher::RunQueue(); }}),
    testing_support::CaseName());

}  // namespace

namespace {

class FrameHookTest : public testing_support::EngineTest {};

TEST_F(FrameHookTest, AHookThatThrowsIsLoggedAndTheOthersAndTheFrameGoOn) {
  int later = 0;
  const host::Subscription broken =
      engine->AddFrameHook([] { throw std::runtime_error("hook broke"); });
  // Registered after the hook that throws, so it runs only if the engine carries on past the
  // error.
  engine->AddFrameHook([&] { ++later; });
  Frames(2);
  EXPECT_EQ(later, 2);
  // One entry for each of the two frames: a hook that throws stays registered and is called again.
  EXPECT_EQ(logs.Count(host::LogLevel::Exception), 2u);
  // Once it is removed, a third frame raises `later` to 3 while the number of logged exceptions
  // stays at 2.
  EXPECT_TRUE(engine->RemoveFrameHook(broken));
  Frames(1);
  EXPECT_EQ(later, 3);
  EXPECT_EQ(logs.Count(host::LogLevel::Exception), 2u);
}

}  // namespace
