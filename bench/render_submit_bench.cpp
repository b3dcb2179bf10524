// What the desktop renderer costs the main thread to submit a frame of a full board: 300 items
// of 30 kinds resting in a pile, the board, a canvas of counters, buttons and texts, one item
// outlined and a puff playing. Figures: gathering the draw list from the world (pure CPU), and
// the whole Render call (gathering, batching and instance uploads, every draw call, the UI)
// without the wait for the display. Needs a display: run it under xvfb-run. With Mesa's
// software renderer the driver shades vertices on the calling thread, which a graphics card
// does elsewhere; GALLIUM_NOOP=1 swaps in Mesa's no-op driver so that Render measures the
// submission alone:
//   GALLIUM_NOOP=1 xvfb-run -a build/release/bench/render_submit_bench
// `--png FILE` writes the scene's picture instead (a look at what is measured).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/ItemTemplate.h"
#include "host/Button.h"
#include "host/Camera.h"
#include "host/Canvas.h"
#include "host/Collider.h"
#include "host/DataDir.h"
#include "host/Engine.h"
#include "host/MeshBuilder.h"
#include "host/MeshRenderer.h"
#include "host/Outline.h"
#include "host/ParticleSystem.h"
#include "host/Random.h"
#include "host/RectTransform.h"
#include "host/Resources.h"
#include "host/Rigidbody.h"
#include "host/SceneObject.h"
#include "host/TempDirectory.h"
#include "host/Time.h"
#include "host/UIImage.h"
#include "host/UIText.h"
#include "host/World.h"
#include "host/backends/Backends.h"
#include "host/backends/sdl_gl/Desktop.h"
#include "host/backends/sdl_gl/DrawList.h"
#include "host/backends/sdl_gl/GlRenderer.h"

