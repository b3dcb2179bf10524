// The game drawn by the desktop backend: the first level of each mode rendered to a PNG by the
// program itself under a virtual display (xvfb-run with Mesa's software renderer), then read
// back and looked at. Where things are on screen comes from the same level run headless at the
// same screen size: the play area and the slot bar projected through the play camera.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>

#include "app/GameScenes.h"
#include "core/CameraManager.h"
#include "core/GameMode.h"
#include "core/LevelDataBase.h"
#include "core/MainManager.h"
#include "core/Scenes.h"
#include "host/Camera.h"
#include "host/DataDir.h"
#include "host/Engine.h"
#include "host/MeshRenderer.h"
#include "host/PrefStore.h"
#include "host/Rect.h"
#include "host/Resources.h"
#include "host/SceneLoader.h"
#include "host/SceneObject.h"
#include "host/World.h"
#include "host/backends/sdl_gl/Png.h"
#include "support/TempDir.h"

// Test names and messages say the mode.
static void PrintTo(GameMode mode, std::ostream* os) {
  *os << GameModeName(mode);
}

namespace {

namespace fs = std::filesystem;

constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;
constexpr int FRAMES = 240;  // four seconds: the level's items have dropped and come to rest

bool Installed(const char* program) {
  return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

std::string Quote(const std::string& s) {
  return "'" + s + "'";
}

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A screen rectangle in picture rows (top down), clipped to the picture.
struct Box {
  int x0, y0, x1, y1;  // inclusive-exclusive
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
};

Box ToPicture(const host::Rect& screen) {
  Box b{static_cast<int>(std::floor(screen.x)),
        HEIGHT - static_cast<int>(std::ceil(screen.y + screen.height)),
        static_cast<int>(std::ceil(screen.x + screen.width)),
        HEIGHT - static_cast<int>(std::floor(screen.y))};
  b.x0 = std::clamp(b.x0, 0, WIDTH);
  b.x1 = std::clamp(b.x1, 0, WIDTH);
  b.y0 = std::clamp(b.y0, 0, HEIGHT);
  b.y1 = std::clamp(b.y1, 0, HEIGHT);
  return b;
}

// The screen rectangle around a world box as the camera sees it.
host::Rect Project(const host::Camera& camera, const host::Bounds& bounds) {
  host::Vec2 lo(1e9f), hi(-1e9f);
  for (int c = 0; c < 8; ++c) {
    const host::Vec3 corner =
        bounds.center + bounds.extents * host::Vec3(c & 1 ? 1 : -1, c & 2 ? 1 : -1, c & 4 ? 1 : -1);
    const host::Vec2 p(camera.WorldToScreenPoint(corner));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return host::Rect::MinMax(lo, hi);
}

struct Layout {
  Box board;               // the play area the items drop into
  std::optional<Box> bar;  // mode Tripple: the slot bar
};

// The level started the way the program's --level does it, headless, at the picture's size.
Layout LayoutOf(GameMode mode) {
  testing_support::TempDir dir;
  host::Resources::SetContentRoot(host::ResolveContentDir(std::nullopt));
  Layout layout{};
  {
    host::Engine engine(host::EngineConfig{
        .dataDir = dir.Path(), .seed = 5, .screenWidth = WIDTH, .screenHeight = HEIGHT});
    host::Prefs::SetInt(MainManager::CURRENT_MODE_KEY, static_cast<int32_t>(mode));
    host::Prefs::SetInt(LevelDataBase::CURRENT_LEVEL_KEY, 1);
    plumvale::RegisterGameScenes(engine.Scenes());
    engine.Scenes().LoadFirstScene();
    bool started = false;
    for (int i = 0; i < FRAMES; ++i) {
      if (!started && Scenes::CurrentScene() == SceneEnum::Menu &&
          MainManager::Instance() != nullptr) {
        MainManager::Instance()->CurrentMode = mode;
        MainManager::Instance()->PlayLevel(0);
        started = true;
      }
      engine.RunFrame(1.0f / 60.0f);
    }
    const host::Camera* camera = host::Camera::Main();
    const CameraManager* fit = CameraManager::Instance();
    if (camera != nullptr && fit != nullptr) {
      layout.board = ToPicture(Project(*camera, fit->AreaBound));
      if (const host::SceneObject* bar = engine.GetWorld().Find("SlotsGround")) {
        layout.bar =
            ToPicture(Project(*camera, bar->GetComponent<host::MeshRenderer>()->WorldBounds()));
      }
    }
  }
  return layout;
}

struct Rgb {
  double r = 0, g = 0, b = 0;
  double Distance(const Rgb& o) const {
    return std::sqrt((r - o.r) * (r - o.r) + (g - o.g) * (g - o.g) + (b - o.b) * (b - o.b));
  }
};

Rgb Mean(const host::RgbaImage& image, const Box& box,
         const std::optional<Box>& except = std::nullopt) {
  Rgb sum;
  double n = 0;
  for (int y = box.y0; y < box.y1; ++y) {
    for (int x = box.x0; x < box.x1; ++x) {
      if (except && x >= except->x0 && x < except->x1 && y >= except->y0 && y < except->y1)
        continue;
      const uint8_t* p = image.At(x, y);
      sum.r += p[0];
      sum.g += p[1];
      sum.b += p[2];
      ++n;
    }
  }
  if (n > 0) sum = Rgb{sum.r / n, sum.g / n, sum.b / n};
  return sum;
}

// Hue sectors (30° each) holding at least `minimum` strongly coloured pixels of the box:
// the distinct item colours there (the board and the board parts are pale or brown).
int ColourSectors(const host::RgbaImage& image, const Box& box, const std::optional<Box>& except,
                  int minimum) {
  std::array<int, 12> count{};
  for (int y = box.y0; y < box.y1; ++y) {
    for (int x = box.x0; x < box.x1; ++x) {
      if (except && x >= except->x0 && x < except->x1 && y >= except->y0 && y < except->y1)
        continue;
      const uint8_t* p = image.At(x, y);
      const double r = p[0] / 255.0, g = p[1] / 255.0, b = p[2] / 255.0;
      const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
      if (mx < 0.25 || (mx - mn) / mx < 0.55) continue;
      double h = 0;
      const double d = mx - mn;
      if (mx == r)
        h = std::fmod((g - b) / d + 6.0, 6.0);
      else if (mx == g)
        h = (b - r) / d + 2.0;
      else
        h = (r - g) / d + 4.0;
      ++count[static_cast<size_t>(h * 2.0) % 12];
    }
  }
  int sectors = 0;
  for (int c : count) sectors += c >= minimum ? 1 : 0;
  return sectors;
}

class PictureTest : public ::testing::TestWithParam<GameMode> {};

TEST_P(PictureTest, TheFirstLevelIsDrawnWithItsItemsAndBoardParts) {
  if (!Installed("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (package xvfb)";
  const GameMode mode = GetParam();
  const char* modeName = GameModeName(mode);
  testing_support::TempDir dir;
  const fs::path picture = dir / "shot.png";
  const fs::path log = dir / "run.log";
  // Display numbers are looked for from a point of this process's own, so that test programs
  // started together do not race for the same one.
  const int display =
      100 + static_cast<int>(::getpid() % 400) * 2 + (mode == GameMode::Normal ? 0 : 1);
  const std::string command =
      "xvfb-run -a -n " + std::to_string(display) + " -s '-screen 0 1280x1024x24' " +
      Quote(PLUMVALE_BINARY) + " --data-dir " + Quote((dir / "data").string()) +
      " --seed 5 --mute --size " + std::to_string(WIDTH) + "x" + std::to_string(HEIGHT) +
      " --screenshot " + Quote(picture.string()) + " --frames " + std::to_string(FRAMES) +
      " --level 1 --mode " + modeName + " >" + Quote(log.string()) + " 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command << "\n" << ReadAll(log);

  const std::optional<host::RgbaImage> image = host::ReadPng(picture);
  ASSERT_TRUE(image.has_value());
  ASSERT_EQ(image->width, WIDTH);
  ASSERT_EQ(image->height, HEIGHT);
  const fs::path keep =
      fs::temp_directory_path() / (std::string("plumvale-picture-") + modeName + ".png");
  fs::copy_file(picture, keep, fs::copy_options::overwrite_existing);

  // Not blank: many colours, and light and shade.
  std::set<uint32_t> colours;
  double sum = 0, squares = 0;
  for (size_t i = 0; i < image->pixels.size(); i += 4) {
    const uint8_t* p = &image->pixels[i];
    colours.insert(static_cast<uint32_t>(p[0] >> 3) << 10 | static_cast<uint32_t>(p[1] >> 3) << 5 |
                   (p[2] >> 3));
    const double luma = 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2];
    sum += luma;
    squares += luma * luma;
  }
  const double n = static_cast<double>(image->pixels.size() / 4);
  EXPECT_GT(colours.size(), 300u) << keep;
  EXPECT_GT(std::sqrt(squares / n - (sum / n) * (sum / n)), 8.0) << keep;

  const Layout layout = LayoutOf(mode);
  ASSERT_FALSE(layout.board.Empty());
  // The first level's three kinds (red, yellow, blue) lie on the board.
  EXPECT_GE(ColourSectors(*image, layout.board, layout.bar, 40), 3) << keep;

  if (mode == GameMode::Tripple) {
    ASSERT_TRUE(layout.bar.has_value());
    const Box bar = *layout.bar;
    ASSERT_FALSE(bar.Empty());
    // The bar stands out from the board just above and below it.
    const Box around{bar.x0, std::max(0, bar.y0 - 24), bar.x1, std::min(HEIGHT, bar.y1 + 24)};
    const Rgb inside = Mean(*image, bar);
    const Rgb outside = Mean(*image, around, bar);
    EXPECT_GT(inside.Distance(outside), 40.0) << keep;
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, PictureTest, ::testing::Values(GameMode::Normal, GameMode::Tripple),
                         [](const ::testing::TestParamInfo<GameMode>& p) {
                           return std::string(GameModeName(p.param));
                         });

}  // namespace
