// Dialogs from templates: building the window and its items, the modal loop with the dialog's
// keys, and the test responders that answer them.

#include "platform/ui/dialog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <memory>
#include <vector>

#include "platform/ui/backend_headless.h"
#include "platform/ui/controls.h"
#include "platform/ui/edit_control.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/key.h"
#include "platform/ui/resources.h"
#include "platform/ui/test_modal.h"
#include "platform/ui/ui_state.h"
#include "platform/ui/window.h"
#include "platform/ui/window_focus.h"
#include "platform/ui/window_geometry.h"

namespace platform {

namespace {

struct DialogState {
    DialogHandler* handler = nullptr;
    int templateId = 0;
    bool done = false;
    int result = -1;
};

struct ModalShared {
    std::deque<test::Responder> responders;
    bool required = false;
    std::function<void(const std::string&)> unanswered;
    std::vector<Win*> running;  // innermost last
};

ModalShared* shared() {
    detail::UiState* s = detail::state();
    if (!s) return nullptr;
    if (!s->dialogs) s->dialogs = std::make_shared<ModalShared>();
    return static_cast<ModalShared*>(s->dialogs.get());
}

DialogState* dialogOf(Win* win) {
    detail::WinRec* r = detail::rec(win);
    if (!r || r->cls->spec.proc != &detail::dialogProc || !r->classData) return nullptr;
    return static_cast<DialogState*>(r->classData.get());
}

void report(ModalShared& m, const std::string& what) {
    if (m.unanswered) {
        m.unanswered(what);
    } else {
        std::fprintf(stderr, "%s\n", what.c_str());
    }
}

uint32_t editStyles(uint32_t flags) {
    namespace F = DialogItemFlag;
    uint32_t styles = 0;
    if (flags & F::Multiline) styles |= EditStyle::Multiline;
    if (flags & F::AutoHScroll) styles |= EditStyle::AutoHScroll;
    if (flags & F::Right) styles |= EditStyle::Right;
    if (flags & F::Center) styles |= EditStyle::Center;
    if (flags & F::Number) styles |= EditStyle::Number;
    if (flags & F::ReadOnly) styles |= EditStyle::ReadOnly;
    if (flags & F::Border) styles |= ControlStyle::ClientEdge;
    return styles;
}

// The class and class styles of an item.
std::pair<const char*, uint32_t> itemClass(const DialogItem& item) {
    switch (item.kind) {
        case DialogItemKind::DefPush:
            return {kButtonClass, ButtonStyle::DefPush};
        case DialogItemKind::Push:
            return {kButtonClass, ButtonStyle::Push};
        case DialogItemKind::Check:
            return {kButtonClass, ButtonStyle::Check};
        case DialogItemKind::Radio:
            return {kButtonClass, ButtonStyle::Radio};
        case DialogItemKind::Group:
            return {kButtonClass, ButtonStyle::Group};
        case DialogItemKind::Edit:
            return {kEditClass, editStyles(item.flags)};
        case DialogItemKind::Static: {
            uint32_t align = (item.flags & DialogItemFlag::Center)  ? StaticStyle::Center
                             : (item.flags & DialogItemFlag::Right) ? StaticStyle::Right
                                                                    : StaticStyle::Left;
            return {kStaticClass, align};
        }
    }
    return {kStaticClass, 0};
}

Font dialogFont(const DialogResource& res) {
    Font f = defaultControlFont();
    if (res.fontFace && *res.fontFace) f.face = res.fontFace;
    // Points at 96 pixels an inch, as the em.
    if (res.fontSize > 0) f.px = int(std::lround(res.fontSize * 96.0 / 72.0));
    return f;
}

bool isPushButton(Win* w) {
    if (winClassName(w) != kButtonClass) return false;
    uint32_t kind = winControlStyles(w) & ButtonStyle::KindMask;
    return kind == ButtonStyle::Push || kind == ButtonStyle::DefPush;
}

bool takesTabFocus(Win* w) {
    std::string cls = winClassName(w);
    bool control = cls == kEditClass ||
                   (cls == kButtonClass &&
                    (winControlStyles(w) & ButtonStyle::KindMask) != ButtonStyle::Group);
    return control && isVisible(w) && acceptsInput(w);
}

void focusItem(Win* item) {
    setFocus(item);
    if (winClassName(item) == kEditClass) setEditSelection(item, 0, -1);
}

Win* firstTabItem(Win* dialog) {
    for (Win* w : children(dialog)) {
        if (takesTabFocus(w)) return w;
    }
    return nullptr;
}

void moveTabFocus(Win* dialog, bool backwards) {
    std::vector<Win*> items;
    for (Win* w : children(dialog)) {
        if (takesTabFocus(w)) items.push_back(w);
    }
    if (items.empty()) return;
    auto at = std::find(items.begin(), items.end(), focusWin());
    int n = int(items.size());
    int i = at == items.end() ? (backwards ? 0 : n - 1) : int(at - items.begin());
    focusItem(items[(i + (backwards ? n - 1 : 1)) % n]);
}

void sendCommand(Win* dialog, int id, Win* source) {
    Msg m{.kind = MsgKind::Command, .id = id, .code = Notify::Clicked, .source = source};
    EventLoop::send(dialog, m);
}

Win* defaultButton(Win* dialog) {
    for (Win* w : children(dialog)) {
        if (winClassName(w) == kButtonClass &&
            (winControlStyles(w) & ButtonStyle::KindMask) == ButtonStyle::DefPush && isVisible(w)) {
            return w;
        }
    }
    return dialogItem(dialog, 1);
}

// The dialog's own keys, looked at before a key message reaches an item. True when taken.
bool dialogKey(Win* dialog, const Msg& m) {
    if (m.kind != MsgKind::KeyDown || (m.win != dialog && !isDescendant(dialog, m.win))) {
        return false;
    }
    Win* focus = focusWin();
    switch (m.key) {
        case Key::Tab:
            moveTabFocus(dialog, (m.mods & Mod::Shift) != 0);
            return true;
        case Key::Return: {
            if (winClassName(focus) == kEditClass &&
                (winControlStyles(focus) & EditStyle::Multiline)) {
                return false;
            }
            if (isDescendant(dialog, focus) && isPushButton(focus)) {
                clickButton(focus);
                return true;
            }
            Win* button = defaultButton(dialog);
            if (!button) {
                sendCommand(dialog, 1, nullptr);
            } else if (acceptsInput(button)) {
                sendCommand(dialog, winId(button), button);
            }
            return true;
        }
        case Key::Escape:
            sendCommand(dialog, 2, dialogItem(dialog, 2));
            return true;
        default:
            return false;
    }
}

Rect placeDialog(const DialogResource& res, Size size, Win* ownerTop) {
    Size screen = screenSize();
    Point at;
    if (ownerTop) {
        Rect around = windowRect(ownerTop);
        at = {around.left + (around.width() - size.width) / 2,
              around.top + (around.height() - size.height) / 2};
    } else if (res.positioned) {
        Rect p = dialogUnitsToPixels(res.x, res.y, 0, 0);
        at = {p.left, p.top};
    } else {
        at = {(screen.width - size.width) / 2, (screen.height - size.height) / 2};
    }
    at.x = std::clamp(at.x, 0, std::max(0, screen.width - size.width));
    at.y = std::clamp(at.y, 0, std::max(0, screen.height - size.height));
    return Rect::fromXYWH(at.x, at.y, size.width, size.height);
}

// Puts back what running the dialog changed, however the run ends (an exception of the handler
// included): the other windows enabled, the dialog gone, the owner (or the window active before)
// active again and the focus back on its window that had it.
class DialogRun {
  public:
    DialogRun(Win* dialog, Win* owner, FocusBeforeModal before)
        : dialog_(dialog), owner_(owner), before_(before) {}
    ~DialogRun() {
        if (ModalShared* m = shared()) std::erase(m->running, dialog_);
        for (Win* w : disabled_) {
            if (isWin(w)) enableWin(w, true);
        }
        if (isWin(dialog_)) destroyWin(dialog_);
        returnFocusAfterModal(owner_, before_);
    }
    void disableOthers() {
        for (Win* top : children(nullptr)) {
            if (top != dialog_ && isEnabled(top)) {
                enableWin(top, false);
                disabled_.push_back(top);
            }
        }
    }
    DialogRun(const DialogRun&) = delete;
    DialogRun& operator=(const DialogRun&) = delete;

