// The workspace bar of the workspace window, through the frame manager that keeps the
// workspaces: what its menu offers, saving the live layout under a name (a system workspace's
// name refused, an existing user workspace's overwritten only when agreed), showing a workspace,
// deleting one, and the buttons assigned, shown, re-assigned and cleared, each change in its file.

#include "app/workspace/workspace_bar.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/command_lists/program_panels.h"
#include "app/shell/frame_manager.h"
#include "app/workspace/factory_layouts.h"
#include "app/workspace/vq_frame.h"
#include "app/workspace/vq_frame_tree.h"
#include "app/workspace/vq_frame_window.h"
#include "app/workspace/workspace_lists.h"
#include "platform/ui/dialog.h"
#include "platform/ui/key.h"
#include "platform/ui/resources.h"
#include "platform/ui/test_input.h"
#include "platform/ui/test_modal.h"
#include "platform/ui/window.h"
#include "resources/product_resources.h"
#include "tests/app/app_test_fixture.h"
#include "tests/support/test_folders.h"
#include "tests/support/user_messages_recorder.h"
#include "toolkit/controls/vq_button.h"
#include "toolkit/controls/vq_menu.h"

namespace workspace_bar_test {

namespace T = platform::test;

// The messages shown, and the questions answered in turn from a list (Yes when it runs out).
class Answers : public UserMessagesRecorder {
  public:
    int askQuestion(const char* text, const char*, const char*, vqWindow*) override {
        questions.push_back(text);
        if (replies.empty()) return 1;
        const int reply = replies.front();
        replies.erase(replies.begin());
        return reply;
    }
    std::vector<int> replies;  // 1 Yes, 2 No
    std::vector<std::string> questions;
};

std::vector<vqRect> frameRects(vqFrameWindow& window) {
    std::vector<vqRect> rects;
    for (vqFrame* frame : window.getTree()->frames()) {
        vqRect rect;
        frame->getRect(rect);
        rects.push_back(rect);
    }
    return rects;
}

class WorkspaceBarTest : public apptest::HeadlessLayerTest {
  protected:
    void SetUp() override {
        HeadlessLayerTest::SetUp();
        T::onUnanswered([](const std::string& what) { ADD_FAILURE() << what; });
        platform::Resources::install(&productResources());
        windows = std::make_unique<apptest::FrameAndClient>();
        frames.createFrameWindow(false, false);
        ASSERT_NE(frames.getWorkspace(), nullptr);
        bar = frames.getWorkspace()->getWorkspaceBar();
        ASSERT_NE(bar, nullptr);
    }
    void TearDown() override {
        EXPECT_EQ(T::pendingResponders(), 0) << "an expected prompt did not come";
        T::clearResponders();
        frames.destroyPanels();
        windows.reset();
        platform::Resources::install(nullptr);
        HeadlessLayerTest::TearDown();
    }

    // The next name prompt is answered with the text typed over its default (null: Escape);
    // the default it showed is kept.
    void answerName(const char* typed) {
        T::respond([this, typed](const T::ModalRequest& request) {
            offered.push_back(platform::dialogItemText(request.dialog, 1003));
            if (!typed) {
                T::key(platform::Key::Escape);
                return;
            }
            T::text(typed);
            T::key(platform::Key::Return);
        });
    }
    std::vector<std::string> menuTexts() {
        std::vector<std::string> texts;
        for (int i = 0; i < bar->menu()->itemCount(); ++i) {
            char text[256] = {};
            bar->menu()->getItemText(i, text);
            texts.push_back(text);
        }
        return texts;
    }
    // Another layout shown, so that showing a workspace is seen to change something.
    void showFactory(int index) {
        std::unique_ptr<vqFrameTree> layout = makeFactoryLayout(index);
        frames.applyLayout(*layout);
    }
    vqFrameWindow& workspace() { return *frames.getWorkspace(); }

