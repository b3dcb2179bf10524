#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Brindle::Networking {

// One HTTP transfer on the process's shared libcurl multi handle: started at construction,
// driven without blocking by Poll, removed from the handle when destroyed (which also stops
// it). Main thread only; the sockets are libcurl's and no thread is started.
class WebTransfer {
 public:
  enum class Method { Get, Post };

  // `body` is sent as application/x-www-form-urlencoded for a POST and ignored for a GET.
  // `timeoutSeconds` bounds the whole transfer, connection included; 0 or less: no bound.
  WebTransfer(Method method, const std::string& url, const std::string& body, int timeoutSeconds);
  ~WebTransfer();
  WebTransfer(const WebTransfer&) = delete;
  WebTransfer& operator=(const WebTransfer&) = delete;

  // Moves every running transfer on as far as it goes without waiting, once a frame of the
  // engine (later calls in the same frame only read); true once this one has ended
  // (completed, failed or timed out).
  bool Poll();
  bool Done() const;

  // The status of the reply, 0 when none arrived.
  int64_t Status() const;
  const std::string& Body() const;
  // Empty when the transfer succeeded with a status below 400; otherwise libcurl's message for
  // a failed transfer, or the reply's status line ("HTTP/1.1 404 Not Found").
  const std::string& ErrorText() const;
  // Whether the transfer failed below HTTP (no connection, timeout, broken reply).
  bool IsNetworkError() const;

  struct State;

 private:
  std::unique_ptr<State> state_;
};

}  // namespace Brindle::Networking
