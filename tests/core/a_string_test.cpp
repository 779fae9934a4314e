#include "core/a_string.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/arrays.h"

namespace {

TEST(AString, ConstructionEqualityAndConcatenation) {
    AString empty;
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_STREQ(empty.c_str(), "");
    EXPECT_TRUE(AString(-42) == "-42");
    AString a("abc");
    AString b = a + "def";
    EXPECT_TRUE(b == "abcdef");
    EXPECT_EQ(b.length(), 6);
    EXPECT_FALSE(AString("abc") == AString("abcd"));
    AString withNul("a\0b", 3);
    EXPECT_EQ(withNul.length(), 3);
    EXPECT_FALSE(withNul == AString("a\0c", 3));
    // c_str of two strings in one expression stays distinct.
    EXPECT_STRNE(a.c_str(), b.c_str());
}

TEST(AString, GrowsInStepsAndAppendsItself) {
    AString s;
    for (int i = 0; i < 300; ++i) s += 'x';
    EXPECT_EQ(s.length(), 300);
    s += s;
    EXPECT_EQ(s.length(), 600);
    s = s.c_str() + 590;  // assigning a tail of itself
    EXPECT_TRUE(s == "xxxxxxxxxx");
}

TEST(AString, SubstringIsInclusiveAndClipped) {
    AString s("Hello");
    EXPECT_TRUE(s.substring(1, 3) == "ell");
    EXPECT_TRUE(s.substring(2, 99) == "llo");
    EXPECT_TRUE(s.substring(3, 2).isEmpty());
    EXPECT_TRUE(s.substring(7, 9).isEmpty());
    EXPECT_EQ(s.indexOf('l'), 2);
    EXPECT_EQ(s.lastIndexOf('l'), 3);
    EXPECT_EQ(s.indexOf('z'), -1);
}

TEST(AString, NumbersAndCaseInsensitiveCompare) {
    EXPECT_EQ(AString("  42abc").toInt(), 42);
    EXPECT_EQ(AString("abc").toInt(), 0);
    EXPECT_DOUBLE_EQ(AString("2.5e1").toDouble(), 25.0);
    // Only the first 255 characters are read.
    AString longNumber(std::string(255, '0').c_str());
    longNumber += "7";
    EXPECT_EQ(longNumber.toInt(), 0);
    EXPECT_EQ(AString("Apple").compareNoCase(AString("aPPLE")), 0);
    EXPECT_EQ(AString("apple").compareNoCase(AString("Banana")), -1);
    EXPECT_EQ(AString("b").compareNoCase(AString("A")), 1);
    EXPECT_EQ(AString("ab").compareNoCase(AString("AB c")), -1);
}

TEST(AString, SplitKeepsEmptyPiecesAndSplitWordsSkipsRuns) {
    AStringArray out;
    out.append(AString("stale"));
    ASSERT_EQ(AString::splitAt("1//3", out, "/"), 3);
    EXPECT_TRUE(out[0] == "1");
    EXPECT_TRUE(out[1].isEmpty());
    EXPECT_TRUE(out[2] == "3");
    EXPECT_EQ(AString::splitAt("a,b;c", out, ",;"), 3);
    EXPECT_EQ(AString::splitAt("", out, ","), 0);

    ASSERT_EQ(AString::splitWords("  one\t two\n\nthree  ", out), 3);
    EXPECT_TRUE(out[0] == "one");
    EXPECT_TRUE(out[2] == "three");
    EXPECT_EQ(AString::splitWords(" \t\n", out), 0);
}

}  // namespace
