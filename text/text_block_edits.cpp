// TextBlock: character edits that keep the attribute runs consistent, and the queries over
// characters, runs, words, paragraphs and lines.

#include <algorithm>
#include <memory>
#include <vector>

#include "core/change_notices.h"
#include "text/text_block.h"

// ------------------------------------------------------------------------------------- runs

TextAttr* TextBlock::getCharAttr(int index) const {
    const TextChar* character = getChar(index);
    return character ? getAttr(character->AttrIndex) : nullptr;
}

int TextBlock::effectiveRunIndex(int index) const {
    const TextChar* character = getChar(index);
    if (!character) return -1;
    if (character->Char == TextChar::kReturn && index + 1 < chars.count()) {
        return chars[index + 1]->AttrIndex;
    }
    return character->AttrIndex;
}

TextAttr* TextBlock::getDisplayAttr(int index) const {
    return getChar(index) ? getAttr(effectiveRunIndex(index)) : nullptr;
}

int TextBlock::indexOfAttr(const TextAttr* attr) const {
    for (int i = 0; i < attrs.count(); ++i) {
        if (attrs[i] == attr) return i;
    }
    return 0;
}

void TextBlock::pruneAttrs() {
    const int runs = attrs.count();
    if (runs == 0) return;
    std::vector<bool> used(size_t(runs), false);
    int seen = 0;
    for (const TextChar* character : chars) {
        const int index = character->AttrIndex;
        if (index >= 0 && index < runs && !used[size_t(index)]) {
            used[size_t(index)] = true;
            if (++seen == runs) return;  // every run is in use
        }
    }
    for (int run = runs - 1; run >= 0; --run) {
        if (used[size_t(run)]) continue;
        delete attrs[run];
        attrs.remove(run);
        for (TextChar* character : chars) {
            if (character->AttrIndex > run) --character->AttrIndex;
        }
    }
}

void TextBlock::isolateRange(int start, int count) {
    const int n = chars.count();
    if (count <= 0 || start < 0 || start >= n) return;
    const int end = std::min(n, start + count);

    // A run shared across the range's start: the range takes a copy of it.
    if (start > 0) {
        const int run = effectiveRunIndex(start - 1);
        if (run == effectiveRunIndex(start) && getAttr(run)) {
            const int copy = attrs.append(new TextAttr(*attrs[run]));
            for (int i = start; i < end; ++i) {
                if (chars[i]->AttrIndex == run) chars[i]->AttrIndex = copy;
            }
        }
    }
    // A run shared across the range's end: the characters after it take a copy of it.
    if (end < n) {
        const int run = effectiveRunIndex(end - 1);
        if (run == effectiveRunIndex(end) && getAttr(run)) {
            const int copy = attrs.append(new TextAttr(*attrs[run]));
            for (int i = end; i < n; ++i) {
                if (chars[i]->AttrIndex == run) chars[i]->AttrIndex = copy;
            }
        }
    }
}

// ------------------------------------------------------------------------------- characters

TextChar* TextBlock::insertChar(int index, int code, const TextAttr& attrsWanted,
                                bool forceNewRun) {
    index = std::clamp(index, 0, chars.count());
    // Owned here until the list holds it, so a run that cannot be added does not leak it.
    auto owned = std::make_unique<TextChar>(static_cast<uint16_t>(code));
    TextChar* character = owned.get();

    // The runs on either side of the insertion point; a return counts with the character after it.
    const int previousRun = index > 0 ? effectiveRunIndex(index - 1) : -1;
    const int nextRun = effectiveRunIndex(index);
    const TextAttr* previous = index > 0 ? getAttr(previousRun) : nullptr;
    const TextAttr* next = getAttr(nextRun);

    // A character joins the run a neighbour shows, which for a return is the run of the
    // character after it: the index taken must be the run compared, or the character would get
    // the return's own attributes (right after a paragraph return) while it was matched to others.
    bool joined = false;
    if (!forceNewRun) {
        if (previous && *previous == attrsWanted) {
            character->AttrIndex = previousRun;
            joined = true;
        } else if (next && *next == attrsWanted) {
            character->AttrIndex = nextRun;
            joined = true;
        }
    }
    if (!joined) {
        character->AttrIndex = attrs.append(new TextAttr(attrsWanted));
    }
    chars.insertAfter(character, index - 1);
    owned.release();

    // Inserting into the middle of a run splits it: the characters after the new one go on in a
    // copy of the run, so that the two halves can change apart.
    if (!joined && previous && previous == next) {
        const int splitRun = previousRun;
        const int copy = attrs.append(new TextAttr(*previous));
        for (int i = index + 1; i < chars.count() && chars[i]->AttrIndex == splitRun; ++i)
            chars[i]->AttrIndex = copy;
    }
    announceChange(ChangeKind::appearance);
    return character;
}

