#pragma once

namespace plumvale {

// Parses the command line and runs the game or one of its tools; returns the exit code.
int RunProgram(int argc, char** argv);

}  // namespace plumvale
