// The text editor control's keys: typing, deleting, caret moves by character, word, line and
// paragraph, extending the selection, attribute nudges and the clipboard.

#include <algorithm>
#include <cstdlib>

#include "app/commands/command_context_holder.h"
#include "app/commands/keymap.h"
#include "app/text/orvik_text_edit.h"
#include "toolkit/window/vq_keys.h"
#include "platform/fonts/screen_font.h"
#include "platform/ui/clipboard.h"
#include "platform/utf8.h"
#include "text/text_block.h"
#include "text/text_char.h"

namespace {

using namespace vqkeys;

bool isLetterKey(int key, char lower) {
    return key == lower || key == lower - 'a' + 'A';
}

}  // namespace

// The moves and edits of the keys, on the control's fields.
class OrvikTextEditKeys {
  public:
    explicit OrvikTextEditKeys(OrvikTextEdit& edit)
        : e(edit), block(*edit.textBlock_), count(block.getCharCount()) {}

    int activeEnd() const { return e.caretAtEnd_ ? e.caret_ + e.selectionSize_ : e.caret_; }

    int lineOf(int index) const {
        int line = 0;
        while (line + 1 < int(e.lines_.size()) && e.lines_[line + 1].start <= index) ++line;
        // A caret right after a return that ends the text stands on the empty last line.
        return line;
    }

    int lineEnd(int line) const {
        return line + 1 < int(e.lines_.size()) ? e.lines_[line + 1].start - 1 : count;
    }

    // Moves the active end to p: with Shift the selection grows or shrinks from its anchor.
    void moveTo(int p, bool extend) {
        p = std::clamp(p, 0, count);
        if (!extend) {
            e.caret_ = p;
            e.selectionSize_ = 0;
            e.caretAtEnd_ = true;
            return;
        }
        const int anchor = e.caretAtEnd_ ? e.caret_ : e.caret_ + e.selectionSize_;
        e.caret_ = std::min(anchor, p);
        e.selectionSize_ = std::abs(p - anchor);
        e.caretAtEnd_ = p >= anchor;
    }

    // The aligned x of the caret at an index, from the last layout.
    int xAt(int index) const {
        if (index < count) {
            const TextChar& c = *block.getChar(index);
            return int(c.CharPosX + e.maxWidth_ * 0.5 - 2.5);
        }
        if (count == 0) return e.lines_.empty() ? 0 : e.lines_[0].xOffset;
        const TextChar& last = *block.getChar(count - 1);
        if (last.Char == TextChar::kReturn) return e.lines_.back().xOffset;
        return int(last.CharPosX + e.maxWidth_ * 0.5 - 2.5 + last.CharWidth);
    }

    // The index on another line nearest to the x of the active end.
    int verticalTarget(bool up) const {
        const int from = activeEnd();
        const int line = lineOf(from);
        if (up && line == 0) return 0;
        if (!up && line + 1 >= int(e.lines_.size())) return count;
        const int target = up ? line - 1 : line + 1;
        const int y = e.lineBaselines_[size_t(target)] - 1;
        int index = textIndexAtPoint(block, e.lines_, xAt(from), y, false);
        // Not past the target line's own end (its return stays on it).
        return std::min(index, lineEnd(target));
    }

    // Page Up: the start of the paragraph the active end is in, or of the one before when it
    // stands at a paragraph's start already.
    int paragraphStart() const {
        const int p = activeEnd();
        if (p == 0) return 0;
        int start = 0;
        int end = 0;
        block.getParagraphRange(p - 1, start, end);
        return start;
    }

    // Page Down: the end (the return) of the paragraph the active end is in, or of the next one
    // when it stands on a return already.
    int paragraphEnd() const {
        int p = activeEnd();
        if (p < count && block.getChar(p)->Char == TextChar::kReturn) ++p;
        if (p >= count) return count;
        int start = 0;
        int end = count;
        block.getParagraphRange(p, start, end);
        return std::min(end, count);
    }

    void shiftLeft() {
        if (e.caretAtEnd_) {
            if (e.selectionSize_ > 0) {
                --e.selectionSize_;
            } else if (e.caret_ >= 1) {
                --e.caret_;
                e.selectionSize_ = 1;
                e.caretAtEnd_ = false;
            } else {
                e.caretAtEnd_ = false;
            }
        } else if (e.caret_ > 0) {
            --e.caret_;
            ++e.selectionSize_;
        }
    }

    void shiftRight() {
        if (e.caretAtEnd_) {
            if (e.caret_ + e.selectionSize_ < count) ++e.selectionSize_;
        } else if (e.selectionSize_ > 0) {
            ++e.caret_;
            --e.selectionSize_;
        } else {
            if (e.caret_ < count) e.selectionSize_ = 1;
            e.caretAtEnd_ = true;
        }
    }

