#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

namespace plumvale {

// The local stand-in for the publisher's data server, over cpp-httplib on 127.0.0.1. It serves
// the service assets of a content folder (data/services/*.json) at their paths:
//   SubmitErrorLogService, SubmitCrashLogService  a report: its form (less "hash" and
//       "publicKey") is appended as one JSON line to errors.jsonl or crashes.jsonl in the
//       directory. A report sent again (its reply was lost) is stored once: it is known by its
//       "reportKey" and "udid" fields when both are filled, else by its whole form.
//   LocationService  {"status":"ok","result":{"countryCode":C,"refreshDate":D}}
// A signed asset (HashKey set) has its signature checked with the keys of the content's
// config.json (and the environment); a wrong one gets 403 and "Error::403::Bad signature;;;".
// The server can be told to answer differently, to exercise every path of its callers:
//   Answer  as above;  Fail  500 and no body;  Stall  no reply until told otherwise or
//   stopped;  ErrorReply  200 with "Error::503::Service unavailable;;;".
// The same settings can be changed over HTTP: POST /control with the fields "mode"
// (answer|fail|stall|error), "country", "refreshDate" and "locationReply".
class DataServer {
 public:
  enum class Mode { Answer, Fail, Stall, ErrorReply };

  // `contentDir` holds config.json and services/; reports go to `directory` (made when missing).
  DataServer(const std::filesystem::path& contentDir, const std::filesystem::path& directory);
  ~DataServer();  // stops it
  DataServer(const DataServer&) = delete;
  DataServer& operator=(const DataServer&) = delete;

  // Listens on 127.0.0.1:`port` (0: a free port) and serves on threads of its own; returns the
  // port. Throws host::InvalidOperationError when the port cannot be bound.
  int Start(int port);
  // Releases stalled requests and stops serving; a second call does nothing.
  void Stop();
  // Serves on the calling thread until Stop (from another thread or a signal handler's
  // watcher); Start must have been called.
  void Wait();

  int Port() const;
  void SetMode(Mode mode);
  void SetCountry(const std::string& countryCode);
  // Empty: the time of each reply, "yyyy-MM-dd HH:mm:ss" in UTC.
  void SetRefreshDate(const std::string& refreshDate);
  // The look-up's reply body as given, in place of the one made of country and refresh date
  // (a reply of another form, for its readers' other paths); empty: that one again.
  void SetLocationReply(const std::string& body);
  // Requests received at the asset's path so far, whatever their answer.
  size_t RequestCount(const std::string& serviceName) const;

  static Mode ParseMode(const std::string& text);  // throws host::ArgumentError

  struct State;

 private:
  std::unique_ptr<State> state_;
};

}  // namespace plumvale
