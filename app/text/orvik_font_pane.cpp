// The font pane: its rows, drawing, the mouse and the keys.

#include "app/text/orvik_font_pane.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "core/vq_color.h"
#include "platform/draw/canvas.h"
#include "text/font_families.h"
#include "toolkit/graphics/vq_device.h"
#include "toolkit/graphics/vq_offscreen_device.h"

namespace {

constexpr platform::Rgb kBackground{140, 140, 140};
constexpr platform::Rgb kGrip{60, 60, 60};
constexpr platform::Rgb kSelected{0x7F, 0x7F, 0xFF};
constexpr platform::Rgb kSelectedFrame{0x3F, 0x3F, 0x7F};
constexpr platform::Rgb kSeparator{0x40, 0x40, 0x40};
constexpr platform::Rgb kUnfocusedText{90, 90, 90};
constexpr int kPreviewPixels = 14;

platform::Rgb systemColor(int index) {
    return vqDrawingColor(vqColor(index));
}

std::string lowerCase(std::string text) {
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

OrvikFontPane::OrvikFontPane(const vqRect& rect, vqWindow* parent, int id,
                             const InstalledFontArray& fonts, int favouriteCount,
                             OrvikPrefs* prefs)
    : vqControl(rect, parent, "OrvikFontPane", id), fonts_(fonts), prefs_(prefs),
      favouriteCount_(favouriteCount) {
    create();
    enableHoverHighlight();
    makeRows();
}

OrvikFontPane::~OrvikFontPane() = default;

void OrvikFontPane::getTypeName(char* out) const {
    std::strcpy(out, "OrvikFontPane");
}

// ------------------------------------------------------------------------------ rows

void OrvikFontPane::makeRows() {
    rows_.clear();
    int flat = 0;
    while (flat < fonts_.count()) {
        const InstalledFont& entry = fonts_[flat];
        Row row;
        row.flat = flat;
        row.favourite = int(rows_.size()) < favouriteCount_;
        row.separator = entry.familyName.length() > 0 && entry.familyName[0] == '|';
        row.styleCount = row.favourite || row.separator ? 0 : std::max(entry.familyMemberCount, 0);
        row.styleCount = std::min(row.styleCount, fonts_.count() - flat - 1);
        rows_.push_back(row);
        flat += 1 + row.styleCount;
    }
}

const InstalledFont* OrvikFontPane::entryAt(int flat) const {
    return flat >= 0 && flat < fonts_.count() ? &fonts_[flat] : nullptr;
}

std::string OrvikFontPane::getRowText(int row) const {
    if (row < 0 || row >= getRowCount()) return "<unknown font>";
    if (rows_[row].separator) return "---";
    const InstalledFont& entry = fonts_[rows_[row].flat];
    if (rows_[row].styleCount > 0) return familyKey(entry.familyName.c_str(), entry.fileKind).c_str();
    return entry.familyName.c_str();
}

int OrvikFontPane::styleRowsOf(int row) const {
    if (row < 0 || row >= getRowCount() || rows_[row].styleCount == 0) return 0;
    return rows_[row].styleCount + 1;
}

std::string OrvikFontPane::getStyleText(int row, int style) const {
    if (style < 0 || style >= styleRowsOf(row)) return "";
    const InstalledFont& family = fonts_[rows_[row].flat];
    const InstalledFont& member = fonts_[rows_[row].flat + style];
    const AString key = familyKey(family.familyName.c_str(), family.fileKind);
    return memberStyleName(member.familyName, key).c_str();
}

void OrvikFontPane::setShowPreviews(bool on) {
    showPreviews_ = on;
    requestRedraw();
}

void OrvikFontPane::setFavouriteCount(int count, bool keepSelection) {
    const int old = favouriteCount_;
    favouriteCount_ = count;
    makeRows();
    if (!keepSelection || old == count || selectedFamily_ < 0) {
        requestRedraw();
        return;
    }
    // The separator row comes and goes with the first and the last favourite.
    const int shift = old > 0 ? (count > 0 ? count - old : -1 - old) : count + 1;
    cursorFamily_ = std::clamp(selectedFamily_ + shift, 0, std::max(getRowCount() - 1, 0));
    cursorStyle_ = selectedStyle_;
    commitCursor(true);
}

// ------------------------------------------------------------------------------ selection

int OrvikFontPane::getSelectedFontIndex() const {
    if (selectedFamily_ < 0 || selectedStyle_ < 0 || selectedFamily_ >= getRowCount()) return -1;
    return rows_[selectedFamily_].flat + selectedStyle_;
}

void OrvikFontPane::selectFontByIndex(int n) {
    if (n < 1) {
        selectedFamily_ = selectedStyle_ = cursorFamily_ = cursorStyle_ = -1;
        requestRedraw();
        return;
    }
    for (int row = 0; row < getRowCount(); ++row) {
        const int first = rows_[row].flat;
        if (n - 1 >= first && n - 1 <= first + rows_[row].styleCount) {
            selectedFamily_ = cursorFamily_ = row;
            selectedStyle_ = cursorStyle_ = n - 1 - first;
            requestRedraw();
            return;
        }
    }
}

std::string OrvikFontPane::getSelectedFontName() const {
    const InstalledFont* entry = entryAt(getSelectedFontIndex());
    return entry ? entry->fullName.c_str() : kNothingSelected;
}

void OrvikFontPane::selectFavourite(int n) {
    if (n < 1 || n > favouriteCount_) return;
    selectedFamily_ = cursorFamily_ = n - 1;
    selectedStyle_ = cursorStyle_ = 0;
    notifyChange(kFontChosen);
    scrollToSelection(true);
}

void OrvikFontPane::commitCursor(bool search) {
    selectedFamily_ = cursorFamily_;
    selectedStyle_ = cursorStyle_;
    if (favouriteCount_ > 0 && selectedFamily_ >= 0 && selectedFamily_ < favouriteCount_) {
        notifyChange(selectedFamily_);
    } else if (selectedFamily_ >= 0 && !isSeparator(selectedFamily_)) {
        notifyChange(kFontChosen);
        if (search && selectedStyle_ >= 0) findFont(getSelectedFontName(), false, true);
        selectedFamily_ = cursorFamily_;
        selectedStyle_ = cursorStyle_;
        scrollToSelection(true);
    }
    requestRedraw();
}

int OrvikFontPane::findFont(const std::string& text, bool prefix, bool skipFavourites) {
    const int first = skipFavourites && favouriteCount_ > 0 ? favouriteCount_ + 1 : 0;
    const std::string wanted = lowerCase(text);
    for (int row = first; row < getRowCount(); ++row) {
        if (rows_[row].separator) continue;
        for (int style = 0; style <= rows_[row].styleCount; ++style) {
            const std::string name = fonts_[rows_[row].flat + style].fullName.c_str();
            const bool match = prefix ? lowerCase(name.substr(0, text.size())) == wanted
                                      : name == text;
            if (!match) continue;
            cursorFamily_ = row;
            cursorStyle_ = style;
            commitCursor(false);
            return row;
        }
    }
    return -1;
}

int OrvikFontPane::visibleRows() const {
    vqRect client;
    const_cast<OrvikFontPane*>(this)->getClientRect(client);
    return std::max(client.height() / kRowHeight, 1);
}

void OrvikFontPane::scrollToSelection(bool useSelection) {
    const int family = useSelection ? selectedFamily_ : cursorFamily_;
    const int style = useSelection ? selectedStyle_ : cursorStyle_;
    const int shown = visibleRows();
    if (family >= 0 && (family < familyTop_ || family >= familyTop_ + shown))
        familyTop_ = std::max(std::min(getRowCount() - shown, family), 0);
    if (style >= 0 && (style < styleTop_ || style >= styleTop_ + shown))
        styleTop_ = std::max(std::min(style, styleRowsOf(family) - shown), 0);
    requestRedraw();
}

// ------------------------------------------------------------------------------ drawing

void OrvikFontPane::drawRowText(vqDevice& device, const std::string& text,
                                const InstalledFont* face, int left, int top, int right) {
    platform::Canvas& canvas = *device.getDC();
    platform::Font font;
    font.face = showPreviews_ && face && face->faceName.length() > 0 ? face->faceName.c_str()
                                                                    : "Arial";
    font.px = kPreviewPixels;
    if (showPreviews_ && face) {
        font.weight = face->weight;
        font.italic = face->italic != 0;
    }
    canvas.setFont(font);
    canvas.setBackgroundMode(platform::BackgroundMode::Transparent);
    canvas.setTextColor(unfocused_ ? kUnfocusedText : platform::Rgb{0, 0, 0});
    canvas.drawText(text, {left, top, right, top + kRowHeight},
                    platform::TextFormat::SingleLine | platform::TextFormat::VCenter |
                        platform::TextFormat::EndEllipsis);
}

void OrvikFontPane::drawFamilyRow(vqDevice& device, int row, int y, int width) {
    platform::Canvas& canvas = *device.getDC();
    const platform::Rect cell{dividerX_ + 5, y, width - 21, y + kRowHeight};
    const bool selected = row == selectedFamily_;
    if (selected) {
        canvas.fillRect(cell, platform::Brush::solid(kSelected));
        if (familyColumnActive_ && row == cursorFamily_ && !unfocused_)
            canvas.frameRect(cell, platform::Brush::solid(kSelectedFrame));
    } else if (row == cursorFamily_ && !unfocused_) {
        canvas.fillRect(cell, platform::Brush::solid(systemColor(23)));
    }
    if (rows_[row].separator) {
        canvas.fillRect({dividerX_ + 8, y + 10, width - 27, y + 11},
                        platform::Brush::solid(kSeparator));
        return;
    }
    if (rows_[row].styleCount > 0) {
        // The marker of a family with styles: a small triangle pointing left.
        const platform::Rgb marker = unfocused_ ? kUnfocusedText : platform::Rgb{0, 0, 0};
        for (int k = 0; k < 4; ++k)
            canvas.fillRect({dividerX_ + 10 + k, y + 10 - 4 + k, dividerX_ + 11 + k, y + 10 + 4 - k},
                            platform::Brush::solid(marker));
    }
    drawRowText(device, getRowText(row), &fonts_[rows_[row].flat], dividerX_ + 20, y,
                width - 16);
}

void OrvikFontPane::drawStyleColumn(vqDevice& device, int row) {
    platform::Canvas& canvas = *device.getDC();
    vqRect client;
    getClientRect(client);
    const int styles = styleRowsOf(row);
    for (int style = styleTop_, y = 0; style < styles && y < client.height();
         ++style, y += kRowHeight) {
        const platform::Rect cell{0, y, dividerX_ - 16, y + kRowHeight};
        if (style == selectedStyle_ && row == selectedFamily_) {
            canvas.fillRect(cell, platform::Brush::solid(kSelected));
            if (!familyColumnActive_ && style == cursorStyle_ && !unfocused_)
                canvas.frameRect(cell, platform::Brush::solid(kSelectedFrame));
        } else if (style == cursorStyle_ && !unfocused_) {
            canvas.fillRect(cell, platform::Brush::solid(systemColor(23)));
        }
        drawRowText(device, getStyleText(row, style), &fonts_[rows_[row].flat + style], 5, y,
                    dividerX_ - 16);
    }
}

bool OrvikFontPane::draw(vqEvent&) {
    vqOffscreenDevice buffer(this);
    if (platform::Canvas* canvas = buffer.getDC()) {
        vqRect client;
        getClientRect(client);
        const int w = client.width();
        const int h = client.height();
        canvas->fillRect({0, 0, w, h}, platform::Brush::solid(kBackground));
        for (int grip : {dividerX_, w - 5}) {
            canvas->fillRect({grip, 0, grip + 5, h}, platform::Brush::solid(kGrip));
            for (int line : {grip + 1, grip + 3})
                canvas->fillRect({line, h / 2 - 5, line + 1, h / 2 + 5},
                                 platform::Brush::solid(systemColor(5)));
        }
        for (int row = familyTop_, y = 0; row < getRowCount() && y < h; ++row, y += kRowHeight)
            drawFamilyRow(buffer, row, y, w);
        const bool showSelected = cursorFamily_ == selectedFamily_ || unfocused_;
        const int styleFamily = showSelected ? selectedFamily_ : cursorFamily_;
        if (styleFamily >= 0) drawStyleColumn(buffer, styleFamily);
    }
    vqPaintDevice device(this);
    buffer.copyToDevice(device);
    return false;
}

void OrvikFontPane::setRect(const vqRect& rect) {
    vqControl::setRect(rect);
    if (rect.width() < dividerX_ + kDividerRoom)
        dividerX_ = std::max(rect.width() - kDividerRoom, kMinDivider);
    requestRedraw();
}

void OrvikFontPane::onFocusGained() {
    unfocused_ = false;
    requestRedraw();
}

void OrvikFontPane::onFocusLost() {
    unfocused_ = true;
    requestRedraw();
}
