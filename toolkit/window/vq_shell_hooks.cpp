#include "toolkit/window/vq_shell_hooks.h"

#include <utility>

#include "toolkit/dialogs/vq_message.h"

namespace {
vqShellHooks* installedHooks = nullptr;
}

vqShellHooks* vqSetShellHooks(vqShellHooks* hooks) {
    return std::exchange(installedHooks, hooks);
}

vqShellHooks* vqGetShellHooks() {
    return installedHooks;
}

void vqShowShellMessage(const char* text, vqWindow* owner) {
    // Installed hooks still answer (tests record the messages); otherwise the toolkit's own box.
    if (installedHooks) {
        installedHooks->showMessage(text, owner);
    } else {
        vqMessage(text, owner);
    }
}

void vqStopTimelinePlayback() {
    if (installedHooks) installedHooks->stopTimelinePlayback();
}
