// The scene manager: a new document holds the default members and renders; closing a document
// tells the managers and panels in their order; scenes load through the manager's keyword table,
// whole or damaged, and keep what was read.

#include "core/keyboard_state.h"
#include "document/scene_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "animation/object_selection_services.h"
#include "animation/anim_globals.h"
#include "animation/anim_track.h"
#include "core/command_io.h"
#include "core/global_mem_block.h"
#include "core/mem_cmd_io.h"
#include "core/scene_x.h"
#include "core/undo_history.h"
#include "document/default_scene.h"
#include "document/swatch_library_services.h"
#include "dynamics/vq_flag_simulation.h"
#include "dynamics/warp_evaluation.h"
#include "materials/image_cache.h"
#include "materials/material_classes.h"
#include "materials/raster_image.h"
#include "objects/cameras/camera.h"
#include "objects/cameras/light.h"
#include "objects/extrusion/object_x.h"
#include "objects/extrusion_geometry/object_x_geometry_builders.h"
#include "objects/flags/flag_cluster.h"
#include "objects/groups/group.h"
#include "objects/groups/object_c.h"
#include "objects/primitives/object_p.h"
#include "profiles/profile.h"
#include "render/render_service_bindings.h"
#include "render/scene_renderer.h"
#include "tests/core/scene_test_members.h"
#include "tests/document/document_program.h"
#include "tests/document/document_test_classes.h"
#include "tests/support/change_notice_recorder.h"
#include "tests/support/material_x_services.h"
#include "tests/support/scene_generator.h"
#include "text/text_block.h"
#include "tests/test_folders.h"

namespace {

// The application side, recording what the manager tells it.
class RecordingServices : public SceneManagerServices,
                          public ObjectSelectionServices,
                          public SwatchLibraryServices,
                          public KeyboardState {
  public:
    void deleteTemporaryObject() override { calls.push_back("temporary"); }
    bool clearObjectSelection() override {
        calls.push_back("selection");
        return true;
    }
    // The selection as the object manager finds it in the document.
    bool deleteSelectedObjects() override {
        SceneX* scene = manager ? manager->getDocumentScene() : nullptr;
        calls.push_back("delete " + std::to_string(scene ? scene->getSelectionCount() : -1));
        return true;
    }
    void resetCurrentObject() override { calls.push_back("current"); }
    void emptySwatchList(SwatchKind kind) override {
        calls.push_back("empty " + std::to_string(int(kind)));
    }
    void deleteNamedCameraViews() override { calls.push_back("camera views"); }
    int saveSwatchLibrary(SwatchKind kind) override {
        calls.push_back("save " + std::to_string(int(kind)));
        return kind == failingLibrary ? -7 : 0;
    }
    bool shiftDown() override { return altAndShift; }
    bool altDown() override { return altAndShift; }

    std::vector<std::string> calls;
    SwatchKind failingLibrary = SwatchKind(99);
    bool altAndShift = false;
    // The manager whose document the object manager would work on.
    OrvikSceneManager* manager = nullptr;
};

// Told before the document goes: logs the outgoing scene's name (read from the scene, so a scene
// already freed shows under the address sanitizer) and whether it is still the document then;
// may take a listener off the list while it is told.
class GoingSceneLog : public SceneReplacementListener {
  public:
    GoingSceneLog(OrvikSceneManager& manager, std::vector<std::string>& log, const char* who)
        : manager_(manager), log_(log), who_(who) {}
    void sceneAboutToBeReplaced(SceneX& outgoing) override {
        const bool document = manager_.getDocumentScene() == &outgoing;
        log_.push_back(who_ + " " + outgoing.getSceneName() + (document ? "" : " (not the document)"));
        if (removeWhenTold) manager_.removeReplacementListener(*removeWhenTold);
    }
    SceneReplacementListener* removeWhenTold = nullptr;

