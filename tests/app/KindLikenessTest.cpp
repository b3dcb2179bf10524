// The look-alike notion of the human player: kinds alike by construction (the same recipe in
// a near colour) look alike; the same recipe in another colour, or another shape in the same
// colour, does not; a kind is never its own look-alike.
#include "app/KindLikeness.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "host/Engine.h"
#include "host/Resources.h"
#include "host/backends/Backends.h"
#include "support/CaseNames.h"
#include "support/TempDir.h"

namespace {

using plumvale::KindLikeness;

// A one-part kind: `shape` ("sphere" or "box") in linear `colour`.
std::string Recipe(const std::string& shape, const std::string& colour) {
  const std::string size = shape == "box" ? R"("size": [0.7, 0.7, 0.7])" : R"("radius": 0.4)";
  return R"({"parts": [{"shape": ")" + shape + R"(", )" + size + R"(, "color": [)" + colour +
         R"(]}], "scale": 1.5, "mass": 500, "drag": 0.5})";
}

struct LikenessCase {
  std::string name;
  std::string first, second;  // recipes
  bool alike;
};

class KindLikenessTest : public ::testing::TestWithParam<LikenessCase> {};

TEST_P(KindLikenessTest, LooksAlikeOnlyWithANearColourAndTheSameBulk) {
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
  EXPECT_EQ(KindLikeness::LookAlike(a, b), GetParam().alike) << KindLikeness::Of(a, b);
  EXPECT_EQ(KindLikeness::LookAlike(b, a), GetParam().alike);
  EXPECT_FALSE(KindLikeness::LookAlike(a, a));
  EXPECT_FLOAT_EQ(KindLikeness::Of(a, a), 1.0f);
  host::Resources::SetContentRoot(shipped);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, KindLikenessTest,
    ::testing::Values(LikenessCase{"same_ball_near_red", Recipe("sphere", "0.86, 0.12, 0.14"),
                                   Recipe("sphere", "0.80, 0.10, 0.14"), true},
                      LikenessCase{"same_ball_red_and_blue", Recipe("sphere", "0.86, 0.12, 0.14"),
                                   Recipe("sphere", "0.10, 0.20, 0.85"), false},
                      LikenessCase{"red_ball_and_red_box", Recipe("sphere", "0.86, 0.12, 0.14"),
                                   Recipe("box", "0.80, 0.10, 0.14"), false},
                      LikenessCase{"same_box_yellow_and_green", Recipe("box", "0.99, 0.84, 0.12"),
                                   Recipe("box", "0.10, 0.60, 0.15"), false}),
    testing_support::CaseName());

}  // namespace
