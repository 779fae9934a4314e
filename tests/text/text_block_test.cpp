// Text blocks as scene members: the editor companions and their links, copies, names, and the
// "TextBlock" keyword block saved, reloaded and read when damaged.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/support/installed_test_fonts.h"
#include "tests/support/keyword_fixtures.h"
#include "tests/text/text_block_support.h"
#include "text/font.h"
#include "text/font_catalogue.h"
#include "text/orvik_text_manager.h"
#include "text/text_block.h"
#include "text/text_services.h"

using textblocks::appendText;
using textblocks::runsAreConsistent;
using textblocks::runsOf;
using textblocks::sceneText;
using textblocks::textOf;

namespace {

class TextBlockTest : public ::testing::Test {
  protected:
    void SetUp() override {
        getFontList().deleteAll();
        registerTextBlockClass();
    }
    void TearDown() override {
        getFontList().deleteAll();
    }

    // A pair named after the official name, holding the text in one run.
    static TextBlock* makeBlock(SceneX& scene, const char* official, const std::string& text) {
        auto* block = new TextBlock(&scene, (std::string(official) + " Block").c_str());
        block->setOfficialName(official);
        block->addAttr();
        appendText(*block, text);
        return block;
    }

    static int textBlockCount(const SceneX& scene) { return getTextBlockCount(&scene); }
};

// ------------------------------------------------------------------------------------- pairs

TEST_F(TextBlockTest, NewBlockComesWithItsEditorAndTakesItAlongWhenDeleted) {
    SceneX scene;
    auto* block = new TextBlock(&scene, "Hello Block");
    ASSERT_EQ(textBlockCount(scene), 2);
    TextBlock* editor = block->findEditorBlock();
    ASSERT_NE(editor, nullptr);
    EXPECT_STREQ(editor->getName(), "Hello Block - Editor TextBlock");
    EXPECT_EQ(editor->findObjectBlock(), block);
    EXPECT_EQ(editor->findEditorBlock(), nullptr);
    EXPECT_EQ(block->findObjectBlock(), nullptr);
    EXPECT_TRUE(block->hasEditorTextBlock());
    EXPECT_FALSE(editor->hasEditorTextBlock());

    // Deleting the editor only unlinks its object block.
    delete editor;
    EXPECT_EQ(textBlockCount(scene), 1);
    EXPECT_FALSE(block->hasEditorTextBlock());
    EXPECT_TRUE(block->getEditorTextBlockRef().isEmpty());

    // Deleting an object block deletes its editor.
    auto* second = new TextBlock(&scene, "World Block");
    ASSERT_EQ(textBlockCount(scene), 3);
    delete second;
    EXPECT_EQ(textBlockCount(scene), 1);
    EXPECT_EQ(findTextBlock(&scene, "World Block - Editor TextBlock"), nullptr);
}

TEST_F(TextBlockTest, EditorNameHeldByAnotherMemberIsMadeUnique) {
    SceneX scene;
    auto* other = new TestMaterial(&scene, "Hi Block - Editor TextBlock");
    auto* block = new TextBlock(&scene, "Hi Block");
    TextBlock* editor = block->findEditorBlock();
    ASSERT_NE(editor, nullptr);
    EXPECT_STREQ(editor->getName(), "Hi Block - Editor TextBlock.1");
    EXPECT_STREQ(other->getName(), "Hi Block - Editor TextBlock");
    EXPECT_TRUE(other->ownsName());
}

TEST_F(TextBlockTest, CopiesAndTheirEditors) {
    SceneX scene;
    TextBlock* source = makeBlock(scene, "Hello", "Hello");
    source->addFont()->fontName = "DejaVu Sans";
    TextBlock* sourceEditor = source->findEditorBlock();
    ASSERT_EQ(textBlockCount(scene), 2);

    // The plain copy: contents and fonts, a unique name, no companion.
    auto* plain = new TextBlock(*source);
    EXPECT_STREQ(plain->getName(), "Hello Block.1");
    EXPECT_EQ(textOf(*plain), "Hello");
    EXPECT_EQ(plain->getFontCount(), 1);
    EXPECT_STREQ(plain->getLastFontName(), "DejaVu Sans");
    EXPECT_FALSE(plain->hasEditorTextBlock());
    EXPECT_EQ(textBlockCount(scene), 3);

    // A member copy into another scene names the source's editor there (not made yet), and a
    // snapshot copy leaves the fonts behind.
    SceneX other;
    auto* copied = new TextBlock(&other, *source, 5);
    EXPECT_STREQ(copied->getName(), "Hello Block");
    EXPECT_EQ(copied->getFontCount(), 0);
    EXPECT_EQ(textOf(*copied), "Hello");
    EXPECT_STREQ(copied->getEditorTextBlockRef().getName(), "Hello Block - Editor TextBlock");
    EXPECT_EQ(textBlockCount(other), 1);
    auto* copiedEditor = new TextBlock(&other, *sourceEditor, 5);
    EXPECT_EQ(copied->findEditorBlock(), copiedEditor);
    EXPECT_EQ(copiedEditor->findObjectBlock(), copied);

    // Mode 2 duplicates with a companion of its own.
    auto* duplicate = new TextBlock(&scene, *source, 2);
    EXPECT_STREQ(duplicate->getName(), "Hello Block.2");
    ASSERT_NE(duplicate->findEditorBlock(), nullptr);
    EXPECT_NE(duplicate->findEditorBlock(), sourceEditor);
    EXPECT_STREQ(duplicate->findEditorBlock()->getName(), "Hello Block.2 - Editor TextBlock");
    EXPECT_EQ(textOf(*duplicate->findEditorBlock()), "Hello");

    // Assignment from an editor names its object block; from an object block, its editor.
    TextBlock* target = makeBlock(scene, "Target", "x");
    *target = *sourceEditor;
    EXPECT_EQ(target->findObjectBlock(), source);
    EXPECT_TRUE(target->getEditorTextBlockRef().isEmpty());
    *target = *source;
    EXPECT_EQ(target->findEditorBlock(), sourceEditor);
    EXPECT_TRUE(target->getObjectTextBlockRef().isEmpty());
    EXPECT_EQ(textOf(*target), "Hello");
}

TEST_F(TextBlockTest, RelinkingCanDeleteTheOldPartnerWithoutReachingBack) {
    SceneX scene;
    TextBlock* object = makeBlock(scene, "A", "a");
    TextBlock* editor = object->findEditorBlock();
    TextBlock* loose = makeBlock(scene, "B", "b");
    delete loose->findEditorBlock();
    ASSERT_EQ(textBlockCount(scene), 3);

    // The editor becomes the object block of a new editor; its old object block, whose editor it
    // was, is deleted without taking the editor along.
    editor->setEditorTextBlock(loose, true);
    EXPECT_EQ(findTextBlock(&scene, "A Block"), nullptr);
    EXPECT_EQ(editor->findEditorBlock(), loose);
    EXPECT_TRUE(editor->getObjectTextBlockRef().isEmpty());
    EXPECT_EQ(textBlockCount(scene), 2);

    // And the mirror: naming an object block and deleting the editor.
    TextBlock* pair = makeBlock(scene, "C", "c");
    ASSERT_EQ(textBlockCount(scene), 4);
    pair->setObjectTextBlock(editor, true);
    EXPECT_EQ(findTextBlock(&scene, "C Block - Editor TextBlock"), nullptr);
    EXPECT_EQ(pair->findObjectBlock(), editor);
    EXPECT_EQ(textBlockCount(scene), 3);
}

TEST_F(TextBlockTest, BlocksLinkedBothWaysByADamagedFileAreDeletedOnce) {
    SceneX scene;
    TextBlock* a = makeBlock(scene, "A", "a");
    TextBlock* b = makeBlock(scene, "B", "b");
    delete a->findEditorBlock();
    delete b->findEditorBlock();
    std::string text = "name \"A Block\"\nEditorTextBlock \"B Block\"\nend TextBlock\n";
    ASSERT_EQ(textblocks::readInto(*a, text), 0);
    text = "name \"B Block\"\nEditorTextBlock \"A Block\"\nend TextBlock\n";
    ASSERT_EQ(textblocks::readInto(*b, text), 0);
    ASSERT_EQ(a->findEditorBlock(), b);
    ASSERT_EQ(b->findEditorBlock(), a);
    delete a;
    EXPECT_EQ(textBlockCount(scene), 0);
}

// ------------------------------------------------------------------------------------- names

TEST_F(TextBlockTest, OfficialNamesFromMemberNames) {
    const struct {
        const char* memberName;
        const char* stored;
        const char* derived;
    } cases[] = {
        {"Hello Block.2", "Stored", "Hello"},
        {"TextBlock Block.2", "Stored", "Stored"},
        {"Hello Block", "Stored", "Stored"},
        {"Block.2", "Stored", "Stored"},     // not longer than 8 characters
        {"X Block.12", "Stored", "Stored"},  // " Block." must stand right before the last
        {"a b Block.9", "Stored", "a b"},
    };
    for (const auto& c : cases) {
        SceneX scene;
        auto* block = new TextBlock(&scene, "Plain");
        block->setOfficialName(c.stored);
        block->setName(c.memberName);
        EXPECT_STREQ(block->getOfficialName(false).c_str(), c.derived) << c.memberName;
        EXPECT_STREQ(block->getOfficialName(true).c_str(), c.stored) << c.memberName;
    }

    SceneX scene;
    auto* block = new TextBlock(&scene, "Hello Block.1");
    block->setOfficialName("Whatever");
    EXPECT_STREQ(block->getOfficialName(true).c_str(), "Hello");
    block->setOfficialNameAndName("Ann");
    EXPECT_STREQ(block->getName(), "Ann Block");
    EXPECT_STREQ(block->getOfficialName(true).c_str(), "Ann");
    EXPECT_EQ(findTextBlockByText(&scene, "Ann"), block);
    EXPECT_EQ(findTextBlockByText(&scene, "Ann Block"), nullptr);
    block->setName("Bob Block.3");
    EXPECT_EQ(findTextBlockByText(&scene, "Bob"), block);
    EXPECT_EQ(findTextBlockByText(&scene, "Ann"), nullptr);
}

TEST_F(TextBlockTest, CharacterProfileNames) {
    SceneX scene;
    auto* block = new TextBlock(&scene, "Hi Block");
    block->setOfficialName("Hi");
    const struct {
        int code;
        const char* name;
    } cases[] = {{'A', "Hi A"},   {' ', "Hi space"}, {'"', "Hi ''"},
                 {'\\', "Hi /"},  {'/', "Hi /"},     {200, "Hi Char"},
                 {13, "Hi Char"}, {127, "Hi Char"},  {126, "Hi ~"}};
    for (const auto& c : cases) {
        char name[256] = "";
        EXPECT_TRUE(block->makeCharProfileName(c.code, name, true)) << c.code;
        EXPECT_STREQ(name, c.name) << c.code;
    }

    // A profile already named for the character keeps its name, numbered or not.
    char name[256] = "Hi A.4";
    EXPECT_FALSE(block->makeCharProfileName('A', name, true));
    EXPECT_STREQ(name, "Hi A.4");

    // A name some member holds is made unique.
    new TestMaterial(&scene, "Hi B");
    std::strcpy(name, "Old name");
    EXPECT_TRUE(block->makeCharProfileName('B', name, true));
    EXPECT_STREQ(name, "Hi B.1");

    block->PlaceholderAdded = 1;
    name[0] = '\0';
    EXPECT_TRUE(block->makeCharProfileName(' ', name, true));
    EXPECT_STREQ(name, "Hi Empty Placeholder");
}

// -------------------------------------------------------------------------------- saving

TEST_F(TextBlockTest, IsLinkedIsWrittenAsAFlagAndReadBackAsAState) {
    const struct {
        int32_t stored;
        const char* line;
        int32_t read;
    } cases[] = {{0, "IsLinked 1\n", 1}, {1, "IsLinked 1\n", 1}, {2, "IsLinked 0\n", 2}};
    for (const auto& c : cases) {
        SceneX scene;
        TextBlock* block = makeBlock(scene, "L", "l");
        block->IsLinked = c.stored;
        const std::string text = sceneText(scene);
        EXPECT_NE(text.find(c.line), std::string::npos) << c.stored;
        SceneX back;
        ASSERT_EQ(loadSceneText(text, back, nullptr), 0);
        ASSERT_NE(findTextBlock(&back, "L Block"), nullptr);
        EXPECT_EQ(findTextBlock(&back, "L Block")->IsLinked, c.read) << c.stored;
    }
}

// A block of several fonts and sizes, with layout values, line starts, fonts and settings.
TextBlock* makeMixedBlock(SceneX& scene) {
    auto* block = new TextBlock(&scene, "Mixed Block");
    block->setOfficialName("Mixed");
    TextAttr* sans = block->addAttr();
    sans->Name = "DejaVu Sans";
    sans->DisplayName = "Body";
    sans->Size = 72;
    TextAttr* serif = block->addAttr();
    serif->Name = "Liberation Serif Bold";
    serif->Size = 36.5;
    serif->Leading = 40;
    serif->Spacing = 25;
    serif->Alignment = TextAttr::kAlignCenter;
    TextAttr* mono = block->addAttr();
    mono->Name = "DejaVu Sans Mono";
    mono->Size = 18;
    mono->WidthScale = 80;
    mono->HeightScale = 120;
    mono->BaseShift = -4.25;
    mono->Kerning = 10;
    mono->EmWidth = 11;
    appendText(*block, "Big", 0);
    appendText(*block, "\r", 1);
    appendText(*block, "small", 1);
    appendText(*block, " code", 2);
    for (int i = 0; i < block->getCharCount(); ++i) {
        TextChar* c = block->getChar(i);
        c->CharPosX = 10.5 * i;
        c->CharPosY = i < 4 ? 0.0 : -86.4;
        c->CharWidth = 9.75;
        c->CharBaseY = c->CharPosY;
        c->OrigIndex = i;
        c->ProfileOffset = {0.5 * i, -1, 0};
        c->ProfileScale = {1, 1 + i * 0.25, 1};
    }
    block->appendLine(0);
    block->appendLine(4);
    block->appendLine(9);
    block->addFont()->fontName = "DejaVu Sans";
    block->addFont()->fontName = "Liberation Serif Bold";
    block->UniCode = 1;
    block->MaxWidth = 640;
    block->CenterTextBlock = 1;
    block->CreateWhitespaces = 1;
    block->Origin = {1, 2, 3};
    block->FirstCharOffset = {-5, 0.5, 0};
    block->LastCenterOffset = {7, 8, 9};
    block->computeTopBaseline();
    block->HasVariables = 1;
    block->IsLinked = TextBlock::kNotLinked;
    return block;
}

TEST_F(TextBlockTest, MixedFontsAndSizesSaveAndReloadEqual) {
    SceneX scene;
    TextBlock* block = makeMixedBlock(scene);
    // The editor holds the text as typed.
    block->findEditorBlock()->copyContents(*block);
    const std::string text = sceneText(scene);
    // The stored file (numbers written as "%f") reads as these blocks, which now write the
    // shortest exact numbers.
    {
        SceneX stored;
        std::string error;
        ASSERT_EQ(loadSceneText("begin SceneX\n" + keywordFixture("mixed_text_block.txt") +
                                    "end SceneX\n",
                                stored, &error),
                  0)
            << error;
        EXPECT_EQ(error, "");
        TextBlock* read = findTextBlock(&stored, "Mixed Block");
        ASSERT_NE(read, nullptr);
        ASSERT_NE(read->findEditorBlock(), nullptr);
        EXPECT_EQ(textblocks::blockText(*read) + textblocks::blockText(*read->findEditorBlock()),
                  textblocks::blockText(*block) +
                      textblocks::blockText(*block->findEditorBlock()));
    }
    EXPECT_NE(text.find("  TopBaseline -86.4\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  begin TextAttr\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  begin Font\n   fontName \"Liberation Serif Bold\"\n"), std::string::npos)
        << text;
    EXPECT_EQ(text.find("LockTopBaseline"), std::string::npos);

    SceneX back;
    std::string error;
    ASSERT_EQ(loadSceneText(text, back, &error), 0) << error;
    EXPECT_EQ(error, "");
    ASSERT_EQ(textBlockCount(back), 2);
    TextBlock* read = findTextBlock(&back, "Mixed Block");
    ASSERT_NE(read, nullptr);
    TextBlock* readEditor = read->findEditorBlock();
    ASSERT_NE(readEditor, nullptr);
    EXPECT_STREQ(readEditor->getName(), "Mixed Block - Editor TextBlock");
    EXPECT_EQ(readEditor->findObjectBlock(), read);

    EXPECT_STREQ(read->getOfficialName(true).c_str(), "Mixed");
    EXPECT_EQ(textOf(*read), "Big\rsmall code");
    EXPECT_EQ(runsOf(*read), runsOf(*block));
    ASSERT_EQ(read->getAttrCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(*read->getAttr(i) == *block->getAttr(i)) << i;
        EXPECT_EQ(read->getAttr(i)->DisplayName, block->getAttr(i)->DisplayName);
        EXPECT_EQ(read->getAttr(i)->EmWidth, block->getAttr(i)->EmWidth);
    }
    for (int i = 0; i < read->getCharCount(); ++i) {
        const TextChar& a = *read->getChar(i);
        const TextChar& b = *block->getChar(i);
        EXPECT_EQ(a.CharPosX, b.CharPosX) << i;
        EXPECT_EQ(a.CharPosY, b.CharPosY) << i;
        EXPECT_EQ(a.OrigIndex, b.OrigIndex) << i;
        EXPECT_EQ(a.ProfileScale, b.ProfileScale) << i;
    }
    ASSERT_EQ(read->getLineCount(), 3);
    EXPECT_EQ(read->getLine(1)->LineCharStart, 4);
    ASSERT_EQ(read->getFontCount(), 2);
    EXPECT_STREQ(read->getFont(1)->fontName.c_str(), "Liberation Serif Bold");
    EXPECT_TRUE(read->getFont(1)->filePath.isEmpty());
    EXPECT_EQ(read->MaxWidth, 640);
    EXPECT_EQ(read->Origin, block->Origin);
    EXPECT_EQ(read->FirstCharOffset, block->FirstCharOffset);
    EXPECT_EQ(read->LastCenterOffset, block->LastCenterOffset);
    EXPECT_DOUBLE_EQ(read->TopBaseline, -86.4);
    EXPECT_EQ(read->UniCode, 1);
    EXPECT_EQ(read->CenterTextBlock, 1);
    EXPECT_EQ(read->CreateWhitespaces, 1);
    EXPECT_EQ(read->HasVariables, 1);
    EXPECT_EQ(read->IsLinked, TextBlock::kNotLinked);
    EXPECT_EQ(textOf(*readEditor), "Big\rsmall code");

    // Whatever the block held is written back the same.
    EXPECT_EQ(sceneText(back), text);
}

TEST_F(TextBlockTest, FlagLinesSetTheFlagForAnyNonZeroValue) {
    SceneX scene;
    TextBlock* block = makeBlock(scene, "Flags", "f");
    // 256 once truncated to a byte became 0: the flag was lost.
    ASSERT_EQ(
        textblocks::readInto(*block, "UniCode 256\nCenterTextBlock 2\nCreateWhitespaces -1\n"), 0);
    EXPECT_EQ(block->UniCode, 1);
    EXPECT_EQ(block->CenterTextBlock, 1);
    EXPECT_EQ(block->CreateWhitespaces, 1);
    ASSERT_EQ(textblocks::readInto(*block, "UniCode off\nCenterTextBlock 0\n"), 0);
    EXPECT_EQ(block->UniCode, 0);
    EXPECT_EQ(block->CenterTextBlock, 0);
}

TEST_F(TextBlockTest, ObjectBlockSavedWithoutItsEditorGetsOneHoldingItsText) {
    SceneX scene;
    TextBlock* block = makeBlock(scene, "Solo", "abc");
    block->findEditorBlock()->setSavable(false);
    const std::string text = sceneText(scene);
    ASSERT_EQ(text.find("name \"Solo Block - Editor"), std::string::npos);
    // The file names an editor only when there is one; without the line the block keeps the
    // companion it was made with, filled from its own text when the block ends.
    std::string withoutLink = text;
    const size_t at = withoutLink.find("  EditorTextBlock");
    if (at != std::string::npos) withoutLink.erase(at, withoutLink.find('\n', at) + 1 - at);
    SceneX back;
    ASSERT_EQ(loadSceneText(withoutLink, back, nullptr), 0);
    TextBlock* read = findTextBlock(&back, "Solo Block");
    ASSERT_NE(read, nullptr);
    TextBlock* editor = read->findEditorBlock();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->findObjectBlock(), read);
    EXPECT_EQ(textOf(*editor), "abc");
    EXPECT_EQ(textBlockCount(back), 2);
}

