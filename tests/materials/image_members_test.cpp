// Image files and image maps: their blocks in a scene, sharing and copying files, movie timing,
// thumbnails and the missing flag, and sampling through the cache with a domain.

#include "materials/image_file.h"
#include "materials/image_map.h"

#include <gtest/gtest.h>

#include <string>

#include "core/scene_x.h"
#include "materials/image_cache.h"
#include "materials/material_classes.h"
#include "tests/materials/material_test_support.h"
#include "tests/support/keyword_blocks.h"
#include "tests/support/keyword_fixtures.h"
#include "tests/support/material_x_services.h"

namespace {

class ImageMembersTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { registerMaterialClasses(); }
    ScopedMaterialXServices materialX_;
    void SetUp() override {
        services.resources[ImageFile::kPlaceholderResource] =
            solidPicture(ImageFile::kThumbnailWidth, ImageFile::kThumbnailHeight, {200, 0, 0});
    }

    TestMaterialServices services;
    ScopedService<MaterialServices> installed{services};
    TestPictureCodec codec;
    TempFolder folder;
};

std::unique_ptr<platform::Bitmap> thumbnail(platform::Rgb colour) {
    auto picture = std::make_unique<platform::Bitmap>(4, 3, 24, true);
    picture->fill(colour);
    picture->setPixel(1, 2, {1, 2, 3});
    return picture;
}

}  // namespace

TEST_F(ImageMembersTest, SceneOfImageMembersRoundTrips) {
    SceneX scene;
    auto* file = new ImageFile(&scene, "Logo \"art\"");
    file->setPath("/pictures/logo.png");
    file->setThumbnail(thumbnail({9, 8, 7}));
    auto* plain = new ImageFile(&scene, "Plain");
    plain->setPath("/pictures/plain.tpic");
    auto* map = new ImageMap(&scene, "LogoMap");
    map->setImageFile("Logo \"art\"");
    map->setStartTime(2.5);
    map->setHoldFirstFrame(false);
    map->setHoldLastFrame(true);
    map->setLoop(false);
    new ImageMap(&scene, "Unbound");

    const std::string first = blockText(scene);
    SceneX loaded;
    const LoadResult r = readBlockInto(first, loaded);
    EXPECT_EQ(r.failures, 0) << r.firstError;
    EXPECT_EQ(blockText(loaded), first);

    ASSERT_EQ(getImageFileCount(loaded), 2);
    ImageFile* logo = getImageFile(loaded, 0);
    EXPECT_STREQ(logo->getPath().c_str(), "/pictures/logo.png");
    ASSERT_NE(logo->getThumbnail(), nullptr);
    EXPECT_EQ(logo->getThumbnail()->pixel(1, 2), (platform::Rgb{1, 2, 3}));
    EXPECT_EQ(logo->getThumbnail()->pixel(0, 0), (platform::Rgb{9, 8, 7}));
    ImageMap* readMap = getImageMap(loaded, 0);
    EXPECT_EQ(readMap->getImageFile(), logo);
    EXPECT_EQ(readMap->getStartTime(), 2.5);
    EXPECT_FALSE(readMap->getHoldFirstFrame());
    EXPECT_TRUE(readMap->getHoldLastFrame());
    EXPECT_FALSE(readMap->getLoop());
    EXPECT_EQ(getImageMap(loaded, 1)->getImageFile(), nullptr);
    EXPECT_EQ(findImageMapByFile(loaded, "/pictures/logo.png"), readMap);
}

// An older file: Windows separators, a domain and a placement that are read but not written, a
// map naming a file that is not there, and a binary thumbnail no codec can read.
TEST_F(ImageMembersTest, HandWrittenOlderSceneReads) {
    const std::string text = keywordFixture("image_members_scene.txt");
    ASSERT_FALSE(text.empty());
    SceneX scene;
    const LoadResult r = readBlockInto(text, scene);
    EXPECT_EQ(r.failures, 0) << r.errors;
    ASSERT_EQ(getImageFileCount(scene), 2);
    EXPECT_STREQ(getImageFile(scene, 0)->getPath().c_str(), "C:/Art/Bands.tpic");
    EXPECT_EQ(getImageFile(scene, 1)->getThumbnail(), nullptr);  // its data was passed over
    EXPECT_STREQ(getImageFile(scene, 1)->getPath().c_str(), "/after/binary.png");
    ImageMap* bands = getImageMap(scene, 0);
    EXPECT_EQ(bands->getImageFile(), getImageFile(scene, 0));
    const double* d = bands->getDomain();
    EXPECT_EQ(d[0], 0.25);
    EXPECT_EQ(d[1], 0.75);
    EXPECT_EQ(d[2], 0.0);
    EXPECT_EQ(d[3], 0.5);
    EXPECT_EQ(bands->getUScale(), 2.0);
    EXPECT_EQ(bands->getVScale(), 2.0);
    EXPECT_EQ(bands->getTransform().getTranslate(), (Vector3{1, 2, 3}));
    ImageMap* orphan = getImageMap(scene, 1);
    EXPECT_EQ(orphan->getImageFile(), nullptr);
    EXPECT_TRUE(orphan->getImageFileRef().isEmpty());

    const std::string written = blockText(scene);
    for (const char* gone : {"domain", "translate", "rotate", " scale", "Missing Art"})
        EXPECT_EQ(written.find(gone), std::string::npos) << gone;
}

