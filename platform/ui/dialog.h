#pragma once
// Dialogs made from the program's dialog templates (Resources::dialog): a top-level window of the
// template's size holding its items as predefined controls (push buttons, check boxes, radio
// buttons, group boxes, edit fields and static texts), run modally.
//
// Template sizes and places are dialog units of the template's font: a horizontal unit is 1.5
// pixels and a vertical one 1.625 (an 8-point interface font's base units). The dialog opens
// centred over its owner, or, without one, where the template places it (AT), else centred on the
// screen. While it runs, every other enabled top-level window is disabled; the nested loop keeps
// dispatching the whole queue, so timers and other windows' paints go on. Keys are the dialog's
// before they are its items': Tab and Shift+Tab move the focus among the items that take it,
// Return presses the focused push button or else the default one (DefPush, else id 1), Escape is
// the command of id 2 (also when there is no such item), and closing the window is the same.
//
// Tests answer dialogs with responders (test_modal.h); a dialog nobody can answer ends with -1
// and is reported instead of waiting forever.

#include <string>
#include <string_view>

#include "platform/rect.h"
#include "platform/ui/msg.h"

namespace platform {

// What a running dialog asks of the code that runs it.
class DialogHandler {
  public:
    virtual ~DialogHandler() = default;
    // The items exist and hold the template's texts; the dialog is not shown yet. Answer true to
    // give the first item that takes the focus the focus (an edit field's text selected), false
    // when the handler placed the focus itself or wants none.
    virtual bool onInit(Win* /*dialog*/) { return true; }
    // A command from an item (code: Notify::Clicked for buttons), or from the dialog's keys.
    // Answer false to leave it to the default: ids 1 and 2 end the dialog with their id.
    virtual bool onCommand(Win* /*dialog*/, int /*id*/, int /*code*/) { return false; }
};

inline constexpr const char* kDialogClass = "Tolbrent.Dialog";

// Runs the dialog of template `templateId` owned by `owner` (its top-level window; null for none)
// until endDialog; answers its result. -1 when there is no such template or the window cannot be
// made, when nobody can answer it (headless, or responders required) and when a quit request ends
// it (the request is posted again for the enclosing loop).
int runDialog(int templateId, Win* owner, DialogHandler* handler);

// Ends a running dialog with `result` once the current message is handled. False when dialog is
// not a running dialog.
bool endDialog(Win* dialog, int result);

// The innermost running dialog, and its template id; null and 0 when none runs.
Win* currentDialog();
int dialogTemplateId(Win* dialog);

// The item with this id (null when none), its text, and a new text for it (sendText).
Win* dialogItem(Win* dialog, int itemId);
std::string dialogItemText(Win* dialog, int itemId);
bool setDialogItemText(Win* dialog, int itemId, std::string_view text);

// Dialog units to pixels.
Rect dialogUnitsToPixels(int x, int y, int width, int height);

}  // namespace platform

namespace platform::detail {
intptr_t dialogProc(Win* win, Msg& msg);
}