// A scene that writes all its members (a swatch's, a lighting style's) is read, written, read
// and written again: the two writes are the same, whatever name the file gave a block.
TEST_F(TextBlockTest, BlocksNamedAsNoLinkCanNameWriteWhatReadsBackTheSame) {
    struct Case {
        const char* label;
        const char* name;
        int blocksWritten;
    } cases[] = {
        // Nothing links to an unnamed block: it keeps the name it was made with.
        {"empty", "", 2},
        // The program's own name: the block is passed over, and its editor with it.
        {"program's own", "__Own", 0},
        {"plain", "Plain", 2},
    };
    auto writeAll = [](SceneX& scene) {
        scene.setWriteAllMembers(true);
        return sceneText(scene);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string file = std::string("begin SceneX\n begin TextBlock\n  name \"") + c.name +
                                 "\"\n end TextBlock\nend SceneX\n";
        SceneX read;
        ASSERT_EQ(loadSceneText(file, read, nullptr), 0);
        const std::string first = writeAll(read);
        SceneX again;
        ASSERT_EQ(loadSceneText(first, again, nullptr), 0);
        EXPECT_EQ(writeAll(again), first);
        size_t blocks = 0;
        for (size_t at = first.find("begin TextBlock"); at != std::string::npos;
             at = first.find("begin TextBlock", at + 1))
            ++blocks;
        EXPECT_EQ(blocks, size_t(c.blocksWritten)) << first;
        // Every block written links to its partner, which links back.
        for (int i = 0; i < textBlockCount(again); ++i) {
            TextBlock* block = getTextBlock(&again, i);
            TextBlock* partner = block->findEditorBlock() ? block->findEditorBlock()
                                                          : block->findObjectBlock();
            ASSERT_NE(partner, nullptr) << block->getName();
            EXPECT_TRUE(partner->findEditorBlock() == block || partner->findObjectBlock() == block)
                << block->getName();
        }
    }
}

