#pragma once
// The hidden window that the GL tests of a suite share, opened in SetUpTestSuite and closed in
// TearDownTestSuite:
//
//   static void SetUpTestSuite() { window_ = testing_support::OpenSuiteWindow(kWidth, kHeight, skip_); }
//   static void TearDownTestSuite() { testing_support::CloseSuiteWindow(window_); }
//   void SetUp() override { if (!window_) GTEST_SKIP() << "no offscreen GL context: " << skip_; }
//
// The GL driver keeps allocations of its own for the life of the process (and unloads the code
// that made them), which LeakSanitizer would report as the test's: from the opening to the
// closing, allocations of this thread are not counted. Every Open needs its Close.

#include <memory>
#include <string>

#include "engine/render/driver_allocations.h"
#include "engine/render/gl_window.h"

namespace testing_support {

// A hidden window without vsync; null when none can be opened here, with the reason in `why`.
inline std::unique_ptr<engine::GlWindow> OpenSuiteWindow(int width, int height, std::string& why) {
  engine::PauseLeakChecks();
  try {
    engine::WindowOptions o;
    o.visible = false;
    o.vsync = false;
    o.width = width;
    o.height = height;
    return engine::GlWindow::Open(o);
  } catch (const engine::RenderError& e) {
    why = e.what();
    return nullptr;
  }
}

// Closes the window (whatever draws into it must be gone first).
inline void CloseSuiteWindow(std::unique_ptr<engine::GlWindow>& window) {
  window.reset();
  engine::ResumeLeakChecks();
}

}  // namespace testing_support
