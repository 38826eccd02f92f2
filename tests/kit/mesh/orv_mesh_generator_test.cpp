#include "kit/mesh/orv_mesh_generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/scene_object.h"
#include "tests/support/test_app.h"

using namespace engine;

namespace {

struct Piece {
  Vec2 start, end;
};

engine::ApplicationOptions Seeded(uint32_t seed) {
  auto o = testing_support::QuietOptions();
  o.seed = seed;
  return o;
}

class MeshGeneratorTest : public ::testing::Test {
 protected:
  explicit MeshGeneratorTest(uint32_t seed = 7) : app(Seeded(seed)) {
    listening = generator.OnMeshGenerated.Add(
        [this](const std::shared_ptr<OrvMeshGeneratorMeshData>& d) { received.push_back(d); });
  }

  const Mesh& Generate(const std::vector<Vec2>& points) {
    generator.Generate(points);
    EXPECT_FALSE(received.empty());
    return *received.back()->Mesh;
  }

  // The pieces of a generated mesh: each box's first front vertex (S) and its fourth (E).
  static std::vector<Piece> Pieces(const Mesh& mesh) {
    std::vector<Piece> out;
    for (size_t b = 0; b + 8 <= mesh.VertexCount(); b += 8)
      out.push_back({Vec2(mesh.Vertices()[b]), Vec2(mesh.Vertices()[b + 3])});
    return out;
  }

  Application app;
  OrvMeshGenerator& generator = app.CreateObject("Generator").AddComponent<OrvMeshGenerator>();
  std::vector<std::shared_ptr<OrvMeshGeneratorMeshData>> received;
  Subscription listening;
};

TEST_F(MeshGeneratorTest, TwoPointsGiveOneBoxOfEightVerticesAroundTheLine) {
  const Vec2 s(2, 1), e(-1, 3);
  const Mesh& mesh = Generate({s, e});
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0]->RightMostPoint, 2.0f);
  ASSERT_EQ(mesh.VertexCount(), 8u);
  EXPECT_EQ(mesh.Triangles().size(), 36u);
  EXPECT_TRUE(mesh.Uv().empty());
  // N lies 0.1 to the left of the direction S -> E; M is E moved by the same offset.
  const Vec2 dir = glm::normalize(e - s), offset = Vec2(-dir.y, dir.x) * 0.1f;
  const Vec2 expected[4] = {s, s + offset, e + offset, e};
  for (int v = 0; v < 8; ++v) {
    SCOPED_TRACE(v);
    EXPECT_NEAR(mesh.Vertices()[v].x, expected[v % 4].x, 1e-6f);
    EXPECT_NEAR(mesh.Vertices()[v].y, expected[v % 4].y, 1e-6f);
  }
}

