#include "analytics/TutorialLogConstants.h"

namespace Plumvale {

const std::string& TutorialLogConstants::StepName(int32_t stepIndex) const {
  static const std::string none;
  switch (stepIndex) {
    case 0:
      return StepName1;
    case 1:
      return StepName2;
    case 2:
      return StepName3;
    case 3:
      return StepName4;
    case 4:
      return StepName5;
    default:
      return none;
  }
}

}  // namespace Plumvale
