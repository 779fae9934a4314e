// The scene manager's services around the document: the image check under the quiet and off
// flags, the alternate camera view, library paths, matching library members, the background
// image, deleting every object, empty text objects, the object predicates and the banner words.

#include "document/document_dialogs.h"
#include "document/scene_manager_services.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "animation/object_selection_services.h"
#include "core/a_path.h"
#include "core/scene_x.h"
#include "document/default_lights.h"
#include "document/default_scene.h"
#include "document/library_paths.h"
#include "document/scene_manager.h"
#include "materials/cached_texture.h"
#include "materials/image_cache.h"
#include "materials/image_file.h"
#include "materials/image_map.h"
#include "materials/material_x.h"
#include "objects/cameras/camera.h"
#include "objects/cameras/light.h"
#include "objects/extrusion/object_x.h"
#include "objects/extrusion/object_x_style.h"
#include "objects/primitives/object_p.h"
#include "platform/bitmap.h"
#include "render/scene_renderer.h"
#include "tests/document/document_program.h"
#include "tests/support/change_notice_recorder.h"
#include "tests/support/test_folders.h"

namespace scene_manager_services_test {

// The application side, recording what the services tell it.
class ServicesRecorder : public SceneManagerServices,
                         public ObjectSelectionServices,
                         public DocumentDialogs {
  public:
    OrvikSceneManager* sceneManager() override { return manager; }
    bool clearObjectSelection() override {
        calls.push_back("clear selection");
        return true;
    }
    void selectAllObjects() override { calls.push_back("select all"); }
    void deleteObjectSelection() override { calls.push_back("delete selection"); }
    void captureCurrentCameraView() override { calls.push_back("capture view"); }
    void clearCachedObjectList() override { calls.push_back("clear list"); }
    void showPreferencesDialog() override { calls.push_back("preferences"); }

    OrvikSceneManager* manager = nullptr;
    std::vector<std::string> calls;
};

// A locator that finds nothing and counts how it was called.
struct LocatorCalls {
    int count = 0;
    int asking = 0;
};
LocatorCalls locatorCalls;
int countingLocator(const char*, APath&, std::unique_ptr<platform::Bitmap>&, bool mayAsk) {
    ++locatorCalls.count;
    if (mayAsk) ++locatorCalls.asking;
    return -1;
}

class SceneManagerServicesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        services.manager = &manager;
        manager.setDocument(std::make_unique<SceneX>(), nullptr);
        locatorCalls = {};
    }
    SceneX& document() { return *manager.getDocumentScene(); }

    TestFolders folders;
    DocumentProgram program;
    ServicesRecorder services;
    ScopedService<SceneManagerServices> installed{services};
    ScopedService<ObjectSelectionServices> installedSelection{services};
    ScopedService<DocumentDialogs> installedDialogs{services};
    OrvikSceneManager manager;
};

// ------------------------------------------------------------------------------- image check

TEST_F(SceneManagerServicesTest, ImageCheckFlagsDecideWhetherToCheckAndToAsk) {
    struct Case {
        bool off;
        bool quiet;
        bool ask;
        bool refresh;
        int locatorCalls;  // the missing file offered
        int asking;        // of which with leave to ask
        bool quietAfter;
    };
    const Case cases[] = {
        {false, false, true, false, 1, 1, false},  // asked and succeeded: may ask again
        {false, false, false, false, 1, 0, true},  // did not ask: the next do not either
        {false, true, true, false, 1, 0, true},    // quiet holds the question back
        {false, true, true, true, 1, 1, false},    // refresh starts afresh
        {true, false, true, false, 0, 0, false},   // off: nothing checked
        {true, false, false, false, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.off << c.quiet << c.ask << c.refresh);
        manager.setDocument(std::make_unique<SceneX>(), nullptr);
        auto* file = new ImageFile(&document(), "Gone");
        file->setPath(folders.path("gone.png").c_str());
        locatorCalls = {};
        manager.imageCheckOff = c.off;
        manager.imageCheckQuiet = c.quiet;
        bool missing = false;
        EXPECT_EQ(checkSceneImageFiles(&document(), countingLocator, &missing, c.ask, 0, c.refresh),
                  0);
        EXPECT_EQ(locatorCalls.count, c.locatorCalls);
        EXPECT_EQ(locatorCalls.asking, c.asking);
        EXPECT_EQ(manager.imageCheckQuiet, c.quietAfter);
        EXPECT_EQ(file->isMissing(), !c.off);
        EXPECT_STREQ(file->getPath().c_str(), folders.path("gone.png").c_str());
        EXPECT_EQ(missing, !c.off);
    }
}

