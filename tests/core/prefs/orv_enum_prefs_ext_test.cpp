/*
 * Checks preference calls that take an enum member as their key. Values are set with
 * OrvEnumPrefsExt and compared with the raw entry in Store(), or raw text is planted there and
 * read back typed; both sides meet on the member's name, such as "LevelInfo". Records travel as
 * JSON text described by their Reflect functions, the other types as an int, a float or a short
 * text. The fixture gives each test a new application and an empty store, so keys may be reused
 * freely between tests.
 */
#include "core/prefs/orv_enum_prefs_ext.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "tests/core/prefs/prefs_app_fixture.h"

namespace {

// The member names themselves are the stored keys, so renaming one also means changing the literal
// strings the tests pass to Store().
enum class TestPrefKeys { LevelInfo, UserInfo, Flag, When, Duration, Ratio, Count, Name, Choice };
enum class Color { Red, Green, Blue };

// A level progress record as the level template keeps it.
struct LevelRecord {
  int CurrentLevelIndex = 0;
  int FakeLevelIndex = 0;
  // The strings given to Field are the JSON member names, which the literal texts in the tests
  // must spell the same way.
  static void Reflect(engine::RecordBuilder<LevelRecord>& r) {
    r.Field("CurrentLevelIndex", &LevelRecord::CurrentLevelIndex).Field("FakeLevelIndex", &LevelRecord::FakeLevelIndex);
  }
  // Compares member by member, which also lets EXPECT_EQ set the optional result of GetObject
  // against a plain record.
  bool operator==(const LevelRecord&) const = default;
};

struct PlayerRecord {
  // The default is not empty, so a test can tell a constructed value that was kept from one that
  // was cleared.
  std::string Name = "Player";
  std::vector<int> Scores;
  // Stays empty when the text has no such member. A JSON null is accepted here, though it is an
  // error for an int member.
  std::optional<float> Best;
  static void Reflect(engine::RecordBuilder<PlayerRecord>& r) {
    r.Field("Name", &PlayerRecord::Name).Field("Scores", &PlayerRecord::Scores).Field("Best", &PlayerRecord::Best);
  }
  bool operator==(const PlayerRecord&) const = default;
};

}  // namespace

// These lines stand at global scope, between two blocks of the unnamed namespace, whose enums are
// still visible here by their plain names.
ENGINE_ENUM_MEMBERS(TestPrefKeys, LevelInfo, UserInfo, Flag, When, Duration, Ratio, Count, Name, Choice)
ENGINE_ENUM_MEMBERS(Color, Red, Green, Blue)

namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;

using OrvEnumPrefsExtTest = PrefsAppTest;

TEST_F(OrvEnumPrefsExtTest, SetObjectStoresCompactJsonUnderTheMemberName) {
  OrvEnumPrefsExt::SetObject(TestPrefKeys::LevelInfo, LevelRecord{3, 12});
  EXPECT_EQ(Store().GetString("LevelInfo"), R"({"CurrentLevelIndex":3,"FakeLevelIndex":12})");
  EXPECT_EQ(OrvEnumPrefsExt::GetObject<LevelRecord>(TestPrefKeys::LevelInfo), (LevelRecord{3, 12}));
}

TEST_F(OrvEnumPrefsExtTest, ObjectsRoundTripAcrossRuns) {
  const PlayerRecord player{"Ada", {3, 1, 4}, 2.5f};
  OrvEnumPrefsExt::SetObject(TestPrefKeys::UserInfo, player);
  // The old application must go before the new one opens the same file. Assigning MakeApp()
  // directly would build the second while the first still existed.
  app_.reset();
  app_ = MakeApp();
  EXPECT_EQ(OrvEnumPrefsExt::GetObject<PlayerRecord>(TestPrefKeys::UserInfo), player);
}

TEST_F(OrvEnumPrefsExtTest, NoObjectWithoutText) {
  EXPECT_EQ(OrvEnumPrefsExt::GetObject<LevelRecord>(TestPrefKeys::LevelInfo), std::nullopt);  // absent
  // Empty text and a JSON null count as no object, just like an absent key, and raise no parse
  // error. The quotes in the message keep the empty case visible.
  for (const char* text : {"", "null"}) {
    Store().SetString("LevelInfo", text);
    EXPECT_EQ(OrvEnumPrefsExt::GetObject<LevelRecord>(TestPrefKeys::LevelInfo), std::nullopt) << '"' << text << '"';
  }
  Store().SetInt("LevelInfo", 5);  // a value of another kind is no text
  EXPECT_EQ(OrvEnumPrefsExt::GetObject<LevelRecord>(TestPrefKeys::LevelInfo), std::nullopt);
}

