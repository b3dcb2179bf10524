/*
 * Turns rows of simulated runs into a PNG bar chart of how much of the clock the levels use. A CSV
 * line becomes a row, the rows are grouped by mode and level into summaries, and the spikes are
 * marked once all the means are known, since a level is judged against its neighbours. Drawing
 * takes the finished list, keeps its order from left to right, and builds the picture in memory
 * before writing it in one go. The ranking of results is shared: it settles ties in the summary
 * and picks the bar colours.
 */
#include "app/DifficultyChart.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "host/Errors.h"
#include "host/backends/sdl_gl/Png.h"
#include "host/backends/sdl_gl/TextRaster.h"

namespace plumvale {
namespace {

// Results from the best to the worst: a tie between two goes to the later.
constexpr std::array<const char*, 5> RESULTS = {"won", "out_of_moves", "out_of_time", "game_over",
                                                "stalled"};

// The position in RESULTS, 0 for "won" up to 4 for "stalled". A name not in the list gets 5, so it
// counts as worse than the known ones on a tie and falls into the grey default of ResultColour.
int Rank(const std::string& result) {
  const auto found = std::find(RESULTS.begin(), RESULTS.end(), result);
  return found == RESULTS.end() ? static_cast<int>(RESULTS.size())
                                : static_cast<int>(found - RESULTS.begin());
}

struct Rgb {
  uint8_t r, g, b;
};

// The case numbers are positions in RESULTS, so a change of order there has to be made here as
// well.
Rgb ResultColour(const std::string& result) {
  switch (Rank(result)) {
    case 0:
      return {76, 175, 80};  // won: green
    case 1:
      return {255, 152, 0};  // out of moves: orange
    case 2:
      return {229, 57, 53};  // out of time: red
    case 3:
      return {142, 36, 170};  // game over: purple
    default:
      return {120, 120, 120};  // stalled: grey
  }
}

// An RGBA canvas with the few primitives the chart needs.
class Canvas {
 public:
  // Setting every byte to 255 gives opaque white. The cast comes first so that the whole product
  // is computed in size_t and not in int.
  Canvas(int width, int height, std::filesystem::path font) : font_(std::move(font)) {
    image_.width = width;
    image_.height = height;
    image_.pixels.assign(static_cast<size_t>(width) * height * 4, 255);
  }

  // The rectangle is half open: x1 and y1 are not painted, so neighbouring columns can share an
  // edge without blending twice. Clamping keeps Blend inside the image, and a rectangle whose ends
  // have crossed paints nothing.
  void Fill(int x0, int y0, int x1, int y1, Rgb c, float alpha = 1.0f) {
    x0 = std::clamp(x0, 0, image_.width);
    x1 = std::clamp(x1, 0, image_.width);
    y0 = std::clamp(y0, 0, image_.height);
    y1 = std::clamp(y1, 0, image_.height);
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) Blend(x, y, c, alpha);
    }
  }

  enum class Align { left, centre, right };
  // Text with its top at `y`; returns its width.
  int Text(int x, int y, const std::string& text, int size, Rgb c, Align align = Align::left) {
    const host::TextCoverage line = host::RasterText(font_, text, size);
    if (align == Align::centre) x -= line.width / 2;
    if (align == Align::right) x -= line.width;
    for (int j = 0; j < line.height; ++j) {
      for (int i = 0; i < line.width; ++i) {
        const uint8_t ink = line.coverage[static_cast<size_t>(j) * line.width + i];
        // Blend does not check its coordinates, so pixels of a glyph that fall outside the canvas
        // are dropped here.
        if (ink != 0 && x + i >= 0 && x + i < image_.width && y + j >= 0 && y + j < image_.height)
          Blend(x + i, y + j, c, ink / 255.0f);
      }
    }
    // The full width of the line even when part of it was cut off; the legend uses it to place its
    // next entry.
    return line.width;
  }

  const host::RgbaImage& Image() const { return image_; }

