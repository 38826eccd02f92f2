/*
 * Covers the typed preference calls: which int, float or text each value becomes, what a read
 * gives for absent, empty or malformed entries, and how keys that are not strings turn into text.
 * Most tests write through OrvPrefs and inspect the raw entry in Store(), or plant a raw entry and
 * read it typed. Both ways reach the same data because OrvPrefs works on the store of the current
 * application, which the last test shows by nesting a second application.
 */
#include "core/prefs/orv_prefs.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "tests/core/prefs/prefs_app_fixture.h"

namespace {

// The int8_t base limits numeric text to -128 to 127, which the read tests rely on. Values start
// at 1, so reading "3" as Hard goes by value and not by position.
enum class Difficulty : int8_t { Easy = 1, Normal = 2, Hard = 3 };
enum class SettingKeys { SoundOn, LastPlayed, PlayTime, Mode };

}  // namespace

ENGINE_ENUM_MEMBERS(Difficulty, Easy, Normal, Hard)
ENGINE_ENUM_MEMBERS(SettingKeys, SoundOn, LastPlayed, PlayTime, Mode)

namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;

using OrvPrefsTest = PrefsAppTest;

TEST_F(OrvPrefsTest, BoolReadRule) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything and get the
    // store as an argument.
    void (*store)(engine::PrefsStore&);
    bool defaultValue;
    bool expected;
  };
  // Any int other than 0 reads as true. Where an int is stored, the default is the opposite of the
  // expected result, so the answer must come from the store.
  const Case cases[] = {
      {"absent, default false", [](engine::PrefsStore&) {}, false, false},
      {"absent, default true", [](engine::PrefsStore&) {}, true, true},
      {"0", [](engine::PrefsStore& s) { s.SetInt("k", 0); }, true, false},
      {"1", [](engine::PrefsStore& s) { s.SetInt("k", 1); }, false, true},
      {"7", [](engine::PrefsStore& s) { s.SetInt("k", 7); }, false, true},
      {"-1", [](engine::PrefsStore& s) { s.SetInt("k", -1); }, false, true},
      {"a text is another kind", [](engine::PrefsStore& s) { s.SetString("k", "1"); }, false, false},
  };
  for (const auto& c : cases) {
    // All cases share the key "k"; without this, an entry left by one case would reach the next.
    Store().DeleteAll();
    c.store(Store());
    EXPECT_EQ(OrvPrefs::GetBool("k", c.defaultValue), c.expected) << c.name;
  }
}

TEST_F(OrvPrefsTest, SetBoolWritesOneOrZero) {
  OrvPrefs::SetBool("on", true);
  OrvPrefs::SetBool("off", false);
  // The default of -1 tells a written 0 from a missing entry.
  EXPECT_EQ(Store().GetInt("on", -1), 1);
  EXPECT_EQ(Store().GetInt("off", -1), 0);
}

TEST_F(OrvPrefsTest, DateTimeRoundTripsKeepTheKind) {
  // 1234567 ticks of 100 ns are 0.1234567 s, which fills all seven fraction digits, so any lost
  // precision shows.
  const DateTime utc = DateTime(2024, 3, 5, 14, 7, 9, DateTimeKind::Utc) + TimeSpan(1234567);
  // The same ticks under each kind: a round trip must neither shift the clock value nor change the
  // kind.
  const DateTime unspecified(utc.Ticks(), DateTimeKind::Unspecified);
  const DateTime local(utc.Ticks(), DateTimeKind::Local);
  const DateTime fallback(2000, 1, 1);

  OrvPrefs::SetDateTime("utc", utc);
  OrvPrefs::SetDateTime("unspecified", unspecified);
  OrvPrefs::SetDateTime("local", local);
  // UTC text ends in Z and unspecified text has no suffix. The local value is checked only by its
  // round trip below.
  EXPECT_EQ(Store().GetString("utc"), "2024-03-05T14:07:09.1234567Z");
  EXPECT_EQ(Store().GetString("unspecified"), "2024-03-05T14:07:09.1234567");

  const std::pair<const char*, DateTime> written[] = {{"utc", utc}, {"unspecified", unspecified}, {"local", local}};
  for (const auto& [key, value] : written) {
    const DateTime back = OrvPrefs::GetDateTime(key, fallback);
    // Ticks and kind are compared separately, so a failure tells which of them was lost.
    EXPECT_EQ(back.Ticks(), value.Ticks()) << key;
    EXPECT_EQ(back.Kind(), value.Kind()) << key;
  }
}

TEST_F(OrvPrefsTest, EmptyAbsentOrBadTimeText) {
  const DateTime dateFallback(2000, 1, 1, DateTimeKind::Utc);
  const TimeSpan spanFallback(0, 0, 42);
  Store().SetString("empty", "");
  Store().SetString("bad", "soon");
  Store().SetInt("number", 5);  // another kind reads as absent text

  for (const char* key : {"empty", "absent", "number"}) {
    EXPECT_EQ(OrvPrefs::GetDateTime(key, dateFallback), dateFallback) << key;
    EXPECT_EQ(OrvPrefs::GetTimeSpan(key, spanFallback), spanFallback) << key;
  }
  // Text that is present but unreadable throws; the fallback is not used for it.
  EXPECT_THROW(OrvPrefs::GetDateTime("bad", dateFallback), std::invalid_argument);
  EXPECT_THROW(OrvPrefs::GetTimeSpan("bad", spanFallback), std::invalid_argument);
}

