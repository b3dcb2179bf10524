#include "host/MeshBuilder.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "host/Check.h"

namespace host {
namespace {

constexpr float EPS = MeshBuilder::MERGE_DISTANCE;

uint32_t AddVertex(Mesh& m, const Vec3& p, const Vec3& n) {
  m.positions.push_back(p);
  m.normals.push_back(glm::normalize(n));
  return static_cast<uint32_t>(m.positions.size() - 1);
}

void AddTriangle(Mesh& m, uint32_t a, uint32_t b, uint32_t c) {
  m.indices.insert(m.indices.end(), {a, b, c});
}

Mesh Finish(Mesh m, std::string name) {
  m.name = std::move(name);
  m.RecalculateBounds();
  return m;
}

// A point of a surface of revolution around y: distance from the axis, height, and the
// outward normal in the (radial, y) plane.
struct ProfilePoint {
  float r;
  float y;
  Vec2 normal;
};

// Turns a profile, listed from top to bottom, around the y axis. A point on the axis becomes a
// pole (one vertex); a point repeated with another normal makes a hard edge (the zero-height
// band between the two rings is skipped).
Mesh Lathe(const std::vector<ProfilePoint>& profile, int segments, std::string name) {
  segments = std::max(segments, 3);
  Mesh m;
  std::vector<uint32_t> first(profile.size());  // first vertex of each ring (or the pole)
  std::vector<bool> pole(profile.size());
  for (size_t i = 0; i < profile.size(); ++i) {
    const ProfilePoint& p = profile[i];
    pole[i] = p.r <= EPS;
    if (pole[i]) {
      first[i] =
          AddVertex(m, Vec3(0.0f, p.y, 0.0f), Vec3(0.0f, p.normal.y >= 0.0f ? 1.0f : -1.0f, 0.0f));
      continue;
    }
    first[i] = static_cast<uint32_t>(m.positions.size());
    for (int j = 0; j < segments; ++j) {
      const float a = 2.0f * PI * static_cast<float>(j) / static_cast<float>(segments);
      const float s = std::sin(a), c = std::cos(a);
      AddVertex(m, Vec3(p.r * s, p.y, p.r * c), Vec3(p.normal.x * s, p.normal.y, p.normal.x * c));
    }
  }
  for (size_t i = 0; i + 1 < profile.size(); ++i) {
    const ProfilePoint &u = profile[i], &l = profile[i + 1];
    if (std::abs(u.r - l.r) <= EPS && std::abs(u.y - l.y) <= EPS) continue;  // hard edge
    if (pole[i] && pole[i + 1]) continue;
    for (int j = 0; j < segments; ++j) {
      const uint32_t j1 = static_cast<uint32_t>((j + 1) % segments);
      const uint32_t j0 = static_cast<uint32_t>(j);
      if (pole[i]) {
        AddTriangle(m, first[i], first[i + 1] + j0, first[i + 1] + j1);
      } else if (pole[i + 1]) {
        AddTriangle(m, first[i] + j0, first[i + 1], first[i] + j1);
      } else {
        const uint32_t a = first[i] + j0, b = first[i] + j1;
        const uint32_t c = first[i + 1] + j0, d = first[i + 1] + j1;
        AddTriangle(m, a, c, b);
        AddTriangle(m, b, c, d);
      }
    }
  }
  return Finish(std::move(m), std::move(name));
}

float Cross(const Vec2& a, const Vec2& b) {
  return a.x * b.y - a.y * b.x;
}

bool InTriangle(const Vec2& p, const Vec2& a, const Vec2& b, const Vec2& c) {
  return Cross(b - a, p - a) >= 0.0f && Cross(c - b, p - b) >= 0.0f && Cross(a - c, p - c) >= 0.0f;
}

// Ear clipping of a counter-clockwise simple polygon: triangles as index triples, CCW. Every
// corner ends in a triangle (when only flat corners are left, a flat triangle is cut), so the
// cap always meets the sides edge for edge.
std::vector<uint32_t> Triangulate(const std::vector<Vec2>& poly) {
  std::vector<uint32_t> left(poly.size());
  for (size_t i = 0; i < poly.size(); ++i) left[i] = static_cast<uint32_t>(i);
  std::vector<uint32_t> out;
  while (left.size() > 3) {
    const size_t n = left.size();
    size_t ear = 0;  // the fallback: the first corner
    for (size_t k = 0; k < n; ++k) {
      const uint32_t ia = left[(k + n - 1) % n], ib = left[k], ic = left[(k + 1) % n];
      const Vec2 &a = poly[ia], &b = poly[ib], &c = poly[ic];
      if (Cross(b - a, c - b) <= 0.0f) continue;  // reflex or flat corner: not an ear
      bool empty = true;
      for (uint32_t other : left) {
        if (other == ia || other == ib || other == ic) continue;
        if (InTriangle(poly[other], a, b, c)) {
          empty = false;
          break;
        }
      }
      if (empty) {
        ear = k;
        break;
      }
    }
    out.insert(out.end(), {left[(ear + n - 1) % n], left[ear], left[(ear + 1) % n]});
    left.erase(left.begin() + static_cast<std::ptrdiff_t>(ear));
  }
  if (left.size() == 3) out.insert(out.end(), {left[0], left[1], left[2]});
  return out;
}

// Twice the signed area of the triangle a, b, c, in doubles: exact enough for the sign of the
// turns of authored outlines.
double Orientation(const Vec2& a, const Vec2& b, const Vec2& c) {
  return (static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - a.y) -
         (static_cast<double>(b.y) - a.y) * (static_cast<double>(c.x) - a.x);
}

// Whether p, known to be on the line through a and b, lies on the segment between them.
bool WithinSegment(const Vec2& a, const Vec2& b, const Vec2& p) {
  return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
         p.y <= std::max(a.y, b.y);
}

// Whether the closed segments ab and cd have a point in common.
bool SegmentsMeet(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d) {
  const double o1 = Orientation(a, b, c), o2 = Orientation(a, b, d);
  const double o3 = Orientation(c, d, a), o4 = Orientation(c, d, b);
  if (((o1 > 0 && o2 < 0) || (o1 < 0 && o2 > 0)) && ((o3 > 0 && o4 < 0) || (o3 < 0 && o4 > 0)))
    return true;
  return (o1 == 0 && WithinSegment(a, b, c)) || (o2 == 0 && WithinSegment(a, b, d)) ||
         (o3 == 0 && WithinSegment(c, d, a)) || (o4 == 0 && WithinSegment(c, d, b));
}

}  // namespace

float MeshBuilder::SignedArea(const std::vector<Vec2>& outline) {
  float area = 0.0f;
  for (size_t i = 0; i < outline.size(); ++i) {
    const Vec2& a = outline[i];
    const Vec2& b = outline[(i + 1) % outline.size()];
    area += a.x * b.y - b.x * a.y;
  }
  return 0.5f * area;
}

std::optional<std::string> MeshBuilder::OutlineProblem(const std::vector<Vec2>& outline) {
  const size_t n = outline.size();
  if (n < 3) return fmt::format("an outline needs at least 3 points, got {}", n);
  for (size_t i = 0; i < n; ++i) {
    if (!std::isfinite(outline[i].x) || !std::isfinite(outline[i].y))
      return fmt::format("point {} is not finite", i);
  }
  for (size_t i = 0; i < n; ++i) {
    const size_t k = (i + 1) % n;
    if (glm::distance(outline[i], outline[k]) <= MERGE_DISTANCE) {
      return fmt::format("points {} and {} lie within {} of each other and would merge", i, k,
                         MERGE_DISTANCE);
    }
  }
  // Edge i runs from point i to point i + 1. Neighbours share a corner and may only fold back
  // over each other; any other two may not meet at all.
  for (size_t i = 0; i < n; ++i) {
    const Vec2 &a = outline[i], &b = outline[(i + 1) % n];
    for (size_t j = i + 1; j < n; ++j) {
      const Vec2 &c = outline[j], &d = outline[(j + 1) % n];
      if (j == i + 1 || (i == 0 && j == n - 1)) {
        // The corner they share, and the far ends.
        const bool next = j == i + 1;
        const Vec2& corner = next ? b : a;
        const Vec2& before = next ? a : c;
        const Vec2& after = next ? d : b;
        if (Orientation(before, corner, after) == 0 &&
            glm::dot(corner - before, after - corner) < 0.0f) {
          return fmt::format("the outline folds back on itself at point {}", next ? j : i);
        }
        continue;
      }
      if (SegmentsMeet(a, b, c, d))
        return fmt::format("edges {}-{} and {}-{} cross or touch", i, (i + 1) % n, j, (j + 1) % n);
    }
  }
  Vec2 lo = outline.front(), hi = outline.front();
  for (const Vec2& p : outline) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  const float extent = std::max(hi.x - lo.x, hi.y - lo.y);
  if (std::abs(SignedArea(outline)) <= MERGE_DISTANCE * extent)
    return std::string("the outline encloses no area");
  return std::nullopt;
}

Mesh MeshBuilder::Box(const Vec3& size) {
  const Vec3 h = size * 0.5f;
  // Each face: outward normal n and in-face axes u, v with u × v = n.
  const Vec3 faces[6][3] = {
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
  };
  Mesh m;
  for (const auto& f : faces) {
    const Vec3 n = f[0] * h, u = f[1] * h, v = f[2] * h;
    const uint32_t a = AddVertex(m, n - u - v, f[0]);
    const uint32_t b = AddVertex(m, n + u - v, f[0]);
    const uint32_t c = AddVertex(m, n + u + v, f[0]);
    const uint32_t d = AddVertex(m, n - u + v, f[0]);
    AddTriangle(m, a, b, c);
    AddTriangle(m, a, c, d);
  }
  return Finish(std::move(m), "Box");
}

Mesh MeshBuilder::RoundedBox(const Vec3& size, float radius, int segments) {
  const Vec3 h = size * 0.5f;
  const float r = std::min(radius, std::min(h.x, std::min(h.y, h.z)));
  if (r <= EPS) return Box(size);
  segments = std::max(segments, 1);
  const Vec3 inner = h - Vec3(r);
  // Coordinates across one axis of a face: the flat middle's two ends, and on each side
  // `segments` steps of the quarter round at even angles (tan spacing on the face plane).
  auto axisCoords = [&](float in) {
    std::vector<float> coords;
    for (int k = segments; k >= 0; --k)
      coords.push_back(-(in + r * std::tan(0.25f * PI * k / segments)));
    for (int k = 0; k <= segments; ++k) {
      const float c = in + r * std::tan(0.25f * PI * k / segments);
      if (k == 0 && in <= EPS) continue;  // no flat middle: the centre is already there
      coords.push_back(c);
    }
    return coords;
  };
  const int axes[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 2, 0}, {1, 0, 2}, {2, 0, 1}, {2, 1, 0}};
  const float signs[6] = {1, -1, 1, -1, 1, -1};
  Mesh m;
  for (int f = 0; f < 6; ++f) {
    const int na = axes[f][0], ua = axes[f][1], va = axes[f][2];
    const std::vector<float> us = axisCoords(inner[ua]);
    const std::vector<float> vs = axisCoords(inner[va]);
    const uint32_t base = static_cast<uint32_t>(m.positions.size());
    for (float v : vs) {
      for (float u : us) {
        Vec3 q(0.0f);
        q[na] = signs[f] * h[na];
        q[ua] = u;
        q[va] = v;
        const Vec3 core = glm::clamp(q, -inner, inner);
        const Vec3 dir = glm::normalize(q - core);
        AddVertex(m, core + dir * r, dir);
      }
    }
    const uint32_t nu = static_cast<uint32_t>(us.size());
    for (uint32_t j = 0; j + 1 < vs.size(); ++j) {
      for (uint32_t i = 0; i + 1 < nu; ++i) {
        const uint32_t a = base + j * nu + i, b = a + 1, c = a + nu + 1, d = a + nu;
        AddTriangle(m, a, b, c);
        AddTriangle(m, a, c, d);
      }
    }
  }
  return Finish(std::move(m), "RoundedBox");
}

