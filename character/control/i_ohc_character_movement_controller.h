/*
 * Sets the contract between a character's root, which finds its mover through this interface, and
 * the mover itself, which draws on an animation controller, an input controller and a settings
 * asset.
 */
#pragma once
// What moves a character: its collaborators and the three forms of Move.

class IOhcCharacterAnimationController;
// Declared by name only, since the interface passes nothing but pointers to them.
class IOhcCharacterInputController;
class OhcCharacterMovementSettings;

class IOhcCharacterMovementController {
 public:
  virtual ~IOhcCharacterMovementController() = default;

  virtual IOhcCharacterAnimationController* AnimationController() = 0;
  virtual void SetAnimationController(IOhcCharacterAnimationController* value) = 0;
  virtual IOhcCharacterInputController* InputController() = 0;
  virtual void SetInputController(IOhcCharacterInputController* value) = 0;
  virtual OhcCharacterMovementSettings* Settings() const = 0;
  virtual void SetSettings(OhcCharacterMovementSettings* value) = 0;
  virtual void Move() = 0;
  virtual void Move(float horizontalAxisValue) = 0;
  virtual void Move(float horizontalAxisValue, float verticalAxisValue) = 0;
};
