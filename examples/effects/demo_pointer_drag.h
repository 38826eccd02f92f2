#pragma once
// Example: drags its object with a finger or the mouse. A touch that begins anywhere but on the UI grabs the
// object; while that touch is held, the object stands at the pointer's world point on the table plane (z = 0)
// as the main camera sees it.
//
//   {"type": "DemoPointerDrag"}

#include "engine/core/component.h"
#include "engine/math/math.h"

class DemoPointerDrag : public engine::Component {
 public:
  void Update() override;

  // Whether a touch holds the object now.
  bool IsDragging() const { return finger_ >= 0; }

  template <class B>
  static void Reflect(B&) {}

 private:
  int finger_ = -1;
};