  private:
    OrvikSceneManager& manager_;
    std::vector<std::string>& log_;
    std::string who_;
};

class SceneManagerTest : public ::testing::Test {
  protected:
    DocumentProgram program;
    RecordingServices services;
    ScopedService<SceneManagerServices> installed{services};
    ScopedService<ObjectSelectionServices> installedSelection{services};
    ScopedService<SwatchLibraryServices> installedLibraries{services};
    ScopedService<KeyboardState> installedKeys{services};
};

// Every message of a read through the manager's keyword table, one a line.
std::string readThroughManager(OrvikSceneManager& manager, const std::string& text,
                               int* result = nullptr) {
    MemCmdIO io(&manager);
    io.setInputBytes(text.data(), int64_t(text.size()));
    std::string messages;
    const int run = runCommands(io, 0, [&](const char* message) { (messages += message) += '\n'; });
    if (result) *result = run;
    return messages;
}

std::string sceneText(SceneX& scene) {
    GlobalMemBlock block;
    MemCmdIO io(nullptr);
    io.setOutputBlock(&block);
    writeBlock(&scene, io);
    return std::string(static_cast<const char*>(block.data()), size_t(io.outputEnd()));
}

// The class names of a scene's members, counted.
std::multiset<std::string> memberClasses(const SceneX& scene) {
    std::multiset<std::string> classes;
    for (int type = 0; type < kMemberTypeCount; ++type)
        for (int i = 0; i < scene.getMemberCount(type); ++i)
            classes.insert(scene.getMember(type, i)->getClassName());
    return classes;
}

// ------------------------------------------------------------------------------ construction

TEST_F(SceneManagerTest, StartsWithoutADocumentAndWithItsDefaults) {
    OrvikSceneManager manager;
    EXPECT_EQ(manager.getDocumentScene(), nullptr);
    EXPECT_EQ(manager.getLightBinScene(), nullptr);
    EXPECT_EQ(manager.viewerMode, OrvikSceneManager::kViewerModeCamera);
    EXPECT_EQ(manager.viewerTool, OrvikSceneManager::kViewerToolTumble);
    EXPECT_EQ(manager.textVariableBatchNumber, 1);
    EXPECT_TRUE(manager.multiThreadedRendering);
    EXPECT_EQ(manager.getRenderer().params.castShadows, 1);
    EXPECT_EQ(manager.switches, ProgramSwitches{});
    EXPECT_STREQ(manager.version.productName.c_str(), "Dravolenter");
    EXPECT_EQ(manager.version.major, 6);
    EXPECT_FALSE(manager.legacyBanner);
    EXPECT_STREQ(manager.getClassName(), "OrvikSceneManager");
}

TEST_F(SceneManagerTest, AltAndShiftAtStartTurnMultiThreadingOffUntilALineSetsIt) {
    services.altAndShift = true;
    OrvikSceneManager manager;
    EXPECT_FALSE(manager.multiThreadedRendering);
    readThroughManager(manager, "MultiThreadedRendering 1\n");
    EXPECT_TRUE(manager.multiThreadedRendering);
}

// ------------------------------------------------------------------------------ new document

TEST_F(SceneManagerTest, ANewDocumentHoldsExactlyTheDefaultMembers) {
    OrvikSceneManager manager;
    manager.startNewDocument("Untitled 1");
    SceneX* scene = manager.getDocumentScene();
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(manager.getLightBinScene(), nullptr);
    EXPECT_STREQ(manager.getLightBinScene()->getSceneName(), kLightBinSceneName);

    std::set<std::string> cameras;
    for (int i = 0; i < scene->getMemberCount(kMemberTypeCamera); ++i)
        cameras.insert(scene->getMember(kMemberTypeCamera, i)->getName());
    std::set<std::string> expected = {"dflt_cam", "profile_cam", "lighting_cam"};
    for (const ReservedCamera& reserved : reservedViewCameras()) expected.insert(reserved.name);
    EXPECT_EQ(cameras, expected);
    EXPECT_EQ(scene->getMemberCount(kMemberTypeLight), 7);
    ASSERT_EQ(scene->getMemberCount(kMemberTypeMaterial), 1);
    EXPECT_STREQ(scene->getMember(kMemberTypeMaterial, 0)->getName(), "defaultMtl");
    EXPECT_TRUE(scene->getMember(kMemberTypeMaterial, 0)->isPermanent());
    ASSERT_EQ(scene->getMemberCount(kMemberTypeObjectXStyle), 1);
    EXPECT_STREQ(scene->getMember(kMemberTypeObjectXStyle, 0)->getName(), "defaultObjXStyle");
    EXPECT_EQ(scene->getMemberCount(kMemberTypeObject), 0);

    // The settings a new document starts with.
    const ViewRenderParams& params = manager.getRenderer().params;
    EXPECT_EQ(params.shadowMapSize, 512);
    EXPECT_EQ(manager.getRenderer().getAntiAliasPreset(), 6);
    EXPECT_FLOAT_EQ(params.backgroundColor[0], float(0xE600) / 65535.0f);
}

TEST_F(SceneManagerTest, ANewDocumentRendersToAPicture) {
    OrvikSceneManager manager;
    manager.startNewDocument("Untitled 1");
    SceneX* scene = manager.getDocumentScene();
    ObjectP* cube = ObjectP::createCubeObject(scene, "Cube", 60, 60, 60);
    ASSERT_NE(cube, nullptr);
    ViewRenderParams params = manager.getRenderer().params;
    params.renderMethod = 1;
    params.cameraName = "dflt_cam";
    params.outputWidth = params.frameWidth = 32;
    params.outputHeight = params.frameHeight = 24;
    params.finalQuality = 1;
    params.showGroundGrid = 0;
    manager.getRenderer().setAntiAliasPreset(1);
    std::unique_ptr<RasterImage> image = manager.getRenderer().renderFrame(scene, params);
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->getWidth(), 32);
    ASSERT_EQ(image->getHeight(), 24);
    // The cube covers the middle of the frame; the corners show the background.
    std::vector<float> row(32 * 4);
    image->readRow(12, row.data());
    const float* middle = &row[16 * 4];
    image->readRow(0, row.data());
    const float* corner = &row[0];
    bool differs = false;
    for (int c = 0; c < 3; ++c) differs |= std::fabs(middle[c] - corner[c]) > 0.01f;
    EXPECT_TRUE(differs) << middle[0] << " " << middle[1] << " " << middle[2] << " vs " << corner[0];
}

