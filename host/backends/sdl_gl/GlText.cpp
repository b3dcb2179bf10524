/*
 * Renders the glyphs of one font into a single GL_R8 atlas and decodes the UTF-8 text that names
 * them. Get is the centre: on a cache miss it opens the size through FaceFor, renders the glyph,
 * crops it to its ink and uploads it at the pen, which fills the atlas in rows from the bottom. A
 * glyph that finds no room sets full_, and the next BeginFrame calls Clear to start over.
 * References returned by Get therefore hold only until that BeginFrame.
 */
#include "host/backends/sdl_gl/GlText.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "host/Errors.h"

namespace host {
namespace {

constexpr int MIN_SIZE = 4;
constexpr int MAX_SIZE = 256;
constexpr int PADDING =
    3;  // empty texels around every glyph: bilinear lookups and the text shadow stay inside

TTF_Font* Font(void* f) {
  return static_cast<TTF_Font*>(f);
}

}  // namespace

GlText::GlText(const std::filesystem::path& fontFile) : file_(fontFile) {
  if (TTF_WasInit() == 0 && TTF_Init() != 0) throw Error(std::string("SDL_ttf: ") + TTF_GetError());
  // Point sizes are chosen so that a font's height (one line) is the pixel size asked for.
  TTF_Font* probe = TTF_OpenFont(file_.string().c_str(), 100);
  if (probe == nullptr) {
    throw Error("cannot open the font " + file_.string() + ": " + TTF_GetError());
  }
  // Height per point at size 100, a size large enough to keep rounding small. A height of 117
  // gives 1.17, so FaceFor turns 40 pixels into round(34.19) = 34 points.
  heightPerPoint_ = static_cast<float>(TTF_FontHeight(probe)) / 100.0f;
  TTF_CloseFont(probe);
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlasSize_, atlasSize_, 0, GL_RED, GL_UNSIGNED_BYTE,
               nullptr);
  // The atlas has no mipmaps, and GL's default minifying filter would need them to sample at all.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Storage allocated from a null pointer has undefined contents; Clear zeroes it and sets the
  // pen.
  Clear();
}

GlText::~GlText() {
  for (auto& [size, face] : faces_) TTF_CloseFont(Font(face.font));
  if (texture_ != 0) glDeleteTextures(1, &texture_);
  TTF_Quit();
}

// Forgets the glyphs along with their texels, since cached uv values would otherwise point at
// reused space. The opened faces stay.
void GlText::Clear() {
  glyphs_.clear();
  penX_ = PADDING;
  penY_ = PADDING;
  rowHeight_ = 0;
  full_ = false;
  std::vector<uint8_t> zero(static_cast<size_t>(atlasSize_) * atlasSize_, 0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, atlasSize_, atlasSize_, GL_RED, GL_UNSIGNED_BYTE,
                  zero.data());
}

// Must run before the frame's first Get: emptying the atlas later would pull the texels from under
// quads already built with its uv values.
void GlText::BeginFrame() {
  if (full_) Clear();
}

// Opens each clamped size once. The returned reference stays valid as more sizes are added,
// because std::map doesn't move its elements.
GlText::Face& GlText::FaceFor(int pixelSize) {
  pixelSize = std::clamp(pixelSize, MIN_SIZE, MAX_SIZE);
  auto it = faces_.find(pixelSize);
  if (it != faces_.end()) return it->second;
  const int points = std::max(1, static_cast<int>(std::lround(pixelSize / heightPerPoint_)));
  TTF_Font* font = TTF_OpenFont(file_.string().c_str(), points);
  if (font == nullptr)
    throw Error("cannot open the font " + file_.string() + ": " + TTF_GetError());
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  Face face;
  face.font = font;
  face.metrics.ascent = static_cast<float>(TTF_FontAscent(font));
  // SDL_ttf reports the descent as a negative number; Metrics keeps it positive.
  face.metrics.descent = static_cast<float>(-TTF_FontDescent(font));
  face.metrics.lineSkip = static_cast<float>(TTF_FontLineSkip(font));
  return faces_.emplace(pixelSize, face).first->second;
}

GlText::Metrics GlText::FontMetrics(int pixelSize) {
  return FaceFor(pixelSize).metrics;
}

// A previous code point of 0 marks the start of a line, where there is no pair to adjust.
float GlText::Kerning(uint32_t previous, uint32_t codepoint, int pixelSize) {
  if (previous == 0) return 0.0f;
  return static_cast<float>(
      TTF_GetFontKerningSizeGlyphs32(Font(FaceFor(pixelSize).font), previous, codepoint));
}

