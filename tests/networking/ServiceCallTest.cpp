// Service calls over real HTTP against the program's local data server on a free loopback
// port, driven by the engine's frames as in the game.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/DataServer.h"
#include "host/Json.h"
#include "services/BuildInfo.h"
#include "services/ServicesFixture.h"
#include "services/networking/HttpRequest.h"
#include "services/networking/ServerError.h"
#include "services/networking/Service.h"
#include "services/networking/ServiceSettings.h"
#include "support/TempDir.h"

namespace {

using namespace Brindle::Networking;
using plumvale::DataServer;

// Each test gets a server started in the test process and an empty report directory, then loads
// service descriptions whose settings point at that server. A call leaves through Execute or a
// bare HttpRequest, and its handler runs while the test steps frames, so a test that waits without
// frames would see no reply. The server's mode decides whether it answers, fails, stalls or sends
// an error text; its request counts and stored lines show what reached it. The settings must carry
// the started server's port before a service is loaded.
const std::filesystem::path CONTENT = PLUMVALE_DEFAULT_CONTENT_DIR;

class ServiceCallTest : public testing_support::ServicesTest {
 protected:
  // The base fixture is set up first, as the server and services are used within it. Start(0)
  // returns the port the system chose, which completes the address, so it has to run before Load
  // is used.
  void SetUp() override {
    ServicesTest::SetUp();
    server = std::make_unique<DataServer>(CONTENT, reports.Path());
    settings = ServiceSettings::FromConfig(host::ReadJsonFile(CONTENT / "config.json"));
    settings.Scheme = "http";
    settings.RootUrl = "127.0.0.1:" + std::to_string(server->Start(0));
  }
  // Takes the server down before the base fixture, the reverse of SetUp.
  void TearDown() override {
    server.reset();
    ServicesTest::TearDown();
  }

  // Hands over the settings as they stand now. A test that changes them, for instance after
  // starting another server, loads its service again afterwards.
  std::unique_ptr<Service> Load(const std::string& name) {
    return Service::Load(CONTENT / "services" / (name + ".json"), settings);
  }

  // Executes `service` and runs frames until its handler ran.
  ServiceRequestInfo Call(Service& service) {
    // The handler writes into this local through a reference, so the function must stay in its
    // frame loop until the reply has come. A refused call or a missing reply is recorded as a
    // failure, and the caller then gets a default value instead of an exception from an empty
    // optional.
    std::optional<ServiceRequestInfo> info;
    EXPECT_GE(service.Execute([&](const ServiceRequestInfo& i) { info = i; }), 0);
    EXPECT_TRUE(FramesUntil([&] { return info.has_value(); }));
    return info.value_or(ServiceRequestInfo{});
  }

  // Frames enough for a reply on the loopback to arrive and be handled, whatever it does.
  void Settle() {
    // The condition is never true, so the full 500 frames run. It serves tests which expect that
    // nothing happens and so have no event to wait for.
    FramesUntil([] { return false; }, 500);
  }

  // Reads one JSON value per line. A file that was never written gives an empty list, since the
  // first getline fails, so a test can ask for reports where none are expected.
  std::vector<host::Json> Stored(const std::string& file) const {
    std::vector<host::Json> lines;
    std::ifstream in(reports.Path() / file);
    for (std::string line; std::getline(in, line);) lines.push_back(host::ParseJson(line, file));
    return lines;
  }

