#include "engine/core/log.h"

#include <algorithm>
#include <iostream>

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
std::string ContextName(const Object* context) {
  if (!context) return {};
  if (auto* c = dynamic_cast<const Component*>(context)) return c->Owner().Name() + " (" + c->TypeName() + ")";
  if (auto* o = dynamic_cast<const SceneObject*>(context)) return o->Name();
  return {};
}
}  // namespace

void Log::Write(LogLevel level, std::string_view message, const Object* context) {
  LogEntry entry{level, std::string(message), ContextName(context)};
  if (echo_ && level >= echoLevel_) {
    std::cerr << LevelName(level) << ": " << entry.message;
    if (!entry.context.empty()) std::cerr << " [" << entry.context << "]";
    std::cerr << '\n';
  }
  if (sink_) sink_(entry);
  recent_.push_back(entry);
  if (recent_.size() > kRecentLines) recent_.pop_front();
  ++written_;
  entries_.push_back(std::move(entry));
}

size_t Log::Count(LogLevel level, std::string_view message) const {
  return static_cast<size_t>(std::count_if(
      entries_.begin(), entries_.end(), [&](const LogEntry& e) { return e.level == level && e.message == message; }));
}

size_t Log::Count(LogLevel level) const {
  return static_cast<size_t>(
      std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) { return e.level == level; }));
}

}  // namespace engine
