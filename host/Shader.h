#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "host/Math.h"

namespace host {

// The global shader values of an engine (see Shader).
struct ShaderGlobals {
  std::map<std::string, float, std::less<>> floats;
  std::map<std::string, Vec4, std::less<>> vectors;
  std::map<std::string, std::string, std::less<>> textures;  // empty name: no texture
  uint64_t version = 0;  // bumped on every change, so a renderer re-uploads only then
};

// Global shader values by name: numbers, vectors and texture names that every material can
// read (the wind settings the scenery sways with). The engine keeps one set
// (Engine::GetShaderGlobals); the desktop renderer uploads them, the headless one leaves them for
// tests and game logic to read. Setting a value that exists allocates nothing, so publishing
// every frame is free.
class Shader {
 public:
  static void SetGlobalFloat(std::string_view name, float value);
  static void SetGlobalVector(std::string_view name, const Vec4& value);
  static void SetGlobalTexture(std::string_view name, std::string_view texture);
  // Empty when the value was never set.
  static std::optional<float> GetGlobalFloat(std::string_view name);
  static std::optional<Vec4> GetGlobalVector(std::string_view name);
  static std::optional<std::string> GetGlobalTexture(std::string_view name);

  // The running engine's set.
  static ShaderGlobals& AllGlobals();
};

}  // namespace host
