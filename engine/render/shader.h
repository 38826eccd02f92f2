#pragma once
// A compiled and linked GL program; the version line fits the context (ES 3.0 or GL 3.3).

#include <initializer_list>
#include <string>

#include "engine/math/math.h"
#include "engine/render/gl_api.h"

namespace engine {

class ProgramCache;

class Shader {
 public:
  // `attributes` are bound to locations 0, 1, 2... in order. Throws RenderError with the
  // driver's log when compiling or linking fails. With a cache, the program is taken from it
  // when it holds this program for this driver, else built and stored there.
  Shader(bool es, const char* vertexBody, const char* fragmentBody, std::initializer_list<const char*> attributes,
         const ProgramCache* cache = nullptr);
  ~Shader();
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;

  void Use() const { gl::UseProgram(program_); }
  GLint Uniform(const char* name) const { return gl::GetUniformLocation(program_, name); }
  void Set(const char* name, const Mat4& m) const;
  void Set(const char* name, const glm::mat3& m) const;
  void Set(const char* name, const Vec4& v) const;
  void Set(const char* name, const Vec3& v) const;
  void Set(const char* name, float v) const;
  void Set(const char* name, int v) const;

 private:
  GLuint program_ = 0;
};

}  // namespace engine
