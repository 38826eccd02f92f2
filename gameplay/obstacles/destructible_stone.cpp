#include "gameplay/obstacles/destructible_stone.h"

#include "core/bus/orv_message_bus.h"
#include "engine/core/application.h"
#include "engine/core/scene_object.h"
#include "gameplay/ball/pinball.h"
#include "gameplay/cutting/cut_rotations.h"
#include "gameplay/events/game_events.h"
#include "gameplay/outcome/ball_sensors.h"
#include "level/events/ohc_level_events.h"

void DestructibleStone::Awake() {
  pinballCollider = Owner().GetComponent<PinballCollider>();
  if (PinballCollider* collider = pinballCollider.Get()) {
    listener = collider->OnPinballCollided.Add([this](Pinball* ball) { DestroyStone(ball); });
  } else {
    App().GetLog().Error("A destructible stone needs a PinballCollider on its object", this);
  }
}

void DestructibleStone::OnDestroy() {
  listener.Dispose();
  OrvMessageBus::Publish(OnDestructibleStoneDestroyed());
}

void DestructibleStone::DestroyStone(Pinball* pinball) {
  // Several contacts in one frame break the stone once.
  if (!pinball || Owner().IsDestroyRequested()) return;
  Owner().Destroy();
  if (const engine::SceneObject* effect = destructionParticleSystem.Get()) {
    // A ball at rest gives no direction; the effect then keeps the world axes.
    App().Instantiate(*effect, GetTransform().Position(), cutting::LookRotation(pinball->Velocity()));
  }
}

void DestructibleStoneCounter::Awake() {
  destructibleStoneCount = static_cast<int>(App().FindObjectsWithTag(DestructibleStone::kTag).size());
  disposables.Add(
      OrvMessageBus::OnEvent<OnDestructibleStoneDestroyed>().Subscribe([this](const OnDestructibleStoneDestroyed&) {
        // Stones that go with the counter's own level (a restart, the next level) do not win it.
        if (Owner().IsDestroyRequested()) return;
        SetDestructibleStoneCount(destructibleStoneCount - 1);
      }));
  disposables.Add(OrvMessageBus::OnEvent<OhcLevelEvents::OnFail>().Subscribe(
      [this](const OhcLevelEvents::OnFail&) { levelEnded = true; }));
}

void DestructibleStoneCounter::SetDestructibleStoneCount(int value) {
  destructibleStoneCount = value;
  if (destructibleStoneCount <= 0 && !levelEnded) OrvMessageBus::Publish(OhcLevelEvents::OnSuccess());
}
