#pragma once
// A render window's picture as the program saves it: where File > Save Picture is in the frame
// window, and whether the PNG it writes is whole and of which size.

#include <cstdint>
#include <string>
#include <utility>

#include "tests/support/test_folders.h"

namespace programtest {

// The File menu in the frame window's menu bar, and its Save Picture item once the menu is open.
inline constexpr int kFileMenuX = 18, kMenuBarY = 12;
inline constexpr int kSavePictureX = 75, kSavePictureY = 188;

// The width and height of a PNG file that is whole: the signature, the header chunk first and the
// end chunk last; (0, 0) otherwise.
inline std::pair<int, int> wholePngSize(const std::string& path) {
    const std::string f = TestFolders::readFile(path);
    static const std::string kSignature = "\x89PNG\r\n\x1a\n";
    static const std::string kEnd("\0\0\0\0IEND\xae\x42\x60\x82", 12);
    if (f.size() < 45 || f.compare(0, 8, kSignature) != 0 || f.compare(12, 4, "IHDR") != 0 ||
        f.compare(f.size() - 12, 12, kEnd) != 0)
        return {0, 0};
    const auto be32 = [&](size_t at) {
        return int(uint8_t(f[at])) << 24 | int(uint8_t(f[at + 1])) << 16 |
               int(uint8_t(f[at + 2])) << 8 | int(uint8_t(f[at + 3]));
    };
    return {be32(16), be32(20)};
}

}  // namespace programtest
