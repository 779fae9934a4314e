// The input dialog for one text or integer.

#include "toolkit/dialogs/vq_input_dialog.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/ui/edit_control.h"
#include "platform/ui/window.h"
#include "platform/ui/window_focus.h"
#include "platform/ui/window_geometry.h"
#include "platform/utf8.h"
#include "toolkit/window/vq_window.h"

namespace {

void copyText(char* out, const char* text) {
    platform::copyUtf8(out, vqInputDialog::kTextCapacity, text ? text : "");
}

}  // namespace

vqInputDialog::vqInputDialog(int dialogId, vqWindow* owner, const char* prompt, int promptItemId,
                             int editItemId, const char* initialText, const char* title)
    : promptItemId_(promptItemId), editItemId_(editItemId), dialogId_(dialogId), owner_(owner) {
    copyText(promptText_, prompt);
    copyText(initialText_, initialText);
    copyText(title_, title);
}

vqInputDialog::~vqInputDialog() = default;

void vqInputDialog::reset() {
    resultText_[0] = promptText_[0] = title_[0] = initialText_[0] = '\0';
    promptItemId_ = editItemId_ = dialogId_ = 0;
    owner_ = nullptr;
}

bool vqInputDialog::onInit(platform::Win* dialog) {
    platform::Win* ownerWin = owner_ ? owner_->getNativeHandle() : nullptr;
    if (ownerWin) {
        // Centred over the owner's client area, each half truncated towards zero.
        platform::Rect ownerRect = platform::windowRect(ownerWin);
        platform::Rect ownerClient = platform::clientRect(ownerWin);
        platform::Rect client = platform::clientRect(dialog);
        int left = ownerRect.left + ownerClient.width() / 2 - client.width() / 2;
        int top = ownerRect.top + ownerClient.height() / 2 - client.height() / 2;
        platform::moveWin(dialog, {left, top});
    }
    platform::setWinText(dialog, title_);
    platform::setDialogItemText(dialog, promptItemId_, promptText_);
    platform::setDialogItemText(dialog, editItemId_, initialText_);
    if (platform::Win* edit = platform::dialogItem(dialog, editItemId_)) {
        platform::setEditSelection(edit, 0, -1);
        platform::setFocus(edit);
    }
    return false;
}

bool vqInputDialog::onCommand(platform::Win* dialog, int id, int) {
    if (id == 1) {
        copyText(resultText_, platform::dialogItemText(dialog, editItemId_).c_str());
        return platform::endDialog(dialog, 0);
    }
    if (id == 2) return platform::endDialog(dialog, -1);
    return false;
}

int vqInputDialog::run() {
    if (dialogId_ == 0) return -1;
    platform::Win* ownerWin = owner_ ? owner_->getNativeHandle() : nullptr;
    return platform::runDialog(dialogId_, ownerWin, this);
}

int vqInputDialog::runForText(char* out, int) {
    int result = run();
    if (result != 0) return result;
    std::memcpy(out, resultText_, kTextCapacity);
    return 0;
}

int vqInputDialog::runForInt(int* out) {
    int result = run();
    if (result != 0) return result;
    // As "%d" reads it, but a number beyond int is held at its limit rather than left undefined.
    char* end = nullptr;
    errno = 0;
    long value = std::strtol(resultText_, &end, 10);
    if (end == resultText_) return -1;
    if (out) *out = int(std::clamp<long>(value, INT_MIN, INT_MAX));
    return 0;
}
