/*
 * Runs a small HTTP server on the local machine that takes error and crash reports, appends them
 * to JSON-lines files and answers location requests. The constructor loads the services and the
 * identities of reports already on disk, Start binds the port and runs the server on its own
 * thread, and Stop ends it. Requests are handled on httplib's threads while the setters and
 * /control change the replies, so the mutex guards the mode, the reply values, the counts and the
 * stored identities.
 */
#include "app/DataServer.h"

#include <fmt/chrono.h>
#include <fmt/format.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "host/Errors.h"
#include "host/Json.h"
#include "services/StringExtension.h"
#include "services/networking/HashCalculator.h"
#include "services/networking/Service.h"
#include "services/networking/ServiceSettings.h"

namespace plumvale {

using Brindle::Networking::HashCalculator;
using Brindle::Networking::QueryItem;
using Brindle::Networking::Service;
using Brindle::Networking::ServiceSettings;

namespace {

constexpr const char* ERROR_REPORTS = "SubmitErrorLogService";
constexpr const char* CRASH_REPORTS = "SubmitCrashLogService";
constexpr const char* LOCATION = "LocationService";
// Fields of the signing, not of the report.
const std::set<std::string> SIGNATURE_FIELDS = {"hash", "publicKey"};

// What the server keeps of one report, and what it knows a resent report by.
host::Json ReportOf(const httplib::Params& fields) {
  // A field sent more than once keeps the last value met.
  host::Json report = host::Json::object();
  for (const auto& [name, value] : fields)
    if (!SIGNATURE_FIELDS.contains(name)) report[name] = value;
  return report;
}

// Used both on incoming reports and on lines read back from disk, so a report resent after a
// restart is still recognised. Key "a" with udid "b" gives "a/b"; without both, two reports match
// only when their whole dumps do.
std::string IdentityOf(const host::Json& report) {
  // The assets carry both items, empty when a caller did not fill them: such a report is known
  // by its whole form.
  const std::string key = report.value("reportKey", std::string());
  const std::string udid = report.value("udid", std::string());
  if (!key.empty() && !udid.empty()) return key + "/" + udid;
  return BrindleGames::StringExtension::ToMD5(report.dump());
}

std::string Now() {
  // Floored to whole seconds so that the seconds print without a fraction.
  return fmt::format("{:%Y-%m-%d %H:%M:%S}",
                     std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()));
}

}  // namespace

struct DataServer::State {
  struct Route {
    std::unique_ptr<Service> service;  // its path and signing
    std::filesystem::path store;       // empty: not a report
    size_t requests = 0;
  };

  ServiceSettings settings;
  std::filesystem::path directory;
  httplib::Server server;
  std::thread thread;
  int port = 0;
  // Atomic because the server thread sets it while Start polls it without the mutex.
  std::atomic<bool> listenEnded = false;

  mutable std::mutex mutex;
  std::condition_variable changed;  // a new mode, or the server stopping
  // Never cleared again, so a DataServer serves for one run: once stopped it cannot be started
  // anew.
  bool stopping = false;
  Mode mode = Mode::Answer;
  std::string country = "DE";
  std::string refreshDate;
  std::string locationReply;            // empty: the answer made of country and refreshDate
  // Filled in the constructor and not changed in size afterwards; the handlers keep pointers to
  // its elements.
  std::map<std::string, Route> routes;  // by service name
  std::set<std::string> stored;         // identities of the reports on disk

  // Whether the request carries the signature its asset asks for.
  bool SignatureHolds(const Service& service, const httplib::Params& fields) const {
    // A service without a hash key is unsigned, and its requests pass as they come.
    if (service.HashKey.empty()) return true;
    const HashCalculator& calculator = service.AndroidHashCalculator;
    std::vector<QueryItem> items;
    std::string hash;
    for (const auto& [name, value] : fields) {
      if (name == "hash") {
        hash = value;
      } else {
        if (name == "publicKey" && value != calculator.PublicKey) return false;
        // The public key is hashed along with the other fields; only the hash itself is left out.
        items.emplace_back(name, value);
      }
    }
    // The hash depends on the order of the items, so they are sorted before it is computed.
    HashCalculator::SortByName(items);
    return !hash.empty() && hash == calculator.Hash(service.HashKey, items);
  }

