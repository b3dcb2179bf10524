// The game drawn by the desktop backend: the first level of each mode rendered to a PNG by the
// program itself under a virtual display (xvfb-run with Mesa's software renderer), then read
// back and looked at, also in a window resized to landscape and back; and a level played to its
// win page by the bot, on an ordinary and a tall phone; and the menu's level map of a
// returning player. Where things are on screen comes from
// the same level run headless at the same screen size: the play area and the slot bar
// projected through the play camera, the HUD's and the win page's rectangles.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Bot.h"
#include "app/GameScenes.h"
#include "app/LevelStart.h"
#include "app/MenuScene.h"
#include "core/CameraManager.h"
#include "core/GameMode.h"
#include "core/GamePlay.h"
#include "core/LevelDataBase.h"
#include "core/MainManager.h"
#include "core/Scenes.h"
#include "host/Animator.h"
#include "host/Button.h"
#include "host/Camera.h"
#include "host/DataDir.h"
#include "host/Engine.h"
#include "host/Files.h"
#include "host/MeshRenderer.h"
#include "host/PrefStore.h"
#include "host/Rect.h"
#include "host/RectTransform.h"
#include "host/Resources.h"
#include "host/SceneLoader.h"
#include "host/SceneObject.h"
#include "host/Time.h"
#include "host/UIImage.h"
#include "host/UIText.h"
#include "host/World.h"
#include "host/backends/Backends.h"
#include "host/backends/sdl_gl/Png.h"
#include "menu/CurveMenuCamera.h"
#include "menu/MainMenu.h"
#include "menu/MenuNode.h"
#include "menu/MenuNodeManager.h"
#include "menu/MenuSettings.h"
#include "screens/CoinSystem.h"
#include "screens/MusicManager.h"
#include "screens/pages/GamePlayPages.h"
#include "screens/pages/GameTimePage.h"
#include "screens/pages/PauseSystem.h"
#include "screens/pages/WinPage.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

// Test names and messages say the mode.
static void PrintTo(GameMode mode, std::ostream* os) {
  *os << GameModeName(mode);
}