 private:
  // Moves each colour channel the fraction `alpha` of the way to the new colour. For instance, red
  // 33 at 0.12 over white gives 255 - 222 * 0.12 = 228.36, stored as 228. The caller keeps x and y
  // inside the image and alpha between 0 and 1.
  void Blend(int x, int y, Rgb c, float alpha) {
    uint8_t* p = image_.pixels.data() + (static_cast<size_t>(y) * image_.width + x) * 4;
    p[0] = static_cast<uint8_t>(std::lround(p[0] + (c.r - p[0]) * alpha));
    p[1] = static_cast<uint8_t>(std::lround(p[1] + (c.g - p[1]) * alpha));
    p[2] = static_cast<uint8_t>(std::lround(p[2] + (c.b - p[2]) * alpha));
    p[3] = 255;
  }

  host::RgbaImage image_;
  std::filesystem::path font_;
};

constexpr Rgb INK{33, 33, 33};
constexpr Rgb GRID{224, 224, 224};
constexpr Rgb TARGET{33, 150, 243};
constexpr Rgb SPIKE{211, 47, 47};

// Targets of a tuned catalogue: the first ten levels use at most half the clock, the last
// twenty between 60 % and 90 % of it.
constexpr int32_t EARLY_LEVELS = 10;
constexpr double EARLY_MOST = 0.5;
constexpr int32_t LATE_LEVELS = 20;
constexpr double LATE_LEAST = 0.6;
constexpr double LATE_MOST = 0.9;
constexpr int BAR_MOST = 60;  // pixels: a few levels get slim bars on a wide plot
constexpr int WIDE_BAR = 30;  // pixels per level that leave room for a "k/n" label

}  // namespace

// With a limit of 120 and 30 left this is 90 / 120 = 0.75. A run without a limit gives 0, which
// also stops MarkSpikes from comparing with a level made up of such runs. The clamp covers a
// remaining time above the limit or below zero.
double DifficultyRow::ClockUsed() const {
  if (timeLimit <= 0.0f) return 0.0;
  return std::clamp(static_cast<double>(timeLimit - timeLeft) / timeLimit, 0.0, 1.0);
}

// Splits at each comma without any handling of quotes, and ignores fields after the fifth. The
// result name is taken as it stands, so an unknown one is still counted.
std::optional<DifficultyRow> DifficultyRow::FromCsv(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream stream(line);
  for (std::string field; std::getline(stream, field, ',');) fields.push_back(field);
  if (fields.size() < 5) return std::nullopt;
  DifficultyRow row;
  char* end = nullptr;
  row.level = static_cast<int32_t>(std::strtol(fields[0].c_str(), &end, 10));
  // strtol stops at the first character it cannot use, so "12a" or a column heading leaves `end`
  // before the terminator and the row is refused. An empty field reads as 0 and fails the lower
  // bound.
  if (*end != '\0' || row.level < 1) return std::nullopt;
  const std::optional<GameMode> mode = GameModeFromName(fields[1]);
  if (!mode) return std::nullopt;
  row.mode = *mode;
  row.result = fields[2];
  row.timeLimit = std::strtof(fields[3].c_str(), &end);
  if (*end != '\0') return std::nullopt;
  row.timeLeft = std::strtof(fields[4].c_str(), &end);
  if (*end != '\0') return std::nullopt;
  return row;
}

int32_t LevelDifficulty::Won() const {
  const auto found = results.find("won");
  return found == results.end() ? 0 : found->second;
}

// The map's key puts the mode before the level number, which gives the returned list its order.
// Until the second loop, clockUsed holds the sum of the shares and not their mean.
std::vector<LevelDifficulty> SummariseDifficulty(const std::vector<DifficultyRow>& rows) {
  std::map<std::pair<GameMode, int32_t>, LevelDifficulty> byLevel;
  for (const DifficultyRow& row : rows) {
    LevelDifficulty& level = byLevel[{row.mode, row.level}];
    level.level = row.level;
    level.mode = row.mode;
    ++level.runs;
    level.clockUsed += row.ClockUsed();
    ++level.results[row.result];
  }
  std::vector<LevelDifficulty> levels;
  for (auto& [key, level] : byLevel) {
    // An entry exists only because a row created it, so `runs` is at least 1.
    level.clockUsed /= level.runs;
    int most = 0;
    for (const auto& [result, count] : level.results) {
      // The map yields the names alphabetically, so ties need the rank. With 4 "out_of_moves", 2
      // "stalled" and 4 "won", the first is taken at 4, "stalled" is too few, and "won" ties but
      // ranks 0 against 1, so "out_of_moves" stays.
      if (count > most || (count == most && Rank(result) > Rank(level.result))) {
        most = count;
        level.result = result;
      }
    }
    levels.push_back(level);
  }
  MarkSpikes(levels);
  return levels;
}

