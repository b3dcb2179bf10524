#include "core/ItemTemplate.h"

#include <fmt/format.h>
#include <algorithm>
#include <array>
#include <initializer_list>
#include <string_view>

#include "host/Color.h"
#include "host/Json.h"
#include "host/MeshBuilder.h"
#include "host/Resources.h"

namespace {

using Shape = ItemPart::Shape;

struct ShapeInfo {
  Shape shape;
  const char* name;
  std::initializer_list<std::string_view> required;
  std::initializer_list<std::string_view> optional;
};

// The size members each shape reads; anything else in a part is a typo and rejected.
const std::array<ShapeInfo, 10> SHAPES = {{
    {Shape::box, "box", {"size"}, {}},
    {Shape::roundedBox, "roundedBox", {"size", "radius"}, {"segments"}},
    {Shape::sphere, "sphere", {"radius"}, {"segments", "rings"}},
    {Shape::cylinder, "cylinder", {"radius", "height"}, {"segments"}},
    {Shape::cone, "cone", {"radius", "height"}, {"segments"}},
    {Shape::torus, "torus", {"radius", "tube"}, {"segments"}},
    {Shape::capsule, "capsule", {"radius", "height"}, {"segments"}},
    {Shape::star, "star", {"points", "outerRadius", "innerRadius", "depth"}, {}},
    {Shape::heart, "heart", {"width", "depth"}, {"segments"}},
    {Shape::prism, "prism", {"outline", "depth"}, {}},
}};
constexpr std::string_view PLACEMENT[] = {"shape", "position", "rotation", "scale", "color"};

float Positive(const host::DataReader& part, std::string_view name) {
  const host::DataReader value = part.Member(name);
  const float v = value.AsFloat();
  if (!(v > 0.0f)) value.Fail(fmt::format("expected a positive number, got {}", v));
  return v;
}

// The primitive of one part, in the part's own space; 0 segments or rings take the builder's
// defaults.
host::Mesh Primitive(const ItemPart& part) {
  using host::MeshBuilder;
  const int segments = part.segments;
  switch (part.shape) {
    case Shape::box:
      return MeshBuilder::Box(part.size);
    case Shape::roundedBox:
      return segments > 0 ? MeshBuilder::RoundedBox(part.size, part.radius, segments)
                          : MeshBuilder::RoundedBox(part.size, part.radius);
    case Shape::sphere:
      if (part.rings == 0 && segments == 0) return MeshBuilder::Sphere(part.radius);
      // One of the two given: the other as the builder's default (12 rings, 24 segments).
      return MeshBuilder::Sphere(part.radius, part.rings > 0 ? part.rings : 12,
                                 segments > 0 ? segments : 24);
    case Shape::cylinder:
      return segments > 0 ? MeshBuilder::Cylinder(part.radius, part.height, segments)
                          : MeshBuilder::Cylinder(part.radius, part.height);
    case Shape::cone:
      return segments > 0 ? MeshBuilder::Cone(part.radius, part.height, segments)
                          : MeshBuilder::Cone(part.radius, part.height);
    case Shape::torus:
      return segments > 0 ? MeshBuilder::Torus(part.radius, part.tube, segments)
                          : MeshBuilder::Torus(part.radius, part.tube);
    case Shape::capsule:
      return segments > 0 ? MeshBuilder::Capsule(part.radius, part.height, segments)
                          : MeshBuilder::Capsule(part.radius, part.height);
    case Shape::star:
      return MeshBuilder::Prism(
          MeshBuilder::StarOutline(part.points, part.outerRadius, part.innerRadius), part.depth);
    case Shape::heart:
      return MeshBuilder::Prism(segments > 0 ? MeshBuilder::HeartOutline(part.width, segments)
                                             : MeshBuilder::HeartOutline(part.width),
                                part.depth);
    case Shape::prism:
      return MeshBuilder::Prism(part.outline, part.depth);
  }
  return MeshBuilder::Box(part.size);
}

ItemPart ReadPart(const host::DataReader& data) {
  const host::DataReader shapeMember = data.Member("shape");
  const std::string shapeName = shapeMember.AsString();
  const auto info = std::find_if(SHAPES.begin(), SHAPES.end(),
                                 [&](const ShapeInfo& s) { return shapeName == s.name; });
  if (info == SHAPES.end()) shapeMember.Fail(fmt::format("unknown shape \"{}\"", shapeName));
  for (const std::string& member : data.MemberNames()) {
    const auto known = [&](std::initializer_list<std::string_view> names) {
      return std::find(names.begin(), names.end(), member) != names.end();
    };
    if (known(info->required) || known(info->optional) ||
        std::find(std::begin(PLACEMENT), std::end(PLACEMENT), member) != std::end(PLACEMENT)) {
      continue;
    }
    data.Fail(fmt::format("unknown member \"{}\" for shape {}", member, shapeName));
  }
  for (std::string_view member : info->required) (void)data.Member(member);  // missing throws

  ItemPart part;
  part.shape = info->shape;
  if (data.Has("size")) {
    part.size = data.Vector3("size");
    if (!(part.size.x > 0 && part.size.y > 0 && part.size.z > 0)) {
      data.Member("size").Fail("expected positive edge lengths");
    }
  }
  if (data.Has("radius")) part.radius = Positive(data, "radius");
  if (data.Has("height")) part.height = Positive(data, "height");
  if (data.Has("tube")) part.tube = Positive(data, "tube");
  if (data.Has("outerRadius")) part.outerRadius = Positive(data, "outerRadius");
  if (data.Has("innerRadius")) part.innerRadius = Positive(data, "innerRadius");
  if (data.Has("width")) part.width = Positive(data, "width");
  if (data.Has("depth")) part.depth = Positive(data, "depth");
  if (data.Has("points")) {
    part.points = data.Int("points");
    if (part.points < 3) data.Member("points").Fail("a star needs at least 3 points");
  }
  if (data.Has("segments")) {
    part.segments = data.Int("segments");
    if (part.segments < 3) data.Member("segments").Fail("expected at least 3 segments");
  }
  if (data.Has("rings")) {
    part.rings = data.Int("rings");
    if (part.rings < 2) data.Member("rings").Fail("expected at least 2 rings");
  }
  if (data.Has("outline")) {
    const host::DataReader outline = data.Member("outline");
    for (const host::DataReader& point : outline.Elements()) {
      if (point.Size() != 2) point.Fail("expected [x, y]");
      const std::vector<host::DataReader> c = point.Elements();
      part.outline.emplace_back(c[0].AsFloat(), c[1].AsFloat());
    }
    if (part.outline.size() < 3) outline.Fail("an outline needs at least 3 points");
  }
  if (part.shape == Shape::capsule && part.height < 2.0f * part.radius) {
    data.Member("height").Fail("a capsule's height (caps included) is at least twice its radius");
  }
  if (!part.outline.empty()) {
    // Outlines go counter-clockwise so prism faces point outwards; either winding is accepted.
    float twiceArea = 0.0f;
    for (size_t i = 0; i < part.outline.size(); ++i) {
      const host::Vec2& a = part.outline[i];
      const host::Vec2& b = part.outline[(i + 1) % part.outline.size()];
      twiceArea += a.x * b.y - b.x * a.y;
    }
    if (twiceArea == 0.0f) data.Member("outline").Fail("the outline encloses no area");
    if (twiceArea < 0.0f) std::reverse(part.outline.begin(), part.outline.end());
  }
  if (part.shape == Shape::star && part.innerRadius >= part.outerRadius) {
    data.Member("innerRadius").Fail("expected less than outerRadius");
  }
  part.position = data.Vector3("position", part.position);
  part.rotation = data.Vector3("rotation", part.rotation);
  part.scale = data.Vector3("scale", part.scale);
  part.color = data.Vector3("color", part.color);
  for (int i = 0; i < 3; ++i) {
    if (part.color[i] < 0.0f || part.color[i] > 1.0f) {
      data.Member("color").Fail("expected components between 0 and 1");
    }
  }
  return part;
}

}  // namespace

