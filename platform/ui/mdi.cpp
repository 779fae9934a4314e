#include "platform/ui/mdi.h"

#include <algorithm>

#include "platform/ui/event_loop.h"
#include "platform/ui/key.h"
#include "platform/ui/mdi_state.h"
#include "platform/ui/menu.h"
#include "platform/ui/ui_state.h"
#include "platform/ui/window.h"
#include "platform/ui/window_focus.h"

namespace platform {

using detail::MdiClientRec;
using detail::MdiState;
using detail::rec;
using detail::state;

namespace {

// The client shows the frame's own background where no document window lies.
constexpr Rgb kMdiWorkspaceGrey{238, 238, 238};
// The maximised window's entry at the front of the menu bar.
constexpr const char* kMdiChildMenuText = "&Document";

Rect maximizedRect(Win* client) {
    Rect area = clientRect(client);
    const Insets in = kMdiChildInsets;
    return {area.left - in.left, area.top - in.top, area.right + in.right, area.bottom + in.bottom};
}

intptr_t mdiClientProc(Win* win, Msg& msg) {
    if (msg.kind == MsgKind::Size) {
        // A maximised window keeps filling the client.
        MdiClientRec* c = detail::mdiClientRec(win);
        if (c && c->maximized) setRect(c->maximized, maximizedRect(win));
    }
    return defProc(win, msg);
}

MdiState& makeMdiState() {
    detail::UiState* s = state();
    if (!s->mdi) s->mdi = std::make_shared<MdiState>();
    return *std::static_pointer_cast<MdiState>(s->mdi);
}

bool menuHolds(Menu* menu, const Menu* wanted) {
    if (!menu) return false;
    if (menu == wanted) return true;
    for (int i = 0; i < menu->count(); ++i) {
        if (menuHolds(menu->submenuAt(i), wanted)) return true;
    }
    return false;
}

// The window menu when it can still be touched: a menu of the frame's bar must still be there.
Menu* liveWindowMenu(MdiClientRec& c) {
    if (c.windowMenu && c.windowMenuInBar && !menuHolds(MenuBar::of(c.frame), c.windowMenu)) {
        c.windowMenu = nullptr;
        c.listedItems = 0;
    }
    return c.windowMenu;
}

std::string windowListText(int index, const std::string& title) {
    if (index >= 9) return title;
    return "&" + std::to_string(index + 1) + " " + title;
}

void rebuildWindowList(MdiClientRec& c) {
    Menu* menu = liveWindowMenu(c);
    if (!menu) return;
    for (; c.listedItems > 0 && menu->count() > 0; --c.listedItems)
        menu->removeAt(menu->count() - 1);
    c.listedItems = 0;
    if (c.children.empty()) return;
    menu->appendSeparator();
    ++c.listedItems;
    for (size_t i = 0; i < c.children.size(); ++i) {
        Win* child = c.children[i];
        menu->appendItem(c.firstChildId + int(i), windowListText(int(i), winText(child)),
                         child == c.active ? MenuItemFlag::Checked : 0);
        ++c.listedItems;
    }
}

// The maximised window's entry in the frame's menu bar: put there, or taken away.
void showChildMenu(MdiClientRec& c, bool shown) {
    Menu* bar = MenuBar::of(c.frame);
    if (!shown) {
        for (int i = 0; bar && c.childMenu && i < bar->count(); ++i) {
            if (bar->submenuAt(i) == c.childMenu) {
                bar->removeAt(i);
                break;
            }
        }
        c.childMenu = nullptr;
        return;
    }
    if (c.childMenu || !bar) return;
    auto menu = std::make_unique<Menu>();
    menu->appendItem(MdiCommand::Restore, "&Restore");
    menu->appendItem(MdiCommand::Close, "&Close\tCtrl+F4");
    c.childMenu = bar->insertSubmenu(0, kMdiChildMenuText, std::move(menu));
}

// Shows `child` maximised in place of the window that was (which goes back to its place).
void takeMaximizedPlace(Win* client, Win* child) {
    MdiClientRec* c = detail::mdiClientRec(client);
    if (!c || c->maximized == child) return;
    Win* was = std::exchange(c->maximized, nullptr);
    detail::WinRec* wasRec = rec(was);
    if (wasRec && !wasRec->destroying) setRect(was, c->restoreRect);
    c = detail::mdiClientRec(client);
    if (!c || !rec(child)) return;
    c->restoreRect = winRect(child);
    c->maximized = child;
    showChildMenu(*c, true);
    setRect(child, maximizedRect(client));
}

// The window that takes over when `leaving` goes or hides: the topmost shown, enabled one left.
Win* successorOf(MdiClientRec& c, Win* leaving) {
    for (Win* w : children(c.client)) {
        if (w == leaving || !isVisible(w) || !isEnabled(w)) continue;
        if (std::find(c.children.begin(), c.children.end(), w) != c.children.end()) return w;
    }
    return nullptr;
}

void activateIn(Win* client, Win* child) {
    MdiClientRec* c = detail::mdiClientRec(client);
    if (!c) return;
    Win* old = c->active;
    if (child) raiseWin(child);
    if (old == child) return;
    c->active = child;
    if (child && c->maximized && c->maximized != child) takeMaximizedPlace(client, child);
    detail::invalidateFrame(old);
    detail::invalidateFrame(child);
    if ((c = detail::mdiClientRec(client))) rebuildWindowList(*c);

    Msg m{.kind = MsgKind::MdiActivate, .source = old, .param = reinterpret_cast<intptr_t>(child)};
    if (rec(old)) {
        Msg copy = m;
        detail::sendTo(old, copy);
    }
    if (rec(child)) {
        Msg copy = m;
        detail::sendTo(child, copy);
    }
    // The keyboard follows into the window activated, when its frame is the active window.
    Win* focus = focusWin();
    if (rec(child) && activeWin() == topLevelOf(client) && focus != child &&
        !isDescendant(child, focus)) {
        setFocus(child);
    }
}

// The document window that `win` lies in (win itself or an ancestor), or null.
Win* documentWindowAround(Win* win) {
    for (Win* w = win; w; w = parentOf(w)) {
        if (detail::mdiClientOfChild(w)) return w;
    }
    return nullptr;
}

}  // namespace

// ---- Inside the layer ----

namespace detail {

MdiState* mdiState() {
    UiState* s = state();
    return s && s->mdi ? static_cast<MdiState*>(s->mdi.get()) : nullptr;
}

MdiClientRec* mdiClientRec(Win* client) {
    MdiState* s = mdiState();
    if (!s || !client) return nullptr;
    for (auto& c : s->clients) {
        if (c->client == client) return c.get();
    }
    return nullptr;
}

MdiClientRec* mdiClientOfChild(Win* child) {
    MdiClientRec* c = mdiClientRec(parentOf(child));
    if (!c || std::find(c->children.begin(), c->children.end(), child) == c->children.end()) {
        return nullptr;
    }
    return c;
}

void mdiPrepareChild(WinRec& r) {
    if (!mdiClientRec(r.parent)) return;
    r.insets = kMdiChildInsets;
    r.framePainter = &paintMdiFrame;
}

void mdiChildCreated(Win* win) {
    WinRec* r = rec(win);
    MdiClientRec* c = r ? mdiClientRec(r->parent) : nullptr;
    if (!c || r->framePainter != &paintMdiFrame) return;
    c->children.push_back(win);
    rebuildWindowList(*c);
}

void mdiChildShown(Win* win, bool shown) {
    MdiClientRec* c = mdiClientOfChild(win);
    if (!c) return;
    if (shown) {
        activateIn(c->client, win);
    } else if (c->active == win) {
        activateIn(c->client, successorOf(*c, win));
    }
}

void mdiChildDestroying(Win* win) {
    MdiClientRec* c = mdiClientOfChild(win);
    if (!c) return;
    WinRec* client = rec(c->client);
    if (!client || client->destroying) return;  // the whole client goes
    Win* clientWin = c->client;
    if (c->active == win) activateIn(clientWin, successorOf(*c, win));
    c = mdiClientRec(clientWin);
    if (c && c->maximized == win) {
        // No other window took the maximised place.
        c->maximized = nullptr;
        showChildMenu(*c, false);
    }
}

void mdiForgetWindow(Win* win) {
    MdiState* s = mdiState();
    if (!s) return;
    if (s->drag.child == win) s->drag = {};
    if (s->captionPressWin == win) s->captionPressWin = nullptr;
    for (auto it = s->clients.begin(); it != s->clients.end(); ++it) {
        MdiClientRec& c = **it;
        if (c.client == win) {
            showChildMenu(c, false);
            c.children.clear();
            rebuildWindowList(c);
            s->clients.erase(it);
            return;
        }
        auto pos = std::find(c.children.begin(), c.children.end(), win);
        if (pos == c.children.end()) continue;
        c.children.erase(pos);
        if (c.active == win) c.active = nullptr;
        if (c.maximized == win) {
            c.maximized = nullptr;
            showChildMenu(c, false);
        }
        rebuildWindowList(c);
        return;
    }
}

void mdiTitleChanged(Win* win) {
    if (MdiClientRec* own = detail::mdiClientRec(win)) {
        state()->backend->topLevelChanged(own->frame, TopLevelChange::Title);
        return;
    }
    MdiClientRec* c = mdiClientOfChild(win);
    if (!c) return;
    rebuildWindowList(*c);
    invalidateFrame(win);
}

bool mdiTakePointer(Msg& msg) {
    MdiState* s = mdiState();
    if (!s || s->clients.empty()) return false;
    if (s->drag.kind != MdiFrameDrag::Kind::Idle) return mdiFrameTakesPointer(msg);

    Win* target = msg.win;
    bool press = msg.kind == MsgKind::LButtonDown || msg.kind == MsgKind::LButtonDblClk ||
                 msg.kind == MsgKind::RButtonDown || msg.kind == MsgKind::RButtonDblClk ||
                 msg.kind == MsgKind::MButtonDown || msg.kind == MsgKind::MButtonDblClk;
    if (press) {
        if (Win* doc = documentWindowAround(target)) {
            activateIn(parentOf(doc), doc);
            if (!rec(target)) return true;
        }
    }
    // A window holding the capture hears of the pointer everywhere, also over its own frame.
    if (!mdiClientOfChild(target) || captureWin() == target) return false;
    if (clientRect(target).contains(msg.pt)) return false;
    return mdiFrameTakesPointer(msg);
}

void mdiToggleMaximized(Win* child) {
    if (mdiIsMaximized(child)) {
        mdiRestore(child);
    } else {
        mdiMaximize(child);
    }
}

}  // namespace detail

// ---- Client ----

Win* createMdiClient(Win* frame, int id, Menu* windowMenu, int firstChildId) {
    if (!state() || !rec(frame) || winKind(frame) == WinKind::Child) return nullptr;
    if (classUsers(kMdiClientClass) == 0) {
        registerClass(
            {.name = kMdiClientClass, .proc = &mdiClientProc, .background = kMdiWorkspaceGrey});
    }
    Win* client = createWin({.className = kMdiClientClass,
                             .kind = WinKind::Child,
                             .styles = WinStyle::Visible,
                             .rect = clientRect(frame),
                             .parent = frame,
                             .id = id});
    if (!client) return nullptr;
    auto c = std::make_unique<MdiClientRec>();
    c->client = client;
    c->frame = frame;
    c->windowMenu = windowMenu;
    c->windowMenuInBar = windowMenu && menuHolds(MenuBar::of(frame), windowMenu);
    c->firstChildId = firstChildId;
    makeMdiState().clients.push_back(std::move(c));
    return client;
}

bool isMdiClient(Win* win) {
    return detail::mdiClientRec(win) != nullptr;
}

std::string shownCaption(Win* top) {
    std::string caption = winText(top);
    if (MdiState* s = detail::mdiState()) {
        for (const auto& c : s->clients) {
            if (c->frame != top) continue;
            const std::string progress = winText(c->client);
            if (!progress.empty()) caption += " - " + progress;
        }
    }
    return caption;
}

Win* mdiClientOf(Win* child) {
    MdiClientRec* c = detail::mdiClientOfChild(child);
    return c ? c->client : nullptr;
}

Win* mdiActiveChild(Win* client) {
    MdiClientRec* c = detail::mdiClientRec(client);
    return c ? c->active : nullptr;
}

void mdiActivate(Win* client, Win* child) {
    if (mdiClientOf(child) != client || !client) return;
    activateIn(client, child);
}

void mdiActivateNext(Win* client, bool previous) {
    MdiClientRec* c = detail::mdiClientRec(client);
    if (!c || c->children.empty()) return;
    const std::vector<Win*>& list = c->children;
    int n = int(list.size());
    auto at = std::find(list.begin(), list.end(), c->active);
    int start = at == list.end() ? (previous ? 0 : n - 1) : int(at - list.begin());
    for (int step = 1; step <= n; ++step) {
        Win* w = list[size_t(((start + (previous ? -step : step)) % n + n) % n)];
        if (w != c->active && isVisible(w) && isEnabled(w)) {
            activateIn(client, w);
            return;
        }
    }
}

std::vector<Win*> mdiChildren(Win* client) {
    MdiClientRec* c = detail::mdiClientRec(client);
    return c ? c->children : std::vector<Win*>{};
}

bool mdiIsMaximized(Win* child) {
    MdiClientRec* c = detail::mdiClientOfChild(child);
    return c && c->maximized == child;
}

bool mdiMaximize(Win* child) {
    MdiClientRec* c = detail::mdiClientOfChild(child);
    if (!c) return false;
    Win* client = c->client;
    takeMaximizedPlace(client, child);
    activateIn(client, child);
    return mdiIsMaximized(child);
}

bool mdiRestore(Win* child) {
    MdiClientRec* c = detail::mdiClientOfChild(child);
    if (!c || c->maximized != child) return false;
    c->maximized = nullptr;
    showChildMenu(*c, false);
    setRect(child, c->restoreRect);
    return true;
}

// ---- Default procedures ----

intptr_t defFrameProc(Win* frame, Win* mdiClient, Msg& msg) {
    MdiClientRec* c = detail::mdiClientRec(mdiClient);
    if (c) {
        switch (msg.kind) {
            case MsgKind::Size:
                setRect(mdiClient, clientRect(frame));
                return 0;
            case MsgKind::Command: {
                int index = msg.id - c->firstChildId;
                if (index >= 0 && index < int(c->children.size())) {
                    activateIn(mdiClient, c->children[size_t(index)]);
                    return 0;
                }
                if (msg.id == MdiCommand::Restore || msg.id == MdiCommand::Close) {
                    if (Win* max = c->maximized) {
                        if (msg.id == MdiCommand::Restore) {
                            mdiRestore(max);
                        } else {
                            EventLoop::send(max, MsgKind::Close);
                        }
                    }
                    return 0;
                }
                break;
            }
            case MsgKind::SetFocus:
                if (rec(c->active) && isVisible(c->active)) {
                    setFocus(c->active);
                    return 0;
                }
                break;
            default:
                break;
        }
    }
    return defProc(frame, msg);
}

intptr_t defMdiChildProc(Win* child, Msg& msg) {
    MdiClientRec* c = detail::mdiClientOfChild(child);
    if (c) {
        switch (msg.kind) {
            case MsgKind::Close:
                destroyWin(child);
                return 0;
            case MsgKind::SysCommand:
                if (msg.code == SysCmd::Close) {
                    EventLoop::send(child, MsgKind::Close);
                    return 0;
                }
                if (msg.code == SysCmd::Maximize) {
                    mdiMaximize(child);
                    return 0;
                }
                if (msg.code == SysCmd::Restore) {
                    mdiRestore(child);
                    return 0;
                }
                break;
            case MsgKind::SetFocus:
                if (c->active != child) activateIn(c->client, child);
                break;
            default:
                break;
        }
    }
    return defProc(child, msg);
}

bool translateMdiSysAccel(Win* mdiClient, const Msg& msg) {
    MdiClientRec* c = detail::mdiClientRec(mdiClient);
    if (!c || msg.kind != MsgKind::KeyDown || !(msg.mods & Mod::Ctrl) || (msg.mods & Mod::Alt)) {
        return false;
    }
    // Keys typed in another top-level window (a dialog) are not the client's.
    if (topLevelOf(msg.win) != topLevelOf(mdiClient)) return false;
    if (msg.key == Key::function(4)) {
        if (Win* active = c->active) EventLoop::send(active, MsgKind::Close);
        return true;
    }
    if (msg.key == Key::function(6) || msg.key == Key::Tab) {
        mdiActivateNext(mdiClient, (msg.mods & Mod::Shift) != 0);
        return true;
    }
    return false;
}

}  // namespace platform
