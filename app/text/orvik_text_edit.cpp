// The text editor control: construction, the layout it shows, painting, the mouse and the undo
// history.

#include "app/text/orvik_text_edit.h"

#include <algorithm>
#include <cstring>

#include "platform/bitmap.h"
#include "platform/clock.h"
#include "platform/draw/canvas.h"
#include "platform/fonts/screen_font.h"
#include "platform/utf8.h"
#include "text/font_catalogue.h"
#include "text/text_block.h"
#include "text/text_char.h"
#include "toolkit/graphics/vq_device.h"
#include "toolkit/graphics/vq_offscreen_device.h"
#include "toolkit/window/vq_loops.h"

namespace {

constexpr platform::Rgb kPaper{238, 238, 238};
constexpr platform::Rgb kFrame{100, 100, 100};
constexpr platform::Rgb kBeyondWrap{128, 128, 128};
constexpr platform::Rgb kWrapLine{223, 223, 223};
constexpr platform::Rgb kSelection{197, 197, 197};
constexpr platform::Rgb kVariableText{192, 64, 64};
constexpr platform::Rgb kDisabledText{128, 128, 128};
constexpr platform::Rgb kText{0, 0, 0};
constexpr uint32_t kBlinkMs = 400;

// An empty block in the source's scene, without an editor companion.
std::unique_ptr<TextBlock> emptyCopyOf(const TextBlock& source) {
    auto block = makePrivateTextCopy(source);
    block->removeChars(0, block->getCharCount());
    return block;
}

// One glyph stretched by the run's width and height scales, its baseline kept in place: drawn
// white on black into a cell of its own, then stretched onto the text by exclusive or, so that it
// shows as the inverse of what is under it whatever the text colour.
void drawScaledGlyph(platform::Canvas& canvas, const std::string& utf8, const TextAttr& attr,
                     const platform::Rect& cell, int ascent) {
    const int width = cell.width();
    const int height = cell.height();
    if (width <= 0 || height <= 0) return;
    platform::Bitmap glyph(width, height, 32, true);
    platform::Canvas glyphCanvas(glyph);
    glyphCanvas.setFont(canvas.font());
    glyphCanvas.setTextColor({255, 255, 255});
    glyphCanvas.setBackgroundMode(platform::BackgroundMode::Transparent);
    glyphCanvas.drawText(utf8, {0, 0, width, height},
                         platform::TextFormat::SingleLine | platform::TextFormat::NoClip);
    const double heightScale = attr.HeightScale * 0.01;
    const int top = int(ascent - heightScale * ascent + cell.top);
    const int stretchedWidth = int(attr.WidthScale * 0.01 * width);
    const int stretchedHeight = int(height * heightScale);
    if (stretchedWidth <= 0 || stretchedHeight <= 0) return;
    canvas.stretchDIBits({cell.left, top, cell.left + stretchedWidth, top + stretchedHeight},
                         {0, 0, width, height}, glyph.view(), platform::RasterOp::Xor);
}

}  // namespace

std::unique_ptr<TextBlock> makePrivateTextCopy(const TextBlock& source) {
    auto block = std::make_unique<TextBlock>(source);
    block->setObjectTextBlock(nullptr, false);
    return block;
}

OrvikTextEdit::OrvikTextEdit(const vqRect& rect, vqWindow* parent, int id, int maxWidth,
                             TextBlock& objectBlock, const TextAttr& defaultAttr)
    : vqControl(rect, parent, "", id), maxWidth_(maxWidth) {
    create();
    TextBlock* editor = objectBlock.findEditorBlock();
    TextBlock& source = editor ? *editor : objectBlock;
    source.resetOriginalIndices();
    textBlock_ = makePrivateTextCopy(source);
    textBlock_->setMaxWidth(maxWidth_);
    scrap_ = emptyCopyOf(source);
    caret_ = textBlock_->getCharCount();
    const TextAttr* last = textBlock_->getCharAttr(caret_ - 1);
    currentAttr_ = last ? *last : defaultAttr;
    blinkTime_ = platform::tickCount();
    relayout();
    pushUndoState(true);
}

OrvikTextEdit::~OrvikTextEdit() = default;

void OrvikTextEdit::getTypeName(char* out) const {
    std::strcpy(out, "OrvikTextEdit");
}

void OrvikTextEdit::setRect(const vqRect& rect) {
    vqControl::setRect(rect);
    if (textBlock_) textBlock_->setMaxWidth(maxWidth_);
}

