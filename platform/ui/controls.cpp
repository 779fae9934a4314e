// The "BUTTON" and "STATIC" controls, and the registration of every predefined class.

#include "platform/ui/controls.h"

#include <memory>

#include "platform/ui/dialog.h"
#include "platform/ui/edit_control.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/input.h"
#include "platform/ui/key.h"
#include "platform/ui/paint.h"
#include "platform/ui/tooltip.h"
#include "platform/ui/ui_state.h"
#include "platform/ui/window.h"
#include "platform/ui/window_focus.h"
#include "platform/ui/window_geometry.h"

namespace platform {

namespace {

constexpr Rgb kDialogFace{240, 240, 240};
constexpr Rgb kButtonFace{225, 225, 225};
constexpr Rgb kButtonFacePressed{204, 228, 247};
constexpr Rgb kButtonEdge{173, 173, 173};
constexpr Rgb kDefaultEdge{0, 120, 215};
constexpr Rgb kInk{0, 0, 0};
constexpr Rgb kGreyInk{160, 160, 160};
constexpr int kBoxSize = 13;

struct ButtonState {
    Font font = defaultControlFont();
    bool pressed = false;  // the left button went down on it and is still down
    bool inside = false;   // ... and the pointer is over it
    bool checked = false;
};

struct StaticState {
    Font font = defaultControlFont();
};

intptr_t buttonProc(Win* win, Msg& msg);
intptr_t staticProc(Win* win, Msg& msg);

template <typename State>
State* classState(Win* win, WinProc proc) {
    detail::WinRec* r = detail::rec(win);
    if (!r || r->cls->spec.proc != proc) return nullptr;
    if (!r->classData) r->classData = std::make_shared<State>();
    return static_cast<State*>(r->classData.get());
}

ButtonState* buttonOf(Win* win) {
    return classState<ButtonState>(win, &buttonProc);
}

uint32_t buttonKind(Win* win) {
    return winControlStyles(win) & ButtonStyle::KindMask;
}

bool isCheckKind(uint32_t kind) {
    return kind == ButtonStyle::Check || kind == ButtonStyle::Radio;
}

void drawPush(Canvas& c, Win* win, const ButtonState& s, bool enabled) {
    Rect r = clientRect(win);
    bool down = s.pressed && s.inside;
    bool isDefault = buttonKind(win) == ButtonStyle::DefPush;
    c.fillRect(r, Brush::solid(down ? kButtonFacePressed : kButtonFace));
    c.frameRect(r, Brush::solid(isDefault || down ? kDefaultEdge : kButtonEdge));
    if (isDefault) c.frameRect({r.left + 1, r.top + 1, r.right - 1, r.bottom - 1},
                               Brush::solid(kDefaultEdge));
    c.setTextColor(enabled ? kInk : kGreyInk);
    c.drawText(winText(win), r,
               TextFormat::Center | TextFormat::VCenter | TextFormat::SingleLine);
    if (focusWin() == win) c.focusRect({r.left + 3, r.top + 3, r.right - 3, r.bottom - 3});
}

void drawCheck(Canvas& c, Win* win, const ButtonState& s, bool enabled) {
    Rect r = clientRect(win);
    c.fillRect(r, Brush::solid(kDialogFace));
    int top = r.top + (r.height() - kBoxSize) / 2;
    Rect box{r.left, top, r.left + kBoxSize, top + kBoxSize};
    bool down = s.pressed && s.inside;
    Rgb face = !enabled ? kDialogFace : down ? kButtonFacePressed : Rgb{255, 255, 255};
    if (buttonKind(win) == ButtonStyle::Radio) {
        c.setPen(Pen::solid(1, {51, 51, 51}));
        c.setBrush(Brush::solid(face));
        c.ellipse(box);
        if (s.checked) {
            c.setPen(Pen::none());
            c.setBrush(Brush::solid(kInk));
            c.ellipse({box.left + 4, box.top + 4, box.right - 3, box.bottom - 3});
        }
    } else {
        c.fillRect(box, Brush::solid(face));
        c.frameRect(box, Brush::solid({51, 51, 51}));
        if (s.checked) {
            Point tick[] = {{box.left + 3, box.top + 6}, {box.left + 5, box.top + 9},
                            {box.left + 10, box.top + 3}};
            c.setPen(Pen::solid(2, kInk));
            c.polyline(tick);
        }
    }
    Rect label{box.right + 4, r.top, r.right, r.bottom};
    c.setTextColor(enabled ? kInk : kGreyInk);
    c.drawText(winText(win), label, TextFormat::VCenter | TextFormat::SingleLine);
    if (focusWin() == win) {
        Size text = c.textExtent(winText(win));
        int y = r.top + (r.height() - text.height) / 2;
        c.focusRect({label.left - 1, y - 1, label.left + text.width + 1, y + text.height + 1});
    }
}

void drawGroup(Canvas& c, Win* win) {
    Rect r = clientRect(win);
    int half = c.metrics().height / 2;
    c.frameRect({r.left, r.top + half, r.right, r.bottom}, Brush::solid({220, 220, 220}));
    std::string title = winText(win);
    if (title.empty()) return;
    Size t = c.textExtent(title);
    Rect label{r.left + 6, r.top, r.left + 10 + t.width, r.top + t.height};
    c.fillRect(label, Brush::solid(kDialogFace));
    c.setTextColor(kInk);
    c.drawText(title, {label.left + 2, label.top, label.right, label.bottom},
               TextFormat::SingleLine);
}

void paintButton(Win* win, ButtonState& s) {
    PaintSession session = beginPaint(win);
    Canvas& c = session.canvas;
    c.setFont(s.font);
    c.setBackgroundMode(BackgroundMode::Transparent);
    bool enabled = acceptsInput(win);
    uint32_t kind = buttonKind(win);
    if (kind == ButtonStyle::Group) {
        drawGroup(c, win);
    } else if (isCheckKind(kind)) {
        drawCheck(c, win, s, enabled);
    } else {
        drawPush(c, win, s, enabled);
    }
    endPaint(session);
}

// A radio button checks itself and unchecks the radio buttons beside it.
void checkRadio(Win* win) {
    for (Win* sibling : children(parentOf(win))) {
        if (sibling != win && winClassName(sibling) == kButtonClass &&
            buttonKind(sibling) == ButtonStyle::Radio) {
            setButtonChecked(sibling, false);
        }
    }
    setButtonChecked(win, true);
}

intptr_t buttonProc(Win* win, Msg& msg) {
    ButtonState* s = buttonOf(win);
    if (!s) return defProc(win, msg);
    bool takesInput = buttonKind(win) != ButtonStyle::Group;
    switch (msg.kind) {
        case MsgKind::Paint:
            paintButton(win, *s);
            return 0;
        case MsgKind::EraseBkgnd:
            return 1;
        case MsgKind::SetText:
            defProc(win, msg);
            invalidate(win, nullptr, false);
            return 1;
        case MsgKind::SetFont:
            if (msg.data) s->font = *static_cast<const Font*>(msg.data);
            invalidate(win, nullptr, false);
            return 0;
        case MsgKind::SetFocus:
        case MsgKind::KillFocus:
        case MsgKind::Enable:
            invalidate(win, nullptr, false);
            return 0;
        case MsgKind::LButtonDown:
        case MsgKind::LButtonDblClk:
            if (!takesInput) return 0;
            if (focusWin() != win) setFocus(win);
            if (!(s = buttonOf(win))) return 0;
            s->pressed = s->inside = true;
            setCapture(win);
            invalidate(win, nullptr, false);
            return 0;
        case MsgKind::MouseMove:
            if (s->pressed) {
                bool inside = clientRect(win).contains(msg.pt);
                if (inside != s->inside) {
                    s->inside = inside;
                    invalidate(win, nullptr, false);
                }
            }
            return 0;
        case MsgKind::LButtonUp: {
            if (!s->pressed) return 0;
            bool clicked = s->inside;
            s->pressed = s->inside = false;
            if (captureWin() == win) releaseCapture();
            invalidate(win, nullptr, false);
            if (clicked) clickButton(win);
            return 0;
        }
        case MsgKind::CaptureChanged:
            if (s->pressed) {
                s->pressed = s->inside = false;
                invalidate(win, nullptr, false);
            }
            return 0;
        case MsgKind::Char:
            if (takesInput && msg.ch == U' ') clickButton(win);
            return 0;
        default:
            return defProc(win, msg);
    }
}

intptr_t staticProc(Win* win, Msg& msg) {
    StaticState* s = classState<StaticState>(win, &staticProc);
    if (!s) return defProc(win, msg);
    switch (msg.kind) {
        case MsgKind::Paint: {
            PaintSession session = beginPaint(win);
            Canvas& c = session.canvas;
            c.setFont(s->font);
            c.setBackgroundMode(BackgroundMode::Transparent);
            c.setTextColor(acceptsInput(win) ? kInk : kGreyInk);
            unsigned format = TextFormat::WordBreak;
            uint32_t align = winControlStyles(win) & 3;
            if (align == StaticStyle::Center) format |= TextFormat::Center;
            if (align == StaticStyle::Right) format |= TextFormat::Right;
            c.drawText(winText(win), clientRect(win), format);
            endPaint(session);
            return 0;
        }
        case MsgKind::SetText:
            defProc(win, msg);
            invalidate(win);
            return 1;
        case MsgKind::SetFont:
            if (msg.data) s->font = *static_cast<const Font*>(msg.data);
            invalidate(win);
            return 0;
        default:
            return defProc(win, msg);
    }
}

}  // namespace

Font defaultControlFont() {
    Font f;
    f.face = "MS Sans Serif";
    f.px = 11;
    f.heightIsCell = false;
    return f;
}

bool buttonChecked(Win* button) {
    ButtonState* s = buttonOf(button);
    return s && s->checked;
}

void setButtonChecked(Win* button, bool checked) {
    ButtonState* s = buttonOf(button);
    if (!s || !isCheckKind(buttonKind(button)) || s->checked == checked) return;
    s->checked = checked;
    invalidate(button, nullptr, false);
}

bool clickButton(Win* button) {
    ButtonState* s = buttonOf(button);
    if (!s || !acceptsInput(button)) return false;
    uint32_t kind = buttonKind(button);
    if (kind == ButtonStyle::Group) return false;
    if (kind == ButtonStyle::Check) setButtonChecked(button, !s->checked);
    if (kind == ButtonStyle::Radio) checkRadio(button);
    Win* parent = parentOf(button);
    if (!parent) return true;
    Msg m{.kind = MsgKind::Command, .id = winId(button), .code = Notify::Clicked, .source = button};
    EventLoop::send(parent, m);
    return true;
}

namespace detail {

void registerControlClasses() {
    registerClass({.name = kEditClass,
                   .proc = &editProc,
                   .styles = ClassStyle::DoubleClicks,
                   .cursor = Cursor::of(StdCursor::IBeam)});
    registerClass({.name = kButtonClass, .proc = &buttonProc});
    registerClass({.name = kStaticClass, .proc = &staticProc, .background = kDialogFace});
    registerClass({.name = kTooltipClass, .proc = &tooltipProc, .styles = ClassStyle::NoClose});
    registerClass({.name = kDialogClass, .proc = &dialogProc, .background = kDialogFace});
}

}  // namespace detail

}  // namespace platform
