#pragma once
// A filled rectangle (rounded when cornerRadius > 0, in reference pixels) drawn over the object's
// RectTransform. With raycastTarget on, it catches touches: what lies under it on the screen gets none, and a
// touch on it goes to the nearest Button at or above it.

#include "engine/core/component.h"
#include "engine/data/color.h"

namespace engine {

class Image : public Component {
 public:
  Color color = Color::White();
  float cornerRadius = 0.0f;
  bool raycastTarget = true;

  template <class B>
  static void Reflect(B& t) {
    t.Field("color", &Image::color)
        .Field("cornerRadius", &Image::cornerRadius)
        .Field("raycastTarget", &Image::raycastTarget);
  }
};

}  // namespace engine
