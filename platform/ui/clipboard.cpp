#include "platform/ui/clipboard.h"

#include "platform/ui/ui_state.h"
#include "platform/utf8.h"

namespace platform {

std::string clipboardText() {
    detail::UiState* s = detail::state();
    if (!s) return {};
    if (std::optional<std::string> shown = s->backend->clipboardText()) {
        return toValidUtf8(*shown);
    }
    return s->clipboard;
}

bool setClipboardText(std::string_view text) {
    detail::UiState* s = detail::state();
    if (!s) return false;
    std::string valid = toValidUtf8(text);
    if (!s->backend->setClipboardText(valid)) s->clipboard = std::move(valid);
    return true;
}

}  // namespace platform
