#include "app/commands/command_context_holder.h"

#include "toolkit/window/vq_window.h"

UiContext* commandContextOfWindow(const vqWindow* window) {
    for (const vqWindow* at = window; at; at = at->getParent()) {
        if (auto* holder = dynamic_cast<const CommandContextHolder*>(at))
            return holder->commandContext();
    }
    return nullptr;
}
