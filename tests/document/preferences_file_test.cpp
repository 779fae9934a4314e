// The preferences file: every setting it carries written and read back, the lists it replaces,
// files cut short or failing to read (kept aside, the defaults stay, a warning), an unwritable
// data folder, values out of range or of the wrong type, and two programs saving at once.

#include "document/preferences_file.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/a_file.h"
#include "core/scene_x.h"
#include "core/undo_actions.h"
#include "core/undo_history.h"
#include "document/preferences.h"
#include "document/project_file.h"
#include "document/project_file_services.h"
#include "document/scene_manager.h"
#include "document/undo_snapshots.h"
#include "objects/base/object.h"
#include "objects/primitives/object_p.h"
#include "render/scene_ray_query.h"
#include "render/scene_renderer.h"
#include "tests/document/document_program.h"
#include "tests/support/change_notice_recorder.h"
#include "tests/support/test_folders.h"
#include "tests/support/user_messages_recorder.h"
#include "text/text_attr.h"

namespace prefs_file_test {

// The application side: the preferences file in the data folder, saved from the test's manager.
class PrefsFileApp : public SceneManagerServices, public ProjectFileServices {
  public:
    std::string preferencesFilePath() override { return ::preferencesFilePath(); }
    void savePreferences() override {
        if (manager) savePrefs(*manager);
    }
    OrvikSceneManager* manager = nullptr;
};

class PreferencesFileTest : public ::testing::Test {
  protected:
    void SetUp() override { resetProgramWide(); }
    void TearDown() override { resetProgramWide(); }

    static void resetProgramWide() {
        setMaxRayDepth(2);
        setDefaultHardShadingAngle(40.0);
    }

    OrvikPrefs& prefs() { return manager.preferences(); }
    std::string prefsPath() const { return folders.path("home/.local/share/tolbrent/Tolbrent Dravolenter 6 Prefs"); }

    // The file read as an open does: the lists emptied first, the check, then the read.
    int readBack() {
        prefs().clearTextFavourites();
        prefs().clearRecent();
        const std::string path = ::preferencesFilePath();
        if (!checkPreferencesFile(path)) return kProjectNotOpened;
        AFile file(path.c_str());
        if (file.openRead(512000) != 0) return kProjectNotOpened;
        ProjectReadOptions options;
        options.checkImages = false;
        options.skipSwatchScan = true;
        options.newDocument = false;
        manager.readingPrefs = true;
        const int result = readPreferencesFile(manager, file, options);
        manager.readingPrefs = false;
        return result;
    }

