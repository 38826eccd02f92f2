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
  const auto index = static_cast<size_t>(level);
  ++levelCounts_[index];
  auto counted = messageCounts_.find(entry.message);
  if (counted == messageCounts_.end()) counted = messageCounts_.emplace(entry.message, LevelCounts{}).first;
  ++counted->second[index];
  entries_.push_back(std::move(entry));
  if (entries_.size() > kKeptLines) entries_.pop_front();
}

void Log::Clear() {
  entries_.clear();
  recent_.clear();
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
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type->name(), nullptr, nullptr, &status),
                                                std::free);
    return std::string("an exception of type ") + (status == 0 && name ? name.get() : type->name());
  }
}

size_t Log::Count(LogLevel level) const { return levelCounts_[static_cast<size_t>(level)]; }

}  // namespace engine