TEST_F(ImageMembersTest, LongPathsAreKeptWhole) {
    // A path of 300 bytes was cut at 259: the picture could not be opened again.
    std::string deep = "/pictures";
    while (deep.size() < 300)
        deep += "/a folder with a long name";
    deep += "/art.png";
    SceneX scene;
    auto* file = new ImageFile(&scene, "Deep");
    file->setPath(deep.c_str());
    EXPECT_STREQ(file->getPath().c_str(), deep.c_str());
    const std::string text = blockText(scene);
    SceneX read;
    const LoadResult r = readBlockInto(text, read);
    EXPECT_EQ(r.failures, 0) << r.errors;
    ASSERT_EQ(getImageFileCount(read), 1);
    EXPECT_STREQ(getImageFile(read, 0)->getPath().c_str(), deep.c_str());
}

TEST_F(ImageMembersTest, OverlongPathIsRefusedAndTheSceneReadsOn) {
    const std::string longPath = "/" + std::string(APath::kMaxLength, 'a');
    const std::string text = "begin SceneX\n begin ImageFile\n  name \"Long\"\n  image \"" +
                             longPath +
                             "\"\n end ImageFile\n begin ImageFile\n  name \"Next\"\n  image "
                             "\"/ok.png\"\n end ImageFile\nend SceneX\n";
    SceneX scene;
    const LoadResult r = readBlockInto(text, scene);
    EXPECT_EQ(r.failures, 1);
    EXPECT_NE(r.firstError.find("longer than"), std::string::npos) << r.firstError;
    ASSERT_EQ(getImageFileCount(scene), 2);
    EXPECT_TRUE(getImageFile(scene, 0)->getPath().isEmpty());
    EXPECT_STREQ(getImageFile(scene, 1)->getPath().c_str(), "/ok.png");
}

TEST_F(ImageMembersTest, StillPicturesShareAFileAndMoviesDoNot) {
    SceneX scene;
    ImageMap a(&scene, "A"), b(&scene, "B"), c(&scene, "C"), d(&scene, "D");
    a.setImagePath("/p/still.png");
    b.setImagePath("/p/still.png");
    EXPECT_EQ(a.getImageFile(), b.getImageFile());
    EXPECT_STREQ(a.getImageFile()->getName(), "ImageFile.1");
    c.setImagePath("/p/clip.mov");
    d.setImagePath("/p/clip.mov");
    EXPECT_NE(c.getImageFile(), d.getImageFile());
    EXPECT_EQ(getImageFileCount(scene), 3);
    // Pointing a map at the path it has changes nothing.
    ImageFile* before = c.getImageFile();
    c.setImagePath("/p/clip.mov");
    EXPECT_EQ(c.getImageFile(), before);
    EXPECT_STREQ(c.getImagePath(), "/p/clip.mov");
}

// Movie timing of a ten-second movie whose frame at 4 s is loaded.
TEST_F(ImageMembersTest, MovieTimeFollowsStartHoldAndLoop) {
    SceneX scene;
    ImageMap map(&scene, "Clip");
    EXPECT_EQ(map.getMovieTime(3.0), 3.0);  // no file: the time itself
    map.setImagePath(folder.file("clip.mov").c_str());
    EXPECT_EQ(map.getMovieTime(3.0), 3.0);  // no entry yet
    CachedTexture entry(folder.file("clip.mov").c_str(), true);
    ASSERT_EQ(entry.duration(), 10.0);
    entry.setTime(4.0);
    map.getImageFile()->setCachedTexture(&entry);

    struct Case {
        double start;
        bool loop, holdFirst, holdLast;
        double time, expected;
    };
    const Case cases[] = {
        {2, false, true, false, 1, 0},        {2, false, true, false, 2.0005, 0},
        {2, false, true, false, 5, 3},        {2, false, true, false, 12, -1},
        {2, false, true, true, 12, 10},       {2, false, false, false, 1, -1},
        {2, true, true, false, 27, 5},        {2, true, true, false, 1, 0},
        {2, true, false, false, 1, -1},       {2, true, true, false, 2.0015, 0.0015},
        {2, true, true, false, -10.0, 4},     {2, true, true, false, -2.0, 5},
        {-1, true, true, false, 7, 4},        {0, true, true, false, 1e12 + 3.5, 3.5},
    };
    for (const Case& c : cases) {
        map.setStartTime(c.start);
        map.setLoop(c.loop);
        map.setHoldFirstFrame(c.holdFirst);
        map.setHoldLastFrame(c.holdLast);
        EXPECT_NEAR(map.getMovieTime(c.time), c.expected, 1e-9)
            << "start " << c.start << " time " << c.time;
    }
    map.getImageFile()->setCachedTexture(nullptr);

    // A still picture: always 0 but for the two time codes.
    ImageMap still(&scene, "Still");
    still.setImagePath("/p/still.png");
    CachedTexture stillEntry(new RasterImage(2, 2, RasterImage::kFloatRGBA), false, true);
    stillEntry.setTime(0.0);
    still.getImageFile()->setCachedTexture(&stillEntry);
    EXPECT_EQ(still.getMovieTime(5.0), 0.0);
    EXPECT_EQ(still.getMovieTime(-2.0), 0.0);
    still.getImageFile()->setCachedTexture(nullptr);
}

