#pragma once
// Views with no behaviour of their own, for games on the template to build on.

#include "engine/core/component.h"
#include "level/views/ohc_base_view.h"

class OhcGameView : public OhcBaseView {
 public:
  template <class B>
  static void Reflect(B& t) {
    t.template Base<OhcBaseView>();
  }
};

class OhcInGameView : public OhcBaseView {
 public:
  template <class B>
  static void Reflect(B& t) {
    t.template Base<OhcBaseView>();
  }
};

class OhcMainMenuView : public engine::Component {};
