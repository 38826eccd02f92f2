#pragma once
// The debug log: info, warning and error lines, each with an optional context object.

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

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

  const std::vector<LogEntry>& Entries() const { return entries_; }
  // The last kRecentLines lines, oldest first (what an in-game viewer shows), and how many
  // lines were written in all (it grows by one per line, so a reader sees what is new).
  static constexpr size_t kRecentLines = 200;
  const std::deque<LogEntry>& Recent() const { return recent_; }
  uint64_t Written() const { return written_; }
  // How many entries of that level have exactly this message.
  size_t Count(LogLevel level, std::string_view message) const;
  size_t Count(LogLevel level) const;
  // Forgets the lines (Written keeps counting).
  void Clear() {
    entries_.clear();
    recent_.clear();
  }

  // Lines at or above this level go to standard error.
  void SetEchoLevel(LogLevel level) { echoLevel_ = level; }
  void SetEcho(bool on) { echo_ = on; }
  // Extra receiver of every line (the executable's log file, a test's recorder).
  void SetSink(std::function<void(const LogEntry&)> sink) { sink_ = std::move(sink); }

  static std::string_view LevelName(LogLevel level);

 private:
  std::vector<LogEntry> entries_;
  std::deque<LogEntry> recent_;
  uint64_t written_ = 0;
  std::function<void(const LogEntry&)> sink_;
  LogLevel echoLevel_ = LogLevel::Warning;
  bool echo_ = true;
};

}  // namespace engine
