/*
 * Keeps two parallel sets of values, names held as text and integer hashes worked out from them,
 * so that callers can address an animator by number without hashing on each call. The constructor
 * hashes the default names, and loading hashes again through Initialize. Nothing ties a later name
 * change to its hash, so until Initialize runs the getters go on returning the number of the old
 * name.
 */
#pragma once
// The animator parameter names a character is driven by, and their hashes, as a data asset:
//
//   {"type": "OhcCharacterAnimationParameterSettings", "moveSpeedParameterName": "Speed"}
//
// The hashes (Animator::StringToHash of each name) are ready as soon as the asset is made or loaded;
// Initialize() works them out again after a name changed.

#include <string>

#include "engine/data/data_asset.h"

class OhcCharacterAnimationParameterSettings : public engine::DataAsset {
 public:
  // Member initialisers have run by now, so the default names are in place. ComputeHashes is
  // called rather than Initialize because a virtual call from a constructor would not reach an
  // override in a derived class.
  OhcCharacterAnimationParameterSettings() { ComputeHashes(); }

  const std::string& IdleParameterName() const { return idleParameterName; }
  const std::string& DeathBackwardParameterName() const { return deathBackwardParameterName; }
  const std::string& DeathForwardParameterName() const { return deathForwardParameterName; }
  const std::string& FightIdleParameterName() const { return fightIdleParameterName; }
  const std::string& JumpParameterName() const { return jumpParameterName; }
  const std::string& JoyfulJumpParameterName() const { return joyfulJumpParameterName; }
  const std::string& MoveSpeedParameterName() const { return moveSpeedParameterName; }

  // These return the stored numbers without hashing. The animation controller passes the addresses
  // of the trigger getters to FireTrigger, so those must keep the int () const signature.
  int DeathBackwardParameterHashId() const { return deathBackwardParameterHashId_; }
  int DeathForwardParameterHashId() const { return deathForwardParameterHashId_; }
  int FightIdleParameterHashId() const { return fightIdleParameterHashId_; }
  int IdleParameterHashId() const { return idleParameterHashId_; }
  int JumpParameterHashId() const { return jumpParameterHashId_; }
  int JoyfulJumpParameterHashId() const { return joyfulJumpParameterHashId_; }
  int MoveSpeedParameterHashId() const { return moveSpeedParameterHashId_; }

  // Works out each hash from its name.
  virtual void Initialize() { ComputeHashes(); }
  // Goes through the virtual Initialize, so a derived class that overrides it has its own version
  // run on load.
  void OnLoaded() override { Initialize(); }

  template <class B>
  static void Reflect(B& t) {
    // Only the names are fields; the hashes are left out because they follow from the names.
    t.Field("idleParameterName", &OhcCharacterAnimationParameterSettings::idleParameterName)
        .Field("deathBackwardParameterName", &OhcCharacterAnimationParameterSettings::deathBackwardParameterName)
        .Field("deathForwardParameterName", &OhcCharacterAnimationParameterSettings::deathForwardParameterName)
        .Field("fightIdleParameterName", &OhcCharacterAnimationParameterSettings::fightIdleParameterName)
        .Field("jumpParameterName", &OhcCharacterAnimationParameterSettings::jumpParameterName)
        .Field("joyfulJumpParameterName", &OhcCharacterAnimationParameterSettings::joyfulJumpParameterName)
        .Field("moveSpeedParameterName", &OhcCharacterAnimationParameterSettings::moveSpeedParameterName);
  }

 protected:
  // A hash set here lasts only until the next ComputeHashes, which derives it from the name again.
  void SetDeathBackwardParameterHashId(int value) { deathBackwardParameterHashId_ = value; }
  void SetDeathForwardParameterHashId(int value) { deathForwardParameterHashId_ = value; }
  void SetFightIdleParameterHashId(int value) { fightIdleParameterHashId_ = value; }
  void SetIdleParameterHashId(int value) { idleParameterHashId_ = value; }
  void SetJumpParameterHashId(int value) { jumpParameterHashId_ = value; }
  void SetJoyfulJumpParameterHashId(int value) { joyfulJumpParameterHashId_ = value; }
  void SetMoveSpeedParameterHashId(int value) { moveSpeedParameterHashId_ = value; }

  std::string idleParameterName = "Idle";
  std::string deathBackwardParameterName = "DeathBackward";
  std::string deathForwardParameterName = "DeathForward";
  std::string fightIdleParameterName = "FightIdle";
  std::string jumpParameterName = "Jump";
  std::string joyfulJumpParameterName = "JoyfulJump";
  std::string moveSpeedParameterName = "MoveSpeed";

 private:
  void ComputeHashes();

  // The zeros are placeholders: the constructor body replaces them before a caller can read them.
  int deathBackwardParameterHashId_ = 0;
  int deathForwardParameterHashId_ = 0;
  int fightIdleParameterHashId_ = 0;
  int idleParameterHashId_ = 0;
  int jumpParameterHashId_ = 0;
  int joyfulJumpParameterHashId_ = 0;
  int moveSpeedParameterHashId_ = 0;
};