Mesh MeshBuilder::Sphere(float radius, int rings, int segments) {
  rings = std::max(rings, 2);
  std::vector<ProfilePoint> profile;
  for (int i = 0; i <= rings; ++i) {
    const float phi = PI * static_cast<float>(i) / static_cast<float>(rings);
    const Vec2 n(std::sin(phi), std::cos(phi));
    profile.push_back({i == 0 || i == rings ? 0.0f : radius * n.x, radius * n.y, n});
  }
  return Lathe(profile, segments, "Sphere");
}

Mesh MeshBuilder::Cylinder(float radius, float height, int segments) {
  const float y = height * 0.5f;
  return Lathe({{0, y, {0, 1}},
                {radius, y, {0, 1}},
                {radius, y, {1, 0}},
                {radius, -y, {1, 0}},
                {radius, -y, {0, -1}},
                {0, -y, {0, -1}}},
               segments, "Cylinder");
}

Mesh MeshBuilder::Cone(float radius, float height, int segments) {
  const float y = height * 0.5f;
  const Vec2 slant = glm::normalize(Vec2(height, radius));
  return Lathe({{0, y, {0, 1}}, {radius, -y, slant}, {radius, -y, {0, -1}}, {0, -y, {0, -1}}},
               segments, "Cone");
}