TEST_F(MeshGeneratorTest, PointsMergeIntoPiecesWhileTheirSlopeFromThePieceStartStaysWithinTheTolerance) {
  struct Case {
    const char* name;
    std::vector<Vec2> points;
    std::vector<Piece> pieces;
  };
  const std::vector<Case> cases = {
      {"three points on one line", {{0, 0}, {1, 1}, {2, 2}}, {{{0, 0}, {2, 2}}}},
      {"a small wiggle", {{0, 0}, {1, 0.05f}, {2, 0}}, {{{0, 0}, {2, 0}}}},
      {"a bend", {{0, 0}, {1, 0}, {2, 2}}, {{{0, 0}, {1, 0}}, {{1, 0}, {2, 2}}}},
      // After a bend the reference is the slope from the old start to the point that ended the
      // piece (0.5 here), not the new piece's own slope (1): the next point starts a third piece.
      {"the reference after a bend",
       {{0, 0}, {1, 0}, {2, 1}, {3, 2}},
       {{{0, 0}, {1, 0}}, {{1, 0}, {2, 1}}, {{2, 1}, {3, 2}}}},
      // Vertical slopes are infinite, and infinity minus infinity is no number: every point ends
      // a piece, the first comparison already, with a piece of no length at the first point.
      {"a vertical line", {{0, 0}, {0, 1}, {0, 2}}, {{{0, 0}, {0, 0}}, {{0, 0}, {0, 1}}, {{0, 1}, {0, 2}}}},
      {"two points, one above the other", {{3, 0}, {3, -1}}, {{{3, 0}, {3, 0}}, {{3, 0}, {3, -1}}}},
      {"two equal points", {{1, 1}, {1, 1}}, {{{1, 1}, {1, 1}}, {{1, 1}, {1, 1}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Mesh& mesh = Generate(c.points);
    const std::vector<Piece> pieces = Pieces(mesh);
    ASSERT_EQ(pieces.size(), c.pieces.size());
    EXPECT_EQ(mesh.VertexCount(), 8 * c.pieces.size());
    EXPECT_EQ(mesh.Triangles().size(), 36 * c.pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(pieces[i].start, c.pieces[i].start);
      EXPECT_EQ(pieces[i].end, c.pieces[i].end);
    }
    for (size_t b = 0; b < mesh.VertexCount(); b += 8) {
      // N is S moved 0.1 across the piece (not at all for a piece of no length), M is E moved the same.
      const Vec2 s(mesh.Vertices()[b]), n(mesh.Vertices()[b + 1]), m(mesh.Vertices()[b + 2]), e(mesh.Vertices()[b + 3]);
      EXPECT_NEAR(glm::length(n - s), s == e ? 0.0f : 0.1f, 1e-6f);
      EXPECT_NEAR(glm::length((m - e) - (n - s)), 0.0f, 1e-6f);
      if (s != e) {
        EXPECT_NEAR(glm::dot(n - s, e - s), 0.0f, 1e-5f);
      }
    }
  }
}

TEST_F(MeshGeneratorTest, TheRightMostPointIsTheGreatestXEvenInsideAMergedPiece) {
  // (3, 0) lies on the line from (0, 0) to (2, 0): one piece that ends at (2, 0).
  const Mesh& mesh = Generate({{0, 0}, {3, 0}, {2, 0}});
  ASSERT_EQ(Pieces(mesh).size(), 1u);
  EXPECT_EQ(Pieces(mesh)[0].end, Vec2(2, 0));
  EXPECT_EQ(received.back()->RightMostPoint, 3.0f);
  Generate({{-5, 0}, {-7, 1}});
  EXPECT_EQ(received.back()->RightMostPoint, -5.0f);
}

TEST_F(MeshGeneratorTest, EveryBoxHasTheSameTwelveTrianglesOnItsOwnVertices) {
  const Mesh& mesh = Generate({{0, 0}, {1, 0}, {2, 2}});
  const std::vector<int> box = {4, 5, 6, 4, 6, 7,   // back
                                2, 1, 0, 3, 2, 0,   // front
                                6, 2, 3, 7, 6, 3,   // end cap at E
                                1, 5, 4, 0, 1, 4,   // start cap at S
                                5, 1, 2, 6, 5, 2,   // offset side
                                3, 0, 4, 3, 4, 7};  // line side
  std::vector<int> expected = box;
  for (int v : box) expected.push_back(v + 8);
  EXPECT_EQ(mesh.Triangles(), expected);
}

TEST_F(MeshGeneratorTest, FrontVerticesHaveTheirOwnDepthsAndTheBackIsFlat) {
  const Mesh& mesh = Generate({{0, 0}, {1, 0}, {2, 2}, {2, 5}, {-3, 1}});
  std::vector<float> fronts;
  for (size_t i = 0; i < mesh.VertexCount(); ++i) {
    const float z = mesh.Vertices()[i].z;
    if (i % 8 < 4) {
      EXPECT_GE(z, 0.95f);
      EXPECT_LE(z, 1.0f);
      fronts.push_back(z);
    } else {
      EXPECT_EQ(z, 0.75f);
    }
  }
  std::sort(fronts.begin(), fronts.end());
  EXPECT_EQ(std::unique(fronts.begin(), fronts.end()), fronts.end()) << "each front vertex draws its own depth";
}

TEST_F(MeshGeneratorTest, WithoutListenersNothingIsRaisedAndListenersComeAndGoSafely) {
  listening.Dispose();
  EXPECT_NO_THROW(generator.Generate({{0, 0}, {1, 1}}));
  EXPECT_TRUE(received.empty());

  // A listener that removes the next one and adds another while the event is raised: the removed
  // one hears nothing from then on, the added one hears the next call.
  int first = 0, second = 0, added = 0;
  Subscription secondSub, addedSub;
  Subscription firstSub = generator.OnMeshGenerated.Add([&](const auto&) {
    ++first;
    secondSub.Dispose();
    if (addedSub.IsDisposed()) addedSub = generator.OnMeshGenerated.Add([&](const auto&) { ++added; });
  });
  secondSub = generator.OnMeshGenerated.Add([&](const auto&) { ++second; });
  generator.Generate({{0, 0}, {1, 1}});
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(added, 0);
  generator.Generate({{0, 0}, {1, 1}});
  EXPECT_EQ(first, 2);
  EXPECT_EQ(added, 1);
}

TEST_F(MeshGeneratorTest, FewerThanTwoPointsThrowBeforeAnythingIsBuiltOrRaised) {
  for (const std::vector<Vec2>& points : {std::vector<Vec2>{}, std::vector<Vec2>{{1, 2}}}) {
    SCOPED_TRACE(points.size());
    try {
      generator.Generate(points);
      ADD_FAILURE() << "no error";
    } catch (const std::out_of_range& e) {
      EXPECT_NE(std::string(e.what()).find("at least two points"), std::string::npos) << e.what();
    }
  }
  EXPECT_TRUE(received.empty());
}

// The depths of one Generate in a fresh application with `seed`, and the game's next draws.
struct SeededRun {
  std::vector<float> depths;
  std::vector<float> gameDraws;
};
SeededRun RunWithSeed(uint32_t seed, bool generate) {
  Application app(Seeded(seed));
  auto& generator = app.CreateObject("Generator").AddComponent<OrvMeshGenerator>();
  SeededRun run;
  Subscription s = generator.OnMeshGenerated.Add([&](const std::shared_ptr<OrvMeshGeneratorMeshData>& d) {
    for (const Vec3& v : d->Mesh->Vertices()) run.depths.push_back(v.z);
  });
  if (generate) generator.Generate({{0, 0}, {1, 0}, {2, 2}});
  for (int i = 0; i < 4; ++i) run.gameDraws.push_back(app.Rng().Value());
  return run;
}

TEST(MeshGeneratorSeedTest, TheSameSeedGivesTheSameDepthsAndTheGamesDrawsAreUntouched) {
  const SeededRun a = RunWithSeed(42, true), b = RunWithSeed(42, true), other = RunWithSeed(43, true);
  EXPECT_EQ(a.depths, b.depths);
  EXPECT_NE(a.depths, other.depths);
  const SeededRun quiet = RunWithSeed(42, false);
  EXPECT_EQ(a.gameDraws, quiet.gameDraws) << "generating must not draw from the application's random source";
}

}  // namespace
