#include "platform/ui/platform_ui.h"

#include "platform/ui/backend_choice.h"
#include "platform/ui/ui_state.h"

namespace platform {

namespace detail {

namespace {
std::unique_ptr<UiState>& stateSlot() {
    static std::unique_ptr<UiState> s;
    return s;
}
}  // namespace

UiState* state() {
    return stateSlot().get();
}

WinRec* rec(Win* win) {
    UiState* s = state();
    if (!s || !win) return nullptr;
    auto it = s->windows.find(handleKey(win));
    return it == s->windows.end() ? nullptr : it->second.get();
}

std::shared_ptr<WinRec> hold(Win* win) {
    UiState* s = state();
    if (!s || !win) return nullptr;
    auto it = s->windows.find(handleKey(win));
    return it == s->windows.end() ? nullptr : it->second;
}

}  // namespace detail

using detail::state;

int init(const Options& options, std::unique_ptr<Backend> backend) {
    auto& slot = detail::stateSlot();
    if (slot) return -1;
    if (!backend) backend = detail::makeBackend(options);
    auto s = std::make_unique<detail::UiState>();
    s->options = options;
    s->backend = std::move(backend);
    if (options.testClock) s->clock = std::make_unique<TestClock>(options.testClockStart);
    slot = std::move(s);
    return 0;
}

void shutdown() {
    auto& slot = detail::stateSlot();
    if (!slot) return;
    // Windows go without messages: their procedures may belong to objects already deleted.
    for (Win* top : slot->topLevels)
        slot->backend->topLevelDestroyed(top);
    slot.reset();
}

bool isInitialised() {
    return state() != nullptr;
}

const Options& options() {
    static const Options defaults;
    detail::UiState* s = state();
    return s ? s->options : defaults;
}

Backend* backend() {
    detail::UiState* s = state();
    return s ? s->backend.get() : nullptr;
}

TestClock* testClock() {
    detail::UiState* s = state();
    return s ? s->clock.get() : nullptr;
}

Size screenSize() {
    detail::UiState* s = state();
    return s ? s->backend->screenSize() : Size{};
}

int screenDepth() {
    detail::UiState* s = state();
    return s ? s->backend->screenDepth() : 0;
}

void setCursor(const Cursor& cursor) {
    detail::UiState* s = state();
    if (!s) return;
    s->cursor = cursor;
    s->backend->setCursor(cursor);
}

Cursor currentCursor() {
    detail::UiState* s = state();
    return s ? s->cursor : Cursor{};
}

}  // namespace platform
