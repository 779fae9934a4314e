// The spin button: stepping its buddy field from either half, with and without Shift, what the
// parent hears, and the pictures of its halves.

#include "toolkit/controls/vq_scroll_button.h"

#include <cstring>
#include <memory>

#include "platform/ui/paint.h"
#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/graphics/vq_picture.h"
#include "toolkit_fixture.h"

namespace tktest {
namespace {

using platform::test::MouseAction;
namespace test = platform::test;

constexpr int kFieldId = 40;
constexpr int kButtonId = 10040;

class ScrollButtonTest : public ControlHostTest {
  protected:
    void SetUp() override {
        ControlHostTest::SetUp();
        field = std::make_unique<vqEditField>(
            vqRect(20, 20, 80, 40), parent, kFieldId,
            vqEditFieldOptions{.digitsOnly = true, .allowEmpty = true});
        // 13 wide, 20 high: the halves meet at y = 10.
        button = std::make_unique<vqScrollButton>(vqRect(80, 20, 93, 40), parent, kButtonId,
                                                  vqScrollButtonOptions{.buddy = field.get()});
        test::pumpUntilIdle();
        take();
    }
    void TearDown() override {
        button.reset();
        field.reset();
        freePictureCache();  // the shared pictures live until the program frees them
        ControlHostTest::TearDown();
    }
    std::string fieldText() {
        char text[256];
        field->getText(text);
        return text;
    }
    void paintMarked() {
        test::pumpUntilIdle();
        parent->redrawMarked(false);
        test::pumpUntilIdle();
    }
    int64_t pixelAt(int x, int y) {
        std::optional<platform::Rgb> p = platform::windowPixel(button->getNativeHandle(), {x, y});
        return p ? int64_t(p->r << 16 | p->g << 8 | p->b) : -1;
    }

