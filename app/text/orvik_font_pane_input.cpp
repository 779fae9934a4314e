// The font pane's mouse and keys: choosing rows, dragging the divider and the right edge,
// moving the cursor, type-ahead search and deleting favourites.

#include <algorithm>
#include <cctype>

#include "app/commands/command_context_holder.h"
#include "app/commands/keymap.h"
#include "app/text/orvik_font_pane.h"
#include "toolkit/window/vq_keys.h"
#include "document/preferences.h"
#include "text/text_attr.h"
#include "platform/clock.h"
#include "toolkit/dialogs/vq_alert.h"
#include "toolkit/window/vq_loops.h"

namespace {

constexpr uint32_t kTypeAheadMs = 1000;
constexpr size_t kMaxSearch = 19;
constexpr int kMinWidth = 142;
using namespace vqkeys;

bool isSearchKey(int key, bool ctrl) {
    if (key >= 'a' && key <= 'z') return !ctrl;
    return (key >= 'A' && key <= 'Z') || key == ' ' || key == '(' || key == ')' || key == '-' ||
           key == '_';
}

}  // namespace

bool OrvikFontPane::onMouseDown(vqEvent& event) {
    vqControl::onMouseDown(event);
    vqRect client;
    getClientRect(client);
    const int x = event.point.x;
    if (x >= client.width() - 5) {
        setKeyboardFocus(this);
        draggingWidth_ = true;
        dragOffset_ = client.width() - x;
    } else if (x >= dividerX_ && x < dividerX_ + 5) {
        setKeyboardFocus(this);
        draggingDivider_ = true;
        dragOffset_ = dividerX_ - x;
    }
    return false;
}

bool OrvikFontPane::onMouseMove(vqEvent& event) {
    vqControl::onMouseMove(event);
    const int x = event.point.x;
    if (draggingWidth_) {
        const int width = std::max(std::min(x + dragOffset_, maxWidth_), kMinWidth);
        vqRect r;
        getRect(r);
        if (r.width() != width) {
            r.setRight(r.left() + width);
            setRect(r);
            notifyChange(kWidthChanged);
        }
    } else if (draggingDivider_) {
        vqRect client;
        getClientRect(client);
        dividerX_ = std::min(std::max(x + dragOffset_, kMinDivider), client.width() - kDividerRoom);
        requestRedraw();
    }
    return false;
}

bool OrvikFontPane::onMouseUp(vqEvent& event) {
    if (draggingWidth_ || draggingDivider_) {
        draggingWidth_ = draggingDivider_ = false;
        return false;
    }
    suppressClick_ = true;
    vqControl::onMouseUp(event);
    suppressClick_ = false;
    setKeyboardFocus(this);
    vqRect client;
    getClientRect(client);
    const int x = event.point.x;
    const int y = event.point.y;
    if (x < dividerX_ - 16 && cursorFamily_ >= 0) {
        const int style = y / kRowHeight + styleTop_;
        if (style < styleRowsOf(cursorFamily_)) {
            cursorStyle_ = style;
            familyColumnActive_ = false;
        }
    } else if (x >= dividerX_ + 5 && x < client.width() - 21) {
        const int row = y / kRowHeight + familyTop_;
        if (row < getRowCount()) {
            if (isSeparator(row)) return false;
            cursorFamily_ = row;
            cursorStyle_ = 0;
            familyColumnActive_ = true;
        } else {
            // Below the last row: the family stays, no entry of it is chosen.
            cursorStyle_ = -1;
        }
    } else {
        return false;
    }
    commitCursor(true);
    return false;
}

bool OrvikFontPane::onMouseWheel(float, float dy) {
    familyTop_ = std::clamp(familyTop_ + int(dy), 0, std::max(getRowCount() - 1, 0));
    requestRedraw();
    return true;
}