// ------------------------------------------------------------------------------ geometry

void OrvikTextEdit::relayout() {
    if (!textBlock_) return;
    TextBlock& block = *textBlock_;
    const int count = block.getCharCount();
    breakTextLines(block, lines_, maxWidth_, currentAttr_);
    block.markVariables();
    bool caretPlaced = false;
    placeTextChars(block, lines_, maxWidth_, currentAttr_, [&](const PlacedChar& p) {
        if (p.index != caret_) return;
        caretX_ = p.x;
        caretY_ = p.lineY;
        caretLine_ = p.line;
        caretPlaced = true;
    });
    lineBaselines_.clear();
    int y = 0;
    for (const LineInfo& line : lines_) {
        y = int(y + line.leading);
        lineBaselines_.push_back(y);
    }
    if (!caretPlaced) {
        // After the last character: on the last line, after that character unless it ends the
        // line with a return.
        caretLine_ = int(lines_.size()) - 1;
        caretY_ = lineBaselines_.back();
        const TextChar* last = block.getChar(count - 1);
        const LineInfo& line = lines_.back();
        if (!last || last->Char == TextChar::kReturn || line.start >= count) {
            caretX_ = line.xOffset;
        } else {
            caretX_ = int(last->CharPosX + maxWidth_ * 0.5 - 2.5 + last->CharWidth);
        }
    }
    caretHeight_ = lines_[caretLine_].ascent;
    layoutValid_ = true;
}

void OrvikTextEdit::getCaretPosition(int& x, int& y, int& height) const {
    x = caretX_;
    y = caretY_;
    height = caretHeight_;
}

int OrvikTextEdit::indexAtPoint(int x, int y, bool toLineEnd) const {
    if (!textBlock_) return 0;
    return textIndexAtPoint(*textBlock_, lines_, x + scrollX_ - kMargin, y + scrollY_ - kMargin,
                            toLineEnd);
}

void OrvikTextEdit::setScroll(int x, int y) {
    scrollX_ = x;
    scrollY_ = y;
    requestRedraw();
}

void OrvikTextEdit::setSelection(int caret, int size) {
    const int count = textBlock_ ? textBlock_->getCharCount() : 0;
    caret_ = std::clamp(caret, 0, count);
    selectionSize_ = std::clamp(size, 0, count - caret_);
    caretAtEnd_ = true;
    relayout();
    requestRedraw();
}

void OrvikTextEdit::selectAll() {
    setSelection(0, textBlock_ ? textBlock_->getCharCount() : 0);
}

void OrvikTextEdit::setMaxWidth(int width, bool withUndo) {
    if (withUndo) pushUndoState(false);
    maxWidth_ = width;
    if (textBlock_) textBlock_->setMaxWidth(width);
    relayout();
    requestRedraw();
}

void OrvikTextEdit::releaseText() {
    history_.clear();
    historyPos_ = -1;
    textBlock_.reset();
    lines_.clear();
}

// ------------------------------------------------------------------------------ undo

std::unique_ptr<TextEditState> OrvikTextEdit::makeState(bool withText) const {
    auto state = std::make_unique<TextEditState>();
    if (withText && textBlock_) state->text = makePrivateTextCopy(*textBlock_);
    state->attr = currentAttr_;
    state->caret = caret_;
    state->selectionSize = selectionSize_;
    state->maxWidth = maxWidth_;
    return state;
}

void OrvikTextEdit::pushUndoState(bool withText) {
    history_.resize(size_t(historyPos_ + 1));  // the redo branch goes
    if (!history_.empty() && int(history_.size()) >= undoLimit_) {
        history_.erase(history_.begin());
        --historyPos_;
    }
    history_.push_back(makeState(withText));
    historyPos_ = int(history_.size()) - 1;
}

void OrvikTextEdit::restoreState(TextEditState& state) {
    if (state.text && textBlock_) *textBlock_ = *state.text;
    currentAttr_ = state.attr;
    caret_ = state.caret;
    selectionSize_ = state.selectionSize;
    maxWidth_ = state.maxWidth;
    caretAtEnd_ = true;
    relayout();
    requestRedraw();
    notifyChange(kMoved);
}

void OrvikTextEdit::undo() {
    if (historyPos_ < 0 || !textBlock_) return;
    std::unique_ptr<TextEditState>& slot = history_[size_t(historyPos_)];
    std::unique_ptr<TextEditState> current = makeState(slot->text != nullptr);
    std::unique_ptr<TextEditState> restored = std::move(slot);
    slot = std::move(current);
    --historyPos_;
    restoreState(*restored);
}

