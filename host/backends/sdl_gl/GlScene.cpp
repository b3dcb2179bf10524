/*
 * Draws the 3D part of a frame for one camera at a time. Draw sorts the visible meshes into
 * instanced batches, fits the sun's projection to what the camera sees, fills the shadow map, and
 * then draws lit meshes, outlines and particles into the caller's target. The mesh passes share
 * one instance buffer and one GLSL function for vertex positions, so a mesh's shadow, mask and lit
 * image move together. Meshes are copied to the card on first use and dropped some frames after
 * their last owner lets go. OpenGL state is global here: a pass that switches on blending or the
 * scissor switches it off again, because later passes and clears rely on that.
 */
#include "host/backends/sdl_gl/GlScene.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstddef>

#include <glm/gtc/matrix_transform.hpp>

#include "host/backends/sdl_gl/DrawList.h"

namespace host {
namespace {

// Together with the size of the fitted area this sets how fine shadows are: an area 40.96 units
// wide gives texels of 0.02 units.
constexpr int SHADOW_SIZE = 2048;             // texels per side of the sun's shadow map
constexpr float SHADOW_REACH = 70.0f;         // world units along a view ray the shadows cover
constexpr float SHADOW_TOP = 6.0f;            // height (world y) up to which receivers are fitted
// The mask stores width / 32 in an 8-bit alpha, so widths come in steps of about an eighth of a
// pixel: 5 pixels is stored as 40 of 255 and read back as 5.02.
constexpr float OUTLINE_WIDTH_SCALE = 32.0f;  // widest outline in pixels the mask can carry
// On a screen 540 pixels wide an outline of 6 is drawn 3 pixels wide.
constexpr float REFERENCE_WIDTH = 1080.0f;    // outline widths are authored at this screen width

// The sun comes from behind the camera's usual place (low z), high and a little to the left,
// so shadows fall away from the viewer and to the right, showing how the pile is stacked.
const Vec3 TO_SUN = glm::normalize(Vec3(-0.45f, 1.0f, -0.55f));

// Common vertex-stage code: the curved-world bend, the same mapping as CurvedWorld::Bend.
#define PLUMVALE_BEND_GLSL                                                                \
  "uniform vec3 u_cameraPos;\n"                                                           \
  "uniform vec4 u_bend;\n" /* curvature, side curvature, flat distance, on */             \
  "vec3 Bend(vec3 p) {\n"                                                                 \
  "  float d = max(0.0, abs(p.z - u_cameraPos.z) - u_bend.z);\n"                          \
  "  return p + u_bend.w * vec3(0.5 * u_bend.y * d * d, -0.5 * u_bend.x * d * d, 0.0);\n" \
  "}\n"

// Needs the Bend function, so the bend text must come before it in a shader. Locations 0 to 2
// advance per vertex, 3 to 9 per instance; the matrix takes four of them (3 to 6), which is why
// the colour starts at 7. BindInstances must feed them in this order. An example of the sway:
// strength 1, a vertex 2 units up, wind 3 along x and both sines at zero give a gust of 0.65 and a
// shift of 3 * 0.05 * 2 * 0.65 = 0.195 units.
#define PLUMVALE_INSTANCE_GLSL \
  "layout(location = 0) in vec3 a_position;\n" \
  "layout(location = 1) in vec3 a_normal;\n"   \
  "layout(location = 2) in vec4 a_color;\n"    \
  "layout(location = 3) in mat4 i_model;\n"    \
  "layout(location = 7) in vec4 i_color;\n"    \
  "layout(location = 8) in vec4 i_outline;\n"   \
  "layout(location = 9) in vec4 i_wind;\n"      \
  "uniform vec4 u_wind;\n" /* direction times speed (m/s), turbulence */ \
  "uniform float u_time;\n"                                              \
  /* Where a vertex is drawn: the model, the wind's sway (renderers that sway, more the */ \
  /* higher the vertex stands above its object's origin), then the curved world's bend. */ \
  "vec3 WorldPosition() {\n"                                              \
  "  vec3 p = (i_model * vec4(a_position, 1.0)).xyz;\n"                  \
  "  if (i_wind.x > 0.0) {\n"                                              \
  "    float phase = dot(i_model[3].xz, vec2(0.37, 0.23));\n"            \
  "    float gust = 0.65 + 0.35 * sin(u_time * 1.3 + phase) + 0.05 * u_wind.w * sin(u_time * 7.0 + phase * 3.0);\n" \
  "    p += vec3(u_wind.x, 0.0, u_wind.z) * (0.05 * i_wind.x * max(a_position.y, 0.0) * gust);\n" \
  "  }\n"                                                                  \
  "  return Bend(p);\n"                                                   \
  "}\n"

// The normal is divided by the squared column lengths before the matrix scales it: with a scale of
// 2 along an axis, dividing by 4 and multiplying by 2 leaves the factor 1/2 that an inverse
// transpose would give. This holds for rotation and scale, not for shear. The floor of 1e-10
// avoids a division by zero for an object scaled flat.
const char* LIT_VS = "#version 330 core\n" PLUMVALE_BEND_GLSL PLUMVALE_INSTANCE_GLSL R"(
uniform mat4 u_viewProjection;
uniform mat4 u_lightViewProjection;
out vec3 v_world;
out vec3 v_normal;
out vec4 v_color;
out vec4 v_shadow;
void main() {
  vec3 world = WorldPosition();
  mat3 m = mat3(i_model);
  // The inverse transpose of a rotation-and-scale matrix, without inverting it.
  vec3 s2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
  vec3 n = normalize(m * (a_normal / max(s2, vec3(1e-10))));
  v_world = world;
  v_normal = n;
  v_color = a_color * i_color;
  // Looked up a little off the surface, so a surface never shadows itself.
  v_shadow = u_lightViewProjection * vec4(world + n * 0.04, 1.0);
  gl_Position = u_viewProjection * vec4(world, 1.0);
}
)";

// Light is added up in linear values and converted back at the end. Shadow() averages twelve depth
// comparisons, so 3 blocked ones out of 12 give 0.75; points outside the map count as lit. Full
// shadow still lets 12% of the sun's diffuse light through, but no highlight. The wrapped diffuse
// term is 0.10 where the surface stands edge-on to the sun (0.35 * 0.4 / 1.4) and reaches zero at
// a dot product of -0.4.
const char* LIT_FS = R"(#version 330 core
in vec3 v_world;
in vec3 v_normal;
in vec4 v_color;
in vec4 v_shadow;
out vec4 o_color;
uniform sampler2DShadow u_shadowMap;
uniform vec2 u_shadowTexel;
uniform vec3 u_toSun;
uniform vec3 u_cameraPos;
const vec3 SUN = vec3(1.0, 0.94, 0.84) * 1.05;
const vec3 SKY = vec3(0.62, 0.70, 0.86) * 0.72;
const vec3 GROUND = vec3(0.55, 0.46, 0.40) * 0.45;
const vec2 DISK[12] = vec2[](
  vec2(-0.326, -0.406), vec2(-0.840, -0.074), vec2(-0.696, 0.457), vec2(-0.203, 0.621),
  vec2(0.962, -0.195), vec2(0.473, -0.480), vec2(0.519, 0.767), vec2(0.185, -0.893),
  vec2(0.507, 0.064), vec2(0.896, 0.412), vec2(-0.322, -0.933), vec2(-0.792, -0.598));
vec3 ToLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }
float Shadow() {
  vec3 p = v_shadow.xyz / v_shadow.w * 0.5 + 0.5;
  if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 1.0;
  float lit = 0.0;
  for (int i = 0; i < 12; ++i) {
    lit += texture(u_shadowMap, vec3(p.xy + DISK[i] * u_shadowTexel * 2.2, p.z - 0.0008));
  }
  return lit / 12.0;
}
void main() {
  vec3 n = normalize(v_normal);
  vec3 v = normalize(u_cameraPos - v_world);
  vec3 albedo = ToLinear(v_color.rgb);
  float ndl = dot(n, u_toSun);
  // Half-wrapped diffuse: the sun reaches round the edges, as a soft sky would make it.
  float diffuse = mix(max(ndl, 0.0), clamp((ndl + 0.4) / 1.4, 0.0, 1.0), 0.35);
  float sun = Shadow();
  vec3 ambient = mix(GROUND, SKY, n.y * 0.5 + 0.5);
  vec3 color = albedo * (ambient + SUN * diffuse * mix(0.12, 1.0, sun));
  // Rim light: outlines every item against the ones below it.
  float facing = 1.0 - max(dot(n, v), 0.0);
  color += pow(facing, 3.0) * 0.30 * mix(vec3(0.75, 0.82, 1.0), albedo * 2.0, 0.35);
  // A soft highlight: the toys look lacquered.
  vec3 h = normalize(u_toSun + v);
  color += SUN * pow(max(dot(n, h), 0.0), 48.0) * 0.22 * sun;
  // Gentle shoulder so bright colours keep their hue, then back to display values.
  color = color / (1.0 + 0.12 * color);
  o_color = vec4(pow(color * 1.06, vec3(1.0 / 2.2)), v_color.a);
}
)";

