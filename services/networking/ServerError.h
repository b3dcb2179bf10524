#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Brindle::Networking {

// An error reply of the data server: "Error::CODE::MESSAGE", pieces separated by ";;;".
struct ServerError {
  int32_t Code = 0;
  std::string Message;

  // Nothing when `responseString` is not an error reply. An error reply whose code is not a
  // decimal 32-bit integer is still an error: code 0, the whole reply as its message.
  static std::optional<ServerError> Create(std::string_view responseString);
};

}  // namespace Brindle::Networking