TEST_F(ImageMembersTest, MissingFilesShowThePlaceholderUntilFound) {
    SceneX scene;
    ImageFile file(&scene, "Gone");
    file.setPath(folder.file("gone.tpic").c_str());
    bool changed = false;
    EXPECT_EQ(file.refreshThumbnail(nullptr, &changed, nullptr), 0);
    EXPECT_TRUE(changed);
    EXPECT_TRUE(file.isMissing());
    EXPECT_TRUE(file.isPlaceholderThumbnail());

    // Flagged missing: not looked at again.
    changed = false;
    EXPECT_EQ(file.refreshThumbnail(nullptr, &changed, nullptr), 0);
    EXPECT_FALSE(changed);

    // The callback finds it elsewhere, or the user cancels.
    const std::string found = folder.file("found.tpic");
    writeTestPicture(found, 2, 2, [](int, int) { return std::array<uint8_t, 4>{1, 2, 3, 255}; });
    struct Located {
        std::string path;
        int answer;
        std::string askedName;
    };
    auto locate = [](const char* name, APath& path, std::unique_ptr<platform::Bitmap>&,
                     void* argument) {
        auto* l = static_cast<Located*>(argument);
        l->askedName = name;
        if (l->answer == 0) path = l->path.c_str();
        return l->answer;
    };
    Located cancel{"", -3, ""};
    file.setMissing(false);
    EXPECT_EQ(file.refreshThumbnail(locate, nullptr, &cancel), -3);
    EXPECT_EQ(cancel.askedName, "gone.tpic");
    EXPECT_TRUE(file.isMissing());
    Located relocated{found, 0, ""};
    file.setMissing(false);
    EXPECT_EQ(file.refreshThumbnail(locate, nullptr, &relocated), 0);
    EXPECT_FALSE(file.isMissing());
    EXPECT_STREQ(file.getPath().c_str(), found.c_str());
    ASSERT_NE(file.getThumbnail(), nullptr);
    EXPECT_EQ(file.getThumbnail()->pixel(0, 0), services.filePictureColour);

    // A file that is there again replaces a placeholder thumbnail with its own picture.
    ImageFile back(&scene, "Back");
    back.setPath(found.c_str());
    back.setThumbnailCopy(ImageFile::placeholderThumbnail());
    EXPECT_EQ(back.refreshThumbnail(nullptr, nullptr, nullptr), 0);
    EXPECT_FALSE(back.isPlaceholderThumbnail());
    EXPECT_EQ(back.getThumbnail()->pixel(0, 0), services.filePictureColour);

    // External maps are never checked on disk.
    ImageFile external(&scene, "|ExtMap3");
    external.setPath("|ExtMap3");
    EXPECT_EQ(external.refreshThumbnail(nullptr, &changed, nullptr), 0);
    EXPECT_FALSE(external.isMissing());
}