// Uses the same WorldPosition() as the lit pass; if the two differed, swaying or bent meshes would
// come away from their shadows.
const char* DEPTH_VS = "#version 330 core\n" PLUMVALE_BEND_GLSL PLUMVALE_INSTANCE_GLSL R"(
uniform mat4 u_lightViewProjection;
void main() {
  gl_Position = u_lightViewProjection * vec4(WorldPosition(), 1.0);
}
)";

// Empty because the shadow framebuffer has no colour buffer; the rasterizer writes the depth by
// itself.
const char* DEPTH_FS = R"(#version 330 core
void main() {}
)";

const char* MASK_VS = "#version 330 core\n" PLUMVALE_BEND_GLSL PLUMVALE_INSTANCE_GLSL R"(
uniform mat4 u_viewProjection;
out vec4 v_outline;
void main() {
  v_outline = i_outline;
  gl_Position = u_viewProjection * vec4(WorldPosition(), 1.0);
}
)";

// The alpha holds the outline's width, not an opacity. Its lower bound of 0.004 rounds to 1 of
// 255, so even the thinnest outline differs from the cleared 0 that means "not covered".
const char* MASK_FS = R"(#version 330 core
in vec4 v_outline;
out vec4 o_color;
uniform float u_widthScale;
void main() { o_color = vec4(v_outline.rgb, clamp(v_outline.a / u_widthScale, 0.004, 1.0)); }
)";

