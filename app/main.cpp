/*
 * Passes the command line to RunProgram, whose result becomes the exit status.
 */
#include "app/Program.h"

int main(int argc, char** argv) {
  return plumvale::RunProgram(argc, argv);
}