    TestFolders folders;
    Answers answers;
    std::unique_ptr<apptest::FrameAndClient> windows;
    OrvikFrameManager frames{programPanels()};
    WorkspaceBar* bar = nullptr;
    std::vector<std::string> offered;
};

TEST_F(WorkspaceBarTest, TheMenuOffersTheSystemAndUserWorkspaces) {
    const std::vector<std::string> factoryOnly = {
        "Select", "---", "Save User Workspace...", "---", "Assign Current Workspace To",
        "Delete User Workspace", "---", "Standard", "Modelling", "Animation"};
    EXPECT_EQ(menuTexts(), factoryOnly);
    EXPECT_EQ(bar->menu()->submenuAt(5)->itemCount(), 0) << "no user workspace to delete";
    ASSERT_EQ(frames.saveWorkspaceAs("Mine", false), 0);
    bar->rebuildWorkspaceMenu();
    std::vector<std::string> withMine = factoryOnly;
    withMine.insert(withMine.end(), {"---", "Mine"});
    EXPECT_EQ(menuTexts(), withMine);
    EXPECT_EQ(bar->menu()->submenuAt(4)->itemCount(), 8);
    ASSERT_EQ(bar->menu()->submenuAt(5)->itemCount(), 1);
    for (int i = 0; i < WorkspaceBar::kButtonCount; ++i)
        EXPECT_STREQ(bar->button(i)->getName(), WorkspaceBar::kUnassignedLabel) << i;
    // A command for a ninth button does nothing.
    vqEvent ninth;
    ninth.id = WorkspaceBar::kFirstButtonId + 8;
    EXPECT_FALSE(bar->onCommand(ninth));
}

TEST_F(WorkspaceBarTest, SavingTheLiveLayoutAsksForAFreeNameAndShowingItBringsItBack) {
    showFactory(2);
    const std::vector<vqRect> saved = frameRects(workspace());
    // A system workspace's name is refused; a user workspace's is taken only when agreed.
    ASSERT_EQ(frames.saveWorkspaceAs("Taken", false), 0);
    answerName("Standard");
    answerName("Taken");
    answerName("Left");
    answers.replies = {2};
    bar->chooseItem(WorkspaceBar::kSaveUserItem, false, false, false);
    EXPECT_EQ(offered, (std::vector<std::string>{"Workspace 2", "Standard", "Taken"}));
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_NE(answers.messages[0].find("name of a System Workspace"), std::string::npos);
    ASSERT_EQ(answers.questions.size(), 1u);
    EXPECT_NE(answers.questions[0].find("overwrite 'Taken'"), std::string::npos);
    WorkspaceLists& lists = frames.workspaces();
    ASSERT_EQ(lists.findUser("Left"), 1);

    // The user file holds it; choosing it from the menu shows it again.
    WorkspaceLists read;
    read.load(WorkspaceLists::kUserFile);
    EXPECT_EQ(read.findUser("Left"), 1);
    showFactory(0);
    ASSERT_NE(frameRects(workspace()), saved);
    bar->chooseItem(WorkspaceBar::kFirstUserItem + 1, false, false, false);
    EXPECT_EQ(frameRects(workspace()), saved);
    EXPECT_EQ(bar->menu()->getSelectedValue(), WorkspaceBar::kSelectItem);

    // Cancelled, nothing is saved.
    answerName(nullptr);
    bar->chooseItem(WorkspaceBar::kSaveUserItem, false, false, false);
    EXPECT_EQ(lists.userCount(), 2);

    // Deleting asks; "No" keeps it, "Yes" takes it from the list and the file.
    answers.replies = {2, 1};
    bar->chooseItem(WorkspaceBar::kFirstDeleteItem + 1, false, false, false);
    EXPECT_EQ(lists.findUser("Left"), 1);
    bar->chooseItem(WorkspaceBar::kFirstDeleteItem + 1, false, false, false);
    EXPECT_EQ(lists.findUser("Left"), -1);
    read.load(WorkspaceLists::kUserFile);
    EXPECT_EQ(read.userCount(), 1);
}

TEST_F(WorkspaceBarTest, AButtonIsAssignedShownReassignedAndCleared) {
    showFactory(1);
    const std::vector<vqRect> modelling = frameRects(workspace());
    // Unassigned: a click assigns the live layout under the name asked for.
    answerName("Model");
    bar->pressButton(2, false, false, false);
    EXPECT_EQ(offered.back(), "Workspace");
    EXPECT_STREQ(bar->button(2)->getName(), "Model");
    WorkspaceLists read;
    read.load(WorkspaceLists::kButtonFile);
    ASSERT_NE(read.buttonWorkspace(2), nullptr);
    EXPECT_STREQ(read.buttonWorkspace(2)->name.c_str(), "Model");

    // Assigned: a click shows it.
    showFactory(0);
    bar->pressButton(2, false, false, false);
    EXPECT_EQ(frameRects(workspace()), modelling);

    // Shift: re-assigned, the old name offered.
    showFactory(2);
    const std::vector<vqRect> animation = frameRects(workspace());
    answerName("Anim");
    bar->pressButton(2, true, false, false);
    EXPECT_EQ(offered.back(), "Model");
    showFactory(0);
    bar->pressButton(2, false, false, false);
    EXPECT_EQ(frameRects(workspace()), animation);

    // Alt: cleared after asking; "No" keeps it. An unassigned button asks nothing.
    answers.replies = {2, 1};
    bar->pressButton(2, false, true, false);
    EXPECT_NE(frames.workspaces().buttonWorkspace(2), nullptr);
    bar->pressButton(2, false, true, false);
    EXPECT_EQ(frames.workspaces().buttonWorkspace(2), nullptr);
    EXPECT_STREQ(bar->button(2)->getName(), WorkspaceBar::kUnassignedLabel);
    ASSERT_EQ(answers.questions.size(), 2u);
    EXPECT_NE(answers.questions[0].find("Currently named: Anim"), std::string::npos);
    bar->pressButton(5, false, true, false);
    EXPECT_EQ(answers.questions.size(), 2u);
    read.load(WorkspaceLists::kButtonFile);
    EXPECT_EQ(read.buttonWorkspace(2), nullptr);
}

}  // namespace workspace_bar_test