TEST_F(ImageMembersTest, CopiesBindTheirFilesInTheTargetScene) {
    SceneX source, target;
    auto* art = new ImageFile(&source, "Art");
    art->setPath("/p/art.png");
    art->setThumbnail(thumbnail({5, 5, 5}));
    auto* clip = new ImageFile(&source, "Clip");
    clip->setPath("/p/clip.mov");
    auto* artMap = new ImageMap(&source, "ArtMap");
    artMap->setImageFile("Art");
    artMap->setDomain(0.1, 0.9, 0.2, 0.8);
    auto* clipMap = new ImageMap(&source, "ClipMap");
    clipMap->setImageFile("Clip");

    // Not in the target yet: a copy of the file under its own name.
    auto* copied = new ImageMap(&target, *artMap, 1);
    ASSERT_NE(copied->getImageFile(), nullptr);
    EXPECT_STREQ(copied->getImageFile()->getName(), "Art");
    EXPECT_NE(copied->getImageFile(), art);
    EXPECT_NE(copied->getImageFile()->getThumbnail(), nullptr);
    EXPECT_EQ(copied->getDomain()[0], 0.1);
    // There now, same path: shared (taking the source's settings).
    art->setMissing(true);
    auto* again = new ImageMap(&target, *artMap, 1);
    EXPECT_EQ(again->getImageFile(), copied->getImageFile());
    EXPECT_TRUE(again->getImageFile()->isMissing());
    // A movie, or a duplicate copy, gets a file of its own.
    new ImageFile(&target, "Clip");
    getImageFile(target, 1)->setPath("/p/clip.mov");
    auto* clipCopy = new ImageMap(&target, *clipMap, 1);
    EXPECT_STRNE(clipCopy->getImageFile()->getName(), "Clip");
    auto* duplicate = new ImageMap(&target, *artMap, 2);
    EXPECT_NE(duplicate->getImageFile(), copied->getImageFile());

    // updateFrom takes the timing too; bindLike only the placement.
    ImageMap* updated = new ImageMap(&target, "Updated");
    artMap->setStartTime(4);
    updated->updateFrom(*artMap);
    EXPECT_EQ(updated->getStartTime(), 4);
    EXPECT_STREQ(updated->getImageFile()->getName(), "Art");
    ImageMap* bound = new ImageMap(&target, "Bound");
    bound->bindLike(*clipMap);
    EXPECT_EQ(bound->getStartTime(), 0);
    EXPECT_STREQ(bound->getImageFile()->getName(), "Clip");
    ImageMap empty(&source, "Empty");
    bound->bindLike(empty);
    EXPECT_EQ(bound->getImageFile(), nullptr);
    EXPECT_STREQ(bound->getImageFileRef().getName(), ImageMap::kUnnamed);
}

// A picture of four columns (red 0, 85, 170, 255) sampled through a domain of the middle half.
TEST_F(ImageMembersTest, SamplingAppliesTheDomainAndPointSamplesStayInside) {
    ImageCache cache;
    services.cache = &cache;
    const std::string path = folder.file("columns.tpic");
    writeTestPicture(path, 4, 1, [](int x, int) {
        return std::array<uint8_t, 4>{uint8_t(x * 85), 0, 0, 255};
    });
    SceneX scene;
    ImageMap map(&scene, "Columns");
    map.setImagePath(path.c_str());
    map.setDomain(0.25, 0.75, 0.0, 1.0);

    float rgba[4];
    bool found = false;
    // Before any sampler exists the picture itself answers point samples, without the domain.
    EXPECT_EQ(map.samplePoint(1.0, 0.5, 0.0, found, rgba), 0);
    EXPECT_TRUE(found);
    EXPECT_NEAR(rgba[0], 1.0, 1e-6);
    EXPECT_EQ(map.samplePoint(1.2, 0.5, 0.0, found, rgba), -1);
    EXPECT_FALSE(found);

    EXPECT_EQ(map.sampleFootprint(0.25, 0.5, 0.25, 0.5, 0.0, found, rgba), 0);
    EXPECT_TRUE(found);
    EXPECT_NEAR(rgba[0], 0.0, 1e-6);
    // u' = (u - 0.25) x 2 spans the picture's w - 1 texels: u' = 2.5 / 3 is the middle of the
    // third column.
    const double third = 0.25 + 2.5 / 3.0 / 2.0;
    EXPECT_EQ(map.sampleFootprint(third, 0.5, third, 0.5, 0.0, found, rgba), 0);
    EXPECT_NEAR(rgba[0], 170 / 255.0, 1e-3);
    float red = 0;
    EXPECT_EQ(map.sampleFootprintChannel(0.5, 0.5, 0.5, 0.5, 0, 0.0, found, red), 0);
    EXPECT_NEAR(red, 85 / 255.0, 1e-3);
    EXPECT_EQ(map.sampleFootprintChannel(0.5, 0.5, 0.5, 0.5, 9, 0.0, found, red), -1);
    EXPECT_EQ(red, 1.0f);

    // A map without a file fails softly.
    ImageMap none(&scene, "None");
    none.setImageFile(nullptr);
    EXPECT_EQ(none.sampleFootprint(0.5, 0.5, 0.5, 0.5, 0.0, found, rgba), -1);
    EXPECT_FALSE(found);
    EXPECT_COLOUR_NEAR(rgba, 0, 0, 0, 1, 0);
    services.cache = nullptr;
}
