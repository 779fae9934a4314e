// The keymap: the program's one table of key bindings, its lookups by context, key and modifiers,
// the refusals of a faulty table, and the frame window's accelerator table made from it.

#include "app/commands/keymap.h"

#include <gtest/gtest.h>

#include "app/command_lists/command_lists.h"
#include "app/commands/command_registry.h"
#include "platform/ui/key.h"
#include "platform/ui/msg.h"
#include "tests/app/frame_key_rows.h"
#include "toolkit/window/vq_event.h"
#include "toolkit/window/vq_keys.h"

namespace {

using platform::Mod::Alt;
using platform::Mod::Ctrl;
using platform::Mod::Shift;

TEST(KeymapTest, TheProgramsBindingsAreAllAcceptedAndEachNamesACommand) {
    CommandRegistry commands;
    addProgramCommands(commands);
    Keymap keys;
    keys.add(programKeyBindings());
    EXPECT_EQ(keys.refusedCount(), 0);
    for (const KeyBinding& binding : programKeyBindings())
        EXPECT_NE(commands.find(binding.command), nullptr) << binding.command;

    struct Case {
        KeyContext context;
        int key;
        uint32_t mods;
        const char* command;  // null: bound to nothing
    };
    const Case cases[] = {
        {KeyContext::frameWindow, 'R', Ctrl, "file.renderFrame"},
        {KeyContext::frameWindow, 'Z', Ctrl, "edit.undo"},
        {KeyContext::frameWindow, 'R', 0, nullptr},
        {KeyContext::frameWindow, 'R', Ctrl | Shift, nullptr},
        // Cut is the workspace window's own key.
        {KeyContext::frameWindow, 'X', Ctrl, nullptr},
        {KeyContext::sceneView, 'F', 0, "view.frameSelection"},
        {KeyContext::sceneView, 'F', Shift, "view.frameAll"},
        {KeyContext::sceneView, 'M', Shift, "view.tool.track"},
        {KeyContext::sceneView, vqkeys::kEscape, 0, "view.deselect"},
        {KeyContext::sceneView, 'M', Alt, nullptr},
        {KeyContext::sceneView, 'Q', 0, nullptr},
        // The same key means something else in another context.
        {KeyContext::sceneView, 'R', Ctrl, nullptr},
        {KeyContext::frameWindow, 'F', 0, nullptr},
        // The text window's shortcuts; its editing keys are the editor's own.
        {KeyContext::textWindow, vqkeys::kReturn, Ctrl, "text.ok"},
        {KeyContext::textWindow, vqkeys::kReturn, 0, nullptr},
        {KeyContext::textWindow, vqkeys::kEscape, 0, "text.cancel"},
        {KeyContext::textWindow, 'F', Ctrl, "text.findFont"},
        {KeyContext::textWindow, '3', Ctrl, "text.favourite.3"},
        {KeyContext::textWindow, '6', Ctrl, nullptr},
        {KeyContext::textWindow, 'X', Ctrl, nullptr},
        {KeyContext::textWindow, vqkeys::kLeft, 0, nullptr},
        // The timeline: Delete, and the time's keys with Ctrl; the plain arrows are not its.
        {KeyContext::timeline, vqkeys::kDelete, 0, "timeline.deleteSegments"},
        {KeyContext::timeline, vqkeys::kBackspace, 0, "timeline.deleteSegments"},
        {KeyContext::timeline, vqkeys::kHome, Shift, "timeline.toWorkStart"},
        {KeyContext::timeline, vqkeys::kUp, Ctrl | Shift, "timeline.tenFramesBack"},
        {KeyContext::timeline, vqkeys::kDown, Ctrl, "timeline.frameForward"},
        {KeyContext::timeline, vqkeys::kUp, 0, nullptr},
        // A layer list's Delete is the Edit menu's; its arrows are the list's own.
        {KeyContext::layerList, vqkeys::kDelete, 0, "edit.delete"},
        {KeyContext::layerList, vqkeys::kUp, 0, nullptr},
        {KeyContext::layerList, vqkeys::kSpace, 0, nullptr},
        {KeyContext::swatchBin, vqkeys::kDelete, 0, "swatches.deleteSelected"},
        {KeyContext::materialPalette, vqkeys::kBackspace, 0, "palette.deleteSelected"},
        {KeyContext::materialPalette, vqkeys::kDelete, Ctrl, nullptr},
        // The drawing view's keys, its own and none of the scene view's.
        {KeyContext::drawingView, 'J', 0, "drawing.joinEnds"},
        {KeyContext::drawingView, 'F', Shift, "drawing.fitView"},
        {KeyContext::drawingView, vqkeys::kBackspace, 0, "drawing.deletePoints"},
        {KeyContext::drawingView, vqkeys::kDelete, Alt, "drawing.deletePointsBreaking"},
        {KeyContext::drawingView, '=', Shift, "drawing.zoomIn"},
        {KeyContext::drawingView, '-', 0, "drawing.zoomOut"},
        {KeyContext::drawingView, 'F', Ctrl, nullptr},
        {KeyContext::drawingView, vqkeys::kEscape, 0, nullptr},
        {KeyContext::sceneView, 'J', 0, nullptr},
        // The Object Drawing panel's tool letters, in either case; F and J are its view's.
        {KeyContext::objectEditor, 'P', Shift, "drawingTools.pen"},
        {KeyContext::objectEditor, 'A', 0, "drawingTools.pointSelect"},
        {KeyContext::objectEditor, 'H', 0, "drawingTools.track"},
        {KeyContext::objectEditor, 'Z', Shift, "drawingTools.zoom"},
        {KeyContext::objectEditor, 'F', 0, nullptr},
        {KeyContext::objectEditor, 'P', Ctrl, nullptr},
        // The drawing view's tool letters: a stepping tool's in lower case only.
        {KeyContext::drawingView, 'P', 0, "drawingTools.pen"},
        {KeyContext::drawingView, 'P', Shift, nullptr},
        {KeyContext::drawingView, 'O', Shift, "drawingTools.curveSelect"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, char(c.key)) + " " + std::to_string(c.mods));
        const char* found = keys.commandFor(c.context, c.key, c.mods);
        if (c.command) {
            ASSERT_NE(found, nullptr);
            EXPECT_STREQ(found, c.command);
        } else {
            EXPECT_EQ(found, nullptr);
        }
    }
}

