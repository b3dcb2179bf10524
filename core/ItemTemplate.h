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
  std::string Name;  // the file's stem: what level lists name
  std::vector<ItemPart> Parts;
  float Scale = 3.0f;  // uniform local scale of the item object
  float Mass = 500.0f;
  float Drag = 0.5f;
  std::string Tag = "Item";

  // The kind `name`, built from the resource "items/NAME" on first use and shared afterwards.
  static const ItemTemplate& Load(const std::string& name);
  // Throws host::DataError naming the file and the member ("parts[3].radius: ...").
  static ItemTemplate FromData(const host::DataReader& data);
  static ItemTemplate FromFile(const std::filesystem::path& file);
  static std::filesystem::path FileIn(const std::filesystem::path& contentRoot,
                                      const std::string& name);

  // The parts composed into one mesh named after the kind, in the item's local space (the
  // object's Scale is not applied), each part's colour as vertex colours. Allocates: build it
  // once per kind and share it.
  host::Mesh BuildMesh() const;
};
