#pragma once
// A small label that tells the player their progress cannot be saved (a full disk, a store
// that refuses writes): it shows `text` while OhcSaveStatus reports failing saves and is
// empty otherwise. Placed on the persistent UI of the start scene.

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/text_label.h"

class OhcSaveNoticeView : public engine::Component {
 public:
  void Start() override { Refresh(); }
  void Update() override { Refresh(); }

  template <class B>
  static void Reflect(B& t) {
    t.Field("text", &OhcSaveNoticeView::text).Field("txtNotice", &OhcSaveNoticeView::txtNotice);
  }

  std::string text = "Progress cannot be saved";
  engine::Ref<engine::TextLabel> txtNotice;

 private:
  void Refresh();
};
