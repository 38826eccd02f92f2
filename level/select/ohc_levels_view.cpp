/*
 * Builds the carousel by appending one panel at a time and wiring the view found inside it. Both
 * ways of opening a level end in onOpenLevel: the shared button passes the carousel's current
 * index, a panel passes its own. The scroll waits in a routine, so Initialize returns before it
 * happens.
 */
#include "level/select/ohc_levels_view.h"

#include "engine/core/application.h"
#include "engine/core/scene_object.h"

void OhcLevelsView::Initialize(int unlockedMaxLevelIndex, int levelCount, std::function<void(int)> onOpenLevel) {
  SetLevelCount(levelCount);
  SetUnlockedMaxLevelIndex(unlockedMaxLevelIndex);
  if (!scrollSnap) {
    App().GetLog().Error("The level select has no carousel: no panels are built", this);
    return;
  }
  if (btnOpenLevel) {
    // The index is read at click time, so the button opens whichever panel the carousel is on
    // then.
    btnOpenLevel->AddClickListener([carousel = scrollSnap, onOpenLevel] {
      if (onOpenLevel && carousel) onOpenLevel(carousel->CurrentIndex());
    });
  }
  if (LevelCount() > 0 && !levelViewTemplate) {
    App().GetLog().Error("The level select has no panel template: no panels are built", this);
  } else {
    for (int i = 0; i < LevelCount(); ++i) {
      scrollSnap->AppendPanel(levelViewTemplate);
      const auto& panels = scrollSnap->Panels();
      OhcLevelView* view =
          panels.empty() || !panels.back() ? nullptr : panels.back()->GetComponentInChildren<OhcLevelView>(true);
      // Stops at the first panel without a view; that panel stays in the carousel but never enters
      // levels_.
      if (!view) {
        App().GetLog().Error("The level panel template holds no OhcLevelView", this);
        break;
      }
      view->Initialize([onOpenLevel, i] {
        if (onOpenLevel) onOpenLevel(i);
      });
      view->SetValue(i);
      levels_.push_back(engine::Ref<OhcLevelView>(view));
      // With an unlocked maximum of 2 and five levels, panels 3 and 4 are locked.
      if (i > UnlockedMaxLevelIndex()) view->Lock();
    }
  }
  StartRoutine(ScrollToUnlockedLevel());
}

engine::Routine OhcLevelsView::ScrollToUnlockedLevel() {
  co_await engine::WaitSeconds(kScrollDelaySeconds);
  if (scrollSnap) scrollSnap->GoToPanel(UnlockedMaxLevelIndex());
}
