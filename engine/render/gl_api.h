/*
 * Two name lists drive everything here: expanded with different macros, they yield the pointer
 * declarations below and, in gl_api.cpp, the definitions and the lookups, so the three cannot
 * drift apart. GL_GLES_PROTOTYPES is 0 so that the GLES header gives types and constants but
 * declares no gl functions to link against. The pointers are globals shared by the whole process,
 * not kept per window or context. GlWindow::Open makes its context current, calls Load, and turns
 * a non-empty result into a RenderError; no call through engine::gl may come before that.
 */
#pragma once
// The OpenGL ES 3.0 functions the renderer uses, loaded at run time from the current context
// (SDL_GL_GetProcAddress), so the same code runs on an ES 3 context and on a desktop GL 3.3
// core context. Types and constants come from the GLES 3 header; calls go through engine::gl.

#define GL_GLES_PROTOTYPES 0
#include <GLES3/gl3.h>

namespace engine::gl {

// Each entry pairs a pointer type with the GL name minus its "gl" prefix. X(PFNGLCLEARPROC, Clear)
// becomes "extern PFNGLCLEARPROC Clear;" here, a null definition in gl_api.cpp, and a lookup of
// "glClear" in Load. The lookup string is built from the name, so a misspelt one still compiles
// and shows up only as a missing function at run time. An entry here is required: without it Load
// fails and no window opens. Every line but the last needs its backslash, and a // comment inside
// would swallow the entries after it.
#define ENGINE_GL_FUNCTIONS(X)                                               \
  X(PFNGLGETSTRINGPROC, GetString)                                           \
  X(PFNGLGETERRORPROC, GetError)                                             \
  X(PFNGLGETINTEGERVPROC, GetIntegerv)                                       \
  X(PFNGLVIEWPORTPROC, Viewport)                                             \
  X(PFNGLSCISSORPROC, Scissor)                                               \
  X(PFNGLCLEARCOLORPROC, ClearColor)                                         \
  X(PFNGLCLEARPROC, Clear)                                                   \
  X(PFNGLENABLEPROC, Enable)                                                 \
  X(PFNGLDISABLEPROC, Disable)                                               \
  X(PFNGLDEPTHMASKPROC, DepthMask)                                           \
  X(PFNGLDEPTHFUNCPROC, DepthFunc)                                           \
  X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)                           \
  X(PFNGLCULLFACEPROC, CullFace)                                             \
  X(PFNGLFRONTFACEPROC, FrontFace)                                           \
  X(PFNGLPIXELSTOREIPROC, PixelStorei)                                       \
  X(PFNGLREADPIXELSPROC, ReadPixels)                                         \
  X(PFNGLCREATESHADERPROC, CreateShader)                                     \
  X(PFNGLSHADERSOURCEPROC, ShaderSource)                                     \
  X(PFNGLCOMPILESHADERPROC, CompileShader)                                   \
  X(PFNGLGETSHADERIVPROC, GetShaderiv)                                       \
  X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                             \
  X(PFNGLDELETESHADERPROC, DeleteShader)                                     \
  X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                   \
  X(PFNGLATTACHSHADERPROC, AttachShader)                                     \
  X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)                         \
  X(PFNGLLINKPROGRAMPROC, LinkProgram)                                       \
  X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                     \
  X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                           \
  X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                                   \
  X(PFNGLUSEPROGRAMPROC, UseProgram)                                         \
  X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                         \
  X(PFNGLUNIFORM1IPROC, Uniform1i)                                           \
  X(PFNGLUNIFORM1FPROC, Uniform1f)                                           \
  X(PFNGLUNIFORM3FPROC, Uniform3f)                                           \
  X(PFNGLUNIFORM4FPROC, Uniform4f)                                           \
  X(PFNGLUNIFORMMATRIX3FVPROC, UniformMatrix3fv)                             \
  X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                             \
  X(PFNGLGENBUFFERSPROC, GenBuffers)                                         \
  X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                   \
  X(PFNGLBINDBUFFERPROC, BindBuffer)                                         \
  X(PFNGLBUFFERDATAPROC, BufferData)                                         \
  X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                               \
  X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                         \
  X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                               \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)               \
  X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                       \
  X(PFNGLDRAWARRAYSPROC, DrawArrays)                                         \
  X(PFNGLDRAWELEMENTSPROC, DrawElements)                                     \
  X(PFNGLGENTEXTURESPROC, GenTextures)                                       \
  X(PFNGLDELETETEXTURESPROC, DeleteTextures)                                 \
  X(PFNGLBINDTEXTUREPROC, BindTexture)                                       \
  X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                                   \
  X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                         \
  X(PFNGLTEXPARAMETERIPROC, TexParameteri)                                   \
  X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                               \
  X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                         \
  X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                               \
  X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)               \
  X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)                 \
  X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                             \
  X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)                       \
  X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                             \
  X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)                       \
  X(PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC, RenderbufferStorageMultisample) \
  X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)

// Functions the renderer does without (null when the driver has none): program binaries, which
// ES 3.0 has and desktop GL 3.3 only with ARB_get_program_binary (see ProgramCache).
#define ENGINE_GL_OPTIONAL_FUNCTIONS(X)          \
  X(PFNGLGETPROGRAMBINARYPROC, GetProgramBinary) \
  X(PFNGLPROGRAMBINARYPROC, ProgramBinary)       \
  X(PFNGLPROGRAMPARAMETERIPROC, ProgramParameteri)

// The extern makes this a declaration only, with the single definition in gl_api.cpp; without it
// each source file that includes the header would define its own pointers and the link would fail
// on duplicates. The semicolon belongs to the macro because the lists put nothing between their
// entries.
#define ENGINE_GL_DECLARE(type, name) extern type name;
// Both lists declare the same kind of pointer, so the type does not show which may be null. After
// Load returns an empty string the required ones can be called directly, while GetProgramBinary,
// ProgramBinary and ProgramParameteri each need a null test first. After a failed Load the
// required pointers that follow the missing name have not been looked up.
ENGINE_GL_FUNCTIONS(ENGINE_GL_DECLARE)
ENGINE_GL_OPTIONAL_FUNCTIONS(ENGINE_GL_DECLARE)
#undef ENGINE_GL_DECLARE

// Loads every function from `getProc` (for example SDL_GL_GetProcAddress). Returns the name
// of the first function that is missing, or an empty string when all were found (the optional
// ones may stay null).
const char* Load(void* (*getProc)(const char*));

}  // namespace engine::gl
