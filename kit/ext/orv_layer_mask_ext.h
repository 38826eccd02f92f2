#pragma once
// Extensions of layer masks (engine/core/layer_mask.h).
//
//   if (OrvLayerMaskExt::Contains(hits, other.Owner().Layer())) ...
//
// Only the lowest five bits of the layer number count: Contains(mask, 32) tests layer 0,
// Contains(mask, -1) tests layer 31. (LayerMask::Has refuses numbers outside 0-31 instead.)

#include "engine/core/layer_mask.h"

class OrvLayerMaskExt {
 public:
  static constexpr bool Contains(engine::LayerMask layerMask, int layer) {
    return (layerMask.value >> (layer & 31) & 1u) != 0;
  }
};
