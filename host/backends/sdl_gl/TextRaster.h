#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace host {

// A line of text as coverage (0 clear, 255 inked), rows from the top down.
struct TextCoverage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> coverage;  // width × height
};

// The user-interface font: `wanted` when given, else DejaVu Sans Bold (or Sans) from the
// system's fonts; none when neither is installed.
std::optional<std::filesystem::path> FindUiFont(const std::filesystem::path& wanted = {});

// Rasterises one line of UTF-8 text in `font` with a line `pixelHeight` high, for pictures the
// program draws without a window (no video device is opened). Throws host::Error when the font
// cannot be opened; an empty text gives an empty picture.
TextCoverage RasterText(const std::filesystem::path& font, const std::string& text,
                        int pixelHeight);

}  // namespace host
