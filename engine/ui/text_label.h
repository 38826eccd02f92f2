#pragma once
// A text label: a line of text shown on a canvas.

#include <string>

#include "engine/core/component.h"

namespace engine {

class TextLabel : public Component {
 public:
  const std::string& Text() const { return text; }
  void SetText(std::string value) { text = std::move(value); }

  std::string text;
  float fontSize = 36.0f;

  template <class B>
  static void Reflect(B& t) {
    t.Field("text", &TextLabel::text).Field("fontSize", &TextLabel::fontSize);
  }
};

}  // namespace engine
