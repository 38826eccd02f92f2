#pragma once
// Reading the trace the game writes with --trace: one JSON object per published message.

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace testing_support {

// Every line of the trace file, in order ({"frame", "time", "event", ...the event's fields}).
inline std::vector<nlohmann::json> ReadTrace(const std::string& traceFile) {
  std::vector<nlohmann::json> lines;
  std::ifstream in(traceFile);
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

}  // namespace testing_support
