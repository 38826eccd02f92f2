#pragma once
// Where the pieces of the table are on the screen: the screen rectangle (pixels, origin at the
// bottom-left, like UiRect) of every drawn piece of the loaded levels, as the main camera sees it.
// Pieces that fill much of the screen (the back wall) are the table itself, not a piece, and are
// left out. Used to keep screen texts off the pieces. Also: how many pieces of a kind are still on
// the table.

#include <string_view>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/ui_rect.h"

namespace hud {

// A piece larger than this share of the screen is the table's background.
inline constexpr float kBackgroundShare = 0.3f;

// The screen rectangles that cover one drawn shape: its bounding box projected, cut across its
// length into pieces about as long as the shape is thick, so that a tilted bar is covered along
// itself. A shape that spins (a rotator on its object or a parent) covers all it sweeps. Empty
// when the shape lies (partly) behind the camera.
std::vector<engine::UiRect> ScreenBounds(const engine::MeshRenderer& renderer, const engine::Camera& camera);

// The rectangles of every active MeshRenderer outside the persistent scene that are on screen,
// for shapes smaller than the background share.
std::vector<engine::UiRect> PieceScreenRects(engine::Application& app);

// The flippers' line: the top edge (pixels) of the lowest flipper of the loaded levels as it
// rests on the screen (a flipper higher up the table does not raise it; one off the screen is none); 0 (the screen's
// bottom) on a table without flippers.
float FlipperLine(engine::Application& app);

// The objects of a tag still on the table (not on their way out at the end of the frame).
int CountOnTable(engine::Application& app, std::string_view tag);

bool Overlap(const engine::UiRect& a, const engine::UiRect& b);
// `r` grown by `margin` on every side.
engine::UiRect Grown(const engine::UiRect& r, float margin);

}  // namespace hud
