// The scale editor: the box's corners, which edge a press grabs, how far a drag scales, typed
// values and the fields' whole-number texts.

#include "toolkit/controls/vq_scale_editor.h"

#include <memory>
#include <vector>

#include "platform/ui/key.h"
#include "platform/ui/window_focus.h"
#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/controls/vq_slider.h"
#include "toolkit/graphics/vq_picture.h"
#include "toolkit_fixture.h"

namespace tktest {
namespace {

using platform::test::MouseAction;
namespace test = platform::test;
namespace Key = platform::Key;

constexpr int kScaleEditorId = 12;

class ScaleTest : public ControlHostTest {
  protected:
    void SetUp() override {
        ControlHostTest::SetUp();
        platform::setActive(parent->getNativeHandle());
    }
    void TearDown() override {
        scale.reset();
        test::setKeyState(Key::Ctrl, false);
        ControlHostTest::TearDown();
    }
    // 100 × 80: a box of side 30 whose front square runs from (2, 40) to (32, 70).
    vqScale* make(bool fields = true) {
        scale.reset();
        scale = std::make_unique<vqScale>(
            vqRect(10, 0, 110, 80), parent, kScaleEditorId,
            vqScaleOptions{.label = "Size", .scale = {100, 80, 60}, .withFields = fields});
        test::pumpUntilIdle();
        take();
        return scale.get();
    }
    std::vector<std::string> notified() { return changesHeard(take(), "parent", kScaleEditorId); }
    void at(MouseAction action, vqPoint p) {
        test::mouse(scale->getNativeHandle(), action, {p.x, p.y});
        test::pumpUntilIdle();
    }
    static std::string textOf(vqEditField* field) {
        char text[64];
        field->getText(text);
        return text;
    }