// One triangle larger than the screen, made from the vertex number alone: vertices 0, 1 and 2 land
// at (-1, -1), (3, -1) and (-1, 3). The visible part has v_uv running from 0 to 1, and there is no
// diagonal seam as with two triangles.
const char* FULLSCREEN_VS = R"(#version 330 core
out vec2 v_uv;
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
  v_uv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Around every outlined silhouette: the nearest covered mask texel within its outline's width.
const char* OUTLINE_FS = R"(#version 330 core
out vec4 o_color;
uniform sampler2D u_mask;
uniform vec2 u_texel;
uniform float u_widthScale;
uniform float u_maxWidth;
void main() {
  vec2 uv = gl_FragCoord.xy * u_texel;
  if (texture(u_mask, uv).a > 0.0) discard;
  float best = 0.0;
  vec3 color = vec3(0.0);
  int rings = int(ceil(u_maxWidth));
  for (int r = 1; r <= rings; ++r) {
    float radius = float(r);
    int steps = 8 + 4 * r;
    for (int i = 0; i < steps; ++i) {
      float a = 6.2831853 * (float(i) + 0.5 * float(r & 1)) / float(steps);
      vec4 m = texture(u_mask, uv + vec2(cos(a), sin(a)) * radius * u_texel);
      if (m.a <= 0.0) continue;
      float coverage = clamp(m.a * u_widthScale - radius + 1.0, 0.0, 1.0);
      if (coverage > best) {
        best = coverage;
        color = m.rgb;
      }
    }
    if (best >= 1.0) break;
  }
  if (best <= 0.0) discard;
  o_color = vec4(color, best);
}
)";

// A colour component of 0.5 becomes 0.62 at the top edge and 0.43 at the bottom.
const char* BACKGROUND_FS = R"(#version 330 core
in vec2 v_uv;
out vec4 o_color;
uniform vec4 u_color;
void main() {
  // Lighter at the top, a touch darker at the bottom.
  vec3 top = u_color.rgb * 1.18 + 0.03;
  vec3 bottom = u_color.rgb * 0.86;
  o_color = vec4(mix(bottom, top, smoothstep(0.0, 1.0, v_uv.y)), 1.0);
}
)";

// Darkens the picture's corners a little: the eye goes to the middle of the board.
const char* VIGNETTE_FS = R"(#version 330 core
in vec2 v_uv;
out vec4 o_color;
void main() {
  vec2 d = (v_uv - 0.5) * vec2(1.0, 0.8);
  float k = smoothstep(0.25, 0.70, length(d));
  o_color = vec4(1.0 - k * vec3(0.10, 0.12, 0.14), 1.0);  // a warm falloff, not a grey one
}
)";

// The four vertex numbers give the corners (0,0), (1,0), (0,1) and (1,1), in triangle strip order.
// The bend moves just the centre, so the square keeps its shape and goes on facing the camera.
const char* PARTICLE_VS = "#version 330 core\n" PLUMVALE_BEND_GLSL R"(
layout(location = 0) in vec4 i_positionSize;
layout(location = 1) in vec4 i_color;
uniform mat4 u_viewProjection;
uniform vec3 u_right;
uniform vec3 u_up;
out vec2 v_uv;
out vec4 v_color;
void main() {
  vec2 corner = vec2(gl_VertexID & 1, (gl_VertexID >> 1) & 1);
  v_uv = corner;
  v_color = i_color;
  vec3 center = Bend(i_positionSize.xyz);
  vec3 world = center + (u_right * (corner.x - 0.5) + u_up * (corner.y - 0.5)) * i_positionSize.w;
  gl_Position = u_viewProjection * vec4(world, 1.0);
}
)";

// The disc is shaded as if it were a half sphere: a normal is rebuilt from the position on the
// disc, and brightness reaches 1.08 where that normal points at the light.
const char* PARTICLE_FS = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
void main() {
  vec2 p = v_uv * 2.0 - 1.0;
  float d = length(p);
  float a = smoothstep(1.0, 0.55, d);
  if (a <= 0.0) discard;
  // A puff of cloud: lit from the upper left.
  float shade = 0.88 + 0.2 * dot(normalize(vec3(p, sqrt(max(0.0, 1.0 - d * d)))),
                                 normalize(vec3(-0.5, 0.7, 0.5)));
  o_color = vec4(v_color.rgb * shade, v_color.a * a);
}
)";

// Decides a mesh's whole path: sorting, blending, depth writes and whether it casts a shadow. The
// limit lies just below 1, so a colour that is opaque but for rounding stays in the opaque pass.
// Alpha in the mesh's own vertex colours is not looked at.
bool Transparent(const MeshDraw& d) {
  return d.color.w < 0.995f;
}

}  // namespace

