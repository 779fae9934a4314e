// The edit field: its native window and subclassing procedure, commit and revert, and the
// number readers.

#include "toolkit/controls/vq_edit_field.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/ui/controls.h"
#include "platform/ui/edit_control.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/input.h"
#include "platform/ui/key.h"
#include "platform/ui/window.h"
#include "platform/ui/window_focus.h"
#include "platform/ui/window_geometry.h"
#include "platform/utf8.h"
#include "toolkit/graphics/vq_layer_rect.h"

using platform::Msg;
using platform::MsgKind;
using platform::Win;

namespace {

constexpr uint32_t kEditAutoHScroll = platform::EditStyle::AutoHScroll;
constexpr uint32_t kEditMultiline = platform::EditStyle::Multiline;
void copyText(char* out, const char* text) {
    platform::copyUtf8(out, vqEditField::kTextCapacity, text ? text : "");
}

// The longest start of text that reads as a decimal number: blanks, a sign, digits, and for
// floating-point numbers a point and an exponent.
std::string numberPrefix(const char* text, bool floating) {
    const char* p = text;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f')
        ++p;
    std::string out;
    if (*p == '+' || *p == '-') out += *p++;
    size_t digits = 0;
    while (*p >= '0' && *p <= '9') {
        out += *p++;
        ++digits;
    }
    if (floating && *p == '.') {
        out += *p++;
        while (*p >= '0' && *p <= '9') {
            out += *p++;
            ++digits;
        }
    }
    if (digits == 0) return {};
    if (floating && (*p == 'e' || *p == 'E')) {
        const char* e = p + 1;
        std::string exponent = "e";
        if (*e == '+' || *e == '-') exponent += *e++;
        if (*e >= '0' && *e <= '9') {
            while (*e >= '0' && *e <= '9')
                exponent += *e++;
            out += exponent;
        }
    }
    return out;
}

}  // namespace

platform::Font vqEditField::fieldFont() {
    platform::Font f;
    f.face = "MS Sans Serif";
    f.px = 10;
    f.heightIsCell = true;
    f.weight = 400;
    f.smooth = true;
    return f;
}

vqEditField::vqEditField(const vqRect& rect, vqWindow* parent, int windowId,
                         const vqEditFieldOptions& options)
    : vqControl(rect, parent, "", 0) {
    steps_[0] = 1.0;
    steps_[1] = 1.0;
    steps_[2] = 10.0;
    digitsOnly_ = options.digitsOnly;
    multiLine_ = options.multiLine;
    upperCase_ = options.upperCase;
    allowEmpty_ = options.allowEmpty;
    keepFocusAfterCommit_ = options.keepFocusAfterCommit;
    commitOnFocusLoss_ = false;
    passSpaceToParent_ = false;
    committed_[0] = current_[0] = '\0';
    setWindowId(windowId);
    reportsWindowId_ = true;

    create();
    if (Win* native = getNativeHandle()) {
        previousProc_ = platform::setWinProc(native, &vqEditField::editWindowProc);
        font_ = fieldFont();
        Msg setFont{.kind = MsgKind::SetFont, .data = &font_};
        platform::EventLoop::send(native, setFont);
    }
}

vqEditField::~vqEditField() = default;

void vqEditField::getTypeName(char* out) const {
    std::strcpy(out, "vqEditField");
}

void vqEditField::getClassName(char* out) const {
    std::strcpy(out, platform::kEditClass);
}

uint32_t vqEditField::getWindowStyle() const {
    uint32_t style = kStyleChild | kStyleVisible | kEditAutoHScroll;
    if (multiLine_) style |= kEditMultiline;
    return style;
}

uint32_t vqEditField::getExtendedStyle() const {
    return kExStyleClientEdge;
}

void vqEditField::initialize() {
    vqControl::initialize();
    steps_[0] = 1.0;
    steps_[1] = 1.0;
    steps_[2] = 10.0;
    digitsOnly_ = multiLine_ = passSpaceToParent_ = false;
}

