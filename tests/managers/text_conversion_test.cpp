// Text into outlines: the characters of a text block become outline objects that keep their
// glyphs' outlines, the block goes and its null becomes a plain null, in one undo step; a
// selection that is no text is told, and answering No changes nothing.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "core/scene_x.h"
#include "document/document_dialogs.h"
#include "document/undo_snapshots.h"
#include "geometry/bounds2d.h"
#include "managers/orvik_object_manager.h"
#include "objects/extrusion/object_x.h"
#include "objects/primitives/object_p.h"
#include "profiles/input_profile2.h"
#include "profiles/profile.h"
#include "tests/managers/manager_fixture.h"
#include "tests/profiles/profile_test_util.h"
#include "tests/support/user_messages_recorder.h"
#include "text/profile_t.h"
#include "text/text_block.h"

namespace text_conversion_test {

// The question answered with the given button, the questions kept.
class AnsweringDialogs : public DocumentDialogs {
  public:
    int askThreeButtonQuestion(const char* text, const char*, const char*, const char*,
                               const char*) override {
        questions.push_back(text);
        return answer;
    }
    std::vector<std::string> questions;
    int answer = 1;
};

class TextConversionTest : public manager_fixture::ManagerTest {
  protected:
    TextConversionTest() {
        setSceneUndoDepth(scene(), 20);
        word = addText("Hi", 2, {0, 1});
        // Each glyph a closed outline of its own: a triangle 4 wide and 6 high, a square of 4.
        glyph(0)->setOutline(outlineOf({polyline({{0, 0}, {4, 0}, {2, 6}}, true)}));
        glyph(1)->setOutline(outlineOf({polyline({{5, 0}, {9, 0}, {9, 4}, {5, 4}}, true)}));
    }
    ProfileT* glyph(int index) {
        return dynamic_cast<ProfileT*>(word.characters[size_t(index)]->getFace());
    }
    int undoSteps() {
        int undo = 0, redo = 0;
        getSceneUndoCounts(scene(), undo, redo);
        return undo;
    }
    Text word;
    AnsweringDialogs dialogs;
    ScopedService<DocumentDialogs> installedDialogs{dialogs};
    UserMessagesRecorder told;
};

TEST_F(TextConversionTest, CharactersKeepTheirGlyphsAsOutlinesAndTheBlockGoes) {
    select({word.characters[0]});
    objectManager.updateSelection(true);
    const int before = undoSteps();

    ASSERT_TRUE(objectManager.convertTextToOutlines());

    EXPECT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(findTextBlockByText(&scene(), "Hi"), nullptr);
    EXPECT_EQ(word.null->getNullType(), ObjectP::kNull3D);
    EXPECT_EQ(undoSteps(), before + 1);
    // Every character, the unselected one too, is an outline object with its own glyph's outline.
    int converted = 0;
    std::set<std::pair<double, double>> shapes;
    for (int i = 0; i < scene().getMemberCount(kMemberTypeObject); ++i) {
        ObjectX* object = ObjectX::fromMember(scene().getMember(kMemberTypeObject, i));
        if (!object) continue;
        ++converted;
        EXPECT_FALSE(isTextObject(object)) << object->getName();
        const InputProfile2* outline = object->getFace()->getOutline();
        ASSERT_NE(outline, nullptr);
        ASSERT_EQ(outline->getCompositeCount(), 1);
        const Bounds2D box = outline->getPointBounds(true);
        shapes.insert({box.width(), box.height()});
        EXPECT_EQ(object->getParent(), word.null);
    }
    EXPECT_EQ(converted, 2);
    EXPECT_EQ(shapes, (std::set<std::pair<double, double>>{{4.0, 6.0}, {4.0, 4.0}}));

    sceneManager.undo();
    EXPECT_NE(findTextBlockByText(&scene(), "Hi"), nullptr);
}

TEST_F(TextConversionTest, NoTextIsToldAndNoChangesNothing) {
    ObjectP* cube = addPrimitive("Cube");
    select({cube});
    objectManager.updateSelection(true);
    EXPECT_FALSE(objectManager.convertTextToOutlines());
    ASSERT_EQ(told.messages.size(), 1u);
    EXPECT_EQ(told.messages[0], OrvikObjectManager::kOnlyTextConvertsToOutlinesText);
    EXPECT_TRUE(dialogs.questions.empty());

    select({word.null});
    objectManager.updateSelection(true);
    dialogs.answer = 2;
    const int before = undoSteps();
    EXPECT_FALSE(objectManager.convertTextToOutlines());
    EXPECT_EQ(dialogs.questions.size(), 1u);
    EXPECT_NE(findTextBlockByText(&scene(), "Hi"), nullptr);
    EXPECT_TRUE(isTextObject(word.characters[0]));
    EXPECT_EQ(undoSteps(), before);
}

}  // namespace text_conversion_test