GlScene::GlScene()
    : lit_("lit", LIT_VS, LIT_FS),
      depth_("depth", DEPTH_VS, DEPTH_FS),
      mask_("outline mask", MASK_VS, MASK_FS),
      outline_("outline", FULLSCREEN_VS, OUTLINE_FS),
      particles_("particles", PARTICLE_VS, PARTICLE_FS),
      background_("background", FULLSCREEN_VS, BACKGROUND_FS),
      vignette_("vignette", FULLSCREEN_VS, VIGNETTE_FS) {
  // Has to exist before the first Upload, which binds it while setting up a mesh's vertex array.
  glGenBuffers(1, &instanceBuffer_);
  // Core profile OpenGL refuses to draw without a bound vertex array, even when the shader reads
  // no attributes, as the full-screen passes do.
  glGenVertexArrays(1, &emptyVao_);

  glGenTextures(1, &shadowMap_);
  glBindTexture(GL_TEXTURE_2D, shadowMap_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, SHADOW_SIZE, SHADOW_SIZE, 0,
               GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Makes a texture lookup return the result of comparing depths rather than the depth itself,
  // which sampler2DShadow requires. With LEQUAL, 1 means nothing nearer to the sun was stored.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_, 0);
  // With no colour attachment, the draw and read buffers must be set to none or an OpenGL 3.3
  // framebuffer counts as incomplete.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);

  glGenVertexArrays(1, &particleVao_);
  glGenBuffers(1, &particleBuffer_);
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
  // Two vec4 per particle: position and size at byte 0, colour at byte 16, stride 32. The divisor
  // of 1 makes them advance once per particle instead of once per corner.
  for (GLuint loc = 0; loc < 2; ++loc) {
    glEnableVertexAttribArray(loc);
    glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, 32,
                          reinterpret_cast<const void*>(static_cast<uintptr_t>(loc * 16)));
    glVertexAttribDivisor(loc, 1);
  }
  glBindVertexArray(0);
}

GlScene::~GlScene() {
  for (auto& [key, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vertexBuffer);
    glDeleteBuffers(1, &m.indexBuffer);
  }
  glDeleteBuffers(1, &instanceBuffer_);
  glDeleteBuffers(1, &particleBuffer_);
  glDeleteVertexArrays(1, &particleVao_);
  glDeleteVertexArrays(1, &emptyVao_);
  glDeleteFramebuffers(1, &shadowFbo_);
  glDeleteTextures(1, &shadowMap_);
  // The mask objects exist only if an outline was drawn at some point.
  if (maskFbo_ != 0) glDeleteFramebuffers(1, &maskFbo_);
  if (maskTexture_ != 0) glDeleteTextures(1, &maskTexture_);
}

// Returns the card's copy of a mesh, creating it on first use. The cache is keyed by address, and
// the source is held weakly so that the cache keeps no mesh alive. Vertices and indices are read
// once, when the entry is made. Batches store pointers to the returned entry, so entries must stay
// in place until those batches have been drawn.
GlScene::GpuMesh& GlScene::Upload(const MeshPtr& mesh) {
  auto it = meshes_.find(mesh.get());
  if (it != meshes_.end()) {
    if (!it->second.source.expired()) return it->second;
    // The mesh this entry was made for is gone and a new one took its address.
    glDeleteVertexArrays(1, &it->second.vao);
    glDeleteBuffers(1, &it->second.vertexBuffer);
    glDeleteBuffers(1, &it->second.indexBuffer);
    meshes_.erase(it);
  }
  GpuMesh gpu;
  gpu.source = mesh;
  const Mesh& m = *mesh;
  std::vector<float> vertices;
  vertices.reserve(m.positions.size() * 10);
  for (size_t i = 0; i < m.positions.size(); ++i) {
    // Ten floats per vertex: position, normal, colour. A mesh with too few normals gets ones that
    // point up, and one with too few colours gets white, so short arrays are never read past their
    // end.
    const Vec3 p = m.positions[i];
    const Vec3 n = i < m.normals.size() ? m.normals[i] : Vec3(0.0f, 1.0f, 0.0f);
    const Vec4 c = i < m.colors.size() ? m.colors[i] : Vec4(1.0f);
    vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, c.x, c.y, c.z, c.w});
  }
  glGenVertexArrays(1, &gpu.vao);
  glGenBuffers(1, &gpu.vertexBuffer);
  glGenBuffers(1, &gpu.indexBuffer);
  glBindVertexArray(gpu.vao);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
               vertices.data(), GL_STATIC_DRAW);
  constexpr GLsizei STRIDE = 10 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, STRIDE, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, STRIDE, reinterpret_cast<const void*>(12));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, STRIDE, reinterpret_cast<const void*>(24));
  // The index buffer binding is stored in the vertex array, so this must happen while gpu.vao is
  // bound; the draw calls then need to bind nothing but the vertex array.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(m.indices.size() * sizeof(uint32_t)), m.indices.data(),
               GL_STATIC_DRAW);
  gpu.indexCount = static_cast<int32_t>(m.indices.size());
  // The instance attributes: the model matrix's columns, the colour, the outline and the sway.
  // Their buffer offsets are set per batch (BindInstances).
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  for (GLuint loc = 3; loc <= 9; ++loc) {
    glEnableVertexAttribArray(loc);
    glVertexAttribDivisor(loc, 1);
  }
  glBindVertexArray(0);
  return meshes_.emplace(mesh.get(), gpu).first->second;
}

