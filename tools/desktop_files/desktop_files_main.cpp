// tolbrent-desktop-files <share folder> <program path> <icon folder>: writes the program's desktop
// entry, MIME package and icons into a share folder and prints their paths, one a line (for the
// install's manifest). `cmake --install` runs it with the install prefix's share folder and the
// installed program's path.

#include <cstdio>
#include <string>
#include <vector>

#include "app/shell/file_associations.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <share folder> <program path> <icon folder>\n", argv[0]);
        return 2;
    }
    std::string why;
    std::vector<std::string> written;
    if (!writeDesktopFiles(argv[1], argv[2], iconFilesCopiedFrom(argv[3]), &why, &written)) {
        std::fprintf(stderr, "%s: %s\n", argv[0], why.c_str());
        return 1;
    }
    for (const std::string& file : written)
        std::printf("%s\n", file.c_str());
    return 0;
}