    void left(bool shift) {
        if (shift) return shiftLeft();
        if (e.selectionSize_ == 0) e.caret_ = std::max(e.caret_ - 1, 0);
        e.selectionSize_ = 0;
        e.caretAtEnd_ = true;
    }

    void right(bool shift) {
        if (shift) return shiftRight();
        e.caret_ = e.selectionSize_ > 0 ? e.caret_ + e.selectionSize_
                                        : std::min(e.caret_ + 1, count);
        e.selectionSize_ = 0;
        e.caretAtEnd_ = true;
    }

    void backspace() {
        if (count == 0) return;
        e.pushUndoState(true);
        if (e.selectionSize_ > 0) {
            e.deleteSelection();
        } else if (e.caret_ > 0) {
            block.removeCharBefore(e.caret_);
            --e.caret_;
        }
        e.selectionSize_ = 0;
    }

    void forwardDelete() {
        if (count == 0) return;
        e.pushUndoState(true);
        if (e.selectionSize_ > 0)
            e.deleteSelection();
        else if (e.caret_ < count)
            block.removeChars(e.caret_, 1);
        e.selectionSize_ = 0;
    }

    void nudge(int key, bool ctrl) {
        if (key == kLeft || key == kRight) {
            const double step = (ctrl ? 100.0 : 20.0) * (key == kLeft ? -1 : 1);
            if (e.selectionSize_ > 0)
                e.setSpacing(e.getSelectionSpacing() + step);
            else
                e.setKerning(e.getSelectionKerning() + step);
            return;
        }
        const double step = (ctrl ? 10.0 : 2.0) * (key == kUp ? -1 : 1);
        e.setLeading(std::abs(e.getSelectionLeading()) + step);
    }

    // The keys that move the caret or edit; false for a key this does not handle.
    bool handle(int key, bool shift, bool alt, bool ctrl) {
        switch (key) {
            case kBackspace: backspace(); return true;
            case kDelete: forwardDelete(); return true;
            case kHome: moveTo(e.lines_[size_t(lineOf(activeEnd()))].start, shift); return true;
            case kEnd:
                if (count > 0) moveTo(lineEnd(lineOf(activeEnd())), shift);
                return true;
            case kPageUp:
                if (count > 0) moveTo(paragraphStart(), shift);
                return true;
            case kPageDown:
                if (count > 0) moveTo(paragraphEnd(), shift);
                return true;
            case kLeft: alt ? nudge(key, ctrl) : left(shift); return true;
            case kRight: alt ? nudge(key, ctrl) : right(shift); return true;
            case kUp: alt ? nudge(key, ctrl) : moveTo(verticalTarget(true), shift); return true;
            case kDown: alt ? nudge(key, ctrl) : moveTo(verticalTarget(false), shift); return true;
            default: return false;
        }
    }

  private:
    OrvikTextEdit& e;
    TextBlock& block;
    int count;
};

bool OrvikTextEdit::onKeyDown(vqEvent& event) {
    caretVisible_ = true;
    if (!textBlock_) return false;
    // The window's shortcuts first (OK, Cancel, the font list, the favourites): the keymap's
    // rows for the text window. What is left are the editor's own keys: typing, the caret's
    // moves, the attribute nudges, its clipboard and its undo.
    if (runBoundKey(commandContextOfWindow(this), KeyContext::textWindow, event, this))
        return false;
    const int key = event.keyCode();
    // The modifier as it was when the key was pressed, not as it is by the time it is handled.
    const bool ctrl = event.controlDown;
    ensureLayout();
    if (ctrl && isLetterKey(key, 'v')) {
        paste();
    } else if (ctrl && isLetterKey(key, 'c')) {
        copySelection();
    } else if (ctrl && isLetterKey(key, 'x')) {
        cutSelection();
    } else if (ctrl && isLetterKey(key, 'a')) {
        selectAll();
    } else if (ctrl && isLetterKey(key, 'z')) {
        undo();
    } else if (ctrl && isLetterKey(key, 'y')) {
        redo();
    } else if (OrvikTextEditKeys(*this).handle(key, event.shiftDown, event.altDown, ctrl)) {
    } else if (key == kReturn && !ctrl) {
        pushUndoState(true);
        insertCode(TextChar::kReturn, false);
    } else if (key >= 32 && key != kTabKey && !ctrl) {
        if (key == TextChar::kSpace) pushUndoState(true);
        insertCode(key, false);
    }
    // Tab and the other control characters change nothing but reach the common end.
    if (textBlock_->getCharCount() > 0) typingAttrFromCaret();
    // Laid out again by the paint this asks for, or by the next key if it comes first.
    layoutValid_ = false;
    requestRedraw();
    notifyChange(kTyped);
    return true;
}

