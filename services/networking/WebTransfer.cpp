/*
 * Runs HTTP transfers through libcurl without blocking, all on one multi handle. The constructor
 * prepares an easy handle, points libcurl at the buffers in State and registers it with Multi;
 * from then on Poll steps the registered transfers together. Callbacks gather the body and status
 * line as bytes arrive, and Finish records status and error text when libcurl reports the end. One
 * transfer can therefore be finished by another one's Poll. The destructor takes the handle off
 * Multi before freeing it, the order libcurl requires.
 */
#include "services/networking/WebTransfer.h"

#include <curl/curl.h>

#include <unordered_map>

#include "host/Errors.h"
#include "host/Time.h"

namespace Brindle::Networking {

// libcurl holds raw pointers to this object, its error buffer and its request body, so it sits on
// the heap at a fixed address and must outlast the easy handle.
struct WebTransfer::State {
  CURL* easy = nullptr;
  bool done = false;
  int64_t status = 0;
  std::string body;
  std::string requestBody;  // libcurl reads the POST body from here while the transfer runs
  std::string statusLine;   // the last "HTTP/..." header line, for an error status
  std::string errorText;
  bool networkError = false;
  char curlError[CURL_ERROR_SIZE] = {};
};

namespace {

// The multi handle every transfer runs on, made at the first transfer and kept for the
// process (libcurl's global state is not meant to be set up and torn down repeatedly).
class Multi {
 public:
  static Multi& Get() {
    static Multi multi;
    return multi;
  }
  void Add(WebTransfer::State* state) {
    running_[state->easy] = state;
    curl_multi_add_handle(multi_, state->easy);
  }
  void Remove(WebTransfer::State* state) {
    running_.erase(state->easy);
    curl_multi_remove_handle(multi_, state->easy);
  }
  // One non-blocking step of every transfer, then the results of those that ended; at most
  // once a frame, however many requests poll in it.
  void Perform() {
    const int64_t frame = host::Time::FrameCount();
    // Without performed_, a first call in frame 0 would match the initial lastFrame_ and be
    // skipped.
    if (performed_ && frame == lastFrame_) return;
    performed_ = true;
    lastFrame_ = frame;
    int stillRunning = 0;
    curl_multi_perform(multi_, &stillRunning);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      auto found = running_.find(message->easy_handle);
      if (found == running_.end()) continue;
      // This only records the outcome: the handle stays registered until its WebTransfer is
      // destroyed.
      Finish(*found->second, message->data.result);
    }
  }

 private:
  Multi() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_multi_init();
    if (multi_ == nullptr) throw host::InvalidOperationError("libcurl: no multi handle");
  }

  static void Finish(WebTransfer::State& state, CURLcode result) {
    state.done = true;
    // libcurl writes the code through a pointer to long, so it cannot go straight into the int64_t
    // field.
    long status = 0;
    curl_easy_getinfo(state.easy, CURLINFO_RESPONSE_CODE, &status);
    state.status = status;
    // To libcurl a 404 is a completed transfer with CURLE_OK, so it takes the second branch and is
    // no network error. The error buffer may be empty on a failure, hence the generic text as a
    // substitute.
    if (result != CURLE_OK) {
      state.networkError = true;
      state.errorText = state.curlError[0] != '\0' ? state.curlError : curl_easy_strerror(result);
    } else if (status >= 400) {
      state.errorText =
          state.statusLine.empty() ? "HTTP " + std::to_string(status) : state.statusLine;
    }
  }

  CURLM* multi_ = nullptr;
  bool performed_ = false;
  int64_t lastFrame_ = 0;
  std::unordered_map<CURL*, WebTransfer::State*> running_;
};

// A body can arrive in several chunks, hence the append. Returning a count other than the one
// delivered would make libcurl abort the transfer.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  static_cast<WebTransfer::State*>(user)->body.append(data, size * count);
  return size * count;
}

// Called for each header line. An interim reply such as 100 Continue brings a status line of its
// own, which the final reply's line then overwrites.
size_t ReadHeader(char* data, size_t size, size_t count, void* user) {
  std::string line(data, size * count);
  if (line.rfind("HTTP/", 0) == 0) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    static_cast<WebTransfer::State*>(user)->statusLine = std::move(line);
  }
  return size * count;
}

}  // namespace

WebTransfer::WebTransfer(Method method, const std::string& url, const std::string& body,
                         int timeoutSeconds)
    : state_(std::make_unique<State>()) {
  // Fetched before curl_easy_init because the first use of Multi runs curl_global_init.
  Multi& multi = Multi::Get();
  state_->easy = curl_easy_init();
  if (state_->easy == nullptr) throw host::InvalidOperationError("libcurl: no easy handle");
  CURL* easy = state_->easy;
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);  // no SIGALRM for name look-ups
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, state_->curlError);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, state_.get());
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &ReadHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, state_.get());
  if (timeoutSeconds > 0)
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, static_cast<long>(timeoutSeconds));
  if (method == Method::Post) {
    state_->requestBody = body;
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    // Unlike the URL, this text is not copied by libcurl, so the pointer must go to the copy in
    // State. The explicit size below keeps a body with zero bytes whole.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, state_->requestBody.c_str());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(state_->requestBody.size()));
  }
  multi.Add(state_.get());
}

WebTransfer::~WebTransfer() {
  Multi::Get().Remove(state_.get());
  curl_easy_cleanup(state_->easy);
}

bool WebTransfer::Poll() {
  if (!state_->done) Multi::Get().Perform();
  return state_->done;
}

bool WebTransfer::Done() const {
  return state_->done;
}
int64_t WebTransfer::Status() const {
  return state_->status;
}
const std::string& WebTransfer::Body() const {
  return state_->body;
}
const std::string& WebTransfer::ErrorText() const {
  return state_->errorText;
}
bool WebTransfer::IsNetworkError() const {
  return state_->networkError;
}

}  // namespace Brindle::Networking
