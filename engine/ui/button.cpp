#include "engine/ui/button.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_system.h"

namespace engine {

int Button::AddClickListener(std::function<void()> listener) {
  const int id = nextId_++;
  listeners_.push_back({id, std::move(listener)});
  return id;
}

void Button::RemoveClickListener(int id) {
  std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void Button::Click() {
  // A throwing handler is logged with the button and the other handlers still run.
  App().Guard(this, [&] { onClick.Invoke(); });
  const std::vector<Listener> listeners = listeners_;  // a listener may change the list
  for (const auto& l : listeners)
    if (l.fn) App().Guard(this, [&] { l.fn(); });
}

bool Button::IsClickable() const {
  if (!IsActiveAndEnabled() || !interactable) return false;
  return EffectivelyInteractable(Owner()) && EffectiveAlpha(Owner()) > 0.0f;
}

void Button::Awake() { UiSystem::Of(App()); }

}  // namespace engine
