// Saving projects: the name rule, the save that replaces a project whole or not at all (a folder
// that cannot be written, a disk that fills), and the recent projects.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/undo_actions.h"
#include "document/project_file.h"
#include "document/undo_snapshots.h"
#include "objects/cameras/camera.h"
#include "objects/cameras/light.h"
#include "objects/primitives/object_p.h"
#include "render/scene_renderer.h"
#include "tests/document/project_test_program.h"
#include "tests/support/child_process.h"

namespace project_save_test {

using project_test::fileBytes;

TEST(ProjectNameTest, TheExtensionIsAppendedWhenTheNameHasNone) {
    const struct {
        const char* name;
        const char* saved;
    } cases[] = {
        {"Show", "Show.vqa"},
        {"Show.final", "Show.final.vqa"},
        {"Show.abc", "Show.abc"},
        {"Show.vqa", "Show.vqa"},
        {"Show.ab", "Show.ab"},
        {"Show.", "Show."},
        {"/home/me/my.projects/Show", "/home/me/my.projects/Show.vqa"},
        {"", ".vqa"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(withProjectExtension(c.name).c_str(), c.saved) << c.name;
}

// A document of a camera, a light and a cube, distinguishable by its resolution.
void fillDocument(OrvikSceneManager& manager, double dpi) {
    auto scene = std::make_unique<SceneX>();
    new CameraX(scene.get(), kMainCameraName);
    new LightX(scene.get(), "Key");
    ObjectP::createCubeObject(scene.get(), "Cube", 2, 3, 4);
    manager.setDocument(std::move(scene), nullptr);
    manager.getRenderer().renderDPI = dpi;
}

class ProjectSaveTest : public ::testing::Test, protected project_test::ProjectFixtureBase {
  protected:
    // The entries of the folder, by name.
    std::vector<std::string> entriesOf(const std::string& folder) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(ProjectSaveTest, ASaveReplacesTheProjectAndOpensAsSaved) {
    const std::string path = pathOf("show.vqa");
    TestFolders::writeFile(path, std::string(200000, 'x'));
    chmod(path.c_str(), 0640);
    OrvikSceneManager manager;
    fillDocument(manager, 150);
    ASSERT_EQ(manager.saveProjectToPath(path.c_str(), false), 0);
    EXPECT_TRUE(messages.shown.empty());
    const std::string saved = fileBytes(path);
    EXPECT_EQ(saved.compare(0, 8, "Version "), 0);
    EXPECT_EQ(saved.find('x' + std::string(20, 'x')), std::string::npos);
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(entriesOf(folders.root()), (std::vector<std::string>{"home", "show.vqa"}));

    OrvikSceneManager again;
    ASSERT_EQ(again.openProject(path.c_str(), ProjectOpenOptions{}), 0);
    EXPECT_EQ(again.getRenderer().renderDPI, 150.0);
    EXPECT_NE(again.getDocumentScene()->findMemberByName("Cube"), nullptr);
}

// A save that cannot write leaves the project that was there byte for byte, no stray files, a
// failure code and a message naming the file.
class FailedSaveTest : public ProjectSaveTest {
  protected:
    void expectFailedSaveKeeps(const std::string& path, const std::string& old) {
        OrvikSceneManager manager;
        fillDocument(manager, 300);
        EXPECT_EQ(manager.saveProjectToPath(path.c_str(), false), kProjectSaveFailed);
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].rfind("\rUnable to save:\r" + path + "\r\r", 0), 0u)
            << messages.shown[0];
        EXPECT_TRUE(manager.preferences().recentProjects.empty());
        EXPECT_EQ(app.preferencesSaved, 0);
        if (!old.empty()) {
            EXPECT_EQ(fileBytes(path), old);
        }
    }
};

TEST_F(FailedSaveTest, AFolderThatIsAFileFails) {
    const std::string file = pathOf("plain");
    TestFolders::writeFile(file, "not a folder");
    expectFailedSaveKeeps(file + "/show.vqa", "");
    EXPECT_EQ(fileBytes(file), "not a folder");
}

// As the superuser, whom permissions do not stop, the save runs in a child process as a user
// they do.
TEST_F(FailedSaveTest, AReadOnlyFolderFails) {
    std::filesystem::create_directories(pathOf("locked"));
    const std::string path = pathOf("locked/show.vqa");
    TestFolders::writeFile(path, "the old project\n");
    chmod(folders.root().c_str(), 0755);
    chmod(pathOf("locked").c_str(), 0555);
    const std::string said = childprocess::inChildProcess([&]() -> std::string {
        if (!childprocess::becomeUserBoundByPermissions()) return "no unprivileged user";
        OrvikSceneManager manager;
        fillDocument(manager, 300);
        std::string problems;
        if (manager.saveProjectToPath(path.c_str(), false) != kProjectSaveFailed)
            problems += "the save did not fail\n";
        if (messages.shown.size() != 1 ||
            messages.shown[0].rfind("\rUnable to save:\r" + path + "\r\r", 0) != 0)
            problems += "not one message naming the file\n";
        if (!manager.preferences().recentProjects.empty()) problems += "a recent project\n";
        if (app.preferencesSaved != 0) problems += "the preferences were saved\n";
        return problems;
    });
    chmod(pathOf("locked").c_str(), 0755);
    EXPECT_EQ(said, "");
    EXPECT_EQ(fileBytes(path), "the old project\n");
    EXPECT_EQ(entriesOf(pathOf("locked")), std::vector<std::string>{"show.vqa"});
}

// The disk fills midway: the process may write no file beyond a kilobyte, as a full file
// system refuses the rest.
TEST_F(FailedSaveTest, ADiskThatFillsKeepsTheOldProject) {
    const std::string path = pathOf("show.vqa");
    OrvikSceneManager previous;
    fillDocument(previous, 72);
    ASSERT_EQ(previous.saveProjectToPath(path.c_str(), true), 0);
    const std::string old = fileBytes(path);
    ASSERT_GT(old.size(), 2048u);

    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct sigaction ignore {
    }, before{};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &before);
    struct rlimit small = saved;
    small.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    {
        OrvikSceneManager manager;
        fillDocument(manager, 300);
        const int result = manager.saveProjectToPath(path.c_str(), false);
        setrlimit(RLIMIT_FSIZE, &saved);
        sigaction(SIGXFSZ, &before, nullptr);
        EXPECT_EQ(result, kProjectSaveFailed);
        EXPECT_TRUE(manager.preferences().recentProjects.empty());
    }
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_NE(messages.shown[0].find(path), std::string::npos);
    EXPECT_EQ(fileBytes(path), old);
    EXPECT_EQ(entriesOf(folders.root()), (std::vector<std::string>{"home", "show.vqa"}));
}

// A save goes to the front of the recent projects and saves the preferences, unless it keeps the
// undo history or writes the startup or preferences file.
TEST_F(ProjectSaveTest, SavedProjectsGoToTheFrontOfTheRecentList) {
    app.prefsPath = pathOf("Tolbrent Dravolenter 6 Prefs");
    OrvikSceneManager manager;
    fillDocument(manager, 100);
    std::vector<AString>& recent = manager.preferences().recentProjects;
    for (int i = 0; i < Preferences::kMaxRecentProjects; ++i)
        recent.emplace_back(pathOf("old" + std::to_string(i) + ".vqa").c_str());
    const std::string second = recent[1].c_str();

    ASSERT_EQ(manager.saveProjectToPath(second.c_str(), false), 0);
    EXPECT_EQ(std::string(recent[0].c_str()), second);
    EXPECT_EQ(recent.size(), size_t(OrvikPrefs::kMaxRecentAfterPush));
    ASSERT_EQ(manager.saveProjectToPath(pathOf("new.vqa").c_str(), false), 0);
    EXPECT_EQ(std::string(recent[0].c_str()), pathOf("new.vqa"));
    EXPECT_EQ(std::string(recent[1].c_str()), second);
    EXPECT_EQ(recent.size(), size_t(OrvikPrefs::kMaxRecentAfterPush));
    EXPECT_EQ(app.preferencesSaved, 2);

    const std::vector<AString> listed = recent;
    for (const char* name : {"Tolbrent Orvikalunde Startup", "Tolbrent Dravolenter 6 Prefs"})
        ASSERT_EQ(manager.saveProjectToPath(pathOf(name).c_str(), false), 0) << name;
    ASSERT_EQ(manager.saveProjectToPath(pathOf("kept.vqa").c_str(), true), 0);
    EXPECT_EQ(recent, listed);
    EXPECT_EQ(app.preferencesSaved, 2);
}

// A save keeps the undo history and marks where it stands: undo and redo step the document away
// from its file and back; a copy (keepUndo) marks nothing, and the history's depth still drops
// the oldest states, the save's place with them.
TEST_F(ProjectSaveTest, ASaveKeepsTheUndoHistoryAndMarksItsSavedPoint) {
    OrvikSceneManager manager;
    fillDocument(manager, 100);
    SceneX& document = *manager.getDocumentScene();
    setSceneUndoDepth(document, 3);
    auto* cube = dynamic_cast<ObjectP*>(document.findMember(kMemberTypeObject, "Cube"));
    ASSERT_NE(cube, nullptr);
    const auto move = [&](double x) {
        recordUndoForMember(cube, false, undoactions::kMove);
        cube->getTransform().setTranslate({x, 0, 0});
    };
    const auto undoCount = [&] {
        int undo = 0, redo = 0;
        getSceneUndoCounts(document, undo, redo);
        return undo;
    };
    EXPECT_FALSE(sceneDiffersFromSave(document));
    move(1);
    EXPECT_TRUE(sceneDiffersFromSave(document));
    ASSERT_EQ(manager.saveProjectToPath(pathOf("show.vqa").c_str(), false), 0);
    EXPECT_EQ(undoCount(), 1);
    EXPECT_FALSE(sceneDiffersFromSave(document));
    manager.undo();
    EXPECT_EQ(cube->getTransform().getTranslate()[0], 0);
    EXPECT_TRUE(sceneDiffersFromSave(document));
    manager.redo();
    EXPECT_FALSE(sceneDiffersFromSave(document));

    move(2);
    ASSERT_EQ(manager.saveProjectToPath(pathOf("copy.vqa").c_str(), true), 0);
    EXPECT_TRUE(sceneDiffersFromSave(document));  // a copy is no save of the document
    manager.undo();
    EXPECT_FALSE(sceneDiffersFromSave(document));
    manager.redo();
    move(3);
    move(4);
    move(5);  // the depth drops the state of the first move and that of the move after the save
    EXPECT_EQ(undoCount(), 3);
    while (undoCount() > 0) {
        manager.undo();
        EXPECT_TRUE(sceneDiffersFromSave(document));
    }
}

}  // namespace project_save_test
