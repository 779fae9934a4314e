// The push button and the check box: clicks and the changes they report, faces and layout in
// pixels.

#include <algorithm>
#include <memory>

#include "platform/ui/paint.h"
#include "platform/ui/window_focus.h"
#include "toolkit/controls/vq_button.h"
#include "toolkit/controls/vq_checkbox.h"
#include "toolkit_fixture.h"

namespace tktest {
namespace {

namespace T = platform::test;

class ButtonTest : public ToolkitTest {
  protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        parent = top("parent");
        parent->logMoves = false;
        parent->logOther = false;
        platform::setActive(parent->getNativeHandle());
    }
    template <typename Control, typename... Args>
    Control* make(Args... args) {
        controls.push_back(std::make_unique<Control>(args...));
        T::pumpUntilIdle();
        take();
        return static_cast<Control*>(controls.back().get());
    }
    void TearDown() override {
        controls.clear();
        ToolkitTest::TearDown();
    }
    void click(vqWindow* w, platform::Point p, T::MouseAction a = T::MouseAction::LeftClick) {
        T::mouse(w->getNativeHandle(), a, p);
        T::pumpUntilIdle();
    }
    static platform::Rgb at(vqWindow* w, int x, int y) {
        return platform::windowPixel(w->getNativeHandle(), {x, y}).value_or(platform::Rgb{1, 2, 3});
    }
    // The darkest grey level inside r: the ink of text drawn there, within a few levels (its
    // edges are smoothed).
    static int darkest(vqWindow* w, const vqRect& r) {
        int level = 255;
        for (int y = r.top(); y < r.bottom(); ++y) {
            for (int x = r.left(); x < r.right(); ++x) {
                platform::Rgb c = at(w, x, y);
                level = std::min({level, int(c.r), int(c.g), int(c.b)});
            }
        }
        return level;
    }
    // The log's changes only.
    Log commands() {
        Log out;
        for (const std::string& l : take())
            if (l.find("onControlChange") != std::string::npos) out.push_back(l);
        return out;
    }

