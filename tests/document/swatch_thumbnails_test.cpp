#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/scene_x.h"
#include "core/services.h"
#include "core/transform.h"
#include "document/built_in_scene.h"
#include "document/member_copier.h"
#include "document/scene_manager.h"
#include "document/swatch_style.h"
#include "materials/material_channel_kinds.h"
#include "materials/material_x.h"
#include "materials/shading_light.h"
#include "objects/cameras/light.h"
#include "objects/extrusion/object_x_style.h"
#include "platform/ui/resource_tables.h"
#include "platform/ui/resources.h"
#include "tests/document/document_program.h"
#include "tests/support/counting_material_rays.h"
#include "tests/support/reference_pictures.h"
#include "toolkit/graphics/vq_picture.h"
#include "tests/test_folders.h"

namespace swatch_thumbnails_test {

constexpr refpictures::Tolerance kSwatchTolerance{.perChannel = 12, .maxOffPixels = 10};

// The application side the thumbnails need: the scene manager whose renderer draws them, and the
// built-in scene the previews and backdrops come from.
class RenderingServices : public SceneManagerServices {
  public:
    RenderingServices(OrvikSceneManager& manager, const BuiltInScene& builtIns)
        : manager_(manager), builtIns_(builtIns) {}
    OrvikSceneManager* sceneManager() override { return &manager_; }
    const BuiltInScene* builtInScene() override { return &builtIns_; }

  private:
    OrvikSceneManager& manager_;
    const BuiltInScene& builtIns_;
};

refpictures::Picture asReferencePicture(const vqPicture& picture) {
    refpictures::Picture out;
    out.width = picture.getWidth();
    out.height = picture.getHeight();
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            const int64_t rgb = picture.pixel(x, y);
            out.rgba.insert(out.rgba.end(),
                            {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), 255});
        }
    }
    return out;
}

// The picture against tests/data/reference/swatches/<name>.png; with TOLBRENT_UPDATE_REFERENCES
// set the picture becomes the reference.
::testing::AssertionResult matchesSwatchReference(const vqPicture& picture,
                                                  const std::string& name) {
    std::string reference = testDataFolder();
    reference += "/reference/swatches/";
    reference += name;
    reference += ".png";
    const refpictures::Picture actual = asReferencePicture(picture);
    if (const char* update = std::getenv("TOLBRENT_UPDATE_REFERENCES"); update && *update) {
        std::filesystem::create_directories(std::filesystem::path(reference).parent_path());
        refpictures::writePng(reference, actual);
        return ::testing::AssertionSuccess();
    }
    refpictures::Picture expected;
    if (!refpictures::readPng(reference, expected))
        return ::testing::AssertionFailure() << "no readable reference " << reference
                                             << " (TOLBRENT_UPDATE_REFERENCES=1 makes it)";
    std::string folder = screenshotFolder();
    folder += "/swatches";
    return refpictures::comparePictures(actual, expected, name, kSwatchTolerance, folder);
}

// The program's Matte and ShadowCatcher swatch bitmaps, read from their PNGs and installed as the
// resource tables: the document tests do not link the product's resource library, so the two
// entries are made here in the form the resource compiler gives them (a packed 24-bit DIB).
class SwatchBitmaps {
  public:
    SwatchBitmaps() {
        const char* files[] = {"1150-matte-swatch.png", "1151-shadow-catcher-swatch.png"};
        for (int i = 0; i < 2; ++i) {
            refpictures::Picture png;
            std::string path = testDataFolder();
            path += "/../../resources/bitmaps/";
            path += files[i];
            if (refpictures::readPng(path, png)) dibs_[i] = packedDib(png);
            entries_[i] = {1150 + i, dibs_[i].data(), uint32_t(dibs_[i].size())};
        }
        tables_.bitmaps = entries_;
        previous_ = platform::Resources::install(&tables_);
    }
    ~SwatchBitmaps() { platform::Resources::install(previous_); }
    SwatchBitmaps(const SwatchBitmaps&) = delete;
    SwatchBitmaps& operator=(const SwatchBitmaps&) = delete;

