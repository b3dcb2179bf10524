/*
 * Publishes shader globals through static calls and reads them back, to show that they belong to
 * the engine alive at the time and are gone once it is destroyed. A look-up goes by kind as well
 * as by name, and a version counter tells whether a stored value has changed.
 */
#include "host/Shader.h"

#include <gtest/gtest.h>

#include <optional>

#include "host/Engine.h"
#include "host/backends/Backends.h"
#include "support/TempDir.h"

namespace {

using testing_support::TempDir;

TEST(ShaderTest, GlobalValuesAreKeptPerEngineAndCountChanges) {
  TempDir dir;
  {
    host::Engine engine{host::EngineConfig{.dataDir = dir.Path(), .seed = 1},
                        host::HeadlessBackends()};
    EXPECT_EQ(host::Shader::GetGlobalFloat("WIND_SETTINGS_GustSpeed"), std::nullopt);
    host::Shader::SetGlobalFloat("WIND_SETTINGS_GustSpeed", 50.0f);
    host::Shader::SetGlobalVector("WIND_SETTINGS_WorldDirectionAndSpeed", {0, 0, 1, 8.331f});
    host::Shader::SetGlobalTexture("WIND_SETTINGS_TexNoise", "");
    EXPECT_EQ(host::Shader::GetGlobalFloat("WIND_SETTINGS_GustSpeed"), 50.0f);
    EXPECT_EQ(host::Shader::GetGlobalVector("WIND_SETTINGS_WorldDirectionAndSpeed"),
              host::Vec4(0, 0, 1, 8.331f));
    EXPECT_EQ(host::Shader::GetGlobalTexture("WIND_SETTINGS_TexNoise"), "");
    // The name holds a vector, so asking for a float under it finds nothing.
    EXPECT_EQ(host::Shader::GetGlobalFloat("WIND_SETTINGS_WorldDirectionAndSpeed"), std::nullopt);

    const uint64_t version = host::Shader::AllGlobals().version;
    host::Shader::SetGlobalFloat("WIND_SETTINGS_GustSpeed", 50.0f);  // published every frame
    EXPECT_EQ(host::Shader::AllGlobals().version, version);          // no change, no upload
    host::Shader::SetGlobalFloat("WIND_SETTINGS_GustSpeed", 40.0f);
    EXPECT_EQ(host::Shader::AllGlobals().version, version + 1);
  }
  // The brace above has destroyed the first engine, so its last gust speed, 40, must not reach
  // this one.
  host::Engine next{host::EngineConfig{.dataDir = dir.Path(), .seed = 1}, host::HeadlessBackends()};
  EXPECT_EQ(host::Shader::GetGlobalFloat("WIND_SETTINGS_GustSpeed"), std::nullopt);
}

}  // namespace
