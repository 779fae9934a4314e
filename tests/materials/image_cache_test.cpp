// The image cache: each picture loaded once, the missing picture for files that cannot be read,
// entries shared and handed over, movies by time, external maps, OpenGL textures with mipmaps
// read back, the GL guard, and everything freed at the end.

#include "materials/image_cache.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/scene_x.h"
#include "materials/image_file.h"
#include "materials/image_map.h"
#include "materials/material_classes.h"
#include "materials/texture_gl.h"
#include "materials/texture_sampler.h"
#include "platform/gl/gl_context.h"
#include "platform/gl/gl_display.h"
#include "tests/materials/material_test_support.h"
#include "tests/support/gl_driver_pin.h"
#include "tests/support/material_x_services.h"

namespace gl = platform::gl;

namespace {

[[maybe_unused]] auto* const kDriverPin =
    ::testing::AddGlobalTestEnvironment(new test_support::GLDriverPin);

// The colour of pixel (x, y), y counted from the top of the picture file.
std::array<uint8_t, 4> patternAt(int x, int y) {
    return {uint8_t(x * 40), uint8_t(y * 60), uint8_t((x + y) * 17), uint8_t(x == y ? 128 : 255)};
}

class ImageCacheTest : public ::testing::Test {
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
        picture = folder.file("pattern.tpic");
        writeTestPicture(picture, 5, 3, patternAt);
    }
    void TearDown() override { services.cache = nullptr; }

    ImageMap* mapOf(const std::string& path, const char* name) {
        auto* map = new ImageMap(&scene, name);
        map->setImagePath(path.c_str());
        return map;
    }

    TestMaterialServices services;
    ScopedService<MaterialServices> installed{services};
    TestPictureCodec codec;
    TempFolder folder;
    SceneX scene;
    std::unique_ptr<ImageCache> cache;
    std::string picture;
};

// A context current on no drawable, with everything it made gone when the test ends.
class GLContextScope {
  public:
    GLContextScope() {
        if (!gl::openDisplay()) return;
        const gl::Config config = gl::chooseConfig({});
        if (!config.valid()) return;
        context = gl::Context::create(config);
        if (context) gl::makeCurrent(nullptr, context.get());
    }
    ~GLContextScope() {
        gl::makeCurrent(nullptr, nullptr);
        context.reset();
    }
    std::unique_ptr<gl::Context> context;
};

std::vector<float> textureLevel(GLuint texture, int level, int& width, int& height) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &height);
    std::vector<float> texels(size_t(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_FLOAT, texels.data());
    return texels;
}

}  // namespace

TEST_F(ImageCacheTest, TwoMapsOfOneFileLoadItOnce) {
    ImageMap* a = mapOf(picture, "A");
    ImageMap* b = mapOf(picture, "B");
    ASSERT_EQ(a->getImageFile(), b->getImageFile());
    float rgba[4];
    bool found = false;
    EXPECT_EQ(a->sampleFootprint(0.1, 0.1, 0.2, 0.2, 0.0, found, rgba), 0);
    EXPECT_EQ(b->sampleFootprint(0.5, 0.5, 0.6, 0.6, 0.0, found, rgba), 0);
    EXPECT_EQ(a->samplePoint(0.5, 0.5, 0.0, found, rgba), 0);
    EXPECT_EQ(codec.reads, 1);
    EXPECT_EQ(cache->entryCount(), 1);

    // Another image file of the same path finds the entry by its path, and takes it over when
    // it asks for the size.
    auto* other = new ImageFile(&scene, "Other");
    other->setPath(picture.c_str());
    auto* c = new ImageMap(&scene, "C");
    c->setImageFile("Other");
    EXPECT_EQ(cache->getTexture(c, 0.0, true, false), cache->entry(0));
    int w = 0, h = 0;
    c->getImageSize(w, h, true);
    EXPECT_EQ(w, 5);
    EXPECT_EQ(h, 3);
    EXPECT_EQ(cache->entry(0)->owner(), other);
    EXPECT_EQ(other->getCachedTexture(), cache->entry(0));
    EXPECT_EQ(a->getImageFile()->getCachedTexture(), nullptr);
    EXPECT_EQ(codec.reads, 1);
    EXPECT_EQ(services.flushes, 1);  // asked once, before the one load

    // Deleting a file takes its entry out of the cache.
    deleteSceneMember(other);
    EXPECT_EQ(cache->entryCount(), 0);
}

