// The wind sources publish the global wind values every frame, read here from the engine's
// shader globals as the renderer would read them.
#include "core/Wind.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "host/SceneObject.h"
#include "host/Shader.h"
#include "host/World.h"
#include "host/backends/Backends.h"
#include "support/EngineFixture.h"

namespace {

// A missing value is recorded as a failure under its name, but the test goes on. The fallback of
// -1 avoids reading an empty optional.
float Global(const char* name) {
  const std::optional<float> value = host::Shader::GetGlobalFloat(name);
  EXPECT_TRUE(value.has_value()) << name;
  return value.value_or(-1.0f);
}

// The first three components hold the direction and w holds the speed, so one vector serves both
// checks.
host::Vec4 DirectionAndSpeed() {
  const auto value = host::Shader::GetGlobalVector("WIND_SETTINGS_WorldDirectionAndSpeed");
  EXPECT_TRUE(value.has_value());
  return value.value_or(host::Vec4(0.0f));
}

// Both names of the wind source behave alike.
template <class Source>
class WindTest : public testing_support::EngineTest {
 protected:
  Source& Make(const host::Quat& rotation = host::IdentityQuat()) {
    auto& object = host::CreateObject("Wind");
    // The object is turned before the source is added, so even its first published direction has
    // the rotation in it.
    object.GetTransform().SetRotation(rotation);
    return object.AddComponent<Source>();
  }
};

using Sources = ::testing::Types<Wind, Windy>;
// Runs each typed test once for either source. Inside them the fixture's members need this->,
// because the base class depends on the type parameter.
TYPED_TEST_SUITE(WindTest, Sources);

// The noise and gust scales are the inverse of a world size, such as 1/600 for a gust size of 600.
// The turbulence is multiplied by the speed before it is published: 30 times 0.25 gives 7.5.
TYPED_TEST(WindTest, PublishesItsValuesWhenItStarts) {
  const TypeParam& wind = this->Make();
  EXPECT_FLOAT_EQ(wind.WindSpeed, 30.0f);
  EXPECT_FLOAT_EQ(wind.GustWorldSize, 600.0f);
  this->Frames(1);

  const host::Vec4 w = DirectionAndSpeed();
  EXPECT_NEAR(w.w, 8.331f, 1e-4f);  // 30 km/h × 0.2777
  EXPECT_NEAR(w.x, 0.0f, 1e-6f);
  EXPECT_NEAR(w.y, 0.0f, 1e-6f);
  EXPECT_NEAR(w.z, 1.0f, 1e-6f);
  EXPECT_FLOAT_EQ(Global("WIND_SETTINGS_FlexNoiseScale"), 1.0f / 175.0f);
  EXPECT_FLOAT_EQ(Global("WIND_SETTINGS_ShiverNoiseScale"), 0.1f);
  EXPECT_FLOAT_EQ(Global("WIND_SETTINGS_Turbulence"), 7.5f);
  EXPECT_FLOAT_EQ(Global("WIND_SETTINGS_GustSpeed"), 50.0f);
  EXPECT_FLOAT_EQ(Global("WIND_SETTINGS_GustScale"), 1.0f);
  EXPECT_FLOAT_EQ(Global("WIND_SETTINGS_GustWorldScale"), 1.0f / 600.0f);
  EXPECT_EQ(host::Shader::GetGlobalTexture("WIND_SETTINGS_TexNoise"), std::string());
  EXPECT_EQ(host::Shader::GetGlobalTexture("WIND_SETTINGS_TexGust"), std::string());
}

// A turn of 90 degrees about y takes the forward axis from +z to +x. The length stays 1, since the
// speed travels apart from the direction in w.
TYPED_TEST(WindTest, TheDirectionIsTheObjectsForward) {
  this->Make(host::EulerDegrees(0.0f, 90.0f, 0.0f));
  this->Frames(1);
  const host::Vec4 w = DirectionAndSpeed();
  EXPECT_NEAR(w.x, 1.0f, 1e-5f);
  EXPECT_NEAR(w.y, 0.0f, 1e-5f);
  EXPECT_NEAR(w.z, 0.0f, 1e-5f);
  EXPECT_NEAR(glm::length(host::Vec3(w)), 1.0f, 1e-5f);
}

// A changed value is published on the next frame.
struct ChangeCase {
  std::string name;
  std::function<void(Wind&)> change;
  const char* global;
  float want;
};

// The test library finds this overload by argument type and prints the case's name in place of its
// raw bytes.
void PrintTo(const ChangeCase& c, std::ostream* os) {
  *os << c.name;
}

class WindChangeTest : public testing_support::EngineTest,
                       public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(WindChangeTest, EveryFramePublishesTheCurrentValues) {
  Wind& wind = host::CreateObject("Wind").AddComponent<Wind>();
  // The starting values go out first, so the value read at the end can only come from a later
  // frame.
  Frames(1);
  GetParam().change(wind);
  Frames(1);
  // Direction and speed share a vector global, which the float lookup does not cover; for these
  // cases just the speed in w is compared.
  if (std::string(GetParam().global) == "WIND_SETTINGS_WorldDirectionAndSpeed") {
    EXPECT_NEAR(DirectionAndSpeed().w, GetParam().want, 1e-4f);
  } else {
    EXPECT_NEAR(Global(GetParam().global), GetParam().want, 1e-4f);
  }
}

// Sizes of 0, -5 and 0.001 all end at a scale of 100, which is the inverse of 0.01, so a tiny or
// negative size neither divides by zero nor flips the sign. A size of 4 is above that floor and
// gives 0.25. Speed 60 gives 60 × 0.2777 = 16.662, and speed 10 brings the turbulence to 2.5.
INSTANTIATE_TEST_SUITE_P(
    Values, WindChangeTest,
    ::testing::Values(ChangeCase{"GustSizeZero", [](Wind& w) { w.GustWorldSize = 0.0f; },
                                 "WIND_SETTINGS_GustWorldScale", 100.0f},
                      ChangeCase{"GustSizeNegative", [](Wind& w) { w.GustWorldSize = -5.0f; },
                                 "WIND_SETTINGS_GustWorldScale", 100.0f},
                      ChangeCase{"FlexSizeTiny", [](Wind& w) { w.FlexNoiseWorldSize = 0.001f; },
                                 "WIND_SETTINGS_FlexNoiseScale", 100.0f},
                      ChangeCase{"ShiverSizeFour", [](Wind& w) { w.ShiverNoiseWorldSize = 4.0f; },
                                 "WIND_SETTINGS_ShiverNoiseScale", 0.25f},
                      ChangeCase{"SpeedSixty", [](Wind& w) { w.WindSpeed = 60.0f; },
                                 "WIND_SETTINGS_WorldDirectionAndSpeed", 16.662f},
                      ChangeCase{"TurbulenceFollowsTheSpeed", [](Wind& w) { w.WindSpeed = 10.0f; },
                                 "WIND_SETTINGS_Turbulence", 2.5f},
                      ChangeCase{"GustSpeed", [](Wind& w) { w.GustSpeed = 12.0f; },
                                 "WIND_SETTINGS_GustSpeed", 12.0f},
                      ChangeCase{"GustScale", [](Wind& w) { w.GustScale = 0.5f; },
                                 "WIND_SETTINGS_GustScale", 0.5f}),
    [](const auto& p) { return p.param.name; });

TEST(WindSettingsTest, TexturesArePublishedByName) {
  // Declared before the engine, so it is destroyed after it and the data folder outlives its user.
  testing_support::TempDir dir;
  host::Engine engine(host::EngineConfig{.dataDir = dir.Path(), .seed = 1},
                      host::HeadlessBackends());
  Wind& wind = host::CreateObject("Wind").AddComponent<Wind>();
  wind.NoiseTexture = "wind_noise";
  wind.GustMaskTexture = "gust_mask";
  // Publishes directly, without a frame, so this test does not depend on the update loop.
  wind.ApplySettings();
  EXPECT_EQ(host::Shader::GetGlobalTexture("WIND_SETTINGS_TexNoise"), std::string("wind_noise"));
  EXPECT_EQ(host::Shader::GetGlobalTexture("WIND_SETTINGS_TexGust"), std::string("gust_mask"));
}

// The play scene's wind source publishes from its authored values.
class SceneWindTest : public game_test::GameTest {};

TEST_F(SceneWindTest, ThePlaySceneHasAWindSource) {
  UseCatalogue({game_test::MakeLevel("Level 1", 2, 2)});
  OpenLevel(0, GameMode::Normal);
  host::SceneObject* object = engine->GetWorld().Find("Wind");
  ASSERT_NE(object, nullptr);
  const Wind* wind = object->GetComponent<Wind>();
  ASSERT_NE(wind, nullptr);
  Frames(1);
  // The expected numbers come from the component's own fields, so new authored values in the scene
  // do not break the test.
  EXPECT_NEAR(DirectionAndSpeed().w, wind->WindSpeed * 0.2777f, 1e-4f);
  EXPECT_NEAR(Global("WIND_SETTINGS_Turbulence"), wind->WindSpeed * wind->Turbulence, 1e-4f);
}

}  // namespace
