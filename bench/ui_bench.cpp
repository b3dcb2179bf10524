// The UI pass of one frame (layout of every rectangle, and on press frames the hit test) over a
// menu-like tree: pages of panels of buttons with an image and a label each. Three figures per
// size: a frame with the pointer up, a frame with it held, and the frame it goes down.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "host/Button.h"
#include "host/Canvas.h"
#include "host/Engine.h"
#include "host/Input.h"
#include "host/RectTransform.h"
#include "host/ScriptedPointer.h"
#include "host/TempDirectory.h"
#include "host/UI.h"
#include "host/UIImage.h"
#include "host/UIText.h"
#include "host/World.h"
#include "host/backends/Backends.h"

namespace {

using TempFolder = host::TempDirectory;

// `pages` full-screen pages of 5 panels of 3 buttons (image, button, label): 36 objects a page.
void BuildMenu(int pages) {
  auto& root = host::CreateObject("Canvas");
  root.AddComponent<host::Canvas>();
  for (int i = 0; i < pages; ++i) {
    auto& page = host::CreateObject("Page", &root.GetTransform());
    page.AddComponent<host::RectTransform>(
        host::RectTransformDef{.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}});
    for (int j = 0; j < 5; ++j) {
      auto& panel = host::CreateObject("Panel", &page.GetTransform());
      panel.AddComponent<host::RectTransform>(host::RectTransformDef{
          .anchoredPosition = {0, 300.0f * static_cast<float>(j - 2)}, .sizeDelta = {900, 260}});
      panel.AddComponent<host::UIImage>(host::UIImageDef{.sprite = "panel"});
      for (int k = 0; k < 3; ++k) {
        auto& button = host::CreateObject("Button", &panel.GetTransform());
        button.AddComponent<host::RectTransform>(host::RectTransformDef{
            .anchoredPosition = {280.0f * static_cast<float>(k - 1), 0}, .sizeDelta = {240, 200}});
        button.AddComponent<host::UIImage>(host::UIImageDef{.sprite = "button"});
        button.AddComponent<host::Button>();
        auto& label = host::CreateObject("Label", &button.GetTransform());
        label.AddComponent<host::UIText>(host::UITextDef{.text = "Play"});
      }
    }
  }
}

enum class Pointer { Up, Held, GoesDown };

void UIPass(benchmark::State& state, Pointer pointer) {
  TempFolder folder;
  host::Engine engine(host::EngineConfig{.dataDir = folder.Path(), .seed = 1},
                      host::HeadlessBackends());
  BuildMenu(static_cast<int>(state.range(0)));
  engine.RunFrames(2);
  host::UIState& ui = engine.GetUI();
  host::InputState& input = engine.GetInput();
  host::ScriptedPointer& script = *input.Scripted();
  const host::Vec2 onAButton{540 + 280, 960};
  if (pointer == Pointer::Held) {
    script.Press(onAButton);
    input.Poll();
    ui.Update(input);
    script.Idle();
    input.Poll();  // held from now on: no more events
  }
  for (auto _ : state) {
    if (pointer == Pointer::GoesDown) {
      state.PauseTiming();
      script.Release().Press(onAButton);
      input.Poll();
      ui.Update(input);
      input.Poll();
      state.ResumeTiming();
    }
    ui.Update(input);
  }
  state.counters["objects"] = static_cast<double>(engine.GetWorld().ObjectCount());
}

void BM_UIPassPointerUp(benchmark::State& state) {
  UIPass(state, Pointer::Up);
}
void BM_UIPassPointerHeld(benchmark::State& state) {
  UIPass(state, Pointer::Held);
}
void BM_UIPassPointerGoesDown(benchmark::State& state) {
  UIPass(state, Pointer::GoesDown);
}

BENCHMARK(BM_UIPassPointerUp)->Arg(2)->Arg(10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UIPassPointerHeld)->Arg(2)->Arg(10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UIPassPointerGoesDown)->Arg(2)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
