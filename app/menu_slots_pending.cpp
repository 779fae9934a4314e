// The menu state's two slots until the menu state is built (its own file replaces this one): no
// menus are set up, so nothing is initialised or brought up to date.

#include "app/tolbrent_app.h"

bool TolbrentApp::initMenus() {
    return false;
}

bool TolbrentApp::updateMenus(int, int) {
    return false;
}
