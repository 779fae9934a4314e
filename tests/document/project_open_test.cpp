// Opening projects: the round trip through files, the version banners, files that are not
// projects or are damaged (the open document is kept whole), the routing of top-level blocks,
// the naming of new documents, the startup and preferences files, and the announcement that the
// document opened.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "animation/anim_element_cache.h"
#include "animation/anim_globals.h"
#include "animation/anim_track.h"
#include "animation/anim_track_segment.h"
#include "animation/current_scene_animation.h"
#include "core/change_notices.h"
#include "core/diagnostics.h"
#include "core/keyword_fields.h"
#include "core/undo_history.h"
#include "document/project_file.h"
#include "materials/material_x.h"
#include "objects/cameras/camera.h"
#include "objects/cameras/light.h"
#include "objects/extrusion/object_x.h"
#include "objects/groups/group.h"
#include "objects/primitives/object_p.h"
#include "render/scene_renderer.h"
#include "tests/document/project_test_program.h"
#include "tests/support/decimal_comma_locale.h"
#include "tests/support/scene_generator.h"
#include "tests/support/track_segments.h"

namespace project_open_test {

using project_test::fileBytes;
using project_test::projectText;
using project_test::ShownMessages;

// The class names of a scene's members, counted.
std::multiset<std::string> memberClassesOf(const SceneX& scene) {
    std::multiset<std::string> classes;
    for (int type = 0; type < kMemberTypeCount; ++type)
        for (int i = 0; i < scene.getMemberCount(type); ++i)
            classes.insert(scene.getMember(type, i)->getClassName());
    return classes;
}

// A small document: the main camera, a light, a material, a cube and a group.
std::unique_ptr<SceneX> smallDocument() {
    auto scene = std::make_unique<SceneX>();
    new CameraX(scene.get(), kMainCameraName);
    new LightX(scene.get(), "Key");
    new MaterialX(scene.get(), "Paint");
    ObjectP::createCubeObject(scene.get(), "Cube", 2, 3, 4);
    auto* group = new Group(scene.get(), "Stand");
    group->getTransform().setTranslate({1.0, 2.0, 3.0});
    return scene;
}

class ProjectOpenTest : public ::testing::Test, protected project_test::ProjectFixtureBase {
  protected:
    // Saves the document into the folder under the name; the path.
    std::string save(OrvikSceneManager& manager, const std::string& name) {
        const std::string path = pathOf(name);
        EXPECT_EQ(manager.saveProjectToPath(path.c_str(), true), 0) << name;
        return path;
    }

    // The small document saved under the name by a manager of its own; the file's text.
    std::string savedSmallProject(const std::string& name) {
        OrvikSceneManager manager;
        manager.setDocument(smallDocument(), nullptr);
        return fileBytes(save(manager, name));
    }

    std::string write(const std::string& name, const std::string& bytes) {
        const std::string path = pathOf(name);
        TestFolders::writeFile(path, bytes);
        return path;
    }

