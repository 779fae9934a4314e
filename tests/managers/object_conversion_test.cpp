// Converting the selection between vector and lathe objects: what is refused and told, the
// question before the change, every selected extruded object turned into the other kind in one
// undo step, and text characters passed over.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/scene_x.h"
#include "document/undo_snapshots.h"
#include "managers/orvik_object_manager.h"
#include "objects/extrusion/object_x.h"
#include "objects/extrusion/object_x_style.h"
#include "profiles/input_profile2.h"
#include "profiles/profile.h"
#include "tests/managers/manager_fixture.h"
#include "tests/support/user_messages_recorder.h"

namespace object_conversion_test {

// Keeps the questions and answers them with the given button.
class AnsweringMessages : public UserMessagesRecorder {
  public:
    int askQuestion(const char* text, const char*, const char*, vqWindow*) override {
        questions.push_back(text);
        return answer;
    }
    std::vector<std::string> questions;
    int answer = 1;
};

class ConversionTest : public manager_fixture::ManagerTest {
  protected:
    ConversionTest() { setSceneUndoDepth(scene(), 20); }

    ObjectX* makeExtruded(bool lathe) {
        ObjectX* made = nullptr;
        objectManager.createExtrudedObject(lathe, nullptr, true, true, true, false, false, 0.0,
                                           0.0, &made);
        return made;
    }
    void selectOnly(std::initializer_list<SceneMember*> members) {
        select(members);
        objectManager.updateSelection(true);
    }
    ObjectX* extruded(const std::string& name) {
        return ObjectX::fromMember(scene().findMember(kMemberTypeObject, name.c_str()));
    }
    int undoSteps() {
        int undo = 0, redo = 0;
        getSceneUndoCounts(scene(), undo, redo);
        return undo;
    }

    AnsweringMessages user;
};

TEST_F(ConversionTest, ASelectionWithNothingToConvertIsToldWhyWithoutAQuestion) {
    struct Case {
        const char* what;
        std::vector<SceneMember*> selected;
        const char* told;
    };
    Text word = addText("Hi", 2, {0, 1});
    ObjectP* cube = addPrimitive("Cube");
    const Case cases[] = {
        {"nothing", {}, OrvikObjectManager::kNothingToConvertText},
        {"text only", {word.characters[0], word.characters[1]},
         OrvikObjectManager::kTextCannotBeConvertedText},
        {"a primitive", {cube}, OrvikObjectManager::kOnlyExtrusionsConvertText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene().clearSelection(true);
        for (SceneMember* member : c.selected)
            scene().addToSelection(member, 1, false);
        objectManager.updateSelection(true);
        user.messages.clear();
        const int before = undoSteps();
        objectManager.convertSelection();
        ASSERT_EQ(user.messages.size(), 1u);
        EXPECT_EQ(user.messages[0], c.told);
        EXPECT_TRUE(user.questions.empty());
        EXPECT_EQ(undoSteps(), before);
        EXPECT_FALSE(word.characters[0]->isLathe());
    }
}

TEST_F(ConversionTest, VectorAndLatheSwapKindsInOneStepAndTextIsPassedOverAndTold) {
    ObjectX* vector = makeExtruded(false);
    ObjectX* lathe = makeExtruded(true);
    ASSERT_TRUE(vector && lathe);
    const std::string vectorName = vector->getName(), latheName = lathe->getName();
    const std::string vectorFace = vector->getFace()->getName();
    ASSERT_EQ(vector->getFace()->getOutline()->mirror, 0);
    Text word = addText("A", 1, {0});
    selectOnly({vector, word.characters[0], lathe});
    const int before = undoSteps();

    objectManager.convertSelection();

    ASSERT_EQ(user.questions.size(), 1u);
    EXPECT_EQ(user.questions[0], OrvikObjectManager::kConversionLossQuestion);
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0], OrvikObjectManager::kOnlyNonTextConvertedText);
    EXPECT_TRUE(extruded(vectorName)->isLathe());
    // The old face is the path the lathe now revolves.
    EXPECT_STREQ(extruded(vectorName)->getStyle()->getPerimProfile()->getName(),
                 vectorFace.c_str());
    EXPECT_TRUE(extruded(latheName)->isVectorExtrusion());
    EXPECT_FALSE(extruded(word.characters[0]->getName())->isLathe());
    EXPECT_EQ(undoSteps(), before + 1);

    sceneManager.undo();
    EXPECT_TRUE(extruded(vectorName)->isVectorExtrusion());
    EXPECT_EQ(extruded(vectorName)->getFace()->getOutline()->mirror, 0);
    EXPECT_TRUE(extruded(latheName)->isLathe());
}

TEST_F(ConversionTest, AnsweringNoChangesNothing) {
    ObjectX* vector = makeExtruded(false);
    selectOnly({vector});
    user.answer = 2;
    const int before = undoSteps();
    objectManager.convertSelection();
    EXPECT_EQ(user.questions.size(), 1u);
    EXPECT_TRUE(user.messages.empty());
    EXPECT_TRUE(vector->isVectorExtrusion());
    EXPECT_EQ(undoSteps(), before);
}

}  // namespace object_conversion_test