    RecWindow* parent = nullptr;
    std::vector<std::unique_ptr<vqControl>> controls;
};

TEST_F(ButtonTest, AClickNotifiesOnceAndADoubleClickNeverSendsOne) {
    auto* b = make<vqButton>(vqRect(10, 10, 90, 34), parent, 31, vqButtonOptions{.label = "Go"});
    click(b, {20, 10});
    EXPECT_EQ(commands(), (Log{"parent:onControlChange(31:click)"}));
    click(b, {20, 10}, T::MouseAction::LeftDoubleClick);
    for (const std::string& c : commands())
        EXPECT_EQ(c, "parent:onControlChange(31:click)");
    // Released outside: nothing.
    T::advance(1000);
    click(b, {20, 10}, T::MouseAction::LeftDown);
    click(b, {200, 10}, T::MouseAction::Move);
    click(b, {200, 10}, T::MouseAction::LeftUp);
    EXPECT_TRUE(commands().empty());
}

TEST_F(ButtonTest, FacesFollowThePressedAndDisabledStates) {
    vqColor red(65535, 40000, 0, vqColor::kRGB);
    auto* plain = make<vqButton>(vqRect(10, 10, 90, 34), parent, 1);
    auto* coloured = make<vqButton>(vqRect(10, 40, 90, 64), parent, 2,
                                    vqButtonOptions{.largeLabel = true, .faceColor = red});
    EXPECT_EQ(plain->pressedFaceColor(), nullptr);
    ASSERT_NE(coloured->pressedFaceColor(), nullptr);
    EXPECT_EQ(coloured->pressedFaceColor()->getRed(), 49151);
    EXPECT_EQ(coloured->pressedFaceColor()->getGreen(), 30000);
    EXPECT_EQ(coloured->pressedFaceColor()->getBlue(), 0);

    // Raised: outline 0x40, face 0xb4, white top-left lines, 0x77 bottom-right ones.
    EXPECT_EQ(at(plain, 0, 0), platform::Rgb::grey(0x40));
    EXPECT_EQ(at(plain, 40, 12), platform::Rgb::grey(0xb4));
    EXPECT_EQ(at(plain, 1, 5), platform::Rgb::grey(0xff));
    EXPECT_EQ(at(plain, 78, 5), platform::Rgb::grey(0x77));
    // Pressed: face 0x66, lines 0x55 and 0x88.
    click(plain, {40, 12}, T::MouseAction::LeftDown);
    EXPECT_EQ(plain->currentFace(), vqButton::Face::Pressed);
    plain->redrawMarked(false);
    EXPECT_EQ(at(plain, 40, 12), platform::Rgb::grey(0x66));
    EXPECT_EQ(at(plain, 1, 5), platform::Rgb::grey(0x55));
    EXPECT_EQ(at(plain, 78, 5), platform::Rgb::grey(0x88));
    // Disabled while pressed: the flat face, outline 0x88.
    plain->disable();
    EXPECT_EQ(plain->currentFace(), vqButton::Face::Disabled);
    plain->redrawMarked(false);
    EXPECT_EQ(at(plain, 0, 0), platform::Rgb::grey(0x88));
    EXPECT_EQ(at(plain, 1, 5), platform::Rgb::grey(0xb4));
    click(plain, {40, 12}, T::MouseAction::LeftUp);
    EXPECT_TRUE(commands().empty());  // a disabled control notifies nothing
    // A face colour fills the face, its pressed form when pressed.
    EXPECT_EQ(at(coloured, 40, 3), (platform::Rgb{255, 156, 0}));
}

TEST_F(ButtonTest, LabelsAreBlackAndGreyWhenDisabled) {
    auto* button =
        make<vqButton>(vqRect(10, 10, 110, 34), parent, 1, vqButtonOptions{.label = "Render"});
    auto* box =
        make<vqCheckbox>(vqRect(10, 40, 160, 61), parent, 2, vqCheckboxOptions{.label = "Shadows"});
    struct Case {
        vqControl* control;
        vqRect label;  // inside the faces' and the box's lines
        int disabledInk;
    };
    for (const Case& c : {Case{button, vqRect(3, 3, 97, 21), 100},
                          Case{box, box->labelRect(), 0x80}}) {
        c.control->redrawMarked(false);
        EXPECT_LE(darkest(c.control, c.label), 24);
        c.control->disable();
        c.control->redrawMarked(false);
        int ink = darkest(c.control, c.label);
        EXPECT_GE(ink, c.disabledInk);
        EXPECT_LE(ink, c.disabledInk + 8);  // below the face or background around the text
    }
}

TEST_F(ButtonTest, ACheckboxTogglesOnAClickInsideAndReportsTheNewState) {
    auto* box = make<vqCheckbox>(vqRect(10, 10, 160, 31), parent, 41,
                                 vqCheckboxOptions{.label = "Shadows"});
    bool seenChecked = false;
    parent->changeHook = [&](vqControl&, const vqControlChange&) {
        seenChecked = box->isChecked();
    };
    click(box, {5, 10});
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(commands(), (Log{"parent:onControlChange(41:bool true)"}));
    EXPECT_TRUE(seenChecked);
    // Released outside: nothing changes.
    T::advance(1000);
    click(box, {5, 10}, T::MouseAction::LeftDown);
    click(box, {400, 10}, T::MouseAction::Move);
    click(box, {400, 10}, T::MouseAction::LeftUp);
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(commands().empty());
    // check() and uncheck() tell nobody; a disabled box takes no clicks.
    box->uncheck();
    box->disable();
    T::advance(1000);
    click(box, {5, 10});
    EXPECT_FALSE(box->isChecked());
    EXPECT_TRUE(commands().empty());
}

TEST_F(ButtonTest, ARadioStyleBoxOnlyChecksItself) {
    auto* radio = make<vqCheckbox>(vqRect(10, 10, 160, 31), parent, 42,
                                   vqCheckboxOptions{.label = "One", .radioStyle = true});
    click(radio, {5, 10});
    EXPECT_TRUE(radio->isChecked());
    EXPECT_EQ(commands(), (Log{"parent:onControlChange(42:bool true)"}));
    T::advance(1000);
    click(radio, {5, 10});
    EXPECT_TRUE(radio->isChecked());
    EXPECT_TRUE(commands().empty());
    // A black centre dot when checked.
    radio->redrawMarked(false);
    vqRect b = radio->boxRect();
    EXPECT_EQ(at(radio, b.left() + 6, b.top() + 6), platform::Rgb::grey(0));
}

TEST_F(ButtonTest, TheBoxIsLaidOutBesideItsLabel) {
    struct Case {
        vqRect rect;
        bool boxOnLeft;
        vqRect box;
        int labelLeft, labelRight;
    };
    const Case cases[] = {
        {{0, 0, 100, 21}, true, {0, 5, 13, 18}, 15, 100},
        {{0, 0, 100, 21}, false, {87, 5, 100, 18}, 0, 85},
        {{0, 0, 60, 13}, true, {0, 1, 13, 14}, 15, 60},
    };
    for (const Case& c : cases) {
        auto* box = make<vqCheckbox>(c.rect, parent, 1,
                                     vqCheckboxOptions{.label = "Label", .boxOnLeft = c.boxOnLeft});
        EXPECT_EQ(box->boxRect(), c.box) << c.boxOnLeft;
        EXPECT_EQ(box->labelRect().left(), c.labelLeft);
        EXPECT_EQ(box->labelRect().right(), c.labelRight);
        EXPECT_EQ(box->labelRect().top(), 2);
    }
    // The label is cut at 159 bytes, never inside a character.
    std::string longLabel = "x" + std::string(100, '\xC3');
    for (size_t i = 1; i < longLabel.size(); ++i)
        if (i % 2 == 0) longLabel[i] = '\xA9';
    auto* box = make<vqCheckbox>(vqRect(0, 30, 100, 51), parent, 1,
                                 vqCheckboxOptions{.label = longLabel.c_str()});
    EXPECT_LE(std::string(box->getLabel()).size(), 159u);
    EXPECT_EQ(std::string(box->getLabel()).size() % 2, 1u);
}

TEST_F(ButtonTest, TheSquareBoxDrawsItsFourStates) {
    auto* box = make<vqCheckbox>(vqRect(10, 10, 160, 23), parent, 43);
    vqRect b = box->boxRect();
    platform::Point interior{b.left() + 7, b.top() + 4};
    EXPECT_EQ(at(box, interior.x, interior.y), platform::Rgb::grey(255));  // state 0
    EXPECT_EQ(at(box, b.left() + 3, b.top() + 2), platform::Rgb::grey(0));   // inner frame
    EXPECT_EQ(at(box, b.left() + 2, b.top() + 1), platform::Rgb::grey(128));
    click(box, {5, 6}, T::MouseAction::LeftDown);
    EXPECT_EQ(box->drawState(), 1);
    box->redrawMarked(false);
    EXPECT_EQ(at(box, interior.x, interior.y), platform::Rgb::grey(128));
    click(box, {5, 6}, T::MouseAction::LeftUp);
    EXPECT_EQ(box->drawState(), 2);
    box->redrawMarked(false);
    // The tick passes through (l + 3, b - 2) of the interior.
    EXPECT_EQ(at(box, b.left() + 3 + 3, b.bottom() - 2 - 3), platform::Rgb::grey(0));
}

}  // namespace
}  // namespace tktest
