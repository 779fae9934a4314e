#include "app/commands/keymap.h"

#include "app/commands/command_registry.h"
#include "core/diagnostics.h"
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
