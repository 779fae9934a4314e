// The numeric transform dialog on the headless window layer: filling and reading exact values in
// each of its forms, the linked scale fields typed as a user types them, its keys, and the Object
// menu's transform of the selection through the real object manager (one undo step, bad values
// refused with the document left as it was).

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "animation/orvik_track_manager.h"
#include "app/dialogs/orvik_transform_dialog.h"
#include "app/dialogs/selection_transform_dialog.h"
#include "app/commands/menu_command_ids.h"
#include "core/scene_x.h"
#include "document/node_pivots.h"
#include "document/undo_snapshots.h"
#include "managers/orvik_object_manager.h"
#include "objects/base/object.h"
#include "objects/primitives/primitive_meshes.h"
#include "tests/app/app_test_fixture.h"
#include "toolkit/controls/vq_cap_ed.h"
#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/controls/vq_picture_button.h"
#include "toolkit/graphics/vq_picture.h"

namespace transform_dialog_test {

namespace T = platform::test;
namespace Key = platform::Key;

Transform makeTransform(const Vector3& translate, const Vector3& rotate, const Vector3& scale) {
    Transform t;
    t.setTranslate(translate);
    t.setRotate(rotate);
    t.setScale(scale);
    return t;
}

std::string fieldText(vqCapEd* field) {
    char text[64];
    field->getEditField()->getText(text);
    return text;
}

class TransformDialogTest : public apptest::AppTest {
  protected:
    void TearDown() override {
        OrvikTransformDialog::scaleLinked = true;
        freePictureCache();  // the pictures of the dialog's buttons
        AppTest::TearDown();
    }

    std::unique_ptr<OrvikTransformDialog> open(bool threeAxes, bool percent,
                                               bool headingCheckboxes = false) {
        vqRect rect;
        rect.setXYWH(50, 50, 300, 190);
        return std::make_unique<OrvikTransformDialog>(rect, "Transform", threeAxes,
                                                      headingCheckboxes, nullptr, 0, percent);
    }

