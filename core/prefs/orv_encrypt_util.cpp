/*
 * Encrypts text to Base64 and back with the key and vector held in the current application's
 * state. Configure checks and stores the pair, and each encryption or decryption builds a fresh
 * Cipher from it before touching the text. Encrypting pads, runs CBC and then encodes; decrypting
 * undoes these steps in reverse order and checks the text's shape at each one.
 */
#include "core/prefs/orv_encrypt_util.h"

#include <nettle/base64.h>
#include <nettle/cbc.h>
#include <nettle/des.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "engine/core/application.h"

namespace {

using Bytes = std::vector<uint8_t>;

const uint8_t* BytesOf(std::string_view text) { return reinterpret_cast<const uint8_t*>(text.data()); }

// The configured key and vector, ready for the cipher.
struct Cipher {
  des_ctx ctx{};
  // A private copy, because the CBC calls overwrite the vector as they go; chaining on the stored
  // one would make each result depend on earlier calls.
  uint8_t iv[DES_BLOCK_SIZE]{};
};

Cipher ConfiguredCipher(const char* operation) {
  const OrvEncryptSettings& settings = engine::Application::Current().State<OrvEncryptSettings>();
  if (settings.key.size() != DES_KEY_SIZE || settings.iv.size() != DES_BLOCK_SIZE) {
    throw std::logic_error(std::string("OrvEncryptUtil::") + operation +
                           ": no key and initialization vector configured (call OrvEncryptUtil::Configure)");
  }
  Cipher c;
  des_set_key(&c.ctx, BytesOf(settings.key));  // weak keys were refused by Configure
  std::memcpy(c.iv, settings.iv.data(), DES_BLOCK_SIZE);
  return c;
}

// Adapts the typed DES function to the untyped context pointer that the CBC routine passes to its
// block cipher.
void DesEncrypt(const void* ctx, size_t length, uint8_t* dst, const uint8_t* src) {
  des_encrypt(static_cast<const des_ctx*>(ctx), length, dst, src);
}

void DesDecrypt(const void* ctx, size_t length, uint8_t* dst, const uint8_t* src) {
  des_decrypt(static_cast<const des_ctx*>(ctx), length, dst, src);
}

std::string ToBase64(const Bytes& data) {
  // The raw length is exact, without a terminator: 8 bytes give 12 characters.
  std::string out(BASE64_ENCODE_RAW_LENGTH(data.size()), '\0');
  base64_encode_raw(out.data(), data.size(), data.data());
  return out;
}

Bytes FromBase64(std::string_view text) {
  base64_decode_ctx ctx;
  base64_decode_init(&ctx);
  // An upper bound, trimmed below to the bytes really decoded: 12 characters reserve 9 bytes,
  // while one encrypted block fills 8.
  Bytes out(BASE64_DECODE_LENGTH(text.size()));
  size_t length = out.size();
  // The final step catches text that stops in the middle of a group, which the update alone
  // accepts.
  if (!base64_decode_update(&ctx, &length, out.data(), text.size(), text.data()) || !base64_decode_final(&ctx)) {
    throw std::invalid_argument("OrvEncryptUtil::DecryptString: the text is not valid Base64");
  }
  out.resize(length);
  return out;
}

}  // namespace

void OrvEncryptUtil::Configure(std::string_view key, std::string_view iv) {
  if (key.size() != DES_KEY_SIZE) {
    throw std::invalid_argument("OrvEncryptUtil::Configure: the key must be exactly 8 bytes, got " +
                                std::to_string(key.size()));
  }
  if (iv.size() != DES_BLOCK_SIZE) {
    throw std::invalid_argument("OrvEncryptUtil::Configure: the initialization vector must be exactly 8 bytes, got " +
                                std::to_string(iv.size()));
  }
  // The key is tried on a throwaway context before the settings are written, so a refused pair
  // leaves the earlier one in place.
  des_ctx probe;
  if (!des_set_key(&probe, BytesOf(key))) {
    throw std::invalid_argument("OrvEncryptUtil::Configure: the key is a weak DES key");
  }
  OrvEncryptSettings& settings = engine::Application::Current().State<OrvEncryptSettings>();
  settings.key = std::string(key);
  settings.iv = std::string(iv);
}

bool OrvEncryptUtil::IsConfigured() {
  const OrvEncryptSettings& settings = engine::Application::Current().State<OrvEncryptSettings>();
  return settings.key.size() == DES_KEY_SIZE && settings.iv.size() == DES_BLOCK_SIZE;
}

std::string OrvEncryptUtil::EncryptString(std::string_view value) {
  Cipher c = ConfiguredCipher("EncryptString");
  // PKCS7: 1 to 8 bytes, each holding the count, so that a whole block is added to text
  // that already fills its last one.
  const size_t pad = DES_BLOCK_SIZE - value.size() % DES_BLOCK_SIZE;
  Bytes plain(value.begin(), value.end());
  // Five bytes of text get three bytes of value 3; eight bytes get eight of value 8, making 16.
  plain.resize(value.size() + pad, static_cast<uint8_t>(pad));
  Bytes cipher(plain.size());
  cbc_encrypt(&c.ctx, DesEncrypt, DES_BLOCK_SIZE, c.iv, plain.size(), cipher.data(), plain.data());
  return ToBase64(cipher);
}

std::string OrvEncryptUtil::DecryptString(std::string_view value) {
  Cipher c = ConfiguredCipher("DecryptString");
  const Bytes cipher = FromBase64(value);
  // Refusing empty data here also keeps plain.back() below valid.
  if (cipher.empty() || cipher.size() % DES_BLOCK_SIZE != 0) {
    throw std::runtime_error("OrvEncryptUtil::DecryptString: the cipher text is not a whole number of blocks");
  }
  Bytes plain(cipher.size());
  cbc_decrypt(&c.ctx, DesDecrypt, DES_BLOCK_SIZE, c.iv, cipher.size(), plain.data(), cipher.data());
  // The last byte tells how many bytes to drop. Its range is checked before the loop, so counting
  // back from the end stays inside the buffer, which holds at least one block.
  const size_t pad = plain.back();
  bool padOk = pad >= 1 && pad <= DES_BLOCK_SIZE;
  for (size_t i = 0; padOk && i < pad; ++i) padOk = plain[plain.size() - 1 - i] == pad;
  if (!padOk) throw std::runtime_error("OrvEncryptUtil::DecryptString: bad padding (wrong key or damaged text)");
  return std::string(reinterpret_cast<const char*>(plain.data()), plain.size() - pad);
}
