#include "platform/ui/accel.h"

#include "platform/ui/event_loop.h"
#include "platform/ui/window.h"

namespace platform {

bool translateAccel(const AccelResource* table, Win* target, const Msg& msg) {
    if (!table || !isWin(target)) return false;
    if (msg.kind != MsgKind::KeyDown && msg.kind != MsgKind::SysKeyDown) return false;
    uint32_t held = msg.mods & Mod::Keys;
    for (const AccelEntry& e : table->all()) {
        if (e.key != msg.key || e.mods != held) continue;
        Msg command{.kind = MsgKind::Command, .id = e.command, .code = 1};
        EventLoop::send(target, command);
        return true;
    }
    return false;
}

}  // namespace platform
