#pragma once

namespace Brindle {

class IContext;

// A switchable part of the service layer, started by the object that owns it.
class IFeature {
 public:
  virtual ~IFeature() = default;
  virtual bool IsEnabled() const = 0;
  virtual void SetIsEnabled(bool enabled) = 0;
  // Starts the feature with the context; returns the feature itself, for chaining.
  virtual IFeature& Init(IContext* context) = 0;
};

// Capabilities a feature may declare; no feature has them yet and nothing drives them.
class IFeatureUpdate {
 public:
  virtual ~IFeatureUpdate() = default;
  virtual void OnUpdate(float deltaTime) = 0;  // seconds
};
class IFeaturePause {
 public:
  virtual ~IFeaturePause() = default;
  virtual void OnPause() = 0;
};
class IFeatureResume {
 public:
  virtual ~IFeatureResume() = default;
  virtual void OnResume() = 0;
};
class IFeatureDestroy {
 public:
  virtual ~IFeatureDestroy() = default;
  virtual void OnDestroy() = 0;
};

}  // namespace Brindle
