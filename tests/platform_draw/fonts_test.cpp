// The installed-font lists under the tests' own font configuration.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/draw/fonts.h"
#include "tests/support/fonts_config.h"

namespace {

using platform::Fonts;

TEST(Fonts, OneEntryPerFileNamedWithItsFacesAndKind) {
    REQUIRE_TEST_FONTS();
    const auto entries = Fonts::installed();
    auto find = [&](const std::string& name) {
        return std::find_if(entries.begin(), entries.end(),
                            [&](const auto& e) { return e.name == name; });
    };
    const auto regular = find("Liberation Sans (TrueType)");
    ASSERT_NE(regular, entries.end());
    EXPECT_EQ(regular->path, "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf");
    EXPECT_NE(find("Liberation Sans Bold Italic (TrueType)"), entries.end());
    EXPECT_NE(find("DejaVu Sans (TrueType)"), entries.end());
    for (const auto& e : entries) {
        EXPECT_EQ(e.path.front(), '/');
        EXPECT_NE(e.name.find(" (TrueType)"), std::string::npos) << e.name;
    }
    EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end(),
                               [](const auto& a, const auto& b) { return a.path < b.path; }));
}

TEST(Fonts, FamiliesOnceEach) {
    REQUIRE_TEST_FONTS();
    const auto families = Fonts::families();
    EXPECT_TRUE(std::is_sorted(families.begin(), families.end()));
    EXPECT_EQ(std::adjacent_find(families.begin(), families.end()), families.end());
    for (const char* name :
         {"Liberation Sans", "Liberation Serif", "Liberation Mono", "DejaVu Sans"}) {
        EXPECT_NE(std::find(families.begin(), families.end(), name), families.end()) << name;
    }
}

}  // namespace