TEST_F(SceneManagerServicesTest, RefreshDropsTheShaderTexturesEvenWhenChecksAreOff) {
    auto* material = new MaterialX(&document(), "Paint");
    material->markTexturesStale(false);
    const int slot = MaterialX::textureSlot(0);
    ASSERT_FALSE(material->isSlotStale(slot, true));
    manager.imageCheckOff = true;
    EXPECT_EQ(checkSceneImageFiles(&document(), countingLocator, nullptr, false, 0, false), 0);
    EXPECT_FALSE(material->isSlotStale(slot, true));
    EXPECT_EQ(checkSceneImageFiles(&document(), countingLocator, nullptr, false, 0, true), 0);
    EXPECT_TRUE(material->isSlotStale(slot, true));
}

TEST_F(SceneManagerServicesTest, ImageCheckWithoutAManagerChecksTheSceneItself) {
    services.manager = nullptr;
    SceneX scene;
    auto* file = new ImageFile(&scene, "Gone");
    file->setPath(folders.path("gone.png").c_str());
    bool missing = false;
    EXPECT_EQ(checkSceneImageFiles(&scene, countingLocator, &missing, true, 0, false), 0);
    EXPECT_TRUE(missing);
    EXPECT_EQ(locatorCalls.asking, 1);
    EXPECT_EQ(checkSceneImageFiles(nullptr, countingLocator, &missing, true, 0, false), -1);
}

TEST_F(SceneManagerServicesTest, ReleaseUnusedTexturesPurgesAndReleasesWhatNothingUses) {
    ImageCache& cache = manager.getImageCache();
    auto cachedFile = [&](const char* name) {
        auto* file = new ImageFile(&document(), name);
        file->setPath(folders.path(name).c_str());
        auto* entry = new CachedTexture(file, file->getPath().c_str(), false);
        cache.addEntry(entry);
        file->setCachedTexture(entry);
        return file;
    };
    manager.setDefaultBackgroundImage(folders.path("sky.png").c_str(), nullptr, false);
    ImageFile* used = manager.getDefaultBackgroundImageMap()->getImageFile();
    ASSERT_NE(used, nullptr);
    auto* entry = new CachedTexture(used, used->getPath().c_str(), false);
    cache.addEntry(entry);
    used->setCachedTexture(entry);
    ImageFile* internal = cachedFile("|Internal");  // never purged, but not in use
    cachedFile("Loose");                            // purged with its entry
    new MaterialX(&document(), "Unused");
    const int entries = cache.entryCount();

    manager.releaseUnusedTextures();
    EXPECT_EQ(document().findMember(kMemberTypeImageFile, "Loose"), nullptr);
    EXPECT_EQ(document().findMember(kMemberTypeMaterial, "Unused"), nullptr);
    EXPECT_EQ(internal->getCachedTexture(), nullptr);
    EXPECT_EQ(used->getCachedTexture(), entry);
    EXPECT_EQ(cache.entryCount(), entries - 2);
}

// --------------------------------------------------------------------------- alternate view

TEST_F(SceneManagerServicesTest, AlternateViewKeepsTwoViewsOfTheCamera) {
    CameraX camera(&document(), "cam");
    auto place = [&](double x) {
        camera.setEye({x, 1, 2});
        camera.setTumbleLeftRight(x / 10);
    };
    place(10);
    manager.leaveAlternateView(camera);  // nothing stored yet: nothing happens
    EXPECT_EQ(camera.getEye()[0], 10);

    manager.enterAlternateView(camera);  // the first time: the camera stays
    EXPECT_EQ(camera.getEye()[0], 10);
    EXPECT_TRUE(manager.alternateViewStored);
    place(50);  // the user moves in the alternate view
    manager.leaveAlternateView(camera);
    EXPECT_EQ(camera.getEye()[0], 10);  // back to the view kept
    EXPECT_EQ(camera.getTumbleLeftRight(), 1);

    place(20);
    manager.enterAlternateView(camera);  // from now on the alternate view comes back
    EXPECT_EQ(camera.getEye()[0], 50);
    EXPECT_EQ(camera.getTumbleLeftRight(), 5);
    manager.leaveAlternateView(camera);
    EXPECT_EQ(camera.getEye()[0], 20);

    place(70);
    manager.storeAlternateView(camera);
    place(0);
    manager.applyAlternateView(camera);
    EXPECT_EQ(camera.getEye()[0], 70);
}

