#pragma once
// Keyboard keys, by their place on the keyboard (a US layout names them): Backquote is the key
// left of 1 under Escape, whatever the layout prints on it.
//
//   if (Input::Of(app).GetKeyDown(Key::Backquote)) Toggle();
//
// Scripts and scene files name keys by their member names ("Backquote", "A", "Digit1").

#include <optional>
#include <string_view>

#include "engine/data/enum.h"

namespace engine {

// clang-format off
enum class Key {
  Unknown,
  Backquote, Escape, Space, Enter, Tab, Backspace,
  Up, Down, Left, Right, PageUp, PageDown, Home, End,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
};
// clang-format on

inline constexpr int kKeyCount = static_cast<int>(Key::Digit9) + 1;

}  // namespace engine

// clang-format off
ENGINE_ENUM_MEMBERS(engine::Key, Unknown, Backquote, Escape, Space, Enter, Tab, Backspace, Up, Down, Left, Right,
                    PageUp, PageDown, Home, End, A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W,
                    X, Y, Z, Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9)
// clang-format on
