// The objects that show a block's characters (objects whose face, answered by the scene-object
// layer's hook, faked here, is a character profile), and the paragraph, line and word groups the
// animation walks them in.

#include <gtest/gtest.h>

#include <string>

#include "profiles/profile_i.h"
#include "tests/text/text_block_support.h"
#include "text/text_block.h"

using textblocks::appendText;

namespace {

class TextBlockObjects : public ::testing::Test {
  protected:
    // A block of the text with an object for each character, except the whitespace ones unless
    // `whitespace` is set; objects are named by their character index ("c3").
    TextBlock* makeShownBlock(const std::string& text, bool whitespace) {
        auto* block = new TextBlock(&scene, "Shown Block");
        block->setOfficialName("Shown");
        block->addAttr();
        appendText(*block, text);
        for (int i = 0; i < int(text.size()); ++i) {
            if (!whitespace && TextChar::isWhitespace(static_cast<unsigned char>(text[i]))) {
                continue;
            }
            objects.add(scene, ("c" + std::to_string(i)).c_str(), block, i);
        }
        return block;
    }

    // The groups, one string of object names per group, walked from the first object's group.
    static std::string groups(const TextBlock& block,
                              bool (TextBlock::*next)(SceneMemberList&) const,
                              const std::string& firstGroup) {
        SceneMemberList all;
        block.collectObjects(all);
        std::string out = firstGroup;
        // The walk starts from the list ending with the last object of the first group.
        SceneMemberList list;
        for (SceneMember* object : all) {
            if (std::string(object->getName()) == firstGroup.substr(firstGroup.rfind(' ') + 1)) {
                list.append(object);
            }
        }
        while ((block.*next)(list)) {
            out += " |";
            for (SceneMember* object : list)
                out += std::string(" ") + object->getName();
        }
        EXPECT_TRUE(list.isEmpty());
        return out;
    }

    textblocks::EmptyCatalogue catalogue;
    SceneX scene;
    textblocks::CharacterObjects objects;
};

TEST_F(TextBlockObjects, CollectsTheObjectsShowingTheBlockInSceneOrder) {
    TextBlock* block = makeShownBlock("ab", false);
    auto* other = new TextBlock(&scene, "Other Block");
    objects.add(scene, "x0", other, 0);
    new TestNode(&scene, "plain");
    objects.add(scene, "c2", block, 1);  // a later object of the same block

    SceneMemberList list;
    EXPECT_TRUE(block->collectObjects(list));
    ASSERT_EQ(list.count(), 3);
    EXPECT_STREQ(list[0]->getName(), "c0");
    EXPECT_STREQ(list[1]->getName(), "c1");
    EXPECT_STREQ(list[2]->getName(), "c2");

    TextBlock* shown = nullptr;
    EXPECT_TRUE(isTextObject(list[0], &shown));
    EXPECT_EQ(shown, block);
    EXPECT_FALSE(isTextObject(scene.findMemberByName("plain")));
    EXPECT_FALSE(isTextObject(nullptr));
    EXPECT_FALSE(isTextObject(block));  // a text block is no object
    EXPECT_EQ(getObjectTextBlock(scene.findMemberByName("x0")), other);
    EXPECT_EQ(getObjectTextBlock(scene.findMemberByName("plain")), nullptr);
    EXPECT_EQ(getObjectTextBlock(nullptr), nullptr);
}

TEST_F(TextBlockObjects, OnlyACharacterProfileFaceMakesATextObject) {
    TextBlock* block = makeShownBlock("ab", false);
    TestNode* extruded = objects.addWithFace(scene, "extruded", new ProfileI(&scene, "Square"));
    TestNode* odd = objects.addWithFace(scene, "odd", new TestNode(&scene, "not a profile"));
    EXPECT_FALSE(isTextObject(extruded));
    EXPECT_FALSE(isTextObject(odd));
    EXPECT_EQ(getObjectTextBlock(extruded), nullptr);

    // A character whose block is gone is still a text object, of no block.
    auto* gone = new TextBlock(&scene, "Gone Block");
    TestNode* orphan = objects.add(scene, "orphan", gone, 0);
    deleteSceneMember(gone);
    TextBlock* shown = block;
    EXPECT_TRUE(isTextObject(orphan, &shown));
    EXPECT_EQ(shown, nullptr);
    SceneMemberList list;
    block->collectObjects(list);
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(list.indexOf(orphan), -1);
}

TEST_F(TextBlockObjects, NullObjectStandsForTheBlockOfItsName) {
    auto* block = new TextBlock(&scene, "Title Block.1");
    block->setOfficialName("ignored");
    TestNode* null = objects.addNull(scene, "Title");
    EXPECT_EQ(getObjectTextBlock(null), block);
    TestNode* orphan = objects.addNull(scene, "Nothing");
    EXPECT_EQ(getObjectTextBlock(orphan), nullptr);
    EXPECT_FALSE(isTextObject(null));
}

TEST_F(TextBlockObjects, WordGroups) {
    TextBlock* block = makeShownBlock("ab cd\ref", false);
    EXPECT_EQ(groups(*block, &TextBlock::nextWordGroup, "c0 c1"), "c0 c1 | c3 c4 | c6 c7");

    // Whitespace objects close the word they follow.
    TextBlock* spaced = makeShownBlock("a b  c", true);
    EXPECT_EQ(groups(*spaced, &TextBlock::nextWordGroup, "c0 c1"), "c0 c1 | c2 c3 c4 | c5");
}

TEST_F(TextBlockObjects, ParagraphGroups) {
    TextBlock* block = makeShownBlock("ab c\rde\r\rf", false);
    EXPECT_EQ(groups(*block, &TextBlock::nextParagraphGroup, "c0 c1 c3"), "c0 c1 c3 | c5 c6 | c9");
    TextBlock* returns = makeShownBlock("a\r\rb", true);
    EXPECT_EQ(groups(*returns, &TextBlock::nextParagraphGroup, "c0 c1 c2"), "c0 c1 c2 | c3");
}

TEST_F(TextBlockObjects, LineGroups) {
    TextBlock* block = makeShownBlock("one two three", false);
    block->appendLine(0);
    block->appendLine(4);
    block->appendLine(8);
    EXPECT_EQ(groups(*block, &TextBlock::nextLineGroup, "c0 c1 c2"),
              "c0 c1 c2 | c4 c5 c6 | c8 c9 c10 c11 c12");
}

TEST_F(TextBlockObjects, NoNextGroupAfterTheLastObjectOrForAStranger) {
    TextBlock* block = makeShownBlock("ab", false);
    SceneMemberList list;
    EXPECT_FALSE(block->nextWordGroup(list));
    list.append(scene.findMemberByName("c1"));
    EXPECT_FALSE(block->nextWordGroup(list));
    EXPECT_TRUE(list.isEmpty());
    list.append(block);
    EXPECT_FALSE(block->nextLineGroup(list));
    EXPECT_TRUE(list.isEmpty());
}

TEST(TextBlockObjectsOfPlainNodes, NothingShowsACharacter) {
    textblocks::EmptyCatalogue catalogue;
    SceneX scene;
    auto* block = new TextBlock(&scene, "Plain Block");
    auto* node = new TestNode(&scene, "n");
    SceneMemberList list;
    EXPECT_TRUE(block->collectObjects(list));
    EXPECT_TRUE(list.isEmpty());
    EXPECT_FALSE(isTextObject(node));
    EXPECT_EQ(getObjectTextBlock(node), nullptr);
}

}  // namespace
