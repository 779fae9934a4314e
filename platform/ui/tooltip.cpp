// Tool tips: hover tracking on the routed input, the delays on the loop's timers, and drawing.

#include "platform/ui/tooltip.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/draw/font.h"
#include "platform/ui/controls.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/paint.h"
#include "platform/ui/platform_ui.h"
#include "platform/ui/ui_state.h"
#include "platform/ui/window.h"
#include "platform/ui/window_geometry.h"
#include "platform/utf8.h"

namespace platform {

namespace {

constexpr Rgb kTipFace{255, 255, 225};
constexpr Rgb kTipEdge{118, 118, 118};
constexpr Rgb kInk{0, 0, 0};
constexpr int kPadX = 4;
constexpr int kPadY = 2;
constexpr int kBelowPointer = 20;  // the tip shows under the pointer's shape

struct TipState {
    Win* tool = nullptr;
    Rect area;
    std::string text;
    TooltipOptions options;
    int waitTimer = 0;  // the initial delay runs
    int popTimer = 0;   // the tip shows and will go
    bool resting = false;  // shown or popped: nothing more until the pointer leaves the area
};

struct TipList {
    std::vector<Win*> tips;
};

TipList* tipList() {
    detail::UiState* s = detail::state();
    if (!s) return nullptr;
    if (!s->tooltips) s->tooltips = std::make_shared<TipList>();
    return static_cast<TipList*>(s->tooltips.get());
}

TipState* tipOf(Win* win) {
    detail::WinRec* r = detail::rec(win);
    if (!r || r->cls->spec.proc != &detail::tooltipProc || !r->classData) return nullptr;
    return static_cast<TipState*>(r->classData.get());
}

Font tipFont() {
    return defaultControlFont();
}

void stopTimer(int& id) {
    if (id) EventLoop::killTimer(nullptr, id);
    id = 0;
}

void hideTip(Win* tip, TipState& t) {
    stopTimer(t.waitTimer);
    stopTimer(t.popTimer);
    if (isVisible(tip)) showWin(tip, false);
}

bool pointerInArea(const TipState& t, Point screenPt, Win* under) {
    return under == t.tool && t.area.contains(mapPoint(nullptr, t.tool, screenPt));
}

void showTip(Win* tip, TipState& t, Point pointer) {
    Font font = tipFont();
    int wrap = t.options.maxWidth > 0 ? t.options.maxWidth : 1 << 20;
    Size text = measureText(font, t.text, wrap, t.options.maxWidth > 0 ? unsigned(TextFormat::WordBreak) : 0u);
    Size size{text.width + 2 * kPadX + 2, text.height + 2 * kPadY + 2};
    Size screen = screenSize();
    int x = std::clamp(pointer.x, 0, std::max(0, screen.width - size.width));
    int y = pointer.y + kBelowPointer;
    if (y + size.height > screen.height) y = std::max(0, pointer.y - size.height - 2);
    setRect(tip, Rect::fromXYWH(x, y, size.width, size.height));
    raiseWin(tip);
    showWin(tip, true);
    invalidate(tip);
    t.resting = true;
    t.popTimer = EventLoop::setTimer(nullptr, 0, t.options.autopopMs,
                                     [tip](Win*, int, uint32_t) {
                                         if (TipState* s = tipOf(tip)) hideTip(tip, *s);
                                     });
}

void startWaiting(Win* tip, TipState& t) {
    t.waitTimer = EventLoop::setTimer(
        nullptr, t.waitTimer, t.options.initialMs, [tip](Win*, int, uint32_t) {
            TipState* s = tipOf(tip);
            if (!s) return;
            stopTimer(s->waitTimer);
            Point pointer = cursorPos();
            if (pointerInArea(*s, pointer, winAt(pointer))) showTip(tip, *s, pointer);
        });
}

void paintTip(Win* tip, TipState& t) {
    PaintSession session = beginPaint(tip);
    Canvas& c = session.canvas;
    Rect r = clientRect(tip);
    c.fillRect(r, Brush::solid(kTipFace));
    c.frameRect(r, Brush::solid(kTipEdge));
    c.setFont(tipFont());
    c.setTextColor(kInk);
    c.setBackgroundMode(BackgroundMode::Transparent);
    unsigned format = t.options.maxWidth > 0 ? TextFormat::WordBreak : 0u;
    c.drawText(t.text, {r.left + 1 + kPadX, r.top + 1 + kPadY, r.right - 1 - kPadX, r.bottom - 1},
               format);
    endPaint(session);
}

}  // namespace

Win* attachTooltip(Win* tool, const Rect& area, std::string_view text,
                   const TooltipOptions& options) {
    TipList* list = tipList();
    if (!list || !isWin(tool)) return nullptr;
    WinSpec spec;
    spec.className = kTooltipClass;
    spec.kind = WinKind::Popup;
    spec.styles = WinStyle::TopMost;
    spec.parent = topLevelOf(tool);
    Win* tip = createWin(spec);
    if (!tip) return nullptr;
    auto t = std::make_shared<TipState>();
    t->tool = tool;
    t->area = area;
    t->text = toValidUtf8(text);
    t->options = options;
    detail::rec(tip)->classData = t;
    list->tips.push_back(tip);
    return tip;
}

std::string tooltipText(Win* tip) {
    TipState* t = tipOf(tip);
    return t ? t->text : std::string();
}

Win* tooltipTool(Win* tip) {
    TipState* t = tipOf(tip);
    return t ? t->tool : nullptr;
}

bool isTooltip(Win* win) {
    return tipOf(win) != nullptr;
}

namespace detail {

void tooltipsSeeInput(const InputEvent& e, Win* under) {
    TipList* list = tipList();
    if (!list || list->tips.empty()) return;
    std::erase_if(list->tips, [](Win* tip) { return !tipOf(tip); });
    std::vector<Win*> tips = list->tips;
    for (Win* tip : tips) {
        TipState* t = tipOf(tip);
        if (!t) continue;
        switch (e.kind) {
            case InputKind::PointerMove:
                if (!pointerInArea(*t, e.screenPt, under)) {
                    hideTip(tip, *t);
                    t->resting = false;
                } else if (!t->resting) {
                    startWaiting(tip, *t);  // each move starts the wait again
                }
                break;
            case InputKind::ButtonDown:
            case InputKind::Wheel:
            case InputKind::HWheel:
            case InputKind::KeyDown:
            case InputKind::Text:
                hideTip(tip, *t);
                t->resting = true;
                break;
            default:
                break;
        }
    }
}

intptr_t tooltipProc(Win* win, Msg& msg) {
    TipState* t = tipOf(win);
    if (!t) return defProc(win, msg);
    switch (msg.kind) {
        case MsgKind::Paint:
            paintTip(win, *t);
            return 0;
        case MsgKind::EraseBkgnd:
            return 1;
        case MsgKind::Destroy:
            stopTimer(t->waitTimer);
            stopTimer(t->popTimer);
            return 0;
        default:
            return defProc(win, msg);
    }
}

}  // namespace detail

}  // namespace platform