void GlScene::BindInstances(const GpuMesh& mesh, int32_t first) const {
  glBindVertexArray(mesh.vao);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  const size_t base = static_cast<size_t>(first) * sizeof(Instance);
  for (GLuint k = 0; k < 7; ++k) {
    glVertexAttribPointer(3 + k, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<const void*>(base + k * sizeof(Vec4)));
  }
}

// Meant to be called once per frame, after drawing. An entry whose mesh is gone may stay for up to
// 30 calls; if a new mesh takes the address before that, Upload replaces the entry itself.
void GlScene::ReleaseUnused() {
  // Every 30 frames is plenty: a mesh no one holds costs only its memory on the card.
  if (++frame_ % 30 != 0) return;
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.source.expired()) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vertexBuffer);
      glDeleteBuffers(1, &it->second.indexBuffer);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
}

// Sorts the visible draws and writes their per-instance data into one array, with batches that
// name ranges of it. Opaque draws come first, then transparent ones, then a second copy of the
// outlined ones for the mask. The whole array is uploaded once at the end, so the passes that
// follow only draw from it.
void GlScene::BuildBatches(const DrawList& list, const SceneView& view) {
  instances_.clear();
  order_.clear();
  opaque_.clear();
  transparent_.clear();
  outlined_.clear();
  // An inside-out box, so the first projected corner replaces both limits.
  outlineBox_ = Vec4(1e9f, 1e9f, -1e9f, -1e9f);
  outlineMaxWidth_ = 0.0f;
  const auto& draws = list.meshes;
  for (uint32_t i = 0; i < draws.size(); ++i) {
    const MeshDraw& d = draws[i];
    // The layer is cut to 0..31 because a shift by 32 or more is undefined; layer 33 tests the
    // same bit as layer 1. A draw with alpha 0 is skipped completely, its shadow and outline
    // included.
    if (((view.cullingMask >> (d.layer & 31)) & 1u) == 0 || d.color.w <= 0.0f) continue;
    order_.push_back(i);
  }
  // Opaque draws grouped by mesh, then the transparent ones from far to near.
  const Vec3 eye = view.position;
  std::sort(order_.begin(), order_.end(), [&](uint32_t a, uint32_t b) {
    const MeshDraw& da = draws[a];
    const MeshDraw& db = draws[b];
    const bool ta = Transparent(da);
    const bool tb = Transparent(db);
    if (ta != tb) return tb;
    // The order of the addresses has no meaning; it just puts equal meshes next to each other so
    // that they merge into one instanced draw.
    if (!ta) return da.mesh->get() < db.mesh->get();
    // Squared distances from the eye to each object's origin; comparing them gives the same order
    // as the real distances without a square root.
    const float fa = glm::dot(Vec3(da.model[3]) - eye, Vec3(da.model[3]) - eye);
    const float fb = glm::dot(Vec3(db.model[3]) - eye, Vec3(db.model[3]) - eye);
    return fa > fb;
  });
  const float widthScale = static_cast<float>(view.width) / REFERENCE_WIDTH;
  auto append = [&](std::vector<Batch>& batches, const MeshDraw& d, bool merge) {
    const GpuMesh* gpu = &Upload(*d.mesh);
    const Vec4 outline(Vec3(d.outlineColor), d.outlineWidth * widthScale);
    // The field order must match attribute locations 3 to 9. The outline's alpha is replaced by
    // its width in pixels on this screen.
    instances_.push_back(Instance{d.model, d.color, outline, Vec4(d.windSway, 0.0f, 0.0f, 0.0f)});
    // A draw joins the last batch if it has the same mesh and its instance follows directly. Two
    // draws of mesh A and one of B become the batches (A, first 0, count 2) and (B, first 2, count
    // 1).
    if (merge && !batches.empty() && batches.back().mesh == gpu &&
        batches.back().first + batches.back().count ==
            static_cast<int32_t>(instances_.size()) - 1) {
      ++batches.back().count;
    } else {
      batches.push_back(Batch{gpu, static_cast<int32_t>(instances_.size()) - 1, 1});
    }
  };
  for (uint32_t i : order_) {
    const MeshDraw& d = draws[i];
    // Merging is fine for transparent draws too: only neighbours in the far-to-near order join,
    // and instances of one call are blended in order.
    append(Transparent(d) ? transparent_ : opaque_, d, true);
  }
  // Outlined draws once more, grouped by mesh, for the mask.
  const Mat4 viewProjection = view.projection * view.view;
  for (uint32_t i : order_) {
    const MeshDraw& d = draws[i];
    if (d.outlineWidth <= 0.0f || d.outlineColor.w <= 0.0f) continue;
    append(outlined_, d, true);
    // The screen box the outline can reach: the mesh bounds' corners, projected.
    const Bounds& b = (*d.mesh)->bounds;
    // The bits of c choose the signs: c = 5 is the corner at +x, -y, +z.
    for (int c = 0; c < 8; ++c) {
      const Vec3 corner =
          b.center + b.extents * Vec3(c & 1 ? 1 : -1, c & 2 ? 1 : -1, c & 4 ? 1 : -1);
      const Vec4 clip = viewProjection * (d.model * Vec4(corner, 1.0f));
      // A corner behind the camera or almost level with it has no usable screen position, so the
      // box grows to the whole screen instead.
      if (clip.w <= 1e-4f) {
        outlineBox_ =
            Vec4(0.0f, 0.0f, static_cast<float>(view.width), static_cast<float>(view.height));
        continue;
      }
      // From -1..1 to pixels: at a width of 1080, x = 0 becomes 540 and x = 1 becomes 1080.
      const Vec2 px = (Vec2(clip) / clip.w * 0.5f + 0.5f) * Vec2(view.width, view.height);
      outlineBox_ =
          Vec4(glm::min(Vec2(outlineBox_), px), glm::max(Vec2(outlineBox_.z, outlineBox_.w), px));
    }
    // Capped at what the mask can carry, since this value sets how many rings the outline shader
    // searches.
    outlineMaxWidth_ =
        std::max(outlineMaxWidth_, std::min(d.outlineWidth * widthScale, OUTLINE_WIDTH_SCALE));
  }
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  if (instances_.size() > instanceCapacity_) {
    // Grows by half again, to at least 256, so a slowly rising count does not change the size each
    // frame: 400 instances reserve 600.
    instanceCapacity_ = std::max<size_t>(instances_.size() * 3 / 2, 256);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(Instance)),
                 nullptr, GL_STREAM_DRAW);
  } else {
    // Orphaning: the driver hands out fresh storage while the last frame may still read the old.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(Instance)),
                 nullptr, GL_STREAM_DRAW);
  }
  if (!instances_.empty()) {
    glBufferSubData(GL_ARRAY_BUFFER, 0,
                    static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)),
                    instances_.data());
  }
}

