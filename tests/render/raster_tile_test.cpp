// The rasterizer's tiles: which fragments a sample's list keeps, the coverage tree a pixel
// resolves into, scan conversion without gaps or overlaps along shared edges, and the bands
// that the Wireframe and HiddenLine material styles draw along polygon edges.

#include "render/software/raster_tile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "render/software/scene_rasterizer.h"
#include "tests/render/raster_fixtures.h"

namespace {

using rastertest::MeshBuilder;

struct Fragment {
    int id;
    float depth;
    bool opaque;
    bool perObject;
    int object;
};

RasterFragment fragment(const Fragment& f) {
    RasterFragment r;
    r.id = f.id;
    r.depth = f.depth;
    r.opaque = f.opaque;
    r.perObject = f.perObject;
    r.objectIndex = uint16_t(f.object);
    return r;
}

std::vector<int> listIds(const RasterFragment* head) {
    std::vector<int> ids;
    for (; head; head = head->next)
        ids.push_back(head->id);
    return ids;
}

class RasterTileTest : public ::testing::Test {
  protected:
    // An empty tile (of an empty scene) ready for fragments.
    RasterTile& emptyTile(int n) {
        s.params.antiAliasLevel = n;
        rasterizer = std::make_unique<SceneRasterizer>(s.scene, s.params, nullptr, false, nullptr);
        RasterTile& tile = *rasterizer->getTile(0);
        tile.prepare();
        return tile;
    }

    // The scene rasterized and every active tile prepared.
    void rasterize() {
        rasterizer = std::make_unique<SceneRasterizer>(s.scene, s.params, nullptr, false, nullptr);
        for (int i = 0; i < rasterizer->getActiveTileCount(); ++i)
            rasterizer->prepareTile(i);
    }

    // The list of a sample of the image, whichever tile holds it.
    const RasterFragment* sampleList(int x, int y) const {
        for (int i = 0; i < rasterizer->getActiveTileCount(); ++i) {
            const RasterTile* t = rasterizer->getActiveTile(i);
            if (x >= t->sampleX0() && x <= t->sampleX1() && y >= t->sampleY0() &&
                y <= t->sampleY1())
                return t->getSampleList(x, y);
        }
        return nullptr;
    }

    rastertest::RasterScene s;
    std::unique_ptr<SceneRasterizer> rasterizer;
};

}  // namespace

TEST_F(RasterTileTest, SampleListsKeepWhatCanBeSeenNearestFirst) {
    struct Case {
        const char* label;
        std::vector<Fragment> inserted;
        std::vector<int> kept;
    } cases[] = {
        {"two opaque objects: only the nearer",
         {{1, 5, true, false, 1}, {2, 3, true, false, 2}}, {2}},
        {"two opaque objects, nearer first", {{2, 3, true, false, 2}, {1, 5, true, false, 1}}, {2}},
        {"transparent in front of opaque: both", {{1, 5, true, false, 1}, {2, 3, false, false, 2}},
         {2, 1}},
        {"transparent behind opaque: hidden", {{1, 3, true, false, 1}, {2, 5, false, false, 2}},
         {1}},
        {"equal depths: the later behind", {{1, 4, false, false, 1}, {2, 4, false, false, 2}},
         {1, 2}},
        {"an opaque fragment cuts off what lies behind it",
         {{1, 2, false, false, 1}, {2, 6, false, false, 1}, {3, 8, false, false, 2},
          {4, 5, true, false, 3}},
         {1, 4}},
        {"a nearer fragment slips in front of an opaque one further back",
         {{1, 2, false, false, 1}, {2, 6, true, false, 2}, {3, 4, false, false, 3}}, {1, 3, 2}},
        {"one fragment per object: the nearer stays",
         {{1, 2, false, true, 7}, {2, 4, false, true, 7}, {3, 3, false, false, 8}}, {1, 3}},
        {"one fragment per object: a nearer one replaces it",
         {{1, 2, false, true, 7}, {3, 3, false, false, 8}, {2, 1, true, true, 7}}, {2, 3}},
        {"outside the clip range", {{1, 0.01f, false, false, 1}, {2, 40000, false, false, 1}},
         {}},
    };
    for (const Case& c : cases) {
        RasterTile& tile = emptyTile(1);
        for (const Fragment& f : c.inserted)
            tile.insertFragment(3, 2, fragment(f));
        EXPECT_EQ(listIds(tile.getSampleList(3, 2)), c.kept) << c.label;
        EXPECT_EQ(tile.getSampleList(4, 2), nullptr) << c.label;
    }
}