const GlText::Glyph& GlText::Get(uint32_t codepoint, int pixelSize) {
  pixelSize = std::clamp(pixelSize, MIN_SIZE, MAX_SIZE);
  // The key is taken before the '?' fallback below, so a code point the font lacks is cached under
  // its own number and found directly next time.
  const uint64_t key = static_cast<uint64_t>(pixelSize) << 32 | codepoint;
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  Face& face = FaceFor(pixelSize);
  TTF_Font* font = Font(face.font);
  if (codepoint != ' ' && !TTF_GlyphIsProvided32(font, codepoint)) codepoint = '?';
  Glyph glyph;
  int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
  if (TTF_GlyphMetrics32(font, codepoint, &minX, &maxX, &minY, &maxY, &advance) == 0) {
    glyph.advance = static_cast<float>(advance);
  }
  SDL_Surface* rendered =
      codepoint == ' ' ? nullptr
                       : TTF_RenderGlyph32_Blended(font, codepoint, SDL_Color{255, 255, 255, 255});
  SDL_Surface* surface = rendered != nullptr
                             ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0)
                             : nullptr;
  if (rendered != nullptr) SDL_FreeSurface(rendered);
  if (surface != nullptr) {
    // The bitmap's inked part: SDL_ttf draws the glyph in a cell whose left edge is the pen
    // (or the glyph's left edge when it reaches left of the pen) and whose baseline lies the
    // font's ascent below the top (lower when the glyph rises above the ascent).
    SDL_LockSurface(surface);
    // An inverted box: the first inked pixel sets all four sides, and a bitmap without ink leaves
    // x1 below x0, so the glyph keeps its advance but gets no quad.
    int x0 = surface->w, y0 = surface->h, x1 = -1, y1 = -1;
    const auto* pixels = static_cast<const uint8_t*>(surface->pixels);
    for (int y = 0; y < surface->h; ++y) {
      const auto* row =
          reinterpret_cast<const uint32_t*>(pixels + static_cast<ptrdiff_t>(y) * surface->pitch);
      for (int x = 0; x < surface->w; ++x) {
        if ((row[x] >> 24) == 0) continue;
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
    }
    if (x1 >= x0 && y1 >= y0) {
      const int w = x1 - x0 + 1;
      const int h = y1 - y0 + 1;
      // Starts a new row above the tallest glyph of this one. With the pen at 2030, a 20 pixel
      // glyph needs 2053 of 2048 texels and moves to x = 3.
      if (penX_ + w + PADDING > atlasSize_) {
        penX_ = PADDING;
        penY_ += rowHeight_ + PADDING;
        rowHeight_ = 0;
      }
      if (penY_ + h + PADDING > atlasSize_) {
        full_ = true;  // drawn as blank this frame; the atlas starts over next frame
      } else {
        scratch_.resize(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y) {
          // Atlas rows go bottom up, so the bitmap is flipped into them.
          const auto* row = reinterpret_cast<const uint32_t*>(
              pixels + static_cast<ptrdiff_t>(y1 - y) * surface->pitch);
          for (int x = 0; x < w; ++x)
            scratch_[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>(row[x0 + x] >> 24);
        }
        glBindTexture(GL_TEXTURE_2D, texture_);
        // Rows in scratch_ are exactly w bytes long; the default alignment of 4 would skew glyphs
        // whose width isn't a multiple of 4.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, penX_, penY_, w, h, GL_RED, GL_UNSIGNED_BYTE,
                        scratch_.data());
        const float inv = 1.0f / static_cast<float>(atlasSize_);
        glyph.uvMin = Vec2(static_cast<float>(penX_), static_cast<float>(penY_)) * inv;
        glyph.uvMax = Vec2(static_cast<float>(penX_ + w), static_cast<float>(penY_ + h)) * inv;
        const int cellLeft = std::min(0, minX);
        const int baselineRow = std::max(TTF_FontAscent(font), maxY);
        // Row y1 is the lowest inked one and its lower edge lies at y1 + 1. With the baseline at
        // row 30 and y1 = 35 the offset is -6: the glyph hangs 6 pixels below the baseline.
        glyph.offset =
            Vec2(static_cast<float>(cellLeft + x0), static_cast<float>(baselineRow - y1 - 1));
        glyph.size = Vec2(static_cast<float>(w), static_cast<float>(h));
        penX_ += w + PADDING;
        rowHeight_ = std::max(rowHeight_, h);
      }
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
  }
  // Not cached, so the glyph is rendered afresh once the atlas has been emptied. The blank is
  // static because a reference to it is returned.
  if (full_) {
    static const Glyph blank{};
    return blank;
  }
  return glyphs_.emplace(key, glyph).first->second;
}

// Needs i < text.size(). The lead byte gives the number of continuation bytes, each adding 6 bits:
// E2 82 AC starts with 2, then 2 << 6 | 2 = 130, then 130 << 6 | 0x2C = 0x20AC.
uint32_t GlText::NextCodepoint(std::string_view text, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
  const uint8_t b0 = byte(i++);
  if (b0 < 0x80) return b0;
  int extra = 0;
  uint32_t cp = 0;
  if ((b0 & 0xE0) == 0xC0) {
    extra = 1;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3;
    cp = b0 & 0x07;
  } else {
    return 0xFFFD;
  }
  for (int k = 0; k < extra; ++k) {
    // The offending byte isn't consumed, so a broken sequence can't swallow the valid character
    // after it.
    if (i >= text.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
    cp = cp << 6 | (byte(i++) & 0x3F);
  }
  return cp;
}

}  // namespace host
