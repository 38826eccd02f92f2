/*
 * Turns each publication the broker reports to its observer into one JSON line in a file and
 * counts the lines, from construction until destruction.
 */
#include "app/trace.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace app {

TraceWriter::TraceWriter(engine::Application& app, const std::string& path) : app_(app), out_(path) {
  if (!out_) throw std::runtime_error("cannot write the trace file '" + path + "'");
  app_.Broker().SetObserver([this](const engine::PublishedEvent& e) {
    nlohmann::ordered_json line;
    line["frame"] = app_.GetTime().frameCount;
    line["time"] = std::round(app_.GetTime().time * 1e6) / 1e6;  // summed frame times, without the dust
    line["event"] = e.name;
    if (e.writeFields) e.writeFields(e.event, line);
    out_ << line.dump() << '\n';
    ++lines_;
  });
}

TraceWriter::~TraceWriter() {
  // Comes first: the observer captures this and must not run once the members are gone.
  app_.Broker().SetObserver(nullptr);
  out_.flush();
}

}  // namespace app
