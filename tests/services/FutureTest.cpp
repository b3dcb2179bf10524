/*
 * Takes Future<int> from pending to its outcome, by Assign, Fail or Process, and checks which
 * callbacks run, where and how often. Process computes on another thread, while callbacks are
 * delivered on the main thread: at once if the outcome is set or already known there, otherwise in
 * a later frame. Tests of the second kind therefore run frames until something has been recorded,
 * and some run a few more to catch a repeated delivery.
 */
#include "services/Future.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "ServicesFixture.h"
#include "support/CaseNames.h"

namespace {

using Brindle::Future;
using Brindle::FutureCallback;
using Brindle::FutureState;
using Brindle::IFuture;

// An exception_ptr cannot be read directly, so it is rethrown and caught. The pointer must not be
// null, and an error not derived from std::exception passes through to the caller.
std::string MessageOf(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  }
}

class FutureTest : public testing_support::ServicesTest {
 protected:
  // Records which callbacks ran, on which thread.
  FutureCallback<int> Recorder(std::string name) {
    return [this, name](IFuture<int>&) {
      calls.push_back(name);
      // The flag can only drop from true to false, so one callback on a wrong thread still shows
      // at the end. It also stays true when nothing ran, so `calls` has to be checked with it.
      onMainThread = onMainThread && std::this_thread::get_id() == mainThread;
    };
  }
  std::vector<std::string> calls;
  bool onMainThread = true;
  const std::thread::id mainThread = std::this_thread::get_id();
};

TEST_F(FutureTest, ProcessRunsOnAWorkerAndDeliversOnTheMainThreadOnce) {
  // Atomic, because the worker writes it while the main thread is running frames.
  std::atomic<bool> onWorker{false};
  auto future = Future<int>::Create();
  future->OnSuccess(Recorder("success")).OnError(Recorder("error")).OnComplete(Recorder("done"));
  future->Process([&] {
    onWorker = std::this_thread::get_id() != mainThread;
    return 42;
  });
  ASSERT_TRUE(FramesUntil([&] { return !calls.empty(); }));
  // Extra frames, so that a second delivery would show up in the list.
  Frames(3);
  EXPECT_TRUE(onWorker);
  EXPECT_EQ(future->State(), FutureState::Success);
  EXPECT_EQ(future->Value(), 42);
  EXPECT_EQ(calls, (std::vector<std::string>{"success", "done"}));
  EXPECT_TRUE(onMainThread);
}

TEST_F(FutureTest, WhatProcessThrowsFailsTheFuture) {
  auto future = Future<int>::Create();
  future->OnSuccess(Recorder("success")).OnError(Recorder("error")).OnComplete(Recorder("done"));
  // The return type is spelled out because a lambda that only throws would otherwise be deduced to
  // return void.
  future->Process([]() -> int { throw std::runtime_error("no network"); });
  ASSERT_TRUE(FramesUntil([&] { return !calls.empty(); }));
  Frames(3);
  EXPECT_EQ(future->State(), FutureState::Error);
  EXPECT_EQ(MessageOf(future->Error()), "no network");
  // Reading the value of a failed future does not throw; it gives 0 here.
  EXPECT_EQ(future->Value(), 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"error", "done"}));
}

TEST_F(FutureTest, OnSuccessAfterSuccessRunsAtOnceOnTheMainThread) {
  auto future = Future<int>::Create();
  future->Assign(7);
  future->OnSuccess(Recorder("late"));
  EXPECT_EQ(calls, (std::vector<std::string>{"late"}));
}

TEST_F(FutureTest, TheSameCallbackRegisteredTwiceRunsOnce) {
  auto future = Future<int>::Create();
  // One callback object is handed over three times. It counts as the same callback across
  // OnSuccess and OnComplete too, so a single call is recorded.
  const FutureCallback<int> callback = Recorder("once");
  future->OnSuccess(callback).OnSuccess(callback).OnComplete(callback);
  future->Assign(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"once"}));
}

TEST_F(FutureTest, OnCompleteOnAFailedFutureRuns) {
  auto future = Future<int>::Create();
  future->Fail(std::make_exception_ptr(std::runtime_error("x")));
  future->OnComplete(Recorder("done"));
  // Registering for the outcome that did not happen is no error; the callback just does not run.
  future->OnSuccess(Recorder("success"));
  EXPECT_EQ(calls, (std::vector<std::string>{"done"}));
}

