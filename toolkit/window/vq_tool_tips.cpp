// The tool tip and help text of every window, and the program-wide switch.

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/ui/tooltip.h"
#include "platform/ui/window.h"
#include "platform/utf8.h"
#include "toolkit/window/vq_window.h"

namespace {

bool showToolTips = true;

constexpr int kTipLength = 254;
constexpr const char* kHelpRule = "_________________________";  // 25 underscores
constexpr platform::Rect kToolArea{0, 0, 500, 20};
constexpr platform::TooltipOptions kTipOptions{.initialMs = 500, .autopopMs = 30000,
                                               .maxWidth = 500};

// Copies at most `bytes` bytes of text (cut at a character boundary), carriage returns made line
// feeds.
void copyLines(char* out, size_t capacity, size_t bytes, const char* text) {
    std::string s(text ? text : "");
    s.resize(platform::utf8Truncate(s, std::min(bytes, capacity - 1)));
    std::replace(s.begin(), s.end(), '\r', '\n');
    std::memcpy(out, s.c_str(), s.size() + 1);
}

}  // namespace

void vqSetShowToolTips(bool on) {
    showToolTips = on;
}

bool vqGetShowToolTips() {
    return showToolTips;
}

void vqWindow::setToolTip(const char* text, bool force) {
    auto dropControl = [this] {
        if (toolTipControl_ && platform::destroyWin(toolTipControl_)) countDestroyedWindow();
        toolTipControl_ = nullptr;
    };
    if (!text || !*text || (!showToolTips && !force)) {
        dropControl();
        toolTip_[0] = '\0';
        plainToolTip_[0] = '\0';
        return;
    }
    // The text may be this window's own field: copy it before anything changes.
    char tip[sizeof plainToolTip_];
    copyLines(tip, sizeof tip, kTipLength, text);
    std::memcpy(plainToolTip_, tip, sizeof tip);
    std::string joined = tip;
    if (helpText_[0]) joined += std::string("\r") + kHelpRule + "\r\r" + helpText_;
    char display[sizeof toolTip_];
    platform::copyUtf8(display, sizeof display, joined);
    if (std::strcmp(display, toolTip_) == 0 && platform::isWin(toolTipControl_)) return;
    dropControl();
    std::memcpy(toolTip_, display, sizeof display);
    if (!toolTip_[0]) return;
    toolTipControl_ = platform::attachTooltip(getNativeHandle(), kToolArea, toolTip_, kTipOptions);
    if (toolTipControl_) countCreatedWindow();
}

void vqWindow::setHelpText(const char* text, bool force) {
    copyLines(helpText_, sizeof helpText_, sizeof helpText_ - 1, text);
    // The plain tip, so that the help text is never folded into the tip a second time.
    char tip[sizeof plainToolTip_];
    std::memcpy(tip, plainToolTip_, sizeof tip);
    setToolTip(tip, force);
}
