#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "host/Files.h"
#include "support/TempDir.h"

// Runs the built program as a player or a designer would, from a shell.
namespace testing_support {

// What one run of the program gave.
struct ProgramRun {
  int code = -1;  // the exit code; -1 when the program died of a signal
  std::string out;
  std::string err;
};

// `arg` quoted for the shell.
inline std::string ShellQuoted(const std::string& arg) {
  std::string quoted = "'";
  for (char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// The lines of a program's output, without their line ends.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// Runs the program with `args`, and `environment` (NAME=VALUE each) added to its environment;
// its output goes through files of a scratch folder.
inline ProgramRun RunPlumvale(const std::vector<std::string>& args,
                              const std::vector<std::string>& environment = {}) {
  EXPECT_TRUE(std::filesystem::exists(PLUMVALE_BINARY))
      << PLUMVALE_BINARY << ": build the plumvale target";
  const TempDir scratch;
  // Appended word by word: GCC 12 warns (-Wrestrict, wrongly) on `" " + std::string&&`.
  std::string command = "env";
  auto add = [&command](const char* separator, const std::string& word) {
    command += separator;
    command += ShellQuoted(word);
  };
  for (const std::string& variable : environment) add(" ", variable);
  add(" ", PLUMVALE_BINARY);
  for (const std::string& arg : args) add(" ", arg);
  add(" >", (scratch / "out").string());
  add(" 2>", (scratch / "err").string());
  const int status = std::system(command.c_str());
  ProgramRun run;
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = host::Files::ReadText(scratch / "out").value_or("");
  run.err = host::Files::ReadText(scratch / "err").value_or("");
  return run;
}

}  // namespace testing_support
