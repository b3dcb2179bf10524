/*
 * Builds URLs and form bodies from query items and runs one HTTP transfer at a time as a routine
 * on the context. Post and Get both go through Start, which launches Run; Run creates the
 * transfer, waits until polling says it is done, then passes the response and any error to the
 * completion handler. IsRunning_ guards the whole span, and Cancel ends it without calling the
 * handler.
 */
#include "services/networking/HttpRequest.h"

#include <fmt/format.h>

#include "host/Errors.h"
#include "services/GlobalContext.h"
#include "services/IContext.h"
#include "services/Log.h"
#include "services/StringExtension.h"
#include "services/networking/WebTransfer.h"

namespace Brindle::Networking {
namespace {

// Compares plain ASCII ranges instead of calling isalnum, whose answer can change with the locale.
bool Unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

}  // namespace

std::string QueryItem::ToString() const {
  return Name + "=" + Value.ToString();
}

// Names and values are joined as they are, without the percent-escaping that GetFullUrl and Encode
// apply.
std::string Query::ToString() const {
  std::string text;
  for (const QueryItem& item : *QueryItems) {
    if (!text.empty()) text += '&';
    text += item.ToString();
  }
  return text;
}

std::string HtmlForm::Encode() const {
  std::string body;
  for (const auto& [name, value] : Fields) {
    if (!body.empty()) body += '&';
    body += HttpRequest::EscapeUrl(name) + "=" + HttpRequest::EscapeUrl(value);
  }
  return body;
}

// A slash is added when missing and the '?' is written even without items: "host/call" with a=1
// and b="x y" gives "host/call/?a=1&b=x%20y".
std::string UrlComponents::GetFullUrl() const {
  std::string url = Url;
  if (url.empty() || url.back() != '/') url += '/';
  url += '?';
  bool first = true;
  for (const QueryItem& item : *Query.QueryItems) {
    if (!first) url += '&';
    first = false;
    url += HttpRequest::EscapeUrl(item.Name) + "=" + HttpRequest::EscapeUrl(item.Value.ToString());
  }
  return url;
}

// Values stay unescaped here because Encode escapes them; doing it twice would turn "%20" into
// "%2520".
HtmlForm UrlComponents::GetFormData() const {
  HtmlForm form;
  for (const QueryItem& item : *Query.QueryItems)
    form.Fields.emplace_back(item.Name, item.Value.ToString());
  return form;
}

std::string HttpError::ToString() const {
  return fmt::format("HttpError: {}: {}", Code, Message);
}

// Requests have to be owned by a shared_ptr, since Start calls shared_from_this. The request keeps
// a bare pointer to the context, which must outlive it.
std::shared_ptr<HttpRequest> HttpRequest::Create(int timeout) {
  IContext* context = GlobalContext::Get();
  if (context == nullptr) throw host::InvalidOperationError("Setup GlobalContext first.");
  return std::make_shared<HttpRequest>(*context, timeout);
}

HttpRequest::HttpRequest(IContext& context, int timeout) : _Context(&context), Timeout_(timeout) {}

HttpRequest::~HttpRequest() = default;

void HttpRequest::Post(UrlComponents components, CompletionHandler completionHandler) {
  Start(Verb::Post, std::move(components), std::move(completionHandler));
}

void HttpRequest::Get(UrlComponents components, CompletionHandler completionHandler) {
  Start(Verb::Get, std::move(components), std::move(completionHandler));
}

void HttpRequest::Start(Verb verb, UrlComponents components, CompletionHandler completionHandler) {
  // A call made while a transfer is running is dropped, and its handler is never called.
  if (IsRunning_) return;
  // Set before the routine starts: Run may finish inside StartRoutine and clear the flag, and
  // setting it afterwards would leave the request marked as running for good.
  IsRunning_ = true;
  // The routine may end during StartRoutine (a transfer refused at once); its id is then stale
  // but stopping a finished routine does nothing.
  routine_ = _Context->StartRoutine(
      Run(shared_from_this(), verb, std::move(components), std::move(completionHandler)));
}

void HttpRequest::Cancel() {
  if (!IsRunning_) return;
  IsRunning_ = false;
  // Destroying the routine releases its transfer, which leaves libcurl's handle.
  _Context->StopRoutine(std::exchange(routine_, {}));
}

// The arguments are taken by value so that they live in the coroutine's frame across the wait.
// `self` keeps the request alive until the routine ends, even if the caller lets go of it.
host::Routine HttpRequest::Run(std::shared_ptr<HttpRequest> self, Verb verb,
                               UrlComponents components, CompletionHandler completionHandler) {
  std::unique_ptr<WebTransfer> transfer = verb == Verb::Post
                                              ? WebRequestFactory::Post(components, self->Timeout_)
                                              : WebRequestFactory::Get(components, self->Timeout_);
  // libcurl's deadline ends a stalled transfer, so this wait always ends.
  WebTransfer* polled = transfer.get();
  co_await host::WaitUntil{[polled] { return polled->Poll(); }};
  if (verb == Verb::Post) Log::Verbose(*self, "SendPostRequest: " + components.GetFullUrl());
  const HttpResponse response = WebRequestExtension::GetHttpResponse(*transfer);
  const std::optional<HttpError> error = WebRequestExtension::GetHttpError(*transfer);
  Log::Verbose(*self, fmt::format("Request complete: status {}, {} bytes", transfer->Status(),
                                  response.Data.size()));
  // Cleared before the handler runs, so a Cancel made inside the handler does not name the routine
  // that is still executing it.
  self->routine_ = {};
  if (completionHandler) completionHandler(*self, response, error);
  // Cleared after the handler returns, so a Post or Get on this same request from within the
  // handler is ignored.
  self->IsRunning_ = false;
}

std::string HttpRequest::EscapeUrl(std::string_view text) {
  static constexpr char DIGITS[] = "0123456789ABCDEF";
  std::string escaped;
  escaped.reserve(text.size());
  for (const char ch : text) {
    // The cast keeps bytes from 0x80 up positive; as a signed char they would give a negative
    // index into DIGITS. The two bytes C3 A9 become "%C3%A9".
    const auto c = static_cast<unsigned char>(ch);
    if (Unreserved(c)) {
      escaped += ch;
    } else {
      escaped += '%';
      escaped += DIGITS[c >> 4];
      escaped += DIGITS[c & 0xF];
    }
  }
  return escaped;
}

std::string HttpRequest::UnEscapeUrl(std::string_view text) {
  return BrindleGames::StringExtension::ToUnescapedDataString(text);
}

std::unique_ptr<WebTransfer> WebRequestFactory::Post(const UrlComponents& components, int timeout) {
  Log::Verbose("WebRequest", "Requesting [POST]: " + components.GetFullUrl());
  // The address is used as given, with no slash or query added, and the items travel in the body;
  // GetFullUrl serves only the log line here.
  return std::make_unique<WebTransfer>(WebTransfer::Method::Post, components.Url,
                                       components.GetFormData().Encode(), timeout);
}

std::unique_ptr<WebTransfer> WebRequestFactory::Get(const UrlComponents& components, int timeout) {
  const std::string url = components.GetFullUrl();
  Log::Verbose("WebRequest", "Requesting [GET]: " + url);
  return std::make_unique<WebTransfer>(WebTransfer::Method::Get, url, std::string(), timeout);
}

HttpResponse WebRequestExtension::GetHttpResponse(const WebTransfer& request) {
  return HttpResponse{request.Body(), request.Body()};
}

std::optional<HttpError> WebRequestExtension::GetHttpError(const WebTransfer& request) {
  // The error text decides, not the status: when it is empty the caller gets no error, whatever
  // Status() returns.
  if (request.ErrorText().empty()) return std::nullopt;
  return HttpError{request.Status(), request.ErrorText(), request.IsNetworkError()};
}

}  // namespace Brindle::Networking