// A key-down event as a control receives it: Ctrl+Return types a line feed, Ctrl with a digit
// arrives as a navigation code, Ctrl with a letter lower-case and a capital letter means Shift.
TEST(KeymapTest, KeyDownEventsFindTheirBindingsAsTheControlsReceiveThem) {
    Keymap keys;
    keys.add(programKeyBindings());
    struct Case {
        KeyContext context;
        int code;
        bool ctrl, shift, alt;
        const char* command;  // null: bound to nothing
    };
    const Case cases[] = {
        {KeyContext::textWindow, vqkeys::kLineFeed, true, false, false, "text.ok"},
        {KeyContext::textWindow, vqkeys::kReturn, true, false, false, "text.ok"},
        {KeyContext::textWindow, 'j', true, false, false, "text.ok"},
        {KeyContext::textWindow, vqkeys::kCtrlDigit0 + 1, true, false, false, "text.favourite.1"},
        {KeyContext::textWindow, vqkeys::kCtrlDigit0 + 5, true, false, false, "text.favourite.5"},
        {KeyContext::textWindow, 'z', true, false, false, "text.undo"},
        {KeyContext::textWindow, vqkeys::kTab, true, false, false, "text.ok"},
        {KeyContext::textWindow, 'f', false, false, false, nullptr},
        {KeyContext::sceneView, 'F', false, false, false, "view.frameAll"},
        {KeyContext::sceneView, 'f', false, false, false, "view.frameSelection"},
        {KeyContext::timeline, vqkeys::kHome, true, false, false, "timeline.toStart"},
        {KeyContext::timeline, vqkeys::kDelete, false, false, true, nullptr},
        // A typed + is Shift with the = key, whether the event says Shift or not; a typed _ is
        // Shift with -, which the drawing view leaves unbound.
        {KeyContext::drawingView, '+', false, false, false, "drawing.zoomIn"},
        {KeyContext::drawingView, '+', false, true, false, "drawing.zoomIn"},
        {KeyContext::drawingView, '=', false, false, false, "drawing.zoomIn"},
        {KeyContext::drawingView, '-', false, false, false, "drawing.zoomOut"},
        {KeyContext::drawingView, '_', false, false, false, nullptr},
        {KeyContext::drawingView, 'J', false, false, false, "drawing.joinEnds"},
        {KeyContext::drawingView, vqkeys::kBackspace, false, false, true,
         "drawing.deletePointsBreaking"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + (c.ctrl ? " ctrl" : "") + (c.shift ? " shift" : ""));
        vqEvent event;
        event.type = kEventKeyDown;
        event.data = vqKeyData{c.code};
        event.controlDown = c.ctrl;
        event.shiftDown = c.shift;
        event.altDown = c.alt;
        const char* found = keys.commandFor(
            c.context, vqkeys::bindingKeyOfEventCode(event.keyCode()), keyModifiersOf(event));
        if (c.command) {
            ASSERT_NE(found, nullptr);
            EXPECT_STREQ(found, c.command);
        } else {
            EXPECT_EQ(found, nullptr);
        }
    }
}

