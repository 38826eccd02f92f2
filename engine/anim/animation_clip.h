#pragma once
// Animation clips: keyframed tracks that move, turn, scale and show or hide
// scene objects below an animator, and events that call an operation at a clip
// time. Clips are plain settings, written inline in an animator's states.
//
//   {"length": 1, "loop": false,
//    "tracks": [{"path": "Body", "property": "Scale", "ease": "InOut",
//                "keys": [{"time": 0, "value": [1, 1, 1]}, {"time": 1, "value":
//                [0, 0, 0]}]},
//               {"path": "", "property": "Active", "keys": [{"time": 1,
//               "value": false}]}],
//    "events": [{"time": 1, "component": "Chibi", "operation": "OnDied"}]}

#include <string>
#include <vector>

#include "engine/data/setting_codec.h"
#include "engine/data/type_builder.h"
#include "engine/math/math.h"

namespace engine {

enum class AnimatedProperty { Position, Rotation, Scale, Active };
// How a track moves between two keys: straight, eased in and out, or holding
// the earlier key.
enum class KeyEase { Linear, InOut, Step };

}  // namespace engine

ENGINE_ENUM_MEMBERS(engine::AnimatedProperty, Position, Rotation, Scale, Active)
ENGINE_ENUM_MEMBERS(engine::KeyEase, Linear, InOut, Step)

namespace engine {

// One key of a track. Position and Scale take [x, y, z], Rotation Euler degrees
// [x, y, z], Active true or false (kept as 1 or 0 in value.x).
struct AnimationKey {
  float time = 0.0f;
  Vec3 value{0.0f};
};

template <>
struct SettingCodec<AnimationKey> : PlainCopy<AnimationKey> {
  static void Read(const Json& j, AnimationKey& out, ReadContext& ctx);
};

struct AnimationTrack {
  std::string path;  // child names from the animator's object, "/" between
                     // levels; "" = the object
  AnimatedProperty property = AnimatedProperty::Position;
  KeyEase ease = KeyEase::Linear;
  std::vector<AnimationKey> keys;  // in time order

  // The track's value at `time`: the first key's before it, the last key's
  // after it.
  Vec3 Sample(float time) const;

  static void Reflect(TypeBuilder<AnimationTrack>& t) {
    t.Field("path", &AnimationTrack::path)
        .Field("property", &AnimationTrack::property)
        .Field("ease", &AnimationTrack::ease)
        .Field("keys", &AnimationTrack::keys);
  }
};

// Calls `operation` (no argument) of the `component` type on the animator's
// object.
struct AnimationEvent {
  float time = 0.0f;
  std::string component;
  std::string operation;

  static void Reflect(TypeBuilder<AnimationEvent>& t) {
    t.Field("time", &AnimationEvent::time)
        .Field("component", &AnimationEvent::component)
        .Field("operation", &AnimationEvent::operation);
  }
};

struct AnimationClip {
  float length = -1.0f;  // seconds; a negative length means "up to the last key or event"
  bool loop = false;
  std::vector<AnimationTrack> tracks;
  std::vector<AnimationEvent> events;

  float Length() const;

  static void Reflect(TypeBuilder<AnimationClip>& t) {
    t.Field("length", &AnimationClip::length)
        .Field("loop", &AnimationClip::loop)
        .Field("tracks", &AnimationClip::tracks)
        .Field("events", &AnimationClip::events);
  }
};

}  // namespace engine