Mesh MeshBuilder::Torus(float majorRadius, float minorRadius, int majorSegments,
                        int minorSegments) {
  majorSegments = std::max(majorSegments, 3);
  minorSegments = std::max(minorSegments, 3);
  Mesh m;
  for (int i = 0; i < majorSegments; ++i) {
    const float t = 2.0f * PI * static_cast<float>(i) / static_cast<float>(majorSegments);
    for (int j = 0; j < minorSegments; ++j) {
      const float p = 2.0f * PI * static_cast<float>(j) / static_cast<float>(minorSegments);
      const Vec3 n(std::cos(p) * std::sin(t), std::sin(p), std::cos(p) * std::cos(t));
      const Vec3 centre(majorRadius * std::sin(t), 0.0f, majorRadius * std::cos(t));
      AddVertex(m, centre + n * minorRadius, n);
    }
  }
  auto at = [&](int i, int j) {
    return static_cast<uint32_t>((i % majorSegments) * minorSegments + (j % minorSegments));
  };
  for (int i = 0; i < majorSegments; ++i) {
    for (int j = 0; j < minorSegments; ++j) {
      // Going round the ring moves along +x at the front, round the tube along +y: (a, b, c)
      // faces out.
      const uint32_t a = at(i, j), b = at(i + 1, j), c = at(i, j + 1), d = at(i + 1, j + 1);
      AddTriangle(m, a, b, c);
      AddTriangle(m, b, d, c);
    }
  }
  return Finish(std::move(m), "Torus");
}