TEST_F(ImageCacheTest, UnreadableFilesShowTheMissingPictureWithoutRetrying) {
    struct Case {
        const char* what;
        const char* name;
        std::string bytes;  // empty: no file at all
    };
    const Case cases[] = {
        {"missing", "missing.tpic", ""},
        {"truncated", "truncated.tpic", std::string("TPIC\x05\0\0\0\x03\0\0\0\x01\x02", 14)},
        {"60000 x 60000 pixels", "huge.tpic", "HUGE"},
        {"not a picture", "text.tpic", "hello"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = folder.file(c.name);
        if (!c.bytes.empty()) writeBytes(path, c.bytes);
        ImageMap* map = mapOf(path, c.name);
        const int readsBefore = codec.reads;
        CachedTexture* entry = cache->getTexture(map, 0.0, true, true);
        EXPECT_EQ(entry, cache->missingPicture());
        EXPECT_TRUE(map->getImageFile()->isMissing());
        EXPECT_EQ(codec.reads - readsBefore, 1);
        EXPECT_EQ(cache->getTexture(map, 0.0, true, true), cache->missingPicture());
        EXPECT_EQ(codec.reads - readsBefore, 1);  // not read again
        EXPECT_EQ(cache->getTexture(map, 0.0, false, true), nullptr);
        float rgba[4];
        bool found = false;
        EXPECT_EQ(map->sampleFootprint(0.5, 0.5, 0.5, 0.5, 0.0, found, rgba), 0);
        EXPECT_COLOUR_NEAR(rgba, 0, 0, 1, 1, 1e-5);  // the missing picture's blue
    }
    EXPECT_EQ(cache->entryCount(), 0);
    // The rest of the scene loads.
    EXPECT_NE(cache->getTexture(mapOf(picture, "Good"), 0.0, true, true),
              cache->missingPicture());
    EXPECT_EQ(cache->entryCount(), 1);

    // The files shown the missing picture outlive the cache without holding on to it.
    ImageFile* shown = getImageFile(scene, 0);
    ASSERT_EQ(shown->getCachedTexture(), cache->missingPicture());
    cache.reset();
    services.cache = nullptr;
    EXPECT_EQ(shown->getCachedTexture(), nullptr);
}

TEST_F(ImageCacheTest, SamplerTakesThePicturesPlace) {
    ImageMap* map = mapOf(picture, "A");
    CachedTexture* entry = cache->getTexture(map, 0.0, true, true);
    ASSERT_NE(entry, nullptr);
    RasterImage* image = entry->getImage(true);
    ASSERT_NE(image, nullptr);
    float pixel[4];
    image->getPixel(1, 0, pixel);  // the bottom row is the file's last row
    const auto expected = patternAt(1, 2);
    for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(pixel[c], expected[size_t(c)] / 255.0, 1e-6);
    TextureSampler* sampler = entry->getSampler();
    ASSERT_NE(sampler, nullptr);
    EXPECT_EQ(sampler->getWidth(), 5);
    EXPECT_EQ(entry->getImage(true), nullptr);
    EXPECT_EQ(entry->getSampler(), sampler);

    AString text;
    cache->describe(text);
    EXPECT_STREQ(text.c_str(), "Cache Size: 1\r<image>");
}

// A picture at a path longer than any name used to be kept: the map's entry holds it under the
// whole path, its image and sampler are named by the whole path, and an external picture named
// at such a length is found again by its whole name.
TEST_F(ImageCacheTest, PicturesAtLongPathsKeepTheirWholeNames) {
    std::string deep = folder.file("");
    while (deep.size() < 330) deep += "a-folder-with-a-rather-long-name/";
    std::filesystem::create_directories(deep);
    const std::string path = deep + "pattern.tpic";
    ASSERT_GT(path.size(), 300u);
    writeTestPicture(path, 5, 3, patternAt);
    CachedTexture* entry = cache->getTexture(mapOf(path, "LongMap"), 0.0, false, false);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(cache->findByName(path.c_str()), entry);
    const RasterImage* image = entry->getImage(true);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getWidth(), 5);
    EXPECT_EQ(std::string(image->name()), path);
    EXPECT_EQ(std::string(TextureSampler(*image).name()), path);

    const std::string external = "|" + std::string(400, 'x');
    auto picture = std::make_unique<RasterImage>(2, 2, RasterImage::kFloatRGBA);
    picture->setName(external.c_str());
    CachedTexture* added = cache->addExternalImage(std::move(picture), 0.0, true);
    EXPECT_EQ(std::string(added->path().c_str()), external);
    EXPECT_EQ(cache->findByName(external.c_str()), added);
    EXPECT_EQ(cache->findByName(external.substr(0, 259).c_str()), nullptr);
}

