#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/Math.h"

namespace host {

// Glyphs of one TrueType font, rasterised by SDL2_ttf on first use at each pixel size a text
// asks for (so text is crisp at every screen size) and kept in one single-channel atlas
// texture. When the atlas fills up it is emptied at the start of the next frame and refilled.
class GlText {
 public:
  struct Glyph {
    Vec2 uvMin{0.0f};  // atlas texture coordinates, bottom left of the bitmap
    Vec2 uvMax{0.0f};
    Vec2 offset{0.0f};  // pixels from the pen on the baseline to the bitmap's bottom left (y up)
    Vec2 size{0.0f};    // pixels
    float advance = 0.0f;
  };
  struct Metrics {
    float ascent = 0.0f;    // pixels above the baseline
    float descent = 0.0f;   // pixels below it (positive)
    float lineSkip = 0.0f;  // pixels from one baseline to the next
  };

  // Throws host::Error naming the file when the font cannot be opened.
  explicit GlText(const std::filesystem::path& fontFile);
  ~GlText();
  GlText(const GlText&) = delete;
  GlText& operator=(const GlText&) = delete;

  // Sizes are the line height in pixels, clamped to 4..256.
  Metrics FontMetrics(int pixelSize);
  const Glyph& Get(uint32_t codepoint, int pixelSize);
  float Kerning(uint32_t previous, uint32_t codepoint, int pixelSize);
  uint32_t Texture() const { return texture_; }
  // Empties the atlas when it ran full during the last frame.
  void BeginFrame();

  // The next code point of UTF-8 text at `i` (advanced past it); U+FFFD for a broken sequence.
  static uint32_t NextCodepoint(std::string_view text, size_t& i);

 private:
  struct Face {
    void* font = nullptr;  // TTF_Font
    Metrics metrics;
  };
  Face& FaceFor(int pixelSize);
  void Clear();

  std::filesystem::path file_;
  float heightPerPoint_ = 1.0f;                 // font height in pixels per point of size
  std::map<int, Face> faces_;                   // by pixel size
  std::unordered_map<uint64_t, Glyph> glyphs_;  // by size << 32 | code point
  uint32_t texture_ = 0;
  int atlasSize_ = 2048;
  int penX_ = 1;
  int penY_ = 1;
  int rowHeight_ = 0;
  bool full_ = false;
  std::vector<uint8_t> scratch_;
};

}  // namespace host
