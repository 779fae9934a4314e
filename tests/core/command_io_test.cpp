#include "core/command_io.h"

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/a_file_io.h"
#include "core/mem_cmd_io.h"
#include "core/strings_io.h"
#include "core/terminal_io.h"
#include "tests/support/decimal_comma_locale.h"
#include "tests/support/keyword_test_objects.h"
#include "tests/support/test_folders.h"

namespace {

// Runs commands until the end of the input (at most limit of them); the results in order, the
// final -3 included.
std::vector<int> runAll(CommandIO& io, int limit = 10000) {
    std::vector<int> results;
    for (int i = 0; i < limit; ++i) {
        int result = io.runOneCommand();
        results.push_back(result);
        if (result == -3) break;
    }
    return results;
}

// A stream over a copy of some text.
struct TextInput {
    explicit TextInput(std::string text, CommandEnabler* root = nullptr)
        : bytes(std::move(text)), io(root) {
        io.setInputBytes(bytes.data(), int64_t(bytes.size()));
    }
    std::string bytes;
    MemCmdIO io;
};

// The text written so far into a memory block.
std::string blockText(const GlobalMemBlock& block, const MemCmdIO& io) {
    return std::string(static_cast<const char*>(block.data()), size_t(io.outputEnd()));
}

KwNode* makeNode(const char* name, double value) {
    auto* node = new KwNode;
    node->name = name;
    node->value = value;
    return node;
}

// A tree that uses every kind of line the test classes write.
void fillSample(KwHolder& holder) {
    holder.version = 6;
    KwNode* top = makeNode("Top \"quoted\" name with  blanks", 0.1);
    top->flag = 1;
    top->count = -42;
    top->position = {1.5, -2.25, 1e-300};
    top->color[0] = 0.25f;
    top->color[3] = 0.5f;
    top->seed = 4000000000u;
    for (int b = 0; b < 256; ++b)
        top->blob.append(uint8_t(b));  // every byte, line ends too
    for (int b : {0xff, 0xd8, 0x00, 0x10})
        top->hex.append(uint8_t(b));
    KwNode* child = makeNode("C:\\path\\ends with backslash\\", -7);
    child->items.append(new KwItem(3));
    child->items[0]->weight = 2.5;
    child->items.append(new KwItem(-1));
    child->children.append(makeNode("", 1e300));
    top->children.append(child);
    holder.nodes.append(top);
    holder.nodes.append(makeNode("second", 3));
}

TEST(CommandIO, WriteReadWriteRoundTripIsByteIdentical) {
    KwHolder original;
    fillSample(original);

    GlobalMemBlock first;
    MemCmdIO writer(&original);
    ASSERT_EQ(writer.setOutputBlock(&first), 0);
    ASSERT_EQ(original.writeCommands(writer), 0);
    std::string text = blockText(first, writer);
    ASSERT_EQ(writer.finishOutput(), 0);
    EXPECT_EQ(first.size(), text.size() + std::strlen("**EndOfStream**\n") + 1);

    KwHolder copy;
    MemCmdIO reader(&copy);
    ASSERT_EQ(reader.setInputBlock(&first), 0);
    EXPECT_EQ(runCommands(reader, 0), 0);
    EXPECT_STREQ(reader.firstError(), "");
    EXPECT_EQ(reader.targetDepth(), 1);
    EXPECT_FALSE(reader.hasInput());  // the end-of-stream line ended it
    ASSERT_EQ(copy.nodes.count(), 2);
    EXPECT_TRUE(copy.nodes[0]->sameAs(*original.nodes[0]));
    EXPECT_TRUE(copy.nodes[1]->sameAs(*original.nodes[1]));
    EXPECT_EQ(copy.nodes[0]->children[0]->name, "C:\\path\\ends with backslash\\");

    // The same through files.
    TestFolders folders;
    APath path((folders.root() + "/round.txt").c_str());
    {
        AFile file(path);
        ASSERT_EQ(file.create(), 0);
        AFileIO io(&copy);
        ASSERT_EQ(io.attachOutputFile(&file), 0);
        ASSERT_EQ(copy.writeCommands(io), 0);
        file.close();  // before the stream goes: the top-level lines are already out
    }
    std::ifstream in(path.c_str(), std::ios::binary);
    std::string again((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(again, text);

    KwHolder third;
    AFileIO fileReader(&third);
    ASSERT_EQ(fileReader.openInputFile(path), 0);
    EXPECT_STREQ(fileReader.inputPath(), path.c_str());
    EXPECT_EQ(runCommands(fileReader, 0), 0);
    ASSERT_EQ(third.nodes.count(), 2);
    EXPECT_TRUE(third.nodes[0]->sameAs(*original.nodes[0]));
}

TEST(CommandIO, LinesAreIndentedOneBlankPerTargetEntry) {
    KwHolder holder;
    holder.version = 2;
    KwNode* node = makeNode("n", 1);
    node->items.append(new KwItem(7));
    holder.nodes.append(node);
    GlobalMemBlock block;
    MemCmdIO io(&holder);
    io.setOutputBlock(&block);
    holder.writeCommands(io);
    std::string text = blockText(block, io);
    // The root counts as an entry: its own lines and its blocks' begin and end lines have one
    // blank, the lines inside a block two.
    EXPECT_EQ(text.substr(0, 40), " version 2\n begin KwNode\n  name \"n\"\n  va");
    EXPECT_NE(text.find("\n  begin KwItem 7\n   weight 0\n  end KwItem\n"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 12), " end KwNode\n");

    // Without a root, top-level lines have no indentation.
    GlobalMemBlock bare;
    MemCmdIO plain(nullptr);
    plain.setOutputBlock(&bare);
    writeBlock(holder.nodes[0]->items[0], plain);
    EXPECT_EQ(blockText(bare, plain), "begin KwItem\n weight 0\nend KwItem\n");
}

TEST(CommandIO, WriteLineIndentsEachPieceAndKeepsTheBuffer) {
    AStringArray lines;
    KwHolder root;
    StringsIO io(&root);
    io.attachOutputLines(&lines);
    io.formatLine("parentMatrix ");
    io.writeLine();
    EXPECT_STREQ(io.lineBuffer(), "parentMatrix ");  // emitting does not clear
    io.formatLine("%g ", 1.0);
    io.appendLine("%g", 2.0);
    io.writeLine();
    io.writeFormatted("\n");
    io.writeFormatted("last without line end");
    io.finishOutput();
    ASSERT_EQ(lines.count(), 2);
    EXPECT_EQ(lines[0], " parentMatrix  1 2 ");
    EXPECT_EQ(lines[1], " last without line end");
    EXPECT_EQ(io.writeBytes("x", 1), -1);  // no raw bytes on text lines

    // The line buffer grows for long lines and for hexadecimal data.
    std::string longName(100000, 'x');
    int length = io.formatLine("name \"%s\"\n", longName.c_str());
    EXPECT_EQ(length, 100008);
    EXPECT_GE(io.lineBufferSize(), 100009);
    const uint8_t bytes[] = {0x00, 0x0f, 0xa5, 0xff};
    io.hexEncode(bytes, 4);
    EXPECT_STREQ(io.lineBuffer(), "000fa5ff");
}

TEST(CommandIO, TokensSkipBlanksAndCommentsAndKeepQuotedBlanks) {
    std::string text =
        "# a comment line\n"
        "  keyword   \"two words\" \"say \\\"hi\\\"\" \"\"\tlast#not-a-comment\n"
        "\"C:\\dir\\file\" \"ends\\\\\" \"a\\\\\\\"b\" # trailing comment\r\n"
        "averyverylongtoken \"unclosed quote";
    TextInput input(text);
    CommandIO& io = input.io;
    char token[32];
    struct Expect {
        int result;
        const char* text;
        bool startsLine;
    } expected[] = {
        {7, "keyword", true},
        {9, "two words", false},
        {8, "say \"hi\"", false},
        {0, "", false},
        {18, "last#not-a-comment", false},
        {11, "C:\\dir\\file", true},
        {5, "ends\\", false},
        {4, "a\\\"b", false},
        {18, "averyverylongtoken", true},
        {14, "unclosed quote", false},
    };
    for (const Expect& e : expected) {
        EXPECT_EQ(io.readToken(token, sizeof token), e.result) << e.text;
        EXPECT_STREQ(token, e.text);
        EXPECT_EQ(io.tokenStartedLine(), e.startsLine) << e.text;
    }
    EXPECT_EQ(io.readToken(token, sizeof token), -3);
    EXPECT_STREQ(token, "");

    // Longer tokens are cut to the buffer; the rest is passed over.
    TextInput cut("abcdefghij next");
    char small[4];
    EXPECT_EQ(cut.io.readToken(small, sizeof small), 3);
    EXPECT_STREQ(small, "abc");
    EXPECT_EQ(cut.io.readToken(small, sizeof small), 3);
    EXPECT_STREQ(small, "nex");
    EXPECT_EQ(cut.io.readToken(nullptr, 0), -3);
}

TEST(CommandIO, EscapedQuotesReadBackExactly) {
    const char* texts[] = {"plain",       "with \"quotes\"", "back\\slash", "ends\\",
                           "\\\"mixed\\", "\\\\\"",          "C:\\dir\\",   ""};
    for (const char* text : texts) {
        std::string line = "\"" + std::string(escapeQuotes(text).c_str()) + "\" after";
        TextInput input(line);
        char token[64];
        input.io.readToken(token, sizeof token);
        EXPECT_STREQ(token, text) << line;
        input.io.readToken(token, sizeof token);
        EXPECT_STREQ(token, "after") << line;
    }
    EXPECT_EQ(escapeQuotes("say \"hi\""), "say \\\"hi\\\"");
}

// A text may hold a line that reads like a block's end or begin line, which is also where the
// reader ends a text whose closing quote was lost: written and read inside open blocks, such a
// text comes back whole and the rest of its block is still read.
TEST(CommandIO, TextsHoldingLinesLikeBlockLinesReadBackWhole) {
    const char* names[] = {
        "first\nend KwNode",
        "\nend KwNode\nbegin KwNode\n",
        "indented\n  \t\rend KwNode tail",
        "backslash before\\\nend KwNode",
        "quotes after\n\"\"end KwNode",
        "ends with a line end\n",
        "\n\nbegin KwItem 3\n",
        "end\nend",
    };
    for (const char* name : names) {
        KwHolder original;
        KwNode* outer = makeNode("outer", 1);
        KwNode* inner = makeNode(name, 2);
        inner->count = 7;
        outer->children.append(inner);
        original.nodes.append(outer);
        const std::string text = writeHolder(original);

        KwHolder copy;
        TextInput input(text, &copy);
        EXPECT_EQ(runCommands(input.io, 0), 0) << text;
        EXPECT_STREQ(input.io.firstError(), "") << text;
        ASSERT_EQ(copy.nodes.count(), 1) << text;
        EXPECT_TRUE(copy.nodes[0]->sameAs(*outer)) << text;
        EXPECT_EQ(writeHolder(copy), text);
    }
}

// Texts whose line ends the reader takes as they are are written as they are, so that what
// earlier saves hold reads the same; and two texts side by side stay two.
TEST(CommandIO, OnlyLineEndsBeforeBlockLikeLinesAreWrittenSplit) {
    const struct {
        const char* text;
        const char* written;
    } cases[] = {
        {"two\nlines", "two\nlines"},
        {"ending\n", "ending\n"},
        {"\nendless\nbeginning\n", "\nendless\nbeginning\n"},
        {"a\nend X", "a\n\"\"end X"},
        {"a\n begin\n", "a\n\"\" begin\n"},
        {"\\\n\"end\"", "\\\n\\\"end\\\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(escapeQuotes(c.text), c.written) << c.text;
        EXPECT_EQ(escapedLength(c.text), int(std::strlen(c.written))) << c.text;
    }

    TextInput input("\"a\"\"b\" \"c\n\" \"d\"");
    char token[16];
    for (const char* expected : {"a", "b", "c\n", "d"}) {
        EXPECT_GE(input.io.readToken(token, sizeof token), 0);
        EXPECT_STREQ(token, expected);
    }
}

TEST(CommandIO, ValueReaders) {
    struct DoubleCase {
        const char* token;
        int result;
        double value;
    } doubles[] = {
        {"1.5", 0, 1.5}, {"+2", 0, 2},    {"-3e2", 0, -300}, {"1.5abc", 0, 1.5},
        {"0x10", 0, 16}, {"\"7\"", 0, 7}, {"abc", -1, 0},    {"1e999", -1, 0},
        {".5", 0, 0.5},  {"-", -1, 0},
    };
    for (const DoubleCase& c : doubles) {
        TextInput input(c.token);
        double value = 0;
        EXPECT_EQ(input.io.readDouble(value), c.result) << c.token;
        if (c.result == 0) {
            EXPECT_EQ(value, c.value) << c.token;
        }
    }
    struct IntCase {
        const char* token;
        int result;
        int value;
    } ints[] = {
        {"on", 0, 1},
        {"off", 0, 0},
        {"ON", -1, 0},
        {"12", 0, 12},
        {"-7x", 0, -7},
        {"12.9", 0, 12},
        {"+3", 0, 3},
        {"x1", -1, 0},
        {"2147483647", 0, INT_MAX},
        {"-2147483648", 0, INT_MIN},
        {"2147483648", -1, 0},
        {"-99999999999", -1, 0},
    };
    for (const IntCase& c : ints) {
        TextInput input(c.token);
        int value = 0;
        EXPECT_EQ(input.io.readOnOff(value), c.result) << c.token;
        if (c.result == 0) {
            EXPECT_EQ(value, c.value) << c.token;
        }
    }
    struct UnsignedCase {
        const char* token;
        int result;
        uint32_t value;
    } unsigneds[] = {
        {"4000000000", 0, 4000000000u},
        {"-1", 0, 0xffffffffu},
        {"4294967295", 0, 0xffffffffu},
        {"4294967296", -1, 0},
        {"seed", -1, 0},
    };
    for (const UnsignedCase& c : unsigneds) {
        TextInput input(c.token);
        uint32_t value = 0;
        EXPECT_EQ(input.io.readUnsignedLong(value), c.result) << c.token;
        if (c.result == 0) {
            EXPECT_EQ(value, c.value) << c.token;
        }
    }

    TextInput input("1 2 3 4\n 5 6\n 7 8 9\n" + std::string("1 0 0 0 0 1 0 0 0 0 1 0 4 5 6 1 ") +
                    "1 2");
    float floats[4];
    EXPECT_EQ(input.io.readFloats(floats, 4), 0);
    EXPECT_EQ(floats[3], 4.0f);
    Vector2 v2;
    EXPECT_EQ(input.io.readVector2(v2), 0);
    EXPECT_EQ(v2, (Vector2{5, 6}));
    Vector3 v3;
    EXPECT_EQ(input.io.readVector3(v3), 0);
    EXPECT_EQ(v3, (Vector3{7, 8, 9}));
    Matrix4 m;
    EXPECT_EQ(input.io.readMatrix(m), 0);
    EXPECT_EQ(m.getTranslation(), (Vector3{4, 5, 6}));
    EXPECT_EQ(input.io.readVector3(v3), -1);  // only two numbers left
}

TEST(CommandIO, NumbersThatDoNotFitAreRefusedWithTheError) {
    // Each would read as another value: cut to the reader's buffer, saturated, or infinite.
    const std::string digits(200, '7');
    struct Case {
        std::string token;
        char reader;  // d double, i int, u unsigned, f float
    } cases[] = {
        {digits, 'd'},   {"1" + digits + "e-190", 'd'}, {"-1e999", 'd'}, {digits, 'i'},
        {"2147483648", 'i'}, {digits, 'u'},           {"4294967296", 'u'}, {"1e40", 'f'},
        {"-3.5e38", 'f'},
    };
    for (const Case& c : cases) {
        TextInput input(c.token + " 5");
        double d = 1;
        int i = 1;
        uint32_t u = 1;
        float f = 1;
        int result = c.reader == 'd'   ? input.io.readDouble(d)
                     : c.reader == 'i' ? input.io.readOnOff(i)
                     : c.reader == 'u' ? input.io.readUnsignedLong(u)
                                       : input.io.readFloats(&f, 1);
        EXPECT_EQ(result, -1) << c.reader << " " << c.token.substr(0, 20);
        EXPECT_TRUE(d == 1 && i == 1 && u == 1 && f == 1) << c.token.substr(0, 20);
        EXPECT_NE(std::strstr(input.io.errorText(), "does not fit its field at byte 0"), nullptr)
            << input.io.errorText();
        // The stream goes on after the refused token.
        EXPECT_EQ(input.io.readDouble(d), 0);
        EXPECT_EQ(d, 5.0);
    }
    // A long token whose number ends within the buffer reads as before; a long non-number is
    // no number, without the message.
    TextInput longTokens("1.5" + std::string(200, 'x') + " " + std::string(200, 'y'));
    double d = 0;
    EXPECT_EQ(longTokens.io.readDouble(d), 0);
    EXPECT_EQ(d, 1.5);
    EXPECT_EQ(longTokens.io.readDouble(d), -1);
    EXPECT_STREQ(longTokens.io.errorText(), "");
}

TEST(CommandIO, FormattedLinesMatchPrintfByteForByte) {
    // The line formatter writes the common conversions itself: each must give printf's text.
    const double values[] = {0.0,       -0.0,        1.0,     0.1,      1.0 / 3,  2.5,
                             1e-9,      123456789.0, 1e21,    1e-310,   -7.25e300, 0.5,
                             1.5,       2.675,       1e15 + 0.3, 5e-324, HUGE_VAL, -HUGE_VAL,
                             std::nan(""), -std::nan(""), 100.0,  999999.5, 0.000123456789};
    const char* doubleFormats[] = {"%f", "%g", "%e", "%.17g", "%.9g", "%.3f", "%.0f",
                                   "%.0e", "%.1g", "%.40f", "%lf", "x %f y"};
    char expected[512];
    MemCmdIO io(nullptr);
    for (const char* format : doubleFormats) {
        for (double value : values) {
            std::snprintf(expected, sizeof expected, format, value);
            io.formatLine(format, value);
            EXPECT_STREQ(io.lineBuffer(), expected) << format << " " << value;
        }
    }
    const long long integers[] = {0, 1, -1, INT_MAX, INT_MIN, 4000000000LL, LLONG_MIN};
    for (long long value : integers) {
        std::snprintf(expected, sizeof expected, "%d|%i|%u|%lld|%llu|%ld|%zu|%c|%%|%s",
                      int(value), int(value), unsigned(value), value,
                      static_cast<unsigned long long>(value), long(value), size_t(value),
                      'A' + int(value & 7), "text");
        io.formatLine("%d|%i|%u|%lld|%llu|%ld|%zu|%c|%%|%s", int(value), int(value),
                      unsigned(value), value, static_cast<unsigned long long>(value), long(value),
                      size_t(value), 'A' + int(value & 7), "text");
        EXPECT_STREQ(io.lineBuffer(), expected) << value;
    }
    // Forms it leaves to vsnprintf, appended after text already in the buffer.
    io.formatLine("start");
    io.appendLine(" %5d|%-4s|%08.3f|%x|%p", 42, "ab", 3.14159, 255u, static_cast<void*>(nullptr));
    std::snprintf(expected, sizeof expected, "start %5d|%-4s|%08.3f|%x|%p", 42, "ab", 3.14159,
                  255u, static_cast<void*>(nullptr));
    EXPECT_STREQ(io.lineBuffer(), expected);
    // A form it leaves to vsnprintf after conversions it had begun to write: the whole text is
    // formatted again from the start, its values read from the first.
    io.formatLine("%d %s %5d|%g", 7, "seven", 42, 0.5);
    std::snprintf(expected, sizeof expected, "%d %s %5d|%g", 7, "seven", 42, 0.5);
    EXPECT_STREQ(io.lineBuffer(), expected);
    // A long text grows the buffer.
    const std::string longText(20000, 'q');
    EXPECT_EQ(io.formatLine("%s %g", longText.c_str(), 0.25), 20005);
    EXPECT_EQ(std::string(io.lineBuffer()), longText + " 0.25");
}

// The keyword text is the same whatever locale the user has: numbers are written and read with
// their point also in the forms the stream leaves to the C library (a leading '+', hexadecimal,
// flags and widths), which would otherwise take a decimal comma from the locale.
TEST(CommandIO, NumbersKeepTheirPointUnderADecimalCommaLocale) {
    ScopedDecimalCommaLocale comma;
    REQUIRE_DECIMAL_COMMA_LOCALE(comma);
    const struct {
        const char* token;
        double value;
    } doubles[] = {{"1.5", 1.5}, {"+2.5", 2.5}, {"0x1.8p1", 3.0}, {"-3.25e2", -325}, {".5", 0.5}};
    for (const auto& c : doubles) {
        TextInput input(c.token);
        double value = 0;
        EXPECT_EQ(input.io.readDouble(value), 0) << c.token;
        EXPECT_EQ(value, c.value) << c.token << " under " << comma.name();
    }
    TextInput floats("+0.25 -1.5");
    float pair[2] = {};
    EXPECT_EQ(floats.io.readFloats(pair, 2), 0);
    EXPECT_EQ(pair[0], 0.25f);
    EXPECT_EQ(pair[1], -1.5f);
    MemCmdIO io(nullptr);
    io.formatLine("%g %.3f|%08.3f|%+g|%5d", 1.5, 0.25, 3.14159, 2.5, 7);
    EXPECT_STREQ(io.lineBuffer(), "1.5 0.250|0003.142|+2.5|    7") << comma.name();
}

TEST(CommandIO, PeekTokenLeavesTheToken) {
    TextInput input("first \"second token\"");
    char token[32];
    EXPECT_EQ(input.io.peekToken(token, sizeof token), 5);
    EXPECT_STREQ(token, "first");
    EXPECT_EQ(input.io.readToken(token, sizeof token), 5);
    EXPECT_EQ(input.io.peekToken(token, sizeof token), 12);
    EXPECT_EQ(input.io.peekToken(token, sizeof token), 12);
    EXPECT_EQ(input.io.readToken(token, sizeof token), 12);
    EXPECT_STREQ(token, "second token");
    EXPECT_EQ(input.io.peekToken(token, sizeof token), -3);

    // Across the lines of a line array (each line is a window of its own).
    const char* lines[] = {"one", "", "two three", nullptr};
    StringsIO strings(nullptr);
    ASSERT_EQ(strings.attachInputLines(lines), 0);
    EXPECT_EQ(strings.readToken(token, sizeof token), 3);
    EXPECT_EQ(strings.peekToken(token, sizeof token), 3);
    EXPECT_STREQ(token, "two");
    EXPECT_EQ(strings.readToken(token, sizeof token), 3);
    EXPECT_STREQ(token, "two");
    EXPECT_TRUE(strings.tokenStartedLine());
    EXPECT_EQ(strings.readToken(token, sizeof token), 5);
    EXPECT_EQ(strings.readToken(token, sizeof token), -3);
}

TEST(CommandIO, FileInputCrossesTheReadBufferAndPeeksBack) {
    TestFolders folders;
    std::string text(AFileReader::kBufferSize - 3, ' ');
    text += "straddling tail";
    std::string path = folders.root() + "/big.txt";
    std::ofstream(path, std::ios::binary) << text;
    AFile file(path.c_str());
    ASSERT_EQ(file.openRead(), 0);
    AFileIO io(nullptr);
    ASSERT_EQ(io.attachInputFile(&file), 0);
    char token[32];
    EXPECT_EQ(io.peekToken(token, sizeof token), 10);
    EXPECT_STREQ(token, "straddling");
    EXPECT_EQ(io.readToken(token, sizeof token), 10);
    EXPECT_EQ(io.tokenPosition(), int64_t(AFileReader::kBufferSize - 3));
    EXPECT_EQ(io.readToken(token, sizeof token), 4);
    EXPECT_STREQ(token, "tail");
    EXPECT_FALSE(io.hasInput());
}

TEST(CommandIO, AttachedFilesAreReadFromTheirPosition) {
    TestFolders folders;
    std::string path = folders.root() + "/header.txt";
    std::ofstream(path, std::ios::binary) << "HEADER LINE\nversion 4\n";
    AFile file(path.c_str());
    ASSERT_EQ(file.openRead(), 0);
    char header[32];
    ASSERT_EQ(file.readLine(header, 31), 11);
    KwHolder holder;
    AFileIO io(&holder);
    ASSERT_EQ(io.attachInputFile(&file), 0);
    EXPECT_EQ(runAll(io), (std::vector<int>{0, -3}));
    EXPECT_EQ(holder.version, 4);

    AFileIO none(nullptr);
    EXPECT_EQ(none.attachInputFile(nullptr), -1);
    EXPECT_EQ(none.attachOutputFile(nullptr), -1);
    EXPECT_EQ(none.openInputFile(APath((folders.root() + "/missing").c_str())), -1);
    EXPECT_FALSE(none.hasInput());
    EXPECT_EQ(none.writeFormatted("x\n"), -1);
    EXPECT_TRUE(none.hasWriteError());
}

TEST(CommandIO, UnknownKeywordsRecoverAtTheNextKnownLine) {
    KwHolder holder;
    std::string text =
        "begin KwNode\n"
        "newerKeyword 1 2 value 3\n"  // "value" does not start a line: not taken
        "value 5\n"
        "count 2\n"
        "end KwNode\n";
    TextInput input(text, &holder);
    EXPECT_EQ(input.io.runOneCommand(), 0);
    EXPECT_FALSE(input.io.hasError());
    EXPECT_EQ(input.io.runOneCommand(), 0);
    EXPECT_STREQ(input.io.errorText(),
                 "Warning: Recovering from scene data error for command <<newerKeyword>> for "
                 "class <<KwNode>> at byte 13.");
    ASSERT_EQ(holder.nodes.count(), 1);
    EXPECT_EQ(holder.nodes[0]->value, 5);  // the recovered keyword ran
    EXPECT_EQ(input.io.runOneCommand(), 0);
    EXPECT_FALSE(input.io.hasError());  // emptied when the next command started
    EXPECT_EQ(holder.nodes[0]->count, 2);
    EXPECT_EQ(runAll(input.io), (std::vector<int>{0, -3}));
    EXPECT_EQ(input.io.targetDepth(), 1);
}

TEST(CommandIO, RecoveryGivesUpAfterAHundredTokens) {
    KwHolder holder;
    std::string text = "begin KwNode\nunknown";
    for (int i = 0; i < 120; ++i)
        text += " x";
    text += "\nvalue 9\nalsoUnknown\n";
    TextInput input(text, &holder);
    EXPECT_EQ(input.io.runOneCommand(), 0);
    EXPECT_EQ(input.io.runOneCommand(), -1);
    EXPECT_STREQ(input.io.errorText(),
                 "Scene error: unknown command <<unknown>> for class <<KwNode>> at byte 13.");
    // The stream is left at the next line, which reads normally.
    EXPECT_EQ(input.io.runOneCommand(), 0);
    EXPECT_EQ(holder.nodes[0]->value, 9);
    // An unknown keyword at the end of the input reports and ends the read.
    EXPECT_EQ(input.io.runOneCommand(), -3);
    EXPECT_STREQ(input.io.errorText(),
                 "Scene error: unknown command <<alsoUnknown>> for class <<KwNode>> at byte 269.");
}

TEST(CommandIO, FailingHandlersReportAndLeaveTheStreamAtTheNextLine) {
    KwHolder holder;
    std::string text =
        "begin KwNode\n"
        "fail with values\n"
        "value notANumber 12\n"
        "count 4\n"
        "end KwNodeX\n"
        "end KwNode\n"
        "version 3";
    TextInput input(text, &holder);
    std::vector<int> results = runAll(input.io);
    EXPECT_EQ(results, (std::vector<int>{0, -1, -1, 0, -1, 0, 0, -3}));
    ASSERT_EQ(holder.nodes.count(), 1);
    EXPECT_EQ(holder.nodes[0]->count, 4);
    // The version line ran and then the input ended inside no command.
    EXPECT_EQ(holder.version, 3);

    // The message names the keyword, the class and the keyword's byte.
    TextInput again("begin KwNode\nfail\n", &holder);
    again.io.runOneCommand();
    again.io.runOneCommand();
    EXPECT_STREQ(again.io.errorText(),
                 "Error processing scene command <<fail>> for class <<KwNode>> at byte 13.");
}

TEST(CommandIO, TheFirstErrorOfACommandIsKept) {
    TextInput direct("");
    CommandIO& io = direct.io;
    io.recordError("first %d", 1);
    io.recordError("second");
    EXPECT_STREQ(io.errorText(), "first 1");
    EXPECT_STREQ(io.firstError(), "first 1");
    io.clearErrors();
    EXPECT_FALSE(io.hasError());
    EXPECT_STREQ(io.firstError(), "");
    io.recordError("%s", std::string(3000, 'x').c_str());
    EXPECT_EQ(std::string(io.errorText()), std::string(CommandIO::kErrorTextLength, 'x'));

    // A command run by a handler does not empty the text of the command around it, and a handler
    // without the stream at hand records into the stream running it.
    struct Nested : CommandEnabler {
        Nested() {
            registerCommand(
                this, "outer", +[](CommandIO& io, Nested&) {
                    recordCommandError("outer message");
                    return io.runOneCommand();
                });
            registerCommand(
                this, "inner", +[](CommandIO&, Nested&) { return 0; });
        }
        int writeCommands(CommandIO&) override { return 0; }
        CommandTable* getCommandTable() override { return classCommandTable<Nested>(); }
        const char* getClassName() override { return "Nested"; }
    } nested;
    TextInput input("outer inner\nbad\n", &nested);
    EXPECT_EQ(input.io.runOneCommand(), 0);
    EXPECT_STREQ(input.io.errorText(), "outer message");
    EXPECT_EQ(input.io.runOneCommand(), -3);
    const char* unknown = "Scene error: unknown command <<bad>> for class <<Nested>> at byte 12.";
    EXPECT_STREQ(input.io.errorText(), unknown);
    // The read's first message stays for the loader to report once the read has ended.
    EXPECT_STREQ(input.io.firstError(), "outer message");
    // Outside a command there is no stream to record into.
    recordCommandError("lost");
    EXPECT_STREQ(input.io.errorText(), unknown);
    EXPECT_STREQ(direct.io.errorText(), std::string(CommandIO::kErrorTextLength, 'x').c_str());
}

// Loads on several threads at once each keep their own messages: the first error of each read is
// its own, never the other thread's.
TEST(CommandIO, ParallelReadsKeepTheirOwnErrors) {
    struct Load {
        std::string text;
        const char* firstError;
        const char* lastError;
    };
    const Load loads[] = {
        {"begin KwNode\nfail\nvalue 2\ncount x\nend KwNode\n",
         "Error processing scene command <<fail>> for class <<KwNode>> at byte 13.",
         "Error processing scene command <<count>> for class <<KwNode>> at byte 26."},
        {"begin KwNode\nvalue 1\nvalue x\nfail\n",
         "Error processing scene command <<value>> for class <<KwNode>> at byte 21.",
         "Error processing scene command <<fail>> for class <<KwNode>> at byte 29."},
    };
    constexpr int kRounds = 300;
    std::atomic<int> mixed{0};
    auto readMany = [&](const Load& load) {
        for (int round = 0; round < kRounds; ++round) {
            KwHolder holder;
            TextInput input(load.text, &holder);
            std::string last;
            while (input.io.hasInput()) {
                const int result = input.io.runOneCommand();
                if (input.io.hasError()) last = input.io.errorText();
                if (result == -3) break;
            }
            if (std::strcmp(input.io.firstError(), load.firstError) != 0 || last != load.lastError)
                ++mixed;
        }
    };
    std::thread first(readMany, std::cref(loads[0]));
    std::thread second(readMany, std::cref(loads[1]));
    first.join();
    second.join();
    EXPECT_EQ(mixed.load(), 0);
}

TEST(CommandIO, TruncatedInputEndsWithWhatWasReadKept) {
    KwHolder original;
    fillSample(original);
    GlobalMemBlock block;
    MemCmdIO writer(&original);
    writer.setOutputBlock(&block);
    original.writeCommands(writer);
    std::string text = blockText(block, writer);

    // Cut inside the nested child's item block.
    size_t cut = text.find("weight 2.5");
    ASSERT_NE(cut, std::string::npos);
    std::string truncated = text.substr(0, cut + 8);  // "weight 2" then the end
    KwHolder copy;
    TextInput input(truncated, &copy);
    std::vector<int> results = runAll(input.io);
    EXPECT_EQ(results.back(), -3);
    EXPECT_EQ(input.io.targetDepth(), 4);  // holder, top, child and item still open
    ASSERT_EQ(copy.nodes.count(), 1);
    EXPECT_EQ(copy.nodes[0]->blob.count(), 256);
    EXPECT_EQ(copy.nodes[0]->children[0]->items[0]->weight, 2);

    // A value missing at the very end: the command ends the read like the end of the input.
    KwHolder other;
    TextInput cutValue("begin KwNode\nposition 1 2", &other);
    EXPECT_EQ(runAll(cutValue.io), (std::vector<int>{0, -3}));
    EXPECT_STREQ(cutValue.io.errorText(),
                 "Error processing scene command <<position>> for class <<KwNode>> at byte 13.");
    // Raw bytes cut short.
    KwHolder third;
    TextInput cutBytes("begin KwNode\nblob 10\nabc", &third);
    EXPECT_EQ(runAll(cutBytes.io), (std::vector<int>{0, -3}));
}

TEST(CommandIO, EndOfStreamTokenEndsTheInput) {
    KwHolder holder;
    std::string text = "version 1\n**EndOfStream**\nversion 2\n";
    TextInput input(text, &holder);
    EXPECT_TRUE(input.io.hasInput());
    EXPECT_EQ(input.io.runOneCommand(), 0);
    char token[32];
    EXPECT_EQ(input.io.peekToken(token, sizeof token), -3);
    EXPECT_TRUE(input.io.hasInput());  // peeking ends nothing
    EXPECT_EQ(input.io.runOneCommand(), -3);
    EXPECT_FALSE(input.io.hasInput());
    EXPECT_EQ(input.io.runOneCommand(), -3);
    EXPECT_EQ(holder.version, 1);

    // Quoted, the marker is an ordinary token; in a block it starts at an offset.
    TextInput quoted("\"**EndOfStream**\" x");
    EXPECT_EQ(quoted.io.readToken(token, sizeof token), 15);
    GlobalMemBlock block;
    std::string stored = "garbage version 5\n**EndOfStream**\n";
    std::memcpy(block.alloc(stored.size()), stored.data(), stored.size());
    KwHolder fromBlock;
    MemCmdIO io(&fromBlock);
    EXPECT_EQ(io.setInputBlock(&block, 8), 0);
    EXPECT_EQ(runAll(io), (std::vector<int>{0, -3}));
    EXPECT_EQ(fromBlock.version, 5);
    EXPECT_EQ(io.setInputBlock(&block, int64_t(stored.size()) + 1), -1);
    EXPECT_EQ(io.setInputBlock(nullptr, 0), -1);
}

TEST(CommandIO, EndMustNameTheClassExactly) {
    KwHolder holder;
    TextInput input("begin KwNode\nend kwnode\nend KwNode\n", &holder);
    EXPECT_EQ(input.io.runOneCommand(), 0);
    EXPECT_EQ(input.io.runOneCommand(), -1);
    EXPECT_EQ(input.io.targetDepth(), 2);
    EXPECT_EQ(input.io.runOneCommand(), 0);
    EXPECT_EQ(input.io.targetDepth(), 1);
}

TEST(CommandIO, RunawayNestingEndsTheReadWithTheFirstError) {
    KwHolder holder;
    std::string text;
    for (int i = 0; i < 2000; ++i)
        text += "begin KwNode\n";
    TextInput input(text, &holder);
    int commands = 0;
    int result = 0;
    while (result == 0) {
        result = input.io.runOneCommand();
        ++commands;
    }
    EXPECT_EQ(result, -1);
    EXPECT_EQ(commands, CommandIO::kMaxTargetDepth);
    EXPECT_STREQ(input.io.errorText(),
                 "Scene error: blocks nested deeper than 512 levels for class <<KwNode>> at byte "
                 "6643.");
    EXPECT_TRUE(input.io.isBroken());
    EXPECT_FALSE(input.io.hasInput());
    EXPECT_EQ(input.io.runOneCommand(), -1);
    EXPECT_STREQ(input.io.errorText(), "");  // each later command starts afresh
    EXPECT_EQ(input.io.targetDepth(), CommandIO::kMaxTargetDepth);
    // Everything created stays with its parent.
    int depth = 0;
    for (KwNode* node = holder.nodes[0]; node;
         node = node->children.count() > 0 ? node->children[0] : nullptr) {
        ++depth;
    }
    EXPECT_EQ(depth, CommandIO::kMaxTargetDepth);
}

TEST(CommandIO, UnknownBlocksCanBeSkipped) {
    KwHolder holder;
    std::string text =
        "begin KwNode\n"
        " begin Future\n"
        "  begin Future\n"
        "   end x\n"
        "  end Future\n"
        "  value 99\n"
        " end Future\n"
        " value 1\n"
        "end KwNode\n";
    TextInput input(text, &holder);
    EXPECT_EQ(runAll(input.io), (std::vector<int>{0, 0, 0, 0, -3}));
    EXPECT_EQ(holder.nodes[0]->value, 1);
    EXPECT_FALSE(input.io.hasError());
}

TEST(CommandIO, RunCommandsPassesOverTheRestOfAFailingBlockAndGoesOn) {
    // A failing line costs the rest of its own block (nested blocks included), not what follows
    // the block; a failing line of the root costs that line alone.
    KwHolder holder;
    TextInput input(
        "begin KwNode\nmystery 1\nvalue 2\nfail\nvalue 3\nbegin KwNode\nvalue 4\nend KwNode\n"
        "end KwNode\nversion x\nbegin KwNode\nvalue 5\nend KwNode\nversion 8\n",
        &holder);
    std::vector<std::string> messages;
    int depth = input.io.targetDepth();
    int result = runCommands(input.io, depth - 1, [&](const char* m) { messages.push_back(m); });
    EXPECT_EQ(result, -1);
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_NE(messages[0].find("Recovering"), std::string::npos);
    EXPECT_NE(messages[1].find("Error processing scene command <<fail>>"), std::string::npos);
    EXPECT_NE(messages[2].find("Error processing scene command <<version>>"), std::string::npos);
    ASSERT_EQ(holder.nodes.count(), 2);
    EXPECT_EQ(holder.nodes[0]->value, 2);
    EXPECT_EQ(holder.nodes[0]->children.count(), 0);
    EXPECT_EQ(holder.nodes[1]->value, 5);
    EXPECT_EQ(holder.version, 8);
    EXPECT_EQ(input.io.targetDepth(), 1);

    // A block cut off after its failing line ends the run with what was read.
    KwHolder cut;
    TextInput shortInput("begin KwNode\nvalue 6\nfail\nvalue 7\n", &cut);
    EXPECT_EQ(runCommands(shortInput.io, 0), -1);
    ASSERT_EQ(cut.nodes.count(), 1);
    EXPECT_EQ(cut.nodes[0]->value, 6);

    // It stops when the stack comes back to the given depth.
    KwHolder two;
    TextInput blocks("begin KwNode\nend KwNode\nversion 8\n", &two);
    blocks.io.pushTarget(&two);
    EXPECT_EQ(runCommands(blocks.io, 1), 0);
    EXPECT_EQ(blocks.io.targetDepth(), 2);
    EXPECT_EQ(two.version, 8);
}

TEST(CommandIO, StringsAndTerminalStreams) {
    const char* none[] = {nullptr};
    StringsIO strings(nullptr);
    EXPECT_EQ(strings.attachInputLines(none), -1);
    EXPECT_EQ(strings.attachInputLines(nullptr), -1);
    AStringArray empty;
    EXPECT_EQ(strings.attachInputStrings(&empty), -1);

    KwHolder holder;
    AStringArray lines;
    lines.append("version 3");
    lines.append("begin KwNode");
    lines.append("blob 2");
    lines.append("end KwNode");
    StringsIO io(&holder);
    ASSERT_EQ(io.attachInputStrings(&lines), 0);
    // The string stream has no raw bytes: the blob fails, the rest reads.
    EXPECT_EQ(runAll(io), (std::vector<int>{0, 0, -1, 0, -3}));
    EXPECT_EQ(holder.version, 3);

    std::string script = "version 12\n";
    std::FILE* in = fmemopen(script.data(), script.size(), "r");
    char* outText = nullptr;
    size_t outSize = 0;
    std::FILE* out = open_memstream(&outText, &outSize);
    {
        KwHolder console;
        TerminalIO terminal(&console, false, in, out);
        EXPECT_EQ(runAll(terminal), (std::vector<int>{0, -3}));
        EXPECT_EQ(console.version, 12);
        terminal.writeFormatted("version %g\n", console.version);
        char byte;
        EXPECT_EQ(terminal.readBytes(&byte, 1), -1);
        EXPECT_EQ(terminal.writeBytes(&byte, 1), -1);
    }
    std::fclose(in);
    std::fclose(out);
    EXPECT_STREQ(outText, " version 12\n");
    std::free(outText);
}

TEST(CommandIO, MemoryOutputGrowsAndFinishes) {
    GlobalMemBlock block;
    std::memcpy(block.alloc(8), "prefix..", 8);
    KwItem item(2);
    MemCmdIO io(nullptr);
    ASSERT_EQ(io.setOutputBlock(&block, 8), 0);
    std::string big(10000, 'z');
    io.writeFormatted("%s\n", big.c_str());
    writeIndexedBlock(&item, io, item.index);
    const uint8_t raw[3] = {0, 1, 2};
    EXPECT_EQ(io.writeBytes(raw, 3), 0);
    ASSERT_EQ(io.finishOutput(), 0);
    std::string all(static_cast<const char*>(block.data()), block.size());
    std::string expected = "prefix.." + big + "\nbegin KwItem 2\n weight 0\nend KwItem\n" +
                           std::string("\0\1\2", 3) + "**EndOfStream**\n" + std::string(1, '\0');
    EXPECT_EQ(all, expected);
    MemCmdIO unset(nullptr);
    EXPECT_EQ(unset.finishOutput(), -1);
    EXPECT_EQ(unset.setOutputBlock(nullptr), -1);
}

// The thumbnail form is each writer's own choice: one stream asking for text leaves the others in
// the binary default.
TEST(CommandIO, ThumbnailFormBelongsToTheStream) {
    MemCmdIO text(nullptr), binary(nullptr);
    text.setThumbnailsAsText(true);
    EXPECT_TRUE(text.thumbnailsAsText());
    EXPECT_FALSE(binary.thumbnailsAsText());
    text.setThumbnailsAsText(false);
    EXPECT_FALSE(text.thumbnailsAsText());
}

TEST(CommandEnabler, EachClassHasOneTableThatRegistrationKeepsSteady) {
    KwNode first;
    CommandTable* table = first.getCommandTable();
    int keywords = table->commandCount();
    EXPECT_EQ(table->entryCount(), 12);
    { KwNode more[50]; }
    EXPECT_EQ(table->commandCount(), keywords);  // the same handlers change nothing
    EXPECT_NE(classCommandTable<KwItem>(), table);
    EXPECT_NE(table->findCommand("begin"), nullptr);
    EXPECT_EQ(table->findCommand("weight"), nullptr);

    // Registering another handler replaces the old one.
    struct Replaced : CommandEnabler {
        int writeCommands(CommandIO&) override { return 0; }
        CommandTable* getCommandTable() override { return classCommandTable<Replaced>(); }
        const char* getClassName() override { return "Replaced"; }
        int seen = 0;
    } target;
    registerCommand(
        &target, "k", +[](CommandIO&, Replaced& t) {
            t.seen = 1;
            return 0;
        });
    registerCommand(
        &target, "k", +[](CommandIO&, Replaced& t) {
            t.seen = 2;
            return 0;
        });
    TextInput input("k", &target);
    EXPECT_EQ(input.io.runOneCommand(), 0);
    EXPECT_EQ(target.seen, 2);
    EXPECT_EQ(target.getCommandTable()->entryCount(), 1);
}

}  // namespace
