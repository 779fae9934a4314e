// The rotation editor: which part of the dial a press grabs, how a drag turns the angles, what
// the parent hears as real time, Shift and the release point say, typed angles, the double-click
// reset and the Tab walk through its fields.

#include "toolkit/controls/vq_rotation_editor.h"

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
namespace Mod = platform::Mod;

constexpr int kRotationEditorId = 11;
// 150 × 170 with a 50-pixel label column: a dial of radius 50 centred at (91, 51).
constexpr int kCx = 91;
constexpr int kCy = 51;

class RotationTest : public ControlHostTest {
  protected:
    void SetUp() override {
        ControlHostTest::SetUp();
        platform::setActive(parent->getNativeHandle());
    }
    void TearDown() override {
        rotation.reset();
        test::setKeyState(Key::Ctrl, false);
        test::setKeyState(Key::Shift, false);
        ControlHostTest::TearDown();
    }
    vqRotation* make(bool fields = true, vqRect r = vqRect(10, 0, 160, 170)) {
        rotation.reset();
        rotation = std::make_unique<vqRotation>(
            r, parent, kRotationEditorId,
            vqRotationOptions{
                .label = "Turn", .angles = {10, 20, 30}, .labelWidth = 50, .withFields = fields});
        test::pumpUntilIdle();
        take();
        return rotation.get();
    }
    std::vector<std::string> notified() {
        return changesHeard(take(), "parent", kRotationEditorId);
    }
    static std::string xyz(double x, double y, double z) {
        return changetext::valueText(Vector3{x, y, z});
    }
    void at(MouseAction action, vqPoint p, uint32_t mods = 0) {
        test::mouse(rotation->getNativeHandle(), action, {p.x, p.y}, mods);
        test::pumpUntilIdle();
    }
    void expectAngles(double x, double y, double z, const char* what) {
        EXPECT_EQ(rotation->getX(), x) << what;
        EXPECT_EQ(rotation->getY(), y) << what;
        EXPECT_EQ(rotation->getZ(), z) << what;
    }

    std::unique_ptr<vqRotation> rotation;
};

TEST_F(RotationTest, APressGrabsThePartOfTheDialUnderIt) {
    make();
    for (int part = 0; part < vqAxisEditor::kParts; ++part)
        EXPECT_GT(rotation->getPicture(part)->getWidth(), 0) << "dial picture " << part;
    EXPECT_EQ(rotation->getRadius(), 50);
    EXPECT_EQ(rotation->getCentre().x, kCx);
    EXPECT_EQ(rotation->getCentre().y, kCy);
    struct Case {
        int dx, dy, part;
    } cases[] = {
        {0, 0, vqRotation::kBall},        {10, 10, vqRotation::kBall},
        {50, 0, vqRotation::kRim},        {0, -38, vqRotation::kRim},   // the band is 0.35 R wide
        {56, 0, vqRotation::kNothing},    {40, 40, vqRotation::kNothing},
        {0, 22, vqRotation::kFlatRing},   {22, 0, vqRotation::kUprightRing},
    };
    for (const Case& c : cases) {
        at(MouseAction::LeftDown, {kCx + c.dx, kCy + c.dy});
        EXPECT_EQ(rotation->getActiveAxis(), c.part) << c.dx << "," << c.dy;
        EXPECT_EQ(rotation->hitTestPress(), c.part);
        at(MouseAction::LeftUp, {kCx + c.dx, kCy + c.dy});
        EXPECT_EQ(rotation->getActiveAxis(), 0);
        test::advance(1000);  // the next press is no double click
    }
    // Too narrow for a dial: radius 0, the press at the centre still finds the rim.
    vqRotation* thin = make(false, vqRect(10, 0, 50, 100));
    EXPECT_EQ(thin->getRadius(), 0);
}

TEST_F(RotationTest, DraggingTurnsOneDegreeAPixel) {
    struct Case {
        const char* what;
        int dx, dy;  // where the press is, from the centre
        int mx, my;  // the drag
        bool ctrl;
        double x, y, z;
    } cases[] = {
        {"ball", 0, 0, 30, 10, false, 20, 50, 30},
        {"ball with Ctrl", 0, 0, 30, 10, true, 10, 20, 60},
        {"rim", 50, 0, 30, 0, false, 10, 20, 0},
        {"upright ring", 22, 0, 5, 20, false, 30, 20, 30},
        {"flat ring", 0, 22, 25, 5, false, 10, 45, 30},
        {"nothing", 57, 0, 30, 30, false, 10, 20, 30},
        {"past a full turn", 0, 0, 400, -0, false, 10, 420, 30},
    };
    for (const Case& c : cases) {
        make();
        test::setKeyState(Key::Ctrl, c.ctrl);
        vqPoint p{kCx + c.dx, kCy + c.dy};
        at(MouseAction::LeftDown, p);
        at(MouseAction::Move, {p.x + c.mx, p.y + c.my});
        expectAngles(c.x, c.y, c.z, c.what);
        at(MouseAction::LeftUp, {p.x + c.mx, p.y + c.my});
        test::setKeyState(Key::Ctrl, false);
        expectAngles(c.x, c.y, c.z, c.what);
        test::advance(1000);
    }
}

