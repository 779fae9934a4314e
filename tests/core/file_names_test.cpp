#include "core/file_names.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/file_kind.h"

namespace {

std::string legal(const std::string& name, int size = 256) {
    char buf[256];
    std::memset(buf, 0, sizeof buf);
    std::memcpy(buf, name.data(), name.size() < 255 ? name.size() : 255);
    makeLegalFileName(buf, size);
    return buf;
}

TEST(FileNames, MakeLegalFileNameOnHostileNames) {
    struct Case {
        std::string name;
        std::string expected;
    };
    const Case cases[] = {
        {"Gold Metal", "Gold Metal"},
        {"..", "_."},
        {".", "_"},
        {".hidden", "_hidden"},
        {"a.b", "a.b"},  // only a leading dot
        {"/", "_"},
        {"../../etc/passwd", "_._.._etc_passwd"},
        {"a\\b:c*d?e\"f<g>h|i", "a_b_c_d_e_f_g_h_i"},
        {"tab\there\nnew\x01", "tab_here_new_"},
        {"caf\xC3\xA9", "caf__"},  // bytes above 127
        {std::string("x\x7F", 2), std::string("x\x7F", 2)},
        {"", "_"},
        {"defaultMtl", "Pick_A_Different_Name"},
        {"defaultObjXStyle", "Pick_A_Different_Name"},
        {"defaultProfileI", "Pick_A_Different_Name"},
        {"defaultMtl2", "defaultMtl2"},
        {"DefaultMtl", "DefaultMtl"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(legal(c.name), c.expected) << c.name;
        AString asString(c.name.data(), int(c.name.size()));
        makeLegalFileName(asString);
        EXPECT_TRUE(asString == c.expected.c_str()) << c.name;
    }
    // The replacement is longer than the reserved name: a small buffer cuts it.
    char small[12] = "defaultMtl";
    makeLegalFileName(small, sizeof small);
    EXPECT_STREQ(small, "Pick_A_Diff");
    // A NUL inside a string is a control byte too.
    AString withNul("a\0b", 3);
    makeLegalFileName(withNul);
    EXPECT_TRUE(withNul == "a_b");
}

TEST(FileNames, StripSanitizeAndMovieExtension) {
    char name[32];
    for (auto [in, out] : {std::pair{"picture.png", "picture"},
                           {"archive.tar.gz", "archive.tar"},
                           {".hidden", ".hidden"},
                           {"plain", "plain"},
                           {"trail.", "trail"}}) {
        std::strcpy(name, in);
        stripExtension(name);
        EXPECT_STREQ(name, out) << in;
    }
    std::strcpy(name, "a\\b\"c\x01\x7F~ d");
    sanitizeName(name);
    EXPECT_STREQ(name, "a_b_c__~ d");

    EXPECT_TRUE(hasMovieExtension("clip.mov"));
    EXPECT_TRUE(hasMovieExtension(".mov"));
    EXPECT_FALSE(hasMovieExtension("clip.MOV"));
    EXPECT_FALSE(hasMovieExtension("mov"));
    EXPECT_FALSE(hasMovieExtension("clip.mov.png"));
    EXPECT_FALSE(hasMovieExtension(nullptr));
}

TEST(FileKinds, ExtensionsAlphaDescriptionsAndPatterns) {
    for (int kind = 0; kind < 40; ++kind) {
        bool alpha = kind == kFileKindTarga || kind == kFileKindPng || kind == kFileKindTiff;
        EXPECT_EQ(fileKindHasAlpha(kind), alpha) << kind;
    }
    EXPECT_STREQ(fileKindExtension(kFileKindQuickTime), ".mov");
    EXPECT_STREQ(fileKindExtension(kFileKindGif), ".gif");
    EXPECT_EQ(fileKindExtension(kFileKindText), nullptr);

    EXPECT_STREQ(fileTypeDescription(kFileKindTarga, false), "Targa");
    EXPECT_STREQ(fileTypeDescription(kFileKindPng, true), "PNG Sequence");
    EXPECT_STREQ(fileKindDescription(kFileKindJpeg2000, true), "JPEG 2000 Sequence");
    EXPECT_STREQ(fileKindDescription(kFileKindQuickTime, false), "Quicktime Movie");
    EXPECT_STREQ(fileTypeDescription(kFileKindText, false), "Text File (.txt)");
    EXPECT_STREQ(fileTypeDescription(kFileKindAllFiles, false), "All Files (*.*)");
    EXPECT_STREQ(fileTypeDescription(kFileKindIllustrator, false), "Illustrator File (.ai)");
    EXPECT_STREQ(fileTypeDescription(kFileKindImages, false), "Image Files");
    // The file choosers show the product's own name.
    EXPECT_STREQ(fileTypeDescription(kFileKindProjectVqa, false), "Tolbrent Project (.vqa)");
    EXPECT_STREQ(fileTypeDescription(kFileKindProjects, false), "Tolbrent Projects");
    EXPECT_STREQ(fileTypeDescription(2, true), "");

    EXPECT_STREQ(fileTypePattern(kFileKindJpeg), "*.jpg;*.jpeg");
    EXPECT_STREQ(fileTypePattern(kFileKindTiff), "*.tif");
    EXPECT_STREQ(fileTypePattern(kFileKindProjects), "*.vqp;*.vqa");
    EXPECT_STREQ(fileTypePattern(kFileKindAllFiles), "*.*");
    EXPECT_STREQ(fileTypePattern(2), "");
}

}  // namespace
