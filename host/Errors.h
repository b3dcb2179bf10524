#pragma once

#include <stdexcept>
#include <string>

namespace host {

// Base of the exceptions the engine and the game throw on misuse. Each one keeps the stack at
// the point it was made, so the frame boundary can log where it came from.
class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& message);
  const std::string& StackTrace() const { return stackTrace_; }

 private:
  std::string stackTrace_;
};

// An operation called in a state that does not allow it.
class InvalidOperationError : public Error {
 public:
  using Error::Error;
};

// An index or key outside the collection it addresses.
class OutOfRangeError : public Error {
 public:
  using Error::Error;
};

// An argument that the callee cannot work with.
class ArgumentError : public Error {
 public:
  using Error::Error;
};

// Authored data that cannot be read: names the file, the member path and the problem.
class DataError : public Error {
 public:
  using Error::Error;
};

// Text of the calling thread's stack, one frame a line, innermost first; `skip` drops the
// innermost frames (the capture itself is always dropped).
std::string CaptureStackTrace(int skip = 0);

}  // namespace host
