// The look-alike notion of the human player is the catalogue check's, seen from above: kinds of
// the same outline from above in near colours look alike (a ball and a disc of its radius
// included); another colour, another outline or another size does not; a kind is never its own
// look-alike.
#include "app/KindLikeness.h"

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>

#include "host/Engine.h"
#include "host/Resources.h"
#include "host/backends/Backends.h"
#include "support/CaseNames.h"
#include "support/TempDir.h"

namespace {

using plumvale::KindLikeness;

constexpr const char* RED = "0.86, 0.12, 0.14";

// A one-part kind: `part` (its shape and size members) in linear `colour`.
std::string Recipe(const std::string& part, const std::string& colour) {
  return R"({"parts": [{)" + part + R"(, "color": [)" + colour +
         R"(]}], "scale": 1.5, "mass": 500, "drag": 0.5})";
}
const std::string BALL = R"("shape": "sphere", "radius": 0.4)";

struct LikenessCase {
  std::string name;
  std::string first, second;  // recipes
  bool alike;
};

void PrintTo(const LikenessCase& c, std::ostream* os) {
  *os << c.name;
}

class KindLikenessTest : public ::testing::TestWithParam<LikenessCase> {};

TEST_P(KindLikenessTest, LooksAlikeOnlyWithTheSameOutlineFromAboveAndANearColour) {
  const testing_support::TempDir content;
  // The answers are kept per engine.
  host::Engine engine(host::EngineConfig{.dataDir = content / "data"}, host::HeadlessBackends());
  std::filesystem::create_directories(content / "items");
  // Names of their own: kinds are loaded once per name for the process.
  const std::string a = "likeness-" + GetParam().name + "-a";
  const std::string b = "likeness-" + GetParam().name + "-b";
  std::ofstream(content / "items" / (a + ".json")) << GetParam().first;
  std::ofstream(content / "items" / (b + ".json")) << GetParam().second;
  const std::filesystem::path shipped = host::Resources::ContentRoot();
  host::Resources::SetContentRoot(content.Path());
  EXPECT_EQ(KindLikeness::LookAlike(a, b), GetParam().alike);
  EXPECT_EQ(KindLikeness::LookAlike(b, a), GetParam().alike);
  EXPECT_FALSE(KindLikeness::LookAlike(a, a));
  host::Resources::SetContentRoot(shipped);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, KindLikenessTest,
    ::testing::Values(
        LikenessCase{"same_ball_near_red", Recipe(BALL, RED), Recipe(BALL, "0.80, 0.10, 0.14"),
                     true},
        LikenessCase{"same_ball_red_and_blue", Recipe(BALL, RED), Recipe(BALL, "0.10, 0.20, 0.85"),
                     false},
        // Seen from above, an upright disc of the ball's radius is the same round outline.
        LikenessCase{"red_ball_and_red_disc", Recipe(BALL, RED),
                     Recipe(R"("shape": "cylinder", "radius": 0.4, "height": 0.2)", RED), true},
        LikenessCase{"red_ball_and_red_bar", Recipe(BALL, RED),
                     Recipe(R"("shape": "box", "size": [1.6, 0.3, 0.3])", RED), false},
        LikenessCase{"red_ball_and_a_larger_one", Recipe(BALL, RED),
                     Recipe(R"("shape": "sphere", "radius": 0.6)", RED), false}),
    testing_support::CaseName());

}  // namespace
