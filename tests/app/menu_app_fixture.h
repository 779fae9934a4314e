#pragma once
// The application as the frame window sets it up, for the tests of its menus: a frame window
// carrying the menu bar of resource 100 and its client, registered with the loops, the
// application's menus read from it, and a fresh document (apptest::AppTest does the rest: the initialised
// application, the private folders, the dialogs answered and the message boxes recorded).

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/panels/vq_panel_child.h"
#include "app/command_lists/program_panels.h"
#include "app/shell/frame_manager.h"
#include "app/tolbrent_app.h"
#include "core/scene_x.h"
#include "core/undo_actions.h"
#include "document/scene_manager.h"
#include "document/undo_snapshots.h"
#include "platform/ui/key.h"
#include "platform/ui/menu.h"
#include "platform/ui/test_input.h"
#include "tests/app/app_test_fixture.h"
#include "toolkit/dialogs/vq_alert.h"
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

// A panel that records the commands the menus send it, as "command,value".
class RecordingPanel : public vqPanelChild {
  public:
    RecordingPanel() : vqPanelChild(vqRect(0, 0, 100, 100), nullptr, "recording panel") {}
    void updatePanel() override {}
    void refreshPanel() override {}
    void sendCommand(int id, int value) override {
        commands.push_back(std::to_string(id) + "," + std::to_string(value));
    }
    std::vector<std::string> commands;
};

class MenuAppTest : public apptest::AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        windows.emplace();
        ASSERT_TRUE(platform::MenuBar::attach(frameNative(), platform::Menu::load(100)));
        app->frameWindow = frameNative();
        app->mdiClient = windows->client.getNativeHandle();
        ASSERT_TRUE(app->initMenus());
        newDocument();
    }

    void TearDown() override {
        platform::test::setKeyState(platform::Key::Shift, false);
        app.reset();
        windows.reset();
        vqIdleRedrawList().clear();
        AppTest::TearDown();
    }

    platform::Win* frameNative() { return windows->frame.getNativeHandle(); }

    // Every panel record's panel made as a recording panel; answers them in the records' order.
    std::vector<RecordingPanel*> makeEveryPanel() {
        std::vector<RecordingPanel*> panels;
        for (const PanelType& type : programPanels()) {
            auto panel = std::make_unique<RecordingPanel>();
            panels.push_back(panel.get());
            app->frameManager()->adoptPanel(int(type.id), std::move(panel));
        }
        return panels;
    }
    platform::Menu& bar() { return *platform::MenuBar::of(frameNative()); }

    // The next alert is answered with the button (kAlertButton1, 2 or 3); its message is kept.
    void answerAlert(int button) {
        alerts.emplace_back();
        platform::test::respond(clickAlertButton(button, &alerts.back()));
    }

    // The document changed: one whole-scene undo state recorded.
    void changeDocument() {
        recordSceneUndo(*app->documentScene(), true, undoactions::kDuplicate);
    }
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

    // Runs every item the menus enable on a new document (menu_commands_test.cpp); answers how
    // many ran.
    int runEveryEnabledCommand(const std::vector<RecordingPanel*>& panels);

    // The frame window with the menu bar, and its client, where the workspace window goes.
    std::optional<apptest::FrameAndClient> windows;
    // The texts of the alerts answered, in order.
    std::deque<std::string> alerts;
};

}  // namespace menutest
