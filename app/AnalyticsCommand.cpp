#include "app/AnalyticsCommand.h"

#include <CLI/CLI.hpp>
#include <ostream>

#include "analytics/AnalyticsReport.h"

namespace plumvale {

AnalyticsCommand::AnalyticsCommand(CLI::App& app) {
  command_ = app.add_subcommand("analytics", "what the game reported to its analytics clients");
  command_->require_subcommand(1);
  report_ = command_->add_subcommand(
      "report", "sessions, levels started and won, where players give up, ads shown and failed");
  report_->add_flag("--csv", csv_, "print the per-level table as CSV");
}

bool AnalyticsCommand::Parsed() const {
  return command_->parsed();
}

int AnalyticsCommand::Run(const std::filesystem::path& dataDir, std::ostream& out,
                          std::ostream& err) const {
  Plumvale::AnalyticsReport::Read(dataDir).Print(out, csv_);
  return 0;
}

}  // namespace plumvale