TEST_F(SceneManagerServicesTest, FirstCameraIsTheDocumentsCameraAtIndexZero) {
    EXPECT_EQ(manager.getFirstCamera(), nullptr);
    auto* first = new CameraX(&document(), "first");
    new CameraX(&document(), "second");
    EXPECT_EQ(manager.getFirstCamera(), first);
    manager.setDocument(nullptr, nullptr);
    EXPECT_EQ(manager.getFirstCamera(), nullptr);
}

// ----------------------------------------------------------------------------- library paths

TEST_F(SceneManagerServicesTest, LibraryPathsLieInTheProductFolderOfTheDocuments) {
    const std::string library = folders.path("home/Documents/Tolbrent/Dravolenter 6");
    struct Case {
        const char* folder;
        const char* subfolder;
        const char* fileName;
        std::string expected;
    };
    const Case cases[] = {
        {"Tolbrent Swatches", "Materials", "Gold.vqm",
         library + "/Tolbrent Swatches/Materials/Gold.vqm"},
        {"Tolbrent Swatches", nullptr, "index.idx", library + "/Tolbrent Swatches/index.idx"},
        {"Tolbrent Maps", nullptr, nullptr, library + "/Tolbrent Maps"},
    };
    for (const Case& c : cases) {
        APath out("/untouched");
        makeLibraryPath(c.folder, c.subfolder, c.fileName, &out);
        EXPECT_EQ(std::string(out.c_str()), c.expected);
    }
    // The subfolder is made only where its folder exists; the folder itself never.
    EXPECT_FALSE(std::filesystem::exists(library + "/Tolbrent Swatches"));
    std::filesystem::create_directories(library + "/Tolbrent Swatches");
    APath out;
    makeLibraryPath("Tolbrent Swatches", "Lights", "Sun", &out);
    EXPECT_TRUE(std::filesystem::is_directory(library + "/Tolbrent Swatches/Lights"));
    EXPECT_FALSE(std::filesystem::exists(library + "/Tolbrent Maps"));

    // Without a documents folder that can be made, the path is left alone.
    TestFolders::writeFile(folders.path("file"), "x");
    folders.redirect("XDG_DOCUMENTS_DIR", folders.path("file/Documents"));
    APath untouched("/untouched");
    makeLibraryPath("Tolbrent Maps", nullptr, "a.png", &untouched);
    EXPECT_STREQ(untouched.c_str(), "/untouched");
}

// --------------------------------------------------------------------------- matching members

TEST_F(SceneManagerServicesTest, MatchingMembersShareTheBareNameAndEqualSettings) {
    const float red[4] = {1, 0, 0, 1};
    const float blue[4] = {0, 0, 1, 1};
    auto* plain = new MaterialX(&document(), "Gold");
    auto* blueGold = new MaterialX(&document(), "Gold.7");
    blueGold->setColor(blue);
    auto* redGold = new MaterialX(&document(), "Gold.8");
    redGold->setColor(red);
    auto* redGoldAgain = new MaterialX(&document(), "Gold.9");
    redGoldAgain->setColor(red);
    new MaterialX(&document(), "Golden");
    SceneX library;
    struct Case {
        const char* name;
        const float* color;  // null: the default
        MaterialX* expected;
    };
    const Case cases[] = {
        {"Gold.2", nullptr, plain},    // a numbered swatch, the bare name in the document
        {"Gold", blue, blueGold},      // the bare swatch, a numbered one in the document
        {"Gold.3", red, redGold},      // of two equal ones the lower index
        {"Golden.1", red, nullptr},    // settings differ
        {"Silver", nullptr, nullptr},  // no such name
    };
    for (const Case& c : cases) {
        MaterialX swatch(&library, c.name);
        if (c.color) swatch.setColor(c.color);
        EXPECT_EQ(findMatchingMaterial(swatch), c.expected) << c.name;
    }

    auto* lathe = new ObjectXStyle(&document(), "Bevel.4");
    lathe->setExtrusionStyle(ObjectXStyle::kLathe);
    new ObjectXStyle(&document(), "Bevel.5");
    ObjectXStyle swatchStyle(&library, "Bevel");
    swatchStyle.setExtrusionStyle(ObjectXStyle::kLathe);
    EXPECT_EQ(findMatchingObjectXStyle(swatchStyle), lathe);

    manager.setDocument(nullptr, nullptr);
    MaterialX swatch(&library, "Gold");
    EXPECT_EQ(findMatchingMaterial(swatch), nullptr);
}