void vqEditField::setRect(const vqRect& rect) {
    vqWindow::setRect(rect);
    if (nativeHandle_) platform::setRect(nativeHandle_, toLayerRect(rect));
}

void vqEditField::setFocus(int) {
    if (isDisabled()) return;
    platform::setFocus(getNativeHandle());
}

void vqEditField::disable() {
    platform::enableWin(getNativeHandle(), false);
}

void vqEditField::enable() {
    platform::enableWin(getNativeHandle(), true);
}

bool vqEditField::takeTabFocus() {
    if (hasFocus()) return false;
    setFocus(0);
    return true;
}

bool vqEditField::takeBackTabFocus() {
    return takeTabFocus();
}

void vqEditField::setRange(double minimum, double maximum) {
    minimum_ = minimum;
    maximum_ = maximum;
}

void vqEditField::setMinimum(double minimum) {
    minimum_ = minimum;
}

void vqEditField::setMaximum(double maximum) {
    maximum_ = maximum;
}

void vqEditField::setStepValues(double first, double second, double third) {
    steps_[0] = first;
    steps_[1] = second;
    steps_[2] = third;
}

void vqEditField::setText(const char* text) {
    copyText(committed_, text);
    copyText(current_, committed_);
    platform::sendText(getNativeHandle(), committed_);
}

void vqEditField::setInt(int value) {
    char text[32];
    std::snprintf(text, sizeof text, "%d", value);
    setText(text);
}

void vqEditField::setFloat(double value) {
    if (value == 0) {
        setText("0");
        return;
    }
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    setText(text);
}

void vqEditField::getText(char* out) {
    out[0] = '\0';
    platform::copyUtf8(out, kReadLimit, platform::winText(getNativeHandle()));
}

