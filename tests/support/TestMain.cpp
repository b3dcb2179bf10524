#include <gtest/gtest.h>

#include "host/Check.h"
#include "host/MainThread.h"

int main(int argc, char** argv) {
  host::MarkMainThread();
  ::testing::InitGoogleTest(&argc, argv);
  // A failed check fails the test that hit it and lets the code take its release-build way out,
  // so one faulty case does not abort the whole program.
  host::SetCheckHandler([](const host::CheckFailure& failure) {
    ADD_FAILURE_AT(failure.file, failure.line)
        << "check failed: " << failure.message << " (" << failure.condition << ")";
  });
  return RUN_ALL_TESTS();
}