  private:
    Win* dialog_;
    Win* owner_;
    FocusBeforeModal before_;
    std::vector<Win*> disabled_;
};

}  // namespace

Rect dialogUnitsToPixels(int x, int y, int width, int height) {
    auto px = [](int units, double scale) { return int(std::lround(units * scale)); };
    int left = px(x, 1.5);
    int top = px(y, 1.625);
    return {left, top, left + px(width, 1.5), top + px(height, 1.625)};
}

int runDialog(int templateId, Win* owner, DialogHandler* handler) {
    const DialogResource* res = Resources::dialog(templateId);
    ModalShared* m = shared();
    if (!res || !m) return -1;
    Win* ownerTop = isWin(owner) ? topLevelOf(owner) : nullptr;
    Rect size = dialogUnitsToPixels(0, 0, res->width, res->height);
    auto st = std::make_shared<DialogState>();
    st->handler = handler;
    st->templateId = templateId;

    WinSpec spec;
    spec.className = kDialogClass;
    spec.kind = WinKind::TopLevel;
    spec.styles = 0;
    spec.rect = placeDialog(*res, {size.width(), size.height()}, ownerTop);
    spec.parent = ownerTop;
    spec.title = res->title ? res->title : "";
    const FocusBeforeModal before = focusBeforeModal();
    Win* dialog = createWin(spec);
    if (!dialog) return -1;
    detail::rec(dialog)->classData = st;
    DialogRun run(dialog, ownerTop, before);

    Font font = dialogFont(*res);
    for (const DialogItem& item : res->all()) {
        auto [cls, styles] = itemClass(item);
        WinSpec is;
        is.className = cls;
        is.kind = WinKind::Child;
        is.parent = dialog;
        is.id = item.id;
        is.title = item.text ? item.text : "";
        is.rect = dialogUnitsToPixels(item.x, item.y, item.width, item.height);
        is.controlStyles = styles;
        is.styles = (item.flags & DialogItemFlag::Hidden ? 0 : WinStyle::Visible) |
                    (item.flags & DialogItemFlag::Disabled ? WinStyle::Disabled : 0);
        if (Win* w = createWin(is)) {
            Msg setFont{.kind = MsgKind::SetFont, .data = &font};
            EventLoop::send(w, setFont);
        }
    }

    bool focusFirst = handler ? handler->onInit(dialog) : true;
    if (!isWin(dialog)) return -1;
    m->running.push_back(dialog);
    run.disableOthers();
    showWin(dialog, true);
    setForeground(dialog);
    if (focusFirst) {
        if (Win* first = firstTabItem(dialog)) focusItem(first);
    }

    if (!m->responders.empty()) {
        test::Responder responder = std::move(m->responders.front());
        m->responders.pop_front();
        responder({templateId, dialog});
    } else if (m->required || dynamic_cast<HeadlessBackend*>(backend())) {
        report(*m, "dialog " + std::to_string(templateId) + " (\"" + spec.title +
                       "\") was shown with no responder to answer it");
        return -1;
    }

    Msg msg;
    while (!st->done && isWin(dialog)) {
        int got = EventLoop::get(msg);
        if (got == 0) {
            EventLoop::postQuit(msg.value);
            return -1;
        }
        if (got < 0) {
            report(*m, "dialog " + std::to_string(templateId) + " waited with nothing to answer it");
            return -1;
        }
        if (!dialogKey(dialog, msg)) {
            EventLoop::translate(msg);
            EventLoop::dispatch(msg);
        }
    }
    return st->done ? st->result : -1;
}

bool endDialog(Win* dialog, int result) {
    DialogState* st = dialogOf(dialog);
    if (!st) return false;
    st->done = true;
    st->result = result;
    return true;
}

Win* currentDialog() {
    ModalShared* m = shared();
    return m && !m->running.empty() ? m->running.back() : nullptr;
}

int dialogTemplateId(Win* dialog) {
    DialogState* st = dialogOf(dialog);
    return st ? st->templateId : 0;
}

Win* dialogItem(Win* dialog, int itemId) {
    for (Win* w : children(dialog)) {
        if (winId(w) == itemId) return w;
    }
    return nullptr;
}

std::string dialogItemText(Win* dialog, int itemId) {
    return winText(dialogItem(dialog, itemId));
}

bool setDialogItemText(Win* dialog, int itemId, std::string_view text) {
    return sendText(dialogItem(dialog, itemId), text);
}

namespace detail {

intptr_t dialogProc(Win* win, Msg& msg) {
    switch (msg.kind) {
        case MsgKind::Command: {
            DialogState* st = dialogOf(win);
            if (!st) return 0;
            bool handled = st->handler && st->handler->onCommand(win, msg.id, msg.code);
            if (!handled && (msg.id == 1 || msg.id == 2)) endDialog(win, msg.id);
            return 0;
        }
        case MsgKind::Close:
            // The window's close button cancels, as Escape does.
            sendCommand(win, 2, dialogItem(win, 2));
            return 0;
        default:
            return defProc(win, msg);
    }
}

}  // namespace detail

namespace test {

void respond(Responder responder) {
    if (ModalShared* m = shared()) m->responders.push_back(std::move(responder));
}

int pendingResponders() {
    ModalShared* m = shared();
    return m ? int(m->responders.size()) : 0;
}

void clearResponders() {
    if (ModalShared* m = shared()) m->responders.clear();
}

void requireResponders(bool required) {
    if (ModalShared* m = shared()) m->required = required;
}

void onUnanswered(std::function<void(const std::string&)> report) {
    if (ModalShared* m = shared()) m->unanswered = std::move(report);
}

Responder answerPath(std::string path, int filterIndex) {
    return [path = std::move(path), filterIndex](const ModalRequest& r) {
        if (!r.answer) {
            std::fprintf(stderr, "a path was given to dialog %d, which is no chooser\n", r.dialogId);
            return;
        }
        r.answer->how = ChooserAnswer::How::Path;
        r.answer->path = path;
        r.answer->filterIndex = filterIndex;
    };
}

Responder answerCancel() {
    return [](const ModalRequest& r) {
        if (r.answer) {
            r.answer->how = ChooserAnswer::How::Cancel;
        } else if (r.dialog) {
            endDialog(r.dialog, 2);
        }
    };
}

Responder answerColor(Rgb color) {
    return [color](const ModalRequest& r) {
        if (!r.answer) {
            std::fprintf(stderr, "a colour was given to dialog %d, which is no chooser\n",
                         r.dialogId);
            return;
        }
        r.answer->how = ChooserAnswer::How::Color;
        r.answer->color = color;
    };
}

}  // namespace test

namespace detail {

bool takeResponder(test::Responder& out) {
    ModalShared* m = shared();
    if (!m || m->responders.empty()) return false;
    out = std::move(m->responders.front());
    m->responders.pop_front();
    return true;
}

bool respondersRequired() {
    ModalShared* m = shared();
    return m && m->required;
}

void reportUnanswered(const std::string& what) {
    if (ModalShared* m = shared()) report(*m, what);
}

bool offerToResponder(const test::ModalRequest& request, const std::string& what) {
    if (!respondersRequired()) return true;
    test::Responder responder;
    if (!takeResponder(responder)) {
        reportUnanswered(what + " was shown with no responder to answer it");
        return false;
    }
    responder(request);
    return true;
}

}  // namespace detail

}  // namespace platform
