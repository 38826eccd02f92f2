/*
 * Checks string encryption with DES in CBC mode, PKCS#7 padding and Base64 output, against fixed
 * ciphers and by round trips. Key and vector are held per application and each test builds its
 * own, so a test starts unconfigured and has to call Configure() before it encrypts or decrypts.
 * Failures differ by type: std::logic_error without a configuration, std::invalid_argument for a
 * bad key, vector or Base64 text, and std::runtime_error for bytes that are not whole, properly
 * padded blocks.
 */
#include "core/prefs/orv_encrypt_util.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "engine/core/application.h"

namespace {

// Key and vector of these tests only; the game's own live in its settings asset.
constexpr const char* kKey = "Tk9$mWq2";
// Eight bytes, like the key. The openssl command below spells both in hex, so a change to either
// means computing the expected ciphers again.
constexpr const char* kIv = "iv#5Hd0p";

class OrvEncryptUtilTest : public ::testing::Test {
 protected:
  engine::Application app_{[] {
    engine::ApplicationOptions o;
    o.echoLog = false;
    return o;
  }()};
};

TEST_F(OrvEncryptUtilTest, UnconfiguredUseIsRefused) {
  EXPECT_FALSE(OrvEncryptUtil::IsConfigured());
  EXPECT_THROW(OrvEncryptUtil::EncryptString("text"), std::logic_error);
  // The cipher text has to be well formed: std::invalid_argument derives from std::logic_error, so
  // a Base64 error would pass this check too.
  EXPECT_THROW(OrvEncryptUtil::DecryptString("QOzqZO2SutQ="), std::logic_error);
}

TEST_F(OrvEncryptUtilTest, ConfigureTakesEightBytesEach) {
  struct Case {
    std::string key;
    std::string iv;
  };
  // The literal with the two-byte character is split because a hex escape would swallow the digits
  // after it.
  const Case bad[] = {{"short", kIv},
                      {"toolongkey", kIv},
                      {"", kIv},
                      {kKey, "1234567"},
                      {kKey, "123456789"},
                      {kKey, ""},
                      {"\xc3\xbc"
                       "1234567",
                       kIv},                           // 8 characters, 9 bytes
                      {std::string(8, '\x01'), kIv}};  // a weak DES key
  for (const auto& c : bad) {
    EXPECT_THROW(OrvEncryptUtil::Configure(c.key, c.iv), std::invalid_argument) << c.key << " / " << c.iv;
    EXPECT_FALSE(OrvEncryptUtil::IsConfigured());
  }
  // The explicit length is needed: the literal starts with a zero byte, where a plain conversion
  // to a string would stop.
  OrvEncryptUtil::Configure(kKey, std::string("\0\xff\0\xff\0\xff\0\xff", 8));  // any 8 bytes serve as vector
  EXPECT_TRUE(OrvEncryptUtil::IsConfigured());
}

TEST_F(OrvEncryptUtilTest, CipherTextMatchesDesCbcPkcs7) {
  OrvEncryptUtil::Configure(kKey, kIv);
  // Computed once with: printf '%s' TEXT | openssl enc -des-cbc -K 546b39246d577132 -iv 6976233548643070
  //                     -provider legacy -provider default -base64 -A
  struct Case {
    const char* plain;
    const char* cipher;
  };
  const Case cases[] = {{"", "QOzqZO2SutQ="},
                        {"LevelInfo", "tzC6gxYjfcEaXK4HUragpA=="},
                        {"Gr\xc3\xbc\xc3\x9f"
                         "e, pinball!",
                         "J3tBD0APAi9wXTJdOgErGQtRKBZPrXyW"}};
  for (const auto& c : cases) {
    EXPECT_EQ(OrvEncryptUtil::EncryptString(c.plain), c.cipher) << c.plain;
    EXPECT_EQ(OrvEncryptUtil::DecryptString(c.cipher), c.plain) << c.cipher;
  }
}

TEST_F(OrvEncryptUtilTest, RoundTripsPadToWholeBlocks) {
  OrvEncryptUtil::Configure(kKey, kIv);
  const std::string texts[] = {
      "", "a", "7 chars", "8 chars!", "sixteen chars!!!", std::string("nul\0inside", 10), std::string(1000, 'z')};
  for (const auto& text : texts) {
    const std::string cipher = OrvEncryptUtil::EncryptString(text);
    const size_t blocks = text.size() / 8 + 1;  // a full last block gets a block of padding
    // Base64 turns each started group of 3 bytes into 4 characters: a text of 8 bytes gives 2
    // blocks, so 16 bytes, 6 groups and 24 characters.
    EXPECT_EQ(cipher.size(), (blocks * 8 + 2) / 3 * 4) << text.size();
    EXPECT_EQ(OrvEncryptUtil::DecryptString(cipher), text) << text.size();
  }
  EXPECT_EQ(OrvEncryptUtil::EncryptString("").size(), 12u);
}

TEST_F(OrvEncryptUtilTest, BadCipherTextIsAnError) {
  OrvEncryptUtil::Configure(kKey, kIv);
  for (const char* text : {"not base64!", "QOzq*O2SutQ=", "QOzqZO2SutQ", "QOzqZO2SutQ=x", "===="}) {
    EXPECT_THROW(OrvEncryptUtil::DecryptString(text), std::invalid_argument) << text;
  }
  // Base64 of 3 bytes: a partial block.
  EXPECT_THROW(OrvEncryptUtil::DecryptString("QUJD"), std::runtime_error);
  // Nothing at all.
  EXPECT_THROW(OrvEncryptUtil::DecryptString(""), std::runtime_error);
  // "ABCDEFGH" encrypted without padding (openssl ... -nopad): it decrypts to a last byte
  // of 'H', which is no padding.
  EXPECT_THROW(OrvEncryptUtil::DecryptString("dgWMlW1r0qA="), std::runtime_error);
}

TEST_F(OrvEncryptUtilTest, AnotherKeyCannotReadTheText) {
  OrvEncryptUtil::Configure(kKey, kIv);
  const std::string cipher = OrvEncryptUtil::EncryptString("secret level");
  OrvEncryptUtil::Configure("0therK3y", kIv);
  // Stays empty when decryption throws. No throw is demanded, since a wrong key can by chance
  // yield bytes that end in valid padding.
  std::string read;
  try {
    read = OrvEncryptUtil::DecryptString(cipher);
  } catch (const std::runtime_error&) {
    // bad padding: the usual outcome
  }
  EXPECT_NE(read, "secret level");
}

TEST_F(OrvEncryptUtilTest, SettingsBelongToTheApplication) {
  OrvEncryptUtil::Configure(kKey, kIv);
  {
    // While it lives, the second application is the current one; its end brings back the first
    // with its settings intact.
    engine::Application other;
    EXPECT_FALSE(OrvEncryptUtil::IsConfigured());
  }
  EXPECT_TRUE(OrvEncryptUtil::IsConfigured());
}

TEST_F(OrvEncryptUtilTest, TheGamesSettingsAssetConfigures) {
  std::ifstream in(std::string(PINBALL_ASSET_DIR) + "/resources/OrvEncryptSettings.json");
  ASSERT_TRUE(in) << "missing settings asset";
  std::stringstream text;
  text << in.rdbuf();
  const auto settings = engine::FromRecordJson<OrvEncryptSettings>(text.str());
  OrvEncryptUtil::Configure(settings);
  // A round trip holds for whatever key the asset carries, so its values can change without
  // touching this test.
  EXPECT_EQ(OrvEncryptUtil::DecryptString(OrvEncryptUtil::EncryptString("Level 12")), "Level 12");
}

}  // namespace