Mesh MeshBuilder::Capsule(float radius, float height, int segments, int rings) {
  rings = std::max(rings, 1);
  const float half = std::max(0.0f, height * 0.5f - radius);  // half the straight part
  std::vector<ProfilePoint> profile;
  for (int i = 0; i <= rings; ++i) {
    const float phi = 0.5f * PI * static_cast<float>(i) / static_cast<float>(rings);
    const Vec2 n(std::sin(phi), std::cos(phi));
    profile.push_back({i == 0 ? 0.0f : radius * n.x, half + radius * n.y, n});
  }
  for (int i = 0; i <= rings; ++i) {
    const float phi = 0.5f * PI + 0.5f * PI * static_cast<float>(i) / static_cast<float>(rings);
    const Vec2 n(std::sin(phi), std::cos(phi));
    profile.push_back({i == rings ? 0.0f : radius * n.x, -half + radius * n.y, n});
  }
  return Lathe(profile, segments, "Capsule");
}

Mesh MeshBuilder::Prism(const std::vector<Vec2>& outline, float depth, float bevel) {
  // Clean the outline: no repeated points, counter-clockwise.
  std::vector<Vec2> poly;
  for (const Vec2& p : outline) {
    if (poly.empty() || glm::distance(poly.back(), p) > EPS) poly.push_back(p);
  }
  while (poly.size() > 1 && glm::distance(poly.front(), poly.back()) <= EPS) poly.pop_back();
  if (!PLUMVALE_CHECK(poly.size() >= 3, "a prism needs an outline of three points or more")) {
    return Finish(Mesh{}, "Prism");
  }
  if (SignedArea(poly) < 0.0f) std::reverse(poly.begin(), poly.end());
  const size_t n = poly.size();
  const float hz = depth * 0.5f;
  bevel = std::clamp(bevel, 0.0f, hz);

  // Outward normal of edge i (from point i to point i + 1), and per corner whether the side is
  // smooth across it.
  std::vector<Vec2> edgeNormal(n);
  for (size_t i = 0; i < n; ++i) {
    const Vec2 e = glm::normalize(poly[(i + 1) % n] - poly[i]);
    edgeNormal[i] = Vec2(e.y, -e.x);
  }
  constexpr float SMOOTH_COS = 0.82f;  // cos 35°
  auto cornerNormal = [&](size_t corner, size_t edge) {
    const Vec2 prev = edgeNormal[(corner + n - 1) % n], next = edgeNormal[corner];
    if (glm::dot(prev, next) < SMOOTH_COS) return edgeNormal[edge];
    return glm::normalize(prev + next);
  };

  // The faces' outline, moved inward by the bevel along each corner's miter. Where points sit
  // close together at a sharp inner corner (a heart's dip) the moved points could cross and
  // flip a face triangle; those corners get a smaller bevel until every triangle faces out.
  const std::vector<uint32_t> tris = Triangulate(poly);
  std::vector<Vec2> miters(n, Vec2(0.0f));
  for (size_t i = 0; i < n && bevel > 0.0f; ++i) {
    const Vec2 prev = -edgeNormal[(i + n - 1) % n], next = -edgeNormal[i];
    const Vec2 sum = prev + next;
    if (glm::length(sum) < EPS) continue;
    const Vec2 miter = glm::normalize(sum);
    miters[i] = miter * std::min(1.0f / std::max(glm::dot(miter, next), 0.25f), 4.0f);
  }
  std::vector<float> share(n, 1.0f);  // of the bevel, per corner
  std::vector<Vec2> inset = poly;
  for (int pass = 0; pass < 12; ++pass) {
    for (size_t i = 0; i < n; ++i) inset[i] = poly[i] + miters[i] * (bevel * share[i]);
    bool flipped = false;
    for (size_t t = 0; t < tris.size(); t += 3) {
      const Vec2 &a = inset[tris[t]], &b = inset[tris[t + 1]], &c = inset[tris[t + 2]];
      const Vec2 &pa = poly[tris[t]], &pb = poly[tris[t + 1]], &pc = poly[tris[t + 2]];
      if (Cross(b - a, c - a) < 0.0f && Cross(pb - pa, pc - pa) >= 0.0f) {
        for (size_t k = 0; k < 3; ++k) share[tris[t + k]] *= 0.5f;
        flipped = true;
      }
    }
    if (!flipped) break;
  }

  Mesh m;
  // Faces at ±depth/2.
  for (int side = 0; side < 2; ++side) {
    const float z = side == 0 ? hz : -hz;
    const Vec3 normal(0.0f, 0.0f, side == 0 ? 1.0f : -1.0f);
    const uint32_t base = static_cast<uint32_t>(m.positions.size());
    for (const Vec2& p : inset) AddVertex(m, Vec3(p, z), normal);
    for (size_t t = 0; t < tris.size(); t += 3) {
      if (side == 0) {
        AddTriangle(m, base + tris[t], base + tris[t + 1], base + tris[t + 2]);
      } else {
        AddTriangle(m, base + tris[t], base + tris[t + 2], base + tris[t + 1]);
      }
    }
  }
  // A band of quads around the outline from the loop `lower` at zLower up to `upper` at zUpper
  // (zLower < zUpper, so the quads face out); normals lean by `nz` toward +z (or -z).
  auto band = [&](const std::vector<Vec2>& lower, float zLower, const std::vector<Vec2>& upper,
                  float zUpper, float nz) {
    for (size_t i = 0; i < n; ++i) {
      const size_t k = (i + 1) % n;
      const Vec2 n0 = cornerNormal(i, i), n1 = cornerNormal(k, i);
      const uint32_t a = AddVertex(m, Vec3(lower[i], zLower), Vec3(n0, nz));
      const uint32_t b = AddVertex(m, Vec3(lower[k], zLower), Vec3(n1, nz));
      const uint32_t c = AddVertex(m, Vec3(upper[k], zUpper), Vec3(n1, nz));
      const uint32_t d = AddVertex(m, Vec3(upper[i], zUpper), Vec3(n0, nz));
      AddTriangle(m, a, b, c);
      AddTriangle(m, a, c, d);
    }
  };
  const float sideZ = hz - bevel;
  if (bevel > 0.0f) {
    band(inset, -hz, poly, -sideZ, -1.0f);  // back chamfer, at 45° toward -z
    band(poly, sideZ, inset, hz, 1.0f);     // front chamfer, at 45° toward +z
  }
  if (sideZ > EPS) band(poly, -sideZ, poly, sideZ, 0.0f);  // the side wall
  return Finish(std::move(m), "Prism");
}

