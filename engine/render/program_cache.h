#pragma once
// Linked GL programs kept on disk between runs (glGetProgramBinary / glProgramBinary), so that a
// launch after the first builds no program from source: on a software GL the first compile of
// a process costs 5-10 ms (the GLSL compiler's start), where loading a binary costs under one.
// Shader takes one (Renderer passes RendererOptions::programCache).
//
//   ProgramCache cache(folder);
//   const std::string key = ProgramCache::KeyFor(vertexSource, fragmentSource, attributes);
//   if (!cache.Load(program, key)) { /* compile, link */ cache.Store(program, key); }
//
// One file per program in the folder, holding the whole key (the driver's vendor, renderer and
// version, the sources, the attribute bindings) before the binary: a file is used only for the
// very program it was made from, and one the driver refuses (another driver build, a damaged
// file) fails Load, so the program is built from source again and stored anew. Storing is best
// effort (a folder that cannot be written means no cache) and replaces files whole, so that a
// reader never sees half of one.

#include <filesystem>
#include <initializer_list>
#include <string>

#include "engine/render/gl_api.h"

namespace engine {

class ProgramCache {
 public:
  explicit ProgramCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // The current context's driver and the program's sources and attribute bindings.
  static std::string KeyFor(const std::string& vertexSource, const std::string& fragmentSource,
                            std::initializer_list<const char*> attributes);
  // Links `program` from the binary stored for `key`; false (the program stays unlinked) when
  // there is none, the context takes no binaries, or the driver refuses it.
  bool Load(GLuint program, const std::string& key) const;
  // Stores the binary of the linked `program` for `key`. False when nothing was stored.
  bool Store(GLuint program, const std::string& key) const;
  // The file that holds the binary for `key`.
  std::filesystem::path FileFor(const std::string& key) const;
  const std::filesystem::path& Folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
};

}  // namespace engine
