#pragma once

#include <any>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/networking/HashCalculator.h"
#include "services/networking/HttpRequest.h"

namespace Brindle::Networking {

struct ServiceSettings;

struct ServiceConfig {
  std::string RootUrl;  // host[:port]; the content's config gives the data server's
  std::string ServicePath = "brindleFlights/getData.php";
  std::string Scheme = "https";
  std::string ToString() const;  // "scheme://root/path"
};

class Service;

// The outcome of one service call, as its caller receives it.
struct ServiceRequestInfo {
  const Networking::Service* Service = nullptr;
  int32_t RequestID = 0;
  std::string ResponseData;
  std::string ResponseString;
  std::optional<HttpError> Error;
  std::any UserInfo;
};

// An authored service call (a JSON file under data/services/): posts its items as a form to
// the data server, signed when HashKey is set. Main thread only. A call still running when
// the service is destroyed ends without calling its handler.
class Service {
 public:
  using CompletionHandler = std::function<void(const ServiceRequestInfo&)>;

  Service();
  ~Service();
  Service(const Service&) = delete;
  Service& operator=(const Service&) = delete;

  // The asset `file`:
  //   {"ServicePath": "...", "Timeout": 15, "MultipleExecution": true, "HashKey": "",
  //    "QueryItems": [{"Name": "appName", "Value": ""}]}
  // (every member optional), addressed and keyed by `settings`; the asset's name is the
  // file's stem. Unreadable or ill-typed assets throw host::DataError naming the file.
  static std::unique_ptr<Service> Load(const std::filesystem::path& file,
                                       const ServiceSettings& settings);

  // The request's id, or -1 when a single-execution service is still running (nothing is
  // sent then).
  int32_t Execute(CompletionHandler completionHandler, std::any userInfo = {});
  void SetQueryItem(const std::string& name, const std::string& value);
  // The items as sent: signed when HashKey is set.
  Query GetQuery() const;
  bool IsRunning() const { return _HasExecuted; }
  std::string ToString() const { return Name; }  // its log tag

  std::string Name = "Service";
  ServiceConfig Config;
  std::vector<QueryItem> QueryItems;
  int Timeout = 15;  // seconds
  bool MultipleExecution = true;
  HashCalculator AndroidHashCalculator;  // the one this platform signs with
  HashCalculator IOSHashCalculator;      // carried for the other platform
  std::string HashKey;

 private:
  void Complete(int32_t requestId, const HttpResponse& response,
                const std::optional<HttpError>& error, const CompletionHandler& handler,
                const std::any& userInfo);

  bool _HasExecuted = false;
  // Requests hold it weakly, so a reply after the service is gone touches nothing.
  std::shared_ptr<Service*> alive_;
};

}  // namespace Brindle::Networking
