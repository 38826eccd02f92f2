/*
 * Wraps the requested index, enables the drag rotation of that model alone, then hands the model
 * to whichever of the follower, line setter and label are set.
 */
#include "examples/showroom/demo_showroom_switcher.h"

#include "character/camera/ohc_clamped_object_rotation_with_touch_and_mouse.h"
#include "engine/core/transform.h"

void DemoShowroomSwitcher::Show(int index) {
  if (models.empty()) return;
  const int count = static_cast<int>(models.size());
  // Wraps in both directions: with 3 models, 3 gives 0 and -1 gives 2.
  current_ = ((index % count) + count) % count;
  for (int i = 0; i < count; ++i) {
    engine::SceneObject* model = models[static_cast<size_t>(i)].Get();
    if (!model) continue;
    if (auto* rotation = model->GetComponent<OhcClampedObjectRotationWithTouchAndMouse>()) {
      rotation->SetEnabled(i == current_);
    }
  }
  engine::SceneObject* shown = models[static_cast<size_t>(current_)].Get();
  // The index has already moved on, so the next call continues past an empty slot.
  if (!shown) return;
  if (follow) follow->SetTarget(&shown->GetTransform());
  if (line) line->SetTarget(&shown->GetTransform());
  if (nameLabel) nameLabel->SetText(shown->Name());
}