namespace {

// Items are numbered 0 to 299, and the number sets the kind, the starting height and which one is
// held: the last is outlined and kept out of the fall, so 299 items make the pile.
constexpr int ITEMS = 300;
// An upper limit, not a promise: with fewer item files than this, Build uses as many kinds as it
// finds. With all 30 there are 10 items of each.
constexpr int KINDS = 30;

using TempFolder = host::TempDirectory;

// Creates a child of `parent` with its rectangle already attached and returns it, so a caller can
// chain a visual component onto it or use it as the parent of further elements.
host::SceneObject& Ui(host::SceneObject& parent, const char* name, host::RectTransformDef rect) {
  auto& o = host::CreateObject(name, &parent.GetTransform());
  o.AddComponent<host::RectTransform>(rect);
  return o;
}

void Label(host::SceneObject& parent, const std::string& text, float size, host::Color color,
           host::RectTransformDef rect,
           host::TextAnchor alignment = host::TextAnchor::MiddleCenter) {
  Ui(parent, "Label", rect)
      .AddComponent<host::UIText>(
          host::UITextDef{.text = text, .fontSize = size, .color = color, .alignment = alignment});
}

// The sprite's name also serves as the object's name. The tint defaults to white.
void Icon(host::SceneObject& parent, const char* sprite, host::RectTransformDef rect,
          host::Color color = host::Color::White()) {
  Ui(parent, sprite, rect)
      .AddComponent<host::UIImage>(host::UIImageDef{.sprite = sprite, .color = color});
}

// A play screen's canvas: the top bar (coins, level, clock, pause), a progress bar, the
// power-up buttons, a hint bubble and the tutorial hand.
void BuildCanvas() {
  // Adds the whole canvas to the current world, so it is called from Build, once the engine
  // exists.
  auto& canvas = host::CreateObject("Canvas");
  canvas.AddComponent<host::Canvas>();
  const host::Color white = host::Color::White();
  const host::Color ink{0.20f, 0.22f, 0.32f, 1.0f};
  // Top bar.
  auto& bar = Ui(canvas, "TopBar",
                 {.anchorMin = {0, 1},
                  .anchorMax = {1, 1},
                  .pivot = {0.5f, 1},
                  .anchoredPosition = {0, -40},
                  .sizeDelta = {-60, 150}});
  auto& coins = Ui(bar, "Coins",
                   {.anchorMin = {0, 0.5f},
                    .anchorMax = {0, 0.5f},
                    .pivot = {0, 0.5f},
                    .anchoredPosition = {0, 0},
                    .sizeDelta = {300, 110}});
  coins.AddComponent<host::UIImage>(
      host::UIImageDef{.sprite = "panel", .color = {0.18f, 0.2f, 0.3f, 0.55f}});
  Icon(coins, "coin",
       {.anchorMin = {0, 0.5f},
        .anchorMax = {0, 0.5f},
        .anchoredPosition = {55, 0},
        .sizeDelta = {100, 100}});
  // Stretched over the panel but 100 units narrower and moved 50 to the right: 200 of the panel's
  // 300 units are left for the text, clear of the coin at the left edge.
  Label(coins, "1 250", 64, white,
        {.anchorMin = {0, 0},
         .anchorMax = {1, 1},
         .anchoredPosition = {50, 0},
         .sizeDelta = {-100, 0}});
  auto& clock = Ui(bar, "Clock",
                   {.anchorMin = {0.5f, 0.5f}, .anchorMax = {0.5f, 0.5f}, .sizeDelta = {300, 120}});
  clock.AddComponent<host::UIImage>(
      host::UIImageDef{.sprite = "panel", .color = {1.0f, 1.0f, 1.0f, 0.92f}});
  Icon(clock, "clock",
       {.anchorMin = {0, 0.5f},
        .anchorMax = {0, 0.5f},
        .anchoredPosition = {60, 0},
        .sizeDelta = {84, 84}});
  // The same layout as the coin counter: 300 - 90 = 210 units for the text, moved 40 to the right
  // of the clock icon.
  Label(clock, "01:28", 72, ink,
        {.anchorMin = {0, 0},
         .anchorMax = {1, 1},
         .anchoredPosition = {40, 0},
         .sizeDelta = {-90, 0}});
  auto& pause = Ui(bar, "Pause",
                   {.anchorMin = {1, 0.5f},
                    .anchorMax = {1, 0.5f},
                    .pivot = {1, 0.5f},
                    .sizeDelta = {130, 130}});
  pause.AddComponent<host::UIImage>(
      host::UIImageDef{.sprite = "button", .color = {0.35f, 0.62f, 0.98f, 1}});
  pause.AddComponent<host::Button>();
  Icon(pause, "pause", {.anchoredPosition = {0, 5}, .sizeDelta = {70, 70}});
  Label(canvas, "Level 12", 60, white,
        {.anchorMin = {0.5f, 1},
         .anchorMax = {0.5f, 1},
         .anchoredPosition = {0, -250},
         .sizeDelta = {600, 80}});
  // Progress toward the three stars.
  auto& progress = Ui(canvas, "Progress",
                      {.anchorMin = {0.5f, 1},
                       .anchorMax = {0.5f, 1},
                       .anchoredPosition = {0, -330},
                       .sizeDelta = {700, 44}});
  progress.AddComponent<host::UIImage>(host::UIImageDef{.sprite = "bar", .color = white});
  // Stretched over the bar and 16 units smaller each way, so 684 by 28 inside the bar's 700 by 44.
  // At 0.62 the filled part is about 424 units long and ends just short of the second star.
  Ui(progress, "Fill", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {-16, -16}})
      .AddComponent<host::UIImage>(host::UIImageDef{.sprite = "",
                                                    .color = {0.45f, 0.85f, 0.35f, 1},
                                                    .type = host::ImageType::Filled,
                                                    .fillMethod = host::FillMethod::Horizontal,
                                                    .fillAmount = 0.62f});
  // The stars' anchors fall at 0.30, 0.63 and 0.96 of the bar's width, which is 210, 441 and 672
  // units along its 700. Only the first is white, as reached; the other two are grey.
  for (int i = 0; i < 3; ++i) {
    Icon(progress, "star",
         {.anchorMin = {0.33f * (i + 1) - 0.03f, 0.5f},
          .anchorMax = {0.33f * (i + 1) - 0.03f, 0.5f},
          .sizeDelta = {80, 80}},
         i < 1 ? white : host::Color{0.6f, 0.6f, 0.65f, 1});
  }
  // Power-ups at the bottom.
  const char* powers[] = {"lamp", "tornado", "hint"};
  // The index chooses everything that differs between the two buttons: side (160 units left or
  // right of the middle), colour, icon, badge text and whether the button can be pressed.
  for (int i = 0; i < 2; ++i) {
    auto& b = Ui(canvas, "PowerUp",
                 {.anchorMin = {0.5f, 0},
                  .anchorMax = {0.5f, 0},
                  .anchoredPosition = {i == 0 ? -160.0f : 160.0f, 150},
                  .sizeDelta = {200, 200}});
    b.AddComponent<host::UIImage>(
        host::UIImageDef{.sprite = "button",
                         .color = i == 0 ? host::Color{1.0f, 0.74f, 0.25f, 1}
                                         : host::Color{0.55f, 0.45f, 0.95f, 1}});
    // The first button, with a count of 3 on its badge, is interactable; the second, with the "+",
    // is not.
    b.AddComponent<host::Button>(host::ButtonDef{.interactable = i == 0});
    Icon(b, powers[i], {.anchoredPosition = {0, 8}, .sizeDelta = {140, 140}});
    auto& badge = Ui(b, "Badge",
                     {.anchorMin = {1, 1},
                      .anchorMax = {1, 1},
                      .anchoredPosition = {-20, -20},
                      .sizeDelta = {70, 70}});
    badge.AddComponent<host::UIImage>(
        host::UIImageDef{.sprite = "circle", .color = {0.95f, 0.3f, 0.35f, 1}});
    Label(badge, i == 0 ? "3" : "+", 50, white,
          {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}});
  }
  // A hint bubble with wrapped text, and the hand pointing at the pile.
  auto& bubble = Ui(canvas, "Bubble",
                    {.anchorMin = {0.5f, 0.5f},
                     .anchorMax = {0.5f, 0.5f},
                     .anchoredPosition = {0, -330},
                     .sizeDelta = {760, 170}});
  bubble.AddComponent<host::UIImage>(
      host::UIImageDef{.sprite = "panel", .color = {1, 1, 1, 0.95f}});
  Label(bubble, "Tap three of a kind to clear them from the bar!", 46, ink,
        {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {-60, -20}});
  Icon(canvas, "hand",
       {.anchorMin = {0.5f, 0.5f},
        .anchorMax = {0.5f, 0.5f},
        .anchoredPosition = {180, -80},
        .sizeDelta = {150, 150}});
  const char* icons[] = {"lock",  "tick",  "arrow", "settings", "close", "plus",
                         "heart", "music", "sound", "home",     "retry", "play"};
  // The bound must match the number of names in `icons`. The row's centres run from x = 60 to 60 +
  // 80 * 11 = 940, and a 70-unit icon on an 80-unit step leaves gaps of 10. Each icon has its own
  // sprite and its own tint, red rising from 0.3 to 0.85 while blue falls from 0.9 to 0.35.
  for (int i = 0; i < 12; ++i) {
    Icon(canvas, icons[i],
         {.anchorMin = {0, 0},
          .anchorMax = {0, 0},
          .anchoredPosition = {60.0f + 80.0f * i, 330},
          .sizeDelta = {70, 70}},
         host::Color{0.3f + 0.05f * i, 0.5f, 0.9f - 0.05f * i, 1});
  }
}