TEST_F(ImageCacheTest, MovieFramesAreKeptWithinAMillisecond) {
    ImageMap* map = mapOf(folder.file("clip.mov"), "Clip");
    map->setStartTime(0.0);
    CachedTexture* first = cache->getTexture(map, 1.0, true, true);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isAnimated());
    EXPECT_EQ(first->duration(), 10.0);
    EXPECT_EQ(services.framesDrawn, 1);
    EXPECT_EQ(cache->getTexture(map, 1.0005, true, true), first);
    EXPECT_EQ(services.framesDrawn, 1);
    CachedTexture* later = cache->getTexture(map, 1.002, true, true);
    EXPECT_EQ(services.framesDrawn, 2);
    ASSERT_NE(later, nullptr);
    EXPECT_NEAR(later->time(), 1.002, 1e-12);
    EXPECT_EQ(cache->entryCount(), 1);
    // Frame 601 of the movie's units: grey 601 % 256 = 89, bottom-up.
    float pixel[4];
    later->getImage(false)->getPixel(0, 0, pixel);
    EXPECT_NEAR(pixel[0], 89 / 255.0, 1e-5);
    // A negative time asks for the middle of the movie.
    CachedTexture* middle = cache->getTexture(map, -1.0, true, true);
    EXPECT_NEAR(middle->time(), 5.0, 1e-12);
}

TEST_F(ImageCacheTest, ExternalMapsAndPlaceholders) {
    ASSERT_NE(cache->layerMapPlaceholder(), nullptr);
    EXPECT_EQ(cache->findExternalMap(7, false), nullptr);
    EXPECT_EQ(cache->findExternalMap(7, true), cache->layerMapPlaceholder());
    for (const char* name : {"|ExtMap3", "|ExtMap7", "|ExtMapBGMedia"}) {
        auto image = std::make_unique<RasterImage>(2, 2, RasterImage::kFloatRGBA);
        image->setName(name);
        cache->addExternalImage(std::move(image), 1.5, true);
    }
    ASSERT_NE(cache->findExternalMap(7, false), nullptr);
    EXPECT_TRUE(cache->findExternalMap(7, false)->isAnimated());
    EXPECT_EQ(cache->findByName("|ExtMap3"), cache->findExternalMap(3, false));
    EXPECT_EQ(cache->findByName(""), nullptr);

    // An image map of an external name reaches its entry, or the placeholder while there is none.
    auto* file = new ImageFile(&scene, "ExternalFile7");
    file->setPath("|ExtMap7");
    auto* map = new ImageMap(&scene, "|ExtMap7");
    map->setImageFile("ExternalFile7");
    EXPECT_EQ(cache->getTexture(map, 0.0, true, false), cache->findExternalMap(7, false));
    EXPECT_EQ(cache->findExternalMap(7, false)->owner(), file);

    cache->clearExternalMaps(true, false, false);
    EXPECT_EQ(cache->externalMapCount(), 1);
    EXPECT_NE(cache->findByName(ImageCache::kBackgroundMediaName), nullptr);
    EXPECT_EQ(file->getCachedTexture(), nullptr);
    EXPECT_EQ(cache->getTexture(map, 0.0, true, false), cache->layerMapPlaceholder());
    EXPECT_EQ(cache->getTexture(map, 0.0, false, false), cache->layerMapPlaceholder());
    file->setCachedTexture(nullptr);
    EXPECT_EQ(cache->getTexture(map, 0.0, false, false), nullptr);
    cache->removeExternalMap(ImageCache::kBackgroundMediaName);
    EXPECT_EQ(cache->externalMapCount(), 0);
}

