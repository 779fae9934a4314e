#include "app/shell/progress_caption.h"

#include "platform/ui/window.h"
#include "toolkit/window/vq_loops.h"

std::string ProgressCaption::text() const {
    platform::Win* client = vqGetMDIClientWindow();
    return client ? platform::winText(client) : std::string();
}

void ProgressCaption::show(const std::string& text) {
    if (platform::Win* client = vqGetMDIClientWindow()) platform::setWinText(client, text);
}

ProgressCaption& frameWindowCaption() {
    // It keeps nothing: every call reads and writes the frame window's own title.
    static ProgressCaption caption;
    return caption;
}
