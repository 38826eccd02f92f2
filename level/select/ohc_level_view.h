#pragma once
// One panel of the level select: shows a level's number (its 0-based index plus 1) and opens
// it on a click of its button, unless locked.

#include <functional>

#include "engine/core/component.h"
#include "engine/ui/button.h"
#include "engine/ui/text_label.h"

class OhcLevelView : public engine::Component {
 public:
  int Value() const { return value; }
  // Stores the index and shows index + 1.
  void SetValue(int index);

  // Adds a click handler to the button that calls onOpen (if set).
  void Initialize(std::function<void()> onOpen);
  // The button stops (or starts again) taking clicks.
  void Lock();
  void UnLock();
  // Clicks the button directly, whatever its interactable state.
  void Open();

  template <class B>
  static void Reflect(B& t) {
    t.Field("txtValue", &OhcLevelView::txtValue).Field("btn", &OhcLevelView::btn);
  }

  engine::Ref<engine::TextLabel> txtValue;
  engine::Ref<engine::Button> btn;

 private:
  int value = 0;
};
