/*
 * Defines the header's function pointers, each null at first, and fills them by name through a
 * caller's lookup function.
 */
#include "engine/render/gl_api.h"

namespace engine::gl {

#define ENGINE_GL_DEFINE(type, name) type name = nullptr;
ENGINE_GL_FUNCTIONS(ENGINE_GL_DEFINE)
ENGINE_GL_OPTIONAL_FUNCTIONS(ENGINE_GL_DEFINE)
#undef ENGINE_GL_DEFINE

const char* Load(void* (*getProc)(const char*)) {
// Optional pointers are looked up first because the required pass returns at its first missing
// name.
#define ENGINE_GL_LOAD_OPTIONAL(type, name) name = reinterpret_cast<type>(getProc("gl" #name));
  ENGINE_GL_OPTIONAL_FUNCTIONS(ENGINE_GL_LOAD_OPTIONAL)
#undef ENGINE_GL_LOAD_OPTIONAL
#define ENGINE_GL_LOAD(type, name)                    \
  name = reinterpret_cast<type>(getProc("gl" #name)); \
  if (!name) return "gl" #name;
  ENGINE_GL_FUNCTIONS(ENGINE_GL_LOAD)
#undef ENGINE_GL_LOAD
  return "";
}

}  // namespace engine::gl