TEST_F(OrvEnumPrefsExtTest, ObjectTextIsReadLikeTheJsonReaderDoes) {
  // Missing members keep their constructed values; unknown members are ignored.
  Store().SetString("UserInfo", R"({"Scores":[7],"Unknown":{"a":1}})");
  EXPECT_EQ(OrvEnumPrefsExt::GetObject<PlayerRecord>(TestPrefKeys::UserInfo), (PlayerRecord{"Player", {7}, {}}));

  // The first two texts do not parse, the third has a string where an int belongs, and the last
  // two are valid JSON but not objects. Naming the base exception class covers both parse and type
  // errors.
  for (const char* text : {"{", "not json", R"({"CurrentLevelIndex":"three"})", "[1,2]", "42"}) {
    Store().SetString("LevelInfo", text);
    EXPECT_THROW(OrvEnumPrefsExt::GetObject<LevelRecord>(TestPrefKeys::LevelInfo), nlohmann::json::exception) << text;
  }
}

TEST_F(OrvEnumPrefsExtTest, StoredNumbersAreReadOnlyWhenTheyAreOfTheMembersKindAndFit) {
  struct Case {
    const char* text;
    bool readable;
  };
  // The limits are those of a 32-bit int: 2147483647 and -2147483648 pass, one step beyond either
  // fails. 2.0 is refused although it is whole, because it is written as a floating-point number.
  const Case levelCases[] = {
      {R"({"CurrentLevelIndex":1,"FakeLevelIndex":4294967301})", false},  // would wrap to 5
      {R"({"FakeLevelIndex":2147483648})", false},
      {R"({"FakeLevelIndex":-2147483649})", false},
      {R"({"FakeLevelIndex":1e300})", false},
      {R"({"FakeLevelIndex":2.5})", false},
      {R"({"FakeLevelIndex":2.0})", false},
      {R"({"FakeLevelIndex":true})", false},
      {R"({"FakeLevelIndex":null})", false},
      {R"({"FakeLevelIndex":2147483647})", true},
      {R"({"FakeLevelIndex":-2147483648})", true},
  };
  for (const auto& c : levelCases) {
    Store().SetString("LevelInfo", c.text);
    if (c.readable) {
      EXPECT_NO_THROW(OrvEnumPrefsExt::GetObject<LevelRecord>(TestPrefKeys::LevelInfo)) << c.text;
    } else {
      EXPECT_THROW(OrvEnumPrefsExt::GetObject<LevelRecord>(TestPrefKeys::LevelInfo), nlohmann::json::exception)
          << c.text;
    }
  }
  // A float member takes the integer 3, but an int element does not take 2.5. The largest float is
  // about 3.4e38, so -3.4e38 fits and 1e300 does not.
  const Case playerCases[] = {
      {R"({"Name":7})", false},      {R"({"Scores":[1,2.5]})", false},
      {R"({"Best":1e300})", false},  {R"({"Best":"fast"})", false},
      {R"({"Best":false})", false},  {R"({"Best":3})", true},
      {R"({"Best":-3.4e38})", true}, {R"({"Name":"Ann","Best":null})", true},
  };
  for (const auto& c : playerCases) {
    Store().SetString("UserInfo", c.text);
    if (c.readable) {
      EXPECT_NO_THROW(OrvEnumPrefsExt::GetObject<PlayerRecord>(TestPrefKeys::UserInfo)) << c.text;
    } else {
      EXPECT_THROW(OrvEnumPrefsExt::GetObject<PlayerRecord>(TestPrefKeys::UserInfo), nlohmann::json::exception)
          << c.text;
    }
  }
  // The loop only shows that readable texts do not throw; this checks the converted value as well.
  Store().SetString("UserInfo", R"({"Best":3})");
  EXPECT_EQ(OrvEnumPrefsExt::GetObject<PlayerRecord>(TestPrefKeys::UserInfo)->Best, 3.0f);
}

