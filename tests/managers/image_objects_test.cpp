// Pictures as objects: the plane's size follows the picture's proportions with its longer side
// 200 (truncated); each readable image of a list becomes a flat plane "Image.n" with a material
// of its own showing the file through a new image map, while what is no image and hidden names
// make nothing; one undo step takes them all away.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "geometry/bounds2d.h"
#include "core/member_types.h"
#include "core/scene_x.h"
#include "document/undo_snapshots.h"
#include "io/image_files.h"
#include "managers/orvik_object_manager.h"
#include "materials/image_cache.h"
#include "materials/image_map.h"
#include "materials/material_services.h"
#include "materials/material_x.h"
#include "materials/raster_image.h"
#include "objects/extrusion/object_x.h"
#include "objects/extrusion/object_x_style.h"
#include "profiles/input_profile2.h"
#include "profiles/profile.h"
#include "tests/managers/manager_fixture.h"

namespace image_objects_test {

TEST(ImagePlaneSize, LongerSideIsTwoHundredAndTheOtherTruncated) {
    struct Case {
        int width, height;
        double planeWidth, planeHeight;
    };
    const Case cases[] = {{640, 480, 200, 150}, {480, 640, 150, 200}, {300, 300, 200, 200},
                          {1000, 7, 200, 1},    {7, 1000, 1, 200},    {0, 10, 0, 0}};
    for (const Case& c : cases) {
        const ImagePlaneSize size = imagePlaneSize(c.width, c.height);
        EXPECT_EQ(size.width, c.planeWidth) << c.width << " x " << c.height;
        EXPECT_EQ(size.height, c.planeHeight) << c.width << " x " << c.height;
    }
}

// The image cache that reads the pictures' sizes, as the program's materials have it.
class CachedPictures : public MaterialServices {
  public:
    ImageCache* imageCache() override { return &cache; }
    ImageCache cache;
};

class ImageObjectsTest : public manager_fixture::ManagerTest {
  protected:
    static void SetUpTestSuite() { startImageFiles(); }
    static void TearDownTestSuite() { stopImageFiles(); }

    ImageObjectsTest() {
        setSceneUndoDepth(scene(), 20);
        char pattern[] = "/tmp/tolbrent-image-objects-XXXXXX";
        folder = mkdtemp(pattern) ? pattern : "";
    }
    ~ImageObjectsTest() override { std::filesystem::remove_all(folder); }

    std::string picture(const std::string& name, int width, int height) {
        RasterImage image(width, height, RasterImage::kFloatRGBA);
        const std::string path = folder + "/" + name;
        EXPECT_EQ(image.saveToFile(path.c_str(), false), 0);
        return path;
    }
    int count(int type) { return scene().getMemberCount(type); }

    std::string folder;
    CachedPictures pictures;
    ScopedService<MaterialServices> installedPictures{pictures};
};

TEST_F(ImageObjectsTest, EachImageBecomesAPlaneOfItsProportionsWithItsOwnMaterial) {
    const std::string notes = folder + "/notes.txt";
    std::ofstream(notes) << "not a picture";
    const std::vector<std::string> paths = {picture("wide.png", 64, 48), notes,
                                            picture(".hidden.png", 10, 10),
                                            picture("tall.png", 30, 60)};
    const int objects = count(kMemberTypeObject), materials = count(kMemberTypeMaterial);

    const std::vector<ObjectX*> planes = objectManager.importImageFiles(paths, false);

    ASSERT_EQ(planes.size(), 2u);
    EXPECT_STREQ(planes[0]->getName(), "Image.1");
    EXPECT_STREQ(planes[1]->getName(), "Image.2");
    // The planes and their tracks' nodes (no timeline row was selected to take them).
    EXPECT_EQ(count(kMemberTypeObject), objects + 4);
    EXPECT_EQ(count(kMemberTypeMaterial), materials + 2);
    const double expected[2][2] = {{200, 150}, {100, 200}};
    for (size_t i = 0; i < planes.size(); ++i) {
        SCOPED_TRACE(i);
        const Bounds2D face = planes[i]->getFace()->getOutline()->getPointBounds(true);
        EXPECT_NEAR(face.maxX - face.minX, expected[i][0], 1e-6);
        EXPECT_NEAR(face.maxY - face.minY, expected[i][1], 1e-6);
        EXPECT_EQ(planes[i]->getStyle()->getDepth(), 0.0);
        EXPECT_NE(trackManager.findTrackOfNode(planes[i]), nullptr);
    }
    const std::string material = "ImageMaterial.1";
    EXPECT_NE(scene().findMember(kMemberTypeMaterial, material.c_str()), nullptr);

    sceneManager.undo();
    EXPECT_EQ(count(kMemberTypeObject), objects);
    EXPECT_EQ(count(kMemberTypeMaterial), materials);
}

TEST_F(ImageObjectsTest, NothingReadableMakesNothing) {
    const int objects = count(kMemberTypeObject);
    EXPECT_TRUE(objectManager.importImageFiles({folder + "/missing.png"}, false).empty());
    EXPECT_TRUE(objectManager.importImageFiles({}, false).empty());
    EXPECT_EQ(count(kMemberTypeObject), objects);
}

}  // namespace image_objects_test
