#pragma once

#include <string>
#include <typeinfo>

namespace Brindle {

// The full, readable name of a type ("BrindleGames::Ads"), for object names and logs.
std::string TypeName(const std::type_info& type);

}  // namespace Brindle