TEST_F(RasterTileTest, ResolvingCutsLongListsAndGivesTheNearestDepth) {
    RasterTile& tile = emptyTile(1);
    for (int i = 0; i < 300; ++i)
        tile.insertFragment(5, 5, fragment({i, 1.0f + i, false, false, i % 3}));
    CoverageNodeArray nodes;
    float nearest = 0;
    const int root = tile.resolvePixel(5, 5, nodes, &nearest);
    ASSERT_GE(root, 0);
    EXPECT_EQ(listIds(tile.getSampleList(5, 5)).size(), 257u);
    EXPECT_EQ(nearest, 1.0f);
    // One node per layer, each behind the one before.
    int layers = 0;
    for (int k = root; k >= 0; k = nodes[size_t(k)].behind) {
        EXPECT_EQ(nodes[size_t(k)].id, layers);
        EXPECT_EQ(nodes[size_t(k)].coverage, 1.0);
        ++layers;
    }
    EXPECT_EQ(layers, 257);
    // A pixel resolved twice gives the same tree; an empty pixel none.
    CoverageNodeArray again;
    EXPECT_EQ(tile.resolvePixel(5, 5, again, nullptr), root);
    EXPECT_EQ(again.size(), nodes.size());
    EXPECT_EQ(tile.resolvePixel(6, 5, again, &nearest), -1);
    EXPECT_EQ(nearest, -1.0f);
}

TEST_F(RasterTileTest, APixelSplitBetweenTrianglesCoversItInParts) {
    // Pixel (1, 1) at three samples a side: samples of the left column and the bottom row show
    // triangle 0 (5 of 9), the others triangle 1 (4 of 9); triangle 2 lies behind the top row.
    RasterTile& tile = emptyTile(3);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            const int id = (c == 0 || r == 0) ? 0 : 1;
            tile.insertFragment(3 + c, 3 + r, fragment({id, 2.0f, false, false, id}));
            if (r == 2) tile.insertFragment(3 + c, 3 + r, fragment({2, 9.0f, false, false, 2}));
        }
    }
    CoverageNodeArray nodes;
    const int root = tile.resolvePixel(1, 1, nodes, nullptr);
    ASSERT_GE(root, 0);
    const CoverageNode& first = nodes[size_t(root)];
    EXPECT_EQ(first.id, 0);
    EXPECT_DOUBLE_EQ(first.coverage, 5.0 / 9.0);
    ASSERT_GE(first.other, 0);
    const CoverageNode& second = nodes[size_t(first.other)];
    EXPECT_EQ(second.id, 1);
    EXPECT_DOUBLE_EQ(second.coverage, 4.0 / 9.0);
    EXPECT_EQ(second.other, -1);
    // Behind each: triangle 2 on the samples of the top row that each covers.
    ASSERT_GE(first.behind, 0);
    EXPECT_EQ(nodes[size_t(first.behind)].id, 2);
    EXPECT_DOUBLE_EQ(nodes[size_t(first.behind)].coverage, 1.0 / 9.0);
    ASSERT_GE(second.behind, 0);
    EXPECT_DOUBLE_EQ(nodes[size_t(second.behind)].coverage, 2.0 / 9.0);
}

