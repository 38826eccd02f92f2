#include "engine/input/sdl/window_input.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/input/script_input.h"
#include "tests/support/test_app.h"

using namespace engine;

namespace {

SDL_Event Mouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
  }
  return e;
}

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

class WindowInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    input.SetScreenSize(200, 300);
    // A window of 100 x 200 points with a 200 x 400 pixel drawable; the screen is the band
    // from y = 50 to 350 in it.
    window.SetScreenArea(100, 200, 200, 400, 0, 50, 200, 300);
  }
  Application app{testing_support::QuietOptions()};
  Input& input = Input::Of(app);
  WindowInput& window = input.AddSource(std::make_unique<WindowInput>());
};

TEST_F(WindowInputTest, TheMouseIsTheFirstTouchInScreenPixelsFromTheBottomLeft) {
  window.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20));  // 20, 40 pixels from the top-left
  app.Frame(testing_support::kFrame);
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).fingerId, 0);  // the first finger down
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(input.GetTouch(0).position, Vec2(20, 400 - 40 - 50));

  window.Handle(Mouse(SDL_MOUSEMOTION, 30, 20));
  app.Frame(testing_support::kFrame);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(input.GetTouch(0).position, Vec2(60, 310));

  window.Handle(Mouse(SDL_MOUSEBUTTONUP, 30, 20));
  app.Frame(testing_support::kFrame);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  app.Frame(testing_support::kFrame);
  EXPECT_EQ(input.TouchCount(), 0);
}

TEST_F(WindowInputTest, FingersAreTouchesOfTheirOwn) {
  window.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 50, 100));
  window.Handle(Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.5f));
  window.Handle(Finger(SDL_FINGERDOWN, 42, 0.5f, 0.25f));
  app.Frame(testing_support::kFrame);
  ASSERT_EQ(input.TouchCount(), 3);
  EXPECT_EQ(input.GetTouch(1).fingerId, 1);
  EXPECT_EQ(input.GetTouch(1).position, Vec2(50, 150));
  EXPECT_EQ(input.GetTouch(2).fingerId, 2);
  EXPECT_EQ(input.GetTouch(2).position, Vec2(100, 250));

  // A lifted finger's id is free for the next finger.
  window.Handle(Finger(SDL_FINGERUP, 9001, 0.25f, 0.5f));
  app.Frame(testing_support::kFrame);
  window.Handle(Finger(SDL_FINGERDOWN, 7, 0.1f, 0.1f));
  app.Frame(testing_support::kFrame);
  EXPECT_NE(input.FindTouch(1), nullptr);
  EXPECT_EQ(input.FindTouch(1)->phase, TouchPhase::Began);

  // Mouse events SDL makes from touches are not a second touch.
  SDL_Event copy = Mouse(SDL_MOUSEBUTTONUP, 50, 100);
  copy.button.which = SDL_TOUCH_MOUSEID;
  window.Handle(copy);
  app.Frame(testing_support::kFrame);
  ASSERT_NE(input.FindTouch(0), nullptr);  // the mouse, down first
  EXPECT_NE(input.FindTouch(0)->phase, TouchPhase::Ended);
}

// The ids are the input's: a script's finger 0 and the mouse, held together, are two touches.
TEST_F(WindowInputTest, AScriptsFingerAndTheMouseHeldTogetherAreTwoTouches) {
  input.AddSource(std::make_unique<ScriptInput>(ScriptInput().Down(0.0, 0, 100, 100).Up(1.0, 0, 100, 100)));
  app.Frame(testing_support::kFrame);
  window.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20));
  app.Frame(testing_support::kFrame);
  ASSERT_EQ(input.TouchCount(), 2);
  EXPECT_EQ(input.GetTouch(0).fingerId, 0);
  EXPECT_EQ(input.GetTouch(0).position, Vec2(100, 100));
  EXPECT_EQ(input.GetTouch(1).fingerId, 1);
  EXPECT_EQ(input.GetTouch(1).position, Vec2(20, 310));

  // The mouse's moves move its own touch only, and its release ends only it.
  window.Handle(Mouse(SDL_MOUSEMOTION, 30, 20));
  app.Frame(testing_support::kFrame);
  EXPECT_EQ(input.FindTouch(0)->phase, TouchPhase::Stationary);
  EXPECT_EQ(input.FindTouch(1)->phase, TouchPhase::Moved);
  window.Handle(Mouse(SDL_MOUSEBUTTONUP, 30, 20));
  app.Frame(testing_support::kFrame);
  EXPECT_EQ(input.FindTouch(0)->phase, TouchPhase::Stationary);
  EXPECT_EQ(input.FindTouch(1)->phase, TouchPhase::Ended);
}

SDL_Event KeyEvent(Uint32 type, SDL_Scancode code, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = code;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

TEST_F(WindowInputTest, KeysByTheirPlaceAndTheWheelReachTheInput) {
  window.Handle(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_GRAVE));
  window.Handle(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_GRAVE, true));  // held down: the system repeats it
  window.Handle(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_Q));
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = 2;
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  window.Handle(wheel);
  app.Frame(testing_support::kFrame);
  EXPECT_TRUE(input.GetKeyDown(Key::Backquote));
  EXPECT_TRUE(input.GetKeyDown(Key::Q));
  EXPECT_EQ(input.MouseScrollDelta(), Vec2(0, -2));
  window.Handle(KeyEvent(SDL_KEYUP, SDL_SCANCODE_GRAVE));
  app.Frame(testing_support::kFrame);
  EXPECT_TRUE(input.GetKeyUp(Key::Backquote));
  EXPECT_TRUE(input.GetKey(Key::Q));

  // A window that loses focus lets go of the keys it held.
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  window.Handle(focus);
  app.Frame(testing_support::kFrame);
  EXPECT_TRUE(input.GetKeyUp(Key::Q));
  EXPECT_FALSE(input.GetKey(Key::Q));
}

}  // namespace
