#pragma once

namespace Brindle {
namespace UserConsent {

// A provider that must hear the player's consent answer (an analytics network, say).
class IUserConsent {
 public:
  virtual ~IUserConsent() = default;
  virtual void UpdateUserDidProvideConsent(bool didProvideConsent) = 0;
};

}  // namespace UserConsent
}  // namespace Brindle
