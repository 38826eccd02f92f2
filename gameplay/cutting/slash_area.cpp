#include "gameplay/cutting/slash_area.h"

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "gameplay/ball/pinball.h"
#include "gameplay/flippers/flipper.h"

void SlashArea::Awake() {
  if (Flipper* f = flipper.Get()) {
    startedFlipping = f->OnStartedFlipping.Add([this] { Activate(); });
    endedFlipping = f->OnEndedFlipping.Add([this] { Deactivate(); });
  }
}

void SlashArea::OnDestroy() {
  startedFlipping.Dispose();
  endedFlipping.Dispose();
}

void SlashArea::Activate() {
  IsActive = true;
  ShowBlade();
}

void SlashArea::Deactivate() {
  IsActive = false;
  ShowBlade();
}

void SlashArea::ShowBlade() {
  if (engine::SceneObject* b = blade.Get(); b && b->ActiveSelf() != IsActive) b->SetActive(IsActive);
}

void SlashArea::OnTriggerEnter(engine::Collider& other) {
  if (!IsActive) return;
  engine::SceneObject& object = other.Owner();
  // A ball already cut in this frame (destroyed at its end) is not cut again by a later step
  // or by a second area it touches.
  if (object.IsDestroyRequested()) return;
  if (auto* ball = object.GetComponent<Pinball>()) ball->CutBall(GetTransform().Up());
}