  // Appends the report unless it is already stored. Under the lock.
  void Store(const Route& route, const httplib::Params& fields) {
    const host::Json report = ReportOf(fields);
    // The identity is entered and tested in one step; a repeat leaves the file as it is.
    if (!stored.insert(IdentityOf(report)).second) return;
    std::ofstream out(route.store, std::ios::app);
    out << report.dump() << '\n';
    // Pushes the buffered line out before the stream is tested, since an error at closing would go
    // unnoticed.
    out.flush();
    if (!out) throw host::InvalidOperationError("cannot write " + route.store.string());
  }

  void Answer(Route& route, const httplib::Request& request, httplib::Response& response) {
    std::unique_lock lock(mutex);
    // Counted before anything else, so stalled, failed and refused requests count too.
    ++route.requests;
    // The wait gives up the mutex, so the mode can still be changed while requests hang here. The
    // mode is read again afterwards: a request stalled and then released by "fail" gets the 500.
    changed.wait(lock, [this] { return mode != Mode::Stall || stopping; });
    if (stopping) {
      response.status = 503;
      return;
    }
    if (mode == Mode::Fail) {
      response.status = 500;
      return;
    }
    if (mode == Mode::ErrorReply) {
      // No status is set, so the error text arrives in a reply that HTTP itself counts as a
      // success.
      response.set_content("Error::503::Service unavailable;;;", "text/plain");
      return;
    }
    if (!SignatureHolds(*route.service, request.params)) {
      response.status = 403;
      response.set_content("Error::403::Bad signature;;;", "text/plain");
      return;
    }
    if (!route.store.empty()) {
      // A report already stored is answered OK as well, so its sender sees it as delivered.
      Store(route, request.params);
      response.set_content("OK", "text/plain");
      return;
    }
    if (!locationReply.empty()) {
      response.set_content(locationReply, "application/json");
      return;
    }
    const host::Json reply = {
        {"status", "ok"},
        {"result",
         {{"countryCode", country}, {"refreshDate", refreshDate.empty() ? Now() : refreshDate}}}};
    response.set_content(reply.dump(), "application/json");
  }

  void Control(const httplib::Request& request, httplib::Response& response) {
    try {
      std::lock_guard lock(mutex);
      // The mode is parsed first: when its name is refused, the other values in the same request
      // are left unapplied.
      if (request.has_param("mode")) mode = ParseMode(request.get_param_value("mode"));
      if (request.has_param("country")) country = request.get_param_value("country");
      if (request.has_param("refreshDate")) refreshDate = request.get_param_value("refreshDate");
      if (request.has_param("locationReply"))
        locationReply = request.get_param_value("locationReply");
    } catch (const host::Error& e) {
      response.status = 400;
      response.set_content(e.what(), "text/plain");
      return;
    }
    changed.notify_all();
    response.set_content("OK", "text/plain");
  }
};

DataServer::DataServer(const std::filesystem::path& contentDir,
                       const std::filesystem::path& directory)
    : state_(std::make_unique<State>()) {
  const std::filesystem::path config = contentDir / "config.json";
  // Without a config.json the settings are made from an empty object.
  state_->settings = ServiceSettings::FromConfig(
      std::filesystem::exists(config) ? host::ReadJsonFile(config) : host::Json::object());
  state_->directory = directory;
  std::filesystem::create_directories(directory);
  const std::map<std::string, std::string> stores = {{ERROR_REPORTS, "errors.jsonl"},
                                                     {CRASH_REPORTS, "crashes.jsonl"}};
  for (const char* name : {ERROR_REPORTS, CRASH_REPORTS, LOCATION}) {
    State::Route route;
    route.service =
        Service::Load(contentDir / "services" / (std::string(name) + ".json"), state_->settings);
    // The location service has no entry here, so its store stays empty, which is how Answer tells
    // it from the reports.
    if (const auto store = stores.find(name); store != stores.end()) {
      route.store = directory / store->second;
      // Reports kept by an earlier run count as received.
      std::ifstream in(route.store);
      for (std::string line; std::getline(in, line);)
        if (!line.empty()) state_->stored.insert(IdentityOf(host::ParseJson(line, route.store)));
    }
    state_->routes.emplace(name, std::move(route));
  }
}

