/*
 * Names a feature by its dynamic type, so a derived class reports its own name.
 */
#include "services/Feature.h"

#include "services/TypeName.h"

namespace Brindle {

std::string Feature::ToString() const {
  return TypeName(typeid(*this));
}

}  // namespace Brindle
