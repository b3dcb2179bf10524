/*
 * Turns a pair of GLSL sources into a linked program object and owns it: construction compiles and
 * links or throws, a move hands the object over, destruction deletes it. The setters write to
 * whichever program is current, so Use() has to come before Set(), with locations taken from
 * Uniform() of the same object.
 */
#include "host/backends/sdl_gl/GlProgram.h"

#include <epoxy/gl.h>

#include <glm/gtc/type_ptr.hpp>

#include "host/Errors.h"

namespace host {
namespace {

GLuint Compile(const std::string& name, GLenum stage, const char* source) {
  const GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one byte, so the string has storage even when the driver reports a log length of 0.
    std::string log(static_cast<size_t>(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    glDeleteShader(shader);
    throw Error("shader \"" + name + "\" (" + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                ") does not compile: " + log);
  }
  return shader;
}

}  // namespace

GlProgram::GlProgram(const std::string& name, const char* vertexSource,
                     const char* fragmentSource) {
  const GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
  const GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
  id_ = glCreateProgram();
  glAttachShader(id_, vs);
  glAttachShader(id_, fs);
  glLinkProgram(id_);
  // Attached shaders are only marked for deletion here; the driver frees them along with the
  // program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint length = 0;
    glGetProgramiv(id_, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<size_t>(length > 0 ? length : 1), '\0');
    glGetProgramInfoLog(id_, length, nullptr, log.data());
    // A constructor that throws gets no destructor call, so the program has to be deleted by hand.
    glDeleteProgram(id_);
    id_ = 0;
    throw Error("shader \"" + name + "\" does not link: " + log);
  }
}

GlProgram::~GlProgram() {
  if (id_ != 0) glDeleteProgram(id_);
}

GlProgram::GlProgram(GlProgram&& other) noexcept : id_(other.id_) {
  // Zero marks the source as empty; otherwise both destructors would delete the same program.
  other.id_ = 0;
}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
  if (this != &other) {
    if (id_ != 0) glDeleteProgram(id_);
    id_ = other.id_;
    other.id_ = 0;
  }
  return *this;
}

void GlProgram::Use() const {
  glUseProgram(id_);
}
int GlProgram::Uniform(const char* name) const {
  return glGetUniformLocation(id_, name);
}
// OpenGL ignores a write to location -1, so callers need not check for a uniform the driver
// dropped.
void GlProgram::Set(int location, float v) const {
  glUniform1f(location, v);
}
void GlProgram::Set(int location, int v) const {
  glUniform1i(location, v);
}
void GlProgram::Set(int location, const Vec2& v) const {
  glUniform2f(location, v.x, v.y);
}
void GlProgram::Set(int location, const Vec3& v) const {
  glUniform3f(location, v.x, v.y, v.z);
}
void GlProgram::Set(int location, const Vec4& v) const {
  glUniform4f(location, v.x, v.y, v.z, v.w);
}
void GlProgram::Set(int location, const Mat4& m) const {
  // No transpose: glm stores matrices column by column, as OpenGL expects them.
  glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(m));
}

}  // namespace host
