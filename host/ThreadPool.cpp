/*
 * Workers share one locked queue and sleep on a condition variable until a job arrives or stopping
 * is set.
 */
#include "host/ThreadPool.h"

#include "host/Guard.h"

namespace host {

ThreadPool::ThreadPool(size_t threads) {
  if (threads == 0) threads = 1;
  threads_.reserve(threads);
  for (size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { Work(); });
}

ThreadPool::~ThreadPool() {
  Join();
}

void ThreadPool::Join() {
  {
    // Setting the flag under the lock keeps a worker from missing the wake between its check and
    // its sleep.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (auto& t : threads_) {
    // Lets the destructor follow an explicit Join.
    if (t.joinable()) t.join();
  }
}

void ThreadPool::Post(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void ThreadPool::Work() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (jobs_.empty()) return;  // stopping, and every queued job is done
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    // Runs unlocked, so other workers can take jobs and a job can post more.
    GuardedCall("worker job", nullptr, job);
  }
}

}  // namespace host
