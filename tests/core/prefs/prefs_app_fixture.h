#pragma once
// A real application whose preference store is a SQLite file in a fresh temporary folder.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/application.h"
#include "engine/platform/prefs_store.h"

class PrefsAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "orv_prefs_test.XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    folder_ = pattern;
    app_ = MakeApp();
  }
  void TearDown() override {
    app_.reset();
    std::filesystem::remove_all(folder_);
  }

  std::string PrefsPath() const { return (folder_ / "prefs.sqlite").string(); }

  // A new application on the same file, as the next run of the game.
  std::unique_ptr<engine::Application> MakeApp() {
    engine::ApplicationOptions options;
    options.echoLog = false;
    auto app = std::make_unique<engine::Application>(options);
    app->SetPrefs(engine::OpenSqlitePrefs(PrefsPath()));
    return app;
  }

  engine::PrefsStore& Store() { return app_->Prefs(); }

  std::filesystem::path folder_;
  std::unique_ptr<engine::Application> app_;
};
