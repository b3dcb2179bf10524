#pragma once

#include <iosfwd>
#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace plumvale {

// `plumvale dataserver --port N [--dir D] [--mode M] [--country C] [--refresh-date T]`: the
// local data server (DataServer) on 127.0.0.1 until SIGINT or SIGTERM. Reports go to D
// (default: "dataserver" in the working directory). Prints the port it listens on; a port
// that cannot be bound gives exit code 1.
class DataServerCommand {
 public:
  // `contentDir` is the program's --content value, read when the command runs.
  DataServerCommand(CLI::App& app, const std::optional<std::string>& contentDir);

  bool Parsed() const;
  int Run(std::ostream& out, std::ostream& err) const;

 private:
  CLI::App* command_;
  const std::optional<std::string>& contentDir_;
  int port_ = 0;
  std::string directory_ = "dataserver";
  std::string mode_ = "answer";
  std::string country_ = "DE";
  std::string refreshDate_;
};

}  // namespace plumvale
