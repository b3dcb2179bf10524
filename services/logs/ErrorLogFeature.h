#pragma once

#include <memory>

#include "services/LogFeature.h"
#include "services/networking/Service.h"

namespace Brindle {

// Starts the error log (ErrorLog) with its service; the error log stops with the feature.
class ErrorLogFeature : public LogFeature {
 public:
  ~ErrorLogFeature() override;
  void SetLoggingEnabled(bool enabled) override;

  std::unique_ptr<Networking::Service> SubmitErrorLogServiceAndroid;  // handed over at Setup

 protected:
  void Setup(IContext* context) override;

 private:
  bool started_ = false;
};

}  // namespace Brindle
