// A tile of the software renderer under a raised cancel flag: it is left unprepared, so that
// nothing reads or shades its half-made sample lists, and a tile prepared with the flag down is
// whole.

#include "render/software/raster_tile.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/progress.h"
#include "render/software/scene_rasterizer.h"
#include "tests/render/raster_fixtures.h"

namespace raster_tile_cancel_test {

TEST(RasterTileCancel, ARaisedFlagLeavesEveryTileUnprepared) {
    rastertest::RasterScene s;
    s.object("Square", rastertest::MeshBuilder().rectangle(-1, -1, 1, 1, 0).build());
    SceneRasterizer rasterizer(s.scene, s.params, nullptr, false, nullptr);
    ASSERT_GT(rasterizer.getActiveTileCount(), 0);

    setCancelState(true, kCancelByUser);
    for (int i = 0; i < rasterizer.getActiveTileCount(); ++i)
        EXPECT_FALSE(rasterizer.prepareTile(i)->isPrepared()) << i;
    setCancelState(false, 0);

    int covered = 0;
    for (int i = 0; i < rasterizer.getActiveTileCount(); ++i) {
        RasterTile* tile = rasterizer.prepareTile(i);
        ASSERT_TRUE(tile->isPrepared()) << i;
        for (int y = tile->sampleY0(); y <= tile->sampleY1(); ++y)
            for (int x = tile->sampleX0(); x <= tile->sampleX1(); ++x)
                covered += tile->getSampleList(x, y) != nullptr;
    }
    EXPECT_GT(covered, 0) << "the square's samples are in the lists";
}

}  // namespace raster_tile_cancel_test
