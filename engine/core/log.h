#pragma once
// The debug log: info, warning and error lines, each with an optional context object.

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <iterator>
#include <map>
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

// A run of kept lines, oldest first: a view into the log's ring (and its iterators), good
// until the next line is written.
class LogLines {
 public:
  class Iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = LogEntry;
    using difference_type = std::ptrdiff_t;
    using pointer = const LogEntry*;
    using reference = const LogEntry&;
    Iterator() = default;
    Iterator(const std::vector<LogEntry>* ring, size_t first, difference_type index)
        : ring_(ring), first_(first), index_(index) {}
    reference operator*() const { return (*ring_)[(first_ + static_cast<size_t>(index_)) % ring_->size()]; }
    pointer operator->() const { return &**this; }
    reference operator[](difference_type n) const { return *(*this + n); }
    Iterator& operator++() { return ++index_, *this; }
    Iterator operator++(int) { return Iterator(ring_, first_, index_++); }
    Iterator& operator--() { return --index_, *this; }
    Iterator operator--(int) { return Iterator(ring_, first_, index_--); }
    Iterator& operator+=(difference_type n) { return index_ += n, *this; }
    Iterator& operator-=(difference_type n) { return index_ -= n, *this; }
    friend Iterator operator+(Iterator it, difference_type n) { return it += n; }
    friend Iterator operator+(difference_type n, Iterator it) { return it += n; }
    friend Iterator operator-(Iterator it, difference_type n) { return it -= n; }
    friend difference_type operator-(const Iterator& a, const Iterator& b) { return a.index_ - b.index_; }
    friend bool operator==(const Iterator& a, const Iterator& b) { return a.index_ == b.index_; }
    friend auto operator<=>(const Iterator& a, const Iterator& b) { return a.index_ <=> b.index_; }

   private:
    // The ring itself, not the view: iterators stay good after the view they came from.
    const std::vector<LogEntry>* ring_ = nullptr;
    size_t first_ = 0;
    difference_type index_ = 0;
  };

  LogLines(const std::vector<LogEntry>& ring, size_t first, size_t count)
      : ring_(&ring), first_(first), count_(count) {}
  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  const LogEntry& operator[](size_t i) const { return (*ring_)[(first_ + i) % ring_->size()]; }
  const LogEntry& front() const { return (*this)[0]; }
  const LogEntry& back() const { return (*this)[count_ - 1]; }
  Iterator begin() const { return Iterator(ring_, first_, 0); }
  Iterator end() const { return Iterator(ring_, first_, static_cast<std::ptrdiff_t>(count_)); }
  std::reverse_iterator<Iterator> rbegin() const { return std::reverse_iterator<Iterator>(end()); }
  std::reverse_iterator<Iterator> rend() const { return std::reverse_iterator<Iterator>(begin()); }

 private:
  const std::vector<LogEntry>* ring_;
  size_t first_;
  size_t count_;
};

class Log {
 public:
  Log();
  void Info(std::string_view message, const Object* context = nullptr) { Write(LogLevel::Info, message, context); }
  void Warning(std::string_view message, const Object* context = nullptr) {
    Write(LogLevel::Warning, message, context);
  }
  void Error(std::string_view message, const Object* context = nullptr) { Write(LogLevel::Error, message, context); }
  void Write(LogLevel level, std::string_view message, const Object* context);

  // The last kKeptLines lines, oldest first; older ones are dropped. The lines live in a ring
  // of kKeptLines entries made with the log, each with room for kLineRoom characters of text and
  // of context, so a long session neither grows the log nor churns memory for it.
  static constexpr size_t kKeptLines = 1000;
  static constexpr size_t kLineRoom = 47;
  LogLines Entries() const { return LogLines(ring_, first_, count_); }
  // The last kRecentLines of those (what an in-game viewer shows), and how many lines were
  // written in all (it grows by one per line, so a reader sees what is new).
  static constexpr size_t kRecentLines = 200;
  LogLines Recent() const {
    const size_t n = count_ < kRecentLines ? count_ : kRecentLines;
    return LogLines(ring_, (first_ + count_ - n) % kKeptLines, n);
  }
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
  std::vector<LogEntry> ring_;
  size_t first_ = 0;  // the oldest kept line
  size_t count_ = 0;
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
