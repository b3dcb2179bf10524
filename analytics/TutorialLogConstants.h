#pragma once

#include <cstdint>
#include <string>

namespace Plumvale {

// The kinds of authored logging constants.
struct LogConstants {
  enum class LogEventType : int32_t { Unassigned = 0, Tutorial = 1 };
  LogEventType LogType = LogEventType::Unassigned;
};

// The step names and statuses a tutorial reports its steps with.
struct TutorialLogConstants : LogConstants {
  TutorialLogConstants() { LogType = LogEventType::Tutorial; }

  // StepName1 for 0 up to StepName5 for 4; empty for any other index.
  const std::string& StepName(int32_t stepIndex) const;

  std::string StatusStart;
  std::string StatusComplete;
  std::string StepName1, StepName2, StepName3, StepName4, StepName5;
};

}  // namespace Plumvale
