// UTF-8 text at the layer's edge: decoding, byte limits at character boundaries, and bytes of
// the Windows code page in text that is not UTF-8.

#include <gtest/gtest.h>

#include "platform/utf8.h"

namespace {

using platform::copyUtf8;
using platform::utf8Truncate;

TEST(Utf8, TruncateNeverSplitsACharacter) {
    const std::string text = "ab\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";  // a b é € 😀
    struct Case {
        size_t limit;
        size_t length;
    } cases[] = {{0, 0}, {2, 2}, {3, 2},  {4, 4},   {5, 4},
                 {6, 4}, {7, 7}, {10, 7}, {11, 11}, {99, 11}};
    for (const Case& c : cases)
        EXPECT_EQ(utf8Truncate(text, c.limit), c.length) << c.limit;
    // A stray byte is one character of its own.
    EXPECT_EQ(utf8Truncate("a\xFC"
                           "b",
                           2),
              2u);
}

TEST(Utf8, CopyCutsAtALimitAndTerminates) {
    char buffer[6];
    EXPECT_EQ(copyUtf8(buffer, sizeof buffer, "x\xE2\x82\xAC\xE2\x82\xAC"), 4u);
    EXPECT_STREQ(buffer, "x\xE2\x82\xAC");
    EXPECT_EQ(copyUtf8(buffer, 1, "abc"), 0u);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(copyUtf8(buffer, 0, "abc"), 0u);
    // A 255-character limit as the interface uses it: 256-byte buffer, 255 bytes of text.
    std::string longText(300, 'a');
    longText[254] = '\xC3';
    longText[255] = '\xA9';
    char field[256];
    EXPECT_EQ(copyUtf8(field, sizeof field, longText), 254u);
}

TEST(Utf8, InvalidBytesAreReadAsWindows1252) {
    EXPECT_TRUE(platform::isValidUtf8("plain \xC3\xA9"));
    EXPECT_FALSE(platform::isValidUtf8("caf\xE9"));
    EXPECT_FALSE(platform::isValidUtf8("\xC0\xAF"));      // overlong
    EXPECT_FALSE(platform::isValidUtf8("\xED\xA0\x80"));  // surrogate
    EXPECT_FALSE(platform::isValidUtf8("\xE2\x82"));      // cut short
    EXPECT_EQ(platform::toValidUtf8("caf\xE9"), "caf\xC3\xA9");
    EXPECT_EQ(platform::toValidUtf8("\x80 \x93x\x94"), "\xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D");
    EXPECT_EQ(platform::toValidUtf8("ok \xE2\x82\xAC"), "ok \xE2\x82\xAC");
    char32_t c = 0;
    EXPECT_EQ(platform::utf8Decode("\xF0\x9F\x98\x80", 0, c), 4u);
    EXPECT_EQ(c, 0x1F600u);
}

}  // namespace
