/*
 * Lets code fetch and replace a character's animation, input and movement parts through interface
 * pointers, without depending on the classes behind them.
 */
#pragma once
// The root of a character: its three collaborators.

class IOhcCharacterAnimationController;
class IOhcCharacterInputController;
class IOhcCharacterMovementController;

class IOhcCharacterController {
 public:
  // Virtual, so deleting through this interface also runs the implementing class's destructor.
  virtual ~IOhcCharacterController() = default;

  virtual IOhcCharacterAnimationController* AnimationController() = 0;
  virtual void SetAnimationController(IOhcCharacterAnimationController* value) = 0;
  virtual IOhcCharacterInputController* InputController() = 0;
  virtual void SetInputController(IOhcCharacterInputController* value) = 0;
  virtual IOhcCharacterMovementController* MovementController() = 0;
  virtual void SetMovementController(IOhcCharacterMovementController* value) = 0;
};
