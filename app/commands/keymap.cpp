#include "app/commands/keymap.h"

#include "app/commands/command_registry.h"
#include "app/commands/ui_context.h"
#include "core/diagnostics.h"
#include "platform/ui/msg.h"
#include "toolkit/window/vq_event.h"
#include "toolkit/window/vq_keys.h"

uint64_t Keymap::slot(KeyContext context, int key, uint32_t mods) {
    return (uint64_t(context) << 48) | (uint64_t(mods & 0xffff) << 32) | uint32_t(key);
}

void Keymap::add(std::span<const KeyBinding> rows) {
    for (const KeyBinding& row : rows) {
        uint32_t mods = 0;
        const int key = vqkeys::bindingKeyNamed(row.key ? row.key : "");
        const bool named = key != 0 && vqkeys::modifiersNamed(row.modifiers ? row.modifiers : "",
                                                             mods);
        if (!named || !row.command || !bindings_.emplace(slot(row.context, key, mods), row.command)
                                               .second) {
            diagnostic("Key binding %s %s refused: %s\n", row.modifiers ? row.modifiers : "",
                       row.key ? row.key : "", named ? "bound already" : "not a key");
            ++refused_;
            continue;
        }
        if (row.context == KeyContext::frameWindow) frameRows_.push_back({mods, key, row.command});
    }
}

const char* Keymap::commandFor(KeyContext context, int key, uint32_t mods) const {
    auto found = bindings_.find(slot(context, key, mods));
    return found == bindings_.end() ? nullptr : found->second;
}

const platform::AccelResource* Keymap::frameAccelerators(const CommandRegistry& commands) {
    accelEntries_.clear();
    for (const FrameRow& row : frameRows_) {
        const CommandType* command = commands.find(row.command);
        // A letter's binding key is its key code.
        if (command && command->menuItem != 0)
            accelEntries_.push_back({row.mods, row.key, command->menuItem});
    }
    accelerators_ = {0, accelEntries_.data(), int(accelEntries_.size())};
    return &accelerators_;
}

uint32_t keyModifiersOf(const vqEvent& event) {
    const int code = event.keyCode();
    uint32_t mods = 0;
    if (event.shiftDown || vqkeys::typedWithShift(code)) mods |= platform::Mod::Shift;
    if (event.controlDown) mods |= platform::Mod::Ctrl;
    if (event.altDown) mods |= platform::Mod::Alt;
    return mods;
}

bool runBoundKey(const UiContext* context, KeyContext where, const vqEvent& event,
                 vqWindow* focus) {
    if (!context || !context->keys || !context->commands) return false;
    const char* command = context->keys->commandFor(
        where, vqkeys::bindingKeyOfEventCode(event.keyCode()), keyModifiersOf(event));
    if (!command) return false;
    UiContext here = *context;
    here.focus = focus;
    context->commands->run(command, here);
    return true;
}
