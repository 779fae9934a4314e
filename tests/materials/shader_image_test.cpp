// The image and layer-map shaders: sampling through image maps and the cache, binding maps in
// scenes (creating, assigning, relinking, moving), the editor's choices, the external layer maps
// and their placeholder, and their keyword blocks.

#include "materials/shader_image.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/a_string.h"
#include "core/scene_x.h"
#include "materials/image_cache.h"
#include "materials/image_map.h"
#include "materials/material_classes.h"
#include "materials/raster_image.h"
#include "materials/shader_layer_map.h"
#include "tests/materials/material_test_support.h"
#include "tests/support/keyword_blocks.h"
#include "tests/support/material_x_services.h"

namespace {

class ChoosingServices : public TestMaterialServices {
  public:
    bool chooseImageFile(vqWindow*, const char*, const char*, const char*, AString& out) override {
        if (chosen.empty()) return false;
        out = chosen.c_str();
        return true;
    }
    void openMovieOptions(vqWindow*, ImageMap& map) override { movieDialogs.push_back(&map); }

    std::string chosen;
    std::vector<ImageMap*> movieDialogs;
};

// Pixel (x, y) from the top: red x / 4, green y / 2, opaque.
std::array<uint8_t, 4> gradient(int x, int y) {
    return {uint8_t(x * 255 / 7), uint8_t(y * 255 / 5), 0, 255};
}

class ShaderImageTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { registerMaterialClasses(); }
    ScopedMaterialXServices materialX_;
    void SetUp() override {
        services.resources[ImageCache::kMissingPictureResource] = solidPicture(8, 8, {0, 0, 255});
        services.resources[ImageCache::kImagePlaceholderResource] = solidPicture(4, 4, {0, 255, 0});
        services.resources[ImageCache::kLayerMapPlaceholderResource] =
            solidPicture(4, 4, {255, 0, 0});
        cache = std::make_unique<ImageCache>();
        services.cache = cache.get();
        services.scene = &scene;
        picture = folder.file("gradient.tpic");
        writeTestPicture(picture, 8, 6, gradient);
    }
    void TearDown() override { services.cache = nullptr; }

    ChoosingServices services;
    ScopedService<MaterialServices> installed{services};
    TestPictureCodec codec;
    TempFolder folder;
    SceneX scene;
    std::unique_ptr<ImageCache> cache;
    std::string picture;
};

}  // namespace

TEST_F(ShaderImageTest, SamplesThePictureThroughItsMap) {
    ShaderImage shader;
    shader.setImagePath(picture.c_str());
    // Unbound: the first evaluation makes "ImageMap.1" in the document scene.
    float out[4];
    shader.evaluate(out, false, 0.0, 0.0, 0.0, 0.0, 0, true, 0, 0);
    ASSERT_NE(shader.getImageMap(), nullptr);
    EXPECT_STREQ(shader.getImageMap()->getName(), "ImageMap.1");
    EXPECT_EQ(shader.getImageMap()->getScene(), &scene);
    EXPECT_NEAR(shader.getAspect(), 8.0 / 6.0, 1e-12);
    int w = 0, h = 0;
    shader.getResolution(w, h);
    EXPECT_EQ(w, 8);
    EXPECT_EQ(h, 6);
    EXPECT_FALSE(shader.hasTransparency());
    EXPECT_FALSE(shader.isImageMissing());

    // A point sample at the top-right corner of texture space: the picture's top-right pixel.
    shader.evaluate(out, false, 1.0, 1.0, 1.0, 1.0, 0, true, 0, 0);
    EXPECT_NEAR(out[0], 1.0f, 1e-6);
    EXPECT_NEAR(out[1], 0.0f, 1e-6);  // row 0 of the file is the top
    // The grey reading: luminance, opaque.
    shader.evaluate(out, true, 1.0, 1.0, 1.0, 1.0, 0, true, 0, 0);
    EXPECT_NEAR(out[0], 0.299f, 1e-3);
    EXPECT_EQ(out[3], 1.0f);
    // A filtered footprint over the whole picture averages it.
    shader.evaluate(out, false, 0.0, 0.0, 1.0, 1.0, 0, false, 0, 0);
    EXPECT_NEAR(out[0], 0.5f, 0.1f);
    EXPECT_NEAR(out[3], 1.0f, 1e-5);

    // A path that cannot be read: transparent black, flagged missing.
    ShaderImage missing;
    missing.setImagePath(folder.file("nothing.tpic").c_str());
    missing.evaluate(out, false, 0.2, 0.2, 0.4, 0.4, 0, false, 0, 0);
    for (float c : out)
        EXPECT_TRUE(std::isfinite(c));
    EXPECT_TRUE(missing.isImageMissing());
    PtrArray<ImageFile*> list;
    missing.collectMissingImages(list);
    EXPECT_EQ(list.count(), 1);
}

