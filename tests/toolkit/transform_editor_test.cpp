// The texture transform editor: its columns in both forms, typed values into the transform, the
// scale's proportion lock, the Reset buttons, the lock button, the spin buttons and showing a
// transform.

#include "toolkit/controls/vq_transform.h"

#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/key.h"
#include "platform/ui/window_focus.h"
#include "toolkit/controls/vq_button.h"
#include "toolkit/controls/vq_caption.h"
#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/controls/vq_picture_button.h"
#include "toolkit_fixture.h"

namespace tktest {
namespace {

namespace test = platform::test;
namespace Key = platform::Key;
using test::MouseAction;
using T = vqTransform;

constexpr int kTransformId = 40;

class TransformTest : public ControlHostTest {
  protected:
    void SetUp() override {
        ControlHostTest::SetUp();
        platform::setActive(parent->getNativeHandle());
        vqTransform::setProportionLocked(true);
    }
    void TearDown() override {
        editor.reset();
        vqTransform::setProportionLocked(true);
        ControlHostTest::TearDown();
    }
    vqTransform* make(bool withPivot, bool compact) {
        editor.reset();
        int height = compact ? vqTransform::kCompactHeight : vqTransform::kHeight;
        editor = std::make_unique<vqTransform>(
            vqRect(0, 0, 290, height), parent, kTransformId,
            vqTransformOptions{.withPivot = withPivot, .twoDimensional = compact});
        test::pumpUntilIdle();
        take();
        return editor.get();
    }
    std::vector<std::string> notified() { return changesHeard(take(), "parent", kTransformId); }
    // What the parent hears of an edit of the part: the part and its column's values.
    static std::string told(int part, const Vector3& column) {
        return "part " + std::to_string(part) + ": " + changetext::valueText(column);
    }
    std::string shown(int id) {
        vqEditField* field = editor->findField(id);
        if (!field) return "(none)";
        char text[64];
        field->getText(text);
        return text;
    }
    // Types text into the field and commits it with Return, as a user does.
    void typeInto(int id, const char* text) {
        vqEditField* field = editor->findField(id);
        ASSERT_NE(field, nullptr) << "field " << id;
        field->setFocus(0);
        test::pumpUntilIdle();  // the field selects its whole text
        test::text(text);
        test::key(Key::Return);
        test::pumpUntilIdle();
    }
    void click(vqWindow* part, platform::Point at) {
        test::advance(1000);  // never a double click
        test::mouse(part->getNativeHandle(), MouseAction::LeftClick, at);
        test::pumpUntilIdle();
    }
    static Transform withScale(double x, double y, double z) {
        Transform t;
        t.setScale({x, y, z});
        return t;
    }

