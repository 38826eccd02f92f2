#pragma once
// Turns a drawn line into a solid strip. Generate takes a polyline in the x-y plane, merges runs
// of points that keep the same direction into straight pieces, and builds one mesh of a thin box
// per piece (8 vertices and 12 triangles each; boxes share no vertices). The mesh goes out
// through OnMeshGenerated, with the greatest x of the input.
//
//   auto& generator = object.AddComponent<OrvMeshGenerator>();   // or {"type": "OrvMeshGenerator"}
//   engine::Subscription s = generator.OnMeshGenerated.Add([](const auto& data) {
//     ramp.AddComponent<engine::MeshRenderer>().SetMesh(data->Mesh);
//     ramp.AddComponent<engine::MeshCollider>().SetMesh(*data->Mesh);
//   });
//   generator.Generate({{0, 0}, {1, 0}, {2, 2}});
//
// Box from S to E: N is S moved 0.1 units to the left of the direction S -> E, M is E moved the
// same way. Vertices 0..3 are S, N, M, E at the front, each at its own random depth in
// [0.95, 1]; vertices 4..7 the same points at the back, at depth 0.75. The depths come from the
// generator's own random source, seeded from the application's seed: generating never changes
// the game's random draws, and a run with the same seed repeats exactly. The mesh has no
// texture coordinates and no normals (the renderer works out flat ones).

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/mesh.h"
#include "engine/math/math.h"
#include "engine/math/random.h"
#include "engine/reactive/signal.h"

// What OnMeshGenerated hands to its listeners, who own it from then on.
struct OrvMeshGeneratorMeshData {
  float RightMostPoint = 0.0f;  // the greatest x among the input points
  std::shared_ptr<engine::Mesh> Mesh;
};

class OrvMeshGenerator : public engine::Component {
 public:
  // A point continues the current piece while its slope from the piece's start differs from the
  // piece's reference slope by less than this.
  static constexpr float kDirectionTolerance = 0.1f;
  // Distance of the strip's offset edge from the line.
  static constexpr float kStripWidth = 0.1f;
  static constexpr float kFrontDepthMin = 0.95f;
  static constexpr float kFrontDepthMax = 1.0f;
  static constexpr float kBackDepth = 0.75f;

  OrvMeshGenerator() { SetUsesFrameHooks(false); }

  // Raised once at the end of each Generate that has listeners, synchronously. Listeners may be
  // added and removed at any time, also while it is being raised.
  engine::Signal<std::shared_ptr<OrvMeshGeneratorMeshData>> OnMeshGenerated;

  // Builds the mesh of `points` (x-y plane) and raises OnMeshGenerated if anyone listens.
  // Throws std::out_of_range for fewer than two points, before anything is built or raised.
  void Generate(const std::vector<engine::Vec2>& points);

 private:
  // (p2.y - p1.y) / (p2.x - p1.x): equal x gives an infinite slope, equal points not-a-number.
  static float GetSlope(engine::Vec2 p1, engine::Vec2 p2);
  // p1 moved kStripWidth to the left of the direction p1 -> p2 (not at all for equal points).
  static engine::Vec2 GetNormal(engine::Vec2 p1, engine::Vec2 p2);
  void AddBox(std::vector<engine::Vec3>& vertices, engine::Vec2 s, engine::Vec2 e);
  float NextFrontDepth();

  engine::Random depths_;
  bool seeded_ = false;
};
