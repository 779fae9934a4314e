// The picture buttons: which picture each look shows, where it goes, the click notifications of
// both kinds, and the owner's state operations.

#include "toolkit/controls/vq_picture_button.h"

#include <memory>

#include "platform/ui/paint.h"
#include "toolkit/graphics/vq_picture.h"
#include "toolkit_fixture.h"

namespace tktest {
namespace {

using platform::test::MouseAction;
namespace test = platform::test;

// Six pictures that are told apart by their pointers.
constexpr int kNormal = 22010, kHover = 22011, kOn = 22004, kOnHover = 22005, kPressed = 22006,
              kDisabled = 22007;

// A button whose state its owner may set beyond on and off, as subclasses do.
class StateButton : public vqPictureButton {
  public:
    using vqPictureButton::vqPictureButton;
    void forceState(int s) { state_ = s; }
};

class PictureButtonTest : public ControlHostTest {
  protected:
    void TearDown() override {
        owned.clear();
        freePictureCache();  // the shared pictures live until the program frees them
        ControlHostTest::TearDown();
    }
    StateButton* button(const vqRect& r = {20, 20, 40, 40}, int id = 7) {
        owned.push_back(std::make_unique<StateButton>(r, parent, id));
        test::pumpUntilIdle();
        take();
        return static_cast<StateButton*>(owned.back().get());
    }
    vqTriPictureButton* triButton(int id = 8) {
        owned.push_back(std::make_unique<vqTriPictureButton>(vqRect(60, 20, 80, 40), parent, id));
        test::pumpUntilIdle();
        take();
        return static_cast<vqTriPictureButton*>(owned.back().get());
    }
    std::vector<std::string> notified(int id) { return changesHeard(take(), "parent", id); }
    // Draws what is marked for redrawing, which clears the marks.
    void paintMarked() {
        test::pumpUntilIdle();
        parent->redrawMarked(false);
        test::pumpUntilIdle();
    }