  // Declared before the server, so it is destroyed after it and the directory outlasts the server
  // that writes there.
  testing_support::TempDir reports;
  std::unique_ptr<DataServer> server;
  ServiceSettings settings;
};

TEST_F(ServiceCallTest, ASignedCallIsAcceptedAndAnswered) {
  server->SetCountry("DE");
  server->SetRefreshDate("2026-12-01 00:00:00");
  const std::unique_ptr<Service> location = Load("LocationService");
  // The value holds a space, an ampersand, an equals sign, a hash sign and a non-ASCII letter, so
  // the call is accepted when both sides sign the same text despite the escaping on the way.
  location->SetQueryItem("appName", "Plumvale & Co = #1 é");
  const ServiceRequestInfo info = Call(*location);
  EXPECT_FALSE(info.Error.has_value()) << info.Error->ToString();
  EXPECT_EQ(info.Service, location.get());
  const host::Json reply = host::ParseJson(info.ResponseString, "reply");
  EXPECT_EQ(reply["status"], "ok");
  EXPECT_EQ(reply["result"]["countryCode"], "DE");
  EXPECT_EQ(reply["result"]["refreshDate"], "2026-12-01 00:00:00");
  EXPECT_EQ(info.ResponseData, info.ResponseString);
}

TEST_F(ServiceCallTest, TheRequestIsLoggedEscapedAndWithoutThePrivateKey) {
  const Brindle::BuildInfo::ScopedBuildKind development(true);  // debug lines are written
  const testing_support::LogRecorder log;
  const std::unique_ptr<Service> location = Load("LocationService");
  // An empty key would be found at position 0 of every message, and the search below would say
  // nothing about a leak.
  ASSERT_FALSE(location->AndroidHashCalculator.PrivateKey.empty());
  location->SetQueryItem("appName", "a b&c");
  Call(*location);
  Frames(2);  // messages reach subscribers with the next frame
  bool requestLogged = false;
  for (const host::LogMessage& message : log.Messages()) {
    EXPECT_EQ(message.text.find(location->AndroidHashCalculator.PrivateKey), std::string::npos)
        << message.text;
    // The value "a b&c" has to appear as a%20b%26c, with the public key after it because the items
    // are sorted by name.
    if (message.text.find("Requesting [POST]: " + location->Config.ToString() +
                          "/?appName=a%20b%26c&publicKey=") != std::string::npos)
      requestLogged = true;
  }
  EXPECT_TRUE(requestLogged);
}

TEST_F(ServiceCallTest, AWrongSignatureIsRefused) {
  const std::unique_ptr<Service> location = Load("LocationService");
  // Changes the key of this one service after loading, so the public key still matches and the
  // signature alone is wrong.
  location->AndroidHashCalculator.PrivateKey += "-not-the-servers";
  const ServiceRequestInfo info = Call(*location);
  ASSERT_TRUE(info.Error.has_value());
  EXPECT_EQ(info.Error->Code, 403);
  // The server did reply, with a status, so this does not count as a network error; compare the
  // timeout, where the code is 0 and the flag is set.
  EXPECT_FALSE(info.Error->isNetworkError);
  // The body still reaches the caller with the error.
  const std::optional<ServerError> error = ServerError::Create(info.ResponseString);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->Code, 403);
}

// Values with separators and non-ASCII text reach the server as written, in a form and in the
// address of a GET (whose signature the server checks over the decoded fields).
TEST_F(ServiceCallTest, ValuesArriveIntactByPostAndByGet) {
  // Besides the separators, the text has a two-byte character, a plus sign that a form decoder
  // could turn into a space, and a bare percent sign that could be taken for the start of an
  // escape.
  const std::string text = "a&b=c #d\xC3\xA9+%";
  const std::unique_ptr<Service> crashes = Load("SubmitCrashLogService");
  crashes->SetQueryItem("crashLog", text);
  const ServiceRequestInfo info = Call(*crashes);
  ASSERT_FALSE(info.Error.has_value()) << info.Error->ToString();
  const std::vector<host::Json> stored = Stored("crashes.jsonl");
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0]["crashLog"], text);
  EXPECT_FALSE(stored[0].contains("hash")) << "the signature is not part of the report";

  const std::unique_ptr<Service> location = Load("LocationService");
  location->SetQueryItem("appName", text);
  std::optional<HttpError> error;
  bool done = false;
  // The service supplies the address and the query here, and a bare request sends them, because
  // this half of the test needs GET.
  const auto request = HttpRequest::Create(5);
  request->Get(UrlComponents{location->Config.ToString(), location->GetQuery()},
               [&](HttpRequest&, const HttpResponse&, const std::optional<HttpError>& e) {
                 error = e;
                 done = true;
               });
  ASSERT_TRUE(FramesUntil([&] { return done; }));
  EXPECT_FALSE(error.has_value()) << error->ToString();
}

TEST_F(ServiceCallTest, AReportSentAgainIsStoredOnce) {
  const std::unique_ptr<Service> crashes = Load("SubmitCrashLogService");
  crashes->SetQueryItem("crashLog", "same text");
  Call(*crashes);
  Call(*crashes);
  crashes->SetQueryItem("crashLog", "another text");
  Call(*crashes);
  // Three requests arrive but two lines are stored: the server counts the repeated report and
  // answers it without writing it again.
  EXPECT_EQ(server->RequestCount("SubmitCrashLogService"), 3u);
  EXPECT_EQ(Stored("crashes.jsonl").size(), 2u);

  // A server started again over the same directory still knows the first report.
  server = std::make_unique<DataServer>(CONTENT, reports.Path());
  // The new server listens on a port of its own, so the address is renewed and the service loaded
  // again; the older one was set up for the former port.
  settings.RootUrl = "127.0.0.1:" + std::to_string(server->Start(0));
  const std::unique_ptr<Service> again = Load("SubmitCrashLogService");
  again->SetQueryItem("crashLog", "same text");
  Call(*again);
  EXPECT_EQ(Stored("crashes.jsonl").size(), 2u);
}