    int open(OrvikSceneManager& manager, const std::string& path) {
        return manager.openProject(path.c_str(), ProjectOpenOptions{});
    }
};

// ------------------------------------------------------------------------------ round trip

// A project holding a member of every kind, saved, opened and saved again, gives the same bytes
// and the same members.
TEST_F(ProjectOpenTest, SaveOpenSaveGivesTheSameBytes) {
    scenegen::ScopedProfileLibrary library;
    std::multiset<std::string> kinds;
    std::string first;
    {
        OrvikSceneManager manager;
        auto scene = std::make_unique<SceneX>();
        scenegen::SeededChoices choices(23);
        scenegen::buildScene(*scene, choices);
        new CameraX(scene.get(), kMainCameraName);
        // The motion-blur lines mark the globals changed when read, so they are saved from the
        // first save on.
        dynamic_cast<AnimGlobals*>(scene->getAnimGlobals())->setModified(true);
        manager.setDocument(std::move(scene), nullptr);
        manager.prepareReservedScenes();  // as every document holds them
        first = save(manager, "first.vqa");
        kinds = memberClassesOf(*manager.getDocumentScene());
    }
    for (const char* kind : {"CameraX", "LightX", "MaterialX", "ObjectX", "ObjectP", "Group",
                             "TextBlock", "ProfileI", "ObjectXStyle"})
        EXPECT_GE(kinds.count(kind), 1u) << kind;

    OrvikSceneManager manager;
    {
        // Members that name members of later blocks (a style its outlines, an object its face)
        // await them: the open says nothing on the console.
        DiagnosticsRecorder said;
        ASSERT_EQ(open(manager, first), 0);
        EXPECT_EQ(said.text(), "");
    }
    for (const std::string& message : messages.shown)
        ADD_FAILURE() << message;
    EXPECT_EQ(memberClassesOf(*manager.getDocumentScene()), kinds);
    EXPECT_STREQ(manager.getDocumentScene()->getSceneName(), "first.vqa");
    const std::string second = save(manager, "second.vqa");
    EXPECT_EQ(fileBytes(second), fileBytes(first));
}

// The keyword text reads and writes "1.5" whatever locale the user has: a project of every kind
// of member, its numbers drawn over the whole of their types, saved under a locale with a
// decimal comma gives the bytes it gives under "C", and opened and saved again under that locale
// the same bytes once more.
TEST_F(ProjectOpenTest, UnderADecimalCommaLocaleTheSameBytesAreWrittenAndRead) {
    scenegen::ScopedProfileLibrary library;
    auto savedScene = [&](const std::string& name) {
        OrvikSceneManager manager;
        auto scene = std::make_unique<SceneX>();
        scenegen::SeededChoices choices(41);
        scenegen::buildScene(*scene, choices);
        new CameraX(scene.get(), kMainCameraName);
        dynamic_cast<AnimGlobals*>(scene->getAnimGlobals())->setModified(true);
        manager.setDocument(std::move(scene), nullptr);
        manager.prepareReservedScenes();
        manager.getRenderer().renderDPI = 150.5;
        return save(manager, name);
    };
    const std::string inC = fileBytes(savedScene("c.vqa"));
    ASSERT_NE(inC.find("150.5"), std::string::npos);

    ScopedDecimalCommaLocale comma;
    REQUIRE_DECIMAL_COMMA_LOCALE(comma);
    char printed[16];
    std::snprintf(printed, sizeof printed, "%g", 1.5);
    ASSERT_STREQ(printed, "1,5") << comma.name();
    EXPECT_EQ(fileBytes(savedScene("comma.vqa")), inC) << comma.name();

    OrvikSceneManager manager;
    ASSERT_EQ(open(manager, pathOf("c.vqa")), 0);
    for (const std::string& message : messages.shown)
        ADD_FAILURE() << message;
    EXPECT_EQ(manager.getRenderer().renderDPI, 150.5);
    EXPECT_EQ(fileBytes(save(manager, "again.vqa")), inC) << comma.name();
}

// A change made to an opened project and saved is there when the project is opened again.
TEST_F(ProjectOpenTest, AChangeSavedIsThereWhenOpenedAgain) {
    const std::string path = write("show.vqa", savedSmallProject("original.vqa"));
    {
        OrvikSceneManager manager;
        ASSERT_EQ(open(manager, path), 0);
        SceneMember* stand = manager.getDocumentScene()->findMemberByName("Stand");
        ASSERT_NE(stand, nullptr);
        dynamic_cast<Group*>(stand)->getTransform().setTranslate({-7.5, 0.25, 9.0});
        manager.getDocumentScene()->findMemberByName("Cube")->setName("Box");
        manager.getRenderer().renderDPI = 211;
        ASSERT_EQ(manager.saveProjectToPath(path.c_str(), false), 0);
    }
    OrvikSceneManager manager;
    ASSERT_EQ(open(manager, path), 0);
    SceneX& scene = *manager.getDocumentScene();
    ASSERT_NE(scene.findMemberByName("Box"), nullptr);
    EXPECT_EQ(scene.findMemberByName("Cube"), nullptr);
    const Vector3 moved =
        dynamic_cast<Group*>(scene.findMemberByName("Stand"))->getTransform().getTranslate();
    EXPECT_EQ(moved[0], -7.5);
    EXPECT_EQ(moved[1], 0.25);
    EXPECT_EQ(moved[2], 9.0);
    EXPECT_EQ(manager.getRenderer().renderDPI, 211.0);
}

// ------------------------------------------------------------------------------ version banners

TEST_F(ProjectOpenTest, VersionBannersAreComparedWithTheProgramsOwn) {
    const std::string project = savedSmallProject("base.vqa");
    const size_t lineEnd = project.find('\n');
    ASSERT_EQ(project.compare(0, 8, "Version "), 0);
    const std::string kNewer =
        "\rFile version error. This file was created with a newer version of the software.";
    const std::string kOlder =
        "This project was created with an older version of the software. Conversion may cause "
        "slight changes in position.";
    struct Case {
        const char* banner;
        std::vector<std::string> shown;
        bool older;
    };
    const Case cases[] = {
        {"\"Dravolenter (Win 32-Bit) v6.1.0\"", {}, false},
        {"\"Dravolenter (Win 32-Bit) v6.9.4\"", {}, false},
        {"\"Dravolenter (Win 32-Bit) v5.2.0\"", {kOlder}, true},
        {"\"Dravolenter (Win 32-Bit) v7.0.0\"", {kNewer}, false},
        {"\"Elsewhere (Win 32-Bit) v9.0.0\"", {}, false},
        {"\"Orvikalunde 3.0 W\"", {kOlder}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.banner);
        messages.shown.clear();
        const std::string path =
            write("banner.vqa", "Version " + std::string(c.banner) + project.substr(lineEnd));
        OrvikSceneManager manager;
        EXPECT_EQ(open(manager, path), 0);
        EXPECT_EQ(messages.shown, c.shown);
        EXPECT_EQ(manager.olderFile, c.older);
        EXPECT_NE(manager.getDocumentScene()->findMemberByName("Cube"), nullptr);
    }
}

// ------------------------------------------------------------------------------ failed opens

// A file that is not a project, or is damaged: the messages as given, a non-zero result, and the
// document that was open stays whole: the same scenes, saving to the same bytes.
TEST_F(ProjectOpenTest, AFailedOpenKeepsTheOpenDocumentWhole) {
    const std::string project = savedSmallProject("base.vqa");
    const std::string kNotValid =
        "\rThis doesn't seem to be a valid Tolbrent file.\r\rPlease check the file type and "
        "try again.";
    std::string withoutMainCamera = project;
    withoutMainCamera.replace(withoutMainCamera.find(kMainCameraName), 8, "side_cam");
    struct Case {
        const char* label;
        std::string bytes;  // written to the file; none for a path that does not exist
        bool exists;
        std::vector<std::string> shown;
    };
    const std::string missing = pathOf("missing.vqa");
    const Case cases[] = {
        {"empty", "", true, {kNotValid}},
        {"blanks only", "\n\n   \n", true, {kNotValid}},
        {"not a keyword file", "PK\x03\x04 some zipped bytes\n\x01\x02", true, {kNotValid}},
        {"a word and nothing known", "Vers!on \"Dravolenter\"\n", true, {kNotValid}},
        {"no main camera", withoutMainCamera, true, {}},
        {"missing file", "", false, {"\rUnable to open:\r" + missing}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        OrvikSceneManager manager;
        manager.setDocument(smallDocument(), nullptr);
        manager.getDocumentScene()->setSceneName("Open one");
        manager.getRenderer().renderDPI = 97;
        const std::string before = projectText(manager);
        const SceneX* document = manager.getDocumentScene();
        const std::string path = c.exists ? write("bad.vqa", c.bytes) : missing;
        messages.shown.clear();
        EXPECT_NE(open(manager, path), 0);
        EXPECT_EQ(messages.shown, c.shown);
        EXPECT_EQ(manager.getDocumentScene(), document);
        EXPECT_STREQ(manager.getDocumentScene()->getSceneName(), "Open one");
        EXPECT_EQ(projectText(manager), before);
        ASSERT_NE(manager.getLightBinScene(), nullptr);
    }
}

// A damaged banner is reported (or read as an older file's) and the rest of the project opens.
TEST_F(ProjectOpenTest, ADamagedBannerIsReportedAndTheRestOpens) {
    const std::string project = savedSmallProject("base.vqa");
    const std::string rest = project.substr(project.find('\n') + 1);
    const struct {
        std::string firstLine;
        std::string shown;
    } cases[] = {
        {"Vers!on \"Dravolenter (Win 32-Bit) v6.1.0\"",
         "Warning: Recovering from scene data error for command <<Vers!on>> for class "
         "<<OrvikSceneManager>> at byte 0."},
        {"Version \")( v\"",
         "This project was created with an older version of the software. Conversion may cause "
         "slight changes in position."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.firstLine);
        messages.shown.clear();
        OrvikSceneManager manager;
        EXPECT_EQ(open(manager, write("banner.vqa", c.firstLine + "\n" + rest)), 0);
        EXPECT_EQ(messages.shown, std::vector<std::string>{c.shown});
        EXPECT_NE(manager.getDocumentScene()->findMemberByName("Cube"), nullptr);
    }
}

// Without a document open, a project that cannot be used leaves a new "Untitled" document.
TEST_F(ProjectOpenTest, AProjectWithoutTheMainCameraLeavesAnUntitledDocument) {
    std::string project = savedSmallProject("base.vqa");
    project.replace(project.find(kMainCameraName), 8, "side_cam");
    OrvikSceneManager manager;
    EXPECT_EQ(open(manager, write("nocam.vqa", project)), kProjectNotOpened);
    EXPECT_TRUE(messages.shown.empty());
    ASSERT_NE(manager.getDocumentScene(), nullptr);
    EXPECT_STREQ(manager.getDocumentScene()->getSceneName(), "Untitled");
    EXPECT_NE(manager.getDocumentScene()->findMember(kMemberTypeCamera, kMainCameraName), nullptr);
    EXPECT_EQ(manager.getDocumentScene()->findMemberByName("Cube"), nullptr);
    EXPECT_EQ(manager.getRenderer().params.frameWidth, 640);
    EXPECT_EQ(manager.getRenderer().params.frameHeight, 480);
}

// A project cut after any line either opens as what it holds (with its main camera) or fails and
// leaves the open document as it was; it never crashes. (A project of the main camera and a cube
// keeps the run short.)
TEST_F(ProjectOpenTest, AProjectCutAtAnyLineOpensOrKeepsTheDocument) {
    std::string project;
    {
        OrvikSceneManager writer;
        auto scene = std::make_unique<SceneX>();
        new CameraX(scene.get(), kMainCameraName);
        ObjectP::createCubeObject(scene.get(), "Cube", 2, 3, 4);
        writer.setDocument(std::move(scene), nullptr);
        project = fileBytes(save(writer, "tiny.vqa"));
    }
    OrvikSceneManager manager;
    manager.setDocument(smallDocument(), nullptr);
    manager.getDocumentScene()->findMemberByName("Cube")->setName("Kept cube");
    const std::string path = pathOf("cut.vqa");
    std::string before = projectText(manager);
    int opened = 0, failed = 0;
    for (size_t cut = project.find('\n'); cut != std::string::npos;
         cut = project.find('\n', cut + 1)) {
        SCOPED_TRACE("cut after byte " + std::to_string(cut));
        TestFolders::writeFile(path, project.substr(0, cut + 1));
        const int result = open(manager, path);
        ASSERT_NE(manager.getDocumentScene(), nullptr);
        if (result == 0) {
            ++opened;
            EXPECT_NE(manager.getDocumentScene()->findMember(kMemberTypeCamera, kMainCameraName),
                      nullptr);
            manager.setDocument(smallDocument(), nullptr);
            manager.getDocumentScene()->findMemberByName("Cube")->setName("Kept cube");
            before = projectText(manager);
        } else {
            ++failed;
            ASSERT_EQ(projectText(manager), before);
        }
    }
    EXPECT_GT(opened, 0);
    EXPECT_GT(failed, 0);
}

// A project kept in memory (as the frame manager keeps the document while it rebuilds the
// workspace) is read from its offset; a damaged one leaves the document as it was.
TEST_F(ProjectOpenTest, AProjectIsReadFromMemoryAtItsOffset) {
    const std::string project = savedSmallProject("base.vqa");
    const std::string head = "begin NoProjectBlock\n";
    GlobalMemBlock block;
    ASSERT_NE(block.alloc(head.size() + project.size()), nullptr);
    std::memcpy(block.data(), head.data(), head.size());
    std::memcpy(static_cast<char*>(block.data()) + head.size(), project.data(), project.size());

    OrvikSceneManager manager;
    manager.setDocument(smallDocument(), nullptr);
    manager.getDocumentScene()->findMemberByName("Cube")->setName("Old cube");
    EXPECT_EQ(manager.readProjectFromMemory(block, int64_t(head.size()), false, false, true), 0);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_NE(manager.getDocumentScene()->findMemberByName("Cube"), nullptr);
    EXPECT_EQ(manager.getDocumentScene()->findMemberByName("Old cube"), nullptr);
    ASSERT_NE(manager.getLightBinScene(), nullptr);

    const std::string before = projectText(manager);
    const SceneX* document = manager.getDocumentScene();
    EXPECT_NE(manager.readProjectFromMemory(block, 0, false, false, true), 0);
    EXPECT_EQ(manager.getDocumentScene(), document);
    EXPECT_EQ(projectText(manager), before);
}

// ------------------------------------------------------------------------------ routing

// A test receiver of a project block: one keyword and its end line.
class ProjectBlockReceiver : public CommandEnabler {
  public:
    const char* getClassName() override { return className; }
    CommandTable* getCommandTable() override { return &table; }
    int writeCommands(CommandIO&) override { return 0; }

    const char* className = "";
    std::vector<std::string> values;
    CommandTable table;
};

TEST_F(ProjectOpenTest, TopLevelBlocksGoToTheirReceivers) {
    const std::string project = savedSmallProject("base.vqa");
    struct Case {
        const char* className;
        ProjectBlock kind;
        int owner;  // 0 none, 1 the document scene, 2 the light-bin scene
    };
    const Case cases[] = {
        {"TextAttr", ProjectBlock::textFavourite, 0},
        {"OrvikCameraView", ProjectBlock::cameraView, 0},
        {"OrvikMaterialStyle", ProjectBlock::materialStyle, 1},
        {"OrvikObjectStyle", ProjectBlock::objectStyle, 1},
        {"OrvikLightStyle", ProjectBlock::lightStyle, 2},
        {"OrvikLightingStyle", ProjectBlock::lightingStyle, 1},
        {"RenderItemUnit", ProjectBlock::renderItem, 0},
        {"OrvikForcesManager", ProjectBlock::forcesManager, 0},
        {"OrvikFrameManager", ProjectBlock::frameManager, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        ProjectBlockReceiver receiver;
        receiver.className = c.className;
        CommandTable* table = receiver.getCommandTable();
        registerCommand(
            table, "Value", +[](CommandIO& io, ProjectBlockReceiver& self) {
                char text[64];
                if (io.readToken(text, sizeof text) < 0) return -1;
                self.values.emplace_back(text);
                return 0;
            });
        registerCommand(
            table, "end",
            +[](CommandIO& io, ProjectBlockReceiver& self) { return readBlockEnd(io, self); });
        app.receiver = &receiver;
        app.asked.clear();
        messages.shown.clear();
        const std::string block =
            std::string("begin ") + c.className + "\n Value seven\nend " + c.className + "\n";
        OrvikSceneManager manager;
        ASSERT_EQ(open(manager, write("blocks.vqa", project + block)), 0);
        EXPECT_TRUE(messages.shown.empty());
        ASSERT_EQ(app.asked.size(), 1u);
        EXPECT_EQ(app.asked[0].kind, c.kind);
        SceneX* owners[] = {nullptr, manager.getDocumentScene(), manager.getLightBinScene()};
        EXPECT_EQ(app.asked[0].owner, owners[c.owner]);
        EXPECT_EQ(receiver.values, std::vector<std::string>{"seven"});
    }
}

// Without a receiver the block is passed over with a note and what follows is read.
TEST_F(ProjectOpenTest, ABlockWithoutAReceiverIsPassedOver) {
    const std::string project = savedSmallProject("base.vqa");
    const std::string text = project +
                             "begin OrvikForcesManager\n Gravity 9.81\nend OrvikForcesManager\n"
                             "RenderDPI 144\n";
    OrvikSceneManager manager;
    ASSERT_EQ(open(manager, write("forces.vqa", text)), 0);
    EXPECT_EQ(messages.shown, std::vector<std::string>{
                                  "Scene error: block <<OrvikForcesManager>> is not read here; "
                                  "passed over."});
    EXPECT_EQ(manager.getRenderer().renderDPI, 144.0);
}

// A second scene block holds the light bin's lights: the document has its cameras by then.
TEST_F(ProjectOpenTest, ASecondSceneBlockGoesToTheLightBin) {
    std::string project = savedSmallProject("base.vqa");
    std::string lights;
    {
        auto bin = std::make_unique<SceneX>();
        new LightX(bin.get(), "Bin light");
        GlobalMemBlock block;
        MemCmdIO io(nullptr);
        io.setOutputBlock(&block);
        writeBlock(bin.get(), io);
        lights.assign(static_cast<const char*>(block.data()), size_t(io.outputEnd()));
    }
    OrvikSceneManager manager;
    ASSERT_EQ(open(manager, write("bin.vqa", project + lights)), 0);
    EXPECT_NE(manager.getLightBinScene()->findMemberByName("Bin light"), nullptr);
    EXPECT_EQ(manager.getDocumentScene()->findMemberByName("Bin light"), nullptr);
    EXPECT_NE(manager.getDocumentScene()->findMemberByName("Cube"), nullptr);
}

// A member block at the top level, outside any scene block, goes to the document scene, and its
// load is finished when the read ends: its parent is looked up (a missing one leaves it under the
// root), so the project saved from it opens and saves again to the same bytes. Read from a file
// and from memory, which end their reads apart.
TEST_F(ProjectOpenTest, AMemberBlockOutsideAnySceneIsFinishedWhenTheReadEnds) {
    const std::string project = savedSmallProject("base.vqa");
    struct Case {
        const char* parentLine;
        const char* parent;  // the node the object hangs under after the read
    };
    const Case cases[] = {
        {" parent \"Stand\"\n", "Stand"},
        {" parent \"Nobody\"\n", nullptr},  // the root
    };
    for (const Case& c : cases) {
        for (const bool fromMemory : {false, true}) {
            SCOPED_TRACE(std::string(c.parentLine) + (fromMemory ? " from memory" : " from a file"));
            const std::string text =
                project + "begin ObjectX\n name \"Loose\"\n" + c.parentLine + "end ObjectX\n";
            OrvikSceneManager manager;
            if (fromMemory) {
                manager.setDocument(smallDocument(), nullptr);
                GlobalMemBlock block;
                ASSERT_NE(block.alloc(text.size()), nullptr);
                std::memcpy(block.data(), text.data(), text.size());
                ASSERT_EQ(manager.readProjectFromMemory(block, 0, false, false, false), 0);
            } else {
                ASSERT_EQ(open(manager, write("loose.vqa", text)), 0);
            }
            SceneX* document = manager.getDocumentScene();
            auto* loose = DAGNode::fromMember(document->findMemberByName("Loose"));
            ASSERT_NE(loose, nullptr);
            DAGNode* expected = c.parent ? DAGNode::fromMember(document->findMemberByName(c.parent))
                                         : document->getRootNode();
            EXPECT_EQ(loose->getParent(), expected);
            EXPECT_FALSE(document->hasMembersBeingLoaded());

            const std::string once = projectText(manager);
            OrvikSceneManager again;
            ASSERT_EQ(open(again, write("once.vqa", once)), 0);
            EXPECT_EQ(projectText(again), once);
        }
    }
}

// ------------------------------------------------------------------------------ new documents

TEST_F(ProjectOpenTest, NewDocumentsAreNamedFromTheUntitledCounter) {
    OrvikSceneManager manager;
    std::vector<std::string> names;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(manager.openProject(nullptr, ProjectOpenOptions{}), 0);
        names.emplace_back(manager.getDocumentScene()->getSceneName());
        EXPECT_NE(manager.getDocumentScene()->findMember(kMemberTypeCamera, kMainCameraName),
                  nullptr);
        ASSERT_NE(manager.getLightBinScene(), nullptr);
    }
    EXPECT_EQ(names,
              (std::vector<std::string>{"Untitled", "Untitled 1", "Untitled 2", "Untitled 3"}));
}

// Ctrl and Shift held: the startup and preferences files are not read, and the open document
// stays under the next untitled name.
TEST_F(ProjectOpenTest, CtrlAndShiftKeepTheDocumentAndSkipThePreferences) {
    app.prefsPath = write("prefs", "RenderDPI 300\n");
    app.ctrlAndShift = true;
    OrvikSceneManager manager;
    manager.setDocument(smallDocument(), nullptr);
    const SceneX* document = manager.getDocumentScene();
    EXPECT_EQ(manager.openProject(nullptr, ProjectOpenOptions{}), 0);
    EXPECT_EQ(manager.getDocumentScene(), document);
    EXPECT_STREQ(document->getSceneName(), "Untitled");
    EXPECT_NE(manager.getRenderer().renderDPI, 300.0);
}

// The startup file is read once, then deleted, and the preferences saved; the preferences file
// is read on every open, before the project.
TEST_F(ProjectOpenTest, TheStartupFileIsReadOnceAndThePreferencesEveryTime) {
    app.startupPath = write("Tolbrent Orvikalunde Startup", "RenderDPI 123\n");
    app.prefsPath = write("prefs", "NumberUndos 17\nRecentProject \"/shows/a.vqa\"\n");
    OrvikSceneManager manager;
    EXPECT_EQ(manager.openProject(nullptr, ProjectOpenOptions{}), 0);
    EXPECT_FALSE(std::filesystem::exists(app.startupPath));
    EXPECT_EQ(app.preferencesSaved, 1);
    EXPECT_EQ(manager.getRenderer().renderDPI, 123.0);
    EXPECT_EQ(manager.preferences().numberUndos, 17);
    EXPECT_EQ(manager.getDocumentScene()->getUndoHistory()->getDepth(), 17);
    EXPECT_FALSE(manager.readingPrefs);

    const std::string project = write("p.vqa", savedSmallProject("base.vqa"));
    EXPECT_EQ(open(manager, project), 0);
    EXPECT_EQ(app.preferencesSaved, 1);
    EXPECT_EQ(manager.preferences().recentProjects,
              (std::vector<AString>{AString(project.c_str()), AString("/shows/a.vqa")}));
}

// A newer preferences file of the program names itself in its warning.
TEST_F(ProjectOpenTest, ANewerPreferencesFileIsNamedInItsWarning) {
    app.prefsPath = write("prefs", "Version \"Dravolenter (Win 32-Bit) v8.0.0\"\n");
    OrvikSceneManager manager;
    EXPECT_EQ(manager.openProject(nullptr, ProjectOpenOptions{}), 0);
    EXPECT_EQ(messages.shown,
              std::vector<std::string>{"\rPrefs file version error. The 'Tolbrent Dravolenter 6 "
                                       "Prefs' file was created with a newer version of the "
                                       "software."});
}

// ------------------------------------------------------------------------------ document opened

// What a listener of the document sees when it hears that the document opened: once per open,
// inside the open (the answers stand before the tracks are placed and before the open returns),
// with the document complete and the older-version message still to come.
class OpeningWitness : public ChangeListener {
  public:
    OpeningWitness(OrvikSceneManager& manager, const ShownMessages& messages)
        : manager_(manager), messages_(messages), subscription_(manager.openings(), *this) {}

    struct Heard {
        OrvikSceneManager::DocumentOpening how;
        std::string name;
        int undoDepth = 0;
        size_t messagesBefore = 0;
        bool insideOpen = false;
        bool aboutTheDocument = false;
    };
    void onChanges(const ChangeSet& changes) override {
        for (const ChangeNotice& notice : changes) {
            if (notice.kind != ChangeKind::documentOpened) continue;
            const SceneX* document = manager_.getDocumentScene();
            heard.push_back({manager_.lastOpening(), document->getSceneName(),
                             document->findUndoHistory()->getDepth(), messages_.shown.size(),
                             insideOpen, notice.scene == document});
        }
    }

    std::vector<Heard> heard;
    bool insideOpen = false;

  private:
    OrvikSceneManager& manager_;
    const ShownMessages& messages_;
    ScopedChangeSubscription subscription_;
};

TEST_F(ProjectOpenTest, EachOpenAnnouncesTheDocumentOnceBeforeItReturns) {
    const std::string project = savedSmallProject("base.vqa");
    const std::string older =
        "Version \"Dravolenter (Win 32-Bit) v5.2.0\"" + project.substr(project.find('\n'));
    app.prefsPath = write("prefs", "NumberUndos 9\n");  // not the default depth
    struct Case {
        const char* what;
        std::string file;  // "": a new document; "-": a path that does not open
        ProjectOpenOptions options;
        OrvikSceneManager::DocumentOpening how;
        const char* name;
        size_t messagesAfter;
    };
    ProjectOpenOptions quietly;
    quietly.quiet = true;
    quietly.refreshViews = false;
    const Case cases[] = {
        {"new document", "", {}, {true, true, false}, "Untitled", 0},
        {"project", write("show.vqa", project), {}, {false, true, false}, "show.vqa", 0},
        {"quiet, the views left", write("show.vqa", project), quietly, {false, false, true},
         "show.vqa", 0},
        // The message comes after the answers: they see the converted document first.
        {"older project", write("old.vqa", older), {}, {false, true, false}, "old.vqa", 1},
        // What stands after a failed open (here a new untitled document, there being none to
        // keep) is announced like any opened document: the managers are brought up to it.
        {"path that does not open", pathOf("missing.vqa"), {}, {false, true, false},
         "Untitled", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.shown.clear();
        OrvikSceneManager manager;
        OpeningWitness witness(manager, messages);
        witness.insideOpen = true;
        manager.openProject(c.file.empty() ? nullptr : c.file.c_str(), c.options);
        witness.insideOpen = false;
        manager.changes().deliver();
        ASSERT_EQ(witness.heard.size(), 1u) << "one announcement per open";
        const OpeningWitness::Heard& heard = witness.heard[0];
        EXPECT_TRUE(heard.insideOpen);
        EXPECT_TRUE(heard.aboutTheDocument);
        EXPECT_EQ(heard.how, c.how);
        EXPECT_EQ(heard.name, c.name);
        EXPECT_EQ(heard.undoDepth, manager.getDocumentScene()->getUndoHistory()->getDepth())
            << "the document's undo depth stands before the answers";
        EXPECT_EQ(heard.messagesBefore, c.file == pathOf("missing.vqa") ? 1u : 0u);
        EXPECT_EQ(messages.shown.size(), c.messagesAfter);
    }
}

// The poses of a project written by an older major version placed an extrusion's middle by its
// origin: the open converts them, with or without the program's track manager. A segment of the
// current form, or a project of the current version, is left as written.
TEST_F(ProjectOpenTest, AnOlderProjectsSegmentsHaveTheirOriginsConverted) {
    std::string saved;
    {
        OrvikSceneManager manager;
        manager.setDocument(smallDocument(), nullptr);
        SceneX& scene = *manager.getDocumentScene();
        auto* word = new ObjectX(&scene, "Word");
        word->linkParent(scene.getRoot());
        word->getTransform().setTranslate({1.0, 2.0, 3.0});
        word->getTransform().setOrigin({0.5, 0.25, 12.7});
        auto* track = new AnimTrack(&scene, "Word_AnimTrack", AnimTrack::kObjectTrack);
        track->setTrackNode(word);
        PtrArray<DAGNode*> elements;
        elements.append(word);
        tracktest::appendSegment(*track, false, 0, 1, elements);
        saved = fileBytes(save(manager, "word.vqa"));
    }
    const std::regex version("animVersion \"[0-9.]+\"");
    const std::string olderBanner = "Version \"Dravolenter (Win 32-Bit) v5.2.0\"";
    const std::string rest = saved.substr(saved.find('\n'));
    struct Case {
        const char* what;
        std::string text;
        double translateZ, originZ;
        int segmentVersion;
    };
    const Case cases[] = {
        {"older project, older poses",
         olderBanner + std::regex_replace(rest, version, "animVersion \"3.0\""), 15.0, 0.7,
         AnimTrackSegment::kVersionMajor},
        {"older project, poses of version 4",
         olderBanner + std::regex_replace(rest, version, "animVersion \"4.0\""), 3.0, 12.7, 4},
        {"current project, older poses", std::regex_replace(saved, version, "animVersion \"3.0\""),
         3.0, 12.7, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OrvikSceneManager manager;
        ASSERT_EQ(open(manager, write("opened.vqa", c.text)), 0);
        SceneX* scene = manager.getDocumentScene();
        ASSERT_EQ(getTrackCount(scene), 1);
        const AnimTrackSegment* pose = getTrack(scene, 0)->getSegment(0);
        ASSERT_NE(pose, nullptr);
        ASSERT_EQ(pose->getElementCaches().count(), 1);
        const Transform& start = pose->getElementCaches()[0]->getStartTransform();
        EXPECT_NEAR(start.getTranslate()[2], c.translateZ, 1e-9);
        EXPECT_NEAR(start.getOrigin()[2], c.originZ, 1e-9);
        EXPECT_EQ(start.getOrigin()[0], 0.5);
        EXPECT_EQ(pose->getVersionMajor(), c.segmentVersion);
    }
}

}  // namespace project_open_test
