#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/Routine.h"
#include "services/StringReference.h"

namespace Brindle {
class IContext;
}

namespace Brindle::Networking {

class WebTransfer;

// One named parameter of a request; the value may be linked to a shared text variable.
struct QueryItem {
  QueryItem() = default;
  QueryItem(std::string name, std::string value) : Name(std::move(name)) {
    SetValue(std::move(value));
  }
  // Replaces the reference by a constant holding `value` (a linked variable is let go).
  void SetValue(std::string value) { Value = StringReference(std::move(value)); }
  std::string ToString() const;  // "name=value", unescaped

  std::string Name;
  StringReference Value;
};

// A request's parameters, in order. The list is shared with whoever made the query.
struct Query {
  Query() : QueryItems(std::make_shared<std::vector<QueryItem>>()) {}
  explicit Query(std::shared_ptr<std::vector<QueryItem>> items) : QueryItems(std::move(items)) {}
  explicit Query(std::vector<QueryItem> items)
      : QueryItems(std::make_shared<std::vector<QueryItem>>(std::move(items))) {}
  // The items' text forms joined with "&", unescaped (for reading, not for sending).
  std::string ToString() const;

  std::shared_ptr<std::vector<QueryItem>> QueryItems;
};

// A form's fields in order; Encode gives its application/x-www-form-urlencoded body.
struct HtmlForm {
  std::vector<std::pair<std::string, std::string>> Fields;
  std::string Encode() const;
};

struct UrlComponents {
  std::string Url;  // the address without parameters
  Networking::Query Query;

  // Url, "/?" (no second "/" when Url ends with one) and the items with names and values
  // escaped as UTF-8, so the text is a valid address for a GET and a faithful log line.
  std::string GetFullUrl() const;
  HtmlForm GetFormData() const;
};

struct HttpResponse {
  std::string Data;  // the body's bytes
  std::string Text;  // the same bytes read as UTF-8 text
};

enum class HttpErrorCode : int64_t {
  OK = 200,
  BadRequest = 400,
  Unauthorized = 401,
  Forbidden = 403,
  NotFound = 404,
  InternalServerError = 500,
  NotImplemented = 501,
};

struct HttpError {
  int64_t Code = 0;  // the reply's HTTP status; 0 when no reply arrived
  std::string Message;
  bool isNetworkError = false;
  std::string ToString() const;  // "HttpError: code: message"
};

// One request, used once: Post or Get starts a routine of its context that polls the transfer
// once a frame and calls the completion handler on the main thread when it ends. Hold it in a
// shared_ptr (Create gives one): the running routine keeps it alive.
class HttpRequest : public std::enable_shared_from_this<HttpRequest> {
 public:
  using CompletionHandler = std::function<void(HttpRequest& request, const HttpResponse& response,
                                               const std::optional<HttpError>& error)>;

  // Bound to the current global context (which must be set).
  static std::shared_ptr<HttpRequest> Create(int timeout);
  HttpRequest(IContext& context, int timeout);
  ~HttpRequest();

  // Ignored while running. The handler may be empty.
  void Post(UrlComponents components, CompletionHandler completionHandler);
  void Get(UrlComponents components, CompletionHandler completionHandler);
  // Stops a running request; its handler is not called.
  void Cancel();

  bool IsRunning() const { return IsRunning_; }
  int Timeout() const { return Timeout_; }
  std::string ToString() const { return "HttpRequest"; }  // its log tag

  // Percent-escaping of the UTF-8 bytes: letters, digits and "-._~" stay, every other byte
  // becomes %XX (upper-case digits).
  static std::string EscapeUrl(std::string_view text);
  static std::string UnEscapeUrl(std::string_view text);

 private:
  enum class Verb { Get, Post };
  void Start(Verb verb, UrlComponents components, CompletionHandler completionHandler);
  static host::Routine Run(std::shared_ptr<HttpRequest> self, Verb verb, UrlComponents components,
                           CompletionHandler completionHandler);

  IContext* _Context;
  bool IsRunning_ = false;
  int Timeout_;
  host::RoutineId routine_;
};

// Builds the platform transfers of requests (log tag "WebRequest").
class WebRequestFactory {
 public:
  static std::unique_ptr<WebTransfer> Post(const UrlComponents& components, int timeout);
  static std::unique_ptr<WebTransfer> Get(const UrlComponents& components, int timeout);
};

// Reads the outcome of an ended transfer.
class WebRequestExtension {
 public:
  static HttpResponse GetHttpResponse(const WebTransfer& request);
  static std::optional<HttpError> GetHttpError(const WebTransfer& request);
};

}  // namespace Brindle::Networking
