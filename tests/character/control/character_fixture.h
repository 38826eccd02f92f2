#pragma once
// A headless application with a 540 x 960 screen, the character kit's types, settings assets written to a
// temporary assets folder, a joystick pad in the middle of the screen and helpers to build a character
// and to drag on the pad.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "character/character_types.h"
#include "engine/anim/anim_types.h"
#include "engine/anim/animator.h"
#include "engine/core/application.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/data/resources.h"
#include "engine/data/type_registry.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_types.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_app.h"

namespace character_test {

using namespace engine;
using testing_support::kFrame;

class CharacterFixture : public ::testing::Test {
 protected:
  Application app{testing_support::QuietOptions()};
  bool registered = (RegisterUiTypes(TypeRegistry::Of(app)), RegisterAnimTypes(TypeRegistry::Of(app)),
                     RegisterCharacterTypes(TypeRegistry::Of(app)), true);
  testing_support::TempDir assets;
  Scene& scene = app.Scenes().CreateScene("Character");
  Input& input = Input::Of(app);
  // A 200 x 200 pad with range 100 and no dead zone, centred on the screen (270, 480).
  const Vec2 padCentre{270, 480};

  CharacterFixture() { Resources::Of(app).SetAssetDir(assets.Path()); }

  // Writes resources/<name>.json and loads it.
  template <class T>
  T& Asset(const std::string& name, const std::string& json) {
    std::filesystem::create_directories(assets.Path() / "resources");
    std::ofstream(assets.File("resources/" + name + ".json")) << json;
    return Resources::Of(app).Load<T>("resources/" + name + ".json");
  }

  Joystick& MakePad() {
    SceneObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    SceneObject& pad = scene.CreateObject("Pad", &canvas.GetTransform());
    pad.AddComponent<RectTransform>().sizeDelta = {200, 200};
    Joystick& joystick = pad.AddComponent<Joystick>();
    joystick.handleRange = 100.0f;
    joystick.deadZone = 0.0f;
    return joystick;
  }

  // An animator with a float "MoveSpeed" (or the given name) and the six triggers of the default names.
  Animator& MakeAnimator(SceneObject& object, const std::string& moveSpeed = "MoveSpeed") {
    Animator& animator = object.AddComponent<Animator>();
    animator.parameters.push_back({moveSpeed, AnimatorParameterType::Float, 0.0f});
    for (const char* trigger : {"Idle", "DeathBackward", "DeathForward", "FightIdle", "Jump", "JoyfulJump"})
      animator.parameters.push_back({trigger, AnimatorParameterType::Trigger, 0.0f});
    animator.Rebind();
    return animator;
  }

  void Frame() { app.Frame(kFrame); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Puts a finger down on the pad's centre and moves it by `offset` (pad pixels): the pad then reads
  // offset / 100 on its axes.
  void Hold(Vec2 offset, int finger = 1) {
    input.Push(InputEvent::Down(finger, padCentre));
    Frame();
    input.Push(InputEvent::Move(finger, padCentre + offset));
    Frame();
  }
  void Release(int finger = 1) {
    input.Push(InputEvent::Up(finger, padCentre));
    Frame();
  }
  size_t Warnings() { return app.GetLog().Count(LogLevel::Warning); }
  size_t Errors() { return app.GetLog().Count(LogLevel::Error); }
};

inline float Yaw(const Transform& t) {
  const Vec3 f = t.Forward();
  return std::atan2(f.x, f.z) * kRadToDeg;
}

}  // namespace character_test
