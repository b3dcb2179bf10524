#pragma once

#include "host/TempDirectory.h"

namespace testing_support {

// A fresh private folder for one test, removed at the end of its scope.
class TempDir : public host::TempDirectory {
 public:
  TempDir() : host::TempDirectory("plumvale-test") {}
};

}  // namespace testing_support
