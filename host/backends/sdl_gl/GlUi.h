#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/Math.h"
#include "host/backends/sdl_gl/GlProgram.h"

namespace host {

class GlText;
struct DrawList;
struct UiDraw;

// The canvases of a frame in one draw call: images as procedural vector sprites (signed
// distance shapes evaluated per pixel, so they are sharp at any size), plain rectangles, and
// texts from the glyph atlas, all through one shader and one vertex buffer.
//
// Sprite names are matched by the words they contain, case aside: coin, star, lamp (hint,
// bulb), tornado (shuffle), lock, tick (check), arrow, hand (finger), pause, settings (gear),
// close (cross), plus (add), hole, slot, bar, heart (life), clock (timer), music, sound, home,
// retry (restart, replay), play (next), circle (dot), glow (shine), button (a raised rounded
// key); an empty name is a plain rectangle and any other name a rounded panel.
class GlUi {
 public:
  // Sprite shapes, as the fragment stage numbers them.
  enum Shape : int {
    PLAIN = 0,
    PANEL,
    CIRCLE,
    COIN,
    STAR,
    LAMP,
    TORNADO,
    LOCK,
    TICK,
    ARROW,
    HAND,
    PAUSE,
    SETTINGS,
    CLOSE,
    PLUS,
    HOLE,
    SLOT,
    BAR,
    HEART,
    GLOW,
    CLOCK,
    MUSIC,
    SOUND,
    HOME,
    RETRY,
    PLAY,
    BUTTON,
    TOGGLE_ON,
    TOGGLE_OFF,
    TEXT = 100,
  };
  static Shape ShapeFor(const std::string& spriteName);

  explicit GlUi(const std::filesystem::path& fontFile);
  ~GlUi();
  GlUi(const GlUi&) = delete;
  GlUi& operator=(const GlUi&) = delete;

  // Draws the list's canvases over the bound framebuffer of `width` × `height` pixels.
  void Draw(const DrawList& list, int width, int height);

 private:
  struct Vertex {
    Vec2 position;  // pixels
    Vec2 uv;        // 0..1 over the rectangle, or atlas coordinates for glyphs
    Vec4 color;
    Vec4 params;  // shape, fill amount, fill code, greyed
    Vec2 size;    // the rectangle in pixels
  };
  void AddQuad(const Vec2 (&corners)[4], const Vec2& uvMin, const Vec2& uvMax, const Vec4& color,
               const Vec4& params, const Vec2& size);
  void AddImage(const UiDraw& d);
  void AddText(const UiDraw& d);

  std::unique_ptr<GlText> text_;
  GlProgram program_;
  uint32_t vao_ = 0;
  uint32_t buffer_ = 0;
  size_t capacity_ = 0;  // vertices
  std::vector<Vertex> vertices_;
  std::unordered_map<std::string, Shape> shapes_;  // sprite names seen so far
  // Scratch for text layout.
  struct Line {
    size_t begin;
    size_t end;
    float width;
  };
  std::vector<Line> lines_;
};

}  // namespace host
