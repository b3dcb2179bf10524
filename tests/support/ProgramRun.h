#pragma once

// Runs the built program as a player or a designer would, and keeps what it printed.
//   const ProgramRun run = RunPlumvale({"--headless", "--frames", "10"});
//   EXPECT_EQ(run.code, 0) << run.err;

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/Files.h"
#include "support/TempDir.h"

namespace testing_support {

struct ProgramRun {
  int code = -1;  // the exit code; -1 when the program died of a signal
  std::string out;
  std::string err;
};

// `arg` quoted for the shell.
inline std::string Quote(const std::string& arg) {
  std::string quoted = "'";
  for (char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Runs `plumvale ARGS...`, with `environment` ("NAME=value" words) in front; its output goes
// through files of a scratch folder.
inline ProgramRun RunPlumvale(const std::vector<std::string>& args,
                              const std::vector<std::string>& environment = {}) {
  EXPECT_TRUE(std::filesystem::exists(PLUMVALE_BINARY))
      << PLUMVALE_BINARY << ": build the plumvale target";
  const TempDir scratch;
  std::string command;
  for (const std::string& variable : environment) command += variable + " ";
  command += Quote(PLUMVALE_BINARY);
  for (const std::string& arg : args) command += " " + Quote(arg);
  command += " >" + Quote((scratch / "out").string()) + " 2>" + Quote((scratch / "err").string());
  const int status = std::system(command.c_str());
  ProgramRun run;
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = host::Files::ReadText(scratch / "out").value_or("");
  run.err = host::Files::ReadText(scratch / "err").value_or("");
  return run;
}

}  // namespace testing_support
