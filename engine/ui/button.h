#pragma once
// A button: a touch that begins and ends on it (inside its RectTransform, with nothing that blocks input
// above it) clicks it, when it is clickable. A click runs the designer-wired onClick handlers, then the
// listeners added by code, in the order they were added.

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/data/event.h"

namespace engine {

class Button : public Component {
 public:
  bool interactable = true;
  Event<> onClick;

  // Returns an id for RemoveClickListener.
  int AddClickListener(std::function<void()> listener);
  void RemoveClickListener(int id);
  void RemoveAllClickListeners() { listeners_.clear(); }
  size_t ClickListenerCount() const { return listeners_.size(); }

  // Fires onClick and the listeners at once, whatever the interactable state. A listener added or removed
  // during a click takes effect from the next click.
  void Click();

  // Active and enabled, interactable, every ancestor UI group interactable and the effective alpha above 0.
  bool IsClickable() const;

  void Awake() override;

  template <class B>
  static void Reflect(B& t) {
    t.Field("interactable", &Button::interactable)
        .Field("onClick", &Button::onClick)
        .Operation("Click", &Button::Click);
  }

 private:
  struct Listener {
    int id;
    std::function<void()> fn;
  };
  std::vector<Listener> listeners_;
  int nextId_ = 1;
};

}  // namespace engine