std::vector<Vec2> MeshBuilder::RegularPolygon(int sides, float radius) {
  sides = std::max(sides, 3);
  std::vector<Vec2> out;
  for (int i = 0; i < sides; ++i) {
    const float a = 0.5f * PI + 2.0f * PI * static_cast<float>(i) / static_cast<float>(sides);
    out.emplace_back(radius * std::cos(a), radius * std::sin(a));
  }
  return out;
}

std::vector<Vec2> MeshBuilder::StarOutline(int points, float outerRadius, float innerRadius) {
  points = std::max(points, 3);
  std::vector<Vec2> out;
  for (int i = 0; i < 2 * points; ++i) {
    const float a = 0.5f * PI + PI * static_cast<float>(i) / static_cast<float>(points);
    const float r = i % 2 == 0 ? outerRadius : innerRadius;
    out.emplace_back(r * std::cos(a), r * std::sin(a));
  }
  return out;
}

std::vector<Vec2> MeshBuilder::HeartOutline(float width, int samples) {
  samples = std::max(samples, 12);
  // The classic heart curve: x = 16 sin³t, y = 13 cos t − 5 cos 2t − 2 cos 3t − cos 4t, which
  // spans x in [-16, 16]; the dip at the top is t = 0, the tip at the bottom t = π.
  std::vector<Vec2> out;
  for (int i = 0; i < samples; ++i) {
    const float t = 2.0f * PI * static_cast<float>(i) / static_cast<float>(samples);
    const float s = std::sin(t);
    out.emplace_back(16.0f * s * s * s, 13.0f * std::cos(t) - 5.0f * std::cos(2 * t) -
                                            2.0f * std::cos(3 * t) - std::cos(4 * t));
  }
  Vec2 lo = out.front(), hi = out.front();
  for (const Vec2& p : out) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  const Vec2 centre = (lo + hi) * 0.5f;
  const float scale = width / (hi.x - lo.x);
  for (Vec2& p : out) p = (p - centre) * scale;
  if (SignedArea(out) < 0.0f) std::reverse(out.begin(), out.end());
  return out;
}

