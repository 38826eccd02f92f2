#pragma once
// The animator: a state machine of animation clips on a scene object, driven by
// named parameters. Code addresses parameters by the hash of their name:
//
//   const int die = engine::Animator::StringToHash("Die");   // once, e.g. in a
//   constructor animator.SetTrigger(die);
//
// A state plays its clip; a transition leaves a state (or any state) when all
// its conditions hold and, with an exit time, once the state has played that
// far. A trigger stays set until a transition that tests it fires, which
// consumes it. Animators advance on game time after the LateUpdate hooks (see
// docs/architecture.md), so a parameter set anywhere in the frame's hooks takes
// effect in the same frame. No blending: a transition switches at once.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/data/type_builder.h"

namespace engine {

class SceneObject;

enum class AnimatorParameterType { Trigger, Bool, Float, Int };
// Trigger and If: the trigger is set / the bool is true; IfNot: the bool is
// false; Greater, Less, Equals, NotEqual: a float or int against `threshold`.
enum class ConditionMode { Trigger, If, IfNot, Greater, Less, Equals, NotEqual };

}  // namespace engine

ENGINE_ENUM_MEMBERS(engine::AnimatorParameterType, Trigger, Bool, Float, Int)
ENGINE_ENUM_MEMBERS(engine::ConditionMode, Trigger, If, IfNot, Greater, Less, Equals, NotEqual)

namespace engine {

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Trigger;
  float value = 0.0f;  // starting value: a number; for a bool, non-zero is true

  static void Reflect(TypeBuilder<AnimatorParameter>& t) {
    t.Field("name", &AnimatorParameter::name)
        .Field("type", &AnimatorParameter::type)
        .Field("value", &AnimatorParameter::value);
  }
};

struct AnimatorCondition {
  std::string parameter;
  ConditionMode mode = ConditionMode::Trigger;
  float threshold = 0.0f;

  static void Reflect(TypeBuilder<AnimatorCondition>& t) {
    t.Field("parameter", &AnimatorCondition::parameter)
        .Field("mode", &AnimatorCondition::mode)
        .Field("threshold", &AnimatorCondition::threshold);
  }
};

struct AnimatorState {
  std::string name;
  float speed = 1.0f;
  AnimationClip clip;

  static void Reflect(TypeBuilder<AnimatorState>& t) {
    t.Field("name", &AnimatorState::name).Field("speed", &AnimatorState::speed).Field("clip", &AnimatorState::clip);
  }
};

struct AnimatorTransition {
  std::string from;  // a state name, or "*" for any state
  std::string to;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1.0f;  // in passes of the clip: 1 = at its end, 0.5 = half way

  static void Reflect(TypeBuilder<AnimatorTransition>& t) {
    t.Field("from", &AnimatorTransition::from)
        .Field("to", &AnimatorTransition::to)
        .Field("conditions", &AnimatorTransition::conditions)
        .Field("hasExitTime", &AnimatorTransition::hasExitTime)
        .Field("exitTime", &AnimatorTransition::exitTime);
  }
};

class Animator : public Component {
 public:
  // 32-bit FNV-1a of the name's bytes, as a signed int. The same name always
  // gives the same hash, on every platform and run.
  static constexpr int StringToHash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) {
      h ^= static_cast<uint8_t>(c);
      h *= 16777619u;
    }
    return static_cast<int>(h);
  }

  // Setters and getters warn (once per name) about a parameter this animator
  // does not have, or one of another type, and then do nothing / give the
  // type's zero.
  void SetTrigger(int hash);
  void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
  void ResetTrigger(int hash);
  void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
  void SetBool(int hash, bool value);
  void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
  void SetFloat(int hash, float value);
  void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
  void SetInteger(int hash, int value);
  void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
  bool GetTrigger(int hash) const;  // still set, not yet consumed
  bool GetBool(int hash) const;
  bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
  float GetFloat(int hash) const;
  float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
  int GetInteger(int hash) const;
  int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
  bool HasParameter(int hash) const { return values_.count(hash) != 0; }

  // Switches to a state at once, its clip from the start; false when there is
  // no such state.
  bool Play(std::string_view state);
  // The current state's name ("" before the first frame or without states) and
  // how far its clip has played, in seconds and in passes (1 = one full pass).
  const std::string& CurrentStateName() const;
  bool IsInState(std::string_view state) const { return CurrentStateName() == state; }
  float StateTime() const { return stateTime_; }
  float NormalizedTime() const;

  // After changing the settings from code: reads the parameters again (values
  // back to their starting ones) and starts over from the default state.
  void Rebind();

  // Advances the state machine by `dt` seconds of game time (the frame step
  // calls it).
  void Advance(float dt);

  // Settings; a designer writes them in the scene file.
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::string defaultState;  // "" = the first state
  std::vector<AnimatorTransition> transitions;
  float speed = 1.0f;

  static void Reflect(TypeBuilder<Animator>& t) {
    t.Field("parameters", &Animator::parameters)
        .Field("states", &Animator::states)
        .Field("defaultState", &Animator::defaultState)
        .Field("transitions", &Animator::transitions)
        .Field("speed", &Animator::speed)
        .Operation("SetTrigger",
                   &Animator::SetTriggerByName);  // a trigger by name, from a
                                                  // wired event
  }

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Value {
    AnimatorParameterType type = AnimatorParameterType::Trigger;
    float number = 0.0f;  // float, int and bool (0 / 1) values
    bool trigger = false;
    std::string name;
  };

  void SetTriggerByName(const std::string& name) { SetTrigger(StringToHash(name)); }
  void Build() const;
  Value* Find(int hash, AnimatorParameterType type) const;
  void WarnOnce(const std::string& message) const;
  void Enter(int state);
  void Sample(float time);
  // False when an event switched the state.
  bool FireEvents(float from, float to, bool includeFrom);
  void CallEvent(const AnimationEvent& event);
  bool ConditionsHold(const AnimatorTransition& t) const;
  bool CheckTransitions();
  int StateIndex(std::string_view name) const;

  mutable std::unordered_map<int, Value> values_;
  mutable std::unordered_set<std::string> warned_;
  std::vector<Ref<SceneObject>> targets_;  // per track of the current state's clip
  int current_ = -1;
  float stateTime_ = 0.0f;  // seconds into the current pass
  int passes_ = 0;          // full passes completed (looping clips)
  bool freshPass_ = true;   // events at the very start of the pass are still due
  int generation_ = 0;      // counts state entries
  mutable bool built_ = false;
};

}  // namespace engine
