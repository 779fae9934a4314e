#include "app/shell/render_window_title.h"

#include <string>

#include "platform/ui/menu.h"
#include "platform/ui/window.h"
#include "toolkit/window/vq_loops.h"
#include "toolkit/window/vq_window.h"

void setRenderWindowTitle(vqWindow* window, int menuId, const char* title) {
    if (!window || !title) return;
    platform::Win* native = window->getNativeHandle();
    if (!platform::isWin(native)) return;
    window->setName(title);
    platform::setWinText(native, title);
    // The frame's bar shows the Window menu; an id no item has is left alone.
    if (menuId <= 0) return;
    platform::Menu* bar = platform::MenuBar::of(vqGetFrameWindow());
    if (bar) bar->setText(menuId, title);
}

void setWorkspaceWindowTitle(vqWindow* window, const char* documentName, bool changed) {
    if (!window || !documentName) return;
    setRenderWindowTitle(window, kWorkspaceWindowMenuId, documentName);
    platform::Win* native = window->getNativeHandle();
    if (changed && platform::isWin(native))
        platform::setWinText(native, (std::string("*") + documentName).c_str());
}