    std::vector<std::string> folderEntries() const {
        std::vector<std::string> names;
        for (const auto& entry :
             std::filesystem::directory_iterator(folders.path("home/.local/share/tolbrent")))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    DocumentProgram program;
    TestFolders folders;
    UserMessagesRecorder messages;
    PrefsFileApp app;
    ScopedService<SceneManagerServices> installed{app};
    ScopedService<ProjectFileServices> installedProjectFile{app};
    OrvikSceneManager manager;

    void SetUpDocument() {
        manager.setDocument(std::make_unique<SceneX>("Untitled"), nullptr);
        app.manager = &manager;
    }
};

// One setting the file carries: given a value away from its default, then checked after the
// read. (The ray bounce limits, the texture switches of the edit window and composition, and
// keeping textures between renders are lines of projects only.)
struct Setting {
    const char* name;
    std::function<void(OrvikPrefs&)> change;
    std::function<bool(const OrvikPrefs&)> changed;
};

TextAttr favourite(const char* name, const char* font, double size) {
    TextAttr attributes;
    attributes.DisplayName = name;
    attributes.Name = font;
    attributes.Size = size;
    return attributes;
}

const std::vector<Setting>& everySetting() {
    static const std::vector<Setting> settings = {
        {"default group", [](OrvikPrefs& p) { p.defaultGroup = 3; },
         [](const OrvikPrefs& p) { return p.defaultGroup == 3; }},
        {"shadow quality", [](OrvikPrefs& p) { p.shadowQuality = 3072; },
         [](const OrvikPrefs& p) { return p.shadowQuality == 3072; }},
        {"duplication offset", [](OrvikPrefs& p) { p.duplicationOffset = {0.125, 7, -1e-3}; },
         [](const OrvikPrefs& p) {
             return p.duplicationOffset[0] == 0.125 && p.duplicationOffset[1] == 7 &&
                    p.duplicationOffset[2] == -1e-3;
         }},
        {"ground plane shown", [](OrvikPrefs& p) { p.groundPlane = false; },
         [](const OrvikPrefs& p) { return !p.groundPlane; }},
        {"ground plane level", [](OrvikPrefs& p) { p.groundPlaneLevel = -45; },
         [](const OrvikPrefs& p) { return p.groundPlaneLevel == -45; }},
        {"number of undos", [](OrvikPrefs& p) { p.numberUndos = 17; },
         [](const OrvikPrefs& p) { return p.numberUndos == 17; }},
        {"advanced GL lighting", [](OrvikPrefs& p) { p.setAdvancedGLLighting(1); },
         [](const OrvikPrefs& p) { return p.advancedGLLighting; }},
        {"textures in the set-up view", [](OrvikPrefs& p) { p.showTexturesSetup = true; },
         [](const OrvikPrefs& p) { return p.showTexturesSetup; }},
        {"hard shading angle", [](OrvikPrefs& p) { p.hardShadingAngle = 22.75; },
         [](const OrvikPrefs& p) { return p.hardShadingAngle == 22.75; }},
        {"save mode", [](OrvikPrefs& p) { p.saveMode = true; },
         [](const OrvikPrefs& p) { return p.saveMode; }},
        {"alert about off-screen windows",
         [](OrvikPrefs& p) { p.alertUsersOfOffscreenWindows = false; },
         [](const OrvikPrefs& p) { return !p.alertUsersOfOffscreenWindows; }},
        {"alert about tweaks", [](OrvikPrefs& p) { p.doIAlertAboutTweaks = false; },
         [](const OrvikPrefs& p) { return !p.doIAlertAboutTweaks; }},
        {"tool tips", [](OrvikPrefs& p) { p.showToolTips = false; },
         [](const OrvikPrefs& p) { return !p.showToolTips; }},
        {"native font names", [](OrvikPrefs& p) { p.showNativeFonts = false; },
         [](const OrvikPrefs& p) { return !p.showNativeFonts; }},
        {"render logs", [](OrvikPrefs& p) { p.saveRenderLogs = true; },
         [](const OrvikPrefs& p) { return p.saveRenderLogs; }},
        {"real-time sliders", [](OrvikPrefs& p) { p.setRealtimeSliders(false); },
         [](const OrvikPrefs& p) { return !p.realtimeSliders; }},
        {"shader texture width", [](OrvikPrefs& p) { p.setShaderTextureWidth(512); },
         [](const OrvikPrefs& p) {
             return p.getShaderTextureWidth() == 512;
         }},
        {"shader texture height", [](OrvikPrefs& p) { p.setShaderTextureHeight(32); },
         [](const OrvikPrefs& p) {
             return p.getShaderTextureHeight() == 32;
         }},
        {"recent projects",
         [](OrvikPrefs& p) {
             p.pushRecent("/shows/older show.vqa");
             p.pushRecent("/shows/new \"quoted\".vqa");
         },
         [](const OrvikPrefs& p) {
             return p.getRecentCount() == 2 &&
                    std::string(p.getRecentPath(0)) == "/shows/new \"quoted\".vqa" &&
                    std::string(p.getRecentPath(1)) == "/shows/older show.vqa";
         }},
        {"text favourites",
         [](OrvikPrefs& p) {
             p.setTextFavourite("Headline", favourite("", "Serif Bold", 96));
             p.setTextFavourite("Caption", favourite("", "Sans", 18));
         },
         [](const OrvikPrefs& p) {
             return p.getTextFavouriteCount() == 2 &&
                    std::string(p.getTextFavourite(0)->DisplayName.c_str()) == "Headline" &&
                    p.findTextFavourite(favourite("x", "Sans", 18)) == 1;
         }},
    };
    return settings;
}

TEST_F(PreferencesFileTest, EverySettingIsWrittenAndReadBack) {
    SetUpDocument();
    {
        OrvikPrefs defaults;
        for (const Setting& setting : everySetting())
            EXPECT_FALSE(setting.changed(defaults)) << setting.name << " is changed by default";
    }
    for (const Setting& setting : everySetting()) setting.change(prefs());
    ASSERT_EQ(savePrefs(manager), 0);
    EXPECT_TRUE(messages.messages.empty());

    prefs().resetOptions();
    prefs().clearTextFavourites();
    prefs().clearRecent();
    ASSERT_EQ(readBack(), 0);
    for (const Setting& setting : everySetting()) {
        SCOPED_TRACE(setting.name);
        EXPECT_TRUE(setting.changed(prefs()));
    }
    EXPECT_TRUE(messages.messages.empty()) << messages.messages[0];
    EXPECT_EQ(folderEntries(), (std::vector<std::string>{"Tolbrent Dravolenter 6 Prefs"}));
}

// A file the program wrote, read back into a program at its defaults and saved again, is the same
// file to the byte: every value goes through the record both ways, nothing is lost or reordered.
TEST_F(PreferencesFileTest, AFileTheProgramWroteIsWrittenAgainByteForByte) {
    SetUpDocument();
    for (const Setting& setting : everySetting()) setting.change(prefs());
    const Preferences written = prefs();
    ASSERT_EQ(savePrefs(manager), 0);
    const std::string first = TestFolders::readFile(prefsPath());
    ASSERT_FALSE(first.empty());

    prefs().resetOptions();
    ASSERT_EQ(readBack(), 0);
    EXPECT_TRUE(static_cast<const Preferences&>(prefs()) == written);
    ASSERT_EQ(savePrefs(manager), 0);
    EXPECT_EQ(TestFolders::readFile(prefsPath()), first);
    EXPECT_TRUE(messages.messages.empty());
}

// The document's objects and undo history are no preferences (the file holds neither, and the
// history stays); an open replaces the lists.
TEST_F(PreferencesFileTest, SavingLeavesOutTheDocumentAndAnOpenReplacesTheLists) {
    SetUpDocument();
    SceneX& document = *manager.getDocumentScene();
    ObjectP::createCubeObject(&document, "Cube", 1, 1, 1);
    recordSceneUndo(document, true, undoactions::kDuplicate);
    int undoCount = 0, redoCount = 0;
    getSceneUndoCounts(document, undoCount, redoCount);
    ASSERT_GT(undoCount, 0);
    const int undoBefore = undoCount;
    prefs().pushRecent("/a.vqa");
    prefs().setTextFavourite("Only", favourite("", "Sans", 10));
    ASSERT_EQ(savePrefs(manager), 0);

    // A save leaves the document's history as it is.
    getSceneUndoCounts(document, undoCount, redoCount);
    EXPECT_EQ(undoCount, undoBefore);
    const std::string text = TestFolders::readFile(prefsPath());
    EXPECT_EQ(text.find("Cube"), std::string::npos);
    EXPECT_EQ(text.find("Version"), std::string::npos);
    EXPECT_EQ(text.rfind(kPreferencesFileHeader, 0), 0u);
    EXPECT_FALSE(document.isWritingPrefs());
    EXPECT_NE(document.findMemberByName("Cube"), nullptr);

    prefs().pushRecent("/b.vqa");
    prefs().setTextFavourite("Another", favourite("", "Mono", 11));
    ASSERT_EQ(manager.openProject(nullptr, ProjectOpenOptions{}), 0);
    EXPECT_EQ(prefs().getRecentCount(), 1);
    EXPECT_STREQ(prefs().getRecentPath(0), "/a.vqa");
    ASSERT_EQ(prefs().getTextFavouriteCount(), 1);
    EXPECT_STREQ(prefs().getTextFavourite(0)->DisplayName.c_str(), "Only");
}

// Opening a new document reads the preferences file: whoever listens to the scene manager hears
// the preferences once and the new document's scene replacing the old; a damaged file announces
// no preferences.
TEST_F(PreferencesFileTest, AnOpenAnnouncesThePreferencesReadAndTheNewDocument) {
    SetUpDocument();
    ASSERT_EQ(savePrefs(manager), 0);
    ChangeNoticeRecorder heard(manager.changes());
    manager.changes().discardPending();
    ASSERT_EQ(manager.openProject(nullptr, ProjectOpenOptions{}), 0);
    manager.changes().deliver();
    const std::vector<ChangeKind> kinds = heard.kinds();
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), ChangeKind::preferences), 1);
    const ChangeNotice newDocument{ChangeKind::sceneReplaced, nullptr, manager.getDocumentScene()};
    EXPECT_NE(std::find(heard.heard.begin(), heard.heard.end(), newDocument), heard.heard.end());

    TestFolders::writeFile(prefsPath(), std::string(kPreferencesFileHeader) + "\n");
    heard.heard.clear();
    ASSERT_EQ(manager.openProject(nullptr, ProjectOpenOptions{}), 0);
    manager.changes().deliver();
    EXPECT_FALSE(heard.heardKind(ChangeKind::preferences));
    EXPECT_TRUE(heard.heardKind(ChangeKind::sceneReplaced));
}

