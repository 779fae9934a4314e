#include "app/menu_dispatch.h"

#include "app/menu_command_ids.h"
#include "app/tolbrent_app.h"

namespace {

struct MenuRoute {
    menu_ids::IdRange range;
    MenuCommandHandler handler;
};

// Tried in this order.
constexpr MenuRoute kMenuRoutes[] = {
    {menu_ids::kFileRange, &TolbrentApp::onFileCommand},
    {menu_ids::kRecentSceneRange, &TolbrentApp::onRecentSceneCommand},
    {menu_ids::kEditRange, &TolbrentApp::onEditCommand},
    {menu_ids::kObjectRange, &TolbrentApp::onObjectCommand},
    {menu_ids::kPrimitiveRange, &TolbrentApp::onObjectCommand},
    {menu_ids::kPanelRange, &TolbrentApp::onPanelCommand},
    // The client's window-list entries (5004 and up) end here too.
    {menu_ids::kWindowRange, &TolbrentApp::onWindowCommand},
};

}  // namespace

MenuCommandHandler menuCommandHandler(int id) {
    for (const MenuRoute& route : kMenuRoutes) {
        if (route.range.holds(id)) return route.handler;
    }
    return nullptr;
}

bool dispatchMenuCommand(TolbrentApp& app, int id) {
    MenuCommandHandler handler = menuCommandHandler(id);
    if (!handler) return false;
    (app.*handler)(id);
    if (handler == &TolbrentApp::onPanelCommand) app.updateMenus(-1, 0);
    return true;
}