// Owns everything a measurement needs: the data folder, the engine and the desktop whose renderer
// draws the engine's world. The folder is declared first, so it is destroyed last, after the
// engine that was given its path.
struct Scene {
  TempFolder data;
  std::unique_ptr<host::Engine> engine;
  std::unique_ptr<host::Desktop> desktop;

  // Throws host::DesktopUnavailable when there is no display to open; both places that make a
  // Scene catch it.
  explicit Scene(int width, int height) {
    host::Resources::SetContentRoot(host::ResolveContentDir(std::nullopt));
    // Made before the engine, which takes its backends from it.
    desktop = std::make_unique<host::Desktop>(
        host::DesktopDef{.width = width, .height = height, .offscreen = true, .audio = false});
    // The screen size repeats the desktop's, so layout and picture agree, and the fixed seed keeps
    // runs comparable.
    engine = std::make_unique<host::Engine>(
        host::EngineConfig{
            .dataDir = data.Path(), .seed = 99, .screenWidth = width, .screenHeight = height},
        host::WithHeadlessDefaults(desktop->TakeBackends()));
    // Must come after the engine is made: the objects go into the world that the benchmarks later
    // read through GetWorld.
    Build();
    // The benchmarks never run a frame themselves, so the state reached here is the one every
    // iteration gathers or renders.
    engine->RunFrames(150);  // the pile falls and settles
  }
  // Left to themselves the members would go in reverse order of declaration, the desktop before
  // the engine. The explicit resets turn that round.
  ~Scene() {
    engine.reset();  // before the window: its renderer draws on the window's context
    desktop.reset();
  }

