#include "app/services/app_window_geometry.h"

#include "app/shell/frame_manager.h"
#include "core/vq_rect.h"
#include "document/scene_manager.h"
#include "platform/ui/mdi.h"
#include "platform/ui/window_geometry.h"
#include "toolkit/window/vq_window.h"

namespace {

void copyRect(const platform::Rect& from, int32_t (&to)[4]) {
    to[0] = from.left;
    to[1] = from.top;
    to[2] = from.right;
    to[3] = from.bottom;
}

}  // namespace

platform::Win* AppWindowGeometry::workspaceHandle() const {
    vqWindow* workspace = managers_.workspace();
    return workspace ? workspace->getNativeHandle() : nullptr;
}

bool AppWindowGeometry::screenSize(int32_t& width, int32_t& height) {
    const int screenWidth = vqGetScreenWidth();
    const int screenHeight = vqGetScreenHeight();
    if (screenWidth <= 0 || screenHeight <= 0) return false;
    width = screenWidth;
    height = screenHeight;
    return true;
}

void AppWindowGeometry::restoreWindowPlacement(const OrvikSceneManager& manager) {
    if (platform::Win* frame = managers_.frame(); frame && manager.restoreOuterWindow) {
        platform::setRect(frame, platform::Rect::fromXYWH(manager.outerWindowX, manager.outerWindowY,
                                                          manager.outerWindowWidth,
                                                          manager.outerWindowHeight));
    }
    if (platform::Win* workspace = workspaceHandle(); workspace && manager.innerWindowMaximized)
        platform::mdiMaximize(workspace);
}

bool AppWindowGeometry::frameWindowRect(int32_t (&rect)[4], bool& workspaceMaximized) {
    platform::Win* frame = managers_.frame();
    if (!frame) return false;
    copyRect(platform::winRect(frame), rect);
    platform::Win* workspace = workspaceHandle();
    workspaceMaximized = workspace && platform::mdiIsMaximized(workspace);
    return true;
}

bool AppWindowGeometry::workspaceWindowRect(int32_t (&rect)[4]) {
    platform::Win* workspace = workspaceHandle();
    if (!workspace) return false;
    copyRect(platform::windowRect(workspace), rect);
    return true;
}

void AppWindowGeometry::placeWorkspaceWindow(int32_t x, int32_t y, int32_t width, int32_t height) {
    platform::Win* workspace = workspaceHandle();
    if (!workspace) return;
    // The size asked for is the client area's: the frame's insets go round it.
    const platform::Insets insets = platform::frameInsets(workspace);
    platform::setRect(workspace,
                      platform::Rect::fromXYWH(x, y, width + insets.left + insets.right,
                                               height + insets.top + insets.bottom));
}

void AppWindowGeometry::storeLayoutState() {
    if (managers_.frameManager) managers_.frameManager->recordCurrentLayout(nullptr);
}
