/*
 * Gates Setup on the enabled state and picks the reporting flag by build type; Init returns the
 * feature either way.
 */
#include "services/LogFeature.h"

#include "services/BuildInfo.h"

namespace Brindle {

IFeature& LogFeature::Init(IContext* context) {
  if (IsEnabled()) Setup(context);
  return *this;
}

bool LogFeature::SendReports() const {
  return BuildInfo::IsDebugBuild() ? _SendReportsInDebugMode : _SendReportsInReleaseMode;
}

}  // namespace Brindle