    std::unique_ptr<vqScale> scale;
};

TEST_F(ScaleTest, CornersAndFieldsFollowTheControlsSize) {
    make();
    const vqPoint expected[vqScale::kCorners] = {{2, 40},  {17, 25}, {46, 25}, {46, 54},
                                                 {32, 70}, {2, 70},  {32, 40}};
    for (int i = 0; i < vqScale::kCorners; ++i) {
        EXPECT_EQ(scale->getCorner(i).x, expected[i].x) << "C" << i;
        EXPECT_EQ(scale->getCorner(i).y, expected[i].y) << "C" << i;
    }
    EXPECT_EQ(scale->getFieldPosition().x, 67);
    EXPECT_EQ(scale->getFieldPosition().y, 22);
    EXPECT_EQ(textOf(scale->getField(1)), "80");
    for (int part = 0; part < vqAxisEditor::kParts; ++part)
        EXPECT_GT(scale->getPicture(part)->getWidth(), 0) << "box picture " << part;
}

TEST_F(ScaleTest, APressGrabsTheEdgeUnderIt) {
    make();
    struct Case {
        const char* what;
        int x, y, part;
    } cases[] = {
        {"front top edge", 10, 40, vqScale::kHorizontalEdge},
        {"back top edge", 30, 24, vqScale::kHorizontalEdge},
        {"front bottom edge", 20, 72, vqScale::kHorizontalEdge},
        {"corner of two edges counts as horizontal", 2, 41, vqScale::kHorizontalEdge},
        {"front left edge", 2, 55, vqScale::kVerticalEdge},
        {"front right edge", 33, 55, vqScale::kVerticalEdge},
        {"back right edge", 46, 45, vqScale::kVerticalEdge},
        {"receding edge at the top left", 10, 33, vqScale::kRecedingEdge},
        {"receding edge at the bottom right", 39, 63, vqScale::kRecedingEdge},
        {"inside", 20, 50, vqScale::kInside},
        {"empty corner of the bounding rectangle", 44, 68, vqScale::kInside},
        {"outside", 60, 50, vqScale::kNothing},
    };
    for (const Case& c : cases) {
        at(MouseAction::LeftDown, {c.x, c.y});
        EXPECT_EQ(scale->getActiveAxis(), c.part) << c.what;
        at(MouseAction::LeftUp, {c.x, c.y});
        test::advance(1000);
    }
}

TEST_F(ScaleTest, DraggingScalesFromTheValuesAtThePress) {
    struct Case {
        const char* what;
        vqPoint press;
        std::vector<vqPoint> moves;  // each from the press point
        bool ctrl;
        double x, y, z;
    } cases[] = {
        {"X edge 100 right", {10, 40}, {{100, 0}}, false, 150, 80, 60},
        {"X edge 100 left", {10, 40}, {{-100, 0}}, false, 50, 80, 60},
        {"X edge 250 left and further", {10, 40}, {{-250, 0}, {-300, 0}}, false, 0, 80, 60},
        {"Y edge 50 up", {2, 55}, {{0, -50}}, false, 100, 100, 60},
        {"Y edge ignores sideways moves", {2, 55}, {{80, 0}}, false, 100, 80, 60},
        {"Z edge 40 right", {10, 33}, {{40, 0}}, false, 100, 80, 72},
        {"inside 30 right 50 up", {20, 50}, {{30, -50}}, false, 125, 100, 75},
        {"inside 30 right 30 down", {20, 50}, {{30, 30}}, false, 85, 68, 51},
        {"inside with Ctrl: all follow X", {20, 50}, {{30, -50}}, true, 125, 125, 125},
        {"back where it started", {20, 50}, {{40, 0}, {0, 0}}, false, 100, 80, 60},
        {"outside the box", {60, 50}, {{30, -50}}, false, 100, 80, 60},
    };
    for (const Case& c : cases) {
        make();
        test::setKeyState(Key::Ctrl, c.ctrl);
        at(MouseAction::LeftDown, c.press);
        for (const vqPoint& m : c.moves)
            at(MouseAction::Move, {c.press.x + m.x, c.press.y + m.y});
        at(MouseAction::LeftUp, {c.press.x + c.moves.back().x, c.press.y + c.moves.back().y});
        test::setKeyState(Key::Ctrl, false);
        EXPECT_DOUBLE_EQ(scale->getX(), c.x) << c.what;
        EXPECT_DOUBLE_EQ(scale->getY(), c.y) << c.what;
        EXPECT_DOUBLE_EQ(scale->getZ(), c.z) << c.what;
        test::advance(1000);
    }
}

TEST_F(ScaleTest, TypedValuesAreAlwaysTakenAndTold) {
    make();
    vqEditField* x = scale->getField(0);
    ASSERT_NE(x, nullptr);
    auto type = [&](const char* text) {
        x->setText(text);
        x->notifyEdited();
        test::pumpUntilIdle();
    };
    type("150");
    EXPECT_EQ(scale->getX(), 150);
    EXPECT_EQ(notified(), (std::vector<std::string>{"xyz 150 80 60"}));
    type("150");  // the same again: still told
    EXPECT_EQ(notified(), (std::vector<std::string>{"xyz 150 80 60"}));
    type("abc");
    EXPECT_EQ(scale->getX(), 150);  // not a number: kept
    EXPECT_EQ(notified(), (std::vector<std::string>{"xyz 150 80 60"}));
    // Values show as whole numbers, truncated.
    scale->setX(150.7);
    EXPECT_EQ(textOf(x), "150");
    scale->setXYZ(-0.5, 2.9, 1e12);
    EXPECT_EQ(textOf(x), "0");
    EXPECT_EQ(textOf(scale->getField(1)), "2");
    EXPECT_TRUE(notified().empty());  // setters tell nobody
}

TEST_F(ScaleTest, ADisabledEditorIgnoresTheMouse) {
    make(false);
    EXPECT_EQ(scale->getField(0), nullptr);
    scale->disable();
    at(MouseAction::LeftDown, {10, 40});
    at(MouseAction::Move, {110, 40});
    at(MouseAction::LeftUp, {110, 40});
    EXPECT_EQ(scale->getX(), 100);
    EXPECT_TRUE(notified().empty());
    EXPECT_FALSE(scale->takeTabFocus());
    scale->redrawMarked(true);  // the grey wireframe
    EXPECT_EQ(scale->getActiveAxis(), 0);
}

}  // namespace
}  // namespace tktest