// ------------------------------------------------------------------------------ closing

TEST_F(SceneManagerTest, ClosingTellsEachManagerInItsOrderAndAnnouncesTheDocumentGone) {
    OrvikSceneManager manager;
    ChangeNoticeRecorder heard(manager.changes());
    manager.startNewDocument("Untitled 1");
    SceneX* scene = manager.getDocumentScene();
    ObjectP::createCubeObject(scene, "A", 1, 1, 1);
    ObjectP* part = ObjectP::createCubeObject(scene, "B", 1, 1, 1);
    part->setStateFlag(Object::kStateStandalone, false);  // moves only with what holds it
    scene->getUndoHistory()->push();
    manager.getRenderer().params.useBackgroundImage = 1;
    manager.imageCheckQuiet = true;
    services.calls.clear();
    manager.changes().deliver();
    heard.heard.clear();

    services.manager = &manager;
    GoingSceneLog going(manager, services.calls, "going:");
    manager.addReplacementListener(going);
    const std::string name = scene->getSceneName();

    manager.closeDocument(true, false);
    // The listeners are told last, after the managers let go and before the scene is deleted.
    const std::vector<std::string> expected = {
        "temporary", "selection",    "empty 0",   "empty 1", "empty 2", "empty 3",
        "camera views", "selection", "delete 1", "current", "going: " + name};
    EXPECT_EQ(services.calls, expected);
    // The panels learn it from the announcements: the libraries emptied, then the document gone
    // (no notice for each member that went with it).
    manager.changes().deliver();
    EXPECT_EQ(heard.kinds(),
              (std::vector<ChangeKind>{ChangeKind::swatches, ChangeKind::sceneReplaced}));
    EXPECT_EQ(heard.heard.back().scene, nullptr);
    EXPECT_EQ(manager.getDocumentScene(), nullptr);
    EXPECT_EQ(manager.getLightBinScene(), nullptr);
    EXPECT_FALSE(manager.imageCheckQuiet);
    EXPECT_EQ(manager.getRenderer().params.useBackgroundImage, 0);

    // Keeping the swatch lists leaves them alone; without a document only the first steps run.
    services.calls.clear();
    heard.heard.clear();
    manager.closeDocument(false, true);
    EXPECT_EQ(services.calls, std::vector<std::string>{"temporary"});
    manager.changes().deliver();
    EXPECT_TRUE(heard.heard.empty());
}