TEST_F(ShaderImageTest, MapsAreBoundInTheScenesThatHoldTheShader) {
    auto* map = new ImageMap(&scene, "Wood");
    map->setImagePath(picture.c_str());
    ShaderImage a;
    a.setImageMap(NameRef(scene.getNameTable(), "Wood"));
    EXPECT_STREQ(a.getImagePath().c_str(), picture.c_str());
    EXPECT_EQ(a.getImageMap(), map);

    // Clones share the map; comparisons look at paths and the mapping.
    auto clone = a.clone();
    EXPECT_EQ(static_cast<ShaderImage&>(*clone).getImageMap(), map);
    EXPECT_TRUE(clone->isEqual(a));
    ShaderImage other;
    other.setImagePath("/elsewhere.tpic");
    EXPECT_FALSE(other.isEqual(a));
    Transform turned("trs", "xyz");
    turned.setRotate({0, 0, 30});
    clone->setMappingTransform(turned);
    EXPECT_FALSE(clone->isEqual(a));

    // Assigning from a shader whose map lives in another scene empties the reference; relinking
    // with the own scene binds that scene's map of the path.
    SceneX far;
    auto* farMap = new ImageMap(&far, "FarWood");
    farMap->setImagePath(picture.c_str());
    ShaderImage remote;
    remote.setImageMap(NameRef(far.getNameTable(), "FarWood"));
    ShaderImage local;
    local.setImageMap(NameRef(scene.getNameTable(), "Wood"));
    local.assign(remote);
    EXPECT_EQ(local.getImageMap(), nullptr);
    local.relinkImage(&scene);
    EXPECT_EQ(local.getImageMap(), map);

    // Moving: mode 5 keeps the source scene's map; mode 2 copies it into the target.
    ShaderImage moved;
    moved.setImageMap(NameRef(far.getNameTable(), "FarWood"));
    moved.moveToScene(&scene, &far, 5);
    EXPECT_EQ(moved.getImageMap(), farMap);
    moved.moveToScene(&scene, &far, 2);
    ASSERT_NE(moved.getImageMap(), nullptr);
    EXPECT_EQ(moved.getImageMap()->getScene(), &scene);
    EXPECT_NE(moved.getImageMap(), map);
    moved.moveToScene(&scene, &far, 1);
    EXPECT_EQ(moved.getImageMap(), map);  // the target's own map of the path

    // The block holds the path; reading it back gives an equal shader.
    const std::string text = blockText(a);
    ShaderImage loaded;
    EXPECT_EQ(readBlockInto(text, loaded).failures, 0);
    EXPECT_TRUE(loaded.isEqual(a));
    EXPECT_EQ(blockText(loaded), text);
}

