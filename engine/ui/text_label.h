#pragma once
// A text label: a line of rich text drawn in the object's RectTransform, aligned left, centre or right and
// centred vertically. The tags ParseRichText understands style parts of the text. A label catches touches
// only with raycastTarget on (off by default, so a label on a button never hides what is under it).

#include <string>

#include "engine/core/component.h"
#include "engine/data/enum.h"
#include "engine/math/color.h"

namespace engine {

enum class TextAlign { Left, Center, Right };

}  // namespace engine

ENGINE_ENUM_MEMBERS(engine::TextAlign, Left, Center, Right)

namespace engine {

class TextLabel : public Component {
 public:
  const std::string& Text() const { return text; }
  void SetText(std::string value) { text = std::move(value); }

  std::string text;
  float fontSize = 36.0f;  // reference pixels
  Color color = Color::White();
  TextAlign alignment = TextAlign::Center;
  bool bold = false;
  bool raycastTarget = false;

  template <class B>
  static void Reflect(B& t) {
    t.Field("text", &TextLabel::text)
        .Field("fontSize", &TextLabel::fontSize)
        .Field("color", &TextLabel::color)
        .Field("alignment", &TextLabel::alignment)
        .Field("bold", &TextLabel::bold)
        .Field("raycastTarget", &TextLabel::raycastTarget);
  }
};

}  // namespace engine
