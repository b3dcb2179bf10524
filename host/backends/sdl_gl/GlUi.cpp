/*
 * Draws the 2D layer of a frame, images and text alike, as textured quads in one draw call. Draw
 * walks the list in order; AddImage and AddText append to vertices_ through AddQuad, and the whole
 * array is then uploaded and drawn. Images use no bitmap: ShapeFor maps a sprite's name to a shape
 * number, and the fragment shader paints that shape from distance functions. Text quads sample the
 * atlas of GlText instead, which is filled while the quads are built and so is complete before
 * drawing. List order is painting order, as there is no depth test.
 */
#include "host/backends/sdl_gl/GlUi.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <utility>

#include "host/UIImage.h"
#include "host/UIText.h"
#include "host/backends/sdl_gl/DrawList.h"
#include "host/backends/sdl_gl/GlText.h"

namespace host {
namespace {

// Positions arrive in target pixels with the origin at the bottom left and y up, and are mapped to
// clip space: x = 960 on a 1920 pixel wide target becomes 0. The parameters are passed flat
// because they hold codes, which must reach the fragment shader without interpolation. The
// attribute locations have to match those set up in the GlUi constructor.
const char* UI_VS = R"(#version 330 core
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec4 a_params;
layout(location = 4) in vec2 a_size;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
flat out vec4 v_params;
out vec2 v_size;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  v_params = a_params;
  v_size = a_size;
  gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Every sprite is a stack of layers, each a signed distance (negative inside) painted over
// the ones below with one pixel of antialiasing. Shapes live in a square of -1..1 across the
// rectangle's short side (icons keep their proportions) or in pixels (panels, slots, bars).
const char* UI_FS = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
flat in vec4 v_params;
in vec2 v_size;
uniform sampler2D u_atlas;
uniform vec2 u_atlasTexel;
out vec4 o_color;

const vec3 WHITE = vec3(1.0);
const vec3 INK = vec3(0.16, 0.18, 0.27);
vec4 g_paint;  // premultiplied colour so far
float g_aa;    // one pixel, in the shape's units

void PaintA(float d, vec3 c, float alpha) {
  float a = clamp(0.5 - d / g_aa, 0.0, 1.0) * alpha;
  g_paint = vec4(c * a, a) + g_paint * (1.0 - a);
}
void Paint(float d, vec3 c) { PaintA(d, c, 1.0); }

float Circle(vec2 p, vec2 c, float r) { return length(p - c) - r; }
float Box(vec2 p, vec2 c, vec2 halfSize, float r) {
  vec2 q = abs(p - c) - halfSize + r;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
float Capsule(vec2 p, vec2 a, vec2 b, float r) {
  vec2 pa = p - a;
  vec2 ba = b - a;
  float h = clamp(dot(pa, ba) / max(dot(ba, ba), 1e-8), 0.0, 1.0);
  return length(pa - ba * h) - r;
}
// A simple polygon of up to 10 corners: the distance to its nearest edge, negative inside
// (inside by counting the edges a ray toward +x crosses).
float Polygon(vec2 p, vec2 v[10], int n) {
  float best = 1e9;
  bool inside = false;
  for (int i = 0; i < n; ++i) {
    vec2 a = v[i];
    vec2 b = v[(i + 1) % n];
    vec2 e = b - a;
    float h = clamp(dot(p - a, e) / max(dot(e, e), 1e-8), 0.0, 1.0);
    best = min(best, length(p - a - e * h));
    if ((a.y > p.y) != (b.y > p.y)) {
      float x = a.x + (p.y - a.y) * e.x / e.y;
      if (p.x < x) inside = !inside;
    }
  }
  return inside ? -best : best;
}
float Star(vec2 p, float outer, float inner) {
  vec2 v[10];
  for (int i = 0; i < 10; ++i) {
    float a = 1.5707963 + float(i) * 0.6283185;
    v[i] = vec2(cos(a), sin(a)) * ((i % 2 == 0) ? outer : inner);
  }
  return Polygon(p, v, 10);
}
float Triangle(vec2 p, vec2 a, vec2 b, vec2 c) {
  vec2 v[10];
  v[0] = a; v[1] = b; v[2] = c;
  return Polygon(p, v, 3);
}
// White glyph with a faint dark edge, for icons that sit on coloured buttons.
void Glyph(float d) {
  PaintA(d - 0.07, INK, 0.35);
  Paint(d, WHITE);
}

void Coin(vec2 p) {
  Paint(Circle(p, vec2(0.0), 0.97), vec3(0.60, 0.36, 0.05));
  Paint(Circle(p, vec2(0.0), 0.89), vec3(0.93, 0.62, 0.12));
  Paint(Circle(p, vec2(0.0, 0.05), 0.75), vec3(1.0, 0.84, 0.30));
  Paint(abs(Circle(p, vec2(0.0, 0.05), 0.57)) - 0.045, vec3(0.93, 0.64, 0.14));
  Paint(Star(p - vec2(0.0, 0.05), 0.36, 0.16), vec3(0.94, 0.65, 0.13));
  PaintA(max(Circle(p, vec2(-0.30, 0.40), 0.20), Circle(p, vec2(0.0, 0.05), 0.75)), WHITE, 0.5);
}
void StarShape(vec2 p) {
  vec2 s = p + vec2(0.0, 0.06);
  Paint(Star(s, 1.0, 0.49) - 0.03, vec3(0.82, 0.45, 0.04));
  float face = Star(s, 0.83, 0.41);
  Paint(face, vec3(1.0, 0.78, 0.16));
  PaintA(max(face, 0.12 - s.y), vec3(1.0, 0.92, 0.52), 0.75);
}
void Lamp(vec2 p) {
  vec2 c = vec2(0.0, 0.22);
  float glass = min(Circle(p, c, 0.62), Box(p, vec2(0.0, -0.30), vec2(0.30, 0.18), 0.08));
  Paint(glass - 0.08, vec3(0.78, 0.50, 0.06));
  Paint(glass, vec3(1.0, 0.86, 0.30));
  Paint(abs(Circle(p, vec2(0.0, 0.10), 0.16)) - 0.035, vec3(0.96, 0.56, 0.10));
  Paint(Box(p, vec2(0.0, -0.58), vec2(0.31, 0.19), 0.08), vec3(0.43, 0.47, 0.57));
  Paint(Box(p, vec2(0.0, -0.53), vec2(0.31, 0.025), 0.02), vec3(0.66, 0.70, 0.78));
  Paint(Box(p, vec2(0.0, -0.65), vec2(0.31, 0.025), 0.02), vec3(0.66, 0.70, 0.78));
  Paint(Box(p, vec2(0.0, -0.84), vec2(0.14, 0.08), 0.06), vec3(0.30, 0.32, 0.40));
  PaintA(Circle(p, vec2(-0.24, 0.44), 0.13), WHITE, 0.65);
}
void Tornado(vec2 p) {
  vec4 bands[5] = vec4[](vec4(0.0, 0.64, 0.66, 0.13), vec4(0.09, 0.33, 0.50, 0.12),
                         vec4(-0.03, 0.04, 0.36, 0.11), vec4(-0.11, -0.25, 0.23, 0.10),
                         vec4(-0.02, -0.54, 0.11, 0.09));
  float d = 1e9;
  for (int i = 0; i < 5; ++i) {
    vec4 b = bands[i];
    d = min(d, Capsule(p, vec2(b.x - b.z, b.y), vec2(b.x + b.z, b.y), b.w));
  }
  d = min(d, Capsule(p, vec2(-0.02, -0.54), vec2(0.04, -0.86), 0.05));
  Paint(d - 0.07, vec3(0.28, 0.46, 0.78));
  Paint(d, vec3(0.86, 0.93, 1.0));
}
void Lock(vec2 p) {
  vec2 c = vec2(0.0, 0.16);
  float arc = max(abs(Circle(p, c, 0.40)) - 0.11, c.y - p.y);
  float legs = min(Capsule(p, vec2(-0.40, 0.16), vec2(-0.40, -0.10), 0.11),
                   Capsule(p, vec2(0.40, 0.16), vec2(0.40, -0.10), 0.11));
  float shackle = min(arc, legs);
  Paint(shackle - 0.06, vec3(0.33, 0.36, 0.45));
  Paint(shackle, vec3(0.74, 0.78, 0.85));
  Paint(Box(p, vec2(0.0, -0.38), vec2(0.72, 0.52), 0.17), vec3(0.78, 0.50, 0.08));
  Paint(Box(p, vec2(0.0, -0.34), vec2(0.63, 0.43), 0.13), vec3(1.0, 0.78, 0.25));
  Paint(min(Circle(p, vec2(0.0, -0.27), 0.13), Box(p, vec2(0.0, -0.47), vec2(0.055, 0.15), 0.03)),
        vec3(0.45, 0.28, 0.06));
}
void Tick(vec2 p) {
  float d = min(Capsule(p, vec2(-0.58, 0.04), vec2(-0.18, -0.40), 0.0),
                Capsule(p, vec2(-0.18, -0.40), vec2(0.62, 0.48), 0.0));
  Paint(d - 0.25, vec3(0.10, 0.45, 0.15));
  Paint(d - 0.16, vec3(0.38, 0.85, 0.33));
}
void Arrow(vec2 p) {
  float d = min(Box(p, vec2(-0.28, 0.0), vec2(0.50, 0.17), 0.08),
                Triangle(p, vec2(0.02, 0.56), vec2(0.86, 0.0), vec2(0.02, -0.56)) - 0.03);
  PaintA(d - 0.08, INK, 0.8);
  Paint(d, WHITE);
}
void Hand(vec2 p) {
  float finger = Capsule(p, vec2(-0.14, -0.05), vec2(-0.14, 0.76), 0.15);
  float palm = Box(p, vec2(0.08, -0.32), vec2(0.42, 0.36), 0.18);
  float knuckles = Capsule(p, vec2(0.06, 0.0), vec2(0.40, 0.0), 0.14);
  float thumb = Capsule(p, vec2(-0.36, -0.32), vec2(-0.56, 0.0), 0.12);
  float hand = min(min(finger, palm), min(knuckles, thumb));
  float cuff = Box(p, vec2(0.10, -0.80), vec2(0.36, 0.13), 0.05);
  Paint(min(hand, cuff) - 0.08, INK);
  Paint(hand, WHITE);
  Paint(max(abs(p.x - 0.23) - 0.018, max(p.y - 0.12, -0.14 - p.y)), vec3(0.75, 0.78, 0.86));
  Paint(cuff, vec3(0.34, 0.60, 0.98));
}
void Gear(vec2 p) {
  float a = atan(p.y, p.x);
  float teeth = smoothstep(-0.35, 0.35, cos(a * 8.0));
  float d = (length(p) - (0.66 + 0.2 * teeth)) * 0.85;
  Glyph(max(d, -(length(p) - 0.27)));
}
void Heart(vec2 p) {
  float d = min(min(Circle(p, vec2(-0.36, 0.24), 0.42), Circle(p, vec2(0.36, 0.24), 0.42)),
                Triangle(p, vec2(-0.74, 0.06), vec2(0.74, 0.06), vec2(0.0, -0.84)));
  Paint(d, vec3(0.72, 0.10, 0.20));
  Paint(d + 0.09, vec3(0.97, 0.30, 0.38));
  PaintA(Circle(p, vec2(-0.38, 0.36), 0.12), WHITE, 0.6);
}
void ClockShape(vec2 p) {
  Paint(Box(p, vec2(0.0, 0.95), vec2(0.14, 0.09), 0.03), INK);
  Paint(Circle(p, vec2(0.0), 0.90), INK);
  Paint(Circle(p, vec2(0.0), 0.76), WHITE);
  Paint(min(Capsule(p, vec2(0.0), vec2(0.0, 0.52), 0.07), Capsule(p, vec2(0.0), vec2(0.36, 0.0), 0.07)),
        INK);
}
void Music(vec2 p) {
  float d = min(Circle(p, vec2(-0.36, -0.52), 0.22), Circle(p, vec2(0.42, -0.36), 0.22));
  d = min(d, Box(p, vec2(-0.18, 0.02), vec2(0.06, 0.54), 0.02));
  d = min(d, Box(p, vec2(0.60, 0.18), vec2(0.06, 0.54), 0.02));
  d = min(d, Capsule(p, vec2(-0.16, 0.56), vec2(0.58, 0.72), 0.12));
  Glyph(d);
}
void Sound(vec2 p) {
  float d = min(Box(p, vec2(-0.50, 0.0), vec2(0.18, 0.24), 0.05),
                Triangle(p, vec2(-0.36, 0.24), vec2(0.08, 0.62), vec2(0.08, -0.62)));
  d = min(d, Box(p, vec2(-0.14, 0.0), vec2(0.22, 0.30), 0.02));
  float wave1 = max(abs(length(p - vec2(0.05, 0.0)) - 0.42) - 0.07, 0.28 - p.x);
  float wave2 = max(abs(length(p - vec2(0.05, 0.0)) - 0.72) - 0.07, abs(p.y) - (p.x - 0.05) * 0.9);
  Glyph(min(d, min(wave1, max(wave2, 0.3 - p.x))));
}
void Home(vec2 p) {
  float d = min(Triangle(p, vec2(-0.82, 0.06), vec2(0.0, 0.82), vec2(0.82, 0.06)) - 0.04,
                Box(p, vec2(0.0, -0.38), vec2(0.56, 0.46), 0.06));
  Glyph(max(d, -Box(p, vec2(0.0, -0.58), vec2(0.15, 0.27), 0.05)));
}
void Retry(vec2 p) {
  float ring = abs(length(p) - 0.56) - 0.14;
  ring = max(ring, -Triangle(p, vec2(0.0), vec2(1.4, 0.05), vec2(0.9, 1.3)));
  float head = Triangle(p, vec2(0.30, 0.10), vec2(0.96, 0.10), vec2(0.63, -0.32));
  Glyph(min(ring, head - 0.02));
}

// A switch: a rounded track across the whole rectangle with a round knob at one end, green
// with the knob on the right when on, grey with the knob on the left when off.
void Toggle(vec2 p, vec2 halfSize, bool on) {
  vec2 h = vec2(max(halfSize.x, halfSize.y), 0.92);
  float track = Box(p, vec2(0.0), vec2(h.x - 0.04, h.y), h.y);
  Paint(track, on ? vec3(0.17, 0.47, 0.18) : vec3(0.50, 0.50, 0.55));
  Paint(track + 0.08, on ? vec3(0.36, 0.76, 0.32) : vec3(0.76, 0.76, 0.80));
  vec2 knob = vec2((on ? 1.0 : -1.0) * (h.x - 0.04 - h.y), 0.0);
  PaintA(Circle(p, knob + vec2(0.0, -0.07), 0.70), INK, 0.3);
  Paint(Circle(p, knob, 0.70), WHITE);
  PaintA(Circle(p, knob, 0.70) + 0.16, vec3(0.90, 0.91, 0.95), 1.0);
}

vec4 Sprite(int shape, vec2 uv, vec2 size) {
  g_paint = vec4(0.0);
  vec2 q = (uv - 0.5) * size;  // pixels from the centre
  vec2 halfSize = 0.5 * size;
  float s = max(0.5 * min(size.x, size.y), 0.5);
  vec2 p = q / s;  // the short side spans -1..1
  g_aa = 1.0 / s;
  float m = min(size.x, size.y);
  if (shape == 0) return vec4(1.0);
  if (shape == 1) {  // panel
    g_aa = 1.0;
    Paint(Box(q, vec2(0.0), halfSize, min(m * 0.5, max(10.0, 0.08 * m))), mix(vec3(0.93), WHITE, uv.y));
  } else if (shape == 2) {
    Paint(Circle(p, vec2(0.0), 1.0), WHITE);
  } else if (shape == 3) {
    Coin(p);
  } else if (shape == 4) {
    StarShape(p);
  } else if (shape == 5) {
    Lamp(p);
  } else if (shape == 6) {
    Tornado(p);
  } else if (shape == 7) {
    Lock(p);
  } else if (shape == 8) {
    Tick(p);
  } else if (shape == 9) {
    Arrow(p);
  } else if (shape == 10) {
    Hand(p);
  } else if (shape == 11) {
    Glyph(min(Box(p, vec2(-0.30, 0.0), vec2(0.15, 0.56), 0.08), Box(p, vec2(0.30, 0.0), vec2(0.15, 0.56), 0.08)));
  } else if (shape == 12) {
    Gear(p);
  } else if (shape == 13) {
    Glyph(min(Capsule(p, vec2(-0.5, -0.5), vec2(0.5, 0.5), 0.16), Capsule(p, vec2(-0.5, 0.5), vec2(0.5, -0.5), 0.16)));
  } else if (shape == 14) {
    Glyph(min(Capsule(p, vec2(-0.58, 0.0), vec2(0.58, 0.0), 0.17), Capsule(p, vec2(0.0, -0.58), vec2(0.0, 0.58), 0.17)));
  } else if (shape == 15) {  // the hole: a rim round a deep opening
    g_aa = 1.0;
    float r = m * 0.42;
    Paint(Box(q, vec2(0.0), halfSize, r), vec3(0.40, 0.28, 0.20));
    float inner = Box(q, vec2(0.0), halfSize - 0.10 * m, r * 0.8);
    float depth = clamp(-inner / (0.30 * m), 0.0, 1.0);
    Paint(inner, mix(vec3(0.24, 0.16, 0.12), vec3(0.05, 0.03, 0.03), depth));
  } else if (shape == 16) {  // a slot of the bar: an inset tray
    g_aa = 1.0;
    float r = m * 0.22;
    Paint(Box(q, vec2(0.0), halfSize, r), vec3(0.66, 0.50, 0.36));
    float inner = Box(q, vec2(0.0, -0.02 * m), halfSize - 0.08 * m, r * 0.8);
    Paint(inner, mix(vec3(0.98, 0.94, 0.87), vec3(0.84, 0.76, 0.64), smoothstep(0.45, 1.0, uv.y)));
  } else if (shape == 17) {  // the bar under the slots
    g_aa = 1.0;
    float r = m * 0.35;
    Paint(Box(q, vec2(0.0), halfSize, r), vec3(0.38, 0.25, 0.17));
    Paint(Box(q, vec2(0.0, 0.04 * m), halfSize - vec2(0.05 * m, 0.10 * m), r * 0.8),
          mix(vec3(0.52, 0.36, 0.24), vec3(0.66, 0.48, 0.32), uv.y));
  } else if (shape == 18) {
    Heart(p);
  } else if (shape == 19) {  // glow
    float a = pow(clamp(1.0 - length(p), 0.0, 1.0), 1.6);
    return vec4(a);
  } else if (shape == 20) {
    ClockShape(p);
  } else if (shape == 21) {
    Music(p);
  } else if (shape == 22) {
    Sound(p);
  } else if (shape == 23) {
    Home(p);
  } else if (shape == 24) {
    Retry(p);
  } else if (shape == 25) {
    Glyph(Triangle(p, vec2(-0.45, 0.65), vec2(0.72, 0.0), vec2(-0.45, -0.65)) - 0.06);
  } else if (shape == 26) {  // button: a raised key with a darker lip under its face
    g_aa = 1.0;
    float r = min(m * 0.5, max(8.0, 0.3 * m));
    float lip = clamp(0.10 * size.y, 2.0, 14.0);
    Paint(Box(q, vec2(0.0), halfSize, r), vec3(0.66));
    Paint(Box(q, vec2(0.0, lip * 0.5), halfSize - vec2(0.0, lip * 0.5), r), mix(vec3(0.90), WHITE, uv.y));
    PaintA(Box(q, vec2(0.0, halfSize.y * 0.45), vec2(max(halfSize.x - r * 0.7, 1.0), halfSize.y * 0.2), r * 0.4),
           WHITE, 0.22);
  } else if (shape == 27 || shape == 28) {
    Toggle(p, halfSize / s, shape == 27);
  }
  return g_paint;
}

// How much of a filled image shows at `uv`: code = method (1 horizontal, 2 vertical,
// 3 radial) + 4 × origin + 16 when counter-clockwise.
float Fill(vec2 uv, float amount, int code) {
  int method = code & 3;
  int origin = (code >> 2) & 3;
  bool ccw = (code & 16) != 0;
  if (method == 0) return 1.0;
  if (method == 1) return (origin == 0 ? uv.x : 1.0 - uv.x) <= amount ? 1.0 : 0.0;
  if (method == 2) return (origin == 0 ? uv.y : 1.0 - uv.y) <= amount ? 1.0 : 0.0;
  vec2 d = uv - 0.5;
  float start = -1.5707963 + float(origin) * 1.5707963;  // bottom, right, top, left
  float a = atan(d.y, d.x);
  float swept = ccw ? a - start : start - a;
  swept = mod(swept, 6.2831853);
  return swept / 6.2831853 <= amount ? 1.0 : 0.0;
}

void main() {
  int shape = int(v_params.x + 0.5);
  vec4 c;
  if (shape == 100) {
    float ink = texture(u_atlas, v_uv).r;
    c = vec4(v_color.rgb * ink, ink);
    // Light text gets a soft shadow below it, so it reads over any background.
    if (dot(v_color.rgb, vec3(0.3, 0.59, 0.11)) > 0.6) {
      float shade = texture(u_atlas, v_uv + vec2(-0.6, 1.6) * u_atlasTexel).r * 0.45;
      c = c + vec4(0.0, 0.0, 0.0, shade) * (1.0 - c.a);
    }
    o_color = c * v_color.a;
    return;
  }
  c = Sprite(shape, v_uv, v_size);
  c *= Fill(v_uv, v_params.y, int(v_params.z + 0.5));
  vec3 rgb = c.a > 0.0 ? c.rgb / c.a : vec3(0.0);
  rgb *= v_color.rgb;
  if (v_params.w > 0.5) rgb = mix(rgb, vec3(dot(rgb, vec3(0.3, 0.59, 0.11))), 0.85) * 0.8;
  float a = c.a * v_color.a;
  o_color = vec4(rgb * a, a);
}
)";

// Lower-cases byte by byte. The cast to unsigned char is needed because std::tolower is undefined
// for negative values, which bytes of non-ASCII names would give where char is signed.
std::string Lower(const std::string& s) {
  std::string out(s);
  for (char& ch : out) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return out;
}

}  // namespace

// Chooses a drawing by the sprite's name, ignoring case. An empty name is a plain rectangle, the
// two switch names must match whole, and otherwise the first entry of WORDS found anywhere in the
// name wins. The result goes to the shader as a number that Sprite compares with literals, so the
// values of Shape and the branches there must change together.
GlUi::Shape GlUi::ShapeFor(const std::string& spriteName) {
  if (spriteName.empty()) return PLAIN;
  const std::string name = Lower(spriteName);
  // A switch's two looks, by their whole names.
  if (name == "toggle_on") return TOGGLE_ON;
  if (name == "toggle_off") return TOGGLE_OFF;
  // Checked in this order, so "coinbutton" is a coin, "settingsbutton" a gear and "clock" no lock.
  static const std::pair<const char*, Shape> WORDS[] = {
      {"coin", COIN},        {"star", STAR},       {"lamp", LAMP},       {"hint", LAMP},
      {"bulb", LAMP},        {"tornado", TORNADO}, {"shuffle", TORNADO}, {"clock", CLOCK},
      {"timer", CLOCK},      {"lock", LOCK},       {"tick", TICK},       {"check", TICK},
      {"arrow", ARROW},      {"hand", HAND},       {"finger", HAND},     {"pause", PAUSE},
      {"setting", SETTINGS}, {"gear", SETTINGS},   {"close", CLOSE},     {"cross", CLOSE},
      {"plus", PLUS},        {"add", PLUS},        {"hole", HOLE},       {"slot", SLOT},
      {"heart", HEART},      {"life", HEART},      {"music", MUSIC},     {"sound", SOUND},
      {"sfx", SOUND},        {"home", HOME},       {"retry", RETRY},     {"restart", RETRY},
      {"replay", RETRY},     {"play", PLAY},       {"next", PLAY},       {"glow", GLOW},
      {"shine", GLOW},       {"circle", CIRCLE},   {"dot", CIRCLE},      {"button", BUTTON},
      {"bar", BAR},
  };
  // Order decides when several words fit: "playbutton" contains both "play" and "button" and
  // becomes PLAY because that entry comes first. A new word has to go before any shorter word it
  // contains, as "replay" does before "play".
  for (const auto& [word, shape] : WORDS) {
    if (name.find(word) != std::string::npos) return shape;
  }
  // A name with no known word still shows something: a rounded panel tinted by the image's colour.
  return PANEL;
}

// Loads the font, builds the program and records the vertex layout, so a GL context must be
// current. An unreadable font throws from GlText.
GlUi::GlUi(const std::filesystem::path& fontFile)
    : text_(std::make_unique<GlText>(fontFile)), program_("ui", UI_VS, UI_FS) {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &buffer_);
  glBindVertexArray(vao_);
  // The buffer has to be bound before the attribute pointers are set, because each
  // glVertexAttribPointer call stores the currently bound buffer in the vertex array. Draw can
  // then bind just the vertex array, and may resize the buffer's storage freely as long as its
  // name stays the same.
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  // Vertices are interleaved, so every attribute steps by a whole Vertex and starts at its
  // member's offset. The component counts below must match both Vertex and the inputs of UI_VS.
  constexpr GLsizei STRIDE = sizeof(Vertex);
  const auto at = [](size_t offset) { return reinterpret_cast<const void*>(offset); };
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, STRIDE, at(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, STRIDE, at(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, STRIDE, at(offsetof(Vertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, STRIDE, at(offsetof(Vertex, params)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, STRIDE, at(offsetof(Vertex, size)));
  glBindVertexArray(0);
}

// Needs the GL context to be current, also for text_, whose own destructor deletes the atlas
// texture after this body has run.
GlUi::~GlUi() {
  glDeleteBuffers(1, &buffer_);
  glDeleteVertexArrays(1, &vao_);
}

// Corners go bottom left, top left, top right, bottom right, which is the order in which the uv
// values are assigned. The quad is split along the diagonal from c[0] to c[2] into two triangles.
// Color, params and size are repeated in all six vertices, so they are constant across the quad
// and different quads can share one draw call.
void GlUi::AddQuad(const Vec2 (&c)[4], const Vec2& uvMin, const Vec2& uvMax, const Vec4& color,
                   const Vec4& params, const Vec2& size) {
  const Vertex v0{c[0], uvMin, color, params, size};
  const Vertex v1{c[1], Vec2(uvMin.x, uvMax.y), color, params, size};
  const Vertex v2{c[2], uvMax, color, params, size};
  const Vertex v3{c[3], Vec2(uvMax.x, uvMin.y), color, params, size};
  vertices_.insert(vertices_.end(), {v0, v1, v2, v0, v2, v3});
}

// Appends one quad for an image, or none when it is filled to zero or too small to see. The
// corners are used as they come, so a turned image needs no special handling.
void GlUi::AddImage(const UiDraw& d) {
  const UIImage& image = *d.image;
  // The word search runs once per distinct sprite name; later frames take the shape from this map.
  auto it = shapes_.find(image.SpriteName());
  if (it == shapes_.end())
    it = shapes_.emplace(image.SpriteName(), ShapeFor(image.SpriteName())).first;
  float amount = 1.0f;
  int code = 0;
  if (image.Type() == ImageType::Filled) {
    amount = image.FillAmount();
    if (amount <= 0.0f) return;
    // Packs the fill for the shader's Fill: the method plus 1 in the low two bits, the origin in
    // the next two, 16 for counter-clockwise. Adding 1 leaves code 0 for images that aren't
    // filled. A radial fill (3) from the top (2) running counter-clockwise gives 3 + 8 + 16 = 27,
    // which Fill takes apart with the same masks. The origin is clamped so it can't spill into the
    // direction bit.
    code = (static_cast<int>(image.GetFillMethod()) + 1) |
           (std::clamp(image.FillOrigin(), 0, 3) << 2) | (image.FillClockwise() ? 0 : 16);
  }
  const Vec2 corners[4] = {d.corners[0], d.corners[1], d.corners[2], d.corners[3]};
  // Side lengths rather than coordinate differences, so a turned image keeps its true size in
  // pixels. The shader scales by half the short side: at 200 by 50 that is 25, so a shape's
  // coordinates run from -4 to 4 across and -1 to 1 up, and one pixel of antialiasing is 1/25.
  // Circles stay round whatever the proportions.
  const Vec2 size(glm::length(d.corners[3] - d.corners[0]),
                  glm::length(d.corners[1] - d.corners[0]));
  // Under half a pixel in either direction there is nothing worth painting.
  if (size.x < 0.5f || size.y < 0.5f) return;
  // The uv runs 0..1 over the whole rectangle, as shapes are computed rather than sampled. The
  // parameters are shape, fill amount, fill code and the greyed flag; the shader rounds the codes
  // back to integers and desaturates when the flag is above 0.5.
  AddQuad(corners, Vec2(0.0f), Vec2(1.0f), d.color,
          Vec4(static_cast<float>(it->second), amount, static_cast<float>(code),
               d.greyed ? 1.0f : 0.0f),
          size);
}

// Lays out and appends one text in two passes: the first breaks it into lines_ and measures them,
// the second places glyphs. Both work in raster pixels, the units of the glyph bitmaps, with y
// measured up from the bottom of the box; across and up then carry a position to the screen,
// including any turn or stretch.
void GlUi::AddText(const UiDraw& d) {
  const UIText& t = *d.text;
  const std::string& s = t.Text();
  if (s.empty() || d.localSize.x <= 0.0f || d.localSize.y <= 0.0f) return;
  const float wanted = t.FontSize() * d.pixelsPerUnit;  // line height on screen, pixels
  if (wanted < 1.0f) return;
  // Has to keep the limits GlText applies, because k is derived from this value: if GlText clamped
  // further, the glyphs would come out at another size than the layout assumes.
  const int px = std::clamp(static_cast<int>(std::lround(wanted)), 4, 256);
  // With a font size of 24 units at 1.5 pixels per unit, px is 36 and k is 0.667, so a box 300
  // units wide measures 450 raster pixels. When px is capped at 256, k grows instead and the
  // glyphs are stretched to the size wanted.
  const float k = t.FontSize() / static_cast<float>(px);  // local units per raster pixel
  const GlText::Metrics metrics = text_->FontMetrics(px);
  const float boxWidth = d.localSize.x / k;  // raster pixels
  const float boxHeight = d.localSize.y / k;

  // Lines: greedy word wrap at the box width; explicit line breaks always break.
  lines_.clear();
  size_t lineBegin = 0;
  // npos means that the current line has no space to break at. A single word wider than the box is
  // therefore left whole and runs past the edge.
  size_t lastSpace = std::string::npos;
  float widthAtSpace = 0.0f;
  float pen = 0.0f;
  uint32_t previous = 0;
  for (size_t i = 0; i < s.size();) {
    const size_t at = i;
    const uint32_t cp = GlText::NextCodepoint(s, i);
    if (cp == '\n') {
      // The line ends before the break character, which is never drawn. A break at the very end of
      // the text leaves an empty last line that still counts towards the block's height.
      lines_.push_back(Line{lineBegin, at, pen});
      lineBegin = i;
      lastSpace = std::string::npos;
      pen = 0.0f;
      previous = 0;
      continue;
    }
    // The second pass must add the same kerning and advances, or the measured widths would no
    // longer match the drawn lines and centred or right-aligned text would drift.
    const float advance = text_->Get(cp, px).advance + text_->Kerning(previous, cp, px);
    // A space never causes a break itself; it only records where one may fall and how wide the
    // line is without it.
    if (cp == ' ') {
      lastSpace = at;
      widthAtSpace = pen;
    } else if (pen + advance > boxWidth && lastSpace != std::string::npos &&
               lastSpace > lineBegin) {
      // Break at the last space; the word in progress starts the next line.
      lines_.push_back(Line{lineBegin, lastSpace, widthAtSpace});
      lineBegin = lastSpace + 1;
      lastSpace = std::string::npos;
      pen = 0.0f;
      previous = 0;
      // Measures the moved part again, since its first letter has lost its kerning with the space.
      // The loop runs up to i and so includes the current character, which is why the continue
      // below must skip the normal advance.
      for (size_t j = lineBegin; j < i;) {
        const uint32_t c2 = GlText::NextCodepoint(s, j);
        pen += text_->Get(c2, px).advance + text_->Kerning(previous, c2, px);
        previous = c2;
      }
      continue;
    }
    pen += advance;
    previous = cp;
  }
  // The rest of the text always becomes a line, so lines_ is never empty and size() - 1 below
  // can't wrap around.
  lines_.push_back(Line{lineBegin, s.size(), pen});

  // From the top of the first line to the bottom of the last: three lines with a skip of 40, an
  // ascent of 30 and a descent of 10 make 2 * 40 + 40 = 120.
  const float blockHeight =
      static_cast<float>(lines_.size() - 1) * metrics.lineSkip + metrics.ascent + metrics.descent;
  // Relies on the alignment values running row by row from the upper left: 5 is column 2, row 1,
  // the middle right.
  const int anchor = static_cast<int>(t.Alignment());
  const int column = anchor % 3;  // left, centre, right
  const int row = anchor / 3;     // upper, middle, lower
  // The height of the block's upper edge above the bottom of the box. For a box of 200 and a block
  // of 120, the middle row gives 160, leaving 40 free above and below; the lower row gives 120, so
  // the block rests on the bottom edge. A block taller than a middle-aligned box sticks out
  // equally at both ends.
  float top = boxHeight;
  if (row == 1) top = (boxHeight + blockHeight) * 0.5f;
  if (row == 2) top = blockHeight;
  // Whole-pixel placement keeps glyphs crisp when the text is not turned or stretched.
  const bool upright = std::abs(d.corners[1].x - d.corners[0].x) < 0.01f &&
                       std::abs(d.corners[3].y - d.corners[0].y) < 0.01f;
  const Vec2 origin = d.corners[0];
  // Dividing the box's edge by its local width gives screen pixels per unit, and k turns that into
  // screen pixels per raster pixel. This is about 1 for unstretched text, so the bitmaps are shown
  // at their own resolution.
  const Vec2 across = (d.corners[3] - d.corners[0]) / d.localSize.x * k;  // per raster pixel
  const Vec2 up = (d.corners[1] - d.corners[0]) / d.localSize.y * k;
  for (size_t li = 0; li < lines_.size(); ++li) {
    const Line& line = lines_[li];
    float x = 0.0f;
    if (column == 1) x = (boxWidth - line.width) * 0.5f;
    if (column == 2) x = boxWidth - line.width;
    // Each line sits one lineSkip lower, and the ascent leads from the line's top to its baseline,
    // from which glyph offsets are measured.
    const float baseline = top - metrics.ascent - static_cast<float>(li) * metrics.lineSkip;
    previous = 0;
    for (size_t i = line.begin; i < line.end;) {
      const uint32_t cp = GlText::NextCodepoint(s, i);
      // Kerning belongs between the two glyphs, so it is added before this one is placed; the
      // advance follows after it.
      x += text_->Kerning(previous, cp, px);
      previous = cp;
      const GlText::Glyph& g = text_->Get(cp, px);
      // Spaces and glyphs without ink have no bitmap to draw, but still move the pen below.
      if (g.size.x > 0.0f) {
        Vec2 p0 = origin + across * (x + g.offset.x) + up * (baseline + g.offset.y);
        // Only the drawn corner is rounded to the nearest pixel. The pen x keeps its fraction, so
        // rounding errors don't add up along the line.
        if (upright) p0 = glm::floor(p0 + 0.5f);
        const Vec2 w = across * g.size.x;
        const Vec2 h = up * g.size.y;
        const Vec2 corners[4] = {p0, p0 + h, p0 + h + w, p0 + w};
        // The shape number of TEXT must be the 100 that the fragment shader tests for; that branch
        // reads the atlas and ignores the size and the other parameters.
        AddQuad(corners, g.uvMin, g.uvMax, d.color,
                Vec4(static_cast<float>(TEXT), 0.0f, 0.0f, 0.0f), Vec2(0.0f));
      }
      x += g.advance;
    }
  }
}

// Draws into the framebuffer that is bound at the time of the call, with width and height being
// its size in pixels. Quads are all built before any drawing, because AddText may still upload
// glyphs to the atlas.
void GlUi::Draw(const DrawList& list, int width, int height) {
  if (list.ui.empty()) return;
  // Once per frame and ahead of every AddText, so an atlas that ran full is emptied before this
  // frame's uv values are handed out.
  text_->BeginFrame();
  vertices_.clear();
  for (const UiDraw& d : list.ui) {
    if (d.kind == UiDraw::Kind::Image) {
      AddImage(d);
    } else {
      AddText(d);
    }
  }
  if (vertices_.empty()) return;
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  // Counted in vertices, with half as much again in reserve so a slowly growing UI doesn't resize
  // each frame: 2000 vertices reserve 3000, and 300 reserve the minimum of 1024. It never shrinks.
  if (vertices_.size() > capacity_) capacity_ = std::max<size_t>(vertices_.size() * 3 / 2, 1024);
  // Passing null gives the buffer fresh storage on every draw, so the upload below needn't wait
  // for the graphics card to finish reading the previous frame's vertices.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(Vertex)), nullptr,
               GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                  vertices_.data());
  glViewport(0, 0, width, height);
  // Quads cover each other purely by their order in the list. Culling is off so that a mirrored
  // quad, whose corners wind the other way, still shows. Both states remain off on return, unlike
  // blending.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Matches the shader, which multiplies colour by alpha itself. Using GL_SRC_ALPHA here would
  // apply the alpha twice and darken soft edges.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // premultiplied colours
  program_.Use();
  program_.Set(program_.Uniform("u_screen"),
               Vec2(static_cast<float>(width), static_cast<float>(height)));
  // One texel of the atlas, used to offset the shadow lookup behind light text. The 2048 must
  // follow atlasSize_ in GlText. The lookup reaches at most 1.6 texels, within the 3 empty ones
  // kept around each glyph.
  program_.Set(program_.Uniform("u_atlasTexel"), Vec2(1.0f / 2048.0f));
  glActiveTexture(GL_TEXTURE0);
  // Bound after the quads are built and even when there are only images: the one program serves
  // both kinds, and the image branch just doesn't sample it.
  glBindTexture(GL_TEXTURE_2D, text_->Texture());
  program_.Set(program_.Uniform("u_atlas"), 0);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

}  // namespace host
