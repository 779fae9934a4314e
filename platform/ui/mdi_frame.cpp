// The frame of a document window: how it is drawn, where a press lands on it, and the gestures on
// it (moving by the caption, sizing by the border, the close box, maximising by a double click).

#include <algorithm>
#include <cstdlib>

#include "platform/draw/canvas.h"
#include "platform/draw/font.h"
#include "platform/ui/cursor.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/mdi.h"
#include "platform/ui/mdi_state.h"
#include "platform/ui/platform_ui.h"
#include "platform/ui/window.h"
#include "platform/ui/window_focus.h"

namespace platform::detail {

namespace {

// Which edges a border drag moves.
namespace FrameEdge {
inline constexpr unsigned Left = 1;
inline constexpr unsigned Top = 2;
inline constexpr unsigned Right = 4;
inline constexpr unsigned Bottom = 8;
}  // namespace FrameEdge

// Along an edge this far from a corner, the drag moves both edges of the corner.
constexpr int kFrameCornerGrab = 16;
// A document window is never sized smaller than its caption with the close box and some title.
constexpr int kFrameMinWidth = 100;
constexpr int kFrameMinHeight = kMdiCaptionHeight + 2 * kMdiBorder;

constexpr Rgb kFrameFace{212, 208, 200};
constexpr Rgb kFrameOutline{96, 96, 96};
constexpr Rgb kActiveCaption{46, 92, 160};
constexpr Rgb kInactiveCaption{150, 150, 150};
constexpr Rgb kActiveCaptionText{255, 255, 255};
constexpr Rgb kInactiveCaptionText{228, 228, 228};

Rect captionRect(int width) {
    return {kMdiBorder, kMdiBorder, width - kMdiBorder, kMdiBorder + kMdiCaptionHeight};
}

Rect closeBoxRect(int width) {
    const int side = kMdiCaptionHeight - 4;
    int right = width - kMdiBorder - 2;
    return {right - side, kMdiBorder + 2, right, kMdiBorder + 2 + side};
}

Font captionFont() {
    Font f;
    f.face = "MS Sans Serif";
    f.px = 13;
    f.weight = 700;
    return f;
}

Rect sizedRect(const MdiFrameDrag& drag, Point delta) {
    Rect r = drag.startRect;
    const Rect& s = drag.startRect;
    if (drag.edges & FrameEdge::Left) r.left = std::min(s.left + delta.x, s.right - kFrameMinWidth);
    if (drag.edges & FrameEdge::Right) {
        r.right = std::max(s.right + delta.x, s.left + kFrameMinWidth);
    }
    if (drag.edges & FrameEdge::Top) r.top = std::min(s.top + delta.y, s.bottom - kFrameMinHeight);
    if (drag.edges & FrameEdge::Bottom) {
        r.bottom = std::max(s.bottom + delta.y, s.top + kFrameMinHeight);
    }
    return r;
}

// A press on the caption soon after the last one, near it, is its double click.
bool completesCaptionDoubleClick(MdiState& s, const Msg& msg) {
    if (msg.kind == MsgKind::LButtonDblClk) return true;
    const Options& o = options();
    return s.captionPressWin == msg.win && msg.time - s.captionPressTime <= o.doubleClickMs &&
           2 * std::abs(msg.screenPt.x - s.captionPressPt.x) <= o.doubleClickDistance &&
           2 * std::abs(msg.screenPt.y - s.captionPressPt.y) <= o.doubleClickDistance;
}

void startFrameDrag(MdiState& s, MdiFrameDrag::Kind kind, const Msg& msg, unsigned edges) {
    s.drag = {.kind = kind,
              .child = msg.win,
              .edges = edges,
              .startScreen = msg.screenPt,
              .startRect = winRect(msg.win)};
    setCapture(msg.win);
}

// Moves the gesture on; answers false when it has ended.
bool continueFrameDrag(MdiState& s, Msg& msg) {
    MdiFrameDrag drag = s.drag;
    if (!isWin(drag.child) || captureWin() != drag.child) {
        s.drag = {};  // the capture was taken away: the gesture is over
        return false;
    }
    Point delta = msg.screenPt - drag.startScreen;
    if (msg.kind == MsgKind::MouseMove) {
        if (drag.kind == MdiFrameDrag::Kind::Move)
            setRect(drag.child, drag.startRect.offset(delta));
        if (drag.kind == MdiFrameDrag::Kind::Size) setRect(drag.child, sizedRect(drag, delta));
        return true;
    }
    if (msg.kind == MsgKind::LButtonUp) {
        s.drag = {};
        releaseCapture();
        // The close box closes only when the button comes up on it.
        Point at = msg.screenPt - windowRect(drag.child).topLeft();
        unsigned edges = 0;
        if (drag.kind == MdiFrameDrag::Kind::CloseBox &&
            mdiFrameHit(drag.child, at, &edges) == FrameHit::CloseBox) {
            EventLoop::send(drag.child, MsgKind::Close);
        }
    }
    return true;
}

// The pointer over a border shows which way a drag would size the window.
Cursor frameCursor(FrameHit hit, unsigned edges) {
    if (hit != FrameHit::Border) return Cursor::of(StdCursor::Arrow);
    bool across = edges & (FrameEdge::Left | FrameEdge::Right);
    bool along = edges & (FrameEdge::Top | FrameEdge::Bottom);
    if (across && along) return Cursor::of(StdCursor::SizeAll);
    return Cursor::of(across ? StdCursor::SizeWE : StdCursor::SizeNS);
}

}  // namespace

FrameHit mdiFrameHit(Win* child, Point p, unsigned* edges) {
    *edges = 0;
    Rect r = winRect(child);
    const int w = r.width();
    const int h = r.height();
    Insets in = frameInsets(child);
    if (Rect{in.left, in.top, w - in.right, h - in.bottom}.contains(p)) return FrameHit::Client;
    if (closeBoxRect(w).contains(p)) return FrameHit::CloseBox;
    if (captionRect(w).contains(p)) return FrameHit::Caption;
    unsigned e = 0;
    if (p.x < kMdiBorder) e |= FrameEdge::Left;
    if (p.x >= w - kMdiBorder) e |= FrameEdge::Right;
    if (p.y < kMdiBorder) e |= FrameEdge::Top;
    if (p.y >= h - kMdiBorder) e |= FrameEdge::Bottom;
    if (e & (FrameEdge::Left | FrameEdge::Right)) {
        if (p.y < kFrameCornerGrab) e |= FrameEdge::Top;
        if (p.y >= h - kFrameCornerGrab) e |= FrameEdge::Bottom;
    }
    if (e & (FrameEdge::Top | FrameEdge::Bottom)) {
        if (p.x < kFrameCornerGrab) e |= FrameEdge::Left;
        if (p.x >= w - kFrameCornerGrab) e |= FrameEdge::Right;
    }
    *edges = e;
    return FrameHit::Border;
}

void paintMdiFrame(Win* child, Canvas& c) {
    Rect r = winRect(child);
    const int w = r.width();
    const int h = r.height();
    bool active = mdiActiveChild(mdiClientOf(child)) == child;

    // The canvas reaches only the frame, so the client area is left alone.
    c.fillRect({0, 0, w, h}, Brush::solid(kFrameFace));
    c.frameRect({0, 0, w, h}, Brush::solid(kFrameOutline));
    Rect caption = captionRect(w);
    c.fillRect(caption, Brush::solid(active ? kActiveCaption : kInactiveCaption));

    Rect box = closeBoxRect(w);
    c.setFont(captionFont());
    c.setTextColor(active ? kActiveCaptionText : kInactiveCaptionText);
    c.setBackgroundMode(BackgroundMode::Transparent);
    c.drawText(winText(child), {caption.left + 4, caption.top, box.left - 4, caption.bottom},
               TextFormat::VCenter | TextFormat::SingleLine | TextFormat::EndEllipsis);

    c.fillRect(box, Brush::solid(kFrameFace));
    c.frameRect(box, Brush::solid(kFrameOutline));
    c.setPen(Pen::solid(1, kFrameOutline));
    for (int d = 0; d < 2; ++d) {
        c.line(box.left + 4 + d, box.top + 4, box.right - 4 + d, box.bottom - 4);
        c.line(box.left + 4 + d, box.bottom - 5, box.right - 4 + d, box.top + 3);
    }
}

bool mdiFrameTakesPointer(Msg& msg) {
    MdiState* s = mdiState();
    if (!s) return false;
    if (s->drag.kind != MdiFrameDrag::Kind::Idle && continueFrameDrag(*s, msg)) return true;

    Win* child = msg.win;
    if (!mdiClientOfChild(child)) return false;
    Insets in = frameInsets(child);
    Point at{msg.pt.x + in.left, msg.pt.y + in.top};
    unsigned edges = 0;
    FrameHit hit = mdiFrameHit(child, at, &edges);
    if (hit == FrameHit::Client) return false;
    if (msg.kind == MsgKind::MouseMove) {
        setCursor(mdiIsMaximized(child) ? Cursor::of(StdCursor::Arrow) : frameCursor(hit, edges));
    }
    if (msg.kind != MsgKind::LButtonDown && msg.kind != MsgKind::LButtonDblClk) return true;

    switch (hit) {
        case FrameHit::Caption:
            if (completesCaptionDoubleClick(*s, msg)) {
                s->captionPressWin = nullptr;
                mdiToggleMaximized(child);
                return true;
            }
            s->captionPressWin = child;
            s->captionPressTime = msg.time;
            s->captionPressPt = msg.screenPt;
            if (!mdiIsMaximized(child)) startFrameDrag(*s, MdiFrameDrag::Kind::Move, msg, 0);
            break;
        case FrameHit::CloseBox:
            startFrameDrag(*s, MdiFrameDrag::Kind::CloseBox, msg, 0);
            break;
        case FrameHit::Border:
            if (!mdiIsMaximized(child)) startFrameDrag(*s, MdiFrameDrag::Kind::Size, msg, edges);
            break;
        case FrameHit::Client:
            break;
    }
    return true;
}

}  // namespace platform::detail
