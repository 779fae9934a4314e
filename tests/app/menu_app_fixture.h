#pragma once
// A running application object on the headless window layer, set up as the frame window sets it
// up: a top-level frame window carrying the menu bar of resource 100, registered with the loops,
// the application initialised, its menus read, a new document open and the per-user folders
// private to the test. Message boxes are caught and closed (their texts kept); the alert and the
// choosers are answered by responders (platform/ui/test_modal.h).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/tolbrent_app.h"
#include "core/scene_x.h"
#include "document/project_file.h"
#include "document/scene_manager.h"
#include "document/undo_snapshots.h"
#include "platform/ui/dialog.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/key.h"
#include "platform/ui/menu.h"
#include "platform/ui/platform_ui.h"
#include "platform/ui/test_input.h"
#include "platform/ui/test_modal.h"
#include "tests/support/test_folders.h"
#include "toolkit/dialogs/vq_alert.h"
#include "toolkit/dialogs/vq_message.h"
#include "toolkit/dialogs/vq_message_box.h"
#include "toolkit/graphics/vq_picture.h"
#include "toolkit/window/vq_loops.h"
#include "toolkit/window/vq_window.h"

namespace menutest {

// A window that takes the Edit menu's commands when asked to, and records each clipboard call.
class EditTargetWindow : public vqWindow {
  public:
    EditTargetWindow(const vqRect& r, vqWindow* parent, bool takesEditCommands)
        : vqWindow(r, parent, "edit target", windowOptions(parent)),
          takesEditCommands_(takesEditCommands) {
        create();
    }

    bool handlesEditCommands() override { return takesEditCommands_; }
    bool canCopy() override { return canCopyAnswer; }
    bool canPaste() override { return canPasteAnswer; }
    bool cut() override { return record("cut"); }
    bool copy() override { return record("copy"); }
    bool paste(bool asDuplicate, bool onNewLayer) override {
        return record(std::string("paste(") + (asDuplicate ? "1," : "0,") + (onNewLayer ? "1)" : "0)"));
    }
    bool duplicate() override { return record("duplicate"); }

    bool answer = true;  // what the clipboard calls answer
    bool canCopyAnswer = false;
    bool canPasteAnswer = false;
    std::vector<std::string> calls;

  private:
    static vqWindowOptions windowOptions(vqWindow* parent) {
        vqWindowOptions o;
        o.topLevel = parent == nullptr;
        return o;
    }
    bool record(std::string call) {
        calls.push_back(std::move(call));
        return answer;
    }
    bool takesEditCommands_;
};

class MenuAppTest : public testing::Test {
  protected:
    void SetUp() override {
        platform::Options options;
        options.testClock = true;
        ASSERT_EQ(platform::init(options), 0);
        platform::test::onUnanswered([](const std::string& what) { ADD_FAILURE() << what; });
        // The application starts the program, which gives the window layer the product's
        // resources (menu 100, the alert's template).
        app = std::make_unique<TolbrentApp>();
        vqWindowOptions frameOptions;
        frameOptions.topLevel = true;
        frame = std::make_unique<vqWindow>(vqRect(0, 0, 900, 700), nullptr, "frame", frameOptions);
        frame->create();
        ASSERT_TRUE(platform::MenuBar::attach(frame->getNativeHandle(), platform::Menu::load(100)));
        app->frameWindow = frame->getNativeHandle();
        vqSetAppWindows(frame->getNativeHandle(), nullptr, nullptr);
        ASSERT_TRUE(app->init());
        ASSERT_TRUE(app->initMenus());
        ASSERT_EQ(app->sceneManager()->openProject(nullptr, ProjectOpenOptions{}), 0);
        ASSERT_NE(app->documentScene(), nullptr);
        catchMessageBoxes();
    }

    void TearDown() override {
        platform::test::whenIdle(nullptr);
        platform::test::setKeyState(platform::Key::Shift, false);
        EXPECT_EQ(platform::test::pendingResponders(), 0) << "an expected dialog did not come";
        platform::test::clearResponders();
        app.reset();
        frame.reset();
        freePictureCache();
        vqSetAppWindows(nullptr, nullptr, nullptr);
        vqIdleRedrawList().clear();
        platform::shutdown();
    }

    platform::Menu& bar() { return *platform::MenuBar::of(frame->getNativeHandle()); }

    // Every message box shown from now on is closed at once; its text is kept in `messages`.
    void catchMessageBoxes() {
        platform::test::whenIdle([this] {
            auto* box = dynamic_cast<vqMessageBox*>(vqGetMessageBox());
            if (!box || box->isDone()) return false;
            messages.push_back(box->message());
            platform::EventLoop::post(box->getNativeHandle(), platform::MsgKind::Close);
            return true;
        });
    }

    // The next alert is answered with the button (kAlertButton1, 2 or 3); its message is kept.
    void answerAlert(int button) {
        platform::test::respond([this, button](const platform::test::ModalRequest& r) {
            alerts.push_back(platform::dialogItemText(r.dialog, kAlertMessageItem));
            platform::test::mouse(platform::dialogItem(r.dialog, button),
                                  platform::test::MouseAction::LeftClick, {5, 5});
        });
    }

    // The document changed: one whole-scene undo state recorded.
    void changeDocument() { recordSceneUndo(*app->documentScene(), true); }
    int undoCount() {
        int undo = 0;
        int redo = 0;
        getSceneUndoCounts(*app->documentScene(), undo, redo);
        return undo;
    }

    // A render window the application lists from now on (and owns).
    vqWindow* openRenderWindow(const char* title) {
        vqWindowOptions o;
        o.topLevel = true;
        auto* w = new vqWindow(vqRect(50, 50, 300, 250), nullptr, title, o);
        w->create();
        app->renderWindows().addRenderWindow(w);
        return w;
    }

    TestFolders folders;
    std::unique_ptr<TolbrentApp> app;
    std::unique_ptr<vqWindow> frame;
    std::vector<std::string> messages;
    std::vector<std::string> alerts;
};

}  // namespace menutest
