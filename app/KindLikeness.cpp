#include "app/KindLikeness.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "core/ItemTemplate.h"
#include "host/Engine.h"
#include "host/Math.h"

namespace plumvale {
namespace {

// Rough volume of a part in item space: enough to tell which part makes the bulk of a kind.
float PartVolume(const ItemPart& part) {
  constexpr float pi = host::PI;
  float volume = 0.0f;
  switch (part.shape) {
    case ItemPart::Shape::box:
    case ItemPart::Shape::roundedBox:
      volume = part.size.x * part.size.y * part.size.z;
      break;
    case ItemPart::Shape::sphere:
      volume = 4.0f / 3.0f * pi * part.radius * part.radius * part.radius;
      break;
    case ItemPart::Shape::cylinder:
    case ItemPart::Shape::capsule:
      volume = pi * part.radius * part.radius * part.height;
      break;
    case ItemPart::Shape::cone:
      volume = pi * part.radius * part.radius * part.height / 3.0f;
      break;
    case ItemPart::Shape::torus:
      volume = 2.0f * pi * pi * part.radius * part.tube * part.tube;
      break;
    case ItemPart::Shape::star:
      volume = pi * part.outerRadius * part.innerRadius * part.depth;
      break;
    case ItemPart::Shape::heart:
      volume = 0.7f * part.width * part.width * part.depth;
      break;
    case ItemPart::Shape::prism: {
      float area = 0.0f;  // shoelace
      for (size_t i = 0; i < part.outline.size(); ++i) {
        const host::Vec2& p = part.outline[i];
        const host::Vec2& q = part.outline[(i + 1) % part.outline.size()];
        area += p.x * q.y - q.x * p.y;
      }
      volume = std::abs(area) * 0.5f * part.depth;
      break;
    }
  }
  return volume * std::abs(part.scale.x * part.scale.y * part.scale.z);
}

// Linear RGB (0..1) to CIELAB under D65.
host::Vec3 Lab(const host::Vec3& rgb) {
  const float x = (0.4124f * rgb.x + 0.3576f * rgb.y + 0.1805f * rgb.z) / 0.95047f;
  const float y = 0.2126f * rgb.x + 0.7152f * rgb.y + 0.0722f * rgb.z;
  const float z = (0.0193f * rgb.x + 0.1192f * rgb.y + 0.9505f * rgb.z) / 1.08883f;
  auto f = [](float t) {
    constexpr float e = 216.0f / 24389.0f;
    return t > e ? std::cbrt(t) : (24389.0f / 27.0f * t + 16.0f) / 116.0f;
  };
  return {116.0f * f(y) - 16.0f, 500.0f * (f(x) - f(y)), 200.0f * (f(y) - f(z))};
}

struct Look {
  host::Vec3 lab{0.0f};
  ItemPart::Shape bulk = ItemPart::Shape::box;
};

Look LookOf(const ItemTemplate& kind) {
  host::Vec3 color(0.0f);
  float total = 0.0f;
  float largest = -1.0f;
  Look look;
  for (const ItemPart& part : kind.Parts) {
    const float volume = PartVolume(part);
    color += part.color * volume;
    total += volume;
    if (volume > largest) {
      largest = volume;
      look.bulk = part.shape;
    }
  }
  look.lab = Lab(total > 0.0f ? color / total : color);
  return look;
}

// Per engine, as the recipes are: kinds of the same name under another content root are
// other kinds.
struct KnownLikeness {
  std::map<std::pair<std::string, std::string>, float> pairs;
};

}  // namespace

float KindLikeness::Of(const std::string& a, const std::string& b) {
  // Kinds are compared for every tap of a simulated player: keep each pair's answer.
  auto& known = host::Engine::Instance().State<KnownLikeness>().pairs;
  const auto key = a < b ? std::pair(a, b) : std::pair(b, a);
  if (const auto found = known.find(key); found != known.end()) return found->second;
  const Look first = LookOf(ItemTemplate::Load(a));
  const Look second = LookOf(ItemTemplate::Load(b));
  const float deltaE = glm::length(first.lab - second.lab);
  const float colour = std::max(0.0f, 1.0f - deltaE / UNALIKE_DELTA_E);
  const float likeness = colour * (first.bulk == second.bulk ? 1.0f : OTHER_SHAPE);
  known.emplace(key, likeness);
  return likeness;
}

bool KindLikeness::LookAlike(const std::string& a, const std::string& b) {
  return a != b && Of(a, b) >= LOOK_ALIKE;
}

}  // namespace plumvale
