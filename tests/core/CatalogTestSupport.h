#pragma once

#include <filesystem>
#include <memory>

#include "host/Engine.h"
#include "host/backends/Backends.h"
#include "support/TempDir.h"

namespace catalog_test {

// The shipped content root of the source tree.
inline std::filesystem::path ShippedContent() {
  return PLUMVALE_DEFAULT_CONTENT_DIR;
}

// A headless engine over a fresh data directory, for tests that read and write preferences.
class EngineOnTempDir {
 public:
  EngineOnTempDir() {
    host::EngineConfig config;
    config.dataDir = dir_ / "data";
    engine_ = std::make_unique<host::Engine>(config, host::HeadlessBackends());
  }
  host::Engine& Engine() { return *engine_; }
  const std::filesystem::path& Dir() const { return dir_.Path(); }

 private:
  testing_support::TempDir dir_;
  std::unique_ptr<host::Engine> engine_;
};

}  // namespace catalog_test
