#pragma once

// A headless engine over a temporary data directory, for tests that need the frame loop.
//   class ScoreTest : public testing_support::EngineTest {};
//   TEST_F(ScoreTest, ...) { host::CreateObject("Board"); Frames(3); ... }
// A fixture that needs other settings overrides Config(); one that overrides SetUp calls
// EngineTest::SetUp() first. Anything a behaviour or routine points at must outlive the engine,
// which goes in TearDown: keep it in the fixture, not in the test body.

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/Audio.h"
#include "host/Engine.h"
#include "host/Log.h"
#include "host/backends/Backends.h"
#include "host/backends/headless/HeadlessAudio.h"
#include "support/TempDir.h"

namespace testing_support {

// Keeps every message the platform log delivers to its subscribers while the recorder lives.
// Messages written on other threads arrive with the next frame, as they do for any subscriber.
class LogRecorder {
 public:
  LogRecorder()
      : subscription_(host::Log::MessageReceived().Add(
            [this](const host::LogMessage& message) { messages_.push_back(message); })) {}
  ~LogRecorder() { host::Log::MessageReceived().Remove(subscription_); }
  LogRecorder(const LogRecorder&) = delete;
  LogRecorder& operator=(const LogRecorder&) = delete;

  const std::vector<host::LogMessage>& Messages() const { return messages_; }

  std::vector<host::LogMessage> AtLevel(host::LogLevel level) const {
    std::vector<host::LogMessage> found;
    for (const auto& m : messages_) {
      if (m.level == level) found.push_back(m);
    }
    return found;
  }

  size_t Count(host::LogLevel level) const { return AtLevel(level).size(); }

  // The first message at `level` whose text contains `part`, or null.
  const host::LogMessage* Find(host::LogLevel level, std::string_view part) const {
    for (const auto& m : messages_) {
      if (m.level == level && m.text.find(part) != std::string::npos) return &m;
    }
    return nullptr;
  }

  void Clear() { messages_.clear(); }

 private:
  std::vector<host::LogMessage> messages_;
  host::Subscription subscription_;
};

class EngineTest : public ::testing::Test {
 protected:
  static constexpr float FRAME = 1.0f / 60.0f;  // seconds of real time per frame

  void SetUp() override {
    engine = std::make_unique<host::Engine>(Config(), host::HeadlessBackends());
  }
  void TearDown() override { engine.reset(); }

  // What the engine is built with; a fixture overrides this to change a setting.
  virtual host::EngineConfig Config() const {
    return host::EngineConfig{.dataDir = dataDir.Path(), .seed = 12345};
  }

  // Runs `count` frames of 1/60 s each.
  void Frames(int count) { engine->RunFrames(count, FRAME); }
  // Whole frames covering `seconds` of game time.
  void Seconds(float seconds) { Frames(static_cast<int>(std::ceil(seconds / FRAME))); }
  // Runs frames until `done` holds (checked before each frame); false after `maxFrames`.
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 600) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      engine->RunFrame(FRAME);
    }
    return done();
  }
  // How often the clip of this name has started playing (the headless output records plays).
  size_t Plays(std::string_view clip) const {
    return dynamic_cast<host::HeadlessAudio&>(engine->GetAudio().Output()).PlayCount(clip);
  }

  TempDir dataDir;  // declared first: it outlives the engine
  LogRecorder logs;
  std::unique_ptr<host::Engine> engine;
};

}  // namespace testing_support
