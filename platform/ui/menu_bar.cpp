// Menu bars of top-level windows, pop-up menus through the loop, and the test responders that
// answer pop-ups where no display shows them.

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "platform/ui/event_loop.h"
#include "platform/ui/key.h"
#include "platform/ui/menu.h"
#include "platform/ui/menu_state.h"
#include "platform/ui/ui_state.h"
#include "platform/ui/window.h"
#include "platform/ui/window_geometry.h"

namespace platform {

namespace detail {

MenuState* menuState() {
    UiState* s = state();
    if (!s) return nullptr;
    if (!s->menus) s->menus = std::make_shared<MenuState>();
    return static_cast<MenuState*>(s->menus.get());
}

MenuBarRec* barOf(Win* win) {
    MenuState* m = menuState();
    if (!m) return nullptr;
    // Handles are never reused, so a bar whose window is gone can wait until now to go.
    std::erase_if(m->bars, [](const MenuBarRec& b) { return !isWin(b.win); });
    for (MenuBarRec& b : m->bars) {
        if (b.win == win) return &b;
    }
    return nullptr;
}

}  // namespace detail

namespace {

using detail::MenuBarRec;
using detail::MenuState;
using detail::PopupSession;

bool isTopLevelKind(Win* win) {
    return isWin(win) && winKind(win) != WinKind::Child;
}

// A press that opened a menu is released inside the display's menu, which keeps the release:
// the layer's button state follows what the display says now.
void resyncButtons() {
    detail::UiState* s = detail::state();
    if (!s) return;
    for (int button : {Key::LButton, Key::RButton, Key::MButton}) {
        std::optional<bool> down = s->backend->keyState(button);
        if (down && !*down) s->router.keys[button] = false;
    }
}

// The id the user's answer chooses: a choosable item of the menu, else 0.
int validChoice(Menu& menu, int id) {
    if (id == 0) return 0;
    Menu::Place p = menu.find(id);
    return p && p.item().choosable() ? id : 0;
}

void reportUnanswered(MenuState& m, const PopupSession& session) {
    char text[160];
    std::snprintf(text, sizeof text,
                  "a pop-up menu of %d entries at (%d, %d) was shown with no responder to answer it",
                  session.menu->count(), session.screenPt.x, session.screenPt.y);
    if (m.unanswered) {
        m.unanswered(text);
    } else {
        std::fprintf(stderr, "tolbrent: %s\n", text);
    }
}

// Calls the next responder, if any: its answer, or kLetUserAnswer when there is none.
int askResponder(MenuState& m, const PopupSession& session, bool& had) {
    had = !m.responders.empty();
    if (!had) return test::kLetUserAnswer;
    test::PopupResponder responder = std::move(m.responders.front());
    m.responders.pop_front();
    return responder({session.menu, session.owner, session.screenPt});
}

}  // namespace

// ---- Menu bars ----

bool MenuBar::attach(Win* win, std::unique_ptr<Menu> menu) {
    MenuState* m = detail::menuState();
    if (!m || !isTopLevelKind(win)) return false;
    if (menu && menu->parent()) return false;
    MenuBarRec* bar = detail::barOf(win);
    if (!bar) {
        if (!menu) return true;
        m->bars.push_back(MenuBarRec{.win = win, .menu = nullptr});
        bar = &m->bars.back();
    }
    // The old menu goes once the display no longer shows it.
    std::unique_ptr<Menu> old = std::move(bar->menu);
    bar->menu = std::move(menu);
    bar->entered = false;
    Menu* shown = bar->menu.get();
    int height = std::max(0, detail::state()->backend->showMenuBar(win, shown));
    bar = detail::barOf(win);
    if (!bar) return false;
    bar->height = shown ? height : 0;
    Insets insets = frameInsets(win);
    insets.top = bar->height;
    if (!shown) std::erase_if(m->bars, [win](const MenuBarRec& b) { return b.win == win; });
    setFrameInsets(win, insets);
    return true;
}

Menu* MenuBar::of(Win* win) {
    MenuBarRec* bar = detail::barOf(win);
    return bar ? bar->menu.get() : nullptr;
}

int MenuBar::height(Win* win) {
    MenuBarRec* bar = detail::barOf(win);
    return bar ? bar->height : 0;
}

void MenuBar::enter(Win* win) {
    MenuBarRec* bar = detail::barOf(win);
    if (!bar || bar->entered) return;
    bar->entered = true;
    Msg m{.kind = MsgKind::InitMenu, .data = bar->menu.get()};
    EventLoop::send(win, m);
}

void MenuBar::leave(Win* win) {
    if (MenuBarRec* bar = detail::barOf(win)) bar->entered = false;
}

bool MenuBar::choose(Win* win, int id) {
    MenuBarRec* bar = detail::barOf(win);
    if (!bar || validChoice(*bar->menu, id) == 0) return false;
    return EventLoop::post(win, Msg{.kind = MsgKind::Command, .id = id, .code = 0});
}

bool MenuBar::openByKey(Win* win, char32_t ch) {
    MenuBarRec* bar = detail::barOf(win);
    if (!bar || bar->menu->empty()) return false;
    int index = -1;
    if (ch == 0) {
        index = 0;
    } else {
        char32_t wanted = ch < 0x80 ? char32_t(std::tolower(int(ch))) : ch;
        for (int i = 0; i < bar->menu->count() && index < 0; ++i) {
            if (splitMenuText(bar->menu->at(i).text).accessKey == wanted) index = i;
        }
    }
    if (index < 0) return false;
    return detail::state()->backend->openMenuBar(win, index);
}

// ---- Pop-up menus ----

int Menu::trackPopup(Win* owner, Point screenPt) {
    MenuState* m = detail::menuState();
    if (!m || !isWin(owner) || m->popup) return 0;
    Msg init{.kind = MsgKind::InitMenu, .data = this};
    EventLoop::send(owner, init);
    if (!isWin(owner) || empty()) return 0;

    PopupSession session{.menu = this, .owner = owner, .screenPt = screenPt};
    m->popup = &session;
    Backend& backend = *detail::state()->backend;
    bool shown = backend.showPopup(session);
    bool hadResponder = false;
    int answer = askResponder(*m, session, hadResponder);
    if (answer != test::kLetUserAnswer) {
        if (shown) backend.closePopup(session);
        session.chosen = answer;
        session.closed = true;
    } else if (!shown) {
        // Nobody can answer a menu that no display shows.
        if (!hadResponder) reportUnanswered(*m, session);
        session.closed = true;
    } else {
        EventLoop::runNested([&] { return session.closed || !isWin(owner); });
        if (!session.closed) {
            backend.closePopup(session);
            session.chosen = 0;
        }
    }
    if (MenuState* still = detail::menuState()) still->popup = nullptr;
    if (shown) resyncButtons();
    if (!isWin(owner)) return 0;
    return validChoice(*this, session.chosen);
}

namespace test {

void respondToPopup(PopupResponder responder) {
    if (MenuState* m = detail::menuState()) m->responders.push_back(std::move(responder));
}

int pendingPopupResponders() {
    MenuState* m = detail::menuState();
    return m ? int(m->responders.size()) : 0;
}

void clearPopupResponders() {
    if (MenuState* m = detail::menuState()) m->responders.clear();
}

void onUnansweredPopup(std::function<void(const std::string&)> report) {
    if (MenuState* m = detail::menuState()) m->unanswered = std::move(report);
}

int itemIdAt(const Menu& menu, std::initializer_list<int> path) {
    const Menu* at = &menu;
    size_t step = 0;
    for (int index : path) {
        if (!at || index < 0 || index >= at->count()) return 0;
        const Menu::Item& item = at->at(index);
        if (++step == path.size()) return item.kind == Menu::Kind::Item ? item.id : 0;
        at = item.submenu.get();
    }
    return 0;
}

}  // namespace test

}  // namespace platform
