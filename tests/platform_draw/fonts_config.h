#pragma once

namespace drawtest {

// The font packages the text tests are written against (fonts-liberation2, fonts-dejavu-core).
bool testFontsInstalled();

}  // namespace drawtest

#define REQUIRE_TEST_FONTS()                                                           \
    do {                                                                               \
        if (!drawtest::testFontsInstalled())                                           \
            GTEST_SKIP() << "fonts-liberation2 or fonts-dejavu-core is not installed"; \
    } while (0)
