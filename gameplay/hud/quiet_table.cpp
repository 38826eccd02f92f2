#include "gameplay/hud/quiet_table.h"

#include <algorithm>

#include "core/bus/orv_message_bus.h"
#include "engine/core/application.h"
#include "engine/core/scene_object.h"
#include "engine/render/mesh_renderer.h"
#include "gameplay/ball/pinball.h"
#include "gameplay/events/level_decided.h"
#include "level/events/ohc_level_events.h"

void QuietTableAfterEnd::Awake() {
  OnLevelDecided(disposables, [this] {
    if (levelEnded) return;
    levelEnded = true;
    endedAt = App().GetTime().time;
  });
  disposables.Add(OrvMessageBus::OnEvent<OhcLevelEvents::OnLoad>().Subscribe(
      [this](const OhcLevelEvents::OnLoad&) { levelEnded = false; }));
}

// Balls are held from the first physics step after the outcome (not inside the report that
// decided it), and every step after, so a ball that a releaser brings in later never moves.
void QuietTableAfterEnd::FixedUpdate() {
  if (levelEnded) Hold(1.0f);
}

void QuietTableAfterEnd::Update() {
  if (!levelEnded) return;
  const float t = fadeSeconds > 0.0f ? static_cast<float>(App().GetTime().time - endedAt) / fadeSeconds : 1.0f;
  Hold(1.0f - std::clamp(t, 0.0f, 1.0f) * (1.0f - fadedAlpha));
}

void QuietTableAfterEnd::Hold(float alpha) {
  for (engine::SceneObject* o : App().FindObjectsWithTag(Pinball::kTag)) {
    if (Pinball* ball = o->GetComponent<Pinball>()) {
      ball->LockPhysics();
      ball->SetVelocity(engine::Vec3(0.0f));
    }
    if (auto* renderer = o->GetComponent<engine::MeshRenderer>())
      renderer->color.a = std::min(renderer->color.a, alpha);
  }
}
