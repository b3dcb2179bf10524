/*
 * Loads a service call from JSON, posts it and hands the outcome to the caller's handler. Execute
 * builds the address and query, gives the request a closure and returns an id; the reply comes
 * back later through Complete. The closure reaches the service through a weak pointer, so it does
 * nothing once the service is gone. For a single-execution service, _HasExecuted turns further
 * calls away from Execute until Complete clears it.
 */
#include "services/networking/Service.h"

#include <fmt/format.h>

#include "host/Errors.h"
#include "host/Json.h"
#include "services/Log.h"
#include "services/networking/ServiceSettings.h"

namespace Brindle::Networking {
namespace {

// Ids of requests for the life of the process; they wrap after 2^31 calls and skip -1 and 0.
int32_t NextRequestId() {
  static int32_t last = 0;
  last = last == INT32_MAX ? 1 : last + 1;
  return last;
}

// T is deduced from the fallback, which therefore also fixes the type the member has to convert
// to. An absent member yields the fallback; one that is present but cannot be converted throws,
// with the file and the member's name in the message.
template <class T>
T Member(const host::Json& asset, const char* name, T fallback, const std::string& source) {
  const auto found = asset.find(name);
  if (found == asset.end()) return fallback;
  try {
    return found->get<T>();
  } catch (const host::Json::exception&) {
    throw host::DataError(
        fmt::format("{}: {}: {} of the wrong type", source, name, host::JsonTypeName(*found)));
  }
}

}  // namespace

std::string ServiceConfig::ToString() const {
  return fmt::format("{}://{}/{}", Scheme, RootUrl, ServicePath);
}

Service::Service() : alive_(std::make_shared<Service*>(this)) {}

Service::~Service() = default;

std::unique_ptr<Service> Service::Load(const std::filesystem::path& file,
                                       const ServiceSettings& settings) {
  const host::Json asset = host::ReadJsonFile(file);
  const std::string source = file.string();
  if (!asset.is_object()) throw host::DataError(source + ": not a JSON object");
  auto service = std::make_unique<Service>();
  service->Name = file.stem().string();
  service->Config.Scheme = settings.Scheme;
  service->Config.RootUrl = settings.RootUrl;
  // The new object's own values serve as fallbacks here and for Timeout, so those defaults are
  // written down only in the header.
  service->Config.ServicePath = Member(asset, "ServicePath", service->Config.ServicePath, source);
  service->Timeout = Member(asset, "Timeout", service->Timeout, source);
  service->MultipleExecution = Member(asset, "MultipleExecution", true, source);
  service->HashKey = Member(asset, "HashKey", std::string(), source);
  service->AndroidHashCalculator = HashCalculator{settings.PublicKey, settings.PrivateKey};
  service->IOSHashCalculator = service->AndroidHashCalculator;
  for (const host::Json& item : Member(asset, "QueryItems", host::Json::array(), source)) {
    service->QueryItems.emplace_back(Member(item, "Name", std::string(), source),
                                     Member(item, "Value", std::string(), source));
  }
  return service;
}

int32_t Service::Execute(CompletionHandler completionHandler, std::any userInfo) {
  if (!MultipleExecution) {
    // Ids start at 1, so -1 cannot be mistaken for one.
    if (_HasExecuted) return -1;
    _HasExecuted = true;
  }
  UrlComponents components{Config.ToString(), GetQuery()};
  std::shared_ptr<HttpRequest> request = HttpRequest::Create(Timeout);
  const int32_t requestId = NextRequestId();
  std::weak_ptr<Service*> alive = alive_;
  request->Post(
      std::move(components),
      [alive, requestId, handler = std::move(completionHandler), userInfo = std::move(userInfo)](
          HttpRequest&, const HttpResponse& response, const std::optional<HttpError>& error) {
        if (const std::shared_ptr<Service*> service = alive.lock())
          (*service)->Complete(requestId, response, error, handler, userInfo);
      });
  return requestId;
}

void Service::Complete(int32_t requestId, const HttpResponse& response,
                       const std::optional<HttpError>& error, const CompletionHandler& handler,
                       const std::any& userInfo) {
  if (error)
    Log::Verbose(*this, "Request complete with error: " + error->Message);
  else
    Log::Verbose(*this, "Request complete: " + response.Text);
  // Cleared before the handler runs, so that a handler may call Execute again on a
  // single-execution service instead of getting -1.
  if (!MultipleExecution) _HasExecuted = false;
  if (handler)
    handler(ServiceRequestInfo{this, requestId, response.Data, response.Text, error, userInfo});
}

void Service::SetQueryItem(const std::string& name, const std::string& value) {
  // The first item of that name is changed in place and keeps its position; an unknown name goes
  // to the end.
  for (QueryItem& item : QueryItems) {
    if (item.Name == name) {
      item.SetValue(value);
      return;
    }
  }
  QueryItems.emplace_back(name, value);
}

Query Service::GetQuery() const {
  // The vector is copied into the query, so items added to the service later do not join a request
  // already under way.
  if (HashKey.empty()) return Query(QueryItems);
  return Query(AndroidHashCalculator.GetHashedQueryItems(HashKey, QueryItems));
}

}  // namespace Brindle::Networking
