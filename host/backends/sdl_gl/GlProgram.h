#pragma once

#include <cstdint>
#include <string>

#include "host/Math.h"

namespace host {

// A linked shader program of the desktop renderer (names are the graphics library's object
// names, kept as plain integers so this header stays free of its headers).
class GlProgram {
 public:
  GlProgram() = default;
  // Compiles and links; a compile or link error throws host::Error with the driver's log and
  // the name, so a broken shader fails loudly at start-up, never in a frame.
  GlProgram(const std::string& name, const char* vertexSource, const char* fragmentSource);
  ~GlProgram();
  GlProgram(GlProgram&& other) noexcept;
  GlProgram& operator=(GlProgram&& other) noexcept;
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  void Use() const;
  uint32_t Id() const { return id_; }
  // -1 when the program has no such uniform (the driver may drop unused ones).
  int Uniform(const char* name) const;

  void Set(int location, float v) const;
  void Set(int location, int v) const;
  void Set(int location, const Vec2& v) const;
  void Set(int location, const Vec3& v) const;
  void Set(int location, const Vec4& v) const;
  void Set(int location, const Mat4& m) const;

 private:
  uint32_t id_ = 0;
};

}  // namespace host
