#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "services/logs/CachedLogs.h"
#include "services/networking/ServerError.h"
#include "services/networking/Service.h"

namespace Brindle {

// Sends reports of type V through an authored service call, from a cache that outlives the
// process: a report is written to its file first and deleted only when the server accepted
// it, so one that a failed send, an offline device or a kill interrupted is sent at the next
// submit (the next report or the next start). One send at a time, oldest first; a report
// logged meanwhile waits in the cache until the reply. Any reply that is neither a transport
// error nor a server's "Error::" reply is an acceptance. Main thread.
template <class V>
class SimpleLogSender {
 public:
  virtual ~SimpleLogSender() = default;
  SimpleLogSender(const SimpleLogSender&) = delete;
  SimpleLogSender& operator=(const SimpleLogSender&) = delete;

  const std::string& Name() const { return _Logs.Name; }
  const std::string& DirectoryName() const { return directoryName_; }
  const CachedLogs<int64_t, V>& Logs() const { return _Logs; }
  bool IsSending() const { return sending_; }

 protected:
  // A concrete sender ends its constructor with Submit(), which sends what earlier runs left
  // (the query is theirs to fill, so the base cannot do it).
  SimpleLogSender(std::unique_ptr<Networking::Service> service, bool sendReports, std::string name,
                  std::string directoryName)
      : Service(std::move(service)),
        _Logs(std::move(name), directoryName),
        _SendReports(sendReports),
        directoryName_(std::move(directoryName)) {}

  // Sets the service's items for `report` before it is sent.
  virtual void UpdateServiceQuery(const V& report) = 0;

  // Caches `report` and sends the oldest cached one. False when its file was not written.
  bool LogObject(V report, int64_t requestID) {
    (void)requestID;  // the cache keys a report by its own key
    const bool written = _Logs.Enqueue(std::move(report));
    Submit();
    return written;
  }

  void Submit() {
    if (sending_ || !_SendReports || !Service) return;
    std::optional<V> report;
    // An unreadable file drops out of the queue; the ones behind it still go.
    while (_Logs.Count() > 0 && !(report = _Logs.Peek())) {
    }
    if (!report) return;
    UpdateServiceQuery(*report);
    sending_ = true;
    const int32_t id = Service->Execute(
        [this](const Networking::ServiceRequestInfo& info) { OnReply(info); }, report->Key());
    if (id < 0) sending_ = false;  // the service is busy elsewhere: the next submit tries
  }

  std::unique_ptr<Networking::Service> Service;  // its replies die with it, and with us
  CachedLogs<int64_t, V> _Logs;
  bool _SendReports;

 private:
  void OnReply(const Networking::ServiceRequestInfo& info) {
    sending_ = false;
    if (info.Error || Networking::ServerError::Create(info.ResponseString)) return;
    _Logs.Dequeue();
    Submit();
  }

  std::string directoryName_;
  bool sending_ = false;
};

}  // namespace Brindle
