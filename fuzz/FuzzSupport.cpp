/*
 * Sets up what the fuzz targets run on and reports what they find. Content builds the scratch copy
 * once and points host::Resources at it; inputs then overwrite files in that copy, so a file
 * written for one input stays until the next write to it. HeadlessEngine asks for the content
 * before it builds its engine. BoundaryWatch listens to the log and, like a failed write, ends the
 * process through Finding.
 */
#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "app/GameScenes.h"
#include "core/LevelDataBase.h"
#include "host/Resources.h"
#include "host/backends/Backends.h"

namespace fuzz {

namespace {
constexpr int LOG_ECHO_NONE = 4;  // above every level: nothing is echoed
}  // namespace

ScratchContent::ScratchContent() : root_("plumvale-fuzz-content") {
  std::filesystem::copy(PLUMVALE_DEFAULT_CONTENT_DIR, root_.Path(),
                        std::filesystem::copy_options::recursive);
  host::Resources::SetContentRoot(root_.Path());
}

std::filesystem::path ScratchContent::Put(const std::string& relative, const uint8_t* data,
                                          size_t size) {
  const std::filesystem::path file = root_.Path() / relative;
  // A plain write, not the engine's atomic replace: nothing reads the file meanwhile, and a
  // disk flush per input would cost more than the load.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  // Closing flushes what the stream still buffers, so the check below also sees a failure that
  // write itself had not met yet.
  out.close();
  if (!out) Finding("cannot write the scratch content file " + file.string());
  return file;
}

std::filesystem::path ScratchContent::PutResource(const std::string& relative, const uint8_t* data,
                                                  size_t size) {
  const std::filesystem::path file = Put(relative, data, size);
  host::Resources::ClearCache();
  return file;
}

ScratchContent& Content() {
  static ScratchContent content = [] {
    if (std::getenv("PLUMVALE_LOG") == nullptr) host::Log::SetEchoLevel(LOG_ECHO_NONE);
    return ScratchContent();
  }();
  return content;
}

void Finding(std::string_view what) {
  std::fprintf(stderr, "==fuzz== finding: %.*s\n", static_cast<int>(what.size()), what.data());
  // Flushed by hand, since abort need not flush open streams.
  std::fflush(stderr);
  std::abort();
}

BoundaryWatch::BoundaryWatch()
    : subscription_(host::Log::MessageReceived().Add([this](const host::LogMessage& message) {
        if (message.level != host::LogLevel::Exception) return;
        if (IsForeign(message.text)) {
          Finding("the frame loop caught an exception outside the engine's errors: " +
                  message.text + "\n" + message.stackTrace);
        }
        ++engineErrors_;
      })) {}

BoundaryWatch::~BoundaryWatch() {
  // The handler captures this, so it must not stay subscribed once the watch is gone.
  host::Log::MessageReceived().Remove(subscription_);
}

bool BoundaryWatch::IsForeign(std::string_view text) {
  if (text.rfind("unknown exception", 0) == 0) return true;
  const size_t colon = text.find(": ");
  if (colon == std::string_view::npos) return false;
  const std::string_view type = text.substr(0, colon);
  // "std::out_of_range: key" gives the type "std::out_of_range" and is foreign. "data/a.json: bad"
  // has no "::", and a sentence such as "no std::x here: y" has spaces before its colon, so both
  // count as engine errors.
  return type.find("::") != std::string_view::npos &&
         type.find_first_of(" /") == std::string_view::npos;
}

void UseGameScenes(host::Engine& engine) {
  plumvale::RegisterGameScenes(engine.Scenes());
  auto catalogue = std::make_unique<LevelDataBase>();
  catalogue->Levels.push_back(LevelDataBase::Level{.Name = "Level 1"});
  LevelDataBase::SetInstanceForTests(std::move(catalogue));
}

HeadlessEngine::HeadlessEngine() : dataDir_("plumvale-fuzz-data") {
  (void)Content();
  engine_ = std::make_unique<host::Engine>(
      host::EngineConfig{.dataDir = dataDir_.Path(),
                         .seed = 1,
                         .workerThreads = 1,
                         .prefsDurability = host::PrefDurability::ThrowAway},
      host::HeadlessBackends());
}

HeadlessEngine::~HeadlessEngine() = default;

void HeadlessEngine::Frames(int count) {
  engine_->RunFrames(count, 1.0f / 60.0f);
}

}  // namespace fuzz