// A file cut anywhere before its end mark, an empty one, or one with a failing line is kept
// aside: the values it held are not taken (the preferences stay as they were, unannounced), a
// warning names the file kept.
TEST_F(PreferencesFileTest, DamagedFilesAreKeptAsideAndTheDefaultsStay) {
    SetUpDocument();
    prefs().defaultGroup = 4;
    prefs().pushRecent("/from/the/file.vqa");
    prefs().setTextFavourite("Kept", favourite("", "Sans", 10));
    ASSERT_EQ(savePrefs(manager), 0);
    const std::string whole = TestFolders::readFile(prefsPath());
    const size_t favouriteAt = whole.find("begin TextAttr");
    ASSERT_NE(favouriteAt, std::string::npos);

    struct Damage {
        const char* name;
        std::string bytes;
    };
    const Damage damages[] = {
        {"empty", ""},
        {"blanks only", " \n\n"},
        {"header only", std::string(kPreferencesFileHeader) + "\n"},
        {"cut in a line", whole.substr(0, whole.find("DefaultGroup") + 8)},
        {"cut inside the favourite", whole.substr(0, favouriteAt + 20)},
        {"cut before the end mark", whole.substr(0, whole.size() - 10)},
        {"a failing line", whole.substr(0, favouriteAt) + "ViewerMode SIDEWAYS\n" +
                               whole.substr(favouriteAt)},
    };
    int keptAside = 0;
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        TestFolders::writeFile(prefsPath(), damage.bytes);
        prefs().resetOptions();
        prefs().numberUndos = 33;  // a value the program had before the read, not the file's
        messages.messages.clear();
        ChangeNoticeRecorder heard(manager.changes());
        manager.changes().discardPending();
        EXPECT_NE(readBack(), 0);
        manager.changes().deliver();

        EXPECT_FALSE(heard.heardKind(ChangeKind::preferences));
        EXPECT_EQ(prefs().numberUndos, 33);
        EXPECT_EQ(prefs().defaultGroup, 1);
        EXPECT_EQ(prefs().getRecentCount(), 0);
        EXPECT_EQ(prefs().getTextFavouriteCount(), 0);
        ASSERT_FALSE(messages.messages.empty());
        const std::string& warning = messages.messages.back();
        EXPECT_NE(warning.find("'Tolbrent Dravolenter 6 Prefs' is damaged"), std::string::npos)
            << warning;
        // Every damaged file stays, under a name of its own.
        ++keptAside;
        const std::string aside =
            prefsPath() + ".damaged" + (keptAside > 1 ? " " + std::to_string(keptAside) : "");
        EXPECT_NE(warning.find(aside), std::string::npos) << warning;
        EXPECT_EQ(TestFolders::readFile(aside), damage.bytes);
        EXPECT_FALSE(TestFolders::exists(prefsPath()));
    }

    // The next save writes a whole file again, which reads without a word.
    messages.messages.clear();
    ASSERT_EQ(savePrefs(manager), 0);
    prefs().resetOptions();
    EXPECT_EQ(readBack(), 0);
    EXPECT_TRUE(messages.messages.empty());
}

