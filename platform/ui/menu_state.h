#pragma once
// The layer's state behind menu bars and pop-up menus. Internal to platform/ui.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/rect.h"
#include "platform/ui/menu.h"
#include "platform/ui/test_menu.h"

namespace platform::detail {

// A pop-up menu while it is open. The display sets `closed` (and `chosen` with the command the
// user picked) when the menu goes away.
struct PopupSession {
    Menu* menu = nullptr;
    Win* owner = nullptr;
    Point screenPt{};
    int chosen = 0;
    bool closed = false;
};

struct MenuBarRec {
    Win* win = nullptr;
    std::unique_ptr<Menu> menu;
    int height = 0;
    bool entered = false;  // InitMenu sent; the user is in the bar
};

struct MenuState {
    std::vector<MenuBarRec> bars;
    PopupSession* popup = nullptr;  // the pop-up open now
    std::deque<test::PopupResponder> responders;
    std::function<void(const std::string&)> unanswered;
};

// The layer's menu state; null outside init/shutdown.
MenuState* menuState();
// The bar of a window; null when it has none (bars of windows that are gone are dropped here).
MenuBarRec* barOf(Win* win);

}  // namespace platform::detail
