#pragma once

namespace plumvale {

// Parses the command line and runs the game or one of its tools; returns the exit code: 0 done;
// 1 something could not be done (one line on standard error: content that does not load, a data
// directory or store that cannot be used, a failed write); 2 a command-line value refused (one
// line naming the option); 3 no window can be opened.
int RunProgram(int argc, char** argv);

}  // namespace plumvale