TEST_F(SceneManagerTest, ReplacementListenersAreToldOnceWhileTheOutgoingSceneIsTheDocument) {
    struct Case {
        const char* name;
        void (*go)(OrvikSceneManager&);
        std::vector<std::string> told;
    };
    const Case cases[] = {
        {"replaced",
         [](OrvikSceneManager& m) { m.setDocument(std::make_unique<SceneX>("Next"), nullptr); },
         {"told: Outgoing"}},
        {"closed", [](OrvikSceneManager& m) { m.closeDocument(false, false); }, {"told: Outgoing"}},
        {"handed out", [](OrvikSceneManager& m) { (void)m.takeDocument(); }, {"told: Outgoing"}},
        {"handed out, set back with a new light bin, then replaced",
         [](OrvikSceneManager& m) {
             auto [document, lightBin] = m.takeDocument();
             m.setDocument(std::move(document), std::make_unique<SceneX>("Bin"));
             m.setDocument(std::make_unique<SceneX>("Next"), nullptr);
         },
         // Handed out, then set again: told each time it stops being the document, not when
         // it comes back.
         {"told: Outgoing", "told: Outgoing"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrvikSceneManager manager;
        manager.setDocument(std::make_unique<SceneX>("Outgoing"), nullptr);
        std::vector<std::string> log;
        GoingSceneLog listener(manager, log, "told:");
        manager.addReplacementListener(listener);
        manager.addReplacementListener(listener);  // a second time: still told once
        c.go(manager);
        EXPECT_EQ(log, c.told);
    }
}

TEST_F(SceneManagerTest, AReplacementListenerRemovedWhileOthersAreToldIsNotCalled) {
    OrvikSceneManager manager;
    manager.setDocument(std::make_unique<SceneX>("First"), nullptr);
    std::vector<std::string> log;
    GoingSceneLog first(manager, log, "first");
    GoingSceneLog second(manager, log, "second");
    GoingSceneLog third(manager, log, "third");
    for (GoingSceneLog* listener : {&first, &second, &third})
        manager.addReplacementListener(*listener);
    first.removeWhenTold = &second;

    manager.setDocument(std::make_unique<SceneX>("Second"), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"first First", "third First"}));

    // Removed, a listener hears of no further replacement; nothing is told without a document.
    log.clear();
    first.removeWhenTold = nullptr;
    manager.removeReplacementListener(third);
    manager.setDocument(nullptr, nullptr);
    manager.setDocument(std::make_unique<SceneX>("Third"), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"first Second"}));
}