// --------------------------------------------------------------------------- background image

TEST_F(SceneManagerServicesTest, BackgroundImageIsKeptPermanentAndLetGoOf) {
    const platform::Bitmap thumbnail(37, 32, 24, true);
    const std::string picture = folders.path("sky.png");
    EXPECT_EQ(manager.getDefaultBackgroundImageMap(), nullptr);
    EXPECT_EQ(manager.getDefaultBackgroundImagePath(), nullptr);

    manager.setDefaultBackgroundImage(picture.c_str(), &thumbnail, false);
    ImageMap* map = manager.getDefaultBackgroundImageMap();
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->isPermanent());
    EXPECT_TRUE(map->getPremultiply());
    EXPECT_EQ(map->getStartTime(), -1.0);
    EXPECT_TRUE(map->getHoldFirstFrame());
    EXPECT_TRUE(map->getHoldLastFrame());
    EXPECT_FALSE(map->getLoop());
    EXPECT_STREQ(manager.getDefaultBackgroundImagePath(), picture.c_str());
    ASSERT_NE(manager.getDefaultBackgroundThumbnail(), nullptr);
    EXPECT_NE(manager.getDefaultBackgroundThumbnail(), &thumbnail);  // a copy
    EXPECT_EQ(manager.getDefaultBackgroundThumbnail()->width(), 37);
    const NameRef& shown = manager.getRenderer().params.backgroundImageMap;
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.getValue(), static_cast<void*>(static_cast<SceneMember*>(map)));

    // Another picture into the same map; its start time kept when asked.
    map->setStartTime(2.5);
    manager.setDefaultBackgroundImage(folders.path("dusk.png").c_str(), nullptr, true);
    EXPECT_EQ(manager.getDefaultBackgroundImageMap(), map);
    EXPECT_EQ(map->getStartTime(), 2.5);

    // None: the renderer shows nothing, the map stays until a purge finds it unused.
    manager.setDefaultBackgroundImage(nullptr, nullptr, false);
    EXPECT_TRUE(manager.getRenderer().params.backgroundImageMap.isEmpty());
    EXPECT_EQ(manager.getDefaultBackgroundImageMap(), map);
    EXPECT_FALSE(map->isPermanent());

    // Relinking after a read marks it again, premultiplied.
    map->setPremultiply(false);
    manager.relinkDefaultBackgroundImage();
    EXPECT_TRUE(map->isPermanent());
    EXPECT_TRUE(map->getPremultiply());
    EXPECT_FALSE(manager.getRenderer().params.backgroundImageMap.isEmpty());

    manager.closeDocument(false, false);
    manager.setDefaultBackgroundImage(picture.c_str(), nullptr, false);  // no document: nothing
    EXPECT_EQ(manager.getDefaultBackgroundImagePath(), nullptr);
}

// ----------------------------------------------------------------------- objects and panels

