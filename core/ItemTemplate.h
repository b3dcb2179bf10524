#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "host/DataReader.h"
#include "host/Math.h"
#include "host/Mesh.h"

// One procedural primitive of an item kind's mesh, placed in the item's local space: scaled,
// then rotated (Euler degrees, host::EulerDegrees order), then moved. Which size members a part
// carries depends on its shape; the others keep their defaults.
struct ItemPart {
  enum class Shape { box, roundedBox, sphere, cylinder, cone, torus, capsule, star, heart, prism };

  Shape shape = Shape::box;
  host::Vec3 size{1.0f};  // box, roundedBox: edge lengths
  float radius = 0.5f;    // roundedBox: corner; sphere, cylinder, cone (base), capsule; torus: ring
  float height = 1.0f;    // cylinder, cone, capsule: along local y, caps included
  float tube = 0.1f;      // torus: radius of the tube
  int32_t points = 5;     // star
  float outerRadius = 0.5f;         // star
  float innerRadius = 0.25f;        // star
  float width = 1.0f;               // heart: overall width
  float depth = 0.2f;               // star, heart, prism: thickness along local z
  std::vector<host::Vec2> outline;  // prism: counter-clockwise outline in the x-y plane
  int32_t segments = 0;             // around the axis; 0 = the mesh library's default
  int32_t rings = 0;                // sphere: from pole to pole; 0 = default
  host::Vec3 position{0.0f};
  host::Vec3 rotation{0.0f};  // Euler degrees
  host::Vec3 scale{1.0f};
  host::Vec3 color{1.0f};  // linear RGB, 0..1

  static const char* ShapeName(Shape shape);
};

// An item kind: the recipe of its mesh and its physical settings, read from data/items/NAME.json.
// The play session turns it into an item object (mesh, convex collider, rigid body, tag "Item").
class ItemTemplate {
 public:
  // The ranges a recipe's values are read within (data/items/README.md). Item space is about
  // one unit across; the counts keep a kind's mesh to some hundred thousand vertices at most.
  static constexpr size_t MAX_PARTS = 32;
  static constexpr float MIN_LENGTH = 0.001f;     // sizes, radii, heights, depths
  static constexpr float MAX_LENGTH = 100.0f;     // also the outline coordinates
  static constexpr float MAX_OFFSET = 100.0f;     // of a part's position components
  static constexpr float MAX_ROTATION = 360.0f;   // degrees, either way
  static constexpr float MIN_PART_SCALE = 0.01f;  // size of a part's scale components
  static constexpr float MAX_PART_SCALE = 100.0f;
  static constexpr int32_t MIN_STAR_POINTS = 3;
  static constexpr int32_t MAX_STAR_POINTS = 64;
  static constexpr int32_t MIN_RINGS = 2;  // sphere
  static constexpr int32_t MAX_RINGS = 32;
  static constexpr size_t MIN_OUTLINE_POINTS = 3;
  static constexpr size_t MAX_OUTLINE_POINTS = 256;
  static constexpr float MIN_SCALE = 0.01f;  // the item object's
  static constexpr float MAX_SCALE = 100.0f;
  static constexpr float MIN_MASS = 0.01f;  // kg
  static constexpr float MAX_MASS = 100000.0f;
  static constexpr float MAX_DRAG = 100.0f;  // 1/s

  std::string Name;  // the file's stem: what level lists name
  std::vector<ItemPart> Parts;
  float Scale = 3.0f;  // uniform local scale of the item object
  float Mass = 500.0f;
  float Drag = 0.5f;
  std::string Tag = "Item";

  // The kind `name`, built from the resource "items/NAME" on first use and shared afterwards.
  static const ItemTemplate& Load(const std::string& name);
  // Throws host::DataError naming the file and the member ("parts[3].radius: ..."): for a
  // value outside its range, and for a star, heart or prism outline the mesh builder could not
  // extrude (MeshBuilder::OutlineProblem), so that a recipe that loads always builds a mesh
  // with a volume.
  static ItemTemplate FromData(const host::DataReader& data);
  static ItemTemplate FromFile(const std::filesystem::path& file);
  static std::filesystem::path FileIn(const std::filesystem::path& contentRoot,
                                      const std::string& name);

  // The parts composed into one mesh named after the kind, in the item's local space (the
  // object's Scale is not applied), each part's colour as vertex colours. Allocates: build it
  // once per kind and share it.
  host::Mesh BuildMesh() const;

  // The colour-blind aid: SYMBOL_COUNT symbols told apart by outline and lightness alone, the
  // one of number `index` (modulo SYMBOL_COUNT) as parts lying flat on top of the kind's
  // mesh, in item space: a plate with one or two glyphs, light on dark or dark on light.
  static constexpr size_t SYMBOL_COUNT = 56;
  std::vector<ItemPart> SymbolParts(size_t index) const;
};
