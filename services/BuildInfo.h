#pragma once

#include <optional>

namespace Brindle {

// Whether the running build is a development build: the service layer's debug lines and its
// report switches follow it.
class BuildInfo {
 public:
  static bool IsDebugBuild();

  // Answers `debug` instead of the build's own kind while it lives, so a test sees both kinds
  // in one build. Main thread, one at a time.
  class ScopedBuildKind {
   public:
    explicit ScopedBuildKind(bool debug);
    ~ScopedBuildKind();
    ScopedBuildKind(const ScopedBuildKind&) = delete;
    ScopedBuildKind& operator=(const ScopedBuildKind&) = delete;

   private:
    std::optional<bool> previous_;
  };
};

}  // namespace Brindle
