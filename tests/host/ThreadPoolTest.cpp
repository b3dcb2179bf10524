/*
 * Posts jobs to worker threads and checks how their effects come back: log messages and posted
 * actions wait in the engine until the main thread runs a frame, and a throw becomes a logged
 * exception. The tests wait on latches and promises to know that a job has got far enough, then
 * run frames to deliver what it left. Destroying a pool, or the engine that owns one, must let the
 * queued jobs finish first.
 */
#include "host/ThreadPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <latch>
#include <stdexcept>
#include <thread>
#include <vector>

#include "host/Engine.h"
#include "host/Log.h"
#include "host/MainThread.h"
#include "support/EngineFixture.h"

namespace {

class ThreadPoolTest : public testing_support::EngineTest {
 protected:
  host::ThreadPool& Workers() { return engine->Workers(); }
};

TEST_F(ThreadPoolTest, RunsEveryJobOffTheMainThread) {
  constexpr int JOBS = 200;
  std::atomic<int> done{0};
  std::atomic<int> onMain{0};
  // A job counts down after raising its counters, so once the wait returns both totals are final.
  std::latch finished(JOBS);
  for (int i = 0; i < JOBS; ++i) {
    Workers().Post([&] {
      if (host::IsMainThread()) ++onMain;
      ++done;
      finished.count_down();
    });
  }
  finished.wait();
  EXPECT_EQ(done.load(), JOBS);
  EXPECT_EQ(onMain.load(), 0);
  EXPECT_EQ(Workers().Size(), Config().workerThreads);
}

TEST_F(ThreadPoolTest, LogMessageOfAJobReachesSubscribersOnTheMainThreadAtTheNextFrame) {
  std::promise<void> written;
  Workers().Post([&] {
    host::Log::Info("loaded on a worker");
    written.set_value();
  });
  written.get_future().wait();
  // The job has written the message, but no frame has run since, so the subscribers have not had
  // it.
  EXPECT_EQ(logs.Find(host::LogLevel::Information, "loaded on a worker"), nullptr);
  bool deliveredOnMain = false;
  const host::Subscription sub = host::Log::MessageReceived().Add(
      [&](const host::LogMessage&) { deliveredOnMain = host::IsMainThread(); });
  Frames(1);
  // The handler refers to a local variable, so it must be removed before the test returns.
  host::Log::MessageReceived().Remove(sub);
  EXPECT_NE(logs.Find(host::LogLevel::Information, "loaded on a worker"), nullptr);
  EXPECT_TRUE(deliveredOnMain);
}

TEST_F(ThreadPoolTest, JobPostsItsResultToTheMainThreadForTheNextFrame) {
  std::promise<void> posted;
  std::vector<bool> ranOnMain;
  Workers().Post([&] {
    // The inner action runs in a frame, on the main thread, so the vector needs no lock although a
    // worker posted it.
    engine->PostToMainThread([&] { ranOnMain.push_back(host::IsMainThread()); });
    posted.set_value();
  });
  posted.get_future().wait();
  EXPECT_TRUE(ranOnMain.empty());
  Frames(1);
  EXPECT_EQ(ranOnMain, (std::vector<bool>{true}));
  // A second frame shows that a posted action runs once and is then dropped.
  Frames(1);
  EXPECT_EQ(ranOnMain.size(), 1u);
}

TEST_F(ThreadPoolTest, ThrowingJobIsLoggedAndThePoolGoesOn) {
  Workers().Post([] { throw std::runtime_error("the download failed"); });
  // The message is written as the worker catches the throw, and delivered by a later frame.
  for (int i = 0; i < 2000 && logs.Count(host::LogLevel::Exception) == 0; ++i) {
    // Nothing signals when the throw has been caught, so this polls, giving up after 2000 tries of
    // about a millisecond.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Frames(1);
  }
  const host::LogMessage* error =
      logs.Find(host::LogLevel::Exception, "std::runtime_error: the download failed");
  ASSERT_NE(error, nullptr);
  EXPECT_NE(error->stackTrace.find("in worker job"), std::string::npos);

  std::promise<void> after;
  Workers().Post([&] { after.set_value(); });
  after.get_future().wait();
}

TEST(ThreadPoolOwnTest, DestructorFinishesQueuedJobs) {
  std::atomic<int> done{0};
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  {
    host::ThreadPool pool(1);
    // The one worker is held here, so the ten jobs below are still queued behind it. The release
    // must come before the closing brace: the destructor waits for this job, which would otherwise
    // never end.
    pool.Post([released] { released.wait(); });
    for (int i = 0; i < 10; ++i) pool.Post([&] { ++done; });
    release.set_value();
  }
  EXPECT_EQ(done.load(), 10);
}

TEST_F(ThreadPoolTest, EngineTeardownLetsQueuedJobsFinishWhileTheEngineExists) {
  // Jobs reach the engine the way a completion does; each spends a while working first.
  constexpr int JOBS = 16;
  std::atomic<int> sawEngine{0};
  std::atomic<int> finished{0};
  for (int i = 0; i < JOBS; ++i) {
    Workers().Post([&] {
      // Being volatile keeps the compiler from removing the loop, so jobs are likely to be still
      // queued when teardown begins.
      volatile double sink = 0.0;
      for (int k = 0; k < 200000; ++k) sink = sink + k * 0.5;
      if (host::Engine::Exists()) {
        ++sawEngine;
        host::Engine::Instance().PostToMainThread([] {});
      }
      ++finished;
    });
  }
  // The jobs must be drained before the engine stops being reachable, or some would find that it
  // no longer exists.
  engine.reset();
  EXPECT_EQ(finished.load(), JOBS);
  EXPECT_EQ(sawEngine.load(), JOBS);
}

TEST(MainThreadTest, OnlyTheMarkedThreadIsTheMainThread) {
  EXPECT_TRUE(host::IsMainThread());
  bool workerIsMain = true;
  std::thread([&] { workerIsMain = host::IsMainThread(); }).join();
  EXPECT_FALSE(workerIsMain);

  // A thread may take the role over (an engine built on a thread of its own), and give it back.
  bool markedIsMain = false;
  // Starts as the wrong answer, so that the check below passes only if the role really moved.
  bool originalWhileMarked = true;
  std::thread([&] {
    host::MarkMainThread();
    markedIsMain = host::IsMainThread();
  }).join();
  originalWhileMarked = host::IsMainThread();
  // The role is shared by the whole process, so it is taken back for the tests that follow.
  host::MarkMainThread();
  EXPECT_TRUE(markedIsMain);
  EXPECT_FALSE(originalWhileMarked);
  EXPECT_TRUE(host::IsMainThread());
}

}  // namespace