TEST_F(ShaderImageTest, EditorChoosesReadablePicturesAndMoviesGetTheirDialog) {
    struct Name {
        const char* path;
        bool movie;
    };
    for (const Name& n : {Name{"clip.MOV", true}, Name{"/a/clip.avi", true},
                          Name{"clip.mpeg", false}, Name{"mov", false}, Name{"clipmov", false}})
        EXPECT_EQ(ShaderImage::isMovieName(n.path), n.movie) << n.path;

    ShaderImage shader;
    EXPECT_STREQ(shader.getHelpText(), "Double-click to choose an image");
    EXPECT_FALSE(shader.openEditor(nullptr, 0, 0, 0));  // cancelled: nothing changes
    EXPECT_TRUE(shader.getImagePath().isEmpty());

    services.chosen = folder.file("notapicture.txt");
    writeBytes(services.chosen, "text");
    EXPECT_FALSE(shader.openEditor(nullptr, 0, 0, 0));
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0], "\rUnable to open this image.\r\rPlease select another image.");
    EXPECT_TRUE(shader.getImagePath().isEmpty());

    services.chosen = picture;
    EXPECT_TRUE(shader.openEditor(nullptr, 0, 0, 0));
    EXPECT_STREQ(shader.getImagePath().c_str(), picture.c_str());
    ASSERT_NE(shader.getImageMap(), nullptr);
    EXPECT_EQ(std::string(shader.getHelpText()),
              "gradient.tpic\rDouble-click to choose a different image");

    auto* movie = new ImageMap(&scene, "Clip");
    movie->setImagePath("/movies/clip.mov");
    ShaderImage clip;
    clip.setImageMap(NameRef(scene.getNameTable(), "Clip"));
    EXPECT_TRUE(clip.openEditor(nullptr, 0, 0, 0));
    ASSERT_EQ(services.movieDialogs.size(), 1u);
    EXPECT_EQ(services.movieDialogs[0], movie);
}

TEST_F(ShaderImageTest, LayerMapsShowExternalMapsOrThePlaceholder) {
    ShaderLayerMap layer;
    EXPECT_EQ(layer.getLayerIndex(), -1);
    EXPECT_EQ(layer.getKind(), Shader::kKindLayerMap);
    EXPECT_STREQ(layer.getDisplayName(), "Layer Map");
    ASSERT_NE(ShaderLayerMap::placeholder(), nullptr);
    float out[4];
    layer.evaluate(out, false, 0.5, 0.5, 0.5, 0.5, 0, true, 0, 0);
    EXPECT_NEAR(out[0], 1.0f, 1e-6);  // the red placeholder
    int w = 0, h = 0;
    layer.getResolution(w, h);
    EXPECT_EQ(w, 4);

    EXPECT_EQ(readBlockInto("begin ShaderLayerMap\nindex 3\nend ShaderLayerMap\n", layer).failures,
              0);
    EXPECT_EQ(layer.getKind(), 11);
    EXPECT_STREQ(layer.getDisplayName(), "Layer Map 3");
    EXPECT_STREQ(layer.getTypeName(), "Layer 3");
    EXPECT_TRUE(layer.usesLayer(3));
    layer.setLayerIndex(4);
    EXPECT_EQ(layer.getKind(), 11);
    EXPECT_STREQ(layer.getTypeName(), "Layer 3");
    layer.setLayer(3);

    // An external map 3 of 4 x 2 pixels: pixel (x, y) = (x / 4, y / 2, 0.5, 1).
    auto image = std::make_unique<RasterImage>(4, 2, RasterImage::kFloatRGBA);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            const float px[4] = {x / 4.0f, y / 2.0f, 0.5f, 1};
            image->setPixel(x, y, px);
        }
    image->setName("|ExtMap3");
    cache->addExternalImage(std::move(image), 0.0, true);
    // A point sample is the nearest lower-left pixel: u 0.9 of 3 pixels' width is pixel 2.
    layer.evaluate(out, false, 0.9, 0.9, 0.9, 0.9, 0, true, 0, 0);
    EXPECT_NEAR(out[0], 0.5f, 1e-6);
    EXPECT_NEAR(out[1], 0.0f, 1e-6);
    // The grey readings: luminance weights on the filtered path, shader weights on the point.
    layer.evaluate(out, true, 0.9, 0.9, 0.9, 0.9, 0, true, 0, 0);
    EXPECT_NEAR(out[0], kGreyWeightR * 0.5f + kGreyWeightB * 0.5f, 1e-6);
    layer.evaluate(out, true, 0.0, 0.0, 0.0, 0.0, 0, false, 0, 0);
    EXPECT_NEAR(out[0], 0.114f * 0.5f, 1e-3);
    EXPECT_EQ(out[3], 1.0f);

    const std::string text = blockText(layer);
    ShaderLayerMap loaded;
    readBlockInto(text, loaded);
    EXPECT_TRUE(loaded.isEqual(layer));
    EXPECT_EQ(blockText(loaded), text);
}