// Used by the shadow, lit and mask passes alike. The caller must have made its program current and
// set its uniforms; BuildBatches must have filled the instance buffer.
void GlScene::DrawBatches(const std::vector<Batch>& batches) {
  for (const Batch& b : batches) {
    BindInstances(*b.mesh, b.first);
    glDrawElementsInstanced(GL_TRIANGLES, b.mesh->indexCount, GL_UNSIGNED_INT, nullptr, b.count);
    ++drawCalls_;
  }
}

// Sets the uniforms that the shared vertex code reads, for a program that is already current. The
// particle shader has no wind or time, so those two writes go to location -1 and are ignored. The
// shadow pass passes the viewing camera's position as well, not the sun's, because the bend is
// measured from there. With curvature 0.01 and flat distance 10, a vertex 30 units away in z has d
// = 20 and drops by 0.5 * 0.01 * 400 = 2 units.
void GlScene::SetBend(const GlProgram& program, const SceneView& view) const {
  Vec4 bend(0.0f);
  if (view.bend && view.bend->enabled) {
    bend = Vec4(view.bend->curvature, view.bend->sideCurvature, view.bend->flatDistance, 1.0f);
  }
  program.Set(program.Uniform("u_bend"), bend);
  program.Set(program.Uniform("u_cameraPos"), view.position);
  program.Set(program.Uniform("u_wind"), view.wind);
  program.Set(program.Uniform("u_time"), view.time);
}

