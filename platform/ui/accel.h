#pragma once
// Keyboard shortcuts: an accelerator table (Resources::accel) turns a key press into a command
// for a window, before the key goes anywhere else.

#include "platform/ui/msg.h"
#include "platform/ui/resources.h"

namespace platform {

// When msg is a KeyDown or SysKeyDown whose key and Shift, Ctrl and Alt state match an entry of
// the table, sends Command (id = the entry's command, code 1, source null) to target and answers
// true: the key press is used up. False otherwise (also for a null table or a target that is not
// a window). The first matching entry wins.
bool translateAccel(const AccelResource* table, Win* target, const Msg& msg);

}  // namespace platform
