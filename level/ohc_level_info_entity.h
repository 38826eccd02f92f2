#pragma once
// The player's progress record, stored as {"CurrentLevelIndex":3,"FakeLevelIndex":12}.

class OhcLevelInfoEntity {
 public:
  // The level to play: a level scene number when loading, a position in the list of level
  // scenes when advancing.
  int CurrentLevelIndex = 0;
  // Levels advanced over the whole play history; never wraps. The player sees it plus 1.
  int FakeLevelIndex = 0;

  // r is an engine::RecordBuilder (engine/data/record.h).
  template <class B>
  static void Reflect(B& r) {
    r.Field("CurrentLevelIndex", &OhcLevelInfoEntity::CurrentLevelIndex)
        .Field("FakeLevelIndex", &OhcLevelInfoEntity::FakeLevelIndex);
  }
  friend bool operator==(const OhcLevelInfoEntity&, const OhcLevelInfoEntity&) = default;
};
