/*
 * Turns an item kind's JSON recipe into checked parts, and those parts into one coloured mesh.
 * FromData reads the settings and hands each entry of "parts" to ReadPart, which looks the shape
 * up in SHAPES, refuses members the shape does not take and checks values against each other.
 * BuildMesh then makes a primitive per part, places it and merges the results. OutlineOf serves
 * both sides, so the outline checked on reading is the one extruded later. SymbolParts describes
 * the colour-blind symbol as further parts, sized by Scale and set on top of the built mesh.
 */
#include "core/ItemTemplate.h"

#include <fmt/format.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "host/Color.h"
#include "host/Json.h"
#include "host/MeshBuilder.h"
#include "host/Resources.h"

namespace {

using Shape = ItemPart::Shape;

// One row of SHAPES: the JSON name of a shape and the members it takes. A new Shape needs a row
// there, or ReadPart cannot select it and ShapeName answers "?".
struct ShapeInfo {
  Shape shape;
  const char* name;
  std::initializer_list<std::string_view> required;
  std::initializer_list<std::string_view> optional;
  // The range of "segments", for the shapes that take it: enough for a smooth silhouette at the
  // top, and few enough vertices that a part stays a few thousand at most (a rounded box has
  // 6 (2s + 2)² of them, a sphere rings × segments).
  int32_t minSegments = 0;
  // Both limits stay 0 for a shape that does not list "segments"; ReadPart refuses the member
  // there before it would use them.
  int32_t maxSegments = 0;
};

// The size members each shape reads; anything else in a part is a typo and rejected.
const std::array<ShapeInfo, 10> SHAPES = {{
    {Shape::box, "box", {"size"}, {}},
    {Shape::roundedBox, "roundedBox", {"size", "radius"}, {"segments"}, 1, 16},
    {Shape::sphere, "sphere", {"radius"}, {"segments", "rings"}, 3, 64},
    {Shape::cylinder, "cylinder", {"radius", "height"}, {"segments"}, 3, 64},
    {Shape::cone, "cone", {"radius", "height"}, {"segments"}, 3, 64},
    {Shape::torus, "torus", {"radius", "tube"}, {"segments"}, 3, 64},
    {Shape::capsule, "capsule", {"radius", "height"}, {"segments"}, 3, 64},
    {Shape::star, "star", {"points", "outerRadius", "innerRadius", "depth"}, {}},
    // A heart's segments are the samples of its outline; the curve needs a dozen.
    {Shape::heart, "heart", {"width", "depth"}, {"segments"}, 12, 128},
    {Shape::prism, "prism", {"outline", "depth"}, {}},
}};
// Members accepted for every shape, on top of the shape's own. Of these only "shape" has to be
// present.
constexpr std::string_view PLACEMENT[] = {"shape", "position", "rotation", "scale", "color"};

float Length(const host::DataReader& part, std::string_view name) {
  return part.FloatIn(name, ItemTemplate::MIN_LENGTH, ItemTemplate::MAX_LENGTH);
}

// A part's scale: each component of a size from MIN_PART_SCALE to MAX_PART_SCALE, of either
// sign (a negative one mirrors the part).
host::Vec3 PartScale(const host::DataReader& part) {
  // Without a scale the part keeps its size, the same value as ItemPart's default.
  if (!part.Has("scale")) return host::Vec3(1.0f);
  const host::DataReader scale = part.Member("scale");
  const host::Vec3 value =
      scale.AsVector3In(-ItemTemplate::MAX_PART_SCALE, ItemTemplate::MAX_PART_SCALE);
  for (int i = 0; i < 3; ++i) {
    // The range read above is symmetric and so lets zero and tiny values through; this closes the
    // gap around zero, which would flatten the part. With a minimum of 0.01, -0.5 passes and 0.005
    // fails. Written as a negated >= so that NaN fails too.
    if (!(std::abs(value[i]) >= ItemTemplate::MIN_PART_SCALE)) {
      scale.Fail(fmt::format("expected components of a size from {} to {} (either sign), got {}",
                             ItemTemplate::MIN_PART_SCALE, ItemTemplate::MAX_PART_SCALE, value[i]));
    }
  }
  return value;
}

// The outline a star, a heart or a prism part extrudes; empty for the other shapes.
std::vector<host::Vec2> OutlineOf(const ItemPart& part) {
  using host::MeshBuilder;
  switch (part.shape) {
    case Shape::star:
      return MeshBuilder::StarOutline(part.points, part.outerRadius, part.innerRadius);
    case Shape::heart:
      // Zero segments means the recipe gave none, and the shorter call leaves the number of
      // samples to the builder.
      return part.segments > 0 ? MeshBuilder::HeartOutline(part.width, part.segments)
                               : MeshBuilder::HeartOutline(part.width);
    case Shape::prism:
      return part.outline;
    default:
      return {};
  }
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
    case Shape::heart:
    case Shape::prism:
      // The outline comes from OutlineOf, as in ReadPart's check; computing it in another way here
      // could extrude something that was never checked.
      return MeshBuilder::Prism(OutlineOf(part), part.depth);
  }
  // Reached only by a value outside the enum, since each named shape returns above.
  return MeshBuilder::Box(part.size);
}