DataServer::~DataServer() {
  // The server thread and its handlers refer to the State, so they must have ended before it is
  // freed.
  Stop();
}

int DataServer::Start(int port) {
  State& state = *state_;
  for (auto& [name, route] : state.routes) {
    State::Route* served = &route;
    const auto answer = [&state, served](const httplib::Request& request,
                                         httplib::Response& response) {
      state.Answer(*served, request, response);
    };
    // A GET carries the same fields in its query.
    state.server.Post("/" + route.service->Config.ServicePath, answer);
    state.server.Get("/" + route.service->Config.ServicePath + "/", answer);
    state.server.Get("/" + route.service->Config.ServicePath, answer);
  }
  state.server.Post("/control",
                    [&state](const httplib::Request& request, httplib::Response& response) {
                      state.Control(request, response);
                    });
  // One request a connection: a stop then never waits for an idle keep-alive connection.
  state.server.set_keep_alive_max_count(1);
  if (port == 0) {
    // Port 0 lets the system pick a free port, which Start returns.
    state.port = state.server.bind_to_any_port("127.0.0.1");
  } else if (state.server.bind_to_port("127.0.0.1", port)) {
    state.port = port;
  } else {
    state.port = -1;
  }
  if (state.port <= 0)
    throw host::InvalidOperationError(fmt::format("dataserver: cannot listen on port {}", port));
  // The port is bound before the thread starts, so a failure to bind is thrown to the caller of
  // Start.
  state.thread = std::thread([&state] {
    state.server.listen_after_bind();
    // Ends the wait below even when the loop finished before it was seen running.
    state.listenEnded = true;
  });
  // httplib's stop does nothing before its loop runs, so a Stop right after Start would wait
  // for ever: return once the loop is up.
  while (!state.server.is_running() && !state.listenEnded)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return state.port;
}

void DataServer::Stop() {
  State& state = *state_;
  {
    std::lock_guard lock(state.mutex);
    if (state.stopping) return;
    // Set under the mutex so that a request about to wait in Answer cannot miss the wake-up.
    state.stopping = true;
  }
  // Stalled requests have to be woken before the join, because the server's loop waits for its
  // running handlers to finish.
  state.changed.notify_all();
  state.server.stop();
  if (state.thread.joinable()) state.thread.join();
}

void DataServer::Wait() {
  // Blocks until the server's loop ends; returns at once if it was never started.
  if (state_->thread.joinable()) state_->thread.join();
}

int DataServer::Port() const {
  return state_->port;
}

void DataServer::SetMode(Mode mode) {
  {
    std::lock_guard lock(state_->mutex);
    state_->mode = mode;
  }
  // Lets stalled requests go on under the new mode. The other setters need no wake-up, as the wait
  // does not look at their values.
  state_->changed.notify_all();
}

void DataServer::SetCountry(const std::string& countryCode) {
  std::lock_guard lock(state_->mutex);
  state_->country = countryCode;
}

void DataServer::SetLocationReply(const std::string& body) {
  std::lock_guard lock(state_->mutex);
  state_->locationReply = body;
}

void DataServer::SetRefreshDate(const std::string& refreshDate) {
  std::lock_guard lock(state_->mutex);
  state_->refreshDate = refreshDate;
}

size_t DataServer::RequestCount(const std::string& serviceName) const {
  std::lock_guard lock(state_->mutex);
  const auto found = state_->routes.find(serviceName);
  // Looked up by service name, such as "LocationService", not by path; an unknown name counts 0.
  return found == state_->routes.end() ? 0 : found->second.requests;
}

DataServer::Mode DataServer::ParseMode(const std::string& text) {
  // The names match exactly, so "Answer" with a capital is refused.
  if (text == "answer") return Mode::Answer;
  if (text == "fail") return Mode::Fail;
  if (text == "stall") return Mode::Stall;
  if (text == "error") return Mode::ErrorReply;
  throw host::ArgumentError("dataserver: mode must be answer, fail, stall or error, not '" + text +
                            "'");
}

}  // namespace plumvale