TEST_F(RasterTileTest, SharedEdgesCoverEverySampleOnceAndNothingOutside) {
    // A convex polygon fanned into many thin triangles, and a second one that shares its edge,
    // seen at an angle.
    const double pi = 3.14159265358979;
    std::vector<Vector3> ring;
    for (int i = 0; i < 13; ++i)
        ring.push_back({1.6 * std::cos(2 * pi * i / 13 + 0.3), 1.2 * std::sin(2 * pi * i / 13), 0});
    PackedObjDB mesh;
    std::vector<int> index;
    for (const Vector3& p : ring)
        index.push_back(mesh.addPackedVertex(float(p[0]), float(p[1]), float(p[2]), 0, 0, 0, 0, 1));
    mesh.addElement(int(index.size()), index.data(), 0, 0, -1);
    mesh.flags = PackedObjDB::kHasNormals;
    s.object("Fan", mesh, makeEulerRotationMatrix(25, 10, 5));
    for (int n : {1, 2}) {
        s.params.antiAliasLevel = n;
        rasterize();
        const SceneRasterizer& r = *rasterizer;
        // The polygon on the screen, for an exact inside test of each sample centre.
        const Matrix4 toCamera = r.objectToCameraOf(0);
        std::vector<ScreenPoint> screen;
        for (const Vector3& p : ring) {
            const Vector3 c = transformPoint(toCamera, p);
            screen.push_back(r.project(c[0], c[1], c[2]));
        }
        int inside = 0;
        for (int y = 0; y < r.getSampleHeight(); ++y) {
            for (int x = 0; x < r.getSampleWidth(); ++x) {
                double nearestEdge = 1e9;
                bool in = true;
                for (size_t i = 0; i < screen.size(); ++i) {
                    const ScreenPoint& a = screen[i];
                    const ScreenPoint& b = screen[(i + 1) % screen.size()];
                    const double ex = b.x - a.x, ey = b.y - a.y;
                    const double d = (ex * (y + 0.5 - a.y) - ey * (x + 0.5 - a.x)) /
                                     std::sqrt(ex * ex + ey * ey);
                    nearestEdge = std::min(nearestEdge, std::fabs(d));
                    in = in && d > 0;
                }
                if (nearestEdge < 1e-3) continue;
                const size_t count = listIds(sampleList(x, y)).size();
                EXPECT_EQ(count, in ? 1u : 0u) << "n " << n << " sample " << x << ", " << y;
                inside += in;
            }
        }
        EXPECT_GT(inside, 200 * n * n);
    }
}

TEST_F(RasterTileTest, TrianglesJustOutsideTheBottomOrLeftEdgeLeaveNothingInside) {
    // At z = 0 a unit is 9.14 pixels from the centre (32, 24): a triangle reaching up to 0.3 of
    // a sample above the picture's bottom edge (below row 0's centre) and one reaching 0.3 into
    // column 0, and for comparison a rectangle reaching 0.7 up, over row 0's centre.
    const double k = 64.0 / 35.0 * 5.0;
    auto worldY = [&](double sy) { return (sy - 24) / k; };
    auto worldX = [&](double sx) { return (sx - 32) / k; };
    s.object("Below", MeshBuilder()
                          .polygon({{-1, worldY(-9), 0}, {1, worldY(-9), 0}, {0, worldY(0.3), 0}})
                          .build());
    s.object("Left", MeshBuilder()
                         .polygon({{worldX(-9), -1, 0}, {worldX(0.3), 0, 0}, {worldX(-9), 1, 0}})
                         .build());
    s.object("Reaching", MeshBuilder().rectangle(2, worldY(-9), 3, worldY(0.7), 0).build());
    rasterize();
    for (int x = 0; x < 64; ++x) {
        for (int y = 0; y < 48; ++y) {
            const RasterFragment* f = sampleList(x, y);
            if (!f) continue;
            EXPECT_EQ(f->objectIndex, 2) << x << ", " << y;
            EXPECT_EQ(y, 0);
        }
    }
    EXPECT_NE(sampleList(int(32 + 2.5 * k), 0), nullptr);
}