// A file of another origin, without our header and end mark, is read as it stands.
TEST_F(PreferencesFileTest, AFileWithoutTheHeaderIsReadAsItStands) {
    SetUpDocument();
    TestFolders::writeFile(prefsPath(), "DefaultGroup \"5\"\nRecentProject \"/x.vqa\"\n");
    EXPECT_EQ(readBack(), 0);
    EXPECT_EQ(prefs().defaultGroup, 5);
    EXPECT_EQ(prefs().getRecentCount(), 1);
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(PreferencesFileTest, AnUnwritableFolderLeavesWhatWasThereAndSaysSo) {
    SetUpDocument();
    const std::string expected =
        "\rUnable to open 'Tolbrent Dravolenter 6 Prefs' file for writing.\r\rSettings may not "
        "be saved properly.";
    // A folder standing where the file goes: the written file cannot take its place.
    std::filesystem::create_directories(prefsPath() + "/inside");
    EXPECT_NE(savePrefs(manager), 0);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0], expected);
    EXPECT_TRUE(std::filesystem::is_directory(prefsPath() + "/inside"));
    EXPECT_EQ(folderEntries(), (std::vector<std::string>{"Tolbrent Dravolenter 6 Prefs"}));

    // A data folder that is a plain file: nothing can be made in it.
    TestFolders::writeFile(folders.path("blocked"), "kept");
    folders.redirect("XDG_DATA_HOME", folders.path("blocked"));
    messages.messages.clear();
    EXPECT_NE(savePrefs(manager), 0);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0], expected);
    EXPECT_EQ(TestFolders::readFile(folders.path("blocked")), "kept");
    EXPECT_FALSE(manager.getDocumentScene()->isWritingPrefs());
}

