// Bounded mutation test of the "TextBlock" reader: thousands of damaged copies of a scene of
// linked text blocks (lines dropped, repeated, swapped or cut, values garbled, blocks left open),
// with a fixed seed so that every run reads the same files. Whatever loads must be usable: every
// query, edit, copy and rebuild runs without reading outside a list (the sanitizer build checks),
// and what was loaded writes out and reads back with the same texts.

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "tests/text/text_block_support.h"
#include "text/font.h"
#include "text/text_block.h"

namespace {

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::string joinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

std::string mutate(const std::vector<std::string>& seed, std::mt19937& random) {
    std::vector<std::string> lines = seed;
    auto pick = [&] { return size_t(random() % lines.size()); };
    const int edits = 1 + int(random() % 3);
    for (int e = 0; e < edits && !lines.empty(); ++e) {
        switch (random() % 7) {
            case 0:  // a line dropped
                lines.erase(lines.begin() + long(pick()));
                break;
            case 1: {  // a line repeated
                const size_t at = pick();
                lines.insert(lines.begin() + long(at), lines[at]);
                break;
            }
            case 2:  // two lines swapped
                std::swap(lines[pick()], lines[pick()]);
                break;
            case 3:  // the file cut short
                lines.resize(pick());
                break;
            case 4: {  // the value of a line garbled
                std::string& line = lines[pick()];
                const size_t blank = line.find(' ', line.find_first_not_of(' '));
                static const char* kGarbage[] = {
                    "x", "-1", "99999", "2147483648", "nan", "\"", "-100000", "65536", ""};
                if (blank != std::string::npos) {
                    line = line.substr(0, blank + 1) + kGarbage[random() % 9];
                }
                break;
            }
            case 5: {  // a nested block of another class, or a stray begin
                static const char* kBlocks[] = {"begin TextBlock", "begin TextChar", "begin Gadget",
                                                "end TextChar", "end Font"};
                lines.insert(lines.begin() + long(pick()), kBlocks[random() % 5]);
                break;
            }
            default: {  // a run or character index pointed elsewhere
                std::string& line = lines[pick()];
                if (line.find("AttrIndex") != std::string::npos) {
                    line = "   AttrIndex " + std::to_string(int(random() % 7) - 2);
                } else if (line.find("LineCharStart") != std::string::npos) {
                    line = "  LineCharStart " + std::to_string(int(random() % 40) - 5);
                }
                break;
            }
        }
    }
    return joinLines(lines);
}

// The texts of the scene's blocks that hold any.
std::set<std::string> blockTexts(const SceneX& scene) {
    std::set<std::string> texts;
    for (int i = 0; i < getTextBlockCount(&scene); ++i) {
        const std::string text = textblocks::textOf(*getTextBlock(&scene, i));
        if (!text.empty()) texts.insert(text);
    }
    return texts;
}

// Everything a loaded block offers, run once.
void exercise(SceneX& scene) {
    std::vector<TextBlock*> blocks;
    for (int i = 0; i < getTextBlockCount(&scene); ++i)
        blocks.push_back(getTextBlock(&scene, i));
    for (TextBlock* block : blocks) {
        // A block whose end was read has every character on a run; the edits keep it so.
        const bool consistent = textblocks::runsAreConsistent(*block);
        const int n = block->getCharCount();
        for (int i = -1; i <= n; ++i) {
            block->getCharAttr(i);
            block->getDisplayAttr(i);
            int start = 0, end = 0;
            block->getWordRange(i, start, end);
            block->getParagraphRange(i, start, end);
        }
        char text[256];
        block->getPlainText(text, sizeof text);
        block->getUniformAlignment();
        block->markVariables();
        char name[256] = "";
        block->makeCharProfileName(n > 0 ? block->getChar(0)->Char : 'A', name, true);
        AStringArray values;
        values.append("first");
        AString error;
        block->substituteVariables(values, error);
        block->isolateRange(1, 2);
        TextAttr run;
        block->insertChar(block->getCharCount() / 2, 'Q', run, false);
        block->removeChar(0);
        block->pruneAttrs();
        if (consistent) {
            EXPECT_TRUE(textblocks::runsAreConsistent(*block));
        }
    }
    // A copy of the first block, with the fonts and a new companion.
    if (!blocks.empty()) new TextBlock(&scene, *blocks.front(), 2);
}

TEST(TextBlockDamage, DamagedFilesLoadIntoUsableBlocks) {
    textblocks::EmptyCatalogue catalogue;
    registerTextBlockClass();

    // The seed: a pair with several runs, lines and a font, and a second pair.
    SceneX original;
    auto* block = new TextBlock(&original, "Seed Block");
    block->setOfficialName("Seed");
    block->addAttr()->Size = 30;
    block->addAttr()->Size = 60;
    textblocks::appendText(*block, "Dear <<1>>,\r", 0);
    textblocks::appendText(*block, "see you", 1);
    block->appendLine(0);
    block->appendLine(12);
    block->addFont()->fontName = "DejaVu Sans";
    block->findEditorBlock()->copyContents(*block);
    auto* second = new TextBlock(&original, "Other Block");
    second->addAttr();
    textblocks::appendText(*second, "x y");
    const std::vector<std::string> seed = splitLines(textblocks::sceneText(original));

    std::mt19937 random(20261213);
    for (int round = 0; round < 1000; ++round) {
        const std::string damaged = mutate(seed, random);
        std::string text;
        std::set<std::string> texts;
        {
            SceneX scene;
            textblocks::loadSceneTolerantly(damaged, scene, nullptr);
            text = textblocks::sceneText(scene);
            texts = blockTexts(scene);
            exercise(scene);
        }
        // What was loaded saves into a file that reads back with the same texts.
        SceneX again;
        textblocks::loadSceneTolerantly(text, again, nullptr);
        EXPECT_EQ(blockTexts(again), texts) << "round " << round << "\n" << damaged;
        if (HasFailure()) break;
    }
}

}  // namespace