Mesh MeshBuilder::Transformed(const Mesh& mesh, const Mat4& transform) {
  Mesh out;
  out.name = mesh.name;
  out.colors = mesh.colors;
  const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(transform));
  out.positions.reserve(mesh.positions.size());
  out.normals.reserve(mesh.normals.size());
  for (const Vec3& p : mesh.positions) out.positions.push_back(Vec3(transform * Vec4(p, 1.0f)));
  for (const Vec3& nrm : mesh.normals) out.normals.push_back(glm::normalize(normalMatrix * nrm));
  out.indices = mesh.indices;
  if (glm::determinant(glm::mat3(transform)) < 0.0f) {
    for (size_t t = 0; t + 2 < out.indices.size(); t += 3)
      std::swap(out.indices[t + 1], out.indices[t + 2]);
  }
  out.RecalculateBounds();
  return out;
}

Mesh MeshBuilder::Merge(const std::vector<MeshPart>& parts) {
  bool coloured = false;
  for (const MeshPart& part : parts) coloured = coloured || part.color || !part.mesh.colors.empty();
  Mesh out;
  for (const MeshPart& part : parts) {
    const Mesh placed = Transformed(part.mesh, part.transform);
    const uint32_t base = static_cast<uint32_t>(out.positions.size());
    out.positions.insert(out.positions.end(), placed.positions.begin(), placed.positions.end());
    out.normals.insert(out.normals.end(), placed.normals.begin(), placed.normals.end());
    for (uint32_t i : placed.indices) out.indices.push_back(base + i);
    if (!coloured) continue;
    if (part.color) {
      const Vec4 c(part.color->r, part.color->g, part.color->b, part.color->a);
      out.colors.insert(out.colors.end(), placed.positions.size(), c);
    } else if (!placed.colors.empty()) {
      out.colors.insert(out.colors.end(), placed.colors.begin(), placed.colors.end());
    } else {
      out.colors.insert(out.colors.end(), placed.positions.size(), Vec4(1.0f));
    }
  }
  return Finish(std::move(out), "Merged");
}

Mat4 MeshBuilder::Place(const Vec3& position, const Quat& rotation, const Vec3& scale) {
  return glm::translate(Mat4(1.0f), position) * glm::mat4_cast(rotation) *
         glm::scale(Mat4(1.0f), scale);
}

MeshPtr MeshBuilder::Share(Mesh mesh, std::string name) {
  if (!name.empty()) mesh.name = std::move(name);
  return std::make_shared<const Mesh>(std::move(mesh));
}

}  // namespace host
