#pragma once
// Where a character's two axis values come from.

class IOhcCharacterInputController {
 public:
  virtual ~IOhcCharacterInputController() = default;

  virtual float HorizontalAxisValue() = 0;
  virtual void SetHorizontalAxisValue(float value) = 0;
  virtual float VerticalAxisValue() = 0;
  virtual void SetVerticalAxisValue(float value) = 0;
};