// Reads one part in a fixed order: the shape first, because it decides which members are allowed,
// then the member names, the values, the rules between values, and the placement. The first
// problem ends the read through Fail, so later steps can rely on the earlier ones.
ItemPart ReadPart(const host::DataReader& data) {
  const host::DataReader shapeMember = data.Member("shape");
  const std::string shapeName = shapeMember.AsString();
  const auto info = std::find_if(SHAPES.begin(), SHAPES.end(),
                                 [&](const ShapeInfo& s) { return shapeName == s.name; });
  // Fail has to throw here: the code below dereferences info, which is the end iterator when no
  // name matched.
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
  // The reads below are guarded by Has and would quietly keep ItemPart's defaults, so a missing
  // required member has to be caught here.
  for (std::string_view member : info->required) (void)data.Member(member);  // missing throws

  ItemPart part;
  part.shape = info->shape;
  // From here on a member is read only if present. One that is present belongs to this shape, as
  // the loop above refused the others.
  if (data.Has("size"))
    part.size = data.Vector3In("size", ItemTemplate::MIN_LENGTH, ItemTemplate::MAX_LENGTH);
  if (data.Has("radius")) part.radius = Length(data, "radius");
  if (data.Has("height")) part.height = Length(data, "height");
  if (data.Has("tube")) part.tube = Length(data, "tube");
  if (data.Has("outerRadius")) part.outerRadius = Length(data, "outerRadius");
  if (data.Has("innerRadius")) part.innerRadius = Length(data, "innerRadius");
  if (data.Has("width")) part.width = Length(data, "width");
  if (data.Has("depth")) part.depth = Length(data, "depth");
  if (data.Has("points")) {
    part.points =
        data.IntIn("points", ItemTemplate::MIN_STAR_POINTS, ItemTemplate::MAX_STAR_POINTS);
  }
  if (data.Has("segments")) {
    // The limits come from the shape's row, for example 3 to 64 for a sphere and 12 to 128 for a
    // heart. As 0 is below every such minimum, it keeps its meaning of "not given".
    part.segments = data.IntIn("segments", info->minSegments, info->maxSegments);
  }
  if (data.Has("rings"))
    part.rings = data.IntIn("rings", ItemTemplate::MIN_RINGS, ItemTemplate::MAX_RINGS);
  if (data.Has("outline")) {
    for (const host::DataReader& point : data.Array("outline", ItemTemplate::MIN_OUTLINE_POINTS,
                                                    ItemTemplate::MAX_OUTLINE_POINTS)) {
      // Has to come before c[0] and c[1] are used, since a shorter point would be indexed past its
      // end.
      if (point.Size() != 2) point.Fail("expected [x, y]");
      const std::vector<host::DataReader> c = point.Elements();
      // Coordinates may lie on either side of the origin, hence the symmetric range instead of
      // Length, which accepts positive values only.
      part.outline.emplace_back(
          c[0].AsFloatIn(-ItemTemplate::MAX_LENGTH, ItemTemplate::MAX_LENGTH),
          c[1].AsFloatIn(-ItemTemplate::MAX_LENGTH, ItemTemplate::MAX_LENGTH));
    }
  }
  // The height includes both caps, each one radius high. A radius of 0.5 needs a height of at
  // least 1.0; at exactly 1.0 the caps meet with no straight piece between them.
  if (part.shape == Shape::capsule && part.height < 2.0f * part.radius) {
    data.Member("height").Fail("a capsule's height (caps included) is at least twice its radius");
  }
  if (part.shape == Shape::star && part.innerRadius >= part.outerRadius) {
    data.Member("innerRadius").Fail("expected less than outerRadius");
  }
  // The outline the mesh builder will extrude, checked here so that a recipe that loads always
  // builds: points that merge or edges that cross would leave it nothing to build.
  const bool extruded =
      part.shape == Shape::star || part.shape == Shape::heart || part.shape == Shape::prism;
  // Shapes that are not extruded have an empty outline and skip the test.
  if (const std::optional<std::string> problem =
          extruded ? host::MeshBuilder::OutlineProblem(OutlineOf(part)) : std::nullopt) {
    // A prism's outline is a member of its own, so the error can point at it. Those of a star or
    // heart are computed from several members, so the error names the whole part.
    if (part.shape == Shape::prism) data.Member("outline").Fail(*problem);
    data.Fail(fmt::format("the {}'s outline cannot be built: {}", shapeName, *problem));
  }
  // Outlines go counter-clockwise so prism faces point outwards; either winding is accepted.
  if (part.shape == Shape::prism && host::MeshBuilder::SignedArea(part.outline) < 0.0f) {
    // A negative area means clockwise. The triangle (0,0), (0,1), (1,0) has area -0.5; reversed to
    // (1,0), (0,1), (0,0) it has +0.5.
    std::reverse(part.outline.begin(), part.outline.end());
  }
  // The last argument is the value used when the member is missing, so an unplaced part stays at
  // ItemPart's defaults. Rotation and colour below work the same way.
  part.position = data.Vector3In("position", -ItemTemplate::MAX_OFFSET, ItemTemplate::MAX_OFFSET,
                                 part.position);
  part.rotation = data.Vector3In("rotation", -ItemTemplate::MAX_ROTATION,
                                 ItemTemplate::MAX_ROTATION, part.rotation);
  part.scale = PartScale(data);
  part.color = data.Vector3In("color", 0.0f, 1.0f, part.color);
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

// The kind's name is the file's stem and not a member of the recipe, so renaming the file renames
// the kind. Tag is not read and keeps its default.
ItemTemplate ItemTemplate::FromData(const host::DataReader& data) {
  ItemTemplate item;
  item.Name = std::filesystem::path(data.File()).stem().string();
  // At least one part is required, so a loaded kind has something to merge in BuildMesh.
  const std::vector<host::DataReader> parts = data.Array("parts", 1, MAX_PARTS);
  item.Parts.reserve(parts.size());
  for (const host::DataReader& part : parts) item.Parts.push_back(ReadPart(part));
  // The minimum lies above zero, which SymbolParts depends on when it divides by Scale.
  item.Scale = data.FloatIn("scale", MIN_SCALE, MAX_SCALE);
  item.Mass = data.FloatIn("mass", MIN_MASS, MAX_MASS);
  item.Drag = data.FloatIn("drag", 0.0f, MAX_DRAG);
  return item;
}

// Gives the caller a value of its own, where Load hands out a shared reference.
ItemTemplate ItemTemplate::FromFile(const std::filesystem::path& file) {
  return host::Resources::Read<ItemTemplate>(file);
}

// Only joins the path: neither the name nor the file's existence is checked, so a caller with a
// name from data has to do that itself.
std::filesystem::path ItemTemplate::FileIn(const std::filesystem::path& contentRoot,
                                           const std::string& name) {
  return contentRoot / "items" / (name + ".json");
}

// Each part becomes a primitive in its own space plus a transform and an opaque colour; Merge then
// combines them. Parts are taken as valid, the checks having been made in ReadPart.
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

// Splits the index into three choices: the glyph, one or two copies, and which tone the plate has.
// Index 45 gives glyph 45 % 14 = 3, a hexagon; 45 / 14 = 3 is odd, so it is doubled; 45 / 28 = 1
// makes the plate dark and the glyphs light.
std::vector<ItemPart> ItemTemplate::SymbolParts(size_t index) const {
  // 14 glyph outlines x one or two glyphs x two tones = SYMBOL_COUNT.
  constexpr size_t GLYPHS = 14;
  // Wrapping first keeps index / 28 at 0 or 1. Without it, index 60 would give 2 and match neither
  // half of the table.
  index %= SYMBOL_COUNT;
  const size_t glyph = index % GLYPHS;
  const bool twin = (index / GLYPHS) % 2 == 1;
  const bool darkPlate = index / (2 * GLYPHS) == 1;
  const host::Vec3 light(0.97f), dark(0.06f);

  // Sizes in world units on the board, so every kind's symbol reads the same.
  const float unit = 1.0f / Scale;
  // Dividing by Scale cancels the scaling of the item object: at Scale 3 the radius is about 0.063
  // in item space and 0.19 on the board.
  const float plateRadius = 0.19f * unit;
  const float thickness = 0.03f * unit;
  // The full mesh is built just to find its highest point, whichever part reaches it. That makes
  // each call cost a mesh build.
  const float top = BuildMesh().bounds.Max().y;
  std::vector<ItemPart> parts;
  parts.push_back({.shape = Shape::cylinder,
                   .radius = plateRadius,
                   .height = thickness,
                   .segments = 24,
                   .position = host::Vec3(0.0f, top + 0.5f * thickness, 0.0f),
                   .color = darkPlate ? dark : light});

  // Twin glyphs are centred at ±0.075 with radius 0.07, so they span 0.005 to 0.145 on each side:
  // a gap of 0.01 between them, and still inside the plate's 0.19.
  const float glyphRadius = (twin ? 0.07f : 0.12f) * unit;
  const host::Vec3 ink = darkPlate ? light : dark;
  for (float x :
       twin ? std::vector<float>{-0.075f * unit, 0.075f * unit} : std::vector<float>{0.0f}) {
    // The plate ends one thickness above the mesh, so a centre at 1.5 thicknesses rests the glyph
    // on it. The quarter turn about x lays an outline drawn in the x-y plane flat, with its depth
    // pointing along y.
    ItemPart part{.depth = thickness,
                  .position = host::Vec3(x, top + 1.5f * thickness, 0.0f),
                  .rotation = host::Vec3(-90.0f, 0.0f, 0.0f),
                  .color = ink};
    if (glyph < 6) {  // triangle to octagon
      part.shape = Shape::prism;
      part.outline = host::MeshBuilder::RegularPolygon(static_cast<int>(glyph) + 3, glyphRadius);
    } else if (glyph < 11) {  // stars of 4 to 8 points
      part.shape = Shape::star;
      part.points = static_cast<int32_t>(glyph) - 2;
      part.outerRadius = glyphRadius;
      part.innerRadius = 0.45f * glyphRadius;
    } else if (glyph == 11) {
      part.shape = Shape::torus;
      part.radius = 0.7f * glyphRadius;
      part.tube = 0.25f * glyphRadius;
      // The ring already lies flat around y, so the quarter turn is taken back. Its height comes
      // from the tube and not from depth, and its outer edge reaches 0.7 + 0.25 = 0.95 of the
      // glyph radius.
      part.rotation = host::Vec3(0.0f);
    } else if (glyph == 12) {
      part.shape = Shape::heart;
      part.width = 2.0f * glyphRadius;
    } else {  // a cross
      // Half the length and half the width of the cross's arms. These parts do not pass through
      // ReadPart, which would turn a clockwise outline round, so the twelve corners have to be
      // listed counter-clockwise.
      const float a = glyphRadius, b = 0.33f * glyphRadius;
      part.shape = Shape::prism;
      part.outline = {{b, -a}, {b, -b}, {a, -b}, {a, b},   {b, b},   {b, a},
                      {-b, a}, {-b, b}, {-a, b}, {-a, -b}, {-b, -b}, {-b, -a}};
    }
    parts.push_back(part);
  }
  return parts;
}
