#pragma once
// Writes every message-bus publication as one JSON line:
//   {"frame":12,"time":0.2,"event":"OhcLevelEvents.OnLoad","LevelScene":{...}}

#include <fstream>
#include <string>

#include "engine/core/application.h"

namespace app {

class TraceWriter {
 public:
  // Throws std::runtime_error when the file cannot be written.
  TraceWriter(engine::Application& app, const std::string& path);
  ~TraceWriter();
  size_t Lines() const { return lines_; }

 private:
  engine::Application& app_;
  std::ofstream out_;
  size_t lines_ = 0;
};

}  // namespace app
