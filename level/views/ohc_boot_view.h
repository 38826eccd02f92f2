#pragma once
// A full-screen boot panel: whenever it is enabled it draws above every other canvas and
// shows at once (no fade); when disabled it is hidden at once.

#include "engine/ui/canvas.h"
#include "level/views/ohc_base_view.h"

class OhcBootView : public OhcBaseView {
 public:
  void OnEnable() override;
  void OnDisable() override;

  template <class B>
  static void Reflect(B& t) {
    t.template Base<OhcBaseView>().Field("canvas", &OhcBootView::canvas);
  }

 protected:
  // The canvas set in the scene, else the one on this object (added when there is none).
  virtual engine::Canvas& Canvas();

  engine::Ref<engine::Canvas> canvas;
};