void OrvikTextEdit::redo() {
    if (historyPos_ + 1 >= int(history_.size()) || !textBlock_) return;
    std::unique_ptr<TextEditState>& slot = history_[size_t(historyPos_ + 1)];
    std::unique_ptr<TextEditState> current = makeState(slot->text != nullptr);
    std::unique_ptr<TextEditState> restored = std::move(slot);
    slot = std::move(current);
    ++historyPos_;
    restoreState(*restored);
}

// ------------------------------------------------------------------------------ painting

bool OrvikTextEdit::draw(vqEvent&) {
    if (!textBlock_ || isHidden()) return false;
    vqOffscreenDevice buffer(this);
    platform::Canvas* canvas = buffer.getDC();
    if (canvas) {
        vqRect client;
        getClientRect(client);
        const int w = client.width();
        const int h = client.height();
        canvas->fillRect({0, 0, w, h}, platform::Brush::solid(kPaper));
        canvas->frameRect({0, 0, w, h}, platform::Brush::solid(kFrame));
        if (maxWidth_ > 0) {
            const int edge = maxWidth_ - scrollX_ + 3;
            canvas->fillRect({edge, 1, w - 1, h - 1}, platform::Brush::solid(kBeyondWrap));
            canvas->fillRect({edge - 1, 1, edge, h - 1}, platform::Brush::solid(kWrapLine));
        }
        drawText(buffer);
    }
    vqPaintDevice device(this);
    buffer.copyToDevice(device);
    return false;
}

bool OrvikTextEdit::isLineShown(const LineInfo& line, int baseline, int clientHeight) const {
    const int y = baseline - scrollY_ + kMargin;
    return y + line.descent > 0 && y - line.ascent < clientHeight;
}

void OrvikTextEdit::drawText(vqDevice& device) {
    platform::Canvas& canvas = *device.getDC();
    relayout();
    TextBlock& block = *textBlock_;
    vqRect client;
    getClientRect(client);
    const int clientHeight = client.height();
    const int selectionEnd = caret_ + selectionSize_;
    // The selection first, then the characters over it; lines out of sight are passed over.
    placeTextChars(block, lines_, maxWidth_, currentAttr_, [&](const PlacedChar& p) {
        const TextChar& character = *block.getChar(p.index);
        if (p.index < caret_ || p.index >= selectionEnd || character.CharWidth <= 0) return;
        if (!isLineShown(lines_[p.line], p.lineY, clientHeight)) return;
        const LineInfo& line = lines_[p.line];
        const int width = int(std::min(p.x + character.CharWidth, maxWidth_ - 5.0) - p.x) + 1;
        const int left = p.x - scrollX_ + kMargin;
        const int top = p.lineY - line.ascent - scrollY_ + kMargin;
        canvas.fillRect({left, top, left + width, top + line.height},
                        platform::Brush::solid(kSelection));
    });
    const TextAttr* fontOf = nullptr;
    placeTextChars(block, lines_, maxWidth_, currentAttr_, [&](const PlacedChar& p) {
        if (isLineShown(lines_[p.line], p.lineY, clientHeight)) drawGlyph(device, p, fontOf);
    });
    if (focused_ && selectionSize_ == 0) {
        const int x = caretX_ - scrollX_ + kMargin;
        const int bottom = caretY_ - scrollY_ + kMargin;
        canvas.fillRect({x, bottom - caretHeight_, x + 1, bottom},
                        platform::Brush::solid(caretVisible_ ? kText : kPaper));
    }
}