void OrvikFontPane::typeAhead(int key) {
    if (searchText_.size() < kMaxSearch)
        searchText_ += char(std::tolower(static_cast<unsigned char>(key)));
    if (findFont(searchText_, true, true) >= 0) scrollToSelection(false);
    searchDeadline_ = platform::tickCount() + kTypeAheadMs;
}

void OrvikFontPane::onIdle() {
    if (searchText_.empty()) return;
    const int32_t left = int32_t(searchDeadline_ - platform::tickCount());
    if (left > 0) {
        vqRequestIdlePass(uint32_t(left));  // the loop sleeps meanwhile
        return;
    }
    searchText_.clear();
    searchDeadline_ = platform::tickCount() + kTypeAheadMs;
    requestRedraw();
}

void OrvikFontPane::deleteFavourite() {
    if (!prefs_ || selectedFamily_ < 0 || selectedFamily_ >= prefs_->getTextFavouriteCount())
        return;
    const TextAttr* favourite = prefs_->getTextFavourite(selectedFamily_);
    const std::string name = favourite->DisplayName.c_str();
    const std::string fontName = favourite->Name.c_str();
    const std::string message =
        "\rAre you sure you want to delete the Font Favorite:\r" + name;
    if (vqAlert(this, message.c_str(), "Yes", "No", nullptr, 1, "") != kAlertButton1) return;
    prefs_->removeTextFavourite(selectedFamily_);
    notifyChange(kFavouriteDeleted);
    // The parent has rebuilt the list and the rows by now; the favourite's font takes its place.
    if (findFont(fontName, false, false) >= 0) commitCursor(true);
}

void OrvikFontPane::moveCursor(int key) {
    const int page = visibleRows();
    if (familyColumnActive_) {
        const int last = getRowCount() - 1;
        int row = cursorFamily_;
        switch (key) {
            case kPageUp: row = std::max(row - page, 0); break;
            case kPageDown: row = std::min(row + page, last); break;
            case kEnd: row = last; break;
            case kHome: row = 0; break;
            case kUp: row = std::max(row - (isSeparator(row - 1) ? 2 : 1), 0); break;
            case kDown: row = std::min(row + (isSeparator(row + 1) ? 2 : 1), last); break;
            default: break;
        }
        cursorFamily_ = row;
        cursorStyle_ = 0;
    } else {
        const int last = std::max(styleRowsOf(cursorFamily_) - 1, 0);
        int style = cursorStyle_;
        switch (key) {
            case kPageUp: style = std::max(style - page, 0); break;
            case kPageDown: style = std::min(style + page, last); break;
            case kEnd: style = last; break;
            case kHome: style = 0; break;
            case kUp: style = std::max(style - 1, 0); break;
            case kDown: style = std::min(style + 1, last); break;
            default: break;
        }
        cursorStyle_ = style;
    }
    commitCursor(false);
}

bool OrvikFontPane::onKeyDown(vqEvent& event) {
    // The window's shortcuts first (OK, undo of the editor): the keymap's rows for the text
    // window. What is left are the list's own keys.
    if (runBoundKey(commandContextOfWindow(this), KeyContext::textWindow, event, this))
        return false;
    const int key = event.keyCode();
    // The modifier as it was when the key was pressed, not as it is by the time it is handled.
    const bool ctrl = event.controlDown;
    if (isSearchKey(key, ctrl)) {
        typeAhead(key);
        return true;
    }
    if (key == vqkeys::kReturn || key == kTab || key == kTabKey) {
        commitCursor(true);
        notifyChange(kEnter);
        return true;
    }
    if (key == kBackspace || key == kDelete) {
        deleteFavourite();
    } else if (key == kLeft || key == kRight) {
        familyColumnActive_ = key == kRight;
    } else if (key >= kPageUp && key <= kDown) {
        if (getRowCount() > 0) moveCursor(key);
    } else {
        return false;
    }
    scrollToSelection(false);
    requestRedraw();
    return false;
}