TEST_F(SceneManagerTest, ANewDocumentIsAnnouncedAndAnnouncesItsOwnChanges) {
    OrvikSceneManager manager;
    ChangeNoticeRecorder heard(manager.changes());
    manager.startNewDocument("Untitled 1");
    SceneX* scene = manager.getDocumentScene();
    manager.changes().deliver();
    ASSERT_FALSE(heard.heard.empty());
    EXPECT_EQ(heard.heard.back(), (ChangeNotice{ChangeKind::sceneReplaced, nullptr, scene}));

    // The document's own edits reach the manager's listeners; a scene handed back does not.
    heard.heard.clear();
    scene->announce(ChangeKind::selection);
    manager.changes().deliver();
    EXPECT_EQ(heard.kinds(), std::vector<ChangeKind>{ChangeKind::selection});
    auto [document, lightBin] = manager.takeDocument();
    manager.setDocument(std::make_unique<SceneX>(), std::move(lightBin));
    heard.heard.clear();
    document->announce(ChangeKind::selection);
    manager.changes().deliver();
    EXPECT_EQ(heard.kinds(), std::vector<ChangeKind>{ChangeKind::sceneReplaced});
}

TEST_F(SceneManagerTest, ClosingKeepingSwatchListsEmptiesNone) {
    OrvikSceneManager manager;
    manager.startNewDocument("Untitled 1");
    services.calls.clear();
    manager.closeDocument(false, false);
    for (const std::string& call : services.calls) EXPECT_EQ(call.rfind("empty", 0), std::string::npos);
    EXPECT_EQ(manager.getDocumentScene(), nullptr);
}

TEST_F(SceneManagerTest, SavingTheLibrariesStopsAtTheFirstFailure) {
    OrvikSceneManager manager;
    EXPECT_EQ(manager.saveAllSwatchLibraries(), 0);
    EXPECT_EQ(services.calls, (std::vector<std::string>{"save 0", "save 1", "save 2", "save 3"}));
    services.calls.clear();
    services.failingLibrary = SwatchKind::objectStyle;
    EXPECT_EQ(manager.saveAllSwatchLibraries(), -7);
    EXPECT_EQ(services.calls, (std::vector<std::string>{"save 0", "save 1"}));
}

TEST_F(SceneManagerTest, StringsAreFoundOnlyWhenEqualInCaseAndLength) {
    const std::vector<AString> array = {"abcd", "ABC", ""};
    struct Case {
        const char* text;
        bool found;
    };
    for (const Case& c : {Case{"abc", false}, Case{"abcd", true}, Case{"ABC", true},
                          Case{"", true}, Case{"abcde", false}, Case{nullptr, false}}) {
        EXPECT_EQ(OrvikSceneManager::isStringInArray(array, c.text), c.found)
            << (c.text ? c.text : "null");
    }
    EXPECT_FALSE(OrvikSceneManager::isStringInArray({}, "abc"));
}

TEST_F(SceneManagerTest, SmallAccessorsStoreTheirValues) {
    OrvikSceneManager manager;
    manager.setViewerMode(OrvikSceneManager::kViewerModeObject);
    manager.setViewerTool(9);
    manager.setObjectAxisMode(true);
    manager.setAdvancedAnimControls(true);
    manager.setFragDialogPos(-5, 8);
    int32_t x = 0, y = 0;
    manager.getFragDialogPos(x, y);
    EXPECT_EQ(manager.viewerMode, 1);
    EXPECT_EQ(manager.viewerTool, 9);
    EXPECT_TRUE(manager.objectAxisMode);
    EXPECT_TRUE(manager.getAdvancedAnimControls());
    EXPECT_EQ(x, -5);
    EXPECT_EQ(y, 8);
    EXPECT_EQ(manager.getTextVariableBatchCount(), 0);
}

// ------------------------------------------------------------------------------ loading