void GlScene::FitShadow(const DrawList& list, const SceneView& view) {
  // The part of the board the camera sees: its corner rays cut at the ground and at the
  // height the pile reaches, no further than SHADOW_REACH.
  const float tanHalf = std::tan(view.fieldOfView * DEG2RAD * 0.5f);
  // Four corner rays times two heights.
  std::array<Vec3, 8> points;
  size_t count = 0;
  for (int c = 0; c < 4; ++c) {
    const Vec3 local((c & 1 ? 1.0f : -1.0f) * tanHalf * view.aspect,
                     (c & 2 ? 1.0f : -1.0f) * tanHalf, 1.0f);
    const Vec3 dir = glm::normalize(view.rotation * local);
    for (float planeY : {-0.5f, SHADOW_TOP}) {
      float t = SHADOW_REACH;
      // Rays that are level or point upwards never meet the planes below, so they keep the full
      // reach. From a height of 20 with dir.y = -0.8, the ground plane is met at t = 25.6 and the
      // upper one at 17.5. A camera already below a plane gives a negative t, which the clamp
      // raises to the near plane.
      if (dir.y < -1e-4f)
        t = std::clamp((planeY - view.position.y) / dir.y, view.nearPlane, SHADOW_REACH);
      points[count++] = view.position + dir * t;
    }
  }
  // lookAt breaks down when its up vector is parallel to the view direction, so a sun almost
  // straight overhead would use z instead. The present direction has y of about 0.82 and uses y.
  const Vec3 up = std::abs(TO_SUN.y) > 0.99f ? Vec3(0.0f, 0.0f, 1.0f) : Vec3(0.0f, 1.0f, 0.0f);
  // Placed at the world's origin rather than near the camera, so the light's axes stay fixed and
  // the texel grid below has a constant origin.
  const Mat4 lightView = glm::lookAt(Vec3(0.0f), -TO_SUN, up);
  Vec3 lo(1e9f);
  Vec3 hi(-1e9f);
  for (const Vec3& p : points) {
    const Vec3 q = Vec3(lightView * Vec4(p, 1.0f));
    lo = glm::min(lo, q);
    hi = glm::max(hi, q);
  }
  // Casters anywhere toward the sun must land in the depth range.
  for (const MeshDraw& d : list.meshes) {
    // Just the depth range is widened, by 4 units around each object's origin. Sideways the box
    // stays fitted to the visible area, which keeps the texels small.
    const float z = (lightView * d.model[3]).z;
    lo.z = std::min(lo.z, z - 4.0f);
    hi.z = std::max(hi.z, z + 4.0f);
  }
  lo -= Vec3(1.0f);
  hi += Vec3(1.0f);
  // Snap to whole texels so the shadows stand still while the camera glides.
  const Vec2 texel = (Vec2(hi) - Vec2(lo)) / static_cast<float>(SHADOW_SIZE);
  // With texels of 0.02 a left edge of 3.015 moves to 3.00. The right edge is then set 2048 texels
  // further on, so the width stays the same.
  lo.x = std::floor(lo.x / texel.x) * texel.x;
  lo.y = std::floor(lo.y / texel.y) * texel.y;
  hi.x = lo.x + texel.x * SHADOW_SIZE;
  hi.y = lo.y + texel.y * SHADOW_SIZE;
  // The light looks down -z of its view: depths are the negated z values.
  const Mat4 projection = glm::ortho(lo.x, hi.x, lo.y, hi.y, -hi.z - 20.0f, -lo.z + 1.0f);
  lightViewProjection_ = projection * lightView;
}

// Renders the sun's view of the opaque batches; transparent meshes cast no shadow. BuildBatches
// and FitShadow must have run for this camera. It leaves its own framebuffer and viewport set, so
// Draw sets both again afterwards.
void GlScene::DrawShadows(const SceneView& view) {
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, SHADOW_SIZE, SHADOW_SIZE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  // Both sides of a face are drawn, so open or thin meshes cast a shadow whichever way they face.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depths a little away from the sun, more on steep slopes, so that lit
  // surfaces do not darken themselves in stripes.
  glPolygonOffset(1.6f, 4.0f);
  depth_.Use();
  depth_.Set(depth_.Uniform("u_lightViewProjection"), lightViewProjection_);
  SetBend(depth_, view);
  DrawBatches(opaque_);
  glDisable(GL_POLYGON_OFFSET_FILL);
}

// Keeps the same texture and framebuffer names when the size changes and only gives the texture
// new storage.
void GlScene::EnsureMask(int width, int height) {
  if (maskTexture_ != 0 && width == maskWidth_ && height == maskHeight_) return;
  if (maskTexture_ == 0) {
    glGenTextures(1, &maskTexture_);
    glGenFramebuffers(1, &maskFbo_);
  }
  maskWidth_ = width;
  maskHeight_ = height;
  glBindTexture(GL_TEXTURE_2D, maskTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // Nearest, because the alpha is a coded width: a blend of two neighbouring texels would be a
  // width that no outline has.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindFramebuffer(GL_FRAMEBUFFER, maskFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, maskTexture_, 0);
}

// Works in two steps: the silhouettes go into the mask, then a full-screen triangle, cut down by
// the scissor, searches the mask around each pixel. Must run after BuildBatches, which supplies
// the batches, the box and the greatest width.
void GlScene::DrawOutlines(const SceneView& view, uint32_t target) {
  if (outlined_.empty()) return;
  const float reach = outlineMaxWidth_ + 2.0f;
  // The box grows by the widest outline plus 2 pixels and is cut to the screen: from 100 to 200
  // with a width of 6 becomes 92 to 208. A box wholly off the screen ends up empty and ends the
  // method.
  const int x0 = std::max(0, static_cast<int>(std::floor(outlineBox_.x - reach)));
  const int y0 = std::max(0, static_cast<int>(std::floor(outlineBox_.y - reach)));
  const int x1 = std::min(view.width, static_cast<int>(std::ceil(outlineBox_.z + reach)));
  const int y1 = std::min(view.height, static_cast<int>(std::ceil(outlineBox_.w + reach)));
  if (x1 <= x0 || y1 <= y0) return;
  // 1. The silhouettes, in their outline colour and width, over everything.
  EnsureMask(view.width, view.height);
  glBindFramebuffer(GL_FRAMEBUFFER, maskFbo_);
  glViewport(0, 0, view.width, view.height);
  glEnable(GL_SCISSOR_TEST);
  glScissor(x0, y0, x1 - x0, y1 - y0);
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  // Hidden parts go into the mask too, so the outline follows the whole silhouette even where
  // another mesh stands in front.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  mask_.Use();
  mask_.Set(mask_.Uniform("u_viewProjection"), view.projection * view.view);
  mask_.Set(mask_.Uniform("u_widthScale"), OUTLINE_WIDTH_SCALE);
  SetBend(mask_, view);
  // Blending has to be off here: it would mix the widths stored in the alpha as if they were
  // opacities.
  DrawBatches(outlined_);
  // 2. The ring around them, blended over the picture.
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  outline_.Use();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, maskTexture_);
  outline_.Set(outline_.Uniform("u_mask"), 0);
  outline_.Set(outline_.Uniform("u_texel"), Vec2(1.0f / view.width, 1.0f / view.height));
  outline_.Set(outline_.Uniform("u_widthScale"), OUTLINE_WIDTH_SCALE);
  // Limits the search to the rings that can matter: a width of 5.3 means 6 rings.
  outline_.Set(outline_.Uniform("u_maxWidth"), outlineMaxWidth_);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++drawCalls_;
  // Left on, the scissor would also cut off the particles, the canvases and the next clears.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
}

