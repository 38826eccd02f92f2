#pragma once
// A level-select carousel: one panel per level, numbered from 1, locked beyond the highest
// unlocked level; half a second after it is built it scrolls to that level. The chosen
// 0-based level index goes to the caller's onOpenLevel.

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/data/asset_refs.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_snap.h"
#include "level/select/ohc_level_view.h"

class OhcLevelsView : public engine::Component {
 public:
  static constexpr double kScrollDelaySeconds = 0.5;

  int LevelCount() const { return levelCount_; }
  int UnlockedMaxLevelIndex() const { return unlockedMaxLevelIndex_; }
  const std::vector<engine::Ref<OhcLevelView>>& Levels() const { return levels_; }

  // Appends levelCount panels (another full set on every call) and, 0.5 s later while this
  // object stays active, moves the carousel to unlockedMaxLevelIndex.
  void Initialize(int unlockedMaxLevelIndex, int levelCount, std::function<void(int)> onOpenLevel);

  template <class B>
  static void Reflect(B& t) {
    t.Field("levelViewTemplate", &OhcLevelsView::levelViewTemplate)
        .Field("scrollSnap", &OhcLevelsView::scrollSnap)
        .Field("btnOpenLevel", &OhcLevelsView::btnOpenLevel);
  }

  engine::TemplateRef levelViewTemplate;
  engine::Ref<engine::ScrollSnap> scrollSnap;
  engine::Ref<engine::Button> btnOpenLevel;

 protected:
  void SetLevelCount(int value) { levelCount_ = value; }
  void SetUnlockedMaxLevelIndex(int value) { unlockedMaxLevelIndex_ = value; }
  void SetLevels(std::vector<engine::Ref<OhcLevelView>> levels) { levels_ = std::move(levels); }

 private:
  engine::Routine ScrollToUnlockedLevel();

  int levelCount_ = 0;
  int unlockedMaxLevelIndex_ = 0;
  std::vector<engine::Ref<OhcLevelView>> levels_;
};