// The scene fixtures of the tests: each loads through the manager, and the loaded document saves
// to the text that loads into the same document again. Members of classes that only another
// folder's tests define are skipped with the reader's message, and nothing else is reported.
TEST_F(SceneManagerTest, EverySceneFixtureLoadsThroughTheManager) {
    registerTestMemberClasses();  // the core's fixtures hold the core tests' member classes
    const std::filesystem::path folder = std::filesystem::path(testDataFolder()) / "keywords";
    int scenes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(file)), {});
        if (text.find("begin SceneX") == std::string::npos) continue;
        SCOPED_TRACE(entry.path().filename().string());
        ++scenes;
        OrvikSceneManager manager;
        int result = 0;
        const std::string messages = readThroughManager(manager, text, &result);
        std::istringstream lines(messages);
        for (std::string line; std::getline(lines, line);) {
            const size_t at = line.find("unknown member class <<");
            ASSERT_NE(at, std::string::npos) << line;
            const size_t from = at + 23;
            const std::string name = line.substr(from, line.find(">>", from) - from);
            EXPECT_EQ(findMemberFactory(name.c_str()), nullptr) << name;
        }
        EXPECT_EQ(result, 0);
        ASSERT_NE(manager.getDocumentScene(), nullptr);
        EXPECT_GT(memberClasses(*manager.getDocumentScene()).size(), 1u);
        manager.getDocumentScene()->setWriteAllMembers(true);
        const std::string saved = sceneText(*manager.getDocumentScene());
        OrvikSceneManager again;
        EXPECT_EQ(readThroughManager(again, saved), "");
        ASSERT_NE(again.getDocumentScene(), nullptr);
        again.getDocumentScene()->setWriteAllMembers(true);
        EXPECT_EQ(memberClasses(*again.getDocumentScene()), memberClasses(*manager.getDocumentScene()));
        EXPECT_EQ(sceneText(*again.getDocumentScene()), saved);
    }
    EXPECT_GE(scenes, 3);
}

// A project file of a scene with a member of every kind: settings, then the scene, read into a
// new manager and written again byte for byte.
TEST_F(SceneManagerTest, AProjectWithAMemberOfEveryKindLoadsWhole) {
    scenegen::ScopedProfileLibrary library;
    std::string project;
    std::multiset<std::string> kinds;
    {
        OrvikSceneManager manager;
        auto scene = std::make_unique<SceneX>();
        scenegen::SeededChoices choices(11);
        scenegen::buildScene(*scene, choices);
        scene->setWriteAllMembers(true);
        // Reading the project's motion-blur lines marks the animation globals changed, so they
        // are written from the first save on; the saved project starts from that state.
        dynamic_cast<AnimGlobals*>(scene->getAnimGlobals())->setModified(true);
        kinds = memberClasses(*scene);
        manager.setDocument(std::move(scene), nullptr);
        GlobalMemBlock block;
        MemCmdIO io(nullptr);
        io.setOutputBlock(&block);
        ASSERT_EQ(manager.writeCommands(io), 0);
        project.assign(static_cast<const char*>(block.data()), size_t(io.outputEnd()));
    }
    for (const char* kind : {"CameraX", "LightX", "MaterialX", "ImageMap", "ObjectX", "ObjectP",
                             "ObjectC", "Group", "TextBlock", "ProfileI", "ObjectXStyle"})
        EXPECT_GE(kinds.count(kind), 1u) << kind;

    OrvikSceneManager manager;
    int result = 0;
    EXPECT_EQ(readThroughManager(manager, project, &result), "");
    EXPECT_EQ(result, 0);
    ASSERT_NE(manager.getDocumentScene(), nullptr);
    EXPECT_EQ(memberClasses(*manager.getDocumentScene()), kinds);
    manager.getDocumentScene()->setWriteAllMembers(true);
    GlobalMemBlock block;
    MemCmdIO io(nullptr);
    io.setOutputBlock(&block);
    manager.writeCommands(io);
    EXPECT_EQ(std::string(static_cast<const char*>(block.data()), size_t(io.outputEnd())), project);
}

