/*
 * Reads animation keys from JSON, samples a track at a given time and works out how long a clip
 * runs. Sampling relies on keys in time order, which the animator sets up before it plays.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>

namespace engine {

void SettingCodec<AnimationKey>::Read(const Json& j, AnimationKey& out, ReadContext& ctx) {
  static constexpr const char* kWhat = "a key {\"time\": <seconds>, \"value\": [x, y, z] or true / false}";
  if (!j.is_object()) return ctx.Expected(kWhat, j);
  for (auto it = j.begin(); it != j.end(); ++it) {
    auto at = ctx.Enter(it.key());
    if (it.key() == "time") {
      SettingCodec<float>::Read(it.value(), out.time, ctx);
    } else if (it.key() == "value") {
      if (it->is_boolean()) {
        out.value = Vec3(it->get<bool>() ? 1.0f : 0.0f);
      } else {
        SettingCodec<Vec3>::Read(it.value(), out.value, ctx);
      }
    } else {
      ctx.Error("unknown key '" + it.key() + "' in an animation key (it has \"time\" and \"value\")");
    }
  }
}

Vec3 AnimationTrack::Sample(float time) const {
  if (keys.empty()) return Vec3(0.0f);
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // The last key at or before `time`; keys are in time order.
  auto next =
      std::upper_bound(keys.begin(), keys.end(), time, [](float t, const AnimationKey& k) { return t < k.time; });
  // The early returns leave only times strictly between the first and last key, so both neighbours
  // exist.
  const AnimationKey& b = *next;
  const AnimationKey& a = *(next - 1);
  if (property == AnimatedProperty::Active || ease == KeyEase::Step) return a.value;
  const float span = b.time - a.time;
  float u = span > 0.0f ? (time - a.time) / span : 1.0f;
  // Smoothstep, flat at both keys: u = 0.25 becomes 0.0625 * 2.5 = 0.156.
  if (ease == KeyEase::InOut) u = u * u * (3.0f - 2.0f * u);
  return a.value + (b.value - a.value) * u;
}

float AnimationClip::Length() const {
  // Zero counts as a given length. A negative one is derived: last key at 1 and an event at 1.5
  // give 1.5.
  if (length >= 0.0f) return length;
  float end = 0.0f;
  for (const auto& t : tracks)
    for (const auto& k : t.keys) end = std::max(end, k.time);
  for (const auto& e : events) end = std::max(end, e.time);
  return end;
}

}  // namespace engine
