/*
 * Runs the local data server as a subcommand from start to signal. The constructor binds the
 * options to members, the parser fills them, and Run, called after parsing, turns them into a
 * server that works on its own threads while this thread sleeps until SIGINT or SIGTERM.
 */
#include "app/DataServerCommand.h"

#include <signal.h>
#include <CLI/CLI.hpp>

#include <ostream>

#include "app/DataServer.h"
#include "host/DataDir.h"

namespace plumvale {

DataServerCommand::DataServerCommand(CLI::App& app, const std::optional<std::string>& contentDir)
    : contentDir_(contentDir) {
  // The options write straight into the members, so this object must stay at its address until
  // parsing is over.
  command_ = app.add_subcommand("dataserver",
                                "a local data server for the game's reports and country look-up");
  command_->add_option("--port", port_, "port on 127.0.0.1 (0: a free one)")->required();
  command_->add_option("--dir", directory_, "directory of the stored reports")
      ->capture_default_str();
  command_
      ->add_option("--mode", mode_,
                   "answer | fail (500) | stall (no reply) | error (an Error:: reply); "
                   "POST /control mode=... changes it while running")
      ->capture_default_str();
  command_->add_option("--country", country_, "the country code of the look-up")
      ->capture_default_str();
  command_->add_option("--refresh-date", refreshDate_,
                       "the look-up's refresh date (default: the time of the reply)");
}

bool DataServerCommand::Parsed() const {
  return command_->parsed();
}

int DataServerCommand::Run(std::ostream& out, std::ostream& err) const {
  const std::filesystem::path content = host::ResolveContentDir(
      contentDir_ ? std::optional<std::filesystem::path>(*contentDir_) : std::nullopt);
  // An unknown mode throws here, before signals are blocked or a server exists, and passes to the
  // caller.
  const DataServer::Mode mode = DataServer::ParseMode(mode_);
  // The server's threads inherit the mask, so the signals reach the wait below only.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  DataServer server(content, directory_);
  server.SetMode(mode);
  server.SetCountry(country_);
  server.SetRefreshDate(refreshDate_);
  try {
    server.Start(port_);
  } catch (const std::exception& e) {
    err << e.what() << '\n';
    return 1;
  }
  // The flush lets a program reading this through a pipe learn the port before the wait begins.
  out << "dataserver: listening on 127.0.0.1:" << server.Port() << ", reports in " << directory_
      << std::endl;
  int received = 0;
  // sigwait takes a pending signal, so one that arrived during start-up still ends the run.
  sigwait(&signals, &received);
  server.Stop();
  return 0;
}

}  // namespace plumvale