namespace {

namespace fs = std::filesystem;

constexpr int FRAMES = 240;  // four seconds: the level's items have dropped and come to rest

struct Size {
  int width, height;
  std::string Text() const { return std::to_string(width) + "x" + std::to_string(height); }
};
constexpr Size PORTRAIT{540, 960};
constexpr Size LANDSCAPE{1000, 600};

bool Installed(const char* program) {
  return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

using testing_support::ShellQuoted;

std::string ReadAll(const fs::path& file) {
  return host::Files::ReadText(file).value_or("");
}

// The test's own folder for the program's pictures, data and log: private and new for every
// run, so runs of other accounts or at the same time never meet. It is removed at the end,
// unless a check of the test failed: then it stays for a person to look at, and says where.
class PictureFolder {
 public:
  PictureFolder() {
    std::string pattern = (fs::temp_directory_path() / "plumvale-picture-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp " + pattern);
    path_ = pattern;
  }
  ~PictureFolder() {
    if (::testing::Test::HasFailure()) {
      std::cout << "The pictures and the program's log are kept in " << path_.string() << "\n";
      return;
    }
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  PictureFolder(const PictureFolder&) = delete;
  PictureFolder& operator=(const PictureFolder&) = delete;

  fs::path operator/(const fs::path& child) const { return path_ / child; }

 private:
  fs::path path_;
};

// Runs the program under a virtual display with `arguments`; its output goes to `log`. The
// leak checker of a sanitizer build is off in the program only: its graphics stack (the
// driver's threads, not ours) can bring the checker down at exit. The exit code, or -1 when
// the program did not exit; `command` is what was run.
// The house ads of a game built in this process, read when its start-up scene is built.
void SwitchAds(bool on) {
  setenv("PLUMVALE_ADS_ENABLED", on ? "1" : "0", 1);
}

// The house ads are off unless `ads` (then filling at once): the pictures are of the game, and a
// full-screen ad after the bot's win would cover them.
int RunUnderVirtualDisplay(const std::string& arguments, const fs::path& log, int displayOffset,
                           std::string& command, bool ads = false) {
  // Display numbers are looked for from a point of this process's own, so that test programs
  // started together do not race for the same one.
  const int display = 100 + static_cast<int>(::getpid() % 400) * 4 + displayOffset;
  const char* asan = std::getenv("ASAN_OPTIONS");
  const std::string asanOptions =
      std::string(asan != nullptr && *asan != '\0' ? std::string(asan) + ":" : "") +
      "detect_leaks=0";
  command =
      "ASAN_OPTIONS=" + ShellQuoted(asanOptions) +
      (ads ? " PLUMVALE_ADS_ENABLED=1 PLUMVALE_ADS_FILL_DELAY=0.1" : " PLUMVALE_ADS_ENABLED=0") +
      " xvfb-run -a -n " + std::to_string(display) + " -s '-screen 0 1280x1024x24' " +
      ShellQuoted(PLUMVALE_BINARY) + " " + arguments + " >" + ShellQuoted(log.string()) + " 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// As above; empty when the program exited 0, else what went wrong.
std::string RunUnderVirtualDisplay(const std::string& arguments, const fs::path& log,
                                   int displayOffset, bool ads = false) {
  std::string command;
  if (RunUnderVirtualDisplay(arguments, log, displayOffset, command, ads) == 0) return {};
  return command + "\n" + ReadAll(log);
}

// A screen rectangle in picture rows (top down), clipped to the picture.
struct Box {
  int x0, y0, x1, y1;  // inclusive-exclusive
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
};

Box ToPicture(const host::Rect& screen, Size size) {
  Box b{static_cast<int>(std::floor(screen.x)),
        size.height - static_cast<int>(std::ceil(screen.y + screen.height)),
        static_cast<int>(std::ceil(screen.x + screen.width)),
        size.height - static_cast<int>(std::floor(screen.y))};
  b.x0 = std::clamp(b.x0, 0, size.width);
  b.x1 = std::clamp(b.x1, 0, size.width);
  b.y0 = std::clamp(b.y0, 0, size.height);
  b.y1 = std::clamp(b.y1, 0, size.height);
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
  host::Rect board;               // screen pixels: the play area the items drop into
  std::optional<host::Rect> bar;  // mode Tripple: the slot bar
};

// The level started the way the program's --level does it, headless, at the picture's size.
Layout LayoutOf(GameMode mode, Size size) {
  testing_support::TempDir dir;
  host::Resources::SetContentRoot(host::ResolveContentDir(std::nullopt));
  Layout layout{};
  {
    host::Engine engine(host::EngineConfig{.dataDir = dir.Path(),
                                           .seed = 5,
                                           .screenWidth = size.width,
                                           .screenHeight = size.height},
                        host::HeadlessBackends());
    SwitchAds(false);  // as the program is run
    plumvale::RegisterGameScenes(engine.Scenes());
    plumvale::StartLevelOnceMenuIsUp(1, mode);
    engine.Scenes().LoadFirstScene();
    engine.RunFrames(FRAMES, 1.0f / 60.0f);
    const host::Camera* camera = host::Camera::Main();
    const CameraManager* fit = CameraManager::Instance();
    if (camera != nullptr && fit != nullptr) {
      layout.board = Project(*camera, fit->AreaBound);
      if (const host::SceneObject* bar = engine.GetWorld().Find("SlotsGround")) {
        layout.bar = Project(*camera, bar->GetComponent<host::MeshRenderer>()->WorldBounds());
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

// The share of the pixels of two pictures of one size that differ clearly (by more than a
// fifth of the range in a channel): where the items and the board parts of one are not in the
// other. The pale board alike in both counts for nothing.
double ShareDiffering(const host::RgbaImage& a, const host::RgbaImage& b) {
  size_t differing = 0;
  for (size_t i = 0; i + 3 < a.pixels.size(); i += 4) {
    for (size_t c = 0; c < 3; ++c) {
      if (std::abs(static_cast<int>(a.pixels[i + c]) - static_cast<int>(b.pixels[i + c])) > 51) {
        ++differing;
        break;
      }
    }
  }
  return static_cast<double>(differing) / static_cast<double>(a.pixels.size() / 4);
}

// The picture of the first level in `mode` at `size` shows it whole: not blank, the level's
// three item colours on the board, the play area and the slot bar inside the picture, the bar
// standing out from the board around it, and the board's ground under every corner.
void ExpectTheWholeBoard(const host::RgbaImage& image, GameMode mode, Size size,
                         const std::string& name) {
  SCOPED_TRACE(name + " at " + size.Text());
  ASSERT_EQ(image.width, size.width);
  ASSERT_EQ(image.height, size.height);

  // Not blank: many colours, and light and shade.
  std::set<uint32_t> colours;
  double sum = 0, squares = 0;
  for (size_t i = 0; i < image.pixels.size(); i += 4) {
    const uint8_t* p = &image.pixels[i];
    colours.insert(static_cast<uint32_t>(p[0] >> 3) << 10 | static_cast<uint32_t>(p[1] >> 3) << 5 |
                   (p[2] >> 3));
    const double luma = 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2];
    sum += luma;
    squares += luma * luma;
  }
  const double n = static_cast<double>(image.pixels.size() / 4);
  EXPECT_GT(colours.size(), 300u);
  EXPECT_GT(std::sqrt(squares / n - (sum / n) * (sum / n)), 8.0);

  const Layout layout = LayoutOf(mode, size);
  const auto inside = [size](const host::Rect& r) {
    return r.x >= 0.0f && r.y >= 0.0f && r.Max().x <= static_cast<float>(size.width) &&
           r.Max().y <= static_cast<float>(size.height);
  };
  EXPECT_TRUE(inside(layout.board)) << "the play area";
  const Box board = ToPicture(layout.board, size);
  ASSERT_FALSE(board.Empty());
  const std::optional<Box> bar =
      layout.bar ? std::optional<Box>(ToPicture(*layout.bar, size)) : std::nullopt;
  // The first level's three kinds (red, yellow, blue) lie on the board.
  EXPECT_GE(ColourSectors(image, board, bar, 40), 3);

  if (mode == GameMode::Tripple) {
    ASSERT_TRUE(layout.bar.has_value());
    EXPECT_TRUE(inside(*layout.bar)) << "the slot bar";
    // The bar stands out from the board just above and below it.
    const Box around{bar->x0, std::max(0, bar->y0 - 24), bar->x1,
                     std::min(size.height, bar->y1 + 24)};
    EXPECT_GT(Mean(image, *bar).Distance(Mean(image, around, *bar)), 40.0);
  }

  // The board's surroundings fill the picture: its corners show the ground, as pale as the
  // board's middle, not the camera's dark background.
  const Rgb middle = Mean(image, board, bar);
  for (const Box corner : {Box{0, 0, 8, 8}, Box{size.width - 8, 0, size.width, 8},
                           Box{0, size.height - 8, 8, size.height},
                           Box{size.width - 8, size.height - 8, size.width, size.height}}) {
    EXPECT_LT(Mean(image, corner).Distance(middle), 60.0)
        << "corner " << corner.x0 << ", " << corner.y0;
  }
}

class PictureTest : public ::testing::TestWithParam<GameMode> {};

TEST_P(PictureTest, TheFirstLevelIsDrawnWithItsItemsAndBoardParts) {
  if (!Installed("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (package xvfb)";
  const GameMode mode = GetParam();
  const PictureFolder dir;
  const fs::path picture = dir / "shot.png";
  const std::string failed = RunUnderVirtualDisplay(
      "--data-dir " + ShellQuoted((dir / "data").string()) + " --seed 5 --mute --size " +
          PORTRAIT.Text() + " --screenshot " + ShellQuoted(picture.string()) + " --frames " +
          std::to_string(FRAMES) + " --level 1 --mode " + GameModeName(mode),
      dir / "run.log", mode == GameMode::Normal ? 0 : 1);
  ASSERT_TRUE(failed.empty()) << failed;

  const std::optional<host::RgbaImage> image = host::ReadPng(picture);
  ASSERT_TRUE(image.has_value());
  ExpectTheWholeBoard(*image, mode, PORTRAIT, "the first frame");
}

// The window is resized by the window system, as a player drags its edge: upright, then wide,
// then upright again. Each size is fitted again and shows the whole board: wide, the picture
// is the one of a game started wide; back at the first size, it is the first one again.
TEST_P(PictureTest, AWindowResizedToLandscapeAndBackShowsTheWholeBoardEachTime) {
  if (!Installed("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (package xvfb)";
  const GameMode mode = GetParam();
  const PictureFolder dir;
  const int offset = mode == GameMode::Normal ? 2 : 3;
  const std::string level = std::string(" --seed 5 --mute --level 1 --mode ") + GameModeName(mode);
  const int wide = FRAMES / 2;  // the first frame at the landscape size
  const int back = FRAMES;      // the first frame upright again
  std::string failed = RunUnderVirtualDisplay(
      "--data-dir " + ShellQuoted((dir / "data").string()) + level + " --size " + PORTRAIT.Text() +
          " --frames " + std::to_string(back + FRAMES / 2) + " --screenshot-at " +
          ShellQuoted(std::to_string(wide - 1) + ":" + (dir / "upright.png").string()) +
          " --resize-at " + std::to_string(wide) + ":" + LANDSCAPE.Text() + " --screenshot-at " +
          ShellQuoted(std::to_string(back - 1) + ":" + (dir / "wide.png").string()) +
          " --resize-at " + std::to_string(back) + ":" + PORTRAIT.Text() + " --screenshot " +
          ShellQuoted((dir / "upright-again.png").string()),
      dir / "resized.log", offset);
  ASSERT_TRUE(failed.empty()) << failed;
  failed = RunUnderVirtualDisplay("--data-dir " + ShellQuoted((dir / "data-wide").string()) +
                                      level + " --size " + LANDSCAPE.Text() + " --frames " +
                                      std::to_string(wide) + " --screenshot " +
                                      ShellQuoted((dir / "started-wide.png").string()),
                                  dir / "started-wide.log", offset);
  ASSERT_TRUE(failed.empty()) << failed;

  const auto upright = host::ReadPng(dir / "upright.png");
  const auto landscape = host::ReadPng(dir / "wide.png");
  const auto again = host::ReadPng(dir / "upright-again.png");
  const auto startedWide = host::ReadPng(dir / "started-wide.png");
  ASSERT_TRUE(upright && landscape && again && startedWide);
  ExpectTheWholeBoard(*upright, mode, PORTRAIT, "upright");
  ExpectTheWholeBoard(*landscape, mode, LANDSCAPE, "wide");
  ExpectTheWholeBoard(*again, mode, PORTRAIT, "upright again");
  ASSERT_EQ(landscape->pixels.size(), startedWide->pixels.size());
  EXPECT_LT(ShareDiffering(*landscape, *startedWide), 0.015) << "wide looks as started wide";
  ASSERT_EQ(again->pixels.size(), upright->pixels.size());
  EXPECT_LT(ShareDiffering(*upright, *again), 0.015) << "upright again looks as at first";
}

// A scene whose values do not load is no picture: the program says why in one line and exits 1,
// and writes no PNG (rather than one of a blank screen).
TEST(PictureOfBrokenContent, IsNotWrittenAndTheProgramSaysWhyAndExitsOne) {
  if (!Installed("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (package xvfb)";
  const PictureFolder dir;
  fs::copy(PLUMVALE_DEFAULT_CONTENT_DIR, dir / "content", fs::copy_options::recursive);
  ASSERT_TRUE(host::Files::WriteAtomic(dir / "content" / "scenes" / "GamePlay.json", "{}"));
  const fs::path picture = dir / "shot.png";
  std::string command;
  const int code = RunUnderVirtualDisplay(
      "--data-dir " + ShellQuoted((dir / "data").string()) + " --content " +
          ShellQuoted((dir / "content").string()) + " --mute --size " + PORTRAIT.Text() +
          " --screenshot " + ShellQuoted(picture.string()) + " --frames 240 --level 1",
      dir / "run.log", 1, command);
  EXPECT_EQ(code, 1) << command << "\n" << ReadAll(dir / "run.log");
  const std::string log = ReadAll(dir / "run.log");
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
  EXPECT_TRUE(log.starts_with((dir / "content" / "scenes" / "GamePlay.json").string() +
                              ": missing member "))
      << log;
  EXPECT_FALSE(fs::exists(picture));
}

INSTANTIATE_TEST_SUITE_P(Modes, PictureTest, ::testing::Values(GameMode::Normal, GameMode::Tripple),
                         [](const ::testing::TestParamInfo<GameMode>& p) {
                           return std::string(GameModeName(p.param));
                         });

// ---------------------------------------------------------------------------------------------
// The play screen around the board: the HUD during play and the win page, on an ordinary
// phone (9:16) and a tall one (9:21).

struct PhoneCase {
  std::string name;
  Size size;
};

void PrintTo(const PhoneCase& c, std::ostream* os) {
  *os << c.name;
}

// The bot plays level 2 of mode Normal, its moves and clock in the HUD, to the win page.
constexpr const char* PLAYED = " --seed 5 --mute --bot --level 2 --mode Normal";
constexpr int HUD_FRAME = 150;  // in play: the pile has come down, the clock runs

// Where the parts are, from the level played headless the way the program plays it with --bot.
struct PlayScreen {
  host::Rect board;
  host::Rect chip, pauseButton;
  std::vector<host::Rect> hudLabels;
  int winFrame = -1;  // a frame with the win page open, its count over
  host::Rect panel, title, number, button;
  host::Rect banner;  // with ads on
};

host::Rect RectOf(const host::SceneObject& object) {
  return object.GetComponent<host::RectTransform>()->ScreenRect();
}

// `ads`: with the house ads, up to the HUD's frame only (the banner has filled by then).
PlayScreen PlayScreenOf(Size size, bool ads = false) {
  SwitchAds(ads);  // as the program is run
  testing_support::TempDir dir;
  host::Resources::SetContentRoot(host::ResolveContentDir(std::nullopt));
  PlayScreen screen;
  host::Engine engine(
      host::EngineConfig{
          .dataDir = dir.Path(), .seed = 5, .screenWidth = size.width, .screenHeight = size.height},
      host::HeadlessBackends());
  plumvale::RegisterGameScenes(engine.Scenes());
  plumvale::StartLevelOnceMenuIsUp(2, GameMode::Normal);
  engine.Scenes().LoadFirstScene();
  plumvale::Bot bot;
  for (int frame = 0; frame < 3000 && screen.winFrame < 0; ++frame) {
    bot.Step();
    engine.RunFrame(1.0f / 60.0f);
    const GamePlay* session = GamePlay::Instance();
    if (session == nullptr) continue;
    const auto* pages = dynamic_cast<const GamePlayPages*>(session->Pages.Get());
    if (pages == nullptr) continue;
    if (host::Time::FrameCount() - 1 == HUD_FRAME) {
      const host::Camera* camera = host::Camera::Main();
      screen.board = Project(*camera, CameraManager::Instance()->AreaBound);
      const host::SceneObject& chip = pages->_gameTimePage->GetTransform().Parent()->GetObject();
      screen.chip = RectOf(chip);
      screen.pauseButton = RectOf(*pages->_pauseSystem->_pauseButtonObject);
      for (const host::UIText* text : chip.GetComponentsInChildren<host::UIText>())
        screen.hudLabels.push_back(text->GetRectTransform().ScreenRect());
      if (ads) {
        screen.banner = RectOf(*host::Engine::Instance().GetWorld().Find("Banner"));
        break;
      }
    }
    const WinPage& win = *pages->_winPage;
    if (win.IsShown() && win.canContune && win.canContuneStarComplete && !win.cantClick) {
      screen.winFrame = static_cast<int>(host::Time::FrameCount() - 1) + 20;
      screen.panel = RectOf(win.PageAnimator->GetObject());
      screen.title = win.LevelText->GetRectTransform().ScreenRect();
      screen.number = win.CoinText->GetRectTransform().ScreenRect();
      screen.button =
          win.GetObject().GetComponentInChildren<host::Button>()->GetRectTransform().ScreenRect();
    }
  }
  // 20 frames on the page is still open and has not closed.
  if (screen.winFrame >= 0) {
    while (host::Time::FrameCount() <= screen.winFrame) {
      bot.Step();
      engine.RunFrame(1.0f / 60.0f);
    }
    const GamePlay* session = GamePlay::Instance();
    const auto* pages =
        session != nullptr ? dynamic_cast<const GamePlayPages*>(session->Pages.Get()) : nullptr;
    if (pages == nullptr || !pages->_winPage->IsShown() || pages->_winPage->cantClick)
      screen.winFrame = -1;
  }
  return screen;
}

double Luma(const Rgb& c) {
  return 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
}

// Pixels of the box far brighter (a white label) or far darker (a dark label) than its mean.
int Ink(const host::RgbaImage& image, const Box& box, bool light) {
  const double mean = Luma(Mean(image, box));
  int ink = 0;
  for (int y = box.y0; y < box.y1; ++y) {
    for (int x = box.x0; x < box.x1; ++x) {
      const uint8_t* p = image.At(x, y);
      const double l = 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2];
      if (light ? l > mean + 60.0 : l < mean - 60.0) ++ink;
    }
  }
  return ink;
}

class PlayScreenPictureTest : public ::testing::TestWithParam<PhoneCase> {};

TEST_P(PlayScreenPictureTest, TheHudAndTheWinPageAreDrawnClearOfTheBoard) {
  if (!Installed("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (package xvfb)";
  const Size size = GetParam().size;
  const PlayScreen layout = PlayScreenOf(size);
  ASSERT_GE(layout.winFrame, 0) << "the bot did not reach the win page";
  const host::Rect whole{0.0f, 0.0f, static_cast<float>(size.width),
                         static_cast<float>(size.height)};
  const auto inside = [](const host::Rect& r, const host::Rect& frame) {
    return r.x >= frame.x - 0.5f && r.y >= frame.y - 0.5f && r.Max().x <= frame.Max().x + 0.5f &&
           r.Max().y <= frame.Max().y + 0.5f;
  };
  const auto overlap = [](const host::Rect& a, const host::Rect& b) {
    return a.x < b.Max().x && b.x < a.Max().x && a.y < b.Max().y && b.y < a.Max().y;
  };
  // The HUD: on the screen, clear of the board, its labels on its middle part.
  ASSERT_FALSE(layout.hudLabels.empty());
  for (const host::Rect& part : {layout.chip, layout.pauseButton}) {
    EXPECT_TRUE(inside(part, whole));
    EXPECT_FALSE(overlap(part, layout.board));
  }
  for (const host::Rect& label : layout.hudLabels) EXPECT_TRUE(inside(label, layout.chip));
  // The win page: its panel on the screen, its title, number and button on the panel.
  EXPECT_TRUE(inside(layout.panel, whole));
  for (const host::Rect& part : {layout.title, layout.number, layout.button})
    EXPECT_TRUE(inside(part, layout.panel));

  const PictureFolder dir;
  const std::string failed = RunUnderVirtualDisplay(
      "--data-dir " + ShellQuoted((dir / "data").string()) + PLAYED + " --size " + size.Text() +
          " --frames " + std::to_string(layout.winFrame + 1) + " --screenshot-at " +
          ShellQuoted(std::to_string(HUD_FRAME) + ":" + (dir / "hud.png").string()) +
          " --screenshot-at " +
          ShellQuoted(std::to_string(layout.winFrame) + ":" + (dir / "win.png").string()),
      dir / "run.log", size.height > 1000 ? 5 : 4);
  ASSERT_TRUE(failed.empty()) << failed;
  const auto hud = host::ReadPng(dir / "hud.png");
  const auto win = host::ReadPng(dir / "win.png");
  ASSERT_TRUE(hud && win);

  // In play: the HUD's dark middle with white labels on it, the pale board around, the
  // orange pause button.
  const Box chip = ToPicture(layout.chip, size);
  const Box board = ToPicture(layout.board, size);
  EXPECT_LT(Luma(Mean(*hud, chip)), Luma(Mean(*hud, board)) - 60.0) << "the HUD's middle";
  for (const host::Rect& label : layout.hudLabels)
    EXPECT_GT(Ink(*hud, ToPicture(label, size), true), 20) << "a HUD label";
  const Rgb pause = Mean(*hud, ToPicture(layout.pauseButton, size));
  EXPECT_GT(pause.r, pause.b + 80.0) << "the pause button";

  // The win page: the board dimmed, the pale panel with its dark title and number, the green
  // continue button with its white label.
  EXPECT_LT(Luma(Mean(*win, board, ToPicture(layout.panel, size))),
            0.7 * Luma(Mean(*hud, board, ToPicture(layout.panel, size))))
      << "the board under the dim";
  EXPECT_GT(Luma(Mean(*win, ToPicture(layout.panel, size))), 150.0) << "the panel";
  EXPECT_GT(Ink(*win, ToPicture(layout.title, size), false), 100) << "the title";
  EXPECT_GT(Ink(*win, ToPicture(layout.number, size), false), 100) << "the number";
  const Rgb button = Mean(*win, ToPicture(layout.button, size));
  EXPECT_GT(button.g, button.r + 40.0) << "the continue button";
  EXPECT_GT(Ink(*win, ToPicture(layout.button, size), true), 50) << "its label";
}

class BannerPictureTest : public ::testing::TestWithParam<PhoneCase> {};

// The house banner as drawn: the dark strip along the bottom edge with its label, and the pale
// board wholly above it.
TEST_P(BannerPictureTest, TheBannerIsDrawnAlongTheBottomBelowTheBoard) {
  if (!Installed("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (package xvfb)";
  const Size size = GetParam().size;
  const PlayScreen layout = PlayScreenOf(size, true);
  ASSERT_GT(layout.banner.height, 0.0f);
  EXPECT_NEAR(layout.banner.y, 0.0f, 0.5f);
  EXPECT_LE(layout.banner.Max().y, layout.board.y) << "the board reaches into the banner";

  const PictureFolder dir;
  const std::string failed = RunUnderVirtualDisplay(
      "--data-dir " + ShellQuoted((dir / "data").string()) + PLAYED + " --size " + size.Text() +
          " --frames " + std::to_string(HUD_FRAME + 1) + " --screenshot-at " +
          ShellQuoted(std::to_string(HUD_FRAME) + ":" + (dir / "hud.png").string()),
      dir / "run.log", size.height > 1000 ? 7 : 6, true);
  ASSERT_TRUE(failed.empty()) << failed;
  const auto hud = host::ReadPng(dir / "hud.png");
  ASSERT_TRUE(hud);
  const Box banner = ToPicture(layout.banner, size);
  const Box board = ToPicture(layout.board, size);
  EXPECT_LT(Luma(Mean(*hud, banner)), Luma(Mean(*hud, board)) - 60.0) << "the dark strip";
  const Rgb face = Mean(*hud, banner);
  EXPECT_GT(face.b, face.r + 30.0) << "the banner's blue face";
  EXPECT_GT(Ink(*hud, banner, true), 200) << "its label";
}

INSTANTIATE_TEST_SUITE_P(Phones, BannerPictureTest,
                         ::testing::Values(PhoneCase{"NineBySixteen", {540, 960}},
                                           PhoneCase{"NineByTwentyOne", {540, 1260}}),
                         [](const ::testing::TestParamInfo<PhoneCase>& p) { return p.param.name; });

INSTANTIATE_TEST_SUITE_P(Phones, PlayScreenPictureTest,
                         ::testing::Values(PhoneCase{"NineBySixteen", {540, 960}},
                                           PhoneCase{"NineByTwentyOne", {540, 1260}}),
                         [](const ::testing::TestParamInfo<PhoneCase>& p) { return p.param.name; });

// ---------------------------------------------------------------------------------------------
// The menu's settings page, opened by a tap on its button, for a returning player whose sound
// effects are muted: the music switch drawn on (green), the effects switch off (grey), both on
// the pale panel.

constexpr int SETTINGS_PRESS_FRAME = 88;  // the menu is up and its curtain gone
constexpr int SETTINGS_FRAME = 124;       // the page has opened

// A returning player's store in `dir`: level 1 reached in mode Normal, effects muted.
void StoreReturningPlayer(const fs::path& dir) {
  host::Engine engine(host::EngineConfig{.dataDir = dir, .seed = 5}, host::HeadlessBackends());
  host::Prefs::SetInt(LevelDataBase::CURRENT_LEVEL_KEY, 1);
  host::Prefs::SetInt(MainManager::CURRENT_MODE_KEY, 0);
  host::Prefs::SetInt(MusicManager::SFX_MUTED_KEY, 1);
}

struct SettingsScreen {
  host::Rect panel, musicSwitch, sfxSwitch;
};

SettingsScreen SettingsScreenOf(Size size) {
  testing_support::TempDir dir;
  StoreReturningPlayer(dir.Path());
  host::Resources::SetContentRoot(host::ResolveContentDir(std::nullopt));
  host::Engine engine(
      host::EngineConfig{
          .dataDir = dir.Path(), .seed = 5, .screenWidth = size.width, .screenHeight = size.height},
      host::HeadlessBackends());
  SwitchAds(false);  // as the program is run
  plumvale::RegisterGameScenes(engine.Scenes());
  engine.Scenes().LoadFirstScene();
  engine.RunFrames(SETTINGS_PRESS_FRAME, 1.0f / 60.0f);
  SettingsScreen screen;
  const host::SceneObject* object = engine.GetWorld().Find("MenuSettings");
  if (object == nullptr) return screen;
  MenuSettings& settings = *object->GetComponent<MenuSettings>();
  settings.OpenSettings();
  engine.RunFrames(SETTINGS_FRAME - SETTINGS_PRESS_FRAME, 1.0f / 60.0f);
  screen.panel = RectOf(settings._page->PageAnimator->GetObject());
  screen.musicSwitch = settings._musicButtonImage->GetRectTransform().ScreenRect();
  screen.sfxSwitch = settings._sfxButtonImage->GetRectTransform().ScreenRect();
  return screen;
}

TEST(SettingsPictureTest, TheSwitchesAreDrawnAsStored) {
  if (!Installed("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (package xvfb)";
  const Size size = PORTRAIT;
  const SettingsScreen layout = SettingsScreenOf(size);
  ASSERT_GT(layout.panel.width, 0.0f) << "the settings page did not open headless";

  const PictureFolder dir;
  StoreReturningPlayer(dir / "data");
  const std::string failed = RunUnderVirtualDisplay(
      "--data-dir " + ShellQuoted((dir / "data").string()) + " --seed 5 --mute --size " +
          size.Text() + " --frames " + std::to_string(SETTINGS_FRAME + 1) + " --press-at " +
          std::to_string(SETTINGS_PRESS_FRAME) + ":SettingsButton --screenshot " +
          ShellQuoted((dir / "settings.png").string()),
      dir / "run.log", 6);
  ASSERT_TRUE(failed.empty()) << failed;
  const auto picture = host::ReadPng(dir / "settings.png");
  ASSERT_TRUE(picture);

  EXPECT_GT(Luma(Mean(*picture, ToPicture(layout.panel, size))), 150.0) << "the panel";
  const Rgb on = Mean(*picture, ToPicture(layout.musicSwitch, size));
  EXPECT_GT(on.g, on.r + 40.0) << "the music switch is on";
  EXPECT_GT(on.g, on.b + 40.0) << "the music switch is on";
  const Rgb off = Mean(*picture, ToPicture(layout.sfxSwitch, size));
  EXPECT_LT(std::abs(off.g - off.r), 25.0) << "the effects switch is off";
  EXPECT_LT(std::abs(off.g - off.b), 25.0) << "the effects switch is off";
}

// ---------------------------------------------------------------------------------------------
// The menu's map.

constexpr int MAP_FRAMES = 150;  // the curtain is up, the counter in and the icons grown
constexpr int32_t MAP_NEXT = 6;  // the returning player's next level (index)

struct MapScreen {
  std::vector<host::Rect> labels;  // nodes MAP_NEXT - 1 .. MAP_NEXT + 2: their numbers
  std::vector<host::Vec2> nodes;   // and where their bodies are drawn
  host::Rect arrow;                // the next node's icon
  host::Rect counter, selector, normal, tripple;
};

MapScreen MapScreenOf(Size size, const fs::path& dataDir) {
  host::Resources::SetContentRoot(host::ResolveContentDir(std::nullopt));
  MapScreen screen;
  host::Engine engine(
      host::EngineConfig{
          .dataDir = dataDir, .seed = 5, .screenWidth = size.width, .screenHeight = size.height},
      host::HeadlessBackends());
  SwitchAds(false);  // as the program is run
  plumvale::RegisterGameScenes(engine.Scenes());
  host::Prefs::SetInt(LevelDataBase::CURRENT_LEVEL_KEY, MAP_NEXT);
  host::Prefs::SetInt(MainManager::CURRENT_MODE_KEY, 1);
  // The plant field has grown already: the map opens at the reached level, with no sweep.
  plumvale::StorePlantFieldGrown();
  host::Prefs::Flush();
  engine.Scenes().LoadFirstScene();
  engine.RunFrames(MAP_FRAMES, 1.0f / 60.0f);
  const MainMenu* menu = MainMenu::Instance();
  if (menu == nullptr) return screen;
  const host::Camera& camera = *menu->_curveCamera->TapCamera();
  for (int32_t i = MAP_NEXT - 1; i <= MAP_NEXT + 2; ++i) {
    const MenuNode& node = *menu->_nodeManager->_nodes.at(static_cast<size_t>(i));
    screen.labels.push_back(node._text->GetRectTransform().ScreenRect());
    screen.nodes.emplace_back(camera.WorldToScreenPoint(node.DrawnPosition()));
    if (i == MAP_NEXT) screen.arrow = node._iconSpriteRenderer->GetRectTransform().ScreenRect();
  }
  screen.counter = RectOf(CoinSystem::Instance()->CoinText->GetTransform().Parent()->GetObject());
  const host::SceneObject& selector = *engine.GetWorld().Find("ModeSelector");
  screen.selector = RectOf(selector);
  for (const host::SceneObject* half : selector.GetTransform().Children()) {
    if (half->Name() == "Normal") screen.normal = RectOf(*half);
    if (half->Name() == "Tripple") screen.tripple = RectOf(*half);
  }
  return screen;
}

// Pixels of the box whose colour is close to `colour` (within `tolerance` in every channel).
int Near(const host::RgbaImage& image, const Box& box, const Rgb& colour, double tolerance) {
  int n = 0;
  for (int y = box.y0; y < box.y1; ++y) {
    for (int x = box.x0; x < box.x1; ++x) {
      const uint8_t* p = image.At(x, y);
      if (std::abs(p[0] - colour.r) < tolerance && std::abs(p[1] - colour.g) < tolerance &&
          std::abs(p[2] - colour.b) < tolerance)
        ++n;
    }
  }
  return n;
}

Box Around(const host::Vec2& point, int half, Size size) {
  return ToPicture(host::Rect{point.x - half, point.y - half, 2.0f * half, 2.0f * half}, size);
}

TEST(MenuPictureTest, TheMapShowsTheRoadItsNumberedNodesTheNextLevelAndCountrysideOnBothSides) {
  if (!Installed("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (package xvfb)";
  const Size size = PORTRAIT;
  const PictureFolder dir;
  const MapScreen map = MapScreenOf(size, dir / "data");
  ASSERT_EQ(map.labels.size(), 4u) << "the menu never came up";
  const host::Rect whole{0.0f, 0.0f, static_cast<float>(size.width),
                         static_cast<float>(size.height)};
  for (const host::Rect& part : {map.counter, map.selector}) {
    EXPECT_GE(part.x, 0.0f);
    EXPECT_LE(part.Max().x, whole.Max().x);
    EXPECT_GE(part.y, 0.0f);
    EXPECT_LE(part.Max().y, whole.Max().y);
  }
  const std::string failed =
      RunUnderVirtualDisplay("--data-dir " + ShellQuoted((dir / "data").string()) + " --size " +
                                 size.Text() + " --frames " + std::to_string(MAP_FRAMES) +
                                 " --screenshot " + ShellQuoted((dir / "map.png").string()),
                             dir / "run.log", 6);
  ASSERT_TRUE(failed.empty()) << failed;
  const auto picture = host::ReadPng(dir / "map.png");
  ASSERT_TRUE(picture);

  // The nodes: done green, the next one yellow with its arrow, the locked ones grey, each with
  // its dark number.
  // Beside the number, on the node's face.
  const auto face = [&](size_t node) {
    return Mean(*picture, Around(map.nodes[node] + host::Vec2(-28.0f, 0.0f), 4, size));
  };
  const Rgb done = face(0);
  EXPECT_GT(done.g, done.r + 30.0) << "the done node";
  const Rgb next = face(1);
  EXPECT_GT(next.r, next.b + 100.0) << "the next node";
  EXPECT_GT(next.g, next.b + 60.0) << "the next node";
  const Rgb locked = face(2);
  EXPECT_LT(std::abs(locked.r - locked.b) + std::abs(locked.g - locked.b), 30.0)
      << "the locked node is not grey";
  for (const host::Rect& label : map.labels)
    EXPECT_GT(Ink(*picture, ToPicture(label, size), false), 30) << "a node's number";
  EXPECT_GT(Ink(*picture, ToPicture(map.arrow, size), false), 30) << "the next node's arrow";

  // The road between the nodes, sandy.
  const Rgb road = Mean(*picture, Around((map.nodes[1] + map.nodes[2]) * 0.5f, 3, size));
  EXPECT_GT(road.r, 180.0) << "the road";
  EXPECT_GT(road.r, road.b + 40.0) << "the road";

  // Countryside on both sides: mostly grass, and more than grass (trees, bushes, flowers).
  const int w = size.width, h = size.height;
  const Rgb grass{0.47 * 255, 0.76 * 255, 0.33 * 255};
  for (const Box& side : {Box{0, h / 4, w / 5, h * 3 / 4}, Box{w * 4 / 5, h / 4, w, h * 3 / 4}}) {
    const Rgb mean = Mean(*picture, side);
    EXPECT_GT(mean.g, mean.r + 20.0) << "a side of the road is not green";
    const int area = (side.x1 - side.x0) * (side.y1 - side.y0);
    const int lawn = Near(*picture, side, grass, 45.0);
    EXPECT_GT(lawn, area / 5) << "no grass";
    EXPECT_LT(lawn, area * 985 / 1000) << "nothing grows there";
  }

  // The coin counter's white number on its dark chip; the mode button's halves, the active one
  // (Tripple) green and the other grey.
  const Box counter = ToPicture(map.counter, size);
  EXPECT_LT(Luma(Mean(*picture, counter)), 110.0) << "the coin counter";
  EXPECT_GT(Ink(*picture, counter, true), 50) << "the coin counter's number";
  const Rgb on = Mean(*picture, ToPicture(map.tripple, size));
  const Rgb off = Mean(*picture, ToPicture(map.normal, size));
  EXPECT_GT(on.g, on.r + 40.0) << "the active mode";
  EXPECT_LT(std::abs(off.g - off.r), 40.0) << "the other mode";
}

}  // namespace
