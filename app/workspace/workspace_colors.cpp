#include "app/workspace/workspace_colors.h"

#include <cstdint>

namespace {

uint16_t workspaceChannel(double fraction) {
    return uint16_t(fraction * 65535.0);
}

}  // namespace

vqColor workspaceDarkGrey() {
    const uint16_t grey = workspaceChannel(0.237);
    return vqColor(grey, grey, grey, vqColor::kRGB);
}

vqColor workspaceYellow() {
    return vqColor(workspaceChannel(1.0), workspaceChannel(0.91), workspaceChannel(0.0),
                   vqColor::kRGB);
}
