// A structure-aware mutator for the targets, whose inputs are JSON documents: libFuzzer's byte
// mutations seldom keep a document valid, so values deep in a valid one (a part's segment count,
// the points of an outline, a reward) are rarely reached. Half the mutations parse the input and
// change one value of the document the way content goes wrong: a number pushed to an edge of the
// types the loaders read into (2^31, 1e38 past a float, 1e-7 under the mesh builder's merge
// distance, a count in the billions), made tiny or huge relative to itself, a member copied or
// dropped, an array element repeated or made equal to its neighbour, a value of another type.
// The other half, and every input that does not parse, get libFuzzer's own mutations, which keep
// reaching the parser itself.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "host/Json.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

using host::Json;
using Random = std::minstd_rand;

size_t Below(Random& random, size_t n) {
  return std::uniform_int_distribution<size_t>(0, n - 1)(random);
}

// Every value of the document, depth first, and its numbers apart.
void CollectNodes(Json& node, std::vector<Json*>& nodes, std::vector<Json*>& numbers) {
  nodes.push_back(&node);
  if (node.is_number()) numbers.push_back(&node);
  if (node.is_object()) {
    for (auto& [key, value] : node.items()) CollectNodes(value, nodes, numbers);
  } else if (node.is_array()) {
    for (Json& value : node) CollectNodes(value, nodes, numbers);
  }
}

Json EdgeNumber(Random& random) {
  static const Json EDGES[] = {
      0,
      -1,
      1,
      2,
      3,
      1000000,
      100000000,
      2000000000,
      std::numeric_limits<int32_t>::max(),
      int64_t{std::numeric_limits<int32_t>::max()} + 1,
      std::numeric_limits<int32_t>::min(),
      int64_t{std::numeric_limits<int32_t>::min()} - 1,
      std::numeric_limits<int64_t>::max(),
      std::numeric_limits<uint64_t>::max(),
      -0.0,
      1e-7,
      1e-30,
      0.5,
      1e38,
      3.5e38,  // past the largest float
      -3.5e38,
      1e300,
  };
  return EDGES[Below(random, std::size(EDGES))];
}

// `number` changed relative to itself: a neighbour, a sign, a scale. Integers past int64_t go
// on as doubles.
Json NearNumber(const Json& number, Random& random) {
  const bool integer = number.is_number_integer() ||
                       (number.is_number_unsigned() &&
                        number.get<uint64_t>() <= uint64_t{std::numeric_limits<int64_t>::max()});
  if (integer) {
    const int64_t v = number.get<int64_t>();
    int64_t r = 0;
    bool overflow = false;
    switch (Below(random, 4)) {
      case 0:
        overflow = __builtin_add_overflow(v, 1, &r);
        break;
      case 1:
        overflow = __builtin_sub_overflow(v, 1, &r);
        break;
      case 2:
        overflow = __builtin_sub_overflow(0, v, &r);
        break;
      default:
        overflow = __builtin_mul_overflow(v, 1000, &r);
        break;
    }
    if (!overflow) return r;
  }
  const double v = number.get<double>();
  static const double FACTORS[] = {-1.0, 0.5, 2.0, 1e-6, 1e6, 1.0 + 1e-7};
  return v * FACTORS[Below(random, std::size(FACTORS))];
}

// One change to the document; false when there was nothing to change.
bool MutateDocument(Json& document, Random& random) {
  std::vector<Json*> nodes;
  std::vector<Json*> numbers;  // most of what content gets wrong is a number
  CollectNodes(document, nodes, numbers);
  Json& node = *nodes[Below(random, nodes.size())];
  Json& other = *nodes[Below(random, nodes.size())];
  switch (Below(random, 8)) {
    case 0:  // an edge value in place of a number, or now and then of anything
      (numbers.empty() || Below(random, 4) == 0 ? node : *numbers[Below(random, numbers.size())]) =
          EdgeNumber(random);
      return true;
    case 1: {
      if (numbers.empty()) return false;
      Json& number = *numbers[Below(random, numbers.size())];
      number = NearNumber(number, random);
      return true;
    }
    case 2:  // another value of the document in its place (a copy: `other` may hold `node`)
      node = Json(other);
      return true;
    case 3: {  // a member of another object copied in, or one of this object's dropped
      if (!node.is_object()) return false;
      if (other.is_object() && !other.empty() && Below(random, 2) == 0) {
        const auto member =
            std::next(other.begin(), static_cast<ptrdiff_t>(Below(random, other.size())));
        const std::string key = member.key();
        node[key] = Json(member.value());
      } else if (!node.empty()) {
        node.erase(std::next(node.begin(), static_cast<ptrdiff_t>(Below(random, node.size()))));
      }
      return true;
    }
    case 4: {  // an element repeated, a few times or many
      if (!node.is_array() || node.empty()) return false;
      const Json element = node[Below(random, node.size())];
      const size_t copies = Below(random, 2) == 0 ? 1 : 1 + Below(random, 64);
      for (size_t i = 0; i < copies; ++i) node.push_back(element);
      return true;
    }
    case 5: {  // an element dropped, or made equal to its neighbour
      if (!node.is_array() || node.empty()) return false;
      const size_t i = Below(random, node.size());
      if (node.size() > 1 && Below(random, 2) == 0) {
        node[i] = Json(node[(i + 1) % node.size()]);
      } else {
        node.erase(i);
      }
      return true;
    }
    case 6: {  // a value of another kind
      static const Json KINDS[] = {nullptr, true, false, "", Json::array(), Json::object()};
      node = KINDS[Below(random, std::size(KINDS))];
      return true;
    }
    default: {  // a string's bytes mutated
      if (!node.is_string()) return false;
      std::string text = node.get<std::string>();
      const size_t room = text.size() + 16;
      text.resize(room);
      text.resize(LLVMFuzzerMutate(reinterpret_cast<uint8_t*>(text.data()), room - 16, room));
      node = text;
      return true;
    }
  }
}

}  // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize,
                                          unsigned int seed) {
  Random random(seed);
  if (Below(random, 2) == 0) {
    // The parser's own checks stay on (and a number it cannot hold throws): only inputs that
    // the game itself would read whole are mutated as documents.
    Json document;
    try {
      document = Json::parse(data, data + size);
    } catch (const Json::exception&) {
      return LLVMFuzzerMutate(data, size, maxSize);
    }
    for (int attempt = 0; attempt < 4; ++attempt) {
      if (!MutateDocument(document, random)) continue;
      // A string mutated into bytes that are not UTF-8 is written with replacement characters.
      const std::string text =
          document.dump(Below(random, 2) == 0 ? -1 : 2, ' ', false, Json::error_handler_t::replace);
      if (text.size() > maxSize) break;
      std::memcpy(data, text.data(), text.size());
      return text.size();
    }
  }
  return LLVMFuzzerMutate(data, size, maxSize);
}