void GlScene::DrawParticles(const DrawList& list, const SceneView& view) {
  if (list.particles.empty()) return;
  // The list is copied to the card byte for byte, so the struct's layout must match the attributes
  // set up in the constructor.
  static_assert(sizeof(ParticleSprite) == 32, "position, size and colour: two vec4 per particle");
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
  if (list.particles.size() > particleCapacity_) {
    particleCapacity_ = std::max<size_t>(list.particles.size() * 3 / 2, 256);
  }
  // Asking for new storage each time lets the driver keep the old block for draws that still read
  // it, instead of waiting for them.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleCapacity_ * sizeof(ParticleSprite)),
               nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0,
                  static_cast<GLsizeiptr>(list.particles.size() * sizeof(ParticleSprite)),
                  list.particles.data());
  glEnable(GL_DEPTH_TEST);
  // Particles are hidden behind meshes but write no depth, so one soft disc does not cut a hole
  // into another. They are blended in list order, not by distance.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  particles_.Use();
  particles_.Set(particles_.Uniform("u_viewProjection"), view.projection * view.view);
  // The camera's right and up axes in world space; the shader spans each square along them, which
  // is what makes it face the camera.
  particles_.Set(particles_.Uniform("u_right"), view.rotation * Vec3(1.0f, 0.0f, 0.0f));
  particles_.Set(particles_.Uniform("u_up"), view.rotation * Vec3(0.0f, 1.0f, 0.0f));
  SetBend(particles_, view);
  glBindVertexArray(particleVao_);
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(list.particles.size()));
  ++drawCalls_;
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// Draws into whatever framebuffer is bound, so the caller must bind the target first. At a corner
// the distance is 0.64 and k about 0.95, which multiplies red by 0.90 and blue by 0.87; the middle
// is multiplied by 1.
void GlScene::DrawVignette() {
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ZERO, GL_SRC_COLOR);  // the picture times the shader's factor
  vignette_.Use();
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDisable(GL_BLEND);
}

// Like the vignette, it draws into the bound framebuffer. Turning the depth test off also stops
// depth writes, so the cleared depth stays as it was for the meshes.
void GlScene::DrawBackground(const Vec4& color) {
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  background_.Use();
  background_.Set(background_.Uniform("u_color"), color);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

// The order matters: batches before the shadow fit and shadow pass, shadows before the lit pass
// that samples them, opaque meshes before transparent ones. The shadow map is rebuilt for each
// camera, as it is fitted to that camera's view. The draw call count restarts here, so the
// renderer adds up the values of several cameras.
void GlScene::Draw(const DrawList& list, const SceneView& view, uint32_t target) {
  drawCalls_ = 0;
  const auto start = std::chrono::steady_clock::now();
  BuildBatches(list, view);
  FitShadow(list, view);
  prepareMs_ =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  DrawShadows(view);

  glBindFramebuffer(GL_FRAMEBUFFER, target);
  glViewport(0, 0, view.width, view.height);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  // The view matrix mirrors z, so the world's counter-clockwise faces arrive clockwise.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  lit_.Use();
  lit_.Set(lit_.Uniform("u_viewProjection"), view.projection * view.view);
  lit_.Set(lit_.Uniform("u_lightViewProjection"), lightViewProjection_);
  lit_.Set(lit_.Uniform("u_toSun"), TO_SUN);
  lit_.Set(lit_.Uniform("u_shadowTexel"), Vec2(1.0f / SHADOW_SIZE));
  SetBend(lit_, view);
  // Bound again on each call, because the outline pass puts its mask on the same texture unit.
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, shadowMap_);
  lit_.Set(lit_.Uniform("u_shadowMap"), 0);
  DrawBatches(opaque_);
  if (!transparent_.empty()) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Still tested against opaque depths but not written, so a transparent mesh does not hide one
    // drawn after it.
    glDepthMask(GL_FALSE);
    DrawBatches(transparent_);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  // Back to OpenGL's default winding and no culling, which the full-screen triangle and the
  // particle squares rely on to be seen.
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  DrawOutlines(view, target);
  // Last, so that particles blend over the outlines as well as the meshes.
  DrawParticles(list, view);
  glBindVertexArray(0);
}

}  // namespace host
