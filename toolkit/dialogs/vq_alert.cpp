// The three-button alert on dialog template 1000.

#include "toolkit/dialogs/vq_alert.h"

#include <utility>

#include "core/alert_beep.h"
#include "platform/ui/platform_ui.h"
#include "platform/ui/window.h"
#include "platform/ui/window_geometry.h"
#include "toolkit/dialogs/vq_message.h"
#include "toolkit/window/vq_shell_services.h"
#include "toolkit/window/vq_window.h"

namespace {

// Clears the showing flag however the alert ends.
struct ShowingFlag {
    ShowingFlag() { vqSetAlertShowing(true); }
    ~ShowingFlag() { vqSetAlertShowing(false); }
};

}  // namespace

platform::Win* vqGetDefaultOwnerWindow() {
    platform::Win* owner = vqShell().defaultDialogOwner();
    return platform::isWin(owner) ? owner : nullptr;
}

bool vqAlertDialogProc::onInit(platform::Win* dialog) {
    const std::pair<int, const char*> buttons[] = {{kAlertButton1, record_.button1},
                                                   {kAlertButton2, record_.button2},
                                                   {kAlertButton3, record_.button3}};
    for (const auto& [id, text] : buttons) {
        platform::Win* item = platform::dialogItem(dialog, id);
        if (text) {
            platform::sendText(item, text);
        } else {
            platform::showWin(item, false);
        }
    }
    platform::setDialogItemText(dialog, kAlertMessageItem, record_.message ? record_.message : "");
    if (record_.title && *record_.title) platform::setWinText(dialog, record_.title);
    platform::Rect r = platform::windowRect(dialog);
    platform::Size screen = platform::screenSize();
    platform::moveWin(dialog, {(screen.width - r.width()) / 2, (screen.height - r.height()) / 2});
    return false;
}

bool vqAlertDialogProc::onCommand(platform::Win* dialog, int id, int) {
    switch (id) {
        case kAlertButton1:
            return platform::endDialog(dialog, 1);
        case kAlertButton2:
            return platform::endDialog(dialog, 2);
        case kAlertButton3:
            return platform::endDialog(dialog, 3);
        default:
            return false;
    }
}

int vqAlert(vqWindow* owner, const char* message, const char* button1, const char* button2,
            const char* button3, int kind, const char* title) {
    if (vqIsAlertShowing()) return -1;
    ShowingFlag showing;
    vqAlertDialogProc proc({button1, button2, button3, message, title ? title : "", kind});
    platform::Win* ownerWin = owner ? owner->getNativeHandle() : nullptr;
    if (!ownerWin) ownerWin = vqGetDefaultOwnerWindow();
    alertBeep();
    return platform::runDialog(kAlertDialogId, ownerWin, &proc);
}
