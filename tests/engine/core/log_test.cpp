// The debug log keeps a bounded tail of its lines but counts every line it was given.

#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace engine;

namespace {

TEST(LogTest, KeepsOnlyTheLastLinesButCountsEveryOne) {
  Log log;
  log.SetEcho(false);
  // Every seventh line a warning "tick", other odd lines an info "tick", the rest an info of its own.
  const auto message = [](size_t i) { return i % 7 == 0 || i % 2 ? std::string("tick") : "line " + std::to_string(i); };
  const size_t total = 3 * Log::kKeptLines + 17;
  size_t warnings = 0;
  for (size_t i = 0; i < total; ++i) {
    if (i % 7 == 0) {
      log.Warning(message(i));
      ++warnings;
    } else {
      log.Info(message(i));
    }
  }
  log.Error("done");

  ASSERT_EQ(log.Entries().size(), Log::kKeptLines);
  EXPECT_EQ(log.Entries().back().message, "done");
  EXPECT_EQ(log.Entries().front().message, message(total + 1 - Log::kKeptLines));
  EXPECT_EQ(log.Recent().size(), Log::kRecentLines);
  EXPECT_EQ(log.Written(), total + 1);

  size_t oddInfos = 0;
  for (size_t i = 0; i < total; ++i) oddInfos += i % 7 != 0 && i % 2 == 1;
  EXPECT_EQ(log.Count(LogLevel::Warning, "tick"), warnings);
  EXPECT_EQ(log.Count(LogLevel::Info, "tick"), oddInfos);
  EXPECT_EQ(log.Count(LogLevel::Info, "line 2"), 1u);  // dropped from the kept lines long ago
  EXPECT_EQ(log.Count(LogLevel::Warning, "line 2"), 0u);
  EXPECT_EQ(log.Count(LogLevel::Info, "line 1"), 0u);  // never written
  EXPECT_EQ(log.Count(LogLevel::Info), total - warnings);
  EXPECT_EQ(log.Count(LogLevel::Warning), warnings);
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_EQ(log.Count(LogLevel::Error, "done"), 1u);

  log.Clear();  // forgets lines and counts; the running total goes on
  EXPECT_TRUE(log.Entries().empty());
  EXPECT_TRUE(log.Recent().empty());
  EXPECT_EQ(log.Count(LogLevel::Info), 0u);
  EXPECT_EQ(log.Count(LogLevel::Warning, "tick"), 0u);
  log.Warning("tick");
  EXPECT_EQ(log.Count(LogLevel::Warning, "tick"), 1u);
  EXPECT_EQ(log.Written(), total + 2);
}

TEST(LogTest, KeptLinesReuseTheRingMadeWithTheLog) {
  Log log;
  log.SetEcho(false);
  // Text within the room of a line: nothing is allocated once the log is made.
  const auto line = [](size_t i) { return "line " + std::to_string(i % 10); };
  std::set<const char*> texts;
  for (size_t i = 0; i < Log::kKeptLines; ++i) log.Info(line(i));
  for (const LogEntry& e : log.Entries()) texts.insert(e.message.data());
  ASSERT_EQ(texts.size(), Log::kKeptLines);
  for (size_t i = 0; i < 2 * Log::kKeptLines + 5; ++i) log.Warning(line(i));
  for (const LogEntry& e : log.Entries()) {
    EXPECT_TRUE(texts.count(e.message.data())) << "a line was stored outside the ring";
    EXPECT_GE(e.message.capacity(), Log::kLineRoom);
  }
  // The views read the ring oldest first, forwards and backwards, and from a temporary view.
  EXPECT_EQ(log.Entries().front().message, line(5));
  EXPECT_EQ(log.Entries().back().message, line(2 * Log::kKeptLines + 4));
  EXPECT_EQ(log.Recent().front().message, line(2 * Log::kKeptLines + 5 - Log::kRecentLines));
  size_t backwards = 0;
  for (auto it = log.Entries().rbegin(); it != log.Entries().rend(); ++it) ++backwards;
  EXPECT_EQ(backwards, Log::kKeptLines);
  EXPECT_EQ(log.Entries().end() - log.Entries().begin(), static_cast<std::ptrdiff_t>(Log::kKeptLines));
}

}  // namespace
