#pragma once
// What the level flow has to tell the player about levels that could not be loaded, per
// application. The level load service reports a level it passed over because its scene could
// not be loaded, and the end of the road when no level of the build loads; the load notice
// shows the message, and a headless run ends with the error.
//
//   auto& status = OhcLevelLoadStatus::Of(app);
//   if (status.NoLevelLoads()) Exit(status.Error());

#include <string>

#include "engine/core/application.h"

class OhcLevelLoadStatus {
 public:
  static OhcLevelLoadStatus& Of(engine::Application& app) { return app.State<OhcLevelLoadStatus>(); }

  // A level was passed over; `message` is for the player.
  void ReportSkipped(std::string message) { message_ = std::move(message); }
  // No level of the build loads; `error` says which failed last and why.
  void ReportNoLevelLoads(std::string message, std::string error) {
    message_ = std::move(message);
    error_ = std::move(error);
    noLevelLoads_ = true;
  }
  // The player has seen the message (a level started); the end of the road is never cleared.
  void ClearMessage() {
    if (!noLevelLoads_) message_.clear();
  }

  const std::string& Message() const { return message_; }
  bool NoLevelLoads() const { return noLevelLoads_; }
  const std::string& Error() const { return error_; }

 private:
  std::string message_;
  std::string error_;
  bool noLevelLoads_ = false;
};
