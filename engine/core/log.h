#pragma once
// The debug log: info, warning and error lines, each with an optional context object.

#include <array>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class Object;

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
  LogLevel level;
  std::string message;
  std::string context;  // "Scene object name (ComponentType)" or empty
};

class Log {
 public:
  void Info(std::string_view message, const Object* context = nullptr) { Write(LogLevel::Info, message, context); }
  void Warning(std::string_view message, const Object* context = nullptr) {
    Write(LogLevel::Warning, message, context);
  }
  void Error(std::string_view message, const Object* context = nullptr) { Write(LogLevel::Error, message, context); }
  void Write(LogLevel level, std::string_view message, const Object* context);

  // The last kKeptLines lines, oldest first; older ones are dropped, so a long session does not
  // grow the log.
  static constexpr size_t kKeptLines = 1000;
  const std::deque<LogEntry>& Entries() const { return entries_; }
  // The last kRecentLines lines, oldest first (what an in-game viewer shows), and how many
  // lines were written in all (it grows by one per line, so a reader sees what is new).
  static constexpr size_t kRecentLines = 200;
  const std::deque<LogEntry>& Recent() const { return recent_; }
  uint64_t Written() const { return written_; }
  // How many lines of that level, with exactly this message, were written since the start or the
  // last Clear; exact also for lines no longer kept.
  size_t Count(LogLevel level, std::string_view message) const;
  size_t Count(LogLevel level) const;
  // Forgets the lines and the counts (Written keeps counting).
  void Clear();

  // Lines at or above this level go to standard error.
  void SetEchoLevel(LogLevel level) { echoLevel_ = level; }
  void SetEcho(bool on) { echo_ = on; }
  // Extra receiver of every line (the executable's log file, a test's recorder).
  void SetSink(std::function<void(const LogEntry&)> sink) { sink_ = std::move(sink); }

  static std::string_view LevelName(LogLevel level);

 private:
  using LevelCounts = std::array<size_t, 3>;  // by LogLevel
  std::deque<LogEntry> entries_;
  std::deque<LogEntry> recent_;
  LevelCounts levelCounts_{};
  std::map<std::string, LevelCounts, std::less<>> messageCounts_;
  uint64_t written_ = 0;
  std::function<void(const LogEntry&)> sink_;
  LogLevel echoLevel_ = LogLevel::Warning;
  bool echo_ = true;
};

// What a caught exception says, for code that catches everything to log it: the what() of a
// std::exception, else "an exception of type T" with T as the compiler spells the type
// ("an exception of type int"). Null gives "no exception".
std::string DescribeException(const std::exception_ptr& error);

}  // namespace engine
