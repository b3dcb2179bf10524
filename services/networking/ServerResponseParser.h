#pragma once

#include <string>
#include <utility>

namespace Brindle::Networking {

// Turns a reply's bytes into the value a service call expects.
template <class T>
class ServerResponseParser {
 public:
  explicit ServerResponseParser(std::string data) : Data(std::move(data)) {}
  virtual ~ServerResponseParser() = default;
  virtual T GetResponse() = 0;

  std::string Data;
};

}  // namespace Brindle::Networking