  private:
    static std::vector<uint8_t> packedDib(const refpictures::Picture& png) {
        const int rowBytes = (png.width * 3 + 3) & ~3;
        std::vector<uint8_t> dib(40 + size_t(rowBytes) * size_t(png.height), 0);
        auto put32 = [&](size_t at, uint32_t v) {
            for (int k = 0; k < 4; ++k)
                dib[at + size_t(k)] = uint8_t(v >> (8 * k));
        };
        put32(0, 40);
        put32(4, uint32_t(png.width));
        put32(8, uint32_t(png.height));
        dib[12] = 1;
        dib[14] = 24;
        put32(20, uint32_t(rowBytes * png.height));
        for (int y = 0; y < png.height; ++y) {
            uint8_t* row = dib.data() + 40 + size_t(png.height - 1 - y) * size_t(rowBytes);
            for (int x = 0; x < png.width; ++x) {
                const uint8_t* p =
                    png.rgba.data() + (size_t(y) * size_t(png.width) + size_t(x)) * 4;
                row[x * 3 + 0] = p[2];
                row[x * 3 + 1] = p[1];
                row[x * 3 + 2] = p[0];
            }
        }
        return dib;
    }

    std::vector<uint8_t> dibs_[2];
    platform::BitmapEntry entries_[2]{};
    platform::ResourceTables tables_{};
    const platform::ResourceTables* previous_ = nullptr;
};

class SwatchThumbnailsTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(builtIns_.initResources(), 0) << builtIns_.getLoadError(); }

    MaterialX& material(const char* name, int style, float red) {
        auto* m = new MaterialX(&library_, name);
        m->setStyle(style);
        const float color[4] = {red, 0.2f, 0.1f, 1};
        m->setColor(color);
        return *m;
    }

    DocumentProgram program_;
    SwatchBitmaps bitmaps_;
    OrvikSceneManager manager_;
    BuiltInScene builtIns_;
    ScopedService<ProfileLibrary> installedLibrary_{builtIns_};
    RenderingServices services_{manager_, builtIns_};
    ScopedService<SceneManagerServices> installed_{services_};
    SceneX library_{"library"};
};

TEST_F(SwatchThumbnailsTest, AMatteSwatchShowsItsPictureAndKeepsItUntilStale) {
    OrvikMaterialStyle swatch(&library_, material("Hold", MaterialX::kMatte, 1), kCopyShare);
    EXPECT_EQ(swatch.getThumbnail(-1, -1, nullptr), nullptr) << "never drawn";
    EXPECT_EQ(swatch.getThumbnail(-1, -1, nullptr), nullptr) << "asking at -1 draws nothing";

    const vqPicture resource(1150);
    ASSERT_EQ(resource.getWidth(), 50) << "the Matte picture is a program resource";
    vqPicture* small = swatch.getThumbnail(50, 50, nullptr);
    ASSERT_NE(small, nullptr);
    EXPECT_FALSE(swatch.isThumbnailStale());
    for (int xy : {0, 24, 49})
        EXPECT_EQ(small->pixel(xy, xy), resource.pixel(xy, xy)) << xy;
    EXPECT_EQ(swatch.getThumbnail(50, 50, nullptr), small) << "fresh and of the size: kept";

    // Larger than the picture: its last column and row repeat.
    vqPicture* large = swatch.getThumbnail(64, 73, nullptr);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(large->getWidth(), 64);
    EXPECT_EQ(large->getHeight(), 73);
    EXPECT_EQ(large->pixel(63, 72), resource.pixel(49, 49));
    EXPECT_EQ(large->pixel(60, 10), resource.pixel(49, 10));
    EXPECT_EQ(large->pixel(10, 70), resource.pixel(10, 49));

    swatch.setThumbnail(nullptr);
    EXPECT_TRUE(swatch.isThumbnailStale());
}

