#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/Color.h"
#include "host/Math.h"
#include "host/Mesh.h"

namespace host {

// One piece of a composed mesh: a primitive placed by `transform` (mesh space of the result),
// optionally painted one colour (the result then carries vertex colours).
struct MeshPart {
  Mesh mesh;
  Mat4 transform{1.0f};
  std::optional<Color> color;
};

// Procedural meshes for item kinds and board parts. Every primitive is closed (watertight once
// coincident vertices are welded), centred on the origin of its bounds unless said otherwise,
// with counter-clockwise triangles seen from outside and unit normals pointing out (smooth on
// curved surfaces, split at hard edges). Sizes are world units; segment counts trade triangles
// for roundness. Building allocates; it is done when a level loads, never in a frame.
//   Mesh apple = MeshBuilder::Merge({
//       {MeshBuilder::Sphere(0.5f), MeshBuilder::Place({0, 0, 0}, IdentityQuat(), {1, 0.85f, 1}),
//        Color{0.8f, 0.1f, 0.1f, 1}},
//       {MeshBuilder::Cylinder(0.04f, 0.2f), MeshBuilder::Place({0, 0.5f, 0}), Color{0.4f, 0.25f,
//       0.1f, 1}}});
class MeshBuilder {
 public:
  static Mesh Box(const Vec3& size);
  // A box whose edges and corners are rounded with `radius` (clamped to half the smallest side),
  // `segments` steps per quarter round.
  static Mesh RoundedBox(const Vec3& size, float radius, int segments = 3);
  // A UV sphere: `rings` bands from pole to pole, `segments` around the y axis.
  static Mesh Sphere(float radius, int rings = 12, int segments = 24);
  // Axis y, from -height/2 to +height/2, flat caps.
  static Mesh Cylinder(float radius, float height, int segments = 24);
  // Axis y: base of `radius` at -height/2, apex at +height/2.
  static Mesh Cone(float radius, float height, int segments = 24);
  // Around the y axis: the tube's centre line is a circle of `majorRadius` in the xz plane.
  static Mesh Torus(float majorRadius, float minorRadius, int majorSegments = 24,
                    int minorSegments = 12);
  // Axis y; `height` is the total length, tip to tip (at least 2 × radius); `rings` bands per
  // hemisphere.
  static Mesh Capsule(float radius, float height, int segments = 24, int rings = 6);
  // The outline (a simple polygon in the xy plane, either winding) extruded along z from
  // -depth/2 to +depth/2. `bevel` > 0 cuts a 45° chamfer of that size around both faces.
  // Concave outlines (stars, hearts) are fine; sides are smooth where the outline turns by
  // less than about 35° and split where it turns more.
  static Mesh Prism(const std::vector<Vec2>& outline, float depth, float bevel = 0.0f);

  // Outline points closer than this (world units) are one point to Prism, and a profile point
  // this near the axis is a pole.
  static constexpr float MERGE_DISTANCE = 1e-6f;
  // Why Prism cannot extrude `outline`, or nothing when it can: it needs a simple polygon (no
  // two edges meet but neighbours at their shared corner, none folds back over its neighbour)
  // of finite points, each farther than MERGE_DISTANCE from the next, enclosing an area wider
  // than MERGE_DISTANCE across its extent. Points are named by their index. O(n²) in the
  // points: for authored outlines, not for frames.
  static std::optional<std::string> OutlineProblem(const std::vector<Vec2>& outline);
  // The area an outline encloses, positive when it runs counter-clockwise.
  static float SignedArea(const std::vector<Vec2>& outline);

  // Outlines for Prism, counter-clockwise, centred on the origin.
  static std::vector<Vec2> RegularPolygon(int sides, float radius);  // first corner at +y
  static std::vector<Vec2> StarOutline(int points, float outerRadius, float innerRadius);
  static std::vector<Vec2> HeartOutline(float width, int samples = 48);  // width across the lobes

  // The parts, each carried through its transform, in one mesh (indices follow in part order).
  static Mesh Merge(const std::vector<MeshPart>& parts);
  // A copy carried through `transform`: positions by the matrix, normals by its inverse
  // transpose; a mirroring matrix flips the triangles so they stay counter-clockwise outside.
  static Mesh Transformed(const Mesh& mesh, const Mat4& transform);
  // Position, rotation and scale as one matrix (scale first, then rotation, then position).
  static Mat4 Place(const Vec3& position, const Quat& rotation = IdentityQuat(),
                    const Vec3& scale = Vec3(1.0f));

  // Makes the mesh shareable (renderers, colliders), naming it when `name` is given.
  static MeshPtr Share(Mesh mesh, std::string name = {});
};

}  // namespace host
