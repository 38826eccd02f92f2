/*
 * Checks FitScreen against a 540 by 960 table: wider windows are used whole, taller ones get equal
 * bands above and below.
 */
#include "engine/render/gl_window.h"

#include <gtest/gtest.h>

#include <tuple>

using namespace engine;

namespace {

TEST(FitScreen, KeepsTheTableWholeInAnyWindow) {
  struct Case {
    int w, h;
    ScreenArea want;
  };
  // In the last case 90 * 960 / 540 = 160 high, leaving (1000 - 160) / 2 = 420.
  for (const Case c : {Case{540, 960, {0, 0, 540, 960}}, Case{1280, 720, {0, 0, 1280, 720}},
                       Case{540, 1200, {0, 120, 540, 960}}, Case{90, 1000, {0, 420, 90, 160}}}) {
    const ScreenArea a = FitScreen(c.w, c.h, 540, 960);
    EXPECT_EQ(std::tie(a.x, a.y, a.width, a.height), std::tie(c.want.x, c.want.y, c.want.width, c.want.height))
        << c.w << "x" << c.h;
  }
}

}  // namespace