// Values no user could have set are brought into the range of the preferences dialog, or leave
// the setting as it was when they are no value of the setting at all.
TEST_F(PreferencesFileTest, ValuesOutOfRangeOrOfTheWrongTypeAreLimitedOrLeftOut) {
    SetUpDocument();
    struct Case {
        const char* line;
        std::function<bool(const OrvikPrefs&)> check;
    };
    const Case cases[] = {
        {"ShadowQuality \"100000000\"", [](const OrvikPrefs& p) { return p.shadowQuality == 4096; }},
        {"ShadowQuality \"-5\"", [](const OrvikPrefs& p) { return p.shadowQuality == 256; }},
        {"ShadowQuality \"big\"", [](const OrvikPrefs& p) { return p.shadowQuality == 512; }},
        {"ShaderTextureWidth 2", [](const OrvikPrefs& p) { return p.shaderTextureWidth == 8; }},
        {"ShaderTextureHeight 2000000000",
         [](const OrvikPrefs& p) {
             return p.shaderTextureHeight == 4096;
         }},
        {"MaxBounces 500", [](const OrvikPrefs& p) { return p.maxBounces == 10 && getMaxRayDepth() == 10; }},
        {"MaxBounces -2", [](const OrvikPrefs& p) { return p.maxBounces == 0; }},
        {"MaxShadowBounces 11",
         [](const OrvikPrefs& p) {
             return p.maxShadowBounces == 10;
         }},
        {"HardShadingAngle \"720\"", [](const OrvikPrefs& p) { return p.hardShadingAngle == 40.0; }},
        {"HardShadingAngle \"nan\"",
         [](const OrvikPrefs& p) { return p.hardShadingAngle == 40.0 && getDefaultHardShadingAngle() == 40.0; }},
        {"HardShadingAngle \"-1\"", [](const OrvikPrefs& p) { return p.hardShadingAngle == 40.0; }},
        {"DuplicationOffset 1 inf 2",
         [](const OrvikPrefs& p) { return p.duplicationOffset[0] == 50 && p.duplicationOffset[1] == -50; }},
        {"DefaultGroup \"two\"", [](const OrvikPrefs& p) { return p.defaultGroup == 1; }},
        {"NumberUndos lots", [](const OrvikPrefs& p) { return p.numberUndos == 50; }},
        {"GroundPlane maybe x", [](const OrvikPrefs& p) { return p.groundPlane && p.groundPlaneLevel == 0; }},
        {"SaveRenderLogs perhaps", [](const OrvikPrefs& p) { return !p.saveRenderLogs; }},
        {"RealtimeSliders 0", [](const OrvikPrefs& p) { return !p.realtimeSliders; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        resetProgramWide();
        prefs().resetOptions();
        TestFolders::writeFile(prefsPath(), std::string(c.line) + "\n");
        readBack();
        EXPECT_TRUE(c.check(prefs()));
        // No value is a damaged file: the file stays where it is.
        EXPECT_TRUE(TestFolders::exists(prefsPath()));
    }
}

// Two programs saving at the same moment: whichever rename comes last wins, and the file is
// always one program's whole file.
TEST_F(PreferencesFileTest, TwoProgramsSavingAtOnceLeaveOneWholeFile) {
    SetUpDocument();
    ASSERT_EQ(savePrefs(manager), 0);
    constexpr int kSaves = 40;
    std::vector<pid_t> children;
    for (int group : {7, 8}) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            prefs().defaultGroup = group;
            // Long enough that the two writes overlap.
            for (int i = 0; i < 40; ++i) prefs().pushRecent(("/shows/" + std::to_string(i)).c_str());
            int failures = 0;
            for (int i = 0; i < kSaves; ++i) failures += savePrefs(manager) != 0;
            _exit(failures == 0 ? 0 : 1);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(folderEntries(), (std::vector<std::string>{"Tolbrent Dravolenter 6 Prefs"}));
    prefs().resetOptions();
    ASSERT_EQ(readBack(), 0);
    EXPECT_TRUE(prefs().defaultGroup == 7 || prefs().defaultGroup == 8) << prefs().defaultGroup;
    EXPECT_EQ(prefs().getRecentCount(), OrvikPrefs::kMaxRecentAfterPush);
    EXPECT_TRUE(messages.messages.empty());
}

// Before the first document (a program closed while it starts) the settings alone are saved:
// the file written beside the preferences is not taken for a saved project, which would save the
// preferences again from inside their own save and list the temporary file as a recent project.
TEST_F(PreferencesFileTest, WithoutADocumentTheSettingsAloneAreSavedOnce) {
    app.manager = &manager;
    ASSERT_EQ(manager.getDocumentScene(), nullptr);
    prefs().pushRecent("/a.vqa");
    ASSERT_EQ(savePrefs(manager), 0);
    EXPECT_EQ(folderEntries(), (std::vector<std::string>{"Tolbrent Dravolenter 6 Prefs"}));
    EXPECT_TRUE(checkPreferencesFile(prefsPath())) << "a whole file";
    ASSERT_EQ(prefs().getRecentCount(), 1);
    EXPECT_STREQ(prefs().getRecentPath(0), "/a.vqa");
    EXPECT_TRUE(messages.messages.empty()) << messages.messages[0];
}

}  // namespace prefs_file_test
