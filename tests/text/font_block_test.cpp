// The "Font" keyword block: what it writes, what reading it keeps, and its "end" rule.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/command_io.h"
#include "core/global_mem_block.h"
#include "core/mem_cmd_io.h"
#include "font_builder.h"
#include "text/font.h"

namespace {

using tolbrent::Font;

// Stands where a text block holds its fonts: a "begin Font" line makes one and reads into it.
class FontHolder : public CommandEnabler {
  public:
    FontHolder() { registerCommand(this, "begin", &readBegin); }
    ~FontHolder() override { fonts.deleteAll(); }

    int writeCommands(CommandIO&) override { return 0; }
    CommandTable* getCommandTable() override { return classCommandTable<FontHolder>(); }
    const char* getClassName() override { return "FontHolder"; }

    PtrArray<Font*> fonts;

  private:
    static int readBegin(CommandIO& io, FontHolder& holder) {
        char className[64];
        if (io.readToken(className, sizeof className) < 0) return -1;
        if (std::strcmp(className, "Font") != 0) return skipBlock(io, className);
        auto* font = new Font;
        holder.fonts.append(font);
        return io.pushTarget(font);
    }
};

// The fonts' blocks as a text block would write them, at the top level.
std::string written(FontHolder& holder) {
    GlobalMemBlock block;
    MemCmdIO io(nullptr);
    EXPECT_EQ(io.setOutputBlock(&block), 0);
    for (Font* font : holder.fonts)
        EXPECT_EQ(writeBlock(font, io), 0);
    return std::string(static_cast<const char*>(block.data()), size_t(io.outputEnd()));
}

void readInto(FontHolder& holder, const std::string& text) {
    MemCmdIO io(&holder);
    ASSERT_EQ(io.setInputBytes(text.data(), int64_t(text.size())), 0);
    EXPECT_EQ(runCommands(io, 0), 0);
    EXPECT_EQ(io.targetDepth(), 1);
}

// Runs the text's commands with the font as the only target; the result of each.
std::vector<int> runOn(Font& font, const std::string& text) {
    MemCmdIO io(&font);
    EXPECT_EQ(io.setInputBytes(text.data(), int64_t(text.size())), 0);
    std::vector<int> results;
    for (int result; (result = io.runOneCommand()) != -3;)
        results.push_back(result);
    return results;
}

TEST(FontBlock, WritesNameAndFileAndReadsBackOnlyTheName) {
    fonttest::Bytes file = fonttest::trueTypeFont(
        {fonttest::Bytes()}, {100}, fonttest::cmapTable({fonttest::cmapFormat4({{'A', 0}})}));
    FontHolder original;
    auto* loaded = new Font(false, tolbrent::kFontFileTrueType, "Test Sans Bold", file.data(),
                            file.size(), nullptr);
    loaded->filePath = "/usr/share/fonts/test/TestSans-Bold.ttf";
    original.fonts.append(loaded);

    const std::string first = written(original);
    EXPECT_EQ(first,
              "begin Font\n"
              " fontName \"Test Sans Bold\"\n"
              " fontInfo \"/usr/share/fonts/test/TestSans-Bold.ttf\" 0 0\n"
              "end Font\n");

    // Read back, the font knows its name only: the catalogue rebuilds it.
    FontHolder copy;
    readInto(copy, first);
    ASSERT_EQ(copy.fonts.count(), 1);
    const Font& read = *copy.fonts[0];
    EXPECT_TRUE(read.fontName == "Test Sans Bold");
    EXPECT_TRUE(read.filePath.isEmpty());
    EXPECT_EQ(read.fileKind, tolbrent::kFontFileNone);
    EXPECT_EQ(read.slotCount(), 256);

    // From there on the block goes round unchanged, byte for byte.
    const std::string second = written(copy);
    EXPECT_EQ(second,
              "begin Font\n"
              " fontName \"Test Sans Bold\"\n"
              " fontInfo \"\" 0 0\n"
              "end Font\n");
    FontHolder third;
    readInto(third, second);
    EXPECT_EQ(written(third), second);
}

TEST(FontBlock, NamesWithQuotesAndBackslashesGoRound) {
    FontHolder original;
    auto* font = new Font;
    font->fontName = "Odd \"Quoted\" Name \\";
    original.fonts.append(font);
    const std::string text = written(original);
    FontHolder copy;
    readInto(copy, text);
    ASSERT_EQ(copy.fonts.count(), 1);
    EXPECT_TRUE(copy.fonts[0]->fontName == "Odd \"Quoted\" Name \\")
        << copy.fonts[0]->fontName.c_str();
    EXPECT_EQ(written(copy), text);
}

TEST(FontBlock, ReaderRules) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<int> results;
        int depthAfter;  // targets left on the stream
    } cases[] = {
        {"end naming the class pops", "end Font\n", {0}, 0},
        {"end naming another class fails", "end TextBlock\n", {-1}, 1},
        {"end is case-sensitive", "end font\n", {-1}, 1},
        {"fontInfo values are read and dropped", "fontInfo \"/a/b.ttf\" 5 7\n", {0}, 1},
        {"fontInfo without its numbers fails", "fontInfo \"/a/b.ttf\" x\n", {-1}, 1},
        {"fontName reads one token", "fontName Plain\n", {0}, 1},
    };
    for (const Case& c : cases) {
        Font font;
        MemCmdIO io(&font);
        ASSERT_EQ(io.setInputBytes(c.text.data(), int64_t(c.text.size())), 0);
        std::vector<int> results;
        for (int result; (result = io.runOneCommand()) != -3;)
            results.push_back(result);
        EXPECT_EQ(results, c.results) << c.what;
        EXPECT_EQ(io.targetDepth(), c.depthAfter) << c.what;
        EXPECT_TRUE(font.filePath.isEmpty()) << c.what;
    }

    // A name is at most 255 characters.
    Font font;
    std::string longName(300, 'n');
    EXPECT_EQ(runOn(font, "fontName \"" + longName + "\"\n"), std::vector<int>{0});
    EXPECT_EQ(font.fontName.length(), Font::kMaxNameLength);
}

}  // namespace