// The texture holds the picture with its mipmaps, read back from OpenGL; it is made again from
// the file when the sampler has taken the picture's place; the cache deletes it at its end.
TEST_F(ImageCacheTest, TextureReadBackEqualsThePicture) {
    GLContextScope scope;
    if (!scope.context) GTEST_SKIP() << "no OpenGL: " << gl::lastError();
    // gluBuild2DMipmaps scales pictures to powers of two: this one is one already.
    const std::string square = folder.file("square.tpic");
    writeTestPicture(square, 8, 4, patternAt);
    ImageMap* map = mapOf(square, "A");
    CachedTexture* entry = cache->getTexture(map, 0.0, true, true);
    ASSERT_NE(entry, nullptr);
    std::vector<GLuint> made;
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "from the picture" : "after the sampler took it");
        const GLuint texture = entry->getTextureName();
        ASSERT_NE(texture, 0u);
        made.push_back(texture);
        int w = 0, h = 0;
        const std::vector<float> texels = textureLevel(texture, 0, w, h);
        ASSERT_EQ(w, 8);
        ASSERT_EQ(h, 4);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 8; ++x) {
                const auto expected = patternAt(x, 3 - y);  // texture row 0 is the bottom
                for (int c = 0; c < 4; ++c)
                    EXPECT_NEAR(texels[(size_t(y) * 8 + x) * 4 + c], expected[size_t(c)] / 255.0,
                                1.0 / 510)
                        << x << "," << y << " channel " << c;
            }
        }
        int mipW = 0, mipH = 0;
        textureLevel(texture, 1, mipW, mipH);
        EXPECT_EQ(mipW, 4);
        EXPECT_EQ(mipH, 2);
        entry->getSampler();
        entry->releaseTexture();
        EXPECT_FALSE(glIsTexture(texture));
    }
    EXPECT_EQ(codec.reads, 2);
    const GLuint kept = entry->getTextureName();
    ASSERT_TRUE(glIsTexture(kept));
    cache.reset();
    services.cache = nullptr;
    EXPECT_FALSE(glIsTexture(kept));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(ImageCacheTest, TextureTargetHelpers) {
    GLContextScope scope;
    if (!scope.context) GTEST_SKIP() << "no OpenGL: " << gl::lastError();
    const GLenum targets[3] = {0x84F5, GL_TEXTURE_1D, GL_TEXTURE_2D};
    textureSelectTarget(2);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    textureSelectTarget(3);  // not a target: nothing changes
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_1D));
    textureSelectTarget(0);
    EXPECT_TRUE(glIsEnabled(targets[0]));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    textureDisableTargets();
    for (GLenum t : targets)
        EXPECT_FALSE(glIsEnabled(t));
    GLuint names[2] = {0, 0};
    textureGenNames(2, names);
    EXPECT_NE(names[0], 0u);
    textureDeleteNames(2, names);
    EXPECT_EQ(names[0], 0u);
    EXPECT_EQ(names[1], 0u);
    EXPECT_EQ(textureUploadImage(1, nullptr), -1);
}

// While the renderer's contexts exist, deletions run with its context current and the caller's
// context is current again afterwards.
TEST_F(ImageCacheTest, DeletionsRunUnderTheRenderersContext) {
    GLContextScope scope;
    if (!scope.context) GTEST_SKIP() << "no OpenGL: " << gl::lastError();
    std::unique_ptr<gl::Context> renderer =
        gl::Context::create(gl::chooseConfig({}), scope.context.get());
    ASSERT_NE(renderer, nullptr);
    services.rendererContext = [&] { return gl::makeCurrent(nullptr, renderer.get()); };
    ImageMap* map = mapOf(picture, "A");
    CachedTexture* entry = cache->getTexture(map, 0.0, true, true);
    ASSERT_NE(entry->getTextureName(), 0u);
    cache->removeEntry(entry);
    EXPECT_EQ(services.guardSwitches, 1);
    EXPECT_EQ(gl::currentContext(), scope.context.get());
    EXPECT_EQ(cache->entryCount(), 0);
    EXPECT_EQ(map->getImageFile()->getCachedTexture(), nullptr);
    // An entry the list does not hold is not deleted by it.
    cache->removeEntry(cache->missingPicture());
    EXPECT_NE(cache->missingPicture(), nullptr);
    services.rendererContext = nullptr;
    cache.reset();
    services.cache = nullptr;
}