    std::unique_ptr<vqTransform> editor;
};

TEST_F(TransformTest, ColumnsOfBothForms) {
    struct Field {
        int id;
        int x, y;  // the number field's top-left corner; x < 0: no such field
    };
    struct Case {
        const char* form;
        bool withPivot, compact;
        int partCount;
        std::vector<Field> fields;
        std::vector<Field> resets;
        int lockX;
        std::vector<const char*> captions;
    } cases[] = {
        {"full, with pivot",
         true,
         false,
         21,
         {{T::kPivotX, 16, 20},
          {T::kPivotZ, 16, 66},
          {T::kPositionX, 93, 20},
          {T::kPositionZ, 93, 66},
          {T::kRotationX, 170, 20},
          {T::kRotationY, 170, 43},
          {T::kRotationZ, 170, 66},
          {T::kScaleX, 247, 20},
          {T::kScaleZ, 247, 66}},
         {{T::kPivotReset, 16, 87},
          {T::kPositionReset, 93, 87},
          {T::kRotationReset, 170, 86},
          {T::kScaleReset, 247, 87}},
         296,
         {"Pivot", "Position", "Rotation", "Scale %"}},
        {"compact, no pivot",
         false,
         true,
         12,
         {{T::kPivotX, -1, 0},
          {T::kPositionX, 16, 20},
          {T::kPositionY, 16, 43},
          {T::kPositionZ, -1, 0},
          {T::kRotationX, -1, 0},
          {T::kRotationY, -1, 0},
          {T::kRotationZ, 93, 20},
          {T::kScaleX, 170, 20},
          {T::kScaleY, 170, 43},
          {T::kScaleZ, -1, 0}},
         {{T::kPivotReset, -1, 0},
          {T::kPositionReset, 16, 66},
          {T::kRotationReset, 93, 65},
          {T::kScaleReset, 170, 66}},
         219,
         {"Position %", "Rotation", "Scale %"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        make(c.withPivot, c.compact);
        EXPECT_EQ(editor->partCount(), c.partCount);
        for (const Field& f : c.fields) {
            vqEditField* field = editor->findField(f.id);
            if (f.x < 0) {
                EXPECT_EQ(field, nullptr) << "field " << f.id;
                continue;
            }
            ASSERT_NE(field, nullptr) << "field " << f.id;
            EXPECT_EQ(placeInParent(field), vqRect(f.x, f.y, f.x + 48, f.y + 17))
                << "field " << f.id;
            // The part listed for a field is its captioned composite, found by its id.
            ASSERT_NE(editor->findPart(f.id), nullptr) << "field " << f.id;
            EXPECT_NE(editor->findPart(f.id), field) << "field " << f.id;
        }
        for (const Field& r : c.resets) {
            vqWindow* button = editor->findPart(r.id);
            if (r.x < 0) {
                EXPECT_EQ(button, nullptr) << "reset " << r.id;
                continue;
            }
            ASSERT_NE(dynamic_cast<vqButton*>(button), nullptr) << "reset " << r.id;
            EXPECT_EQ(placeInParent(button), vqRect(r.x, r.y, r.x + 62, r.y + 16))
                << "reset " << r.id;
            EXPECT_STREQ(button->getName(), "Reset");
        }
        auto* lock = dynamic_cast<vqPictureButton*>(editor->findPart(T::kProportionLock));
        ASSERT_NE(lock, nullptr);
        EXPECT_EQ(placeInParent(lock), vqRect(c.lockX, 0, c.lockX + 11, 15));
        EXPECT_EQ(lock->getButtonType(), 5);
        EXPECT_TRUE(lock->isOn());  // the shared flag starts locked
        // The captions, in creation order, each as wide as its text.
        std::vector<std::string> captions;
        for (int i = 0; i < editor->partCount(); ++i) {
            if (auto* caption = dynamic_cast<vqCaption*>(editor->partAt(i))) {
                captions.push_back(caption->getName());
                EXPECT_EQ(placeInParent(caption).width(),
                          editor->measureTextWidth(caption->getName(), true));
            }
        }
        EXPECT_EQ(captions, std::vector<std::string>(c.captions.begin(), c.captions.end()));
        EXPECT_EQ(shown(T::kScaleX), "100");
        EXPECT_EQ(shown(T::kPositionX), "0");
        EXPECT_EQ(editor->findField(T::kScaleX)->getMinimum(), 0.1);
        EXPECT_EQ(editor->findField(T::kScaleX)->getMaximum(), 10000);
    }
}

TEST_F(TransformTest, TypedValuesChangeOneComponentAndAreTold) {
    make(true, false);
    vqTransform::setProportionLocked(false);
    make(true, false);  // made with the lock off
    struct Case {
        int id;
        const char* typed;
        Vector3 (Transform::*component)() const;
        Vector3 expected;
    } cases[] = {
        {T::kPivotY, "12", &Transform::getOrigin, {0, 12, 0}},
        {T::kPivotZ, "7", &Transform::getOrigin, {0, 12, 7}},
        {T::kPositionX, "25", &Transform::getTranslate, {25, 0, 0}},
        {T::kPositionZ, "3", &Transform::getTranslate, {25, 0, 3}},
        {T::kRotationY, "45", &Transform::getRotate, {0, 45, 0}},
        {T::kScaleZ, "250", &Transform::getScale, {1, 1, 2.5}},
        {T::kScaleX, "50", &Transform::getScale, {0.5, 1, 2.5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        typeInto(c.id, c.typed);
        Vector3 got = (editor->transform.*c.component)();
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(got[axis], c.expected[axis], 1e-9) << "axis " << axis;
        EXPECT_EQ(notified(), (std::vector<std::string>{told(c.id, c.expected)}));
    }
}

TEST_F(TransformTest, ScaleFieldsKeepTheirProportionsWhileLocked) {
    struct Case {
        const char* what;
        bool locked;
        bool compact;
        Vector3 start;
        int field;
        const char* typed;
        Vector3 expected;
        const char* shownY;
        const char* shownZ;
    } cases[] = {
        {"base (1, 2, 1), X to 50%",
         true,
         false,
         {1, 2, 1},
         T::kScaleX,
         "50",
         {0.5, 1, 0.5},
         "100",
         "50"},
        {"a base X of 0 takes the new value everywhere",
         true,
         false,
         {0, 3, 4},
         T::kScaleX,
         "50",
         {0.5, 0.5, 0.5},
         "50",
         "50"},
        {"a base equal to the new value",
         true,
         false,
         {2, 3, 4},
         T::kScaleX,
         "200",
         {2, 2, 2},
         "200",
         "200"},
        {"Y edited, X and Z follow",
         true,
         false,
         {1, 2, 4},
         T::kScaleY,
         "300",
         {1.5, 3, 6},
         "300",
         "600"},
        {"unlocked: only the edited axis",
         false,
         false,
         {1, 2, 1},
         T::kScaleX,
         "50",
         {0.5, 2, 1},
         "200",
         "100"},
        {"compact: Z follows without a field",
         true,
         true,
         {2, 4, 1},
         T::kScaleY,
         "200",
         {1, 2, 0.5},
         "200",
         "(none)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vqTransform::setProportionLocked(c.locked);
        make(false, c.compact);
        editor->setTransform(withScale(c.start[0], c.start[1], c.start[2]));
        typeInto(c.field, c.typed);
        Vector3 scale = editor->transform.getScale();
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(scale[axis], c.expected[axis], 1e-9) << "axis " << axis;
        EXPECT_EQ(shown(T::kScaleY), c.shownY);
        EXPECT_EQ(shown(T::kScaleZ), c.shownZ);
        // The base is the scale as it was before the edit.
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_EQ(editor->getProportionBase()[axis], c.start[axis]);
    }
}

TEST_F(TransformTest, ResetButtonsClearTheirColumn) {
    struct Case {
        int reset;
        bool compact;
        std::vector<int> fields;
        const char* shows;
    } cases[] = {
        {T::kPivotReset, false, {T::kPivotX, T::kPivotY, T::kPivotZ}, "0"},
        {T::kPositionReset, false, {T::kPositionX, T::kPositionY, T::kPositionZ}, "0"},
        {T::kRotationReset, false, {T::kRotationX, T::kRotationY, T::kRotationZ}, "0"},
        {T::kScaleReset, false, {T::kScaleX, T::kScaleY, T::kScaleZ}, "100"},
        {T::kRotationReset, true, {T::kRotationZ}, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reset);
        make(true, c.compact);
        Transform start;
        start.setOrigin({1, 2, 3});
        start.setTranslate({4, 5, 6});
        start.setRotate({7, 8, 9});
        start.setScale({2, 3, 4});
        editor->setTransform(start);
        for (int id : c.fields)
            editor->findField(id)->setInt(33);
        take();
        click(editor->findPart(c.reset), {5, 5});
        const Vector3 cleared = c.reset == T::kScaleReset ? Vector3{1, 1, 1} : Vector3{0, 0, 0};
        EXPECT_EQ(notified(), (std::vector<std::string>{told(c.reset, cleared)}));
        for (int id : c.fields)
            EXPECT_EQ(shown(id), c.shows) << "field " << id;
        const Transform& t = editor->transform;
        const bool isPivot = c.reset == T::kPivotReset, isPosition = c.reset == T::kPositionReset;
        const bool isRotation = c.reset == T::kRotationReset, isScale = c.reset == T::kScaleReset;
        EXPECT_EQ(t.getOrigin(), (isPivot ? Vector3{0, 0, 0} : Vector3{1, 2, 3}));
        EXPECT_EQ(t.getTranslate(), (isPosition ? Vector3{0, 0, 0} : Vector3{4, 5, 6}));
        EXPECT_EQ(t.getRotate(), (isRotation ? Vector3{0, 0, 0} : Vector3{7, 8, 9}));
        EXPECT_EQ(t.getScale(), (isScale ? Vector3{1, 1, 1} : Vector3{2, 3, 4}));
    }
}

TEST_F(TransformTest, TheLockButtonSetsTheFlagEveryEditorShares) {
    make(false, true);
    auto* lock = dynamic_cast<vqPictureButton*>(editor->findPart(T::kProportionLock));
    ASSERT_NE(lock, nullptr);
    click(lock, {5, 7});
    EXPECT_EQ(notified(), (std::vector<std::string>{"part 25: bool false"}));
    EXPECT_FALSE(lock->isOn());
    EXPECT_FALSE(vqTransform::isProportionLocked());
    // A new editor shows the shared flag; unlocked, a scale edit leaves the other axis.
    make(false, true);
    lock = dynamic_cast<vqPictureButton*>(editor->findPart(T::kProportionLock));
    EXPECT_FALSE(lock->isOn());
    typeInto(T::kScaleX, "300");
    EXPECT_EQ(editor->transform.getScale(), (Vector3{3, 1, 1}));
    click(lock, {5, 7});
    EXPECT_TRUE(lock->isOn());
    EXPECT_TRUE(vqTransform::isProportionLocked());
}

TEST_F(TransformTest, SpinButtonsStepTheFieldAndTheScaleFollows) {
    make(false, false);
    vqEditField* x = editor->findField(T::kScaleX);
    vqWindow* spin = nullptr;
    for (int i = 0; i < editor->childCount(); ++i) {
        if (editor->childAt(i)->getId() == T::kScaleX + 10000) spin = editor->childAt(i);
    }
    ASSERT_NE(spin, nullptr);
    ASSERT_NE(x, nullptr);
    // Upper half: +1; with Shift: +5; lower half: -1. The lock carries Y and Z along.
    click(spin, {7, 3});
    EXPECT_EQ(shown(T::kScaleX), "101");
    EXPECT_NEAR(editor->transform.getScale()[1], 1.01, 1e-9);
    test::advance(1000);
    test::mouse(spin->getNativeHandle(), MouseAction::LeftClick, {7, 3}, platform::Mod::Shift);
    test::pumpUntilIdle();
    EXPECT_EQ(shown(T::kScaleX), "106");
    EXPECT_EQ(shown(T::kScaleZ), "106");
    click(spin, {7, 14});
    EXPECT_EQ(shown(T::kScaleY), "105");
    EXPECT_NEAR(editor->transform.getScale()[2], 1.05, 1e-9);
    // Each step is told as a typed scale would be.
    const std::vector<std::string> heard = notified();
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard.front(), told(T::kScaleX, {1.01, 1.01, 1.01}));
    EXPECT_EQ(heard.back(), told(T::kScaleX, editor->transform.getScale()));
}

TEST_F(TransformTest, TabMovesAlongTheFieldsInOrder) {
    make(true, false);
    vqEditField* x = editor->findField(T::kPositionX);
    x->setFocus(0);
    test::pumpUntilIdle();
    test::key(Key::Tab);
    test::pumpUntilIdle();
    EXPECT_TRUE(editor->findField(T::kPositionY)->hasFocus());
    test::key(Key::Tab, platform::Mod::Shift);
    test::pumpUntilIdle();
    EXPECT_TRUE(x->hasFocus());
}

TEST_F(TransformTest, ShownValuesAreTruncatedWholeNumbers) {
    make(true, false);
    editor->findField(T::kPivotX)->setInt(5);
    struct Case {
        const char* what;
        Vector3 translate, rotate, scale;
        const char* positionX;
        const char* rotationZ;
        const char* scaleX;
    } cases[] = {
        {"scale 0.995 shows 99", {1.9, 0, 0}, {0, 0, -45.7}, {0.995, 1, 1}, "1", "-45", "99"},
        {"not a number shows 0", {NAN, 0, 0}, {0, 0, NAN}, {NAN, 1, 1}, "0", "0", "0"},
        {"beyond an int",
         {1e12, 0, 0},
         {0, 0, -1e12},
         {1e300, 1, 1},
         "2147483647",
         "-2147483648",
         "2147483647"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Transform t;
        t.setTranslate(c.translate);
        t.setRotate(c.rotate);
        t.setScale(c.scale);
        editor->setTransform(t);
        EXPECT_EQ(shown(T::kPositionX), c.positionX);
        EXPECT_EQ(shown(T::kRotationZ), c.rotationZ);
        EXPECT_EQ(shown(T::kScaleX), c.scaleX);
        EXPECT_EQ(shown(T::kPivotX), "5");  // the pivot fields are left alone
    }
    EXPECT_TRUE(notified().empty());
}

TEST_F(TransformTest, PartsTakeTheBackgroundAndAreFoundById) {
    make(false, true);
    vqColor grey(32767, 32767, 32767, vqColor::kRGB);
    editor->setBackgroundColor(grey, false);
    for (int i = 0; i < editor->partCount(); ++i) {
        ASSERT_NE(editor->partAt(i)->getBackgroundColor(), nullptr) << i;
        EXPECT_EQ(editor->partAt(i)->getBackgroundColor()->getRed(), 32767) << i;
    }
    EXPECT_EQ(editor->findPart(T::kScaleReset)->getId(), T::kScaleReset);
    EXPECT_EQ(editor->findPart(999), nullptr);
    EXPECT_EQ(editor->findPart(T::kPivotX), nullptr);
    // Changes of controls that are not its parts change nothing and are not told.
    vqButton stranger(vqRect(0, 0, 10, 10), parent, 999);
    EXPECT_FALSE(editor->onControlChange(stranger, {vqClick{1}, vqChangePhase::single, 999}));
    EXPECT_TRUE(notified().empty());
    EXPECT_EQ(editor->transform, Transform());
}

}  // namespace
}  // namespace tktest
