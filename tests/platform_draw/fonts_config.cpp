// Points fontconfig at the project's own configuration before any font is used, so that the
// text tests see the same faces on every machine (Liberation and DejaVu, with the interface
// faces mapped onto them).

#include <cstdlib>
#include <filesystem>

#include "fonts_config.h"

namespace drawtest {

namespace {

const bool kConfigured = [] {
    setenv("FONTCONFIG_FILE", TOLBRENT_TEST_DATA "/fonts/fonts.conf", 1);
    return true;
}();

}  // namespace

bool testFontsInstalled() {
    return kConfigured &&
           std::filesystem::exists(
               "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf") &&
           std::filesystem::exists("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
}

}  // namespace drawtest