TEST_F(RotationTest, TheParentHearsTheDragAsRealTimeShiftAndTheReleaseSay) {
    struct Case {
        bool realtime, shift, outside;
        bool eachMove;  // the parent hears the moves between the beginning and the end
    } cases[] = {
        {true, false, false, true},  {true, false, true, true},    {true, true, false, false},
        {true, true, true, false},   {false, false, false, false}, {false, true, false, true},
        {false, false, true, false},
    };
    for (const Case& c : cases) {
        make();
        shell.realtime = c.realtime;
        uint32_t mods = c.shift ? Mod::Shift : 0;
        test::setKeyState(Key::Shift, c.shift);
        at(MouseAction::LeftDown, {kCx, kCy}, mods);
        at(MouseAction::Move, {kCx + 10, kCy}, mods);
        std::vector<std::string> during = {"begins " + xyz(10, 20, 30)};
        if (c.eachMove) during.push_back("continues " + xyz(10, 30, 30));
        EXPECT_EQ(notified(), during) << c.realtime << c.shift << c.outside;
        vqPoint release = c.outside ? vqPoint{200, kCy} : vqPoint{kCx + 10, kCy};
        at(MouseAction::Move, release, mods);
        take();
        at(MouseAction::LeftUp, release, mods);
        test::setKeyState(Key::Shift, false);
        EXPECT_EQ(notified(), std::vector<std::string>{"ends " + xyz(10, rotation->getY(), 30)})
            << c.realtime << c.shift << c.outside;
        test::advance(1000);
    }
}

TEST_F(RotationTest, TypedAnglesAreTakenWhenTheyDiffer) {
    make();
    vqEditField* x = rotation->getField(0);
    ASSERT_NE(x, nullptr);
    auto type = [&](vqEditField* field, const char* text) {
        field->setText(text);
        field->notifyEdited();
        test::pumpUntilIdle();
    };
    type(x, "12.5");
    EXPECT_EQ(rotation->getX(), 12.5);
    EXPECT_EQ(notified(), (std::vector<std::string>{xyz(12.5, 20, 30)}));
    rotation->redrawMarked(true);
    char text[64];
    x->getText(text);
    EXPECT_STREQ(text, "12");  // the drawing writes the whole degrees
    type(x, "12.5");
    EXPECT_TRUE(notified().empty());  // unchanged: nothing to tell
    type(x, "-");
    EXPECT_EQ(rotation->getX(), 12.5);  // not a number: kept
    EXPECT_TRUE(notified().empty());
    // Tab is passed on without reading the fields.
    rotation->getField(2)->setText("90");
    rotation->onControlChange(*rotation->getField(2),
                              {vqTabOut{false}, vqChangePhase::single, kRotationEditorId});
    EXPECT_EQ(rotation->getZ(), 30);
    EXPECT_EQ(notified(), (std::vector<std::string>{"tab"}));
    type(rotation->getField(2), "400");
    EXPECT_EQ(rotation->getZ(), 400);  // never wrapped
    EXPECT_EQ(notified(), (std::vector<std::string>{xyz(12.5, 20, 400)}));
}

TEST_F(RotationTest, ADoubleClickRestoresTheAnglesItWasBuiltWith) {
    make();
    rotation->setXYZ(1, 2, 3);
    take();
    at(MouseAction::LeftDoubleClick, {kCx + 45, kCy + 45});  // off the dial
    expectAngles(10, 20, 30, "reset");
    std::vector<std::string> heard = notified();
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back(), xyz(10, 20, 30));  // a change of its own, after the first click's
    // A disabled editor keeps its angles.
    rotation->setXYZ(1, 2, 3);
    rotation->disable();
    test::advance(1000);
    at(MouseAction::LeftDoubleClick, {kCx, kCy});
    expectAngles(1, 2, 3, "disabled");
    rotation->redrawMarked(true);  // the name alone, in grey
    EXPECT_EQ(rotation->getActiveAxis(), 0);
}

TEST_F(RotationTest, TabWalksXYZThenLeaves) {
    make();
    EXPECT_TRUE(rotation->takeTabFocus());
    EXPECT_TRUE(rotation->getField(0)->hasFocus());
    EXPECT_TRUE(rotation->takeTabFocus());
    EXPECT_TRUE(rotation->getField(1)->hasFocus());
    EXPECT_TRUE(rotation->takeTabFocus());
    EXPECT_TRUE(rotation->getField(2)->hasFocus());
    EXPECT_FALSE(rotation->takeTabFocus());
    EXPECT_TRUE(rotation->takeBackTabFocus());
    EXPECT_TRUE(rotation->getField(1)->hasFocus());
    EXPECT_TRUE(rotation->takeBackTabFocus());
    EXPECT_FALSE(rotation->takeBackTabFocus());
    make(false);
    EXPECT_FALSE(rotation->takeTabFocus());
    EXPECT_FALSE(rotation->takeBackTabFocus());
}

}  // namespace
}  // namespace tktest