TEST_F(TextBlockTest, FontCatalogueIsBuiltBeforeTheWidthIsRead) {
    struct CountingServices : TextServices {
        void ensureFontCatalogue() override { ++builds; }
        int builds = 0;
    } services;
    ScopedService<TextServices> installed(services);
    SceneX scene;
    makeBlock(scene, "W", "w");
    const std::string text = sceneText(scene);
    SceneX back;
    ASSERT_EQ(loadSceneText(text, back, nullptr), 0);
    EXPECT_EQ(services.builds, 2);  // the object block and its editor
}

// ------------------------------------------------------------------------- missing fonts

TEST_F(TextBlockTest, FontThatIsNotInstalledKeepsTheTextAndItsName) {
    REQUIRE_TEST_FONT_PACKAGES();
    OrvikTextManager manager;
    ASSERT_FALSE(Service<InstalledFontSource>::isInstalled());  // the system's fonts
    manager.buildFontList(nullptr, true);
    ASSERT_GT(getFontList().count(), 0);

    SceneX scene;
    TextBlock* block = makeBlock(scene, "Gone", "Lost font");
    block->getAttr(0)->Name = "Vanished Grotesk Bold";
    block->getAttr(0)->Index = 42;
    block->addFont()->fontName = "Vanished Grotesk Bold";
    const std::string text = sceneText(scene);

    SceneX back;
    std::string error;
    ASSERT_EQ(loadSceneText(text, back, &error), 0);
    // Nothing is reported while loading.
    EXPECT_EQ(error, "");
    TextBlock* read = findTextBlock(&back, "Gone Block");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(textOf(*read), "Lost font");
    TextAttr* run = read->getAttr(0);
    EXPECT_EQ(run->Name, "Vanished Grotesk Bold");
    EXPECT_EQ(run->Index, 42);
    EXPECT_STREQ(read->getLastFontName(), "Vanished Grotesk Bold");
    // On screen the run shows in the catalogue's first font; the font stays named as it was.
    ASSERT_NE(run->makeScreenFont(), nullptr);
    EXPECT_EQ(sceneText(back), text);

    // A copy looks the font up again and finds no position for it.
    auto* copy = new TextBlock(*read);
    EXPECT_EQ(copy->getAttr(0)->Index, 0);
    EXPECT_EQ(copy->getAttr(0)->Name, "Vanished Grotesk Bold");
}