TEST_F(SceneManagerServicesTest, DeleteAllObjectsGoesThroughTheManagersAndResetsTheLights) {
    addDefaultLights(&document(), 7);
    SceneX reference;
    addDefaultLights(&reference, 7);
    auto lightAt = [](SceneX& scene, int index) {
        return dynamic_cast<Light*>(scene.getMember(kMemberTypeLight, index));
    };
    for (int i = 0; i < 7; ++i)
        lightAt(document(), i)->setIntensity(0.01 * (i + 1));

    ChangeNoticeRecorder heard(manager.changes());
    manager.changes().discardPending();
    manager.deleteAllObjects();
    const std::vector<std::string> expected = {"clear selection", "select all", "delete selection",
                                               "capture view", "clear list"};
    EXPECT_EQ(services.calls, expected);
    // The style swatches and the light editor follow the new rig by its announcements.
    manager.changes().deliver();
    EXPECT_TRUE(heard.heardKind(ChangeKind::appearance));
    EXPECT_TRUE(heard.heardKind(ChangeKind::swatches));
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(lightAt(document(), i)->getIntensity(), lightAt(reference, i)->getIntensity())
            << i;

    // A document with fewer lights keeps the ones it has.
    manager.setDocument(std::make_unique<SceneX>(), nullptr);
    addDefaultLights(&document(), 1);
    manager.deleteAllObjects();
    EXPECT_EQ(document().getMemberCount(kMemberTypeLight), 3);
}

TEST_F(SceneManagerServicesTest, EmptyTextObjectsAreFoundAndSelectedInOrder) {
    ObjectP::createCubeObject(&document(), "Cube", 1, 1, 1);
    EXPECT_FALSE(hasEmptyTextObjects());
    auto* blankA = new ObjectX(&document(), "BlankA");  // no outline: no characters
    ObjectP::createCubeObject(&document(), "Cube2", 1, 1, 1);
    auto* blankB = new ObjectX(&document(), "BlankB");
    EXPECT_TRUE(hasEmptyTextObjects());
    document().addToSelection(document().findMember(kMemberTypeObject, "Cube"));
    services.calls.clear();
    selectEmptyTextObjects();
    EXPECT_EQ(services.calls, std::vector<std::string>{"clear selection"});
    ASSERT_EQ(document().getSelectionCount(), 3);  // added to what the scene held
    EXPECT_EQ(document().getSelected(1), blankA);
    EXPECT_EQ(document().getSelected(2), blankB);

    manager.setDocument(nullptr, nullptr);
    EXPECT_FALSE(hasEmptyTextObjects());
    selectEmptyTextObjects();  // no document: only the manager's selection is cleared
}

TEST_F(SceneManagerServicesTest, ObjectPredicatesByTypeClassAndStyle) {
    SceneX& scene = document();
    auto styled = [&](const char* name, int32_t kind) {
        auto* style = new ObjectXStyle(&scene, (std::string(name) + "Style").c_str());
        style->setExtrusionStyle(kind);
        auto* object = new ObjectX(&scene, name);
        object->setStyle(style->getName());
        return object;
    };
    struct Case {
        const char* label;
        SceneMember* member;
        bool object;
        bool plain;
    };
    const Case cases[] = {
        {"null", nullptr, false, false},
        {"camera", new CameraX(&scene, "Cam"), false, false},
        {"material", new MaterialX(&scene, "Mat"), false, false},
        {"extrusion", styled("Extruded", ObjectXStyle::kVectorExtrusion), true, true},
        {"lathe", styled("Turned", ObjectXStyle::kLathe), true, false},
        {"sweep", styled("Swept", ObjectXStyle::kNoodle), true, false},
        {"no style", new ObjectX(&scene, "Bare"), true, true},
        {"another class", ObjectP::createCubeObject(&scene, "Box", 1, 1, 1), true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isObjectMember(c.member), c.object) << c.label;
        EXPECT_EQ(isPlainExtrudedOrTextObject(c.member), c.plain) << c.label;
    }
}

TEST_F(SceneManagerServicesTest, ThePreferencesDialogIsTheApplications) {
    showPreferencesDialog();
    EXPECT_EQ(services.calls, (std::vector<std::string>{"preferences"}));
}

TEST_F(SceneManagerServicesTest, BannerWordsAreTheOnesTheBannerCarries) {
    const std::string banner = makeVersionBanner().c_str();
    const std::string words =
        "(" + std::string(currentPlatform().c_str()) + " " + currentBitness().c_str() + ")";
    EXPECT_FALSE(currentPlatform().isEmpty());
    EXPECT_NE(banner.find(words), std::string::npos) << banner;
}

}  // namespace scene_manager_services_test