TEST_F(SwatchThumbnailsTest, OnlySwatchesPastTheFirstRowAndColumnReportARendering) {
    OrvikMaterialStyle swatch(&library_, material("Hold", MaterialX::kShadowCatcher, 1),
                              kCopyShare);
    struct Case {
        int row, column;
        bool reported;
    };
    for (const Case c : {Case{0, 3, false}, Case{2, 0, false}, Case{1, 1, true}}) {
        swatch.setBinPosition(c.row, c.column);
        swatch.setThumbnailStale(true);
        bool rendered = !c.reported;
        ASSERT_NE(swatch.getThumbnail(50, 50, &rendered), nullptr);
        EXPECT_EQ(rendered, c.reported) << c.row << "," << c.column;
        // Fresh now: asked again nothing is rendered, nothing reported.
        swatch.getThumbnail(50, 50, &rendered);
        EXPECT_FALSE(rendered);
    }
    EXPECT_EQ(swatch.thumbnail()->pixel(10, 40), vqPicture(1151).pixel(10, 40));
}

TEST_F(SwatchThumbnailsTest, AMaterialThumbnailRendersTheBallInItsMaterial) {
    OrvikMaterialStyle swatch(&library_, material("Brick", MaterialX::kStandard, 0.8f), kCopyShare);
    vqPicture* picture = swatch.getThumbnail(50, 50, nullptr);
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->getWidth(), 50);
    ASSERT_EQ(picture->getHeight(), 50);
    EXPECT_FALSE(swatch.isThumbnailStale());
    // The ball is lit red in the middle; the corner shows the backdrop's greys.
    const int64_t middle = picture->pixel(25, 25), corner = picture->pixel(1, 1);
    EXPECT_GT((middle >> 16) & 0xff, (middle >> 8) & 0xff);
    EXPECT_NEAR(double((corner >> 16) & 0xff), double(corner & 0xff), 8.0);
    EXPECT_TRUE(matchesSwatchReference(*picture, "material-brick-50x50"));
}

// A draft renders a quarter of the pixels, each shown as a square of four at the picture's full
// size, over the backdrop at full size as the full rendering is.
TEST_F(SwatchThumbnailsTest, ADraftThumbnailShowsEachRenderedPixelAsASquareOfFour) {
    OrvikMaterialStyle swatch(&library_, material("Brick", MaterialX::kStandard, 0.8f), kCopyShare);
    const vqPicture* full = swatch.getThumbnail(50, 50, nullptr);
    ASSERT_NE(full, nullptr);
    const int64_t fullMiddle = full->pixel(25, 25), fullCorner = full->pixel(1, 1);
    swatch.setThumbnailStale(true);
    swatch.setDraftThumbnail(true);
    const vqPicture* draft = swatch.getThumbnail(50, 50, nullptr);
    swatch.setDraftThumbnail(false);
    ASSERT_NE(draft, nullptr);
    ASSERT_EQ(draft->getWidth(), 50);
    ASSERT_EQ(draft->getHeight(), 50);
    // The ball's middle: squares of one colour, close to the full rendering's.
    for (int y = 16; y < 34; y += 2)
        for (int x = 16; x < 34; x += 2) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            const int64_t p = draft->pixel(x, y);
            EXPECT_EQ(draft->pixel(x + 1, y), p);
            EXPECT_EQ(draft->pixel(x, y + 1), p);
            EXPECT_EQ(draft->pixel(x + 1, y + 1), p);
        }
    for (int shift : {0, 8, 16})
        EXPECT_NEAR(double((draft->pixel(25, 25) >> shift) & 0xff), double((fullMiddle >> shift) & 0xff),
                    24.0);
    EXPECT_EQ(draft->pixel(1, 1), fullCorner) << "the backdrop as it is";
}

