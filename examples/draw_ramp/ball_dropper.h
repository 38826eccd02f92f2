#pragma once
// Drops a ball every `interval` seconds from a random x within `spawnHalfWidth` of this object, at
// its height, and removes balls that fall below `bottom` (world y). A ball is a plain rigid
// sphere (sphere collider, continuous collision detection) that stays in the table plane.
//
//   {"type": "BallDropper", "interval": 1.5, "radius": 0.25, "bottom": -9,
//    "colors": ["#FF3D6E", "#FFC83D", "#22C55E"]}

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/math/color.h"
#include "engine/math/math.h"

class BallDropper : public engine::Component {
 public:
  float interval = 1.5f;  // seconds between balls
  float firstDelay = 0.5f;
  float radius = 0.25f;
  float spawnHalfWidth = 3.0f;
  float bottom = -9.0f;
  float bounciness = 0.3f;
  float friction = 0.3f;
  std::vector<engine::Color> colors{engine::Color(1.0f, 0.24f, 0.43f, 1.0f)};  // taken in turn

  template <class B>
  static void Reflect(B& t) {
    t.Field("interval", &BallDropper::interval)
        .Field("firstDelay", &BallDropper::firstDelay)
        .Field("radius", &BallDropper::radius)
        .Field("spawnHalfWidth", &BallDropper::spawnHalfWidth)
        .Field("bottom", &BallDropper::bottom)
        .Field("bounciness", &BallDropper::bounciness)
        .Field("friction", &BallDropper::friction)
        .Field("colors", &BallDropper::colors)
        .Operation("Drop", &BallDropper::Drop);
  }

  // Drops one ball now.
  void Drop();
  // A new ball at `position` (world), looked after like a dropped one.
  engine::SceneObject& MakeBall(const engine::Vec3& position);
  // The balls in play, oldest first.
  std::vector<engine::SceneObject*> Balls() const;

  void Start() override;
  void Update() override;

 private:
  std::vector<engine::Ref<engine::SceneObject>> balls_;
  double nextDrop_ = 0.0;
  int dropped_ = 0;
};
