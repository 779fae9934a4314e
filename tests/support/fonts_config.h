#pragma once
// Points fontconfig at the project's own configuration for interface text before any font is
// used, so that tests that measure or draw text see the same faces on every machine (Liberation
// and DejaVu, with the interface faces mapped onto them). Including this header is enough: the
// variable is set while the test program starts. (Tests of the installed-font lists pin their own
// configuration with installed_test_fonts.h; a test program uses one of the two.)

#include <stdlib.h>

#include <filesystem>
#include "tests/test_folders.h"

namespace interfacefonts {

inline const bool kConfigured = [] {
    setenv("FONTCONFIG_FILE", (testDataFolder() + "/fonts/fonts.conf").c_str(), 1);
    return true;
}();

// The font packages the text tests are written against (fonts-liberation2, fonts-dejavu-core).
inline bool testFontsInstalled() {
    return kConfigured &&
           std::filesystem::exists(
               "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf") &&
           std::filesystem::exists("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
}

}  // namespace interfacefonts

#define REQUIRE_TEST_FONTS()                                                           \
    do {                                                                               \
        if (!interfacefonts::testFontsInstalled())                                     \
            GTEST_SKIP() << "fonts-liberation2 or fonts-dejavu-core is not installed"; \
    } while (0)