// Neighbours are looked up by mode and number, not by position, so the list may be in any order
// and may have gaps; a missing level is no neighbour. Existing marks are overwritten.
void MarkSpikes(std::vector<LevelDifficulty>& levels) {
  auto find = [&](GameMode mode, int32_t number) -> const LevelDifficulty* {
    for (const LevelDifficulty& l : levels) {
      if (l.mode == mode && l.level == number) return &l;
    }
    return nullptr;
  };
  std::vector<bool> spikes;
  for (const LevelDifficulty& level : levels) {
    // A level whose clock never ran (the lesson of the first level holds it) measured nothing
    // to compare with.
    auto measured = [](const LevelDifficulty* l) {
      return l != nullptr && l->clockUsed > 0.0 ? l : nullptr;
    };
    const LevelDifficulty* before = measured(find(level.mode, level.level - 1));
    const LevelDifficulty* after = measured(find(level.mode, level.level + 1));
    // A level with no measured neighbour starts as false, so a level on its own is not a spike.
    bool spike = before != nullptr || after != nullptr;
    for (const LevelDifficulty* neighbour : {before, after}) {
      // One neighbour is enough to clear the mark. Beside shares of 0.4 and 0.3, a level at 0.65
      // exceeds both 0.6 and 0.45 and is a spike; at 0.5 it fails against the first. Exactly 1.5
      // times is not enough.
      if (neighbour != nullptr && level.clockUsed <= SPIKE_RATIO * neighbour->clockUsed)
        spike = false;
    }
    spikes.push_back(spike);
  }
  for (size_t i = 0; i < levels.size(); ++i) levels[i].spike = spikes[i];
}