// --------------------------------------------------------------------------------- damage

TEST_F(TextBlockTest, DamagedBlockLoadsWhatItCan) {
    SceneX scene;
    TextBlock* block = makeMixedBlock(scene);
    delete block->findEditorBlock();
    std::string text = sceneText(scene);
    auto replace = [&text](const std::string& from, const std::string& to) {
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    };
    // A value that cannot be read, a run index naming no run, an unknown nested block whose
    // lines would otherwise land on the block, and an unknown keyword.
    replace("Size 36.5", "Size thirty");
    replace("Char 115\n   AttrIndex 1", "Char 115\n   AttrIndex 9");
    replace("  Origin 1 2 3\n",
            "  Origin 1 2 3\n  begin Gadget\n   Origin 9 9 9\n"
            "   begin Part\n   end Part\n  end Gadget\n  Sparkle 4\n");

    SceneX back;
    std::string error;
    // The unknown keyword is passed over with a warning; the size line fails.
    EXPECT_EQ(textblocks::loadSceneTolerantly(text, back, &error), 1) << text;
    EXPECT_NE(error.find("<<Sparkle>>"), std::string::npos) << error;
    TextBlock* read = findTextBlock(&back, "Mixed Block");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(textOf(*read), "Big\rsmall code");
    EXPECT_EQ(read->Origin, (Vector3{1, 2, 3}));
    EXPECT_EQ(read->getAttrCount(), 3);
    EXPECT_DOUBLE_EQ(read->getAttr(1)->Size, 72.0);  // the default stays
    EXPECT_DOUBLE_EQ(read->getAttr(1)->Leading, 40.0);
    EXPECT_TRUE(runsAreConsistent(*read));
    EXPECT_EQ(read->getChar(4)->AttrIndex, 0);
    EXPECT_EQ(read->getFontCount(), 2);
}