TEST_F(OrvEnumPrefsExtTest, TypedOperationsUseTheMemberNameAsKey) {
  const DateTime when(2024, 3, 5, 14, 7, 9, DateTimeKind::Utc);
  OrvEnumPrefsExt::SetBool(TestPrefKeys::Flag, true);
  OrvEnumPrefsExt::SetDateTime(TestPrefKeys::When, when);
  OrvEnumPrefsExt::SetTimeSpan(TestPrefKeys::Duration, TimeSpan(0, 0, 30));
  OrvEnumPrefsExt::SetFloat(TestPrefKeys::Ratio, 0.5f);
  OrvEnumPrefsExt::SetInt(TestPrefKeys::Count, 9);
  OrvEnumPrefsExt::SetString(TestPrefKeys::Name, "Ada");
  OrvEnumPrefsExt::SetEnum(TestPrefKeys::Choice, Color::Blue);

  EXPECT_EQ(Store().GetInt("Flag"), 1);
  EXPECT_EQ(Store().GetString("When"), "2024-03-05T14:07:09.0000000Z");
  EXPECT_EQ(Store().GetString("Duration"), "00:00:30");
  EXPECT_EQ(Store().GetFloat("Ratio"), 0.5f);
  EXPECT_EQ(Store().GetInt("Count"), 9);
  EXPECT_EQ(Store().GetString("Name"), "Ada");
  EXPECT_EQ(Store().GetString("Choice"), "Blue");

  // The defaults passed here differ from the stored values, so a read that missed its key would
  // fail the test.
  EXPECT_TRUE(OrvEnumPrefsExt::GetBool(TestPrefKeys::Flag, false));
  EXPECT_EQ(OrvEnumPrefsExt::GetDateTime(TestPrefKeys::When, DateTime()), when);
  EXPECT_EQ(OrvEnumPrefsExt::GetTimeSpan(TestPrefKeys::Duration, TimeSpan()), TimeSpan(0, 0, 30));
  EXPECT_EQ(OrvEnumPrefsExt::GetFloat(TestPrefKeys::Ratio), 0.5f);
  EXPECT_EQ(OrvEnumPrefsExt::GetInt(TestPrefKeys::Count), 9);
  EXPECT_EQ(OrvEnumPrefsExt::GetEnum(TestPrefKeys::Choice, Color::Red), Color::Blue);
}

TEST_F(OrvEnumPrefsExtTest, AbsentKeysGiveTheDefaults) {
  EXPECT_FALSE(OrvEnumPrefsExt::HasKey(TestPrefKeys::Count));
  EXPECT_TRUE(OrvEnumPrefsExt::GetBool(TestPrefKeys::Flag, true));
  EXPECT_EQ(OrvEnumPrefsExt::GetInt(TestPrefKeys::Count), 0);
  EXPECT_EQ(OrvEnumPrefsExt::GetInt(TestPrefKeys::Count, 4), 4);
  EXPECT_EQ(OrvEnumPrefsExt::GetFloat(TestPrefKeys::Ratio), 0.0f);
  EXPECT_EQ(OrvEnumPrefsExt::GetFloat(TestPrefKeys::Ratio, 2.0f), 2.0f);
  EXPECT_EQ(OrvEnumPrefsExt::GetEnum(TestPrefKeys::Choice, Color::Green), Color::Green);
  EXPECT_EQ(OrvEnumPrefsExt::GetTimeSpan(TestPrefKeys::Duration, TimeSpan(7)), TimeSpan(7));
}

TEST_F(OrvEnumPrefsExtTest, ParseErrorsReachTheCaller) {
  // Well formed, but February 2024 has only 29 days.
  Store().SetString("When", "2024-02-30T00:00:00Z");
  Store().SetString("Duration", "1:2");
  Store().SetString("Choice", "Purple");
  // The default stands in for missing text only; text that cannot be read throws instead of
  // falling back to it.
  EXPECT_THROW(OrvEnumPrefsExt::GetDateTime(TestPrefKeys::When, DateTime()), std::invalid_argument);
  EXPECT_THROW(OrvEnumPrefsExt::GetTimeSpan(TestPrefKeys::Duration, TimeSpan()), std::invalid_argument);
  EXPECT_THROW(OrvEnumPrefsExt::GetEnum(TestPrefKeys::Choice, Color::Red), std::invalid_argument);
}

TEST_F(OrvEnumPrefsExtTest, DeleteKeyRemovesOnlyThatKey) {
  OrvEnumPrefsExt::SetInt(TestPrefKeys::Count, 1);
  OrvEnumPrefsExt::SetObject(TestPrefKeys::LevelInfo, LevelRecord{1, 1});
  OrvEnumPrefsExt::DeleteKey(TestPrefKeys::LevelInfo);
  EXPECT_FALSE(OrvEnumPrefsExt::HasKey(TestPrefKeys::LevelInfo));
  // A deleted object reads like one that was never written.
  EXPECT_EQ(OrvEnumPrefsExt::GetObject<LevelRecord>(TestPrefKeys::LevelInfo), std::nullopt);
  EXPECT_TRUE(OrvEnumPrefsExt::HasKey(TestPrefKeys::Count));
}

}  // namespace
