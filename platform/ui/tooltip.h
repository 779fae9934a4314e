#pragma once
// Tool tips: a small pop-up with a text that shows when the pointer rests over an area of a
// window (the tool) for the initial delay, and goes when the pointer leaves the area, a button is
// pressed, a key is typed, or the auto-pop time has passed (then it stays away until the pointer
// has left the area). The tip watches the input the layer routes, so the tool's procedure needs
// to do nothing. The tip window is a pop-up owned by the tool's top-level window, destroyed with
// it or by destroyWin.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/rect.h"
#include "platform/ui/input.h"
#include "platform/ui/msg.h"

namespace platform {

inline constexpr const char* kTooltipClass = "tooltips_class32";

struct TooltipOptions {
    uint32_t initialMs = 500;   // how long the pointer rests before the tip shows
    uint32_t autopopMs = 5000;  // how long the tip stays
    int maxWidth = 0;           // text wider than this many pixels wraps; 0: only its own breaks
};

// A hidden tip for `tool`, over `area` (tool's client coordinates); null when tool is not a
// window. Line feeds in text break lines.
Win* attachTooltip(Win* tool, const Rect& area, std::string_view text,
                   const TooltipOptions& options = {});
std::string tooltipText(Win* tip);
Win* tooltipTool(Win* tip);
bool isTooltip(Win* win);

}  // namespace platform

namespace platform::detail {
intptr_t tooltipProc(Win* win, Msg& msg);
// The router shows each piece of input it takes to the tips; under is the window beneath the
// pointer.
void tooltipsSeeInput(const InputEvent& event, Win* under);
}  // namespace platform::detail
