#pragma once
// Layers and layer masks. Every scene object sits on one of 32 layers (0 to 31, default 0;
// SceneObject::SetLayer, "layer" in scene files). A LayerMask picks a set of layers, one bit
// per layer: bit n set means layer n is in the mask.
//
//   engine::LayerMask balls = engine::LayerMask::Of({kBallLayer, kHalfBallLayer});
//   if (balls.Has(object.Layer())) ...
//
// In scene files a mask is written as the list of its layer numbers: "hits": [0, 8].

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>

namespace engine {

inline constexpr int kLayerCount = 32;

// Whether `layer` names one of the 32 layers.
constexpr bool IsValidLayer(int layer) { return layer >= 0 && layer < kLayerCount; }

struct LayerMask {
  uint32_t value = 0;  // bit n: layer n

  constexpr LayerMask() = default;
  constexpr explicit LayerMask(uint32_t bits) : value(bits) {}

  // The mask of these layers; a number outside 0-31 is refused with std::out_of_range.
  static constexpr LayerMask Of(std::initializer_list<int> layers) {
    LayerMask m;
    for (int layer : layers) m.Add(layer);
    return m;
  }
  static constexpr LayerMask Everything() { return LayerMask(0xFFFFFFFFu); }
  static constexpr LayerMask Nothing() { return LayerMask(); }

  // Whether layer `layer` (0 to 31) is in the mask; other numbers are in no mask.
  constexpr bool Has(int layer) const { return IsValidLayer(layer) && (value >> layer & 1u) != 0; }
  constexpr LayerMask& Add(int layer) {
    if (!IsValidLayer(layer)) throw std::out_of_range("layer " + std::to_string(layer) + " is not from 0 to 31");
    value |= 1u << layer;
    return *this;
  }
  constexpr LayerMask& Remove(int layer) {
    if (IsValidLayer(layer)) value &= ~(1u << layer);
    return *this;
  }

  friend constexpr bool operator==(LayerMask a, LayerMask b) = default;
};

}  // namespace engine
