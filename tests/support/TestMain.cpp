#include <gtest/gtest.h>

#include "host/MainThread.h"

int main(int argc, char** argv) {
  host::MarkMainThread();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
