// Save As and Open through the file dialogs, answered by responders without a display.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "document/project_file.h"
#include "objects/cameras/camera.h"
#include "objects/primitives/object_p.h"
#include "platform/ui/file_chooser.h"
#include "platform/ui/platform_ui.h"
#include "platform/ui/test_modal.h"
#include "render/scene_renderer.h"
#include "tests/document/project_test_program.h"
#include "toolkit/dialogs/vq_file_dialogs.h"

namespace project_dialogs_test {

namespace T = platform::test;

class ProjectDialogsTest : public ::testing::Test, protected project_test::ProjectFixtureBase {
  protected:
    void SetUp() override {
        platform::Options options;
        options.testClock = true;
        ASSERT_EQ(platform::init(options), 0);
        T::onUnanswered([](const std::string& what) { ADD_FAILURE() << what; });
        auto scene = std::make_unique<SceneX>();
        new CameraX(scene.get(), kMainCameraName);
        ObjectP::createCubeObject(scene.get(), "Cube", 2, 3, 4);
        manager.setDocument(std::move(scene), nullptr);
        manager.getRenderer().renderDPI = 133;
    }
    void TearDown() override {
        EXPECT_EQ(T::pendingResponders(), 0) << "an expected dialog did not come";
        T::clearResponders();
        platform::shutdown();
    }

    // Answers the next chooser with the path, or cancels it (empty path); keeps what it asked.
    void answer(const std::string& path) {
        T::respond([this, path](const T::ModalRequest& r) {
            ASSERT_NE(r.file, nullptr) << "a file chooser was expected";
            asked.push_back(*r.file);
            r.answer->how =
                path.empty() ? T::ChooserAnswer::How::Cancel : T::ChooserAnswer::How::Path;
            r.answer->path = path;
        });
    }

    OrvikSceneManager manager;
    std::vector<platform::FileRequest> asked;
};

TEST_F(ProjectDialogsTest, SaveAsAsksAndSavesUnderTheNameRule) {
    struct Case {
        const char* typed;
        const char* saved;
    };
    const Case cases[] = {{"Show.final", "Show.final.vqa"}, {"Show.abc", "Show.abc"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        asked.clear();
        answer(pathOf(c.typed));
        vqFileSpec fileChoice;
        EXPECT_EQ(manager.saveProjectAs(fileChoice, false, false), 0);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].kind, platform::ChooserKind::Save);
        EXPECT_NE((asked[0].title + asked[0].prompt).find("Save Tolbrent Project"),
                  std::string::npos);
        ASSERT_EQ(asked[0].filters.size(), 1u);
        EXPECT_STREQ(fileChoice.path, pathOf(c.saved).c_str());
        EXPECT_STREQ(fileChoice.name, c.saved);
        EXPECT_EQ(project_test::fileBytes(pathOf(c.saved)).compare(0, 8, "Version "), 0);
    }
}

TEST_F(ProjectDialogsTest, SaveAsWithANameSavesWithoutAskingUnlessTold) {
    vqFileSpec fileChoice(pathOf("named.vqa").c_str());
    EXPECT_EQ(manager.saveProjectAs(fileChoice, false, false), 0);
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(std::filesystem::exists(pathOf("named.vqa")));

    answer(pathOf("asked.vqa"));
    EXPECT_EQ(manager.saveProjectAs(fileChoice, true, false), 0);
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(pathOf("asked.vqa")));
}

TEST_F(ProjectDialogsTest, ACancelledSaveAsWritesNothing) {
    answer("");
    vqFileSpec fileChoice;
    EXPECT_EQ(manager.saveProjectAs(fileChoice, true, false), kProjectSaveCancelled);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folders.root()),
                            std::filesystem::directory_iterator()),
              1);  // the home folder alone
}

TEST_F(ProjectDialogsTest, OpenAsksForAProjectAndOpensIt) {
    ASSERT_EQ(manager.saveProjectToPath(pathOf("show.vqa").c_str(), true), 0);
    OrvikSceneManager other;
    answer(pathOf("show.vqa"));
    vqFileSpec fileChoice;
    EXPECT_TRUE(other.openProjectWithDialog(fileChoice, false));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].kind, platform::ChooserKind::Open);
    EXPECT_EQ(asked[0].title, "Select Tolbrent Scene file");
    EXPECT_EQ(asked[0].filters.size(), 4u);
    EXPECT_STREQ(fileChoice.path, pathOf("show.vqa").c_str());
    EXPECT_STREQ(fileChoice.name, "show.vqa");
    EXPECT_EQ(other.getRenderer().renderDPI, 133.0);
    EXPECT_STREQ(other.getDocumentScene()->getSceneName(), "show.vqa");
}

TEST_F(ProjectDialogsTest, ACancelledOpenKeepsTheDocumentAndTheSpec) {
    answer("");
    vqFileSpec fileChoice(pathOf("before.vqa").c_str());
    const SceneX* document = manager.getDocumentScene();
    EXPECT_FALSE(manager.openProjectWithDialog(fileChoice, false));
    EXPECT_EQ(manager.getDocumentScene(), document);
    EXPECT_STREQ(fileChoice.path, pathOf("before.vqa").c_str());
}

// A file chosen that is no project: false, and the open document stays.
TEST_F(ProjectDialogsTest, OpeningAFileThatIsNoProjectFails) {
    TestFolders::writeFile(pathOf("notes.txt"), "shopping list\n");
    answer(pathOf("notes.txt"));
    vqFileSpec fileChoice;
    const SceneX* document = manager.getDocumentScene();
    EXPECT_FALSE(manager.openProjectWithDialog(fileChoice, false));
    EXPECT_EQ(manager.getDocumentScene(), document);
    EXPECT_EQ(messages.shown.size(), 1u);
}

}  // namespace project_dialogs_test
