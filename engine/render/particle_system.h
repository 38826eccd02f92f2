#pragma once
// A burst of round particles: Play() throws `count` particles out of the object's position at
// once; each flies at a random speed in a random direction (within `spreadAngle` degrees of the
// object's forward axis; 180 = every direction), falls with `gravity`, fades from startColor
// to endColor and shrinks from `size` to `endSize` over its `lifetime`, then is gone.
//
//   {"type": "ParticleSystem", "count": 24, "lifetime": 0.6, "speedMin": 2, "speedMax": 6,
//    "startColor": "#FFD23F", "endColor": "#FF5E5B00"}
//
// The particles live in world space: moving the object afterwards does not move them. The
// simulation runs on game time in every mode (headless too); only drawing needs a window.
// Each system draws from its own random source, seeded from the application's seed and the
// order in which systems play, so effects never change the game's own random draws.

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/math.h"

namespace engine {

struct Particle {
  Vec3 position{0.0f};
  Vec3 velocity{0.0f};
  float age = 0.0f;  // seconds
  float lifetime = 1.0f;

  float Progress() const { return lifetime > 0.0f ? age / lifetime : 1.0f; }  // 0 .. 1
};

class ParticleSystem : public Component {
 public:
  int count = 20;  // particles per burst
  float lifetime = 0.8f;
  float speedMin = 2.0f;
  float speedMax = 5.0f;
  float spreadAngle = 180.0f;
  float size = 0.25f;  // diameter in world units at the start
  float endSize = 0.05f;
  Color startColor = Color::White();
  Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
  Vec3 gravity{0.0f, -9.81f, 0.0f};
  bool playOnEnable = true;

  template <class B>
  static void Reflect(B& t) {
    t.Field("count", &ParticleSystem::count)
        .Field("lifetime", &ParticleSystem::lifetime)
        .Field("speedMin", &ParticleSystem::speedMin)
        .Field("speedMax", &ParticleSystem::speedMax)
        .Field("spreadAngle", &ParticleSystem::spreadAngle)
        .Field("size", &ParticleSystem::size)
        .Field("endSize", &ParticleSystem::endSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("endColor", &ParticleSystem::endColor)
        .Field("gravity", &ParticleSystem::gravity)
        .Field("playOnEnable", &ParticleSystem::playOnEnable)
        .Operation("Play", &ParticleSystem::Play)
        .Operation("Stop", &ParticleSystem::Stop)
        .Operation("Restart", &ParticleSystem::Restart);
  }

  // Emits a burst (adding to particles still alive).
  void Play();
  // Ends the effect at once: every particle is gone.
  void Stop();
  // Stop, then Play.
  void Restart();
  // True from Play until its last particle is gone.
  bool IsPlaying() const { return !particles_.empty(); }

  const std::vector<Particle>& Particles() const { return particles_; }
  // The colour and diameter of a particle now.
  Color ColorOf(const Particle& p) const;
  float SizeOf(const Particle& p) const;

  // Advances every particle by `dt` seconds (Update does this with the frame's game time).
  void Simulate(float dt);

  void OnEnable() override;
  void Update() override;

 private:
  uint32_t NextRandom();
  float RandomUnit();  // 0 .. 1, both ends included

  std::vector<Particle> particles_;
  uint32_t rngState_ = 0;
  bool seeded_ = false;
};

}  // namespace engine
