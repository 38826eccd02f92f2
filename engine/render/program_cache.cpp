/*
 * Saves linked GL programs to disk and loads them back. Store writes a marker, the length-prefixed
 * key, the binary's format and the binary; Load reads the same layout in the same order and checks
 * each part before the driver sees the binary. Both find the file through a hash of the key, and
 * both need the GL context current.
 */
#include "engine/render/program_cache.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>
#include <vector>

namespace engine {

namespace {

// Each file starts with this text, so changing it makes Load refuse the files stored before.
constexpr char kMagic[] = "pinball program binary 1\n";

// Whether the context takes program binaries at all, and in which formats.
std::vector<GLint> BinaryFormats() {
  // The entry points are null where the context does not offer them; an empty list then turns off
  // both Load and Store.
  if (!gl::GetProgramBinary || !gl::ProgramBinary) return {};
  GLint count = 0;
  gl::GetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &count);
  std::vector<GLint> formats(static_cast<size_t>(std::max(count, 0)));
  if (!formats.empty()) gl::GetIntegerv(GL_PROGRAM_BINARY_FORMATS, formats.data());
  return formats;
}

std::string Text(GLenum name) {
  const GLubyte* s = gl::GetString(name);
  return s ? reinterpret_cast<const char*>(s) : "";
}

// 64-bit FNV-1a, for file names only (the file holds the whole key).
uint64_t Hash(const std::string& text) {
  // Two keys with the same hash share one file: the later Store replaces it, and Load for the
  // other key fails on the key comparison.
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  return h;
}

void PutNumber(std::string& out, uint64_t n) {
  // Lowest byte first whatever the machine: 258 is written as 2, 1 and six zeros.
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((n >> (8 * i)) & 0xff));
}

bool TakeNumber(const std::string& in, size_t& at, uint64_t& n) {
  // Needs `at` to be no larger than the size, or the unsigned subtraction would wrap round.
  if (in.size() - at < 8) return false;
  n = 0;
  for (int i = 0; i < 8; ++i) n |= static_cast<uint64_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
  at += 8;
  return true;
}

}  // namespace

std::string ProgramCache::KeyFor(const std::string& vertexSource, const std::string& fragmentSource,
                                 std::initializer_list<const char*> attributes) {
  std::string key = Text(GL_VENDOR) + '\n' + Text(GL_RENDERER) + '\n' + Text(GL_VERSION) + '\n';
  for (const char* a : attributes) key += std::string(a) + ',';
  key += '\n';
  // The lengths mark where each source ends, so that moving text from one source to the other
  // changes the key.
  PutNumber(key, vertexSource.size());
  key += vertexSource;
  PutNumber(key, fragmentSource.size());
  key += fragmentSource;
  return key;
}

std::filesystem::path ProgramCache::FileFor(const std::string& key) const {
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.bin", static_cast<unsigned long long>(Hash(key)));
  return folder_ / name;
}

bool ProgramCache::Load(GLuint program, const std::string& key) const {
  const std::vector<GLint> formats = BinaryFormats();
  if (formats.empty()) return false;
  std::ifstream in(FileFor(key), std::ios::binary);
  if (!in) return false;
  const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // magic, key length, key, format, binary
  const std::string_view magic(kMagic);
  if (file.compare(0, magic.size(), magic) != 0) return false;
  size_t at = magic.size();
  uint64_t keySize = 0, format = 0;
  // The length is compared with what is left by subtraction, as adding a huge length from a
  // damaged file to `at` could overflow.
  if (!TakeNumber(file, at, keySize) || file.size() - at < keySize || file.compare(at, keySize, key) != 0) return false;
  at += keySize;
  if (!TakeNumber(file, at, format) || at == file.size()) return false;
  if (std::find(formats.begin(), formats.end(), static_cast<GLint>(format)) == formats.end()) return false;
  gl::ProgramBinary(program, static_cast<GLenum>(format), file.data() + at, static_cast<GLsizei>(file.size() - at));
  GLint ok = 0;
  gl::GetProgramiv(program, GL_LINK_STATUS, &ok);
  return ok == GL_TRUE;
}

bool ProgramCache::Store(GLuint program, const std::string& key) const {
  if (BinaryFormats().empty()) return false;
  GLint size = 0;
  gl::GetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &size);
  if (size <= 0) return false;
  std::string binary(static_cast<size_t>(size), '\0');
  GLsizei written = 0;
  GLenum format = 0;
  gl::GetProgramBinary(program, size, &written, &format, binary.data());
  if (written <= 0) return false;
  // The driver may write fewer bytes than it announced.
  binary.resize(static_cast<size_t>(written));
  std::string file(kMagic);
  PutNumber(file, key.size());
  file += key;
  PutNumber(file, format);
  file += binary;

  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  const std::filesystem::path target = FileFor(key);
  std::filesystem::path temp = target;
  // The process id keeps two running programs from writing the same temporary file. It lies beside
  // the target, so the rename stays within one folder.
  temp += "." + std::to_string(getpid()) + ".tmp";
  {
    // The inner block closes the file before it is renamed.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out.write(file.data(), static_cast<std::streamsize>(file.size())) || !out.flush()) {
      out.close();
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  std::filesystem::rename(temp, target, ec);
  if (!ec) return true;
  std::filesystem::remove(temp, ec);
  return false;
}

}  // namespace engine