TEST(KeymapTest, AFaultyRowIsRefusedAndCountedAndTheFirstBindingKept) {
    static constexpr KeyBinding kRows[] = {
        {KeyContext::sceneView, "-", "K", "first"},
        {KeyContext::sceneView, "-", "K", "second"},       // bound already
        {KeyContext::sceneView, "Hyper", "K", "third"},    // no such modifier
        {KeyContext::sceneView, "-", "Kay", "fourth"},     // no such key
        {KeyContext::sceneView, "", "J", "fifth"},         // modifiers left out
        {KeyContext::frameWindow, "-", "K", "other context"},
    };
    Keymap keys;
    keys.add(kRows);
    EXPECT_EQ(keys.refusedCount(), 4);
    EXPECT_STREQ(keys.commandFor(KeyContext::sceneView, 'K', 0), "first");
    EXPECT_STREQ(keys.commandFor(KeyContext::frameWindow, 'K', 0), "other context");
    EXPECT_EQ(keys.commandFor(KeyContext::sceneView, 'J', 0), nullptr);
}

TEST(KeymapTest, TheFrameWindowsAcceleratorsAreItsRowsByMenuItem) {
    CommandRegistry commands;
    addProgramCommands(commands);
    Keymap keys;
    keys.add(programKeyBindings());
    const platform::AccelResource* table = keys.frameAccelerators(commands);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->all().size(), frameWindowKeyRows());
    auto commandOf = [&](char letter, uint32_t mods) {
        for (const platform::AccelEntry& e : table->all())
            if (e.key == platform::Key::letter(letter) && e.mods == mods) return e.command;
        return 0;
    };
    EXPECT_EQ(commandOf('M', Ctrl), 1015);
    // The test render key is Render Movie with Shift held too, which reads the keys held.
    EXPECT_EQ(commandOf('M', Ctrl | Shift), 1015);
    EXPECT_EQ(commandOf('R', Ctrl), 1014);
    EXPECT_EQ(commandOf('R', Ctrl | Shift), 0);
    EXPECT_EQ(commandOf('P', Ctrl), 3005);
    EXPECT_EQ(commandOf('Z', Ctrl), 2001);
    EXPECT_EQ(commandOf('X', Ctrl), 0);

    // A frame row whose command has no menu item gives no accelerator.
    static constexpr KeyBinding kViewCommandOnFrame[] = {
        {KeyContext::frameWindow, "Alt", "F", "view.frameAll"}};
    keys.add(kViewCommandOnFrame);
    EXPECT_EQ(keys.frameAccelerators(commands)->all().size(), frameWindowKeyRows());
}

}  // namespace