// ------------------------------------------------------------------------------ typing

int OrvikTextEdit::referenceOrigIndex() const {
    const int count = textBlock_->getCharCount();
    if (count == 0) return -1;
    const int index = selectionSize_ > 0 ? caret_ : std::max(caret_ - 1, 0);
    return textBlock_->getChar(std::min(index, count - 1))->OrigIndex;
}

void OrvikTextEdit::deleteSelection() {
    if (selectionSize_ <= 0) return;
    textBlock_->removeChars(caret_, selectionSize_);
    selectionSize_ = 0;
}

void OrvikTextEdit::insertCode(int code, bool fromPaste) {
    const int reference = referenceOrigIndex();
    deleteSelection();
    // A return typed with Enter, and a character right after a return, start a run of their own
    // so that the new paragraph can take attributes of its own.
    const TextChar* before = textBlock_->getChar(caret_ - 1);
    const bool ownRecord = code == TextChar::kReturn
                               ? !fromPaste
                               : before && before->Char == TextChar::kReturn;
    TextChar* made = textBlock_->insertChar(caret_, code, currentAttr_, ownRecord);
    if (made) made->OrigIndex = reference < -1 ? reference : -100 - reference;
    ++caret_;
}

void OrvikTextEdit::insertText(const std::string& utf8) {
    size_t i = 0;
    while (i < utf8.size()) {
        char32_t code = 0;
        i += platform::utf8Decode(utf8, i, code);
        if (code == 0) break;
        if (code == U'\r' || code == U'\n') {
            insertCode(TextChar::kReturn, true);
            if (code == U'\r' && i < utf8.size() && utf8[i] == '\n') ++i;
        } else if (code > 0xFFFF) {
            insertCode(int(0xD800 + ((code - 0x10000) >> 10)), true);
            insertCode(int(0xDC00 + ((code - 0x10000) & 0x3FF)), true);
        } else {
            insertCode(int(code), true);
        }
    }
}

// ------------------------------------------------------------------------------ clipboard

namespace {

std::string utf8Of(const TextBlock& block, int start, int count) {
    std::string text;
    for (int i = start; i < start + count && i < block.getCharCount(); ++i) {
        const int unit = block.getChar(i)->Char;
        platform::utf8Append(text, unit == TextChar::kReturn
                                       ? U'\n'
                                       : char32_t(platform::fonts::unicodeOfWindows1252(unit)));
    }
    return text;
}

}  // namespace

void OrvikTextEdit::copyScrap(std::unique_ptr<TextBlock>& out, int& start, int& count) const {
    out.reset();
    if (!scrap_) return;
    out = makePrivateTextCopy(*scrap_);
    start = scrapStart_;
    count = scrapCount_;
}

void OrvikTextEdit::setScrap(const TextBlock& source, int start, int count) {
    scrap_ = makePrivateTextCopy(source);
    scrapStart_ = std::clamp(start, 0, source.getCharCount());
    scrapCount_ = std::clamp(count, 0, source.getCharCount() - scrapStart_);
    // While the system clipboard still holds this text, a paste takes the block with its
    // attributes.
    scrapClipboardText_ = utf8Of(source, scrapStart_, scrapCount_);
}

void OrvikTextEdit::copySelection() {
    if (!textBlock_) return;
    *scrap_ = *textBlock_;
    scrapStart_ = caret_;
    scrapCount_ = selectionSize_;
    if (selectionSize_ > 0) {
        scrapClipboardText_ = utf8Of(*textBlock_, caret_, selectionSize_);
        platform::setClipboardText(scrapClipboardText_);
    }
}

void OrvikTextEdit::cutSelection() {
    if (!textBlock_) return;
    pushUndoState(true);
    copySelection();
    deleteSelection();
}

void OrvikTextEdit::paste() {
    if (!textBlock_) return;
    pushUndoState(true);
    const std::string clipboard = platform::clipboardText();
    const bool fromScrap =
        scrapCount_ > 0 && (clipboard.empty() || clipboard == scrapClipboardText_);
    if (fromScrap) {
        const int reference = referenceOrigIndex();
        deleteSelection();
        for (int i = scrapStart_; i < scrapStart_ + scrapCount_; ++i) {
            const TextChar* character = scrap_->getChar(i);
            const TextAttr* attr = scrap_->getCharAttr(i);
            if (!character || !attr) continue;
            currentAttr_ = *attr;
            insertCode(character->Char, true);
            textBlock_->getChar(caret_ - 1)->OrigIndex = reference < -1 ? reference : -100 - reference;
        }
    } else if (!clipboard.empty()) {
        deleteSelection();
        insertText(clipboard);
    }
}