const char* ItemPart::ShapeName(Shape shape) {
  for (const ShapeInfo& info : SHAPES) {
    if (info.shape == shape) return info.name;
  }
  return "?";
}

const ItemTemplate& ItemTemplate::Load(const std::string& name) {
  return host::Resources::Load<ItemTemplate>("items/" + name);
}

ItemTemplate ItemTemplate::FromData(const host::DataReader& data) {
  ItemTemplate item;
  item.Name = std::filesystem::path(data.File()).stem().string();
  const std::vector<host::DataReader> parts = data.Array("parts");
  if (parts.empty()) data.Member("parts").Fail("an item needs at least one part");
  item.Parts.reserve(parts.size());
  for (const host::DataReader& part : parts) item.Parts.push_back(ReadPart(part));
  item.Scale = Positive(data, "scale");
  item.Mass = Positive(data, "mass");
  const host::DataReader drag = data.Member("drag");
  item.Drag = drag.AsFloat();
  if (item.Drag < 0.0f) drag.Fail("expected a drag of 0 or more");
  return item;
}

ItemTemplate ItemTemplate::FromFile(const std::filesystem::path& file) {
  const host::Json document = host::ReadJsonFile(file);
  return FromData(host::DataReader(document, file.string()));
}

std::filesystem::path ItemTemplate::FileIn(const std::filesystem::path& contentRoot,
                                           const std::string& name) {
  return contentRoot / "items" / (name + ".json");
}

host::Mesh ItemTemplate::BuildMesh() const {
  std::vector<host::MeshPart> pieces;
  pieces.reserve(Parts.size());
  for (const ItemPart& part : Parts) {
    pieces.push_back({.mesh = Primitive(part),
                      .transform = host::MeshBuilder::Place(
                          part.position, host::EulerDegrees(part.rotation), part.scale),
                      .color = host::Color{part.color.x, part.color.y, part.color.z, 1.0f}});
  }
  host::Mesh mesh = host::MeshBuilder::Merge(pieces);
  mesh.name = Name;
  return mesh;
}
