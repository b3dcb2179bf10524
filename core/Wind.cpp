/*
 * Turns the wind's fields and its object's heading into shader globals, world sizes going out as
 * their reciprocals.
 */
#include "core/Wind.h"

#include <algorithm>

#include "host/SceneObject.h"
#include "host/Shader.h"

host::Vec4 Wind::GetDirectionAndSpeed() const {
  const host::Vec3 forward = glm::normalize(GetTransform().Forward());
  // The default 30 km/h gives about 8.33 in w.
  return host::Vec4(forward, WindSpeed * 0.2777f);  // km/h to m/s
}

void Wind::ApplySettings() const {
  using host::Shader;
  Shader::SetGlobalTexture("WIND_SETTINGS_TexNoise", NoiseTexture);
  Shader::SetGlobalTexture("WIND_SETTINGS_TexGust", GustMaskTexture);
  Shader::SetGlobalVector("WIND_SETTINGS_WorldDirectionAndSpeed", GetDirectionAndSpeed());
  // The floor of 0.01 keeps a zero or negative size from dividing by zero or flipping the scale's
  // sign: the default 175 gives about 0.0057, and 0 gives 100.
  Shader::SetGlobalFloat("WIND_SETTINGS_FlexNoiseScale",
                         1.0f / std::max(0.01f, FlexNoiseWorldSize));
  Shader::SetGlobalFloat("WIND_SETTINGS_ShiverNoiseScale",
                         1.0f / std::max(0.01f, ShiverNoiseWorldSize));
  Shader::SetGlobalFloat("WIND_SETTINGS_Turbulence", WindSpeed * Turbulence);
  Shader::SetGlobalFloat("WIND_SETTINGS_GustSpeed", GustSpeed);
  Shader::SetGlobalFloat("WIND_SETTINGS_GustScale", GustScale);
  Shader::SetGlobalFloat("WIND_SETTINGS_GustWorldScale", 1.0f / std::max(0.01f, GustWorldSize));
}
