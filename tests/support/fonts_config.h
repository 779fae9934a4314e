#pragma once
// The interface text tests measure and draw text in Liberation and DejaVu, with the interface
// faces mapped onto them, as every test program's pinned font configuration gives them
// (tests/support/pinned_fonts.h). They skip where those packages are not installed.

#include <filesystem>

namespace interfacefonts {

// The font packages the text tests are written against (fonts-liberation2, fonts-dejavu-core).
inline bool testFontsInstalled() {
    return std::filesystem::exists(
               "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf") &&
           std::filesystem::exists("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
}

}  // namespace interfacefonts

#define REQUIRE_TEST_FONTS()                                                           \
    do {                                                                               \
        if (!interfacefonts::testFontsInstalled())                                     \
            GTEST_SKIP() << "fonts-liberation2 or fonts-dejavu-core is not installed"; \
    } while (0)
