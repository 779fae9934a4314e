// The "EDIT" control: editing, caret and selection, scrolling, drawing and the clipboard keys.

#include "platform/ui/edit_control.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "platform/ui/clipboard.h"
#include "platform/ui/controls.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/input.h"
#include "platform/ui/key.h"
#include "platform/ui/paint.h"
#include "platform/ui/ui_state.h"
#include "platform/ui/window.h"
#include "platform/ui/window_focus.h"
#include "platform/ui/window_geometry.h"
#include "platform/utf8.h"

namespace platform {

namespace {

constexpr Rgb kFieldFace{255, 255, 255};
constexpr Rgb kInactiveFace{240, 240, 240};
constexpr Rgb kEditInk{0, 0, 0};
constexpr Rgb kEditGreyInk{109, 109, 109};
constexpr Rgb kHighlight{0, 120, 215};
constexpr Rgb kHighlightInk{255, 255, 255};
constexpr int kPadding = 1;  // between the edge and the text

struct EditState {
    Font font = defaultControlFont();
    int caret = 0;   // byte offset, on a character boundary
    int anchor = 0;  // the selection's other end
    int scrollX = 0;
    int firstLine = 0;
    int limit = kDefaultEditLimit;
    bool selecting = false;  // the left button is down in the field
};

struct Line {
    int start;
    int end;  // before the line break
};

EditState* stateOf(Win* win) {
    detail::WinRec* r = detail::rec(win);
    if (!r || r->cls->spec.proc != &detail::editProc) return nullptr;
    if (!r->classData) r->classData = std::make_shared<EditState>();
    return static_cast<EditState*>(r->classData.get());
}

bool hasStyle(Win* win, uint32_t style) {
    return (winControlStyles(win) & style) != 0;
}

bool isMultiline(Win* win) {
    return hasStyle(win, EditStyle::Multiline);
}

// Where the text may be drawn, in client coordinates.
Rect textArea(Win* win) {
    int inset = (hasStyle(win, ControlStyle::ClientEdge) ? 2 : 0) + kPadding;
    Rect c = clientRect(win);
    return {c.left + inset, c.top + inset, std::max(c.left + inset, c.right - inset),
            std::max(c.top + inset, c.bottom - inset)};
}

int lineHeight(const EditState& s) {
    return std::max(1, fontMetrics(s.font).height);
}

std::vector<Line> splitLines(const std::string& text, bool multiline) {
    std::vector<Line> lines;
    if (!multiline) {
        lines.push_back({0, int(text.size())});
        return lines;
    }
    int start = 0;
    for (int i = 0; i < int(text.size()); ++i) {
        if (text[i] == '\n') {
            int end = (i > start && text[i - 1] == '\r') ? i - 1 : i;
            lines.push_back({start, end});
            start = i + 1;
        }
    }
    lines.push_back({start, int(text.size())});
    return lines;
}

int lineOf(const std::vector<Line>& lines, int pos) {
    for (int i = int(lines.size()) - 1; i > 0; --i) {
        if (pos >= lines[i].start) return i;
    }
    return 0;
}

int widthOf(const EditState& s, const std::string& text, int from, int to) {
    if (to <= from) return 0;
    return textExtent(s.font, std::string_view(text).substr(from, to - from)).width;
}

// Character boundaries from `from` to `to`, both included.
std::vector<int> boundaries(const std::string& text, int from, int to) {
    std::vector<int> out{from};
    int i = from;
    while (i < to) {
        char32_t c = 0;
        i += int(utf8Decode(text, size_t(i), c));
        out.push_back(std::min(i, to));
    }
    return out;
}

int nextBoundary(const std::string& text, int pos) {
    if (pos >= int(text.size())) return int(text.size());
    // A line break counts as one step.
    if (text[pos] == '\r' && pos + 1 < int(text.size()) && text[pos + 1] == '\n') return pos + 2;
    char32_t c = 0;
    return pos + int(utf8Decode(text, size_t(pos), c));
}

int previousBoundary(const std::string& text, int pos) {
    if (pos <= 0) return 0;
    if (text[pos - 1] == '\n' && pos >= 2 && text[pos - 2] == '\r') return pos - 2;
    int p = pos - 1;
    // Back over continuation bytes, as long as they form one character with their lead byte.
    while (p > 0 && (uint8_t(text[p]) & 0xC0) == 0x80 && pos - p < 4)
        --p;
    char32_t c = 0;
    if (p + int(utf8Decode(text, size_t(p), c)) != pos) return pos - 1;
    return p;
}

// A position moved onto a character boundary at or before it.
int snap(const std::string& text, int pos) {
    pos = std::clamp(pos, 0, int(text.size()));
    int at = 0;
    while (at < pos) {
        int next = nextBoundary(text, at);
        if (next > pos) break;
        at = next;
    }
    return at;
}

bool isWordChar(char c) {
    return !(c == ' ' || c == '\t' || c == '\r' || c == '\n');
}

int wordLeft(const std::string& text, int pos) {
    while (pos > 0 && !isWordChar(text[pos - 1]))
        pos = previousBoundary(text, pos);
    while (pos > 0 && isWordChar(text[pos - 1]))
        pos = previousBoundary(text, pos);
    return pos;
}

int wordRight(const std::string& text, int pos) {
    int n = int(text.size());
    while (pos < n && isWordChar(text[pos]))
        pos = nextBoundary(text, pos);
    while (pos < n && !isWordChar(text[pos]))
        pos = nextBoundary(text, pos);
    return pos;
}

// Left edge of the text of a line whose width is `width`, before scrolling.
int lineOrigin(Win* win, const Rect& area, int width) {
    if (width >= area.width()) return area.left;
    if (hasStyle(win, EditStyle::Right)) return area.right - width;
    if (hasStyle(win, EditStyle::Center)) return area.left + (area.width() - width) / 2;
    return area.left;
}

// The byte position nearest to x (client coordinates) on a line.
int hitInLine(Win* win, const EditState& s, const std::string& text, const Line& line, int x) {
    Rect area = textArea(win);
    int origin = lineOrigin(win, area, widthOf(s, text, line.start, line.end)) - s.scrollX;
    int target = x - origin;
    std::vector<int> b = boundaries(text, line.start, line.end);
    int lo = 0, hi = int(b.size()) - 1;
    // The first boundary at or past the target, then the nearer of it and the one before.
    while (lo < hi) {
        int mid = (lo + hi) / 2;
        if (widthOf(s, text, line.start, b[mid]) < target) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    if (lo > 0) {
        int after = widthOf(s, text, line.start, b[lo]);
        int before = widthOf(s, text, line.start, b[lo - 1]);
        if (target - before < after - target) return b[lo - 1];
    }
    return b[lo];
}

int hitTest(Win* win, const EditState& s, const std::string& text, Point pt) {
    std::vector<Line> lines = splitLines(text, isMultiline(win));
    int index = 0;
    if (lines.size() > 1) {
        Rect area = textArea(win);
        int dy = pt.y - area.top;
        int row = dy < 0 ? -1 : dy / lineHeight(s);
        index = std::clamp(s.firstLine + row, 0, int(lines.size()) - 1);
    }
    return hitInLine(win, s, text, lines[index], pt.x);
}

// Scrolls so that the caret can be seen.
void keepCaretVisible(Win* win, EditState& s, const std::string& text) {
    Rect area = textArea(win);
    std::vector<Line> lines = splitLines(text, isMultiline(win));
    int li = lineOf(lines, s.caret);
    const Line& line = lines[li];
    int lineWidth = widthOf(s, text, line.start, line.end);
    int caretX = widthOf(s, text, line.start, s.caret);
    int width = std::max(1, area.width());
    if (lineWidth < width && !isMultiline(win)) {
        s.scrollX = 0;
    } else if (caretX - s.scrollX >= width) {
        s.scrollX = caretX - width + 1;
    } else if (caretX < s.scrollX) {
        s.scrollX = std::max(0, caretX - width / 4);
    }
    if (isMultiline(win)) {
        int rows = std::max(1, area.height() / lineHeight(s));
        if (li < s.firstLine) s.firstLine = li;
        if (li >= s.firstLine + rows) s.firstLine = li - rows + 1;
    }
}

void changed(Win* win, EditState& s, const std::string& text) {
    keepCaretVisible(win, s, text);
    invalidate(win, nullptr, false);
}

void setCaret(Win* win, EditState& s, int pos, bool extend) {
    std::string text = winText(win);
    s.caret = snap(text, pos);
    if (!extend) s.anchor = s.caret;
    changed(win, s, text);
}

EditSelection orderedSelection(const EditState& s) {
    return {std::min(s.caret, s.anchor), std::max(s.caret, s.anchor)};
}

// Replaces the selection by `insert` (made valid, cut at the limit); false when nothing changed.
bool replaceSelection(Win* win, EditState& s, std::string_view insert) {
    if (hasStyle(win, EditStyle::ReadOnly)) return false;
    std::string text = winText(win);
    EditSelection sel = orderedSelection(s);
    std::string piece = toValidUtf8(insert);
    if (isMultiline(win)) {
        // Lone line feeds become the field's line breaks.
        std::string normal;
        for (size_t i = 0; i < piece.size(); ++i) {
            if (piece[i] == '\n' && (i == 0 || piece[i - 1] != '\r')) normal += '\r';
            normal += piece[i];
        }
        piece.swap(normal);
    } else {
        size_t lineEnd = piece.find_first_of("\r\n");
        if (lineEnd != std::string::npos) piece.resize(lineEnd);
    }
    int kept = int(text.size()) - (sel.end - sel.start);
    int room = std::max(0, s.limit - kept);
    piece.resize(utf8Truncate(piece, size_t(room)));
    if (piece.empty() && sel.start == sel.end) return false;
    text.replace(size_t(sel.start), size_t(sel.end - sel.start), piece);
    setWinText(win, text);
    s.caret = s.anchor = sel.start + int(piece.size());
    changed(win, s, text);
    return true;
}

std::string selectedText(Win* win, const EditState& s) {
    EditSelection sel = orderedSelection(s);
    return winText(win).substr(size_t(sel.start), size_t(sel.end - sel.start));
}

void copySelection(Win* win, const EditState& s) {
    std::string piece = selectedText(win, s);
    if (!piece.empty()) setClipboardText(piece);
}

void typeCharacter(Win* win, EditState& s, char32_t ch) {
    std::string text = winText(win);
    switch (ch) {
        case 1:  // Ctrl+A
            s.anchor = 0;
            s.caret = int(text.size());
            changed(win, s, text);
            return;
        case 3:  // Ctrl+C
            copySelection(win, s);
            return;
        case 24:  // Ctrl+X
            if (hasStyle(win, EditStyle::ReadOnly)) return;
            copySelection(win, s);
            replaceSelection(win, s, "");
            return;
        case 22:  // Ctrl+V
            replaceSelection(win, s, clipboardText());
            return;
        case 8:  // Backspace
            if (s.caret == s.anchor) s.anchor = previousBoundary(text, s.caret);
            replaceSelection(win, s, "");
            return;
        case 13:
            if (isMultiline(win)) replaceSelection(win, s, "\r\n");
            return;
        case 9:
            if (isMultiline(win)) replaceSelection(win, s, "\t");
            return;
        default:
            break;
    }
    if (ch < 32 || ch == 127) return;
    if (hasStyle(win, EditStyle::Number) && (ch < U'0' || ch > U'9')) return;
    std::string piece;
    utf8Append(piece, ch);
    replaceSelection(win, s, piece);
}

void keyDown(Win* win, EditState& s, const Msg& msg) {
    std::string text = winText(win);
    bool shift = (msg.mods & Mod::Shift) != 0;
    bool ctrl = (msg.mods & Mod::Ctrl) != 0;
    std::vector<Line> lines = splitLines(text, isMultiline(win));
    int li = lineOf(lines, s.caret);
    switch (msg.key) {
        case Key::Left:
            if (!shift && s.caret != s.anchor) {
                setCaret(win, s, orderedSelection(s).start, false);
            } else {
                setCaret(win, s, ctrl ? wordLeft(text, s.caret) : previousBoundary(text, s.caret),
                         shift);
            }
            break;
        case Key::Right:
            if (!shift && s.caret != s.anchor) {
                setCaret(win, s, orderedSelection(s).end, false);
            } else {
                setCaret(win, s, ctrl ? wordRight(text, s.caret) : nextBoundary(text, s.caret),
                         shift);
            }
            break;
        case Key::Home:
            setCaret(win, s, ctrl ? 0 : lines[li].start, shift);
            break;
        case Key::End:
            setCaret(win, s, ctrl ? int(text.size()) : lines[li].end, shift);
            break;
        case Key::Up:
        case Key::Down: {
            if (lines.size() < 2) break;
            int target = li + (msg.key == Key::Up ? -1 : 1);
            if (target < 0 || target >= int(lines.size())) break;
            Point at = editCaretPoint(win);
            setCaret(win, s, hitInLine(win, s, text, lines[target], at.x), shift);
            break;
        }
        case Key::Delete:
            if (shift) {
                copySelection(win, s);
            } else if (s.caret == s.anchor) {
                s.anchor = nextBoundary(text, s.caret);
            }
            replaceSelection(win, s, "");
            break;
        case Key::Insert:
            if (ctrl) copySelection(win, s);
            if (shift) replaceSelection(win, s, clipboardText());
            break;
        default:
            break;
    }
}

void drawEdge(Canvas& c, const Rect& r) {
    auto line = [&](Rgb color, int x0, int y0, int x1, int y1) {
        c.setPen(Pen::solid(1, color));
        c.line(x0, y0, x1, y1);
    };
    line({160, 160, 160}, r.left, r.bottom - 1, r.left, r.top);
    line({160, 160, 160}, r.left, r.top, r.right, r.top);
    line({105, 105, 105}, r.left + 1, r.bottom - 2, r.left + 1, r.top + 1);
    line({105, 105, 105}, r.left + 1, r.top + 1, r.right - 1, r.top + 1);
    line({255, 255, 255}, r.left, r.bottom - 1, r.right, r.bottom - 1);
    line({255, 255, 255}, r.right - 1, r.bottom - 1, r.right - 1, r.top - 1);
    line({227, 227, 227}, r.left + 1, r.bottom - 2, r.right - 1, r.bottom - 2);
    line({227, 227, 227}, r.right - 2, r.bottom - 2, r.right - 2, r.top);
}

void paint(Win* win, EditState& s) {
    PaintSession session = beginPaint(win);
    Canvas& c = session.canvas;
    std::string text = winText(win);
    bool enabled = acceptsInput(win);
    bool editable = enabled && !hasStyle(win, EditStyle::ReadOnly);
    Rect client = clientRect(win);
    c.fillRect(client, Brush::solid(editable ? kFieldFace : kInactiveFace));
    if (hasStyle(win, ControlStyle::ClientEdge)) drawEdge(c, client);

    Rect area = textArea(win);
    int saved = c.save();
    c.intersectClip(area);
    c.setFont(s.font);
    c.setBackgroundMode(BackgroundMode::Transparent);
    int height = lineHeight(s);
    std::vector<Line> lines = splitLines(text, isMultiline(win));
    EditSelection sel = orderedSelection(s);
    bool focused = focusWin() == win;
    // Windows show their selection only while they have the focus, as edit fields always did.
    bool showSelection = focused && sel.start != sel.end;
    for (int i = s.firstLine; i < int(lines.size()); ++i) {
        int top = area.top + (i - s.firstLine) * height;
        if (top >= area.bottom) break;
        const Line& line = lines[i];
        std::string_view shown = std::string_view(text).substr(line.start, line.end - line.start);
        int origin = lineOrigin(win, area, widthOf(s, text, line.start, line.end)) - s.scrollX;
        unsigned format = TextFormat::SingleLine | TextFormat::NoClip;
        c.setTextColor(enabled ? kEditInk : kEditGreyInk);
        c.drawText(shown, {origin, top, origin + 32767, top + height}, format);
        int a = std::max(sel.start, line.start);
        int b = std::min(sel.end, line.end);
        bool breakSelected = sel.end > line.end && sel.start <= line.end && i + 1 < int(lines.size());
        if (showSelection && (a < b || breakSelected)) {
            int x0 = origin + widthOf(s, text, line.start, a);
            int x1 = origin + widthOf(s, text, line.start, std::max(a, b));
            if (breakSelected) x1 += std::max(2, charAdvance(s.font, U' '));
            c.fillRect({x0, top, x1, top + height}, Brush::solid(kHighlight));
            c.setTextColor(kHighlightInk);
            c.drawText(std::string_view(text).substr(a, std::max(0, b - a)),
                       {x0, top, x0 + 32767, top + height}, format);
        }
    }
    if (focused && enabled) {
        Point at = editCaretPoint(win);
        c.fillRect({at.x, at.y, at.x + 1, at.y + height}, Brush::solid(kEditInk));
    }
    c.restore(saved);
    endPaint(session);
}

}  // namespace

EditSelection editSelection(Win* edit) {
    EditState* s = stateOf(edit);
    return s ? orderedSelection(*s) : EditSelection{};
}

int editCaret(Win* edit) {
    EditState* s = stateOf(edit);
    return s ? s->caret : 0;
}

bool setEditSelection(Win* edit, int start, int end) {
    if (!stateOf(edit)) return false;
    Msg m{.kind = MsgKind::EditSetSel, .value = start, .param = end};
    EventLoop::send(edit, m);
    return true;
}

bool setEditLimit(Win* edit, int bytes) {
    EditState* s = stateOf(edit);
    if (!s) return false;
    s->limit = bytes > 0 ? bytes : kDefaultEditLimit;
    return true;
}

int editLimit(Win* edit) {
    EditState* s = stateOf(edit);
    return s ? s->limit : 0;
}

int editScrollX(Win* edit) {
    EditState* s = stateOf(edit);
    return s ? s->scrollX : 0;
}

int editFirstLine(Win* edit) {
    EditState* s = stateOf(edit);
    return s ? s->firstLine : 0;
}

Point editCaretPoint(Win* edit) {
    EditState* s = stateOf(edit);
    if (!s) return {};
    std::string text = winText(edit);
    Rect area = textArea(edit);
    std::vector<Line> lines = splitLines(text, isMultiline(edit));
    int li = lineOf(lines, s->caret);
    const Line& line = lines[li];
    int origin = lineOrigin(edit, area, widthOf(*s, text, line.start, line.end)) - s->scrollX;
    return {origin + widthOf(*s, text, line.start, std::min(s->caret, line.end)),
            area.top + (li - s->firstLine) * lineHeight(*s)};
}

namespace detail {

intptr_t editProc(Win* win, Msg& msg) {
    EditState* s = stateOf(win);
    if (!s) return defProc(win, msg);
    switch (msg.kind) {
        case MsgKind::Paint:
            paint(win, *s);
            return 0;
        case MsgKind::EraseBkgnd:
            return 1;  // the paint fills everything
        case MsgKind::SetText: {
            auto* text = static_cast<const std::string*>(msg.data);
            setWinText(win, toValidUtf8(text ? *text : std::string()));
            s->caret = s->anchor = s->scrollX = s->firstLine = 0;
            invalidate(win, nullptr, false);
            return 1;
        }
        case MsgKind::SetFont:
            if (msg.data) s->font = *static_cast<const Font*>(msg.data);
            invalidate(win, nullptr, false);
            return 0;
        case MsgKind::EditSetSel: {
            std::string text = winText(win);
            if (msg.value < 0) {
                s->anchor = s->caret;
            } else {
                s->anchor = snap(text, msg.value);
                s->caret = msg.param < 0 ? int(text.size()) : snap(text, int(msg.param));
            }
            changed(win, *s, text);
            return 0;
        }
        case MsgKind::SetFocus:
        case MsgKind::KillFocus:
        case MsgKind::Enable:
            invalidate(win, nullptr, false);
            return 0;
        case MsgKind::LButtonDown:
        case MsgKind::LButtonDblClk: {
            if (focusWin() != win) setFocus(win);
            if (!isWin(win)) return 0;
            s = stateOf(win);
            std::string text = winText(win);
            int pos = hitTest(win, *s, text, msg.pt);
            if (msg.kind == MsgKind::LButtonDblClk) {
                s->anchor = isWordChar(pos < int(text.size()) ? text[pos] : ' ')
                                ? wordLeft(text, nextBoundary(text, pos))
                                : pos;
                s->caret = wordRight(text, pos);
                // The word without the blanks after it.
                while (s->caret > s->anchor && !isWordChar(text[s->caret - 1]))
                    s->caret = previousBoundary(text, s->caret);
                changed(win, *s, text);
                return 0;
            }
            setCaret(win, *s, pos, (msg.mods & Mod::Shift) != 0);
            s->selecting = true;
            setCapture(win);
            return 0;
        }
        case MsgKind::MouseMove:
            if (s->selecting && captureWin() == win) {
                std::string text = winText(win);
                setCaret(win, *s, hitTest(win, *s, text, msg.pt), true);
            }
            return 0;
        case MsgKind::LButtonUp:
            if (s->selecting) {
                s->selecting = false;
                if (captureWin() == win) releaseCapture();
            }
            return 0;
        case MsgKind::CaptureChanged:
            s->selecting = false;
            return 0;
        case MsgKind::KeyDown:
            keyDown(win, *s, msg);
            return 0;
        case MsgKind::Char:
            typeCharacter(win, *s, msg.ch);
            return 0;
        case MsgKind::ImeResult: {
            // Through the window's own procedure again, so that a subclass filters it as typing.
            Msg typed = msg;
            typed.kind = MsgKind::Char;
            return callProc(winProc(win), win, typed);
        }
        default:
            return defProc(win, msg);
    }
}

}  // namespace detail

}  // namespace platform
