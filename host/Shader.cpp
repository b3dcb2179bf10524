/*
 * Stores named values in the engine's maps and counts changes in one shared version. Setters look
 * a name up first and then insert, overwrite or leave early, so only a real change moves the
 * version. Getters hand back copies, which later sets don't affect.
 */
#include "host/Shader.h"

#include "host/Engine.h"

namespace host {
namespace {
// Looks up by string_view, so a std::string key is built only for a new name. A NaN float never
// equals itself, so setting one counts as a change each time.
template <class Map, class V>
void Put(ShaderGlobals& g, Map& map, std::string_view name, const V& value) {
  const auto it = map.find(name);
  if (it == map.end()) {
    map.emplace(std::string(name), value);
  } else if (it->second == value) {
    return;
  } else {
    it->second = value;
  }
  ++g.version;
}

template <class Map>
auto Get(const Map& map, std::string_view name) -> std::optional<typename Map::mapped_type> {
  const auto it = map.find(name);
  if (it == map.end()) return std::nullopt;
  return it->second;
}
}  // namespace

ShaderGlobals& Shader::AllGlobals() {
  return Engine::Instance().GetShaderGlobals();
}

void Shader::SetGlobalFloat(std::string_view name, float value) {
  ShaderGlobals& g = AllGlobals();
  Put(g, g.floats, name, value);
}

void Shader::SetGlobalVector(std::string_view name, const Vec4& value) {
  ShaderGlobals& g = AllGlobals();
  Put(g, g.vectors, name, value);
}

void Shader::SetGlobalTexture(std::string_view name, std::string_view texture) {
  ShaderGlobals& g = AllGlobals();
  const auto it = g.textures.find(name);
  if (it == g.textures.end()) {
    g.textures.emplace(std::string(name), std::string(texture));
  } else if (it->second == texture) {
    // Same text, same version: a renderer comparing versions sees nothing new.
    return;
  } else {
    // Assigning into the stored string can reuse its buffer.
    it->second.assign(texture);
  }
  ++g.version;
}

std::optional<float> Shader::GetGlobalFloat(std::string_view name) {
  return Get(AllGlobals().floats, name);
}

std::optional<Vec4> Shader::GetGlobalVector(std::string_view name) {
  return Get(AllGlobals().vectors, name);
}

std::optional<std::string> Shader::GetGlobalTexture(std::string_view name) {
  return Get(AllGlobals().textures, name);
}

}  // namespace host