// A small project at 150 dots per inch whose scene holds a camera, a material and a cube.
std::string smallProject() {
    OrvikSceneManager manager;
    auto scene = std::make_unique<SceneX>();
    new CameraX(scene.get(), "Cam");
    new MaterialX(scene.get(), "Paint");
    ObjectP::createCubeObject(scene.get(), "Cube", 2, 3, 4);
    scene->setWriteAllMembers(true);
    manager.setDocument(std::move(scene), nullptr);
    manager.getRenderer().renderDPI = 150;
    GlobalMemBlock block;
    MemCmdIO io(nullptr);
    io.setOutputBlock(&block);
    manager.writeCommands(io);
    return std::string(static_cast<const char*>(block.data()), size_t(io.outputEnd()));
}

// A project cut at every line keeps every setting and member whose lines came before the cut.
TEST_F(SceneManagerTest, AProjectCutAnywhereKeepsWhatCameBefore) {
    const std::string project = smallProject();
    for (size_t cut = project.find('\n'); cut != std::string::npos; cut = project.find('\n', cut + 1)) {
        const std::string part = project.substr(0, cut + 1);
        SCOPED_TRACE("cut after byte " + std::to_string(cut));
        OrvikSceneManager manager;
        readThroughManager(manager, part);
        for (const char* name : {"Cam", "Paint", "Cube"}) {
            const size_t end = project.find(std::string("\"") + name + "\"");
            const size_t blockEnd = project.find("\n end ", end);
            if (blockEnd != std::string::npos && blockEnd < cut) {
                ASSERT_NE(manager.getDocumentScene(), nullptr);
                EXPECT_NE(manager.getDocumentScene()->findMemberByName(name), nullptr) << name;
            }
        }
        if (project.find("\nRenderDPI") < cut) {
            EXPECT_EQ(manager.getRenderer().renderDPI, 150.0);
        }
    }
}

// Damaged streams: the reader's message, the members read before the damage kept.
TEST_F(SceneManagerTest, DamagedScenesReportAndKeepWhatWasRead) {
    struct Case {
        const char* name;
        const char* text;
        const char* message;  // part of the first message
        std::vector<const char*> kept;
    };
    const Case cases[] = {
        {"unknown member kind",
         "begin SceneX\n begin CameraX\n  name \"Cam\"\n end CameraX\n begin Teapot\n  spout 1\n"
         " end Teapot\n begin MaterialX\n  name \"Paint\"\n end MaterialX\nend SceneX\n",
         "Teapot", {"Cam", "Paint"}},
        {"duplicate names",
         "begin SceneX\n begin MaterialX\n  name \"Paint\"\n end MaterialX\n begin MaterialX\n"
         "  name \"Paint\"\n end MaterialX\nend SceneX\n",
         "Paint", {"Paint", "Paint.1"}},
        {"missing parent",
         "begin SceneX\n begin Group\n  name \"G\"\n  parent \"Nowhere\"\n end Group\nend SceneX\n",
         "Nowhere", {"G"}},
        {"number that does not fit",
         "begin SceneX\n begin Group\n  name \"G\"\n  translate 1e999 0 0\n end Group\n"
         "end SceneX\n",
         "does not fit", {"G"}},
        {"unknown top-level block",
         "begin Spaceship\n warp 9\nend Spaceship\nbegin SceneX\n begin CameraX\n  name \"Cam\"\n"
         " end CameraX\nend SceneX\n",
         "Spaceship", {"Cam"}},
        {"stream ends inside a block",
         "begin SceneX\n begin CameraX\n  name \"Cam\"\n end CameraX\n begin MaterialX\n  name",
         "", {"Cam"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrvikSceneManager manager;
        const std::string messages = readThroughManager(manager, c.text);
        EXPECT_NE(messages.find(c.message), std::string::npos) << messages;
        ASSERT_NE(manager.getDocumentScene(), nullptr);
        for (const char* name : c.kept)
            EXPECT_NE(manager.getDocumentScene()->findMemberByName(name), nullptr) << name;
    }
}

}  // namespace