TEST_F(ServiceCallTest, ASingleExecutionServiceRefusesASecondCallUntilTheReply) {
  const std::unique_ptr<Service> location = Load("LocationService");
  location->MultipleExecution = false;
  int replies = 0;
  const auto count = [&](const ServiceRequestInfo&) { ++replies; };
  EXPECT_GE(location->Execute(count), 0);
  EXPECT_TRUE(location->IsRunning());
  // -1 marks the refusal. The handler given with it is dropped as well, which the reply count of 1
  // below confirms.
  EXPECT_EQ(location->Execute(count), -1);
  ASSERT_TRUE(FramesUntil([&] { return replies == 1; }));
  // Extra frames give a wrongly sent second call time to show up in either count.
  Frames(5);
  EXPECT_EQ(replies, 1);
  EXPECT_EQ(server->RequestCount("LocationService"), 1u);
  EXPECT_FALSE(location->IsRunning());

  EXPECT_GE(location->Execute(count), 0) << "accepted again after the reply";
  ASSERT_TRUE(FramesUntil([&] { return replies == 2; }));
  EXPECT_EQ(server->RequestCount("LocationService"), 2u);
}

TEST_F(ServiceCallTest, CallsOfAMultipleExecutionServiceOverlap) {
  const std::unique_ptr<Service> location = Load("LocationService");
  location->MultipleExecution = true;
  // Stalling holds both calls open. When the request count reaches 2 with neither answered, they
  // are known to overlap rather than follow each other.
  server->SetMode(DataServer::Mode::Stall);
  std::vector<int32_t> answered;
  const auto note = [&](const ServiceRequestInfo& info) { answered.push_back(info.RequestID); };
  const int32_t first = location->Execute(note);
  const int32_t second = location->Execute(note);
  EXPECT_NE(first, second);
  ASSERT_TRUE(FramesUntil([&] { return server->RequestCount("LocationService") == 2; }));
  // Leaving the stall mode lets the held calls be answered.
  server->SetMode(DataServer::Mode::Answer);
  ASSERT_TRUE(FramesUntil([&] { return answered.size() == 2; }));
  // Both IDs must come back once each, but the replies may arrive in either order.
  EXPECT_TRUE((answered == std::vector<int32_t>{first, second}) ||
              (answered == std::vector<int32_t>{second, first}));
}

TEST_F(ServiceCallTest, AStalledServerEndsInATimeout) {
  server->SetMode(DataServer::Mode::Stall);
  const std::unique_ptr<Service> location = Load("LocationService");
  location->Timeout = 1;
  location->MultipleExecution = false;
  const ServiceRequestInfo info = Call(*location);
  ASSERT_TRUE(info.Error.has_value());
  EXPECT_TRUE(info.Error->isNetworkError);
  // No HTTP status was received, so the code stays 0 and the flag tells this case from an error
  // sent by the server.
  EXPECT_EQ(info.Error->Code, 0);
  EXPECT_FALSE(info.Error->Message.empty());
  EXPECT_FALSE(location->IsRunning()) << "a timed-out call frees the service";
}

TEST_F(ServiceCallTest, AnErrorReplyReachesTheCallerAsText) {
  server->SetMode(DataServer::Mode::ErrorReply);
  // The temporary service lives to the end of this statement, long enough for Call to finish. The
  // Service pointer inside `info` must not be used after it.
  const ServiceRequestInfo info = Call(*Load("SubmitCrashLogService"));
  EXPECT_FALSE(info.Error.has_value()) << "the transfer itself succeeded";
  // The HTTP status reports success, so a caller that checks Error alone would miss this failure;
  // it has to parse the text too.
  const std::optional<ServerError> error = ServerError::Create(info.ResponseString);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->Code, 503);
  EXPECT_EQ(error->Message, "Service unavailable");
  EXPECT_TRUE(Stored("crashes.jsonl").empty());
}

TEST_F(ServiceCallTest, AFailingServerGivesAnHttpError) {
  server->SetMode(DataServer::Mode::Fail);
  const ServiceRequestInfo info = Call(*Load("SubmitErrorLogService"));
  ASSERT_TRUE(info.Error.has_value());
  EXPECT_EQ(info.Error->Code, 500);
  EXPECT_FALSE(info.Error->isNetworkError);
  // For an HTTP failure the message is the whole status line, not just its reason phrase.
  EXPECT_EQ(info.Error->Message, "HTTP/1.1 500 Internal Server Error");
}

