/*
 * Keeps the latest log lines in a ring of reused entries and counts what was written by level and
 * by exact message text. Write carries a line through it all: into the ring, to standard error if
 * the level is high enough, into the counts, then to the sink. The counts are held apart from the
 * ring, so they still include lines that the ring has overwritten. DescribeException stands alone
 * and turns a caught exception into text for such a line.
 */
#include "engine/core/log.h"

#include <cxxabi.h>

#include <cstdlib>
#include <iostream>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"

namespace engine {

std::string_view Log::LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "info";
}

namespace {
// Writes "Scene object name (ComponentType)", or nothing, into `out`, keeping its room.
void WriteContextName(const Object* context, std::string& out) {
  out.clear();
  if (!context) return;
  // A component is named through its owner; an object that is neither a component nor a scene
  // object leaves the text empty.
  if (auto* c = dynamic_cast<const Component*>(context)) {
    out.append(c->Owner().Name()).append(" (").append(c->TypeName()).append(")");
  } else if (auto* o = dynamic_cast<const SceneObject*>(context)) {
    out.append(o->Name());
  }
}
}  // namespace

Log::Log() : ring_(kKeptLines) {
  for (LogEntry& e : ring_) {
    e.level = LogLevel::Info;
    e.message.reserve(kLineRoom);
    e.context.reserve(kLineRoom);
  }
}

void Log::Write(LogLevel level, std::string_view message, const Object* context) {
  // The next slot of the ring: a free one, else the oldest line's. Assigning keeps its room.
  LogEntry& entry = ring_[(first_ + count_) % kKeptLines];
  // Once the ring is full, the slot just chosen is the oldest line's, so the start moves on: with
  // first_ 0 and count_ 1000 the slot is 0 and first_ becomes 1.
  if (count_ < kKeptLines) {
    ++count_;
  } else {
    first_ = (first_ + 1) % kKeptLines;
  }
  entry.level = level;
  entry.message.assign(message);
  WriteContextName(context, entry.context);
  if (echo_ && level >= echoLevel_) {
    std::cerr << LevelName(level) << ": " << entry.message;
    if (!entry.context.empty()) std::cerr << " [" << entry.context << "]";
    std::cerr << '\n';
  }
  ++written_;
  const auto index = static_cast<size_t>(level);
  ++levelCounts_[index];
  auto counted = messageCounts_.find(entry.message);
  if (counted == messageCounts_.end()) counted = messageCounts_.emplace(entry.message, LevelCounts{}).first;
  ++counted->second[index];
  // Comes last, so a sink that reads the log finds this line already kept and counted. The entry
  // is a ring slot that later lines reuse.
  if (sink_) sink_(entry);
}

// The entries keep their old text and room; with count_ at 0 no view reaches them.
void Log::Clear() {
  first_ = 0;
  count_ = 0;
  levelCounts_ = {};
  messageCounts_.clear();
}

size_t Log::Count(LogLevel level, std::string_view message) const {
  const auto counted = messageCounts_.find(message);
  return counted == messageCounts_.end() ? 0 : counted->second[static_cast<size_t>(level)];
}

std::string DescribeException(const std::exception_ptr& error) {
  if (!error) return "no exception";
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    const std::type_info* type = abi::__cxa_current_exception_type();
    if (!type) return "an exception of unknown type";
    int status = 0;
    // The demangled name is allocated with malloc, hence std::free. If demangling fails, the raw
    // type name is used.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type->name(), nullptr, nullptr, &status),
                                                std::free);
    return std::string("an exception of type ") + (status == 0 && name ? name.get() : type->name());
  }
}

size_t Log::Count(LogLevel level) const { return levelCounts_[static_cast<size_t>(level)]; }

}  // namespace engine
