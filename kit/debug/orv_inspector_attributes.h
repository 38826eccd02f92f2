#pragma once
// Annotations for an inspector's fields, as records a settings file can carry. They are data
// only: nothing in the game reads them.
//
//   OrvMinMaxSliderAttribute: show a value as a range slider between min and max
//     {"min": 0, "max": 1}
//   OrvReadonlyAttribute: show a field without letting it be edited
//     {}

struct OrvMinMaxSliderAttribute {
  float min = 0.0f;
  float max = 0.0f;

  OrvMinMaxSliderAttribute() = default;
  OrvMinMaxSliderAttribute(float min, float max) : min(min), max(max) {}

  template <class B>
  static void Reflect(B& t) {
    t.Field("min", &OrvMinMaxSliderAttribute::min).Field("max", &OrvMinMaxSliderAttribute::max);
  }
};

struct OrvReadonlyAttribute {
  template <class B>
  static void Reflect(B&) {}
};
