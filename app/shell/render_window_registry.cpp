#include "app/shell/render_window_registry.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "app/shell/render_window_title.h"
#include "platform/ui/window.h"
#include "toolkit/window/vq_loops.h"
#include "toolkit/window/vq_window.h"

RenderWindowRegistry::~RenderWindowRegistry() {
    dropDeletedWindows();
    // Taken out of the list first: a window's destructor may still ask the registry.
    PtrArray<vqWindow*> windows = std::move(windows_);
    alive_.clear();
    for (vqWindow* window : windows)
        delete window;
}

void RenderWindowRegistry::addRenderWindow(vqWindow* window) {
    dropDeletedWindows();
    if (!window || windows_.indexOf(window) >= 0) return;
    windows_.append(window);
    alive_.push_back(window->lifeToken());
    publishRenderWindows();
}

void RenderWindowRegistry::removeRenderWindow(vqWindow* window) {
    dropDeletedWindows();
    int index = windows_.indexOf(window);
    if (index < 0) return;
    removeAt(index);
    publishRenderWindows();
}

void RenderWindowRegistry::publishRenderWindows() {
    dropDeletedWindows();
    PtrArray<vqWindow*>& idle = vqIdleRedrawList();
    idle.removeAll();
    for (vqWindow* window : windows_)
        idle.append(window);
}

void RenderWindowRegistry::retitleRenderWindow(vqWindow* window, const char* title) {
    dropDeletedWindows();
    int index = windows_.indexOf(window);
    if (index >= 0) setRenderWindowTitle(window, kFirstRenderWindowMenuId + index, title);
    publishRenderWindows();
}

void RenderWindowRegistry::renameProjectInTitles(const char* oldName, const char* newName) {
    if (!newName || !*newName) return;
    dropDeletedWindows();
    if (vqWindow* workspace = host_.workspaceWindow())
        setWorkspaceWindowTitle(workspace, newName, changedMark_);
    const size_t oldLength = oldName ? std::strlen(oldName) : 0;
    if (oldLength > 0) {
        for (int i = 0; i < windows_.count(); ++i) {
            vqWindow* window = windows_[i];
            if (!platform::isWin(window->getNativeHandle())) continue;
            const char* name = window->getName();
            if (std::strncmp(name, oldName, oldLength) != 0) continue;
            char title[kWindowTitleBufferSize];
            std::snprintf(title, sizeof title, "%s%s", newName, name + oldLength);
            setRenderWindowTitle(window, kFirstRenderWindowMenuId + i, title);
        }
    }
    publishRenderWindows();
}

void RenderWindowRegistry::showChangedMark(bool changed) {
    if (changed == changedMark_) return;
    changedMark_ = changed;
    if (vqWindow* workspace = host_.workspaceWindow()) {
        const std::string name = workspace->getName();  // the window's own text is set anew
        setWorkspaceWindowTitle(workspace, name.c_str(), changed);
    }
}

int RenderWindowRegistry::count() {
    dropDeletedWindows();
    return windows_.count();
}

int RenderWindowRegistry::capacity() {
    dropDeletedWindows();
    return windows_.capacity();
}

vqWindow* RenderWindowRegistry::at(int index) {
    dropDeletedWindows();
    return index >= 0 && index < windows_.count() ? windows_[index] : nullptr;
}

int RenderWindowRegistry::indexOf(const vqWindow* window) {
    dropDeletedWindows();
    return window ? windows_.indexOf(const_cast<vqWindow*>(window)) : -1;
}

int RenderWindowRegistry::windowMenuId(const vqWindow* window) {
    int index = indexOf(window);
    return index < 0 ? -1 : kFirstRenderWindowMenuId + index;
}

vqWindow* RenderWindowRegistry::windowOfMenuId(int menuId) {
    return at(menuId - kFirstRenderWindowMenuId);
}

void RenderWindowRegistry::dropDeletedWindows() {
    for (int i = windows_.count() - 1; i >= 0; --i) {
        if (!*alive_[size_t(i)]) removeAt(i);
    }
}

void RenderWindowRegistry::removeAt(int index) {
    windows_.remove(index, 1, true);
    alive_.erase(alive_.begin() + index);
}
