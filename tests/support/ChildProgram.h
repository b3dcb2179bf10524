#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace testing_support {

// The program running as a child with `args` and `environment` added, its standard output read
// through a pipe. Killed (SIGKILL) when still running at the end of the test.
class Child {
 public:
  Child(const std::vector<std::string>& args, const std::vector<std::string>& environment) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) throw std::runtime_error("pipe");
    pid_ = fork();
    if (pid_ == 0) {
      dup2(pipeEnds[1], STDOUT_FILENO);
      close(pipeEnds[0]);
      for (const std::string& variable : environment) putenv(const_cast<char*>(variable.c_str()));
      std::vector<char*> argv = {const_cast<char*>(PLUMVALE_BINARY)};
      for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
      argv.push_back(nullptr);
      execv(PLUMVALE_BINARY, argv.data());
      _exit(127);
    }
    close(pipeEnds[1]);
    out_ = fdopen(pipeEnds[0], "r");
  }
  ~Child() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (out_ != nullptr) fclose(out_);
  }

  // The next line of its output; empty at its end.
  std::string ReadLine() {
    char buffer[512];
    return fgets(buffer, sizeof buffer, out_) != nullptr ? std::string(buffer) : std::string();
  }

  // Sends `signal` and returns the exit code (-1 when it died of a signal).
  int Stop(int signal) {
    kill(pid_, signal);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  FILE* out_ = nullptr;
};

}  // namespace testing_support