    // Types the text into the field (over what it shows) and commits it with Return.
    static void type(vqCapEd* field, const std::string& text) {
        field->setFocus(0);
        T::pumpUntilIdle();
        field->getEditField()->setText("");
        T::text(text);
        T::key(Key::Return);
        T::pumpUntilIdle();
    }
};

TEST_F(TransformDialogTest, ValuesGoInAndComeBackExactlyInEachForm) {
    struct Case {
        const char* name;
        bool threeAxes;
        bool percent;
        bool invertScale;
        Transform in;
        const char* translateXShown;
        const char* scaleXShown;
        Transform out;
    };
    const Case cases[] = {
        {"three axes", true, false, false,
         makeTransform({1.5, -2.25, 30}, {10, -45, 90}, {2, 0.5, 1.25}), "1.5", "200",
         makeTransform({1.5, -2.25, 30}, {10, -45, 90}, {2, 0.5, 1.25})},
        // Percent: the translation shown as -100 times its value; two axes: no Z rows and one
        // rotation about Z.
        {"percent, two axes", false, true, false,
         makeTransform({0.25, -0.5, 7}, {10, 20, 30}, {2, 0.5, 3}), "-25", "200",
         makeTransform({0.25, -0.5, 0}, {0, 0, 30}, {2, 0.5, 1})},
        {"inverted scale", true, false, true,
         makeTransform({0, 0, 0}, {0, 0, 0}, {2, 0.5, 0}), "0", "200",
         makeTransform({0, 0, 0}, {0, 0, 0}, {0.5, 2, 0})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto dialog = open(c.threeAxes, c.percent);
        dialog->setTransform(c.in, true, true, true);
        EXPECT_EQ(fieldText(dialog->translateField(0)), c.translateXShown);
        EXPECT_EQ(fieldText(dialog->scaleField(0)), c.scaleXShown);
        EXPECT_EQ(dialog->translateField(2) != nullptr, c.threeAxes);
        EXPECT_EQ(dialog->rotateField(0) != nullptr, c.threeAxes);
        ASSERT_NE(dialog->rotateField(2), nullptr);
        const Transform out = dialog->readTransform(nullptr, nullptr, nullptr, c.invertScale);
        EXPECT_EQ(out.getTranslate(), c.out.getTranslate());
        EXPECT_EQ(out.getRotate(), c.out.getRotate());
        EXPECT_EQ(out.getScale(), c.out.getScale());
    }
}

TEST_F(TransformDialogTest, TypedNumbersAndTextThatIsNoNumberReadBack) {
    auto dialog = open(true, true);
    dialog->setTransform(Transform(), true, false, false);
    type(dialog->translateField(0), "-25");
    type(dialog->rotateField(1), "-");  // no number: 0
    type(dialog->rotateField(2), "33.5");
    const Transform out = dialog->readTransform(nullptr, nullptr, nullptr, false);
    EXPECT_EQ(out.getTranslate(), (Vector3{0.25, 0, 0}));
    EXPECT_EQ(out.getRotate(), (Vector3{0, 0, 33.5}));
}

TEST_F(TransformDialogTest, LinkedScaleFieldsFollowTheEditedOne) {
    struct Case {
        const char* name;
        bool linked;
        Vector3 start;
        Vector3 expected;  // after typing 200 in X
    };
    const Case cases[] = {
        {"linked", true, {1, 1, 0.5}, {2, 2, 1}},
        {"not linked", false, {1, 1, 0.5}, {2, 1, 0.5}},
        {"linked from a base of 0", true, {0, 1, 0.5}, {2, 1, 0.5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrvikTransformDialog::scaleLinked = c.linked;
        auto dialog = open(true, false);
        EXPECT_EQ(dialog->scaleLinkButton()->isOn(), c.linked);
        dialog->setTransform(makeTransform({}, {}, c.start), false, false, true);
        type(dialog->scaleField(0), "200");
        EXPECT_EQ(dialog->readTransform(nullptr, nullptr, nullptr, false).getScale(), c.expected);
    }
    // The link's state outlives the dialog that switched it.
    OrvikTransformDialog::scaleLinked = true;
    {
        auto dialog = open(true, false);
        dialog->sendCommand(OrvikTransformDialog::kScaleLinkId, 0);
        EXPECT_FALSE(dialog->scaleLinkButton()->isOn());
    }
    EXPECT_FALSE(OrvikTransformDialog::scaleLinked);
    EXPECT_FALSE(open(true, false)->scaleLinkButton()->isOn());
}

TEST_F(TransformDialogTest, ReturnAcceptsEscapeRefusesAndTheHeadingBoxesSayWhatApplies) {
    struct Case {
        int key;
        bool accepted;
    };
    for (const Case& c : {Case{Key::Return, true}, Case{Key::Escape, false}}) {
        auto dialog = open(false, false, true);
        dialog->setTransform(Transform(), false, true, false);
        nextIdleStep = [&] {
            dialog->setKeyboardFocus(dialog.get());
            T::key(c.key);
        };
        vqRunModalLoop(dialog.get());
        EXPECT_FALSE(runaway);
        EXPECT_EQ(dialog->isAccepted(), c.accepted);
        bool translateOn = true, rotateOn = false, scaleOn = true;
        dialog->readTransform(&translateOn, &rotateOn, &scaleOn, false);
        EXPECT_FALSE(translateOn);
        EXPECT_TRUE(rotateOn);
        EXPECT_FALSE(scaleOn);
    }
}

// ---------------------------------------------------------------------------- the selection

class SelectionTransformTest : public TransformDialogTest {
  protected:
    void SetUp() override {
        TransformDialogTest::SetUp();
        newDocument("Transforms");
        ASSERT_EQ(app->objectManager()->createPrimitiveObject(app->documentScene(), true,
                                                              kPrimitiveSphere, false, false),
                  0);
        object = app->objectManager()->getPrimaryObject();
        ASSERT_NE(object, nullptr);
    }

    // Answers the dialog the menu opens: types the texts into the fields named, then OK (or
    // Cancel).
    void answerDialog(std::vector<std::pair<int, std::string>> typed, int endId) {
        nextIdleStep = [typed, endId] {
            auto* dialog = dynamic_cast<OrvikTransformDialog*>(vqGetLoopWindow());
            ASSERT_NE(dialog, nullptr);
            for (const auto& [id, text] : typed) {
                vqCapEd* field = id >= OrvikTransformDialog::kScaleFirstFieldId
                                     ? dialog->scaleField(id - OrvikTransformDialog::kScaleFirstFieldId)
                                 : id >= OrvikTransformDialog::kRotateFirstFieldId
                                     ? dialog->rotateField(id - OrvikTransformDialog::kRotateFirstFieldId)
                                     : dialog->translateField(id - OrvikTransformDialog::kTranslateFirstFieldId);
                type(field, text);
            }
            dialog->sendCommand(endId, 0);
        };
    }

    int undoCount() {
        int undo = 0, redo = 0;
        getSceneUndoCounts(*app->documentScene(), undo, redo);
        return undo;
    }

    Object* object = nullptr;
};

TEST_F(SelectionTransformTest, TypedValuesReachTheObjectExactlyAndOneUndoRestoresIt) {
    // The object's track holds the turn too, as a turn made in the program leaves it: the undo
    // evaluates the restored track at the current frame.
    const Transform placed = object->getTransform();
    object->getTransform().setRotate({5, 0, 0});
    app->trackManager()->updateNodeInSegments(object, placed);
    const Transform before = object->getTransform();
    const Vector3 pivotBefore = getNodeWorldPivot(*object);
    const int undoBefore = undoCount();

    answerDialog({{6, "12.5"}, {7, "-3"}, {8, "0.75"}, {11, "30"}, {12, "-15"}, {13, "90"},
                  {17, "150"}, {18, "50"}, {19, "300"}},
                 OrvikTransformDialog::kOkId);
    OrvikTransformDialog::scaleLinked = false;  // each scale typed on its own
    app->runMenuCommand(menu_ids::kNumericTransform);
    EXPECT_FALSE(runaway);
    EXPECT_EQ(getNodeWorldPivot(*object), (Vector3{12.5, -3, 0.75}));
    EXPECT_EQ(object->getTransform().getRotate(), (Vector3{30, -15, 90}));
    EXPECT_EQ(object->getTransform().getScale(), (Vector3{1.5, 0.5, 3}));
    EXPECT_EQ(undoCount(), undoBefore + 1);

    sceneManager().undo();
    EXPECT_EQ(getNodeWorldPivot(*object), pivotBefore);
    EXPECT_EQ(object->getTransform().getRotate(), before.getRotate());
    EXPECT_EQ(object->getTransform().getScale(), before.getScale());
}

TEST_F(SelectionTransformTest, CancelAndValuesBeyondNumbersLeaveTheDocumentAsItWas) {
    const Vector3 pivot = getNodeWorldPivot(*object);
    const Transform before = object->getTransform();
    const int undoBefore = undoCount();
    struct Case {
        const char* name;
        std::string typed;
        int endId;
        SelectionTransformOutcome outcome;
        bool message;
    };
    const Case cases[] = {
        {"cancelled", "12", OrvikTransformDialog::kCancelId, SelectionTransformOutcome::cancelled,
         false},
        {"a scale too large", "100000001", OrvikTransformDialog::kOkId,
         SelectionTransformOutcome::refused, true},
        {"more digits than the field reads", std::string(320, '9'), OrvikTransformDialog::kOkId,
         SelectionTransformOutcome::refused, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        answerDialog({{17, c.typed}}, c.endId);
        EXPECT_EQ(editSelectionTransform(*app->objectManager(), nullptr), c.outcome);
        EXPECT_EQ(getNodeWorldPivot(*object), pivot);
        EXPECT_EQ(object->getTransform().getScale(), before.getScale());
        EXPECT_EQ(undoCount(), undoBefore);
        ASSERT_EQ(messages.size(), c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_EQ(messages[0], kTransformTooLargeMessage);
        }
    }
    app->objectManager()->clearSelection();
    EXPECT_EQ(editSelectionTransform(*app->objectManager(), nullptr),
              SelectionTransformOutcome::nothingSelected);
}

}  // namespace transform_dialog_test
