#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace plumvale {

// How one job of RunJobs ended.
struct JobOutcome {
  size_t index = 0;
  bool ok = false;   // the job returned
  std::string text;  // what it returned, else why it has no answer (its error, or its death)
};

// Runs the independent jobs 0 .. count-1 and reports each to `done`, in this process, in the
// order they end. With one worker they run here, one after another. With more, each job runs
// in a child process of its own, forked from this one, at most `workers` at a time: a job
// starts from this process's state as it is at the call (what is loaded stays loaded) and
// nothing it changes reaches another job; its answer comes back through a pipe. fork() copies
// only the calling thread, so a caller with more than one worker must not have started any
// other thread (no engine may exist). Throws host::Error when no process can be started.
void RunJobs(size_t count, size_t workers, const std::function<std::string(size_t index)>& job,
             const std::function<void(const JobOutcome&)>& done);

// The processors this process may run on (at least 1).
size_t UsableProcessors();

}  // namespace plumvale
