// The text editor control's attributes: what the selection holds, and changes applied to it.

#include <algorithm>
#include <set>

#include "app/text/orvik_text_edit.h"
#include "text/font_catalogue.h"
#include "text/text_block.h"

double OrvikTextEdit::selectionValue(double (*read)(const TextAttr&), bool* uniform) const {
    if (uniform) *uniform = true;
    if (selectionSize_ <= 0 || !textBlock_) return read(currentAttr_);
    double result = read(currentAttr_);
    bool seen = false;
    for (int i = caret_; i < caret_ + selectionSize_; ++i) {
        const TextAttr* attr = textBlock_->getCharAttr(i);
        if (!attr) continue;
        const double value = read(*attr);
        if (seen && value != result && uniform) *uniform = false;
        result = value;
        seen = true;
    }
    return result;
}

int OrvikTextEdit::getSelectionFontIndex(bool* uniform) const {
    return int(selectionValue([](const TextAttr& a) { return double(a.Index); }, uniform));
}
int OrvikTextEdit::getSelectionAlignment(bool* uniform) const {
    return int(selectionValue([](const TextAttr& a) { return double(a.Alignment); }, uniform));
}
double OrvikTextEdit::getSelectionSize(bool* uniform) const {
    return selectionValue([](const TextAttr& a) { return a.Size; }, uniform);
}
double OrvikTextEdit::getSelectionLeading(bool* uniform) const {
    return selectionValue([](const TextAttr& a) { return a.getNegatedLeading(); }, uniform);
}
double OrvikTextEdit::getSelectionSpacing(bool* uniform) const {
    return selectionValue([](const TextAttr& a) { return a.Spacing; }, uniform);
}
double OrvikTextEdit::getSelectionWidthScale(bool* uniform) const {
    return selectionValue([](const TextAttr& a) { return a.WidthScale; }, uniform);
}
double OrvikTextEdit::getSelectionHeightScale(bool* uniform) const {
    return selectionValue([](const TextAttr& a) { return a.HeightScale; }, uniform);
}
double OrvikTextEdit::getSelectionBaseShift(bool* uniform) const {
    return selectionValue([](const TextAttr& a) { return a.BaseShift; }, uniform);
}
double OrvikTextEdit::getSelectionKerning(bool* uniform) const {
    return selectionValue([](const TextAttr& a) { return a.Kerning; }, uniform);
}

// ------------------------------------------------------------------------------ setters

void OrvikTextEdit::changeSelection(bool orBeforeCaret,
                                    const std::function<void(TextAttr&)>& change) {
    if (!textBlock_) return;
    int start = caret_;
    int count = selectionSize_;
    if (count <= 0 && orBeforeCaret && caret_ > 0) {
        start = caret_ - 1;
        count = 1;
    }
    if (count > 0) {
        // The characters get runs of their own first, so the change stays inside the range.
        textBlock_->isolateRange(start, count);
        std::set<TextAttr*> changed;
        for (int i = start; i < start + count; ++i) {
            TextAttr* attr = textBlock_->getCharAttr(i);
            if (attr && changed.insert(attr).second) change(*attr);
        }
    }
    change(currentAttr_);
    relayout();
    redraw();
}

namespace {

// The font a run names, looked up in the catalogue again (the first font when it is not
// installed), with the em width measured in it.
void refreshFont(TextAttr& attr) {
    attr.Index = std::max(findInstalledFontIndex(attr.Name), 0);
    attr.EmWidth = attr.measureEmWidth();
}

}  // namespace

void OrvikTextEdit::applyAttributes(const TextAttr& source) {
    pushUndoState(true);
    changeSelection(false, [&](TextAttr& attr) {
        const int alignment = attr.Alignment;
        attr = source;
        // A favourite carries no alignment of its own: each character keeps its own.
        if (source.Alignment == -1) attr.Alignment = alignment;
        refreshFont(attr);
    });
}

void OrvikTextEdit::setFontName(const char* name) {
    if (currentAttr_.Name != AString(name)) pushUndoState(true);
    changeSelection(false, [&](TextAttr& attr) {
        attr.Name = name;
        refreshFont(attr);
    });
}

void OrvikTextEdit::setAlignment(int alignment) {
    pushUndoState(true);
    if (textBlock_ && textBlock_->getCharCount() > 0) {
        // Alignment belongs to whole paragraphs: every paragraph the range touches takes it.
        const int count = textBlock_->getCharCount();
        int first = 0;
        int end = 0;
        int unused = 0;
        textBlock_->getParagraphRange(std::min(caret_, count - 1), first, unused);
        textBlock_->getParagraphRange(std::min(caret_ + selectionSize_, count - 1), unused, end);
        for (int i = first; i <= std::min(end, count - 1); ++i)
            if (TextAttr* attr = textBlock_->getCharAttr(i)) attr->Alignment = alignment;
    }
    currentAttr_.Alignment = alignment;
    relayout();
    redraw();
}

void OrvikTextEdit::setSize(double size) {
    pushUndoState(true);
    changeSelection(false, [&](TextAttr& attr) {
        attr.Size = size;
        attr.makeScreenFont();
    });
}

void OrvikTextEdit::setLeading(double leading) {
    pushUndoState(true);
    const double stored = leading <= 0 ? TextRunLook::kAutoLeading : std::max(leading, 0.1);
    changeSelection(true, [&](TextAttr& attr) { attr.Leading = stored; });
    // The typing attribute keeps the value as asked, as the window's field shows it.
    currentAttr_.Leading = leading;
}

void OrvikTextEdit::setSpacing(double spacing) {
    pushUndoState(true);
    changeSelection(true, [&](TextAttr& attr) { attr.Spacing = spacing; });
}

void OrvikTextEdit::setKerning(double kerning) {
    pushUndoState(true);
    changeSelection(true, [&](TextAttr& attr) { attr.Kerning = kerning; });
}

void OrvikTextEdit::setWidthScale(double scale) {
    pushUndoState(true);
    changeSelection(false, [&](TextAttr& attr) { attr.WidthScale = scale; });
}

void OrvikTextEdit::setHeightScale(double scale) {
    pushUndoState(true);
    changeSelection(false, [&](TextAttr& attr) { attr.HeightScale = scale; });
}

void OrvikTextEdit::setBaseShift(double shift) {
    pushUndoState(true);
    changeSelection(false, [&](TextAttr& attr) { attr.BaseShift = shift; });
}
