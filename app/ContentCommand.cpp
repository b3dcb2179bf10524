/*
 * Registers the content subcommand with CLI11 and, once the command line is parsed, turns the
 * report of the content check into output and an exit code. The --content value is held by
 * reference, so the caller's optional must outlive this object.
 */
#include "app/ContentCommand.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <ostream>

#include "app/ContentCheck.h"
#include "host/DataDir.h"

namespace plumvale {

ContentCommand::ContentCommand(CLI::App& app, const std::optional<std::string>& contentDir)
    : contentDir_(contentDir) {
  content_ = app.add_subcommand("content", "checks over the authored data");
  // CLI11 refuses a bare "content"; as validate is the sole choice below it, Run need not ask
  // which one was given.
  content_->require_subcommand(1);
  content_->add_subcommand("validate",
                           "read every content file the game reads: catalogue, economy table, "
                           "item recipes, scene values, animation controllers");
}

bool ContentCommand::Parsed() const {
  return content_->parsed();
}

int ContentCommand::Run(std::ostream& out, std::ostream& err) const {
  const std::filesystem::path root = host::ResolveContentDir(
      contentDir_ ? std::optional<std::filesystem::path>(*contentDir_) : std::nullopt);
  const ContentReport report = CheckContent(root);
  for (const std::string& problem : report.problems) err << problem << '\n';
  if (!report.problems.empty()) return 1;
  out << "ok: " << report.levels << " levels, " << report.itemKinds << " item kinds, "
      << report.scenes << " scenes, " << report.controllers << " animation controllers\n";
  return 0;
}

}  // namespace plumvale
