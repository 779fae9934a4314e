// The program's entry. The application shell does not exist yet: the program reports which
// layers of the system are built and exercises the lowest of them.

#include <cstdio>

#include "core/errors.h"

int main() {
    installAllocationFailureHandler();
    std::printf("Tolbrent %s\n", TOLBRENT_VERSION);
    std::printf("Built so far: Core values, strings, arrays, paths and files; the platform clock,\n"
                "folders, temporary files and beep. The application window is not built yet.\n");
    return 0;
}