TEST_F(OrvPrefsTest, TimeSpanIsStoredInConstantForm) {
  OrvPrefs::SetTimeSpan("short", TimeSpan(0, 0, 30));
  // One day, 2 h, 3 min, 4 s and 500 ms give "1.02:03:04.5000000". The day part and the fraction
  // are left out when zero, as "00:00:30" shows.
  OrvPrefs::SetTimeSpan("long", TimeSpan(1, 2, 3, 4, 500));
  OrvPrefs::SetTimeSpan("negative", -TimeSpan(0, 0, 1));
  EXPECT_EQ(Store().GetString("short"), "00:00:30");
  EXPECT_EQ(Store().GetString("long"), "1.02:03:04.5000000");
  EXPECT_EQ(OrvPrefs::GetTimeSpan("long", TimeSpan()), TimeSpan(1, 2, 3, 4, 500));
  EXPECT_EQ(OrvPrefs::GetTimeSpan("negative", TimeSpan()), -TimeSpan(0, 0, 1));
}

TEST_F(OrvPrefsTest, EnumValuesAreStoredByMemberName) {
  OrvPrefs::SetEnum("named", Difficulty::Hard);
  // 9 fits the int8_t base but names no member, so it is stored as its number and reads back as
  // the same value.
  OrvPrefs::SetEnum("unnamed", static_cast<Difficulty>(9));
  EXPECT_EQ(Store().GetString("named"), "Hard");
  EXPECT_EQ(Store().GetString("unnamed"), "9");
  EXPECT_EQ(OrvPrefs::GetEnum("named", Difficulty::Easy), Difficulty::Hard);
  EXPECT_EQ(OrvPrefs::GetEnum("unnamed", Difficulty::Easy), static_cast<Difficulty>(9));
}

TEST_F(OrvPrefsTest, EnumReadRule) {
  struct Case {
    const char* stored;  // nullptr: absent
    Difficulty expected;
  };
  // Empty text gives the default, as an absent key does. Numeric text is accepted even when no
  // member has that value, as -4 shows.
  const Case cases[] = {{nullptr, Difficulty::Normal},
                        {"", Difficulty::Normal},
                        {"Easy", Difficulty::Easy},
                        {"3", Difficulty::Hard},
                        {"-4", static_cast<Difficulty>(-4)}};
  for (const auto& c : cases) {
    Store().DeleteAll();
    // For nullptr nothing is written, so the key stays absent after the DeleteAll above.
    if (c.stored) Store().SetString("k", c.stored);
    EXPECT_EQ(OrvPrefs::GetEnum("k", Difficulty::Normal), c.expected) << (c.stored ? c.stored : "(absent)");
  }
  // Names are matched exactly; other text is no member.
  for (const char* text : {"easy", "EASY", " Easy", "Easy ", "Medium", "+3", "3.0", "200"}) {
    // Case and surrounding spaces count. "3" is readable but "+3" and "3.0" are not, and 200 is
    // beyond the int8_t limit of 127.
    Store().SetString("k", text);
    EXPECT_THROW(OrvPrefs::GetEnum("k", Difficulty::Normal), std::invalid_argument) << '"' << text << '"';
  }
}

TEST_F(OrvPrefsTest, StoreOperationsPassThrough) {
  OrvPrefs::SetInt("i", -3);
  OrvPrefs::SetFloat("f", 0.25f);
  OrvPrefs::SetString("s", "text");
  EXPECT_EQ(OrvPrefs::GetInt("i"), -3);
  EXPECT_EQ(OrvPrefs::GetFloat("f"), 0.25f);
  EXPECT_EQ(OrvPrefs::GetString("s"), "text");
  EXPECT_EQ(OrvPrefs::GetInt("absent", 8), 8);
  EXPECT_EQ(OrvPrefs::GetFloat("absent", 1.5f), 1.5f);
  EXPECT_EQ(OrvPrefs::GetString("absent", "none"), "none");
  // A getter of another kind gives the default.
  EXPECT_EQ(OrvPrefs::GetInt("s", 8), 8);
  EXPECT_EQ(OrvPrefs::GetString("i", "none"), "none");
  // The stored -3 is not converted to a float either; the kinds stay apart even between numbers.
  EXPECT_EQ(OrvPrefs::GetFloat("i", 1.5f), 1.5f);
  EXPECT_TRUE(OrvPrefs::HasKey("i"));
  OrvPrefs::DeleteKey("i");
  EXPECT_FALSE(OrvPrefs::HasKey("i"));
  EXPECT_FALSE(Store().HasKey("i"));
}

