/*
 * Runs a save callback and turns a std::exception into remembered state, logging only when saving
 * changes between working and failing.
 */
#include "level/services/ohc_save_status.h"

#include <exception>

bool OhcSaveStatus::Run(engine::Application& app, const engine::Object* context, const std::function<void()>& save) {
  try {
    save();
  } catch (const std::exception& e) {
    lastError_ = e.what();
    if (!failing_) {
      app.GetLog().Error("Progress cannot be saved (" + lastError_ +
                             "); the game plays on and tries again at the next save and at quit",
                         context);
    }
    failing_ = true;
    return false;
  }
  // Tests the state left by the previous save, so it must run before failing_ is reset.
  if (failing_) app.GetLog().Info("Progress is saved again", context);
  failing_ = false;
  lastError_.clear();
  return true;
}
