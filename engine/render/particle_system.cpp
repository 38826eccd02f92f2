/*
 * Simulates bursts of particles on the CPU and works out the colour and size each one shows. Play
 * appends particles at the object's current position, Simulate ages, moves and removes them, and
 * ColorOf and SizeOf derive the look from age alone, so nothing visual is stored per particle.
 * Randomness comes from a generator private to each system, seeded on its first draw.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/application.h"
#include "engine/core/transform.h"
#include "engine/math/math.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kMaxParticlesPerBurst = 10000;

// Seeds handed to systems as they first play, per application.
struct ParticleSeeds {
  uint32_t next = 0;
};

float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

}  // namespace

uint32_t ParticleSystem::NextRandom() {
  // The counter is shared by the application's systems, so the order of their first draws picks
  // each one's seed. A state of 0 is replaced because xorshift would return 0 from then on.
  if (!seeded_) {
    uint32_t& next = App().State<ParticleSeeds>().next;
    rngState_ = (App().Options().seed * 2654435761u) ^ (0x9E3779B9u + next * 0x85EBCA6Bu);
    if (rngState_ == 0) rngState_ = 1;
    ++next;
    seeded_ = true;
  }
  // xorshift32: small, fast and good enough for sparks.
  rngState_ ^= rngState_ << 13;
  rngState_ ^= rngState_ >> 17;
  rngState_ ^= rngState_ << 5;
  return rngState_;
}

float ParticleSystem::RandomUnit() { return static_cast<float>(NextRandom()) / 4294967295.0f; }

void ParticleSystem::Play() {
  const int n = std::clamp(count, 0, kMaxParticlesPerBurst);
  const float life = Finite(lifetime, 0.0f);
  if (n == 0 || life <= 0.0f) return;
  const Transform& t = GetTransform();
  const Vec3 origin = t.Position();
  const Quat rotation = t.Rotation();
  const float spread = std::clamp(Finite(spreadAngle, 180.0f), 0.0f, 180.0f) * kPi / 180.0f;
  const float lo = Finite(speedMin, 0.0f), hi = Finite(speedMax, lo);
  particles_.reserve(particles_.size() + static_cast<size_t>(n));
  // The cosine is drawn evenly, since equal steps of it cover equal areas of a sphere. With a
  // spread of 90 degrees a draw of 0.5 gives cosTheta 0.5, 60 degrees off the axis; with 180 it
  // gives 0, straight sideways.
  for (int i = 0; i < n; ++i) {
    // A direction uniform over the spherical cap within `spread` of +z, then turned to the
    // object's forward axis.
    const float cosTheta = 1.0f - RandomUnit() * (1.0f - std::cos(spread));
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = 2.0f * kPi * RandomUnit();
    const Vec3 local(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);
    Particle p;
    p.position = origin;
    p.velocity = rotation * local * Lerp(lo, hi, RandomUnit());
    p.lifetime = life;
    particles_.push_back(p);
  }
}

void ParticleSystem::Stop() { particles_.clear(); }

void ParticleSystem::Restart() {
  Stop();
  Play();
}

Color ParticleSystem::ColorOf(const Particle& p) const {
  const float k = std::clamp(p.Progress(), 0.0f, 1.0f);
  return {Lerp(startColor.r, endColor.r, k), Lerp(startColor.g, endColor.g, k), Lerp(startColor.b, endColor.b, k),
          Lerp(startColor.a, endColor.a, k)};
}

float ParticleSystem::SizeOf(const Particle& p) const {
  return std::max(0.0f, Lerp(size, endSize, std::clamp(p.Progress(), 0.0f, 1.0f)));
}

void ParticleSystem::Simulate(float dt) {
  // Written as a negation so that NaN is turned away along with zero and negative steps.
  if (!(dt > 0.0f)) return;
  const Vec3 g(Finite(gravity.x, 0.0f), Finite(gravity.y, 0.0f), Finite(gravity.z, 0.0f));
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += g * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleSystem::OnEnable() {
  if (playOnEnable) Play();
}

void ParticleSystem::Update() { Simulate(static_cast<float>(App().GetTime().deltaTime)); }

}  // namespace engine
