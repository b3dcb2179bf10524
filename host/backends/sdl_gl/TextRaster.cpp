/*
 * Turns a line of text into a coverage picture through SDL_ttf. The font is opened twice, first to
 * measure its line height and then at the size derived from it; the text is drawn in white, and
 * its alpha channel alone is copied out as the coverage.
 */
#include "host/backends/sdl_gl/TextRaster.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "host/Errors.h"

namespace host {
namespace {

const char* const SYSTEM_FONTS[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

}  // namespace

std::optional<std::filesystem::path> FindUiFont(const std::filesystem::path& wanted) {
  // Returned without checking that it exists; a bad path shows up as the Error that RasterText
  // throws on opening it.
  if (!wanted.empty()) return wanted;
  for (const char* candidate : SYSTEM_FONTS) {
    // With an error code, a path that cannot be examined counts as absent instead of throwing.
    std::error_code ignored;
    if (std::filesystem::exists(candidate, ignored)) return candidate;
  }
  return std::nullopt;
}

TextCoverage RasterText(const std::filesystem::path& font, const std::string& text,
                        int pixelHeight) {
  TextCoverage picture;
  // Returns before the font is touched, so a bad font goes unreported here.
  if (text.empty()) return picture;
  // Reference-counted: a window's text atlas may hold the library at the same time.
  if (TTF_Init() != 0) throw Error(std::string("SDL_ttf: ") + TTF_GetError());
  // Balances TTF_Init on every way out, the throws below included.
  struct Quit {
    ~Quit() { TTF_Quit(); }
  } quit;
  // The point size whose line height is the one asked for.
  TTF_Font* probe = TTF_OpenFont(font.string().c_str(), 100);
  if (probe == nullptr) {
    throw Error("cannot open the font " + font.string() + ": " + TTF_GetError());
  }
  // Scales from the probe at 100 points: for 24 pixels and a measured height of 117, 2400 / 117
  // gives 20. The division rounds down, and the inner max guards against a zero height.
  const int points = std::max(1, pixelHeight * 100 / std::max(1, TTF_FontHeight(probe)));
  TTF_CloseFont(probe);
  TTF_Font* face = TTF_OpenFont(font.string().c_str(), points);
  if (face == nullptr) {
    throw Error("cannot open the font " + font.string() + ": " + TTF_GetError());
  }
  SDL_Surface* rendered = TTF_RenderUTF8_Blended(face, text.c_str(), SDL_Color{255, 255, 255, 255});
  TTF_CloseFont(face);
  if (rendered == nullptr) throw Error(std::string("SDL_ttf: ") + TTF_GetError());
  // RGBA32 fixes the byte order in memory whatever the machine's endianness, which puts alpha at
  // byte 3 of each pixel.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(rendered);
  if (rgba == nullptr) throw Error(std::string("SDL: ") + SDL_GetError());
  picture.width = rgba->w;
  picture.height = rgba->h;
  picture.coverage.resize(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h));
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y) {
    // Rows are stepped by pitch, as SDL may pad them beyond width × 4 bytes.
    const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x) {
      picture.coverage[static_cast<size_t>(y) * rgba->w + x] = row[x * 4 + 3];
    }
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return picture;
}

}  // namespace host
