#pragma once
// Whether the records of this run reach the preference store. A save that fails (a full
// disk, a store that refuses writes) is logged once, when saving starts to fail, and the game
// plays on with its records held in memory; every later save point tries again, and the
// first save that succeeds clears the state. The save notice shows the state to the player.
//
//   OhcSaveStatus::Of(app).Run(app, this, [&] { OrvEnumPrefsExt::SetObject(key, record); });

#include <functional>
#include <string>

#include "engine/core/application.h"

class OhcSaveStatus {
 public:
  static OhcSaveStatus& Of(engine::Application& app) { return app.State<OhcSaveStatus>(); }

  // Runs `save`; true when it returned. An error it raises is kept, logged (with `context`)
  // only when saving was not already failing, and not passed on.
  bool Run(engine::Application& app, const engine::Object* context, const std::function<void()>& save);

  // True from a failed save until the next one that succeeds.
  bool Failing() const { return failing_; }
  // What the last failed save reported; empty while saving works.
  const std::string& LastError() const { return lastError_; }

 private:
  bool failing_ = false;
  std::string lastError_;
};