    std::unique_ptr<vqEditField> field;
    std::unique_ptr<vqScrollButton> button;
};

TEST_F(ScrollButtonTest, APressStepsTheFieldAndTellsWhatTypingWould) {
    struct Case {
        const char* text;
        int y;
        uint32_t mods;
        const char* after;
        int half;  // while pressed
    };
    const Case cases[] = {
        {"(12.5)", 5, 0, "13.5", 1},
        {"12.5", 10, 0, "13.5", 1},  // exactly half the height counts as the upper half
        {"12.5", 11, 0, "11.5", 2},
        {"3", 2, platform::Mod::Shift, "13", 1},
        {"3", 18, platform::Mod::Shift, "-7", 2},
        {"-2", 0, 0, "-1", 1},
        {".5", 19, 0, "-0.5", 2},
        {"1", 19, 0, "0", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " at y " + std::to_string(c.y));
        field->setText(c.text);
        test::pumpUntilIdle();
        take();
        test::mouse(button->getNativeHandle(), MouseAction::LeftDown, {6, c.y}, c.mods);
        test::pumpUntilIdle();
        EXPECT_EQ(button->getPressedHalf(), c.half);
        EXPECT_EQ(fieldText(), c.after);
        // Told by the field, as typing would be.
        EXPECT_EQ(changesHeard(log, "parent", kFieldId),
                  std::vector<std::string>{std::string("text \"") + c.after + "\""});
        EXPECT_TRUE(changesHeard(log, "parent", kButtonId).empty());
        test::mouse(button->getNativeHandle(), MouseAction::LeftUp, {6, c.y});
        test::pumpUntilIdle();
        EXPECT_EQ(button->getPressedHalf(), 0);
        test::advance(1000);  // the next press is no double click
    }
    // No focus is taken and nothing is captured by a press.
    EXPECT_FALSE(button->isMouseDown());
}

TEST_F(ScrollButtonTest, TextThatIsNoNumberIsLeftAlone) {
    for (const char* text : {"abc", "", " 4", "+4", "(4"}) {
        SCOPED_TRACE(text);
        field->setText(text);
        // The pointer arrives first: its hover look is not the press's doing.
        test::mouse(button->getNativeHandle(), MouseAction::Move, {6, 3});
        paintMarked();
        take();
        test::mouse(button->getNativeHandle(), MouseAction::LeftDown, {6, 3});
        test::pumpUntilIdle();
        EXPECT_EQ(fieldText(), text);
        EXPECT_EQ(button->getPressedHalf(), 0);
        EXPECT_FALSE(button->needsRedraw());
        EXPECT_TRUE(changesHeard(log, "parent", kFieldId).empty());
        test::mouse(button->getNativeHandle(), MouseAction::LeftUp, {6, 3});
        test::pumpUntilIdle();
        test::advance(1000);
    }
}

TEST_F(ScrollButtonTest, DisabledDoubleClickedOrWithoutABuddy) {
    field->setText("5");
    button->disable();
    test::mouse(button->getNativeHandle(), MouseAction::LeftClick, {6, 3});
    test::pumpUntilIdle();
    EXPECT_EQ(fieldText(), "5");
    button->enable();
    test::advance(1000);

    // The second press of a double click arrives as the double click: one step only.
    test::mouse(button->getNativeHandle(), MouseAction::LeftDoubleClick, {6, 3});
    test::pumpUntilIdle();
    EXPECT_EQ(fieldText(), "6");
    EXPECT_EQ(button->getPressedHalf(), 0);

    vqScrollButton alone(vqRect(100, 20, 113, 40), parent, 5);
    test::pumpUntilIdle();
    take();
    test::mouse(alone.getNativeHandle(), MouseAction::LeftClick, {6, 3});
    test::pumpUntilIdle();
    EXPECT_EQ(alone.getPressedHalf(), 0);
    EXPECT_TRUE(changesHeard(take(), "parent", kFieldId).empty());
}

TEST_F(ScrollButtonTest, EachHalfShowsItsPictureOrTheNormalOne) {
    constexpr int kNormal = 22010, kUp = 22011, kDown = 22004, kDisabled = 22007;
    struct Case {
        std::vector<int> pictures;
        int half;  // 0 none, 1 up, 2 down, 3 disabled
        int shown;
    };
    const Case cases[] = {
        {{kNormal, kUp, kDown, kDisabled}, 0, kNormal},
        {{kNormal, kUp, kDown, kDisabled}, 1, kUp},
        {{kNormal, kUp, kDown, kDisabled}, 2, kDown},
        {{kNormal, kUp, kDown, kDisabled}, 3, kDisabled},
        {{kNormal}, 1, kNormal},
        {{kNormal}, 2, kNormal},
        {{kNormal}, 3, kNormal},
        {{kUp}, 2, 0},
    };
    for (const Case& c : cases) {
        vqScrollButton b(vqRect(100, 20, 113, 40), parent, 5, {.buddy = field.get()});
        for (int id : c.pictures) {
            if (id == kNormal) b.setNormalPicture(id);
            if (id == kUp) b.setUpPicture(id);
            if (id == kDown) b.setDownPicture(id);
            if (id == kDisabled) b.setDisabledPicture(id);
        }
        if (c.half == 1) b.setUp();
        if (c.half == 2) b.setDown();
        if (c.half == 3) b.disable();
        vqPicture* shown = b.chooseStepPicture();
        if (c.shown == 0) {
            EXPECT_EQ(shown, nullptr);
        } else {
            ASSERT_NE(shown, nullptr) << c.half;
            EXPECT_EQ(shown->getResourceId(), c.shown) << c.half;
        }
    }
}

TEST_F(ScrollButtonTest, TheHalvesPicturesAreItsOwn) {
    button->setUpPicture(22011);
    vqPicture* up = button->getUpPicture();
    ASSERT_NE(up, nullptr);
    EXPECT_NE(up, getCachedPicture(22011));
    EXPECT_EQ(up->getResourceId(), 22011);
    paintMarked();
    button->setUpPicture(22011);  // the same id: nothing
    EXPECT_EQ(button->getUpPicture(), up);
    EXPECT_FALSE(button->needsRedraw());
    button->setDownPicture(22004);
    button->setDownPicture(0);
    EXPECT_EQ(button->getDownPicture(), nullptr);
    EXPECT_TRUE(button->needsRedraw());
    // Replacing the normal picture leaves the shared one alive (the button's own pictures are
    // released by their own operation).
    button->setNormalPicture(22010);
    button->setNormalPicture(22011);
    EXPECT_EQ(getCachedPicture(22010)->getWidth(), 6);
}

TEST_F(ScrollButtonTest, WithoutPicturesABlackCross) {
    paintMarked();
    const int64_t black = 0;
    EXPECT_EQ(pixelAt(0, 0), black);
    EXPECT_EQ(pixelAt(6, 10), black);    // where the diagonals cross
    EXPECT_EQ(pixelAt(12, 1), black);    // the other diagonal's start
    EXPECT_NE(pixelAt(6, 2), black);     // between them
    EXPECT_NE(pixelAt(1, 10), black);
}

}  // namespace
}  // namespace tktest