bool TextBlock::removeChar(int index) {
    if (index < 0 || index >= chars.count()) return chars.isEmpty();
    if (TextBlock* editor = findEditorBlock()) {
        PtrArray<TextChar*>& editorChars = editor->chars;
        for (int i = 0; i < editorChars.count(); ++i) {
            if (editorChars[i]->OrigIndex == index) {
                delete editorChars[i];
                editorChars.remove(i);
                break;
            }
        }
        for (TextChar* character : editorChars) {
            if (character->OrigIndex > index) --character->OrigIndex;
        }
    }
    delete chars[index];
    chars.remove(index);
    announceChange(ChangeKind::appearance);
    return chars.isEmpty();
}

void TextBlock::removeChars(int start, int count) {
    const int n = chars.count();
    const int from = std::max(0, start);
    const int to = std::min(n, start + std::max(0, count));  // one past the last
    for (int i = to - 1; i >= from; --i) {
        delete chars[i];
        chars.remove(i);
    }
    pruneAttrs();
    if (to > from) announceChange(ChangeKind::appearance);
}

void TextBlock::removeCharBefore(int index) {
    if (index <= 0 || index > chars.count()) return;
    delete chars[index - 1];
    chars.remove(index - 1);
    pruneAttrs();
    announceChange(ChangeKind::appearance);
}

// ---------------------------------------------------------------------------------- queries

int TextBlock::countWhitespace() const {
    int count = 0;
    for (const TextChar* character : chars)
        count += character->isWhitespace() ? 1 : 0;
    return count;
}

int TextBlock::countVisible() const {
    return chars.count() - countWhitespace();
}

bool TextBlock::isBlank() const {
    return countVisible() == 0;
}

int TextBlock::getUniformAlignment() const {
    if (chars.isEmpty()) return kMixedAlignment;
    bool allLeft = true;
    bool allRight = true;
    for (int i = 0; i < chars.count(); ++i) {
        const TextAttr* run = getCharAttr(i);
        const int alignment = run ? run->Alignment : -1;
        allLeft = allLeft && alignment == TextAttr::kAlignLeft;
        allRight = allRight && alignment == TextAttr::kAlignRight;
    }
    return allLeft ? kAllLeft : allRight ? kAllRight : kMixedAlignment;
}

void TextBlock::getWordRange(int index, int& start, int& end) const {
    const int n = chars.count();
    auto held = [n](int i) { return std::max(0, std::min(i, n - 1)); };
    int last = n - 1;
    for (int i = std::max(0, index); i < n; ++i) {
        if (chars[i]->isWhitespace()) {
            last = i - 1;
            break;
        }
    }
    int first = 0;
    for (int i = std::min(index, n) - 1; i >= 0; --i) {
        if (chars[i]->isWhitespace()) {
            first = i + 1;
            break;
        }
    }
    start = held(first);
    end = held(last);
}

void TextBlock::getParagraphRange(int index, int& start, int& end) const {
    const int n = chars.count();
    end = n;
    for (int i = std::max(0, index); i < n; ++i) {
        if (chars[i]->Char == TextChar::kReturn) {
            end = i;
            break;
        }
    }
    start = 0;
    for (int i = std::min(index, n) - 1; i >= 0; --i) {
        if (chars[i]->Char == TextChar::kReturn) {
            start = i + 1;
            break;
        }
    }
}

void TextBlock::clearOriginalIndices() {
    for (TextChar* character : chars)
        character->OrigIndex = -1;
}

void TextBlock::resetOriginalIndices() {
    for (int i = 0; i < chars.count(); ++i) {
        chars[i]->OrigIndex = i;
        chars[i]->NewFlag = 0;
    }
}

void TextBlock::computeTopBaseline() {
    if (chars.isEmpty()) {
        TopBaseline = 0.0;
        return;
    }
    double top = chars[0]->CharPosY;
    for (const TextChar* character : chars)
        top = std::min(top, character->CharPosY);
    TopBaseline = top;
}

int TextBlock::getPlainText(char* buffer, int size) const {
    if (!buffer || size <= 0) return 0;
    int written = 0;
    auto put = [&](int byte) {
        if (written < size - 1) buffer[written++] = static_cast<char>(byte);
    };
    // The first line record belongs to the first character; each return or line feed uses up the
    // next one, and a character that starts the next unused one was soft-wrapped onto it.
    int nextLine = lines.isEmpty() ? 0 : 1;
    for (int i = 0; i < chars.count() && written < size - 1; ++i) {
        const int code = chars[i]->Char;
        if (i > 0 && nextLine < lines.count() && lines[nextLine].LineCharStart == i) {
            put(TextChar::kReturn);
            ++nextLine;
        }
        if (code == TextChar::kReturn || code == TextChar::kLineFeed) {
            put(TextChar::kReturn);
            if (nextLine < lines.count()) ++nextLine;
        } else {
            put(code & 0xFF);
        }
    }
    buffer[written] = '\0';
    return written;
}