    std::vector<std::unique_ptr<vqDragCtl>> owned;
};

TEST_F(PictureButtonTest, EachLookShowsItsPictureOrTheNextOneThere) {
    enum class Pointer { Outside, Over, Pressed };
    struct Case {
        const char* name;
        std::vector<int> slots;  // the pictures set, by their ids
        bool on;
        bool disabled;
        Pointer pointer;
        int shown;  // 0: nothing
    };
    const std::vector<int> all = {kNormal, kHover, kOn, kOnHover, kPressed, kDisabled};
    const Case cases[] = {
        {"off, outside", all, false, false, Pointer::Outside, kNormal},
        {"off, over", all, false, false, Pointer::Over, kHover},
        {"off, pressed", all, false, false, Pointer::Pressed, kPressed},
        {"pressed without its picture", {kNormal, kHover}, false, false, Pointer::Pressed, kHover},
        {"pressed with only normal", {kNormal}, false, false, Pointer::Pressed, kNormal},
        {"over with only normal", {kNormal}, false, false, Pointer::Over, kNormal},
        {"on, outside", all, true, false, Pointer::Outside, kOn},
        {"on, over", all, true, false, Pointer::Over, kOnHover},
        {"on, pressed", all, true, false, Pointer::Pressed, kOnHover},
        {"on, over without on-hover", {kNormal, kOn}, true, false, Pointer::Over, kOn},
        {"on without its picture", {kNormal, kHover}, true, false, Pointer::Outside, kNormal},
        {"on with only on-hover, outside", {kNormal, kOnHover}, true, false, Pointer::Outside,
         kNormal},
        {"disabled", all, false, true, Pointer::Outside, kDisabled},
        {"disabled and on", all, true, true, Pointer::Outside, kDisabled},
        {"disabled with only normal", {kNormal}, true, true, Pointer::Outside, kNormal},
        {"no pictures", {}, false, false, Pointer::Over, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StateButton* b = button();
        for (int id : c.slots) {
            if (id == kNormal) b->setNormalPicture(id);
            if (id == kHover) b->setHoverPicture(id);
            if (id == kOn) b->setOnPicture(id);
            if (id == kOnHover) b->setOnHoverPicture(id);
            if (id == kPressed) b->setPressedPicture(id);
            if (id == kDisabled) b->setDisabledPicture(id);
        }
        if (c.on) b->setOn();
        if (c.disabled) b->disable();
        platform::Win* w = b->getNativeHandle();
        if (c.pointer != Pointer::Outside) test::mouse(w, MouseAction::Move, {10, 10});
        if (c.pointer == Pointer::Pressed) test::mouse(w, MouseAction::LeftDown, {10, 10});
        test::pumpUntilIdle();
        EXPECT_EQ(b->choosePicture(), c.shown ? getCachedPicture(c.shown) : nullptr);
        if (c.pointer == Pointer::Pressed) test::mouse(w, MouseAction::LeftUp, {10, 10});
        test::mouse(parent->getNativeHandle(), MouseAction::Move, {250, 250});
        test::pumpUntilIdle();
        owned.clear();
    }
}

TEST_F(PictureButtonTest, TheOnHoverPictureFollowsThePointerInAndOut) {
    StateButton* b = button();
    b->setNormalPicture(kNormal);
    b->setOnPicture(kOn);
    b->setOnHoverPicture(kOnHover);
    b->setOn();
    test::pumpUntilIdle();
    test::mouse(b->getNativeHandle(), MouseAction::Move, {5, 5});
    test::pumpUntilIdle();
    EXPECT_EQ(b->choosePicture(), getCachedPicture(kOnHover));
    test::mouse(parent->getNativeHandle(), MouseAction::Move, {250, 250});
    test::pumpUntilIdle();
    EXPECT_EQ(b->choosePicture(), getCachedPicture(kOn));
    // Hovering only: the parent hears nothing.
    EXPECT_TRUE(notified(7).empty());
}

TEST_F(PictureButtonTest, PlacementCentresInTheClientOrTheAreaAndDropsTheFraction) {
    struct Case {
        vqRect rect;
        int offsetX, offsetY, areaW, areaH;
        vqPoint expected;  // for the 16 × 20 picture
    };
    const Case cases[] = {
        {{0, 0, 20, 20}, 1, 0, 0, 0, {3, 0}},
        {{0, 0, 20, 20}, 0, 0, 0, 0, {2, 0}},
        {{0, 0, 21, 25}, 0, 0, 0, 0, {2, 2}},    // 2.5 and 2.5
        {{0, 0, 10, 10}, 0, 0, 0, 0, {-3, -5}},  // -3 and -5 exactly
        {{0, 0, 11, 13}, 0, 0, 0, 0, {-2, -3}},  // -2.5 and -3.5 toward zero
        {{0, 0, 40, 40}, 5, 5, 30, 35, {12, 12}},
        {{0, 0, 40, 40}, 0, 0, 30, 0, {7, -10}},  // an area with a 0 side counts it as 0
    };
    vqPicture* picture = getCachedPicture(22020);
    ASSERT_EQ(picture->getWidth(), 16);
    ASSERT_EQ(picture->getHeight(), 20);
    for (const Case& c : cases) {
        vqPictureButton b(c.rect, parent, 1,
                          {.offsetX = c.offsetX,
                           .offsetY = c.offsetY,
                           .areaWidth = c.areaW,
                           .areaHeight = c.areaH});
        vqPoint at = b.picturePosition(*picture);
        EXPECT_EQ(at, c.expected) << c.rect.width() << "x" << c.rect.height() << " offset "
                                  << c.offsetX << "," << c.offsetY;
    }
}

TEST_F(PictureButtonTest, ThePictureIsDrawnAtItsPlace) {
    StateButton* b = button({20, 20, 40, 40});
    b->setOn();  // drawn the same: only the normal picture is set
    owned.push_back(std::make_unique<StateButton>(vqRect(60, 20, 80, 40), parent, 9,
                                                  vqPictureButtonOptions{.offsetX = 1}));
    auto* shifted = static_cast<StateButton*>(owned.back().get());
    b->setNormalPicture(22020);
    shifted->setNormalPicture(22020);
    paintMarked();
    vqPicture* picture = getCachedPicture(22020);
    auto at = [](vqWindow* w, int x, int y) {
        std::optional<platform::Rgb> p = platform::windowPixel(w->getNativeHandle(), {x, y});
        return p ? (p->r << 16 | p->g << 8 | p->b) : -1;
    };
    for (int y : {0, 10, 19}) {
        for (int x : {0, 7, 15}) {
            EXPECT_EQ(at(b, 2 + x, y), picture->pixel(x, y)) << x << "," << y;
            EXPECT_EQ(at(shifted, 3 + x, y), picture->pixel(x, y)) << x << "," << y;
        }
    }
}

TEST_F(PictureButtonTest, ClicksAreToldAtTheReleaseInsideOrAtThePress) {
    struct Case {
        const char* name;
        bool tri;
        bool onPress;
        bool releaseInside;
        std::vector<std::string> atPress, atRelease;
    };
    const std::string click = "click";
    const Case cases[] = {
        {"released inside", false, false, true, {}, {click}},
        {"released outside", false, false, false, {}, {}},
        {"on press", false, true, true, {click}, {}},
        {"on press, released outside", false, true, false, {click}, {}},
        {"three-state, released outside", true, false, false, {}, {click}},
        {"three-state, released inside", true, false, true, {}, {click}},
        {"three-state on press", true, true, false, {click}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vqDragCtl* b = c.tri ? static_cast<vqDragCtl*>(triButton(5)) : button({20, 20, 40, 40}, 5);
        b->setNotifyOnPress(c.onPress);
        platform::Win* w = b->getNativeHandle();
        test::mouse(w, MouseAction::LeftDown, {10, 10});
        test::pumpUntilIdle();
        EXPECT_EQ(notified(5), c.atPress);
        vqPoint up = c.releaseInside ? vqPoint(12, 12) : vqPoint(60, 60);
        test::mouse(w, MouseAction::LeftUp, {up.x, up.y});
        test::pumpUntilIdle();
        EXPECT_EQ(notified(5), c.atRelease);
        owned.clear();
    }
}

TEST_F(PictureButtonTest, DisabledButtonsAndDoubleClicks) {
    StateButton* b = button();
    b->disable();
    test::mouse(b->getNativeHandle(), MouseAction::LeftClick, {10, 10});
    test::pumpUntilIdle();
    EXPECT_TRUE(notified(7).empty());
    b->enable();

    // A double click is one click and, when asked for, the double click: the first release
    // ended the press, so the second one is no click of its own.
    test::mouse(b->getNativeHandle(), MouseAction::LeftDoubleClick, {10, 10});
    test::pumpUntilIdle();
    EXPECT_EQ(notified(7), (std::vector<std::string>{"click"}));
    test::advance(2000);  // not a double click with the clicks before
    b->setReportDoubleClicks(true);
    test::mouse(b->getNativeHandle(), MouseAction::LeftDoubleClick, {10, 10});
    test::pumpUntilIdle();
    EXPECT_EQ(notified(7), (std::vector<std::string>{"click", "double click"}));
    // A click never changes the button's own state.
    EXPECT_FALSE(b->isOn());
}

TEST_F(PictureButtonTest, TheOwnerSetsTheState) {
    StateButton* b = button();
    EXPECT_EQ(b->getButtonType(), 3);
    b->toggle();
    EXPECT_TRUE(b->isOn());
    b->toggle();
    EXPECT_FALSE(b->isOn());
    b->setOn();
    b->setOff();
    EXPECT_EQ(b->getState(), 0);
    b->forceState(2);
    b->toggle();
    EXPECT_EQ(b->getState(), 2);
    EXPECT_FALSE(b->isOn());
    // Owner operations tell nobody.
    test::pumpUntilIdle();
    EXPECT_TRUE(notified(7).empty());

    vqTriPictureButton* t = triButton();
    struct Step {
        int from, to;
    };
    for (Step s : {Step{0, 1}, Step{1, 2}, Step{2, 0}, Step{5, 5}, Step{-1, -1}}) {
        t->setState(s.from);
        paintMarked();
        ASSERT_FALSE(t->needsRedraw());
        t->advanceState();
        EXPECT_EQ(t->getState(), s.to) << s.from;
        EXPECT_TRUE(t->needsRedraw()) << s.from;
    }
}

TEST_F(PictureButtonTest, AnIdSetAgainChangesNothing) {
    StateButton* b = button();
    b->setNormalPicture(kNormal);
    paintMarked();
    ASSERT_FALSE(b->needsRedraw());
    b->setNormalPicture(kNormal);
    EXPECT_FALSE(b->needsRedraw());
    b->setNormalPicture(kHover);
    EXPECT_TRUE(b->needsRedraw());
    EXPECT_EQ(b->getNormalPicture(), getCachedPicture(kHover));
    b->setNormalPicture(0);
    EXPECT_EQ(b->getNormalPicture(), nullptr);
    // Cached pictures are shared: the button leaves them alive.
    EXPECT_EQ(getCachedPicture(kHover)->getWidth(), 6);
}

TEST_F(PictureButtonTest, TheThreeStateButtonsPictures) {
    vqTriPictureButton* t = triButton();
    t->setPicture1(kNormal);    // state 0
    t->setPicture2(kDisabled);  // disabled
    t->setPicture3(kOn);        // state 1
    EXPECT_EQ(t->getPicture3(), getCachedPicture(kNormal));
    EXPECT_EQ(t->getPicture4(), getCachedPicture(kDisabled));
    EXPECT_EQ(t->getPicture1(), getCachedPicture(kOn));
    EXPECT_EQ(t->getPicture2(), nullptr);
    struct Case {
        int state;
        bool disabled;
        int shown;
    };
    const Case cases[] = {{0, false, kNormal}, {1, false, kOn},      {2, false, kNormal},
                          {7, false, kNormal}, {1, true, kDisabled}};
    for (const Case& c : cases) {
        t->setState(c.state);
        c.disabled ? t->disable() : t->enable();
        EXPECT_EQ(t->choosePicture(), getCachedPicture(c.shown)) << c.state;
    }
}

}  // namespace
}  // namespace tktest