void DrawDifficultyChart(const std::filesystem::path& file,
                         const std::vector<LevelDifficulty>& levels,
                         const ChartSettings& settings) {
  const std::optional<std::filesystem::path> font = host::FindUiFont();
  if (!font) throw host::Error("no font for the chart: install fonts-dejavu-core");
  // At least 1, because the step below divides by it; an empty list gives a plot with one empty
  // column. For 20 levels the plot aims at 780 pixels and the step is 39. For 100 it aims at 1200,
  // but the minimum step of 14 makes it 1400 wide.
  const int count = std::max<int>(1, static_cast<int>(levels.size()));
  // About 1200 pixels of plot for a long range, never narrower than the legend needs.
  const int barStep = std::max(14, std::max(780, std::min(1200, 19 * count)) / count);
  const int left = 90, right = 30, top = 70, plotHeight = 420;
  // Computed back from the whole-number step, so the columns fill the plot exactly.
  const int plotWidth = barStep * count;
  const int width = left + plotWidth + right;
  const int bottom = top + plotHeight;
  const int height = bottom + 120;
  Canvas canvas(width, height, *font);
  // Pixel rows grow downwards: a share of 0 lies at `bottom` (490), 0.5 at 490 - 210 = 280 and 1
  // at `top`.
  auto yOf = [&](double share) {
    return bottom - static_cast<int>(std::lround(share * plotHeight));
  };

  canvas.Text(left, 16, settings.title, 26, INK);
  // The grid and the axis.
  for (int percent = 0; percent <= 100; percent += 25) {
    const int y = yOf(percent / 100.0);
    canvas.Fill(left, y, left + plotWidth, y + 1, GRID);
    canvas.Text(left - 8, y - 9, fmt::format("{} %", percent), 16, INK, Canvas::Align::right);
  }
  canvas.Fill(left, top, left + 1, bottom + 1, INK);
  canvas.Fill(left, bottom, left + plotWidth, bottom + 1, INK);
  canvas.Text(14, top - 26, "clock used", 16, INK);

  for (int i = 0; i < count && i < static_cast<int>(levels.size()); ++i) {
    const LevelDifficulty& level = levels[static_cast<size_t>(i)];
    const int x0 = left + i * barStep;
    const int x1 = x0 + barStep;
    // The target band behind the bar.
    const int32_t n = settings.catalogueLevels;
    // The early band is tested first, so in a short catalogue a level that belongs to both ranges
    // gets that one. With 100 levels the late band covers 81 to 100; a catalogue size of 0 draws
    // no late band.
    if (level.level <= EARLY_LEVELS) {
      canvas.Fill(x0, yOf(EARLY_MOST), x1, bottom, TARGET, 0.12f);
      canvas.Fill(x0, yOf(EARLY_MOST), x1, yOf(EARLY_MOST) + 2, TARGET, 0.7f);
    } else if (n > 0 && level.level > n - LATE_LEVELS) {
      canvas.Fill(x0, yOf(LATE_MOST), x1, yOf(LATE_LEAST), TARGET, 0.12f);
      canvas.Fill(x0, yOf(LATE_MOST), x1, yOf(LATE_MOST) + 2, TARGET, 0.7f);
      canvas.Fill(x0, yOf(LATE_LEAST), x1, yOf(LATE_LEAST) + 2, TARGET, 0.7f);
    }
    // The space on each side of the bar. A step of 39 gives 6 and a bar of 27 pixels; a single
    // level with a step of 780 gives (780 - 60) / 2 = 360, which holds the bar at 60.
    const int gap = std::max(std::max(2, barStep / 6), (barStep - BAR_MOST) / 2);
    // At least two pixels high, so that a level that used no clock still shows its colour.
    const int barTop = std::min(yOf(level.clockUsed), bottom - 2);
    canvas.Fill(x0 + gap, barTop, x1 - gap, bottom, ResultColour(level.result));
    if (level.Won() < level.runs) {
      // Narrow bars carry the wins alone: "k/n" would run into the next bar's label.
      const std::string won = barStep >= WIDE_BAR ? fmt::format("{}/{}", level.Won(), level.runs)
                                                  : std::to_string(level.Won());
      canvas.Text((x0 + x1) / 2, barTop - 18, won, 13, INK, Canvas::Align::centre);
    }
    if (level.spike) {
      canvas.Fill(x0 + gap - 2, barTop - 2, x1 - gap + 2, barTop + 2, SPIKE);
      // Placed 18 pixels above the line of the win count, so both fit over the same bar.
      canvas.Text((x0 + x1) / 2, barTop - 36, "▲", 16, SPIKE, Canvas::Align::centre);
    }
    const bool labelled = count <= 20 || level.level % 5 == 0 || level.level == 1;
    if (labelled) {
      canvas.Fill((x0 + x1) / 2, bottom, (x0 + x1) / 2 + 1, bottom + 5, INK);
      canvas.Text((x0 + x1) / 2, bottom + 7, std::to_string(level.level), 14, INK,
                  Canvas::Align::centre);
    }
  }
  canvas.Text(left + plotWidth / 2, bottom + 26, "level", 16, INK, Canvas::Align::centre);

  // The legend.
  int x = left;
  const int y = bottom + 60;
  const std::array<std::pair<const char*, const char*>, 5> names = {
      std::pair{"won", "won"}, std::pair{"out_of_moves", "out of moves"},
      std::pair{"out_of_time", "out of time"}, std::pair{"game_over", "game over"},
      std::pair{"stalled", "stalled"}};
  for (const auto& [result, name] : names) {
    canvas.Fill(x, y + 2, x + 16, y + 18, ResultColour(result));
    // The swatch takes 16 pixels and 6 of space, then comes the measured name and 18 before the
    // next entry.
    x += 22 + canvas.Text(x + 22, y, name, 16, INK) + 18;
  }
  canvas.Fill(x, y + 2, x + 16, y + 18, TARGET, 0.3f);
  x += 22 + canvas.Text(x + 22, y, "target", 16, INK) + 18;
  canvas.Text(x, y, "▲ spike", 16, SPIKE);
  // The first level's number of runs stands for the chart in the note for narrow bars.
  const int32_t runs = levels.empty() ? 0 : levels.front().runs;
  canvas.Text(left, y + 26,
              barStep >= WIDE_BAR
                  ? std::string("k/n over a bar: k of the n runs won (when not all won)")
                  : fmt::format("a number over a bar: the runs won of {} (when not all won)", runs),
              14, INK);

  // Nothing touches the file before this point, so a missing font leaves an earlier chart as it
  // was.
  if (!host::WritePng(file, canvas.Image())) {
    throw host::Error("cannot write " + file.string());
  }
}

}  // namespace plumvale
