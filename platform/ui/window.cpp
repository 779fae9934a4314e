#include "platform/ui/window.h"

#include <algorithm>

#include "platform/clock.h"
#include "platform/ui/mdi_state.h"
#include "platform/ui/paint.h"
#include "platform/ui/ui_state.h"
#include "platform/ui/window_focus.h"

namespace platform {

using detail::hold;
using detail::rec;
using detail::state;
using detail::UiState;
using detail::WinRec;

namespace detail {

std::vector<Win*>* siblingList(UiState& s, const WinRec& r) {
    if (r.kind != WinKind::Child) return &s.topLevels;
    WinRec* p = rec(r.parent);
    return p ? &p->children : nullptr;
}

intptr_t sendTo(Win* win, Msg& msg) {
    std::shared_ptr<WinRec> r = hold(win);
    if (!r) return 0;
    msg.win = win;
    if (msg.time == 0) msg.time = tickCount();
    WinProc proc = r->proc;
    return proc ? proc(win, msg) : defProc(win, msg);
}

}  // namespace detail

namespace {

// Where a new top-level window goes: in front of the others, behind the TopMost ones unless it is
// one itself.
void insertTopLevel(UiState& s, Win* win, bool topMost) {
    auto pos = s.topLevels.begin();
    if (!topMost) {
        while (pos != s.topLevels.end()) {
            WinRec* other = rec(*pos);
            if (!other || !other->topMost) break;
            ++pos;
        }
    }
    s.topLevels.insert(pos, win);
}

// The window leaves its owner's count of owned windows.
void disown(WinRec& r) {
    if (WinRec* o = rec(r.owner)) --o->ownedCount;
    r.owner = nullptr;
}

void unlink(UiState& s, WinRec& r) {
    std::vector<Win*>* list = detail::siblingList(s, r);
    if (!list) return;
    auto it = std::find(list->begin(), list->end(), r.handle);
    if (it != list->end()) list->erase(it);
}

void sendDestroyTree(Win* win) {
    Msg m{.kind = MsgKind::Destroy};
    detail::sendTo(win, m);
    WinRec* r = rec(win);
    if (!r) return;
    std::vector<Win*> kids = r->children;
    for (Win* kid : kids) {
        if (rec(kid)) sendDestroyTree(kid);
    }
}

void finishTree(UiState& s, Win* win) {
    WinRec* r = rec(win);
    if (!r) return;
    std::vector<Win*> kids = r->children;
    for (Win* kid : kids)
        finishTree(s, kid);

    detail::forgetWindowInLoop(win);
    detail::forgetWindowInRouter(win);
    if (s.focus == win) s.focus = nullptr;
    if (s.capture == win) s.capture = nullptr;
    if (s.active == win) s.active = nullptr;

    Msg m{.kind = MsgKind::NcDestroy};
    detail::sendTo(win, m);

    std::shared_ptr<WinRec> keep = hold(win);
    if (!keep) return;
    detail::forgetWindowInLoop(win);  // what the last message may have started goes too
    detail::mdiForgetWindow(win);
    unlink(s, *keep);
    disown(*keep);
    if (keep->kind != WinKind::Child) s.backend->topLevelDestroyed(win);
    if (--keep->cls->windows == 0 && keep->cls->users == 0) s.classes.erase(keep->cls->spec.name);
    s.windows.erase(detail::handleKey(win));
}

}  // namespace

// ---- Classes ----

int registerClass(const ClassSpec& spec) {
    UiState* s = state();
    if (!s || spec.name.empty() || !spec.proc) return -1;
    auto it = s->classes.find(spec.name);
    if (it != s->classes.end()) return ++it->second->users;
    auto c = std::make_shared<detail::ClassRec>();
    c->spec = spec;
    c->users = 1;
    s->classes.emplace(spec.name, std::move(c));
    return 1;
}

int unregisterClass(std::string_view name) {
    UiState* s = state();
    if (!s) return -1;
    auto it = s->classes.find(std::string(name));
    if (it == s->classes.end()) return -1;
    detail::ClassRec& c = *it->second;
    if (c.users == 1 && c.windows > 0) return -1;
    int left = --c.users;
    if (left == 0) s->classes.erase(it);
    return left;
}

int classUsers(std::string_view name) {
    UiState* s = state();
    if (!s) return 0;
    auto it = s->classes.find(std::string(name));
    return it == s->classes.end() ? 0 : it->second->users;
}

// ---- Creation and destruction ----

Win* createWin(const WinSpec& spec) {
    UiState* s = state();
    if (!s) return nullptr;
    auto cls = s->classes.find(spec.className);
    if (cls == s->classes.end()) return nullptr;

    Win* owner = nullptr;
    if (spec.kind == WinKind::Child) {
        WinRec* p = rec(spec.parent);
        if (!p || p->destroying) return nullptr;
    } else if (spec.parent) {
        WinRec* o = rec(spec.parent);
        if (!o || o->destroying) return nullptr;
        owner = topLevelOf(spec.parent);  // only top-level windows own others
    }

    auto r = std::make_shared<WinRec>();
    Win* win = reinterpret_cast<Win*>(s->nextHandle);
    s->nextHandle += 0x10;
    r->handle = win;
    r->cls = cls->second;
    r->proc = cls->second->spec.proc;
    r->kind = spec.kind;
    r->enabled = (spec.styles & WinStyle::Disabled) == 0;
    r->topMost = spec.kind != WinKind::Child && (spec.styles & WinStyle::TopMost) != 0;
    r->rect = spec.rect;
    r->parent = spec.kind == WinKind::Child ? spec.parent : nullptr;
    r->owner = owner;
    if (WinRec* o = rec(owner)) ++o->ownedCount;
    r->id = spec.id;
    r->text = spec.title;
    r->controlStyles = spec.controlStyles;
    ++r->cls->windows;
    s->windows.emplace(detail::handleKey(win), r);

    if (spec.kind == WinKind::Child) {
        rec(spec.parent)->children.push_back(win);  // new children go to the bottom
        detail::mdiPrepareChild(*r);
    } else {
        insertTopLevel(*s, win, r->topMost);
        s->backend->topLevelCreated(win);
    }

    Msg create{.kind = MsgKind::Create, .data = spec.createParam};
    intptr_t answer = detail::sendTo(win, create);
    if (!rec(win)) return nullptr;  // it destroyed itself
    if (answer == -1) {
        destroyWin(win);
        return nullptr;
    }

    Rect client = r->clientSize();
    Msg size{.kind = MsgKind::Size, .pt = {client.width(), client.height()}};
    detail::sendTo(win, size);
    if (!rec(win)) return nullptr;
    Msg move{.kind = MsgKind::Move, .pt = detail::movePoint(*r)};
    detail::sendTo(win, move);
    if (!rec(win)) return nullptr;
    detail::mdiChildCreated(win);

    if (spec.styles & WinStyle::Visible) showWin(win, true);
    return rec(win) ? win : nullptr;
}

bool destroyWin(Win* win) {
    UiState* s = state();
    WinRec* r = rec(win);
    if (!s || !r || r->destroying) return false;

    // A document window hands the activation on while it is still whole.
    detail::mdiChildDestroying(win);
    r = rec(win);
    if (!r || r->destroying) return false;

    // Windows owned by a top-level window go before it.
    if (r->kind != WinKind::Child && r->ownedCount > 0) {
        std::vector<Win*> owned;
        for (Win* t : s->topLevels) {
            WinRec* tr = rec(t);
            if (tr && tr->owner == win) owned.push_back(t);
        }
        for (Win* o : owned)
            destroyWin(o);
        r = rec(win);
        if (!r) return true;  // an owned window's messages destroyed it
        if (r->destroying) return false;
    }

    std::vector<Win*> subtree = descendants(win);
    subtree.push_back(win);
    for (Win* w : subtree)
        rec(w)->destroying = true;

    // Off the screen first: focus and capture leave it, its area is repainted.
    detail::moveFocusOutOf(win, true);
    detail::releaseCaptureIn(win);
    r = rec(win);
    if (r && r->visible) {
        r->visible = false;
        detail::exposeWindowArea(*r);
        if (r->kind != WinKind::Child) s->backend->topLevelChanged(win, TopLevelChange::Visibility);
    }
    if (r) detail::handOverActivation(win);

    if (rec(win)) sendDestroyTree(win);
    finishTree(*s, win);
    return true;
}

bool isWin(Win* win) {
    return rec(win) != nullptr;
}

int liveWindowCount() {
    UiState* s = state();
    return s ? int(s->windows.size()) : 0;
}

// ---- Tree ----

WinKind winKind(Win* win) {
    WinRec* r = rec(win);
    return r ? r->kind : WinKind::Child;
}

Win* parentOf(Win* win) {
    WinRec* r = rec(win);
    return r ? r->parent : nullptr;
}

Win* ownerOf(Win* win) {
    WinRec* r = rec(win);
    return r && rec(r->owner) ? r->owner : nullptr;
}

Win* topLevelOf(Win* win) {
    WinRec* r = rec(win);
    if (!r) return nullptr;
    while (r->kind == WinKind::Child) {
        WinRec* p = rec(r->parent);
        if (!p) break;
        r = p;
    }
    return r->handle;
}

bool isDescendant(Win* ancestor, Win* win) {
    if (!rec(ancestor)) return false;
    WinRec* r = rec(win);
    while (r && r->kind == WinKind::Child) {
        if (r->parent == ancestor) return true;
        r = rec(r->parent);
    }
    return false;
}

std::vector<Win*> children(Win* win) {
    UiState* s = state();
    if (!s) return {};
    if (!win) return s->topLevels;
    WinRec* r = rec(win);
    return r ? r->children : std::vector<Win*>{};
}

namespace {
void collect(Win* win, std::vector<Win*>& out) {
    WinRec* r = rec(win);
    if (!r) return;
    for (Win* kid : r->children) {
        out.push_back(kid);
        collect(kid, out);
    }
}
}  // namespace

std::vector<Win*> descendants(Win* win) {
    std::vector<Win*> out;
    collect(win, out);
    return out;
}

Win* setParent(Win* win, Win* newParent) {
    UiState* s = state();
    WinRec* r = rec(win);
    if (!s || !r || r->destroying) return nullptr;
    if (newParent) {
        WinRec* np = rec(newParent);
        if (!np || np->destroying || newParent == win || isDescendant(win, newParent)) {
            return nullptr;
        }
    }
    Win* old = r->kind == WinKind::Child ? r->parent : nullptr;
    bool shown = isVisible(win);
    if (shown) detail::exposeWindowArea(*r);
    unlink(*s, *r);
    if (r->kind != WinKind::Child) s->backend->topLevelDestroyed(win);

    if (newParent) {
        r->kind = WinKind::Child;
        r->surface.reset();  // it draws into its new top-level window's surface now
        r->parent = newParent;
        disown(*r);
        r->topMost = false;
        auto& kids = rec(newParent)->children;
        kids.insert(kids.begin(), win);  // arrives on top of its new siblings
    } else {
        if (r->kind == WinKind::Child) r->kind = WinKind::TopLevel;
        r->parent = nullptr;
        insertTopLevel(*s, win, r->topMost);
        s->backend->topLevelCreated(win);
        if (r->visible) s->backend->topLevelChanged(win, TopLevelChange::Visibility);
    }
    if (isVisible(win)) detail::exposeArea(win, r->clientSize());
    return old;
}

// ---- Attributes ----

int winId(Win* win) {
    WinRec* r = rec(win);
    return r ? r->id : 0;
}

void setWinId(Win* win, int id) {
    if (WinRec* r = rec(win)) r->id = id;
}

std::string winText(Win* win) {
    WinRec* r = rec(win);
    return r ? r->text : std::string();
}

bool setWinText(Win* win, std::string_view text) {
    WinRec* r = rec(win);
    if (!r) return false;
    r->text = std::string(text);
    if (r->kind != WinKind::Child) state()->backend->topLevelChanged(win, TopLevelChange::Title);
    detail::mdiTitleChanged(win);
    return true;
}

bool sendText(Win* win, std::string_view text) {
    if (!rec(win)) return false;
    std::string copy(text);
    Msg m{.kind = MsgKind::SetText, .data = &copy};
    detail::sendTo(win, m);
    return true;
}

uint32_t winControlStyles(Win* win) {
    WinRec* r = rec(win);
    return r ? r->controlStyles : 0;
}

std::string winClassName(Win* win) {
    WinRec* r = rec(win);
    return r ? r->cls->spec.name : std::string();
}

uint32_t winClassStyles(Win* win) {
    WinRec* r = rec(win);
    return r ? r->cls->spec.styles : 0;
}

uint32_t winStyles(Win* win) {
    WinRec* r = rec(win);
    if (!r) return 0;
    return (r->visible ? WinStyle::Visible : 0) | (r->enabled ? 0 : WinStyle::Disabled) |
           (r->topMost ? WinStyle::TopMost : 0);
}

int winClassIcon(Win* win) {
    WinRec* r = rec(win);
    return r ? r->cls->spec.icon : 0;
}

bool setProp(Win* win, std::string_view name, void* value) {
    WinRec* r = rec(win);
    if (!r) return false;
    for (auto& [key, v] : r->props) {
        if (key == name) {
            v = value;
            return true;
        }
    }
    r->props.emplace_back(std::string(name), value);
    return true;
}

void* getProp(Win* win, std::string_view name) {
    WinRec* r = rec(win);
    if (!r) return nullptr;
    for (auto& [key, v] : r->props) {
        if (key == name) return v;
    }
    return nullptr;
}

void* removeProp(Win* win, std::string_view name) {
    WinRec* r = rec(win);
    if (!r) return nullptr;
    for (auto it = r->props.begin(); it != r->props.end(); ++it) {
        if (it->first == name) {
            void* v = it->second;
            r->props.erase(it);
            return v;
        }
    }
    return nullptr;
}

intptr_t setUserData(Win* win, intptr_t value) {
    WinRec* r = rec(win);
    if (!r) return 0;
    return std::exchange(r->userData, value);
}

intptr_t userData(Win* win) {
    WinRec* r = rec(win);
    return r ? r->userData : 0;
}

WinProc setWinProc(Win* win, WinProc proc) {
    WinRec* r = rec(win);
    if (!r || !proc) return nullptr;
    return std::exchange(r->proc, proc);
}

WinProc winProc(Win* win) {
    WinRec* r = rec(win);
    return r ? r->proc : nullptr;
}

}  // namespace platform
