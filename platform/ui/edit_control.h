#pragma once
// The "EDIT" control: one line (or, with EditStyle::Multiline, several lines separated by "\r\n")
// of UTF-8 text with a caret, a selection, horizontal (and vertical) scrolling with the caret,
// alignment, the clipboard keys Ctrl+C, Ctrl+X, Ctrl+V and Ctrl+A, and characters from the input
// method. The text is the window's text (winText); sendText replaces it.
//
// Characters arrive as Char messages; an ImeResult is handed to the window's own procedure again
// as a Char, so that a subclassing procedure filters typed and composed text alike. Pasted and
// stored text is made valid UTF-8 (stray bytes read as Windows-1252), a single-line field keeps
// only the first line of a paste, and typing or pasting stops at the field's limit, cut at a
// character boundary.

#include <string>

#include "platform/draw/font.h"
#include "platform/ui/msg.h"

namespace platform {

struct EditSelection {
    int start = 0;  // bytes; start == end: no selection, the caret at end
    int end = 0;
};

inline constexpr int kDefaultEditLimit = 32767;  // bytes

// The selection (ordered); the caret stands at its moving end.
EditSelection editSelection(Win* edit);
int editCaret(Win* edit);
// Sends EditSetSel: start -1 removes the selection; end -1 selects to the end.
bool setEditSelection(Win* edit, int start, int end);
// The longest text the user can type or paste, in bytes (text given with sendText is not cut).
bool setEditLimit(Win* edit, int bytes);
int editLimit(Win* edit);
// How far the text is scrolled: pixels to the left, lines up.
int editScrollX(Win* edit);
int editFirstLine(Win* edit);
// The caret's position in the field's client coordinates (top of the caret line).
Point editCaretPoint(Win* edit);

}  // namespace platform

namespace platform::detail {
intptr_t editProc(Win* win, Msg& msg);
}