TEST_F(TextBlockTest, FileCutShortKeepsTheCharactersReadSoFar) {
    SceneX scene;
    TextBlock* block = makeMixedBlock(scene);
    delete block->findEditorBlock();
    const std::string text = sceneText(scene);
    // Cut inside the seventh character's block.
    size_t at = 0;
    for (int i = 0; i < 7; ++i)
        at = text.find("begin TextChar", at + 1);
    const std::string cut = text.substr(0, text.find("CharPosY", at));

    SceneX back;
    EXPECT_EQ(loadSceneText(cut, back, nullptr), 0);
    TextBlock* read = findTextBlock(&back, "Mixed Block");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(textOf(*read), "Big\rsma");
    EXPECT_TRUE(runsAreConsistent(*read));
    // Every query takes the block as it stands.
    EXPECT_NE(read->getCharAttr(6), nullptr);
    char plain[32];
    EXPECT_EQ(read->getPlainText(plain, sizeof plain), 7);
    // A run index beyond the runs read is answered as no run, not read past the list.
    read->getChar(6)->AttrIndex = 7;
    EXPECT_EQ(read->getCharAttr(6), nullptr);
    EXPECT_EQ(read->getDisplayAttr(6), nullptr);
    EXPECT_EQ(read->getUniformAlignment(), TextBlock::kMixedAlignment);
}