TEST_F(SwatchThumbnailsTest, ALightThumbnailShowsTheBallUnderThatLightAlone) {
    // A warm directional light from the upper left.
    auto* light = new LightX(&library_, "Warm");
    light->setType(ShadingLight::kDirectional);
    light->DAGNode::getTransform().setRotate(Vector3{-30, -30, 0});
    const float warm[4] = {1.0f, 0.6f, 0.2f, 1};
    light->setColor(warm);
    OrvikLightStyle swatch(&library_, *light, kCopyShare);
    vqPicture* picture = swatch.getThumbnail(50, 50, nullptr);
    ASSERT_NE(picture, nullptr);
    // The lit side of the ball is warm: more red than blue.
    int64_t brightest = 0;
    for (int x = 5; x < 45; ++x)
        if ((picture->pixel(x, 25) >> 16) > (brightest >> 16)) brightest = picture->pixel(x, 25);
    EXPECT_GT((brightest >> 16) & 0xff, (brightest & 0xff) + 40);
    EXPECT_TRUE(matchesSwatchReference(*picture, "light-warm-50x50"));
}

TEST_F(SwatchThumbnailsTest, AnObjectStyleThumbnailDressesTheLetterAndTidiesUp) {
    auto* style = new ObjectXStyle(&library_, "Chunky", ObjectXStyle::kAllParts);
    OrvikObjectStyle swatch(&library_, *style, true, kCopyShare);
    vqPicture* picture = swatch.getThumbnail(-1, -1, nullptr);
    ASSERT_NE(picture, nullptr) << "made with its picture";
    EXPECT_EQ(picture->getWidth(), 64);
    EXPECT_EQ(picture->getHeight(), 73);
    EXPECT_FALSE(swatch.isThumbnailStale());
    // The letter shows against the grey: the picture is not one colour.
    bool varies = false;
    for (int y = 0; y < 73 && !varies; ++y)
        for (int x = 0; x < 64 && !varies; ++x)
            varies = picture->pixel(x, y) != picture->pixel(0, 0);
    EXPECT_TRUE(varies);
    SceneX* preview = sceneManagerServices().preferences().getObjectStylePreviewScene();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(findObjectXStyle(*preview, "tempStyle"), nullptr);
}

// Glass that also mirrors, blurred with sixteen rays and fuzzy with four: the ball's copy blurs
// with at most four rays, spread only where the ball is seen directly, so that each pixel of the
// ball casts at most 4 + 4 rays there and one reflected and one transmitted ray per hit below,
// down to the swatch's three bounces: 8 x (1 + 2 + 4) = 56 rays a pixel. (Blurring with all the
// material's rays at every bounce cast some 81 million.)
TEST_F(SwatchThumbnailsTest, AGlassMirrorThumbnailCastsABoundedNumberOfRays) {
    MaterialX& glass = material("Glass mirror", MaterialX::kStandard, 0.6f);
    MaterialChannelTransparency& see = *glass.transparencyChannel();
    see.setActive(true);
    see.setAmount(0.237);
    see.setRefraction(1.52);
    see.setNumRays(4);
    see.setSpread(7.7);
    MaterialChannelReflectivity& mirror = *glass.reflectivityChannel();
    mirror.addLayer();
    mirror.setAmount(0.123);
    mirror.setRaytraceAmount(0.333);
    mirror.setNumRays(16);
    mirror.setSpread(5.5);
    CountingMaterialRays counting;
    ScopedService<MaterialServices> installed(counting);
    OrvikMaterialStyle swatch(&library_, glass, kCopyShare);

    vqPicture* picture = swatch.getThumbnail(50, 50, nullptr);
    ASSERT_NE(picture, nullptr);
    EXPECT_GT(counting.rays.load(), 50 * 50 / 4) << "the ball's reflections are traced";
    EXPECT_LE(counting.rays.load(), 50 * 50 * 56);
    // Only the ball's copy is capped: the swatch's material keeps its counts.
    EXPECT_EQ(mirror.getNumRays(), 16);
    EXPECT_EQ(see.getNumRays(), 4);
    // The ball shows: its middle differs from the backdrop's corner.
    EXPECT_NE(picture->pixel(25, 25), picture->pixel(1, 1));
}

}  // namespace swatch_thumbnails_test