TEST_F(OrvPrefsTest, KeysOfOtherTypesUseTheirTextForm) {
  // The key is the bare member name without its enum type, so equal names in two enums would share
  // one entry.
  EXPECT_EQ(OrvPrefs::KeyText(SettingKeys::LastPlayed), "LastPlayed");
  EXPECT_EQ(OrvPrefs::KeyText(42), "42");
  EXPECT_EQ(OrvPrefs::KeyText(-1.5), "-1.5");
  // Capitalised, unlike the C++ literal.
  EXPECT_EQ(OrvPrefs::KeyText(true), "True");
  EXPECT_EQ(OrvPrefs::KeyText(TimeSpan(0, 0, 30)), "00:00:30");

  OrvPrefs::SetBool(SettingKeys::SoundOn, true);
  OrvPrefs::SetDateTime(SettingKeys::LastPlayed, DateTime(2024, 3, 5, DateTimeKind::Utc));
  OrvPrefs::SetTimeSpan(SettingKeys::PlayTime, TimeSpan(0, 1, 0));
  OrvPrefs::SetEnum(SettingKeys::Mode, Difficulty::Easy);
  OrvPrefs::SetInt(7, 70);
  // Difficulty serves as a key here and as a value above: the entry "Mode" holds the text "Easy",
  // while the entry "Easy" holds "e".
  OrvPrefs::SetFloat(Difficulty::Hard, 3.5f);
  OrvPrefs::SetString(Difficulty::Easy, "e");

  EXPECT_EQ(Store().GetInt("SoundOn"), 1);
  EXPECT_EQ(Store().GetString("LastPlayed"), "2024-03-05T00:00:00.0000000Z");
  EXPECT_EQ(Store().GetString("PlayTime"), "00:01:00");
  EXPECT_EQ(Store().GetString("Mode"), "Easy");
  EXPECT_EQ(Store().GetInt("7"), 70);
  EXPECT_EQ(Store().GetFloat("Hard"), 3.5f);
  EXPECT_EQ(Store().GetString("Easy"), "e");

  EXPECT_TRUE(OrvPrefs::GetBool(SettingKeys::SoundOn, false));
  EXPECT_EQ(OrvPrefs::GetDateTime(SettingKeys::LastPlayed, DateTime()), DateTime(2024, 3, 5, DateTimeKind::Utc));
  EXPECT_EQ(OrvPrefs::GetTimeSpan(SettingKeys::PlayTime, TimeSpan()), TimeSpan(0, 1, 0));
  EXPECT_EQ(OrvPrefs::GetEnum(SettingKeys::Mode, Difficulty::Hard), Difficulty::Easy);
  EXPECT_EQ(OrvPrefs::GetInt(7), 70);
  EXPECT_EQ(OrvPrefs::GetFloat(Difficulty::Hard), 3.5f);
  EXPECT_EQ(OrvPrefs::GetString(Difficulty::Easy), "e");
  EXPECT_TRUE(OrvPrefs::HasKey(7));
  // The int key 7 and the string key "7" are one entry, so deleting by number removes the text
  // key.
  OrvPrefs::DeleteKey(7);
  EXPECT_FALSE(Store().HasKey("7"));
}

TEST_F(OrvPrefsTest, ValuesOutliveTheRun) {
  OrvPrefs::SetBool(SettingKeys::SoundOn, true);
  OrvPrefs::SetEnum(SettingKeys::Mode, Difficulty::Hard);
  OrvPrefs::SetDateTime(SettingKeys::LastPlayed, DateTime(2024, 3, 5, 1, 2, 3, DateTimeKind::Utc));
  // Closes the first application before another opens the same file. No save call comes before it,
  // so the values must survive on the setters and this shutdown alone.
  app_.reset();
  app_ = MakeApp();
  EXPECT_TRUE(OrvPrefs::GetBool(SettingKeys::SoundOn, false));
  EXPECT_EQ(OrvPrefs::GetEnum(SettingKeys::Mode, Difficulty::Easy), Difficulty::Hard);
  EXPECT_EQ(OrvPrefs::GetDateTime(SettingKeys::LastPlayed, DateTime()),
            DateTime(2024, 3, 5, 1, 2, 3, DateTimeKind::Utc));
}

TEST_F(OrvPrefsTest, TheStoreIsTheCurrentApplications) {
  EXPECT_EQ(&OrvPrefs::Store(), &app_->Prefs());
  OrvPrefs::SetInt("k", 1);
  {
    // Becomes the current application as soon as it is constructed, so the OrvPrefs calls in this
    // block go to its store and "k" is absent at first.
    engine::Application inner;  // an in-memory store of its own
    EXPECT_FALSE(OrvPrefs::HasKey("k"));
    OrvPrefs::SetInt("k", 2);
  }
  // The inner application ended with the block and the outer one is current again, its value
  // untouched by the 2 written inside.
  EXPECT_EQ(OrvPrefs::GetInt("k"), 1);
}

}  // namespace
