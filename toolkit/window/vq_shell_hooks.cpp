#include "toolkit/window/vq_shell_hooks.h"

#include <utility>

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
    if (installedHooks) installedHooks->showMessage(text, owner);
}

void vqStopTimelinePlayback() {
    if (installedHooks) installedHooks->stopTimelinePlayback();
}