TEST_F(RasterTileTest, EdgeBandsAreCapsulesAroundTheirEdge) {
    const EdgeBand band(2, 1, 6, 1, 1.0);  // along +x, normal +y
    EXPECT_DOUBLE_EQ(band.length, 4.0);
    EXPECT_DOUBLE_EQ(band.normalY, 1.0);
    struct Case {
        double x, y;
        bool inside;
    } cases[] = {{4, 1, true},     {4, 1.99, true},   {4, 2.01, false}, {4, 0.01, true},
                 {1.2, 1, true},   {1.2, 1.7, false}, {6.8, 1.7, false}, {6.5, 1.5, true},
                 {0.99, 1, false}, {7.01, 1, false}};
    for (const Case& c : cases)
        EXPECT_EQ(band.contains(c.x, c.y), c.inside) << c.x << ", " << c.y;
    // A zero-length edge is only its round cap.
    const EdgeBand dot(3, 3, 3, 3, 1.0);
    EXPECT_TRUE(dot.contains(3.5, 3.5));
    EXPECT_FALSE(dot.contains(3.8, 3.8));

    const double above[] = {0, 2.5, 9, 3, 4, 5};
    const double across[] = {0, 2.5, 9, 3, 4, 0};
    EXPECT_TRUE(band.polygonOutside(3, above));
    EXPECT_FALSE(band.polygonOutside(3, across));
    EXPECT_TRUE(band.polygonOutside(0, nullptr));
}

TEST_F(RasterTileTest, LineMaterialsDrawBandsAlongPolygonEdges) {
    // A square facing the camera: 18.3 pixels a side around (32, 24). Its four edges are its
    // outline, so each band lies inside the square, 4 samples wide (line width 4).
    MaterialX* lines = s.flatMaterial("Lines", 1, 1, 1);
    lines->setLineWidth(4.0);
    ObjectP* square = s.object("Square", MeshBuilder().rectangle(-1, -1, 1, 1, 0).build());
    square->setPartMaterial(0, "Lines", Object::kFront);
    const double left = 32 - 64.0 / 35 * 5, right = 32 + 64.0 / 35 * 5;
    const double bottom = 24 - 64.0 / 35 * 5, top = 24 + 64.0 / 35 * 5;
    struct Case {
        const char* label;
        int style;
        bool fillMaterial;
    } cases[] = {{"hidden line", MaterialX::kHiddenLine, false},
                 {"hidden line with its fill material", MaterialX::kHiddenLine, true},
                 {"wireframe", MaterialX::kWireframe, false}};
    for (const Case& c : cases) {
        lines->setStyle(c.style);
        lines->setUseHiddenFillMaterial(c.fillMaterial);
        rasterize();
        int edgeSamples = 0, fillSamples = 0;
        for (int y = 0; y < 48; ++y) {
            for (int x = 0; x < 64; ++x) {
                const double cx = x + 0.5, cy = y + 0.5;
                const double inset = std::min({cx - left, right - cx, cy - bottom, top - cy});
                if (std::fabs(inset) < 0.01 || std::fabs(inset - 4) < 0.01) continue;
                const std::vector<int> ids = listIds(sampleList(x, y));
                if (inset < 0) {
                    EXPECT_TRUE(ids.empty()) << c.label << " outside " << x << ", " << y;
                } else if (inset < 4) {
                    ASSERT_EQ(ids.size(), 1u) << c.label << " edge " << x << ", " << y;
                    EXPECT_GE(ids[0], 0) << c.label;
                    ++edgeSamples;
                } else if (c.style == MaterialX::kWireframe) {
                    EXPECT_TRUE(ids.empty()) << c.label << " inside " << x << ", " << y;
                } else {
                    ASSERT_EQ(ids.size(), 1u) << c.label << " fill " << x << ", " << y;
                    if (c.fillMaterial) {
                        EXPECT_LE(ids[0], -2) << c.label;
                    } else {
                        EXPECT_EQ(ids[0], -1) << c.label;
                    }
                    ++fillSamples;
                }
            }
        }
        EXPECT_GT(edgeSamples, 200) << c.label;
        EXPECT_EQ(fillSamples > 0, c.style == MaterialX::kHiddenLine) << c.label;
    }
}