  void Build() {
    auto& cameraObject = host::CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.GetTransform().SetPosition({0, 17, -12});
    cameraObject.GetTransform().SetRotation(host::EulerDegrees(58, 0, 0));
    cameraObject.AddComponent<host::Camera>(
        host::CameraDef{.fieldOfView = 50, .background = {0.93f, 0.86f, 0.72f, 1}});
    auto& ground = host::CreateObject("Board");
    // The box is 1 unit thick, so a centre at -0.5 puts its top face at y = 0.
    ground.GetTransform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<host::BoxCollider>(host::BoxColliderDef{.size = {40, 1, 60}});
    ground.AddComponent<host::MeshRenderer>(
        host::MeshRendererDef{.mesh = host::MeshBuilder::Share(host::MeshBuilder::Box({40, 1, 60})),
                              .color = {0.93f, 0.86f, 0.72f, 1}});
    // The walls have colliders but no renderer: they hold the pile together and add no mesh to the
    // draw list. Being 1 thick, they have inner faces at x = -6.5 and 6.5, half a unit outside the
    // range of the items' starting points.
    for (float x : {-7.0f, 7.0f}) {
      auto& wall = host::CreateObject("Wall");
      wall.GetTransform().SetPosition({x, 5, 0});
      wall.AddComponent<host::BoxCollider>(host::BoxColliderDef{.size = {1, 10, 60}});
    }
    // Inner faces at z = -3.5 and 9.5, again half a unit beyond the starting range of -3 to 9.
    for (float z : {-4.0f, 10.0f}) {
      auto& wall = host::CreateObject("Wall");
      wall.GetTransform().SetPosition({0, 5, z});
      wall.AddComponent<host::BoxCollider>(host::BoxColliderDef{.size = {40, 10, 1}});
    }
    std::vector<std::string> kinds;
    for (const auto& entry :
         std::filesystem::directory_iterator(host::ResolveContentDir(std::nullopt) / "items")) {
      if (entry.path().extension() == ".json") kinds.push_back(entry.path().stem().string());
    }
    // A directory is listed in no particular order, so without the sort the kinds kept below, and
    // the item each index gets, could differ between machines.
    std::sort(kinds.begin(), kinds.end());
    // Taking the smaller number means resize only ever cuts: 40 files become the first 30 by name,
    // while 12 stay 12 instead of being padded with empty names.
    kinds.resize(std::min<size_t>(kinds.size(), KINDS));
    // A fixed seed gives the same drop each time. Adding or removing a Range call in the loop
    // shifts all later values and so changes the pile being measured.
    host::Random rng(7);
    for (int i = 0; i < ITEMS; ++i) {
      // Kinds are dealt in turn: with 30 of them, items 0, 30, 60 and so on are of the same kind.
      const ItemTemplate& kind = ItemTemplate::Load(kinds[static_cast<size_t>(i) % kinds.size()]);
      // One mesh per kind name, built when first needed and then shared by every item of that
      // kind, which gives the renderer repeated meshes to batch. Being static, the map also serves
      // any later Scene in the process.
      static std::map<std::string, host::MeshPtr> meshes;
      host::MeshPtr& mesh = meshes[kind.Name];
      if (!mesh) mesh = host::MeshBuilder::Share(kind.BuildMesh(), kind.Name);
      auto& item = host::CreateObject(kind.Name);
      // Each item starts 0.25 higher than the one before, from y = 1 up to 75.75, so that they
      // rain down instead of all starting inside one another.
      item.GetTransform().SetPosition(
          {rng.Range(-6.0f, 6.0f), 1.0f + 0.25f * i, rng.Range(-3.0f, 9.0f)});
      item.GetTransform().SetRotation(
          host::EulerDegrees(rng.Range(0.0f, 360.0f), rng.Range(0.0f, 360.0f), 0));
      item.GetTransform().SetLocalScale(host::Vec3(kind.Scale));
      item.AddComponent<host::MeshRenderer>(host::MeshRendererDef{.mesh = mesh});
      item.AddComponent<host::SphereCollider>(host::SphereColliderDef{.radius = 0.4f});
      item.AddComponent<host::Rigidbody>(host::RigidbodyDef{.mass = kind.Mass, .drag = kind.Drag});
      // Kinematic, so gravity and the pile do not move it while the other items settle, and the
      // outlined item is in the same place in every run.
      if (i == ITEMS - 1) {  // held up by the pointer, as a grabbed item is
        item.GetTransform().SetPosition({0.5f, 3.0f, 1.0f});
        item.GetComponent<host::Rigidbody>()->SetIsKinematic(true);
        item.AddComponent<host::Outline>(host::OutlineDef{.color = {1, 1, 1, 1}, .width = 8});
      }
    }
    // Looping matters here: a single one-second puff could be over before measuring starts. A rate
    // of 30 per second with a 0.8 s lifetime sustains about 24 particles, apart from the burst.
    auto& puff = host::CreateObject("Puff");
    puff.GetTransform().SetPosition({3, 1.5f, -1});
    puff.AddComponent<host::ParticleSystem>(host::ParticleSystemDef{.duration = 1,
                                                                    .lifetime = 0.8f,
                                                                    .loop = true,
                                                                    .burst = 12,
                                                                    .rate = 30,
                                                                    .speed = 3,
                                                                    .size = 0.5f});
    puff.GetComponent<host::ParticleSystem>()->Play();
    BuildCanvas();
  }
};

