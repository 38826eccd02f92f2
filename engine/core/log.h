#pragma once
// The debug log: info, warning and error lines, each with an optional context object.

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
  // How many entries of that level have exactly this message.
  size_t Count(LogLevel level, std::string_view message) const;
  size_t Count(LogLevel level) const;
  void Clear() { entries_.clear(); }

  // Lines at or above this level go to standard error.
  void SetEchoLevel(LogLevel level) { echoLevel_ = level; }
  void SetEcho(bool on) { echo_ = on; }
  // Extra receiver of every line (the executable's log file, a test's recorder).
  void SetSink(std::function<void(const LogEntry&)> sink) { sink_ = std::move(sink); }

  static std::string_view LevelName(LogLevel level);

 private:
  std::vector<LogEntry> entries_;
  std::function<void(const LogEntry&)> sink_;
  LogLevel echoLevel_ = LogLevel::Warning;
  bool echo_ = true;
};

}  // namespace engine
