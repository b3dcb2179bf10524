#pragma once

// What every fuzz target shares. A target takes the fuzzer's bytes as the text of one content
// file, puts it in place of that file in a private copy of the shipped content and reads it with
// the game's own loaders, as the game would:
//   extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
//     const auto file = fuzz::Content().Put("DataBases/Informations.json", data, size);
//     fuzz::Loads([&] { (void)Informations::FromFile(file); });
//     return 0;
//   }
// Bad content is expected to fail with one of the engine's errors (host::Error and its kinds:
// host::DataError naming the file and the member, ...). Anything else is a finding for libFuzzer:
// a crash, a sanitizer report, a leak, an exception of another type (uncaught, it ends the
// process through std::terminate), an allocation over the run's -malloc_limit_mb, a hang.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "host/Engine.h"
#include "host/Errors.h"
#include "host/Event.h"
#include "host/Log.h"
#include "host/TempDirectory.h"

namespace fuzz {

// A copy of the shipped content (data/) in a private scratch folder, made once per process and
// set as the content root of host::Resources; removed at exit (a crashed run leaves it under
// $TMPDIR, which scripts/fuzz points at a folder of its own).
class ScratchContent {
 public:
  ScratchContent();

  const std::filesystem::path& Root() const { return root_.Path(); }

  // Writes the input as the file `relative` of the copy; returns the file's path.
  std::filesystem::path Put(const std::string& relative, const uint8_t* data, size_t size);
  // As Put, for a file the game reads through host::Resources: also forgets every asset built
  // so far, so that the next load reads the input (see UseGameScenes).
  std::filesystem::path PutResource(const std::string& relative, const uint8_t* data, size_t size);

 private:
  host::TempDirectory root_;
};

// The process's scratch content; the first call also quiets the platform log's echo to standard
// error (PLUMVALE_LOG still chooses, when set), which would otherwise print every message of
// every input.
ScratchContent& Content();

// Runs `load` and tells whether the content loaded: false when it threw one of the engine's
// errors, the expected way for bad content to fail. Every other exception goes on to libFuzzer.
template <class F>
bool Loads(F&& load) {
  try {
    load();
    return true;
  } catch (const host::Error&) {
    return false;
  }
}

// Ends the run with a finding that is no crash of its own: prints `what` and aborts, which
// libFuzzer reports as a crash and saves the input of.
[[noreturn]] void Finding(std::string_view what);

// Watches the frame loop's exception boundary (every exception it catches is logged at
// exception level) while it lives. The boundary keeps a faulty callback from ending the game,
// so a fault there would pass unseen: an exception outside the engine's errors is a finding.
// The boundary writes such an exception as "TYPE: what" (a qualified type name, the standard
// library's and the JSON library's all are) or "unknown exception", and an engine error as
// its message alone, which starts with a file or a sentence, never with "NAME::NAME: ".
class BoundaryWatch {
 public:
  BoundaryWatch();
  ~BoundaryWatch();
  BoundaryWatch(const BoundaryWatch&) = delete;
  BoundaryWatch& operator=(const BoundaryWatch&) = delete;

  // Engine errors the boundary caught so far (bad content that a scene builder refused).
  size_t EngineErrors() const { return engineErrors_; }

  // Whether a logged exception text names a type outside the engine's errors.
  static bool IsForeign(std::string_view text);

 private:
  host::Subscription subscription_;
  size_t engineErrors_ = 0;
};

// Readies `engine` to boot the game as the program does: the game's scenes registered in its
// scene loader, and a catalogue of one level without item kinds. The targets that boot the game
// read their input through host::Resources, whose cache they clear for every input
// (PutResource); an item kind's prefab, made once per process, keeps a reference into that cache
// (to its template), so no item may be built in such a process.
void UseGameScenes(host::Engine& engine);

// A headless engine over a data directory of its own, for one input: its preference store
// starts empty and is thrown away with it.
class HeadlessEngine {
 public:
  HeadlessEngine();
  ~HeadlessEngine();
  HeadlessEngine(const HeadlessEngine&) = delete;
  HeadlessEngine& operator=(const HeadlessEngine&) = delete;

  host::Engine& operator*() { return *engine_; }
  host::Engine* operator->() { return engine_.get(); }

  // `count` frames of 1/60 s.
  void Frames(int count);

 private:
  host::TempDirectory dataDir_;  // declared first: it outlives the engine
  std::unique_ptr<host::Engine> engine_;
};

}  // namespace fuzz
