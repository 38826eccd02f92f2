/*
 * Builds a GL program from two shader bodies and sets its uniforms. The constructor puts the
 * version header before each body, tries the cache first, and compiles and links only when that
 * yields nothing, storing the result afterwards. The setters write to whichever program is
 * current, so Use must come before Set.
 */
#include "engine/render/shader.h"

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/gl_window.h"
#include "engine/render/program_cache.h"

namespace engine {

namespace {

// Returns a shader object that the caller must delete. On failure it is deleted here before the
// throw, with the driver's log cut to fit the buffer.
GLuint Compile(GLenum kind, const std::string& source) {
  GLuint s = gl::CreateShader(kind);
  const char* text = source.c_str();
  gl::ShaderSource(s, 1, &text, nullptr);
  gl::CompileShader(s);
  GLint ok = 0;
  gl::GetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    gl::GetShaderInfoLog(s, sizeof log, nullptr, log);
    gl::DeleteShader(s);
    throw RenderError(std::string("shader does not compile: ") + log);
  }
  return s;
}

}  // namespace

Shader::Shader(bool es, const char* vertexBody, const char* fragmentBody, std::initializer_list<const char*> attributes,
               const ProgramCache* cache) {
  const std::string head = es ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
  const std::string vertex = head + vertexBody, fragment = head + fragmentBody;
  std::string key;
  if (cache) {
    key = ProgramCache::KeyFor(vertex, fragment, attributes);
    program_ = gl::CreateProgram();
    if (cache->Load(program_, key)) return;
    gl::DeleteProgram(program_);  // the sources are built on a fresh program below
    program_ = 0;
  }
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertex);
  GLuint fs = 0;
  // A constructor that throws never reaches its destructor, so vs has to be freed here, just as
  // program_ is after a failed link.
  try {
    fs = Compile(GL_FRAGMENT_SHADER, fragment);
  } catch (...) {
    gl::DeleteShader(vs);
    throw;
  }
  program_ = gl::CreateProgram();
  gl::AttachShader(program_, vs);
  gl::AttachShader(program_, fs);
  GLuint location = 0;
  // Attribute locations and the retrievable hint take effect only at linking, so both are set
  // before LinkProgram.
  for (const char* a : attributes) gl::BindAttribLocation(program_, location++, a);
  if (cache && gl::ProgramParameteri) gl::ProgramParameteri(program_, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
  gl::LinkProgram(program_);
  // Still attached, the shaders are only marked for deletion and go when the program does.
  gl::DeleteShader(vs);
  gl::DeleteShader(fs);
  GLint ok = 0;
  gl::GetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    gl::GetProgramInfoLog(program_, sizeof log, nullptr, log);
    gl::DeleteProgram(program_);
    throw RenderError(std::string("shader does not link: ") + log);
  }
  if (cache) cache->Store(program_, key);
}

Shader::~Shader() {
  if (program_) gl::DeleteProgram(program_);
}

// glm stores matrices by column as GL expects, hence no transpose. A name the program lacks gives
// location -1, which GL silently ignores.
void Shader::Set(const char* name, const Mat4& m) const {
  gl::UniformMatrix4fv(Uniform(name), 1, GL_FALSE, glm::value_ptr(m));
}
void Shader::Set(const char* name, const glm::mat3& m) const {
  gl::UniformMatrix3fv(Uniform(name), 1, GL_FALSE, glm::value_ptr(m));
}
void Shader::Set(const char* name, const Vec4& v) const { gl::Uniform4f(Uniform(name), v.x, v.y, v.z, v.w); }
void Shader::Set(const char* name, const Vec3& v) const { gl::Uniform3f(Uniform(name), v.x, v.y, v.z); }
void Shader::Set(const char* name, float v) const { gl::Uniform1f(Uniform(name), v); }
void Shader::Set(const char* name, int v) const { gl::Uniform1i(Uniform(name), v); }

}  // namespace engine
