#include "platform/fonts/installed_fonts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "tests/support/installed_test_fonts.h"

namespace {

using platform::fonts::FaceFormat;
using platform::fonts::InstalledFace;
using platform::fonts::InstalledFontValue;

std::map<std::string, std::string> valuesByName() {
    std::map<std::string, std::string> out;
    for (const InstalledFontValue& value : platform::fonts::installed()) {
        EXPECT_TRUE(out.emplace(value.name, value.data).second) << "twice: " << value.name;
    }
    return out;
}

bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

TEST(InstalledFonts, ListValuesNameFacesWithTheirKindAndFile) {
    REQUIRE_TEST_FONT_PACKAGES();
    const std::string dejavu = testfonts::kDejaVu, liberation = testfonts::kLiberation,
                      urw = testfonts::kUrwOpenType;
    const auto values = valuesByName();
    // 6 DejaVu core faces, 12 Liberation faces, 35 URW faces: each once, the URW ones in their
    // OpenType form although the Type 1 form is installed as well.
    EXPECT_EQ(values.size(), 53u);
    struct Case {
        std::string name, data;
    } cases[] = {
        {"Liberation Sans (TrueType)", liberation + "/LiberationSans-Regular.ttf"},
        {"Liberation Serif Bold Italic (TrueType)", liberation + "/LiberationSerif-BoldItalic.ttf"},
        {"DejaVu Sans (TrueType)", dejavu + "/DejaVuSans.ttf"},
        {"DejaVu Sans Mono Bold (TrueType)", dejavu + "/DejaVuSansMono-Bold.ttf"},
        // CFF outlines; the readable full name rather than the PostScript-style one.
        {"Nimbus Sans (OpenType)", urw + "/NimbusSans-Regular.otf"},
        {"C059 Bold Italic (OpenType)", urw + "/C059-BdIta.otf"},
        {"URW Bookman Light (OpenType)", urw + "/URWBookman-Light.otf"},
    };
    for (const Case& c : cases) {
        auto it = values.find(c.name);
        ASSERT_NE(it, values.end()) << c.name;
        EXPECT_EQ(it->second, c.data) << c.name;
    }
    for (const auto& [name, data] : values) {
        EXPECT_TRUE(endsWith(name, " (TrueType)") || endsWith(name, " (OpenType)")) << name;
        EXPECT_EQ(data.front(), '/') << data;
        EXPECT_TRUE(std::filesystem::exists(data)) << data;
        EXPECT_FALSE(endsWith(data, ".t1")) << data;
    }
}

TEST(InstalledFonts, FacesCarryStyleWeightAndSlantOnce) {
    REQUIRE_TEST_FONT_PACKAGES();
    const std::vector<InstalledFace> faces = platform::fonts::faces();
    std::set<std::string> postscriptNames;
    for (const InstalledFace& face : faces) {
        EXPECT_TRUE(postscriptNames.insert(face.postscriptName).second) << face.postscriptName;
    }
    struct Case {
        const char* fullName;
        const char* family;
        FaceFormat format;
        int weight;
        bool italic;
    } cases[] = {
        {"DejaVu Sans", "DejaVu Sans", FaceFormat::TrueType, 400, false},
        {"DejaVu Sans Bold", "DejaVu Sans", FaceFormat::TrueType, 700, false},
        {"Liberation Mono Italic", "Liberation Mono", FaceFormat::TrueType, 400, true},
        {"URW Bookman Light", "URW Bookman", FaceFormat::Cff, 300, false},
        {"URW Gothic Demi Oblique", "URW Gothic", FaceFormat::Cff, 600, true},
        {"Z003 Medium Italic", "Z003", FaceFormat::Cff, 500, true},
    };
    for (const Case& c : cases) {
        auto it = std::find_if(faces.begin(), faces.end(),
                               [&](const InstalledFace& f) { return f.fullName == c.fullName; });
        ASSERT_NE(it, faces.end()) << c.fullName;
        EXPECT_EQ(it->family, c.family) << c.fullName;
        EXPECT_EQ(it->format, c.format) << c.fullName;
        EXPECT_NEAR(it->weight, c.weight, 20) << c.fullName;
        EXPECT_EQ(it->italic, c.italic) << c.fullName;
        EXPECT_EQ(it->faceIndex, 0) << c.fullName;
    }
}

TEST(InstalledFonts, FamiliesNameTheirMostRegularFace) {
    REQUIRE_TEST_FONT_PACKAGES();
    const auto families = platform::fonts::families();
    std::map<std::string, platform::fonts::FontFamily> byName;
    for (const auto& family : families) {
        EXPECT_TRUE(byName.emplace(family.family, family).second) << family.family;
        EXPECT_TRUE(family.trueType) << family.family;
    }
    EXPECT_TRUE(std::is_sorted(families.begin(), families.end(),
                               [](const auto& a, const auto& b) { return a.family < b.family; }));
    const std::pair<const char*, const char*> cases[] = {
        {"DejaVu Sans", "DejaVu Sans"},           {"DejaVu Sans Mono", "DejaVu Sans Mono"},
        {"Liberation Serif", "Liberation Serif"}, {"C059", "C059 Roman"},
        {"URW Bookman", "URW Bookman Light"},     {"Z003", "Z003 Medium Italic"},
        {"Nimbus Sans", "Nimbus Sans"},
    };
    for (const auto& [family, fullName] : cases) {
        ASSERT_TRUE(byName.count(family)) << family;
        EXPECT_EQ(byName[family].fullName, fullName) << family;
    }
}

TEST(InstalledFonts, Type1FacesGetNoMarker) {
    REQUIRE_TEST_FONT_PACKAGES();
    testfonts::TemporaryFontConfiguration config;
    config.use({testfonts::kUrwType1});
    const auto values = platform::fonts::installed();
    EXPECT_EQ(values.size(), 35u);
    bool sawNimbus = false;
    for (const InstalledFontValue& value : values) {
        EXPECT_EQ(value.name.find('('), std::string::npos) << value.name;
        EXPECT_TRUE(endsWith(value.data, ".t1")) << value.data;
        sawNimbus = sawNimbus || value.name == "Nimbus Sans Regular";
    }
    EXPECT_TRUE(sawNimbus);
    for (const auto& family : platform::fonts::families())
        EXPECT_FALSE(family.trueType) << family.family;
}

TEST(InstalledFonts, CopiesInSeveralFoldersAreListedOnce) {
    REQUIRE_TEST_FONT_PACKAGES();
    testfonts::TemporaryFontConfiguration config;
    std::filesystem::copy_file(std::string(testfonts::kLiberation) + "/LiberationSans-Regular.ttf",
                               config.fontFolder() + "/copy-of-liberation.ttf");
    config.use({testfonts::kLiberation});
    int seen = 0;
    for (const InstalledFontValue& value : platform::fonts::installed())
        seen += value.name == "Liberation Sans (TrueType)";
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(platform::fonts::installed().size(), 12u);
}

TEST(InstalledFonts, CollectionFacesShareOneValue) {
    REQUIRE_TEST_FONT_PACKAGES();
    testfonts::TemporaryFontConfiguration config;
    const std::string dejavu = testfonts::kDejaVu;
    const std::string file = config.fontFolder() + "/dejavu.ttc";
    testfonts::writeFile(
        file, testfonts::fontCollection({testfonts::readFile(dejavu + "/DejaVuSans.ttf"),
                                         testfonts::readFile(dejavu + "/DejaVuSans-Bold.ttf"),
                                         testfonts::readFile(dejavu + "/DejaVuSansMono.ttf")}));
    config.use({});
    const auto values = platform::fonts::installed();
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0].name, "DejaVu Sans & DejaVu Sans Bold & DejaVu Sans Mono (TrueType)");
    EXPECT_EQ(values[0].data, file);
    const auto faces = platform::fonts::faces();
    ASSERT_EQ(faces.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(faces[size_t(i)].faceIndex, i);
}

TEST(InstalledFonts, FontsFolderIsTheFirstConfiguredFolder) {
    REQUIRE_TEST_FONT_PACKAGES();
    testfonts::TemporaryFontConfiguration config;
    config.use({testfonts::kLiberation});
    EXPECT_EQ(platform::fonts::fontsFolder(), testfonts::kLiberation);
}

}  // namespace
