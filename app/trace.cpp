#include "app/trace.h"

#include <stdexcept>

namespace app {

TraceWriter::TraceWriter(engine::Application& app, const std::string& path) : app_(app), out_(path) {
  if (!out_) throw std::runtime_error("cannot write the trace file '" + path + "'");
  app_.Broker().SetObserver([this](const engine::PublishedEvent& e) {
    nlohmann::ordered_json line;
    line["frame"] = app_.GetTime().frameCount;
    line["time"] = app_.GetTime().time;
    line["event"] = e.name;
    if (e.writeFields) e.writeFields(e.event, line);
    out_ << line.dump() << '\n';
    ++lines_;
  });
}

TraceWriter::~TraceWriter() {
  app_.Broker().SetObserver(nullptr);
  out_.flush();
}

}  // namespace app