int vqEditField::getInt() {
    char text[kReadLimit];
    getText(text);
    std::string number = numberPrefix(text, false);
    if (number.empty()) return 0;
    errno = 0;
    long value = std::strtol(number.c_str(), nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return int(value);
}

double vqEditField::getFloat() {
    char text[kReadLimit];
    getText(text);
    std::string number = numberPrefix(text, true);
    return number.empty() ? 0.0 : std::strtod(number.c_str(), nullptr);
}

void vqEditField::reportText(const char* text) {
    notifyChange(std::string(text));
}

void vqEditField::notifyEdited() {
    char text[kReadLimit];
    getText(text);
    reportText(text);
}

bool vqEditField::hasFocus() {
    Win* native = getNativeHandle();
    return native && platform::focusWin() == native;
}

void vqEditField::setTag(int tag) {
    tag_ = tag;
    tagSet_ = true;
}

void vqEditField::takeWindowText() {
    char text[kReadLimit];
    getText(text);
    if (std::strcmp(text, current_) != 0) copyText(current_, text);
}

void vqEditField::commit() {
    char text[kReadLimit];
    getText(text);
    if (text[0] == '\0' && !allowEmpty_) {
        // An empty entry is not a value: the committed text comes back.
        std::string kept = committed_;
        platform::sendText(getNativeHandle(), kept);
    } else {
        copyText(committed_, text);
    }
    std::shared_ptr<const bool> alive = lifeToken();
    if (keepFocusAfterCommit_) {
        vqWindow* host = getWindowedHost();
        if (host) platform::setFocus(host->getNativeHandle());
        if (!*alive) return;
        setKeyboardFocus(nullptr);
        if (!*alive) return;
        platform::EventLoop::post(getNativeHandle(),
                                  Msg{.kind = MsgKind::EditSetSel, .value = 0, .param = -1});
        return;
    }
    getText(text);
    copyText(current_, text);
    reportText(current_);
}

void vqEditField::revert() {
    std::string kept = committed_;
    setText(kept.c_str());
    std::shared_ptr<const bool> alive = lifeToken();
    if (vqWindow* host = getWindowedHost()) platform::setFocus(host->getNativeHandle());
    if (!*alive) return;
    reportText(committed_);
    if (!*alive) return;
    if (parent_) setKeyboardFocus(parent_);
}

void vqEditField::commitIfChanged() {
    char text[kReadLimit];
    getText(text);
    if (std::strcmp(text, current_) != 0) {
        copyText(current_, text);
        reportText(current_);
    } else if (commitOnFocusLoss_ && platform::isVisible(getNativeHandle())) {
        reportText(current_);
    }
}

char32_t vqEditField::filterCharacter(char32_t ch) const {
    if (digitsOnly_) {
        bool allowed = (ch >= U'0' && ch <= U'9') || ch == 8 || ch == U'.' || ch == U'-';
        if (!allowed) return 0;
    }
    if (upperCase_ && ch >= U'a' && ch <= U'z') ch -= 32;
    return ch;
}

bool vqEditField::acceptsLineBreak() {
    char text[kReadLimit];
    getText(text);
    int breaks = 0;
    for (const char* p = text; *p; ++p) {
        if (*p == '\r') ++breaks;
    }
    // The tag limits the line breaks of a multi-line field (0: no limit): a Return that would
    // pass the limit is refused.
    int limit = getTag();
    return limit <= 0 || breaks < limit;
}

intptr_t vqEditField::editWindowProc(Win* win, Msg& msg) {
    auto* field = dynamic_cast<vqEditField*>(vqWindowFromNative(win));
    if (!field) return 0;
    platform::WinProc previous = field->previousProc_;
    bool visible = platform::isVisible(win);
    std::shared_ptr<const bool> alive = field->lifeToken();

    switch (msg.kind) {
        case MsgKind::Destroy:
            platform::setWinProc(win, previous);
            return platform::callProc(previous, win, msg);
        case MsgKind::SetFocus:
            if (visible) {
                platform::EventLoop::post(
                    win, Msg{.kind = MsgKind::EditSetSel, .value = 0, .param = -1});
            }
            break;
        case MsgKind::KillFocus: {
            field->commitIfChanged();
            if (!*alive) return 0;
            Msg deselect{.kind = MsgKind::EditSetSel, .value = -1, .param = 0};
            platform::callProc(previous, win, deselect);
            break;
        }
        case MsgKind::LButtonDown:
            if (!visible) break;
            if (platform::isKeyDownNow(platform::Key::Ctrl)) {
                field->takeWindowText();
                field->notifyChange(vqClick{1});
                if (!*alive) return 0;
            }
            platform::setFocus(win);
            break;
        case MsgKind::Char: {
            if (!visible) break;
            char32_t ch = msg.ch;
            if (ch == 27) {
                field->revert();
                return 0;
            }
            if (ch == U' ' && field->passSpaceToParent_) {
                vqWindow* parent = field->getParent();
                if (!parent) return 0;
                field->setKeyboardFocus(parent);
                Msg space{.kind = MsgKind::Char, .ch = U' '};
                platform::EventLoop::send(parent->getNativeHandle(), space);
                return 0;
            }
            if (ch == 9) {
                field->takeWindowText();
                field->commit();
                if (!*alive) return 0;
                field->notifyChange(vqTabOut{platform::isKeyDown(platform::Key::Shift)});
                if (!*alive || !platform::isWin(win)) return 0;
            } else if (ch == 13) {
                // The keypad's Enter commits a multi-line field too; the main Return breaks
                // its line.
                if (!field->multiLine_ || (msg.mods & platform::Mod::Keypad)) {
                    field->commit();
                    if (!*alive) return 0;
                    if (vqWindow* host = field->getWindowedHost()) field->setKeyboardFocus(host);
                    return 0;
                }
                if (!field->acceptsLineBreak()) return 0;
                break;
            } else if (ch == 3 || ch == 24 || ch == 22) {
                break;  // clipboard editing works in every field
            }
            ch = field->filterCharacter(ch);
            if (ch == 0) return 0;
            msg.ch = ch;
            break;
        }
        default:
            break;
    }
    return platform::callProc(previous, win, msg);
}