TEST_F(TextBlockTest, RepeatedLinkLinesNeverDeleteABlockThatIsNotACompanion) {
    SceneX scene;
    TextBlock* object = makeBlock(scene, "Real", "real text");
    TextBlock* editor = object->findEditorBlock();
    // The editor's file block names its object block twice; the object block must survive.
    const std::string lines =
        "ObjectTextBlock \"Real Block\"\nObjectTextBlock \"Real Block\"\nend TextBlock\n";
    ASSERT_EQ(textblocks::readInto(*editor, lines), 0);
    EXPECT_EQ(findTextBlock(&scene, "Real Block"), object);
    EXPECT_EQ(editor->findObjectBlock(), object);
    EXPECT_EQ(textOf(*object), "real text");

    // An object block whose file names, twice, a member that is not its companion.
    auto* material = new TestMaterial(&scene, "Shiny");
    TextBlock* other = makeBlock(scene, "Other", "o");
    ASSERT_EQ(
        textblocks::readInto(
            *other, "EditorTextBlock \"Shiny\"\nEditorTextBlock \"Real Block\"\nend TextBlock\n"),
        0);
    EXPECT_EQ(scene.findMemberByName("Shiny"), material);
    EXPECT_EQ(findTextBlock(&scene, "Real Block"), object);
    EXPECT_EQ(findTextBlock(&scene, "Other Block - Editor TextBlock"), nullptr);
}

TEST_F(TextBlockTest, ClearAllOriginalIndicesReachesEveryBlock) {
    SceneX scene;
    TextBlock* a = makeBlock(scene, "A", "ab");
    a->resetOriginalIndices();
    a->findEditorBlock()->copyContents(*a);
    EXPECT_EQ(a->getChar(1)->OrigIndex, 1);
    EXPECT_EQ(a->getChar(1)->NewFlag, 0);
    clearAllOriginalIndices(&scene);
    for (int i = 0; i < getTextBlockCount(&scene); ++i) {
        TextBlock* block = getTextBlock(&scene, i);
        for (int k = 0; k < block->getCharCount(); ++k)
            EXPECT_EQ(block->getChar(k)->OrigIndex, -1);
    }
}

}  // namespace