// Returns the holder itself by reference, so that Get can fill it and main can empty it before the
// process ends.
std::unique_ptr<Scene>& Shared() {
  static std::unique_ptr<Scene> scene;
  return scene;
}

// Builds the scene at the first call and hands the same one to later benchmarks, so the settling
// is paid for once and outside the timed loops. Without a display it marks the benchmark as
// skipped and returns null, and the caller must return at once.
Scene* Get(benchmark::State& state) {
  try {
    // The holder is assigned only after the constructor succeeds; if it throws, the holder stays
    // empty and the next benchmark tries again.
    if (!Shared()) Shared() = std::make_unique<Scene>(1080, 1920);
  } catch (const host::DesktopUnavailable& e) {
    state.SkipWithError(e.what());
    return nullptr;
  }
  return Shared().get();
}

// The list lives outside the loop so that its storage can be reused from one iteration to the
// next. The counters are read once, after the timing.
void BM_GatherDraws(benchmark::State& state) {
  Scene* scene = Get(state);
  if (scene == nullptr) return;
  host::DrawList list;
  for (auto _ : state) {
    host::GatherDraws(scene->engine->GetWorld(), list);
    benchmark::DoNotOptimize(list.meshes.data());
  }
  state.counters["meshes"] = static_cast<double>(list.meshes.size());
  state.counters["ui"] = static_cast<double>(list.ui.size());
}
BENCHMARK(BM_GatherDraws)->Unit(benchmark::kMicrosecond);

// Renders the same unchanged world over and over. The counters are plain values read from the
// renderer's statistics after the loop, and the benchmark library does not average them over the
// iterations.
void BM_RenderSubmit(benchmark::State& state) {
  Scene* scene = Get(state);
  if (scene == nullptr) return;
  host::GlRenderer& renderer = scene->desktop->Renderer();
  for (auto _ : state) renderer.Render(scene->engine->GetWorld());
  state.counters["draw_calls"] = static_cast<double>(renderer.Stats().drawCalls);
  state.counters["gather_ms"] = renderer.Stats().gatherMs;
  state.counters["prepare_ms"] = renderer.Stats().prepareMs;
  state.counters["submit_ms"] = renderer.Stats().submitMs;
}
BENCHMARK(BM_RenderSubmit)->Unit(benchmark::kMicrosecond);

}  // namespace

// With `--png FILE` it makes a scene of its own at half the benchmark's width and height, writes
// the picture and exits without running benchmarks: 0 if it was written, 1 if not, 3 without a
// display. A `--png` with nothing after it is not looked at, because the loop stops one short of
// the last argument.
int main(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--png") != 0) continue;
    try {
      Scene scene(540, 960);
      // The capture has to be requested before the frame runs, since RunFrame is what draws it.
      scene.desktop->Renderer().CaptureFrame(host::Time::FrameCount(), argv[i + 1]);
      scene.engine->RunFrame(1.0f / 60.0f);
      // No answer from the renderer counts as a failure, like a reported one.
      return scene.desktop->Renderer().CaptureDone().value_or(false) ? 0 : 1;
    } catch (const host::DesktopUnavailable& e) {
      std::cerr << e.what() << "\n";
      return 3;
    }
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  // Takes the engine and the window down while main is still running, rather than during the
  // destruction of statics after it.
  Shared().reset();
  benchmark::Shutdown();
  return 0;
}