void OrvikTextEdit::drawGlyph(vqDevice& device, const PlacedChar& placed,
                              const TextAttr*& fontOf) {
    TextChar& character = *textBlock_->getChar(placed.index);
    if (character.Char == TextChar::kReturn || TextChar::isPlaceholder(character.Char)) return;
    TextAttr* attr = textBlock_->getCharAttr(placed.index);
    if (!attr) attr = &currentAttr_;
    const InstalledFontList& fonts = getFontList();
    if (!isTextAttrUsable(*attr)) return;
    const InstalledFont& entry = *fonts[attr->Index];
    platform::Canvas& canvas = *device.getDC();
    if (fontOf != attr) {
        platform::Font font;
        font.face = entry.faceName.c_str();
        font.px = std::max(int(attr->Size), 1);
        font.heightIsCell = false;
        font.weight = entry.weight;
        font.italic = entry.italic != 0;
        canvas.setFont(font);
        fontOf = attr;
    }
    canvas.setBackgroundMode(platform::BackgroundMode::Transparent);
    canvas.setTextColor(character.InVariable ? kVariableText
                                             : (focused_ ? kText : kDisabledText));
    const int x = placed.x - scrollX_ + kMargin;
    const int baseline = placed.baseline - scrollY_ + kMargin;
    const platform::TextMetrics metrics = canvas.metrics();
    const int width = std::max(attr->ScreenMaxCharWidth, int(character.CharWidth) + 1);
    std::string utf8;
    platform::utf8Append(utf8, char32_t(platform::fonts::unicodeOfWindows1252(character.Char)));
    const platform::Rect cell{x, baseline - metrics.ascent, x + width, baseline + metrics.descent};
    if (attr->WidthScale == 100.0 && attr->HeightScale == 100.0) {
        canvas.drawText(utf8, cell, platform::TextFormat::SingleLine | platform::TextFormat::NoClip);
    } else {
        drawScaledGlyph(canvas, utf8, *attr, cell, metrics.ascent);
    }
}

// ------------------------------------------------------------------------------ focus, blink

void OrvikTextEdit::onFocusGained() {
    focused_ = caretVisible_ = true;
    requestRedraw();
}

void OrvikTextEdit::onFocusLost() {
    focused_ = caretVisible_ = false;
    requestRedraw();
}

void OrvikTextEdit::onIdle() {
    const uint32_t now = platform::tickCount();
    const bool focused = vqGetFocusWindow() == this;
    if (now - blinkTime_ > kBlinkMs) {
        blinkTime_ = now;
        caretVisible_ = !caretVisible_;
        if (focused) requestRedraw();
    }
    // The loop sleeps while nothing happens: the caret asks for its next blink.
    if (focused) vqRequestIdlePass(blinkTime_ + kBlinkMs + 1 - now);
}

// ------------------------------------------------------------------------------ mouse

void OrvikTextEdit::typingAttrFromCaret() {
    if (!textBlock_) return;
    const TextAttr* attr = textBlock_->getCharAttr(caret_ > 0 ? caret_ - 1 : 0);
    if (attr) currentAttr_ = *attr;
}

bool OrvikTextEdit::onMouseDown(vqEvent& event) {
    if (!textBlock_) return false;
    vqControl::onMouseDown(event);
    const bool hadFocus = vqGetFocusWindow() == this;
    if (!hadFocus) setKeyboardFocus(this);
    dragging_ = true;
    selectionSize_ = 0;
    const int index = indexAtPoint(event.point.x, event.point.y, false);
    if (index != caret_) pushUndoState(false);
    caret_ = anchor_ = index;
    caretAtEnd_ = true;
    if (hadFocus) {
        typingAttrFromCaret();
        notifyChange(kMoved);
    }
    relayout();
    requestRedraw();
    return true;
}

bool OrvikTextEdit::onMouseMove(vqEvent& event) {
    if (isHidden() || isDisabled()) return false;
    vqControl::onMouseMove(event);
    if (!dragging_ || !textBlock_) return true;
    const int index = indexAtPoint(event.point.x, event.point.y, true);
    if (index >= anchor_) {
        caret_ = anchor_;
        selectionSize_ = index - anchor_;
        caretAtEnd_ = true;
    } else {
        caret_ = index;
        selectionSize_ = anchor_ - index;
        caretAtEnd_ = false;
    }
    if (selectionSize_ == 0) {
        typingAttrFromCaret();
    } else if (const TextAttr* attr = textBlock_->getCharAttr(caret_)) {
        currentAttr_ = *attr;
    }
    notifyChange(kMoved);
    relayout();
    requestRedraw();
    return true;
}

bool OrvikTextEdit::onMouseUp(vqEvent& event) {
    vqControl::onMouseUp(event);
    dragging_ = false;
    return true;
}

bool OrvikTextEdit::onDoubleClick(vqEvent& event) {
    dragging_ = false;
    if (!textBlock_) return true;
    const int index = indexAtPoint(event.point.x, event.point.y, false);
    int first = 0;
    int last = 0;
    textBlock_->getWordRange(index, first, last);
    if (textBlock_->getCharCount() > 0) {
        caret_ = anchor_ = first;
        selectionSize_ = last - first + 1;
        caretAtEnd_ = true;
    }
    notifyChange(kMoved);
    relayout();
    requestRedraw();
    return onMouseUp(event);
}
