// The workspace window's keys and clipboard in the application: Ctrl+C and Ctrl+V reaching it
// paste a copy of the selected object as the selection, and Ctrl+Z takes the copy away;
// Duplicate copies beside the source by the duplication offset; a copy of nothing, and of a track's
// node, puts nothing in the clipboard; Paste of an empty clipboard leaves the scene as it was.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/commands/command_registry.h"
#include "app/shell/frame_manager.h"
#include "core/member_types.h"
#include "core/scene_x.h"
#include "document/object_scrap.h"
#include "document/preferences.h"
#include "document/scene_manager.h"
#include "objects/base/object.h"
#include "tests/app/menu_app_fixture.h"
#include "tests/support/user_messages_recorder.h"
#include "toolkit/window/vq_window.h"

namespace {

using menutest::MenuAppTest;

class WorkspaceWindowEditTest : public MenuAppTest {
  protected:
    void SetUp() override {
        MenuAppTest::SetUp();
        // The program's messages are kept here from now on instead of shown.
        told = std::make_unique<UserMessagesRecorder>();
        app->frameManager()->createFrameWindow(false, false);
        app->frameManager()->showFrameWindow();
        workspace = app->workspaceWindow();
        ASSERT_NE(workspace, nullptr);
        workspace->setKeyboardFocus(workspace);
        ASSERT_TRUE(app->commands().run("object.create.sphereKey", app->commandContext()));
        sphere = Object::fromMember(scene().getFirstSelected());
        ASSERT_NE(sphere, nullptr);
    }
    void TearDown() override {
        told.reset();
        MenuAppTest::TearDown();
    }
    SceneX& scene() { return *app->documentScene(); }
    int objects() { return scene().getMemberCount(kMemberTypeObject); }
    // A key with Ctrl (and Shift) as it reaches the workspace window: Ctrl with a letter comes as
    // the lower-case letter.
    void press(char letter, bool shift = false) {
        vqEvent key;
        key.type = kEventKeyDown;
        key.data = vqKeyData{letter};
        key.controlDown = true;
        key.shiftDown = shift;
        EXPECT_FALSE(workspace->onKeyDown(key)) << letter;
    }

    vqWindow* workspace = nullptr;
    Object* sphere = nullptr;
    std::unique_ptr<UserMessagesRecorder> told;
};

TEST_F(WorkspaceWindowEditTest, CtrlCAndCtrlVPasteASelectedCopyThatCtrlZTakesAway) {
    const int before = objects();
    const std::string source = sphere->getName();
    press('c');
    ASSERT_TRUE(app->scrap()->hasObjects());
    press('v');
    // The copy, on a track of its own with its node: no timeline row is selected.
    ASSERT_EQ(objects(), before + 2);
    Object* copy = Object::fromMember(scene().getFirstSelected());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->getName(), source);
    // A paste stays where the source is; only a duplicate moves.
    EXPECT_EQ(copy->getTransform().getTranslate(), sphere->getTransform().getTranslate());
    // Ctrl+Z is the frame window's accelerator: its command, as the accelerator runs it.
    ASSERT_TRUE(app->commands().run("edit.undo", app->commandContext()));
    EXPECT_EQ(objects(), before);
    EXPECT_NE(scene().findMember(kMemberTypeObject, source.c_str()), nullptr);
}

TEST_F(WorkspaceWindowEditTest, DuplicateCopiesBesideTheSourceByTheOffset) {
    app->sceneManager()->preferences().duplicationOffset = {20.0, 0.0, 0.0};
    const Vector3 from = sphere->getTransform().getTranslate();
    const int before = objects();
    // Ctrl+D is the frame window's accelerator: its command, as the accelerator runs it.
    ASSERT_TRUE(app->commands().run("edit.duplicate", app->commandContext()));
    // The copy, on a track of its own with its node: no timeline row is selected.
    ASSERT_EQ(objects(), before + 2);
    Object* copy = Object::fromMember(scene().getFirstSelected());
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, sphere);
    EXPECT_NEAR(copy->getTransform().getTranslate()[0], from[0] + 20.0, 1e-9);
}

TEST_F(WorkspaceWindowEditTest, NothingOrATrackNodeIsNotCopiedAndAnEmptyPasteChangesNothing) {
    scene().clearSelection(true);
    EXPECT_FALSE(workspace->canCopy());
    press('c');
    EXPECT_FALSE(app->scrap()->hasObjects());
    // The sphere's track node: a track is duplicated, never copied.
    auto* node = DAGNode::fromMember(sphere)->getParent();
    ASSERT_NE(node, scene().getRoot());
    scene().addToSelection(node, 1, false);
    press('c');
    EXPECT_FALSE(app->scrap()->hasObjects());
    ASSERT_EQ(told->messages.size(), 1u);
    EXPECT_NE(told->messages[0].find("You cannot copy Tracks."), std::string::npos);

    const int before = objects();
    EXPECT_FALSE(workspace->canPaste());
    EXPECT_FALSE(workspace->paste(false, false));
    EXPECT_EQ(objects(), before);
}

}  // namespace