TEST_F(FutureTest, OnErrorOnASucceededFutureNeverRuns) {
  auto future = Future<int>::Create();
  future->Assign(3);
  future->OnError(Recorder("error"));
  Frames(2);
  EXPECT_TRUE(calls.empty());
}

TEST_F(FutureTest, CallbacksRegisteredOnAWorkerAfterTheOutcomeArePostedToTheMainThread) {
  auto future = Future<int>::Create();
  future->Assign(5);
  // Joined before the checks, so the registration is complete and the empty list shows that the
  // callback is waiting for a frame.
  std::thread([&] { future->OnComplete(Recorder("posted")); }).join();
  EXPECT_TRUE(calls.empty());
  Frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"posted"}));
  EXPECT_TRUE(onMainThread);
}

// A call that the future must refuse in its current state, with the exact text of the error.
struct StateErrorCase {
  std::string name;
  bool processFirst;  // else assigned first
  std::function<void(Future<int>&)> call;
  std::string message;
};
class FutureStateErrorTest : public FutureTest,
                             public ::testing::WithParamInterface<StateErrorCase> {};

TEST_P(FutureStateErrorTest, RaisesAndLeavesTheFutureUnchanged) {
  const StateErrorCase& c = GetParam();
  auto future = Future<int>::Create();
  // Holds the worker inside Process, so the future cannot finish while the refused call is being
  // tried. It is captured by reference and must outlive that work.
  std::atomic<bool> release{false};
  if (c.processFirst) {
    future->Process([&] {
      while (!release) std::this_thread::yield();
      return 9;
    });
  } else {
    future->Assign(4);
  }
  const FutureState before = future->State();
  try {
    c.call(*future);
    ADD_FAILURE() << "no error";
  } catch (const host::InvalidOperationError& e) {
    EXPECT_EQ(e.what(), c.message);
  }
  EXPECT_EQ(future->State(), before);
  // Lets the worker finish; without this the wait below could not succeed in the cases that
  // process first.
  release = true;
  ASSERT_TRUE(FramesUntil([&] { return future->State() == FutureState::Success; }));
  // The refused calls carry 1 or 2, so a value of 9 or 4 shows that the first operation won and
  // nothing was overwritten.
  EXPECT_EQ(future->Value(), c.processFirst ? 9 : 4);
}

// The texts are compared exactly, and the one for Process is worded slightly differently from
// those for Assign and Fail.
INSTANTIATE_TEST_SUITE_P(
    States, FutureStateErrorTest,
    ::testing::Values(
        StateErrorCase{"AssignWhileProcessing", true, [](Future<int>& f) { f.Assign(1); },
                       "Cannot assign future that isn't in the Pending state"},
        StateErrorCase{"FailWhileProcessing", true,
                       [](Future<int>& f) { f.Fail(std::make_exception_ptr(std::exception())); },
                       "Cannot fail future that isn't in the Pending state"},
        StateErrorCase{"ProcessTwice", true, [](Future<int>& f) { f.Process([] { return 1; }); },
                       "Cannot process future that isn't in Pending state"},
        StateErrorCase{"AssignAfterSuccess", false, [](Future<int>& f) { f.Assign(2); },
                       "Cannot assign future that isn't in the Pending state"},
        StateErrorCase{"ProcessAfterSuccess", false,
                       [](Future<int>& f) { f.Process([] { return 1; }); },
                       "Cannot process future that isn't in Pending state"}),
    testing_support::CaseName());

TEST_F(FutureTest, ACallbackThatThrowsStopsTheRunAndIsLogged) {
  auto future = Future<int>::Create();
  future->OnSuccess([](IFuture<int>&) { throw std::runtime_error("callback broke"); });
  future->OnSuccess(Recorder("after"));
  future->Process([] { return 1; });
  // The log is what can be waited for here, since `calls` is expected to stay empty.
  ASSERT_TRUE(FramesUntil(
      [&] { return logs.Find(host::LogLevel::Exception, "callback broke") != nullptr; }));
  EXPECT_TRUE(calls.empty());
}

}  // namespace
