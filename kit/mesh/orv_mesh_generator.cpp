#include "kit/mesh/orv_mesh_generator.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/application.h"

using engine::Vec2;
using engine::Vec3;

namespace {

// Mixed into the application's seed, so that the generator's draws differ from those of other
// seeded sources (the particles) made from the same seed.
constexpr uint32_t kSeedSalt = 0x4D657368u;  // "Mesh"

// The twelve triangles of a box, as vertex numbers within the box: back, front, end cap at E,
// start cap at S, offset side N-M, line side S-E; two triangles each.
constexpr int kBoxTriangles[36] = {4, 5, 6, 4, 6, 7, 2, 1, 0, 3, 2, 0, 6, 2, 3, 7, 6, 3,
                                   1, 5, 4, 0, 1, 4, 5, 1, 2, 6, 5, 2, 3, 0, 4, 3, 4, 7};
constexpr int kVerticesPerBox = 8;

}  // namespace

float OrvMeshGenerator::GetSlope(Vec2 p1, Vec2 p2) { return (p2.y - p1.y) / (p2.x - p1.x); }

Vec2 OrvMeshGenerator::GetNormal(Vec2 p1, Vec2 p2) {
  const Vec2 d = p2 - p1;
  const float length = std::sqrt(d.x * d.x + d.y * d.y);
  // A direction too short to have one (or not a number) stays zero.
  const Vec2 u = length > 1e-5f && std::isfinite(length) ? d / length : Vec2(0.0f);
  return {p1.x - u.y * kStripWidth, p1.y + u.x * kStripWidth};
}

float OrvMeshGenerator::NextFrontDepth() {
  if (!seeded_) {
    depths_.Seed(App().Options().seed * 2654435761u ^ kSeedSalt);
    seeded_ = true;
  }
  return depths_.Range(kFrontDepthMin, kFrontDepthMax);
}

void OrvMeshGenerator::AddBox(std::vector<Vec3>& vertices, Vec2 s, Vec2 e) {
  const Vec2 n = GetNormal(s, e);
  const Vec2 m = e + (n - s);
  const Vec2 corners[4] = {s, n, m, e};
  for (const Vec2& c : corners) vertices.emplace_back(c.x, c.y, NextFrontDepth());
  for (const Vec2& c : corners) vertices.emplace_back(c.x, c.y, kBackDepth);
}

void OrvMeshGenerator::Generate(const std::vector<Vec2>& points) {
  const size_t n = points.size();
  if (n < 2)
    throw std::out_of_range("OrvMeshGenerator.Generate needs at least two points (got " + std::to_string(n) + ")");

  std::vector<Vec3> vertices;
  float reference = GetSlope(points[0], points[1]);
  size_t anchor = 0;
  for (size_t i = 1; i < n; ++i) {
    const float slope = GetSlope(points[anchor], points[i]);
    // Not-a-number (a vertical or empty piece) never continues a piece.
    if (std::fabs(slope - reference) < kDirectionTolerance) continue;
    AddBox(vertices, points[anchor], points[i - 1]);
    anchor = i - 1;
    reference = slope;  // measured from the old anchor, not along the new piece
  }
  AddBox(vertices, points[anchor], points[n - 1]);

  std::vector<int> triangles;
  triangles.reserve(vertices.size() / kVerticesPerBox * 36);
  for (size_t b = 0; b < vertices.size(); b += kVerticesPerBox)
    for (int v : kBoxTriangles) triangles.push_back(static_cast<int>(b) + v);

  auto mesh = std::make_shared<engine::Mesh>();
  mesh->SetVertices(std::move(vertices));
  mesh->SetUv({});
  mesh->SetTriangles(std::move(triangles));

  float rightMost = points[0].x;
  for (const Vec2& p : points)
    if (p.x > rightMost) rightMost = p.x;

  if (OnMeshGenerated.ListenerCount() == 0) return;
  auto data = std::make_shared<OrvMeshGeneratorMeshData>();
  data->RightMostPoint = rightMost;
  data->Mesh = std::move(mesh);
  OnMeshGenerated.Raise(std::move(data));
}
