#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace host {

// An 8-bit RGBA picture, rows from the top down (the order image files keep).
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // width × height × 4

  const uint8_t* At(int x, int y) const {
    return pixels.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) + x) * 4;
  }
};

// Writes the picture as a PNG; false when the file cannot be written.
bool WritePng(const std::filesystem::path& file, const RgbaImage& image);
// Reads a PNG (any channel count, converted to RGBA); empty when it cannot be read.
std::optional<RgbaImage> ReadPng(const std::filesystem::path& file);

}  // namespace host
