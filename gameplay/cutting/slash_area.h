#pragma once
// A trigger volume tied to a flipper: from the start to the end of the flipper's forward swing
// it cuts every ball that enters it, across the area's own up axis. A ball already inside when
// the swing starts is left alone unless it enters again. Without a flipper the area keeps the
// IsActive it was given. `blade`, when set, is shown exactly while the area is armed.

#include "engine/core/component.h"
#include "engine/data/asset_refs.h"
#include "engine/reactive/subscription.h"

class Flipper;

class SlashArea : public engine::Component {
 public:
  engine::Ref<Flipper> flipper;
  bool IsActive = false;
  engine::Ref<engine::SceneObject> blade;  // look only: a blade or trail over the area

  void Awake() override;
  void Start() override { ShowBlade(); }
  void LateUpdate() override { ShowBlade(); }
  void OnDestroy() override;
  void OnTriggerEnter(engine::Collider& other) override;

  template <class B>
  static void Reflect(B& t) {
    t.Field("flipper", &SlashArea::flipper).Field("IsActive", &SlashArea::IsActive).Field("blade", &SlashArea::blade);
  }

 private:
  void Activate();
  void Deactivate();
  void ShowBlade();

  engine::Subscription startedFlipping;
  engine::Subscription endedFlipping;
};