TEST_F(ServiceCallTest, NoServerGivesANetworkError) {
  // The settings keep the port the server had, so the call goes to an address where nothing
  // listens any more.
  server->Stop();
  const ServiceRequestInfo info = Call(*Load("SubmitErrorLogService"));
  ASSERT_TRUE(info.Error.has_value());
  EXPECT_TRUE(info.Error->isNetworkError);
  EXPECT_EQ(info.Error->Code, 0);
}

TEST_F(ServiceCallTest, ACancelledRequestNeverCallsItsHandler) {
  server->SetMode(DataServer::Mode::Stall);
  const std::unique_ptr<Service> location = Load("LocationService");
  bool called = false;
  const auto request = HttpRequest::Create(5);
  request->Post(
      UrlComponents{location->Config.ToString(), location->GetQuery()},
      [&](HttpRequest&, const HttpResponse&, const std::optional<HttpError>&) { called = true; });
  EXPECT_TRUE(request->IsRunning());
  // Waits until the server holds the request, so that Cancel meets a call in flight and not one
  // still to be sent.
  ASSERT_TRUE(FramesUntil([&] { return server->RequestCount("LocationService") == 1; }));
  request->Cancel();
  EXPECT_FALSE(request->IsRunning());
  // Releases the held reply after the cancel; without this the handler would stay silent merely
  // because the server did.
  server->SetMode(DataServer::Mode::Answer);
  Settle();
  EXPECT_FALSE(called);
}

TEST_F(ServiceCallTest, ASecondPostOnARunningRequestIsIgnored) {
  const std::unique_ptr<Service> location = Load("LocationService");
  int calls = 0;
  const auto request = HttpRequest::Create(5);
  const UrlComponents components{location->Config.ToString(), location->GetQuery()};
  const auto handler = [&](HttpRequest&, const HttpResponse&, const std::optional<HttpError>&) {
    ++calls;
  };
  // No frame runs between the two posts, so the second meets a request that is still running. The
  // server's count of 1 shows that it was not queued for later either.
  request->Post(components, handler);
  request->Post(components, handler);
  ASSERT_TRUE(FramesUntil([&] { return calls == 1; }));
  Frames(5);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(server->RequestCount("LocationService"), 1u);
}

TEST_F(ServiceCallTest, AReplyAfterTheServiceIsGoneTouchesNothing) {
  server->SetMode(DataServer::Mode::Stall);
  std::unique_ptr<Service> location = Load("LocationService");
  bool called = false;
  location->Execute([&](const ServiceRequestInfo&) { called = true; });
  ASSERT_TRUE(FramesUntil([&] { return server->RequestCount("LocationService") == 1; }));
  // Destroys the service while the server holds its call. `called` lives on in the test, so a
  // handler that still ran would be noticed.
  location.reset();
  server->SetMode(DataServer::Mode::Answer);
  Settle();
  EXPECT_FALSE(called);
}

}  // namespace

namespace {

// What a developer does to a running server: tell it over HTTP how to answer.
TEST_F(ServiceCallTest, TheControlFormChangesTheAnswers) {
  // Posts the fields as they are, without keys or a hash, and waits for the reply. An empty result
  // means the server took the change; otherwise the caller gets the error with its status.
  const auto control = [&](std::vector<QueryItem> fields) {
    std::optional<HttpError> error;
    bool done = false;
    const auto request = HttpRequest::Create(5);
    request->Post(UrlComponents{"http://" + settings.RootUrl + "/control", Query(fields)},
                  [&](HttpRequest&, const HttpResponse&, const std::optional<HttpError>& e) {
                    error = e;
                    done = true;
                  });
    EXPECT_TRUE(FramesUntil([&] { return done; }));
    return error;
  };
  EXPECT_FALSE(control({{"mode", "error"}}).has_value());
  EXPECT_TRUE(ServerError::Create(Call(*Load("LocationService")).ResponseString).has_value());

  // One form may set several things: leaving the error mode and choosing the country both show in
  // the next reply.
  EXPECT_FALSE(control({{"mode", "answer"}, {"country", "FR"}}).has_value());
  const host::Json reply = host::ParseJson(Call(*Load("LocationService")).ResponseString, "reply");
  EXPECT_EQ(reply["result"]["countryCode"], "FR");

  // An unknown mode is answered with status 400, so the sender learns that the form was refused.
  const std::optional<HttpError> refused = control({{"mode", "sleepy"}});
  ASSERT_TRUE(refused.has_value());
  EXPECT_EQ(refused->Code, 400);
}

}  // namespace
