/*
 * Loads a level by the number in its scene name, or the next or current one from the progress
 * record.
 */
#pragma once

#include "core/services/orv_contracts.h"

class IOhcLevelLoadService : public virtual IOrvConstructible,
                             public virtual IOrvInitializable,
                             public virtual IOrvNamable {
 public:
  virtual void LoadLevel(int levelIndex) = 0;
  virtual void LoadNextLevel() = 0;
  virtual void RestartLevel() = 0;
};
