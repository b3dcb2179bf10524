#include "app/WorkerProcesses.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>
#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "host/Errors.h"
#include "host/Log.h"

namespace plumvale {
namespace {

// The job's answer, or its error as an outcome that is not ok.
JobOutcome RunHere(size_t index, const std::function<std::string(size_t)>& job) {
  JobOutcome outcome{.index = index};
  try {
    outcome.text = job(index);
    outcome.ok = true;
  } catch (const std::exception& e) {
    outcome.text = e.what();
  } catch (...) {
    outcome.text = "an exception of an unknown type";
  }
  return outcome;
}

void WriteAll(int fd, const std::string& text) {
  const char* at = text.data();
  size_t left = text.size();
  while (left > 0) {
    const ssize_t written = write(fd, at, left);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;  // the reader is gone: nobody to tell
    at += written;
    left -= static_cast<size_t>(written);
  }
}

// A job running in a child process.
struct Worker {
  pid_t pid = -1;
  int fd = -1;  // the read end of the pipe the child answers through
  size_t index = 0;
  std::string text;
};

// Forks a child that runs job `index`, writes its answer or its error to a pipe and exits
// with 0 or 1. The child leaves by _exit: no destructor, atexit handler or stdio buffer of the
// copied process runs twice.
Worker Start(size_t index, const std::function<std::string(size_t)>& job) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) {
    throw host::Error(
        fmt::format("cannot open a pipe to a worker process: {}", std::strerror(errno)));
  }
  std::fflush(nullptr);  // else what the parent buffered would be written by every child too
  const pid_t pid = fork();
  if (pid < 0) {
    const int error = errno;
    close(ends[0]);
    close(ends[1]);
    throw host::Error(fmt::format("cannot start a worker process: {}", std::strerror(error)));
  }
  if (pid == 0) {
    close(ends[0]);
    const JobOutcome outcome = RunHere(index, job);
    WriteAll(ends[1], outcome.text);
    _exit(outcome.ok ? 0 : 1);
  }
  close(ends[1]);  // so the read end sees the end of the file when the child is gone
  return Worker{.pid = pid, .fd = ends[0], .index = index};
}

// Reaps the child of `worker`, whose pipe has ended, and says how its job went.
JobOutcome Finish(Worker& worker) {
  close(worker.fd);
  int status = 0;
  while (waitpid(worker.pid, &status, 0) < 0 && errno == EINTR) {
  }
  JobOutcome outcome{.index = worker.index};
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
    outcome.ok = true;
    outcome.text = std::move(worker.text);
  } else if (WIFEXITED(status) && WEXITSTATUS(status) == 1 && !worker.text.empty()) {
    outcome.text = std::move(worker.text);  // the job's own error
  } else if (WIFSIGNALED(status)) {
    outcome.text = fmt::format("its process died of signal {} ({})", WTERMSIG(status),
                               strsignal(WTERMSIG(status)));
  } else {
    outcome.text = fmt::format("its process ended with exit code {}", WEXITSTATUS(status));
  }
  return outcome;
}

// Threads of this process, from the kernel's status of it; 0 when it cannot be read.
size_t ThreadCount() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("Threads:")) return std::strtoul(line.c_str() + 8, nullptr, 10);
  }
  return 0;
}

}  // namespace

void RunJobs(size_t count, size_t workers, const std::function<std::string(size_t index)>& job,
             const std::function<void(const JobOutcome&)>& done) {
  if (workers > 1 && ThreadCount() > 1) {
    // A child would hold copies of locks other threads held at the fork, never released.
    assert(false && "RunJobs forks: no thread may run beside the caller");
    host::Log::Error("worker processes: this process runs other threads; jobs run here instead");
    workers = 1;
  }
  if (workers <= 1) {
    for (size_t index = 0; index < count; ++index) done(RunHere(index, job));
    return;
  }
  std::vector<Worker> running;
  std::vector<pollfd> polled;
  size_t next = 0;
  while (next < count || !running.empty()) {
    while (next < count && running.size() < workers) running.push_back(Start(next++, job));

    polled.clear();
    for (const Worker& worker : running) polled.push_back({.fd = worker.fd, .events = POLLIN});
    if (poll(polled.data(), polled.size(), -1) < 0) {
      if (errno == EINTR) continue;
      throw host::Error(
          fmt::format("cannot wait for the worker processes: {}", std::strerror(errno)));
    }
    // Backwards, so that a finished worker can be taken out without skipping the next one.
    for (size_t i = running.size(); i-- > 0;) {
      if (polled[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t got = read(running[i].fd, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got > 0) {
        running[i].text.append(buffer, static_cast<size_t>(got));
        continue;
      }
      done(Finish(running[i]));
      running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

size_t UsableProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) {
    return static_cast<size_t>(CPU_COUNT(&set));
  }
  return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace plumvale
