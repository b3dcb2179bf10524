#pragma once

// A headless engine with the service layer started as the program starts it: the dispatcher's
// main thread is the test's, its queue runs every frame, and the run-wide object carries the
// game's context.

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "host/Engine.h"
#include "services/GlobalContext.h"
#include "services/ServiceStartup.h"
#include "support/EngineFixture.h"

namespace testing_support {

class ServicesTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    services = std::make_unique<Brindle::ServiceStartup>(*engine);
  }
  void TearDown() override {
    services.reset();
    EngineTest::TearDown();
  }

  // Runs frames until `done` holds, sleeping a little between them so workers get on; false
  // after `attempts` frames (a guard against a hang, not a measure of time).
  bool FramesUntil(const std::function<bool()>& done, int attempts = 20000) {
    for (int i = 0; i < attempts; ++i) {
      if (done()) return true;
      engine->RunFrame(FRAME);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return done();
  }

  std::unique_ptr<Brindle::ServiceStartup> services;
};

}  // namespace testing_support
