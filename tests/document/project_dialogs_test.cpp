// Save As and Open through the document's file dialogs, answered by the test.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/file_kind.h"
#include "document/project_file.h"
#include "objects/cameras/camera.h"
#include "objects/primitives/object_p.h"
#include "render/scene_renderer.h"
#include "tests/document/dialog_answers.h"
#include "tests/document/project_test_program.h"

namespace project_dialogs_test {

using dialoganswers::DialogAnswers;

class ProjectDialogsTest : public ::testing::Test, protected project_test::ProjectFixtureBase {
  protected:
    void SetUp() override {
        auto scene = std::make_unique<SceneX>();
        new CameraX(scene.get(), kMainCameraName);
        ObjectP::createCubeObject(scene.get(), "Cube", 2, 3, 4);
        manager.setDocument(std::move(scene), nullptr);
        manager.getRenderer().renderDPI = 133;
    }
    void TearDown() override { EXPECT_TRUE(dialogs.files.empty()) << "an expected dialog did not come"; }

    // Answers the next file dialog with the path, or cancels it (empty path).
    void answer(const std::string& path) {
        dialogs.files.push_back({path.empty() ? std::nullopt : std::optional<std::string>(path)});
    }

    dialoganswers::InstalledDialogAnswers dialogs;
    OrvikSceneManager manager;
};

TEST_F(ProjectDialogsTest, SaveAsAsksAndSavesUnderTheNameRule) {
    struct Case {
        const char* typed;
        const char* saved;
    };
    const Case cases[] = {{"Show.final", "Show.final.vqa"}, {"Show.abc", "Show.abc"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        dialogs.asked.clear();
        answer(pathOf(c.typed));
        ProjectFileChoice fileChoice;
        EXPECT_EQ(manager.saveProjectAs(fileChoice, false, false), 0);
        ASSERT_EQ(dialogs.asked.size(), 1u);
        EXPECT_EQ(dialogs.asked[0].kind, DialogAnswers::Kind::save);
        EXPECT_EQ(dialogs.asked[0].text, "Save Tolbrent Project");
        EXPECT_EQ(dialogs.asked[0].kinds, std::vector<int>{kFileKindProjectVqa});
        EXPECT_EQ(fileChoice, (ProjectFileChoice{pathOf(c.saved), c.saved}));
        EXPECT_EQ(project_test::fileBytes(pathOf(c.saved)).compare(0, 8, "Version "), 0);
    }
}

TEST_F(ProjectDialogsTest, SaveAsWithANameSavesWithoutAskingUnlessTold) {
    ProjectFileChoice fileChoice = ProjectFileChoice::at(pathOf("named.vqa").c_str());
    EXPECT_EQ(manager.saveProjectAs(fileChoice, false, false), 0);
    EXPECT_TRUE(dialogs.asked.empty());
    EXPECT_TRUE(std::filesystem::exists(pathOf("named.vqa")));

    answer(pathOf("asked.vqa"));
    EXPECT_EQ(manager.saveProjectAs(fileChoice, true, false), 0);
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].shown, "named.vqa") << "the name field starts with the file's name";
    EXPECT_TRUE(std::filesystem::exists(pathOf("asked.vqa")));
    EXPECT_EQ(fileChoice.name, "asked.vqa");
}

// Cancelled, or a program without windows (the dialog's default): nothing is written and the
// file the program has open stays.
TEST_F(ProjectDialogsTest, ACancelledSaveAsWritesNothing) {
    for (const bool answered : {true, false}) {
        SCOPED_TRACE(answered ? "cancelled" : "no windows");
        if (answered) answer("");
        ProjectFileChoice fileChoice = ProjectFileChoice::at(pathOf("kept.vqa").c_str());
        EXPECT_EQ(manager.saveProjectAs(fileChoice, true, false), kProjectSaveCancelled);
        EXPECT_EQ(fileChoice.path, pathOf("kept.vqa"));
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folders.root()),
                                std::filesystem::directory_iterator()),
                  1);  // the home folder alone
    }
}

TEST_F(ProjectDialogsTest, OpenAsksForAProjectAndOpensIt) {
    ASSERT_EQ(manager.saveProjectToPath(pathOf("show.vqa").c_str(), true), 0);
    OrvikSceneManager other;
    answer(pathOf("show.vqa"));
    ProjectFileChoice fileChoice;
    EXPECT_TRUE(other.openProjectWithDialog(fileChoice, false));
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].kind, DialogAnswers::Kind::open);
    EXPECT_EQ(dialogs.asked[0].text, "Select Tolbrent Scene file");
    EXPECT_EQ(dialogs.asked[0].kinds,
              (std::vector<int>{kFileKindProjects, kFileKindProjectVqa, kFileKindProjectVqp,
                                kFileKindAllFiles}));
    EXPECT_FALSE(dialogs.asked[0].offerSkipAll);
    EXPECT_EQ(fileChoice, (ProjectFileChoice{pathOf("show.vqa"), "show.vqa"}));
    EXPECT_EQ(other.getRenderer().renderDPI, 133.0);
    EXPECT_STREQ(other.getDocumentScene()->getSceneName(), "show.vqa");
}

TEST_F(ProjectDialogsTest, ACancelledOpenKeepsTheDocumentAndTheFile) {
    for (const bool answered : {true, false}) {
        SCOPED_TRACE(answered ? "cancelled" : "no windows");
        if (answered) answer("");
        ProjectFileChoice fileChoice = ProjectFileChoice::at(pathOf("before.vqa").c_str());
        const SceneX* document = manager.getDocumentScene();
        EXPECT_FALSE(manager.openProjectWithDialog(fileChoice, false));
        EXPECT_EQ(manager.getDocumentScene(), document);
        EXPECT_EQ(fileChoice.path, pathOf("before.vqa"));
    }
}

// A file chosen that is no project: false, and the open document stays.
TEST_F(ProjectDialogsTest, OpeningAFileThatIsNoProjectFails) {
    TestFolders::writeFile(pathOf("notes.txt"), "shopping list\n");
    answer(pathOf("notes.txt"));
    ProjectFileChoice fileChoice;
    const SceneX* document = manager.getDocumentScene();
    EXPECT_FALSE(manager.openProjectWithDialog(fileChoice, false));
    EXPECT_EQ(manager.getDocumentScene(), document);
    EXPECT_EQ(messages.shown.size(), 1u);
}

}  // namespace project_dialogs_test
