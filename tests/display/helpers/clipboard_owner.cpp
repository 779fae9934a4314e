// A second X client for the display tests: it takes the display's clipboard with the text of its
// first argument, says "ready" on its standard output, and serves the text to whoever asks until
// its standard input closes (at most 30 seconds).

#include <poll.h>
#include <unistd.h>

#include <cstdio>

#include "platform/clock.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/platform_ui.h"
#include "platform/ui/test_input.h"

int main(int argc, char** argv) {
    if (platform::init({.backend = platform::BackendKind::Gtk}) != 0) return 2;
    if (!platform::setClipboardText(argc > 1 ? argv[1] : "")) return 3;
    platform::test::syncDisplay();
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    const uint32_t start = platform::tickCount();
    while (platform::tickCount() - start < 30000) {
        platform::test::pumpUntilIdle();
        pollfd input{STDIN_FILENO, POLLIN, 0};
        if (poll(&input, 1, 10) > 0) {
            char byte = 0;
            if (read(STDIN_FILENO, &byte, 1) <= 0) break;
        }
    }
    platform::shutdown();
    return 0;
}
