/*
 * Plays keyframed clips as a small state machine. While enabled, the component is listed with the
 * animator system. Advance moves the current clip on by one step, poses the target objects, fires
 * the events it passed and then looks for a transition. Parameters are kept in values_ by name
 * hash, filled by Build on first use. Enter is the one way into a state: it resets the time, finds
 * the track targets and raises generation_, by which a running step notices that an event has
 * changed the state.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator_system.h"
#include "engine/core/application.h"
#include "engine/core/scene_object.h"
#include "engine/data/event.h"
#include "engine/data/type_registry.h"

namespace engine {

namespace {

// A looping clip much shorter than a frame plays at most this many passes in
// one step.
constexpr int kMaxPassesPerStep = 64;

const char* TypeWord(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Trigger:
      return "trigger";
    case AnimatorParameterType::Bool:
      return "bool";
    case AnimatorParameterType::Float:
      return "float";
    case AnimatorParameterType::Int:
      return "int";
  }
  return "?";
}

}  // namespace

void Animator::OnEnable() { AnimatorSystem::Of(App()).Add(*this); }

void Animator::OnDisable() { AnimatorSystem::Of(App()).Remove(*this); }

// warned_ keeps the texts already logged, so a problem met on every step is reported once.
void Animator::WarnOnce(const std::string& message) const {
  if (warned_.insert(message).second) App().GetLog().Warning("Animator on '" + Owner().Name() + "': " + message, this);
}

// Starts over: parameters return to their declared values, and with current_ at -1 the next
// Advance enters the default state again.
void Animator::Rebind() {
  built_ = false;
  current_ = -1;
  targets_.clear();
  Build();
}

// Reads the parameter list and checks the state machine once; problems are
// logged, and what they concern never fires.
void Animator::Build() const {
  if (built_) return;
  built_ = true;
  values_.clear();
  for (const auto& p : parameters) {
    const int hash = StringToHash(p.name);
    if (values_.count(hash)) {
      WarnOnce("parameter '" + p.name + "' is declared twice; the first one counts");
      continue;
    }
    Value v;
    v.type = p.type;
    v.name = p.name;
    // Declared values are normalised by type: a bool of 5 becomes 1 and an int of 2.6 becomes 3. A
    // trigger's declared value is not read.
    if (p.type == AnimatorParameterType::Bool) v.number = p.value != 0.0f ? 1.0f : 0.0f;
    if (p.type == AnimatorParameterType::Int) v.number = std::round(p.value);
    if (p.type == AnimatorParameterType::Float) v.number = p.value;
    values_.emplace(hash, std::move(v));
  }
  // Keys in time order, whatever order the file gives them in.
  auto& self = const_cast<Animator&>(*this);
  // The stable sort keeps keys of equal time in file order, which allows a jump: with keys at 0,
  // 1, 1 and 2, time 1 reads the second of the pair.
  for (auto& s : self.states)
    for (auto& t : s.clip.tracks)
      std::stable_sort(t.keys.begin(), t.keys.end(),
                       [](const AnimationKey& a, const AnimationKey& b) { return a.time < b.time; });

  if (!defaultState.empty() && StateIndex(defaultState) < 0) WarnOnce("no default state '" + defaultState + "'");
  for (const auto& t : transitions) {
    if (t.from != "*" && StateIndex(t.from) < 0) WarnOnce("a transition leaves from an unknown state '" + t.from + "'");
    if (StateIndex(t.to) < 0) WarnOnce("a transition goes to an unknown state '" + t.to + "'");
    // ConditionsHold refuses such a transition, which would otherwise fire on every step.
    if (t.conditions.empty() && !t.hasExitTime)
      WarnOnce("the transition from '" + t.from + "' to '" + t.to + "' has neither conditions nor an exit time");
    for (const auto& c : t.conditions) {
      auto it = values_.find(StringToHash(c.parameter));
      if (it == values_.end()) {
        WarnOnce("a transition tests an unknown parameter '" + c.parameter + "'");
        continue;
      }
      const AnimatorParameterType type = it->second.type;
      const bool ok = c.mode == ConditionMode::Trigger ? type == AnimatorParameterType::Trigger
                      : c.mode == ConditionMode::If || c.mode == ConditionMode::IfNot
                          ? type == AnimatorParameterType::Bool
                          : type == AnimatorParameterType::Float || type == AnimatorParameterType::Int;
      if (!ok)
        WarnOnce(std::string("condition '") + std::string(EnumToString(c.mode)) + "' cannot test the " +
                 TypeWord(type) + " parameter '" + c.parameter + "'");
    }
  }
  const auto& registry = TypeRegistry::Of(App());
  for (const auto& s : states)
    for (const auto& e : s.clip.events) {
      // The registry can tell only whether the type and operation exist. Whether the object
      // carries the component shows when CallEvent runs.
      const TypeInfo* info = registry.Find(e.component);
      if (!info || info->Kind() != TypeKind::Component)
        WarnOnce("an event of state '" + s.name + "' names an unknown component type '" + e.component + "'");
      else if (!info->FindOperation(e.operation))
        WarnOnce("an event of state '" + s.name + "': " + e.component + " has no operation '" + e.operation + "'");
    }
}

// Building first lets callers set parameters before the first Advance. An unknown hash or wrong
// type gives null, on which setters do nothing and getters return false or 0. The pointer leads
// into values_, so don't keep it across a Rebind.
Animator::Value* Animator::Find(int hash, AnimatorParameterType type) const {
  Build();
  auto it = values_.find(hash);
  if (it == values_.end()) {
    WarnOnce("no parameter with hash " + std::to_string(hash));
    return nullptr;
  }
  if (it->second.type != type) {
    WarnOnce("parameter '" + it->second.name + "' is a " + TypeWord(it->second.type) + ", not a " + TypeWord(type));
    return nullptr;
  }
  return &it->second;
}

// The trigger stays set until a transition testing it is taken, or ResetTrigger or Rebind clears
// it. Setting it twice counts once.
void Animator::SetTrigger(int hash) {
  if (Value* v = Find(hash, AnimatorParameterType::Trigger)) v->trigger = true;
}
void Animator::ResetTrigger(int hash) {
  if (Value* v = Find(hash, AnimatorParameterType::Trigger)) v->trigger = false;
}
void Animator::SetBool(int hash, bool value) {
  if (Value* v = Find(hash, AnimatorParameterType::Bool)) v->number = value ? 1.0f : 0.0f;
}
void Animator::SetFloat(int hash, float value) {
  if (Value* v = Find(hash, AnimatorParameterType::Float)) v->number = value;
}
// Kept as a float, which is exact for whole numbers up to 16,777,216 in size.
void Animator::SetInteger(int hash, int value) {
  if (Value* v = Find(hash, AnimatorParameterType::Int)) v->number = static_cast<float>(value);
}
bool Animator::GetTrigger(int hash) const {
  const Value* v = Find(hash, AnimatorParameterType::Trigger);
  return v && v->trigger;
}
bool Animator::GetBool(int hash) const {
  const Value* v = Find(hash, AnimatorParameterType::Bool);
  return v && v->number != 0.0f;
}
float Animator::GetFloat(int hash) const {
  const Value* v = Find(hash, AnimatorParameterType::Float);
  return v ? v->number : 0.0f;
}
int Animator::GetInteger(int hash) const {
  const Value* v = Find(hash, AnimatorParameterType::Int);
  return v ? static_cast<int>(v->number) : 0;
}

// The first match wins, so state names need to be unique for each state to be reachable.
int Animator::StateIndex(std::string_view name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

const std::string& Animator::CurrentStateName() const {
  static const std::string kNone;
  return current_ >= 0 && current_ < static_cast<int>(states.size()) ? states[current_].name : kNone;
}

// Passes done plus the share of the current one: two passes and 0.5 s into a 2 s clip give 2.25. A
// clip of no length counts as finished.
float Animator::NormalizedTime() const {
  if (current_ < 0) return 0.0f;
  const float len = states[current_].clip.Length();
  if (len <= 0.0f) return 1.0f;
  return static_cast<float>(passes_) + stateTime_ / len;
}

// Restarts the state even when it is already playing, and shows its first pose at once.
bool Animator::Play(std::string_view state) {
  Build();
  const int i = StateIndex(state);
  if (i < 0) {
    WarnOnce("no state '" + std::string(state) + "' to play");
    return false;
  }
  Enter(i);
  return true;
}

void Animator::Enter(int state) {
  current_ = state;
  stateTime_ = 0.0f;
  passes_ = 0;
  // Nothing of this pass has played yet, so events at time 0 are still due.
  freshPass_ = true;
  // Raised even when the same state is entered again, so a FireEvents loop further up the stack
  // knows to stop.
  ++generation_;
  targets_.clear();
  // One entry per track, empty when the path leads nowhere, so that targets_ and tracks share
  // their index in Sample.
  for (const auto& track : states[state].clip.tracks) {
    Transform* t = &GetTransform();
    std::string_view rest = track.path;
    // Goes down one name at a time: "Body/Head" finds Body, then Head below it. An empty path
    // stays on the animator's own object.
    while (t && !rest.empty()) {
      const size_t slash = rest.find('/');
      const std::string_view name = rest.substr(0, slash);
      if (!name.empty()) t = t->Find(name);
      rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    }
    if (!t) WarnOnce("state '" + states[state].name + "' animates '" + track.path + "', which is not below it");
    targets_.push_back(t ? Ref<SceneObject>(&t->Owner()) : Ref<SceneObject>());
  }
  // Transitions are checked after the step's pose is set, so without this the old state's pose
  // would remain until the next step.
  Sample(0.0f);
}

void Animator::Sample(float time) {
  const auto& tracks = states[current_].clip.tracks;
  for (size_t i = 0; i < tracks.size() && i < targets_.size(); ++i) {
    SceneObject* o = targets_[i].Get();
    const AnimationTrack& track = tracks[i];
    if (!o || track.keys.empty()) continue;
    const Vec3 v = track.Sample(time);
    Transform& t = o->GetTransform();
    switch (track.property) {
      case AnimatedProperty::Position:
        t.SetLocalPosition(v);
        break;
      case AnimatedProperty::Rotation:
        t.SetLocalRotation(Euler(v));
        break;
      case AnimatedProperty::Scale:
        t.SetLocalScale(v);
        break;
      case AnimatedProperty::Active: {
        // Active tracks are never blended, so v.x is one key's own value.
        const bool on = v.x >= 0.5f;
        if (o->ActiveSelf() != on) o->SetActive(on);
        break;
      }
    }
  }
}

// Events at times in (from, to], and at `from` itself when includeFrom.
bool Animator::FireEvents(float from, float to, bool includeFrom) {
  const int generation = generation_;
  const auto& events = states[current_].clip.events;
  // Copied: an event may change the settings.
  std::vector<AnimationEvent> due;
  // Leaving out the start lets steps meet without firing twice: an event at 0.5 fires in the step
  // from 0.4 to 0.5, not in the one from 0.5 on.
  for (const auto& e : events)
    if ((e.time > from || (includeFrom && e.time == from)) && e.time <= to) due.push_back(e);
  std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
  for (const auto& e : due) {
    CallEvent(e);
    // The remaining events belong to a state that was left or restarted, or the animator is gone;
    // false tells Advance to stop as well.
    if (generation_ != generation || !IsAlive()) return false;
  }
  return true;
}

void Animator::CallEvent(const AnimationEvent& event) {
  Component* target = Owner().FindComponentByTypeName(event.component);
  if (!target) {
    WarnOnce("an animation event calls " + event.component + "." + event.operation + ", but the object has no " +
             event.component);
    return;
  }
  const TypeInfo* info = TypeRegistry::InfoOf(*target);
  const OperationInfo* op = info ? info->FindOperation(event.operation) : nullptr;
  if (!op) return;  // reported when the animator was set up
  if (op->argument) {
    WarnOnce("an animation event calls " + event.component + "." + event.operation +
             ", which takes an argument; animation events pass none");
    return;
  }
  EventHandler handler;
  if (!detail::MakeHandler(*target, event.operation, nullptr, handler)) return;
  detail::CallHandler(handler, nullptr, nullptr);
}

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  if (t.conditions.empty() && !t.hasExitTime) return false;
  for (const auto& c : t.conditions) {
    auto it = values_.find(StringToHash(c.parameter));
    // An unknown parameter blocks the whole transition, whatever the other conditions say.
    if (it == values_.end()) return false;
    const Value& v = it->second;
    bool holds = false;
    switch (c.mode) {
      case ConditionMode::Trigger:
        // Only tested here. CheckTransitions clears it once the whole transition is certain, so a
        // failing one does not use it up.
        holds = v.type == AnimatorParameterType::Trigger && v.trigger;
        break;
      case ConditionMode::If:
        holds = v.type == AnimatorParameterType::Bool && v.number != 0.0f;
        break;
      case ConditionMode::IfNot:
        holds = v.type == AnimatorParameterType::Bool && v.number == 0.0f;
        break;
      case ConditionMode::Greater:
        holds = v.number > c.threshold;
        break;
      case ConditionMode::Less:
        holds = v.number < c.threshold;
        break;
      case ConditionMode::Equals:
        holds = v.number == c.threshold;
        break;
      case ConditionMode::NotEqual:
        holds = v.number != c.threshold;
        break;
    }
    if (!holds) return false;
  }
  // Exit time counts in passes: 0.75 is three quarters through the first, 2 is after two loops.
  // Once reached, it stays fulfilled in later passes.
  if (t.hasExitTime && NormalizedTime() < t.exitTime) return false;
  return true;
}

// Transitions from any state come first, then those of the current state, each
// in file order. One transition at most per step; an any-state transition does
// not restart the state it would go to when that state is already playing.
bool Animator::CheckTransitions() {
  for (int pass = 0; pass < 2; ++pass)
    for (const auto& t : transitions) {
      const bool any = t.from == "*";
      // Pass 0 takes only "*" transitions, pass 1 only those leaving the current state by name.
      if (pass == 0 ? !any : (any || t.from != states[current_].name)) continue;
      const int to = StateIndex(t.to);
      if (to < 0 || (any && to == current_) || !ConditionsHold(t)) continue;
      // One SetTrigger drives one transition. Clearing comes before Enter, and only for the
      // triggers this transition tests.
      for (const auto& c : t.conditions)
        if (c.mode == ConditionMode::Trigger)
          if (auto it = values_.find(StringToHash(c.parameter)); it != values_.end()) it->second.trigger = false;
      Enter(to);
      return true;
    }
  return false;
}

void Animator::Advance(float dt) {
  Build();
  if (states.empty()) return;
  if (current_ < 0) {
    // An unknown default name gives -1, which max turns into the first state.
    const int first = defaultState.empty() ? 0 : std::max(0, StateIndex(defaultState));
    Enter(first);
  }
  const AnimationClip& clip = states[current_].clip;
  const float len = clip.Length();
  // A negative product holds the clip still rather than playing it backwards; transitions are
  // still checked.
  const float step = std::max(0.0f, dt * speed * states[current_].speed);
  float from = stateTime_;
  float to = from + step;
  bool fresh = freshPass_;
  bool stayed = true;
  if (clip.loop && len > 0.0f) {
    int passes = 0;
    // With length 1, from 0.9 and a step of 1.3, to is 2.2: the loop plays 0.9 to 1 and one full
    // pass, and leaves 0 to 0.2 for the code below.
    while (to >= len && stayed && passes < kMaxPassesPerStep) {
      stateTime_ = len;
      Sample(len);  // events at the end of a pass see its last pose
      stayed = FireEvents(from, len, fresh);
      to -= len;
      from = 0.0f;
      // Each following pass includes its start, or events at time 0 would be lost at the seam.
      fresh = true;
      ++passes_;
      ++passes;
    }
    // Enter may have set a new state's time, which the old clip's must not overwrite.
    if (!stayed) return;
    // Past the pass limit, the whole passes left over are skipped with their events: length 1 and
    // to = 70.5 play 64 passes and go on at 0.5.
    if (to >= len) to = std::fmod(to, len);
  } else {
    // A finished clip rests at its end, where from equals to and no event fires again.
    to = std::min(to, len);
  }
  // Time and flag are stored before the events run, so that a Play called by an event keeps the
  // values Enter sets.
  stateTime_ = to;
  freshPass_ = false;
  Sample(to);
  // After a state change by an event, the new state's transitions wait for the next step.
  if (!FireEvents(from, to, fresh) || !IsAlive()) return;
  CheckTransitions();
}

}  // namespace engine
