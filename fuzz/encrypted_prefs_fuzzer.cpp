// Encrypted preference values: decrypting any stored text either gives text or raises the
// documented errors, and every text comes back from its own cipher text.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/prefs/orv_encrypt_util.h"
#include "engine/core/application.h"

namespace {

// Key and vector of this fuzzer only; the game's own live in its settings asset.
constexpr const char* kKey = "Fz4!kQ8w";
constexpr const char* kIv = "n2#Lp7Xv";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::ApplicationOptions options;
  options.echoLog = false;
  static engine::Application app(options);
  static const bool configured = (OrvEncryptUtil::Configure(kKey, kIv), true);
  (void)configured;

  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const std::string plain = OrvEncryptUtil::DecryptString(text);
    if (OrvEncryptUtil::DecryptString(OrvEncryptUtil::EncryptString(plain)) != plain) std::abort();
  } catch (const std::invalid_argument&) {  // not Base64
  } catch (const std::runtime_error&) {     // partial block or bad padding
  }
  const std::string cipher = OrvEncryptUtil::EncryptString(text);
  if (cipher.empty() || cipher.size() % 4 != 0) std::abort();  // whole Base64 quads
  if (OrvEncryptUtil::DecryptString(cipher) != text) std::abort();
  return 0;
}
