// The picture controls on an X display, driven with xdotool as a user would: a picture button's
// hover look and click, the spin button's halves with and without Shift, dragging the picture
// slider's thumb (values within one pixel's worth), and an image well whose dialog picks a file
// and whose image is dragged onto another well.

#include "display_fixture.h"

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/paint.h"
#include "platform/ui/test_snapshot.h"
#include "platform/ui/window_geometry.h"
#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/controls/vq_picture_button.h"
#include "toolkit/controls/vq_picture_chooser.h"
#include "toolkit/controls/vq_picture_slider.h"
#include "toolkit/controls/vq_scroll_button.h"
#include "toolkit/controls/vq_slider.h"
#include "toolkit/graphics/vq_picture.h"
#include "tests/test_folders.h"

namespace displaytest {
namespace {

// The file dialog picks the file it was given; that file reads as a red picture.
// Its messages are the recorder's.
class PickingShell : public vqShellServices, public UserMessagesRecorder {
  public:
    bool chooseFileOfTypes(int, const int*, const char* startText, const char* title,
                           std::string& chosen) override {
        ++dialogs;
        lastTitle = title;
        lastStart = startText;
        if (!pick) return false;
        chosen = *pick;
        return true;
    }
    bool canReadImageFile(const char* path) override { return pick && *pick == path; }
    bool loadPictureFromImageFile(const char* path, int, int, vqPicture& picture) override {
        if (!canReadImageFile(path)) return false;
        const float red[3] = {1.0f, 0.0f, 0.0f};
        picture.fill(red);
        return true;
    }

    std::optional<std::string> pick;
    int dialogs = 0;
    std::string lastTitle, lastStart;
};

class PictureControlsDisplayTest : public DisplayTest {
  protected:
    void SetUp() override {
        DisplayTest::SetUp();
        if (IsSkipped()) return;
        host = window("host", {100, 100, 520, 360});
        host->logMoves = false;
        host->logOther = false;
    }
    void TearDown() override {
        controls.clear();
        freePictureCache();
        Service<vqShellServices>::install(nullptr);
        DisplayTest::TearDown();
    }
    template <typename T>
    T* add(std::unique_ptr<T> control) {
        T* raw = control.get();
        controls.push_back(std::move(control));
        return raw;
    }
    // xdotool's arguments for moving the pointer to a point of w's client area.
    static std::vector<std::string> at(vqWindow* w, int x, int y) {
        platform::Point s = platform::mapPoint(w->getNativeHandle(), nullptr, {x, y});
        return {"mousemove", std::to_string(s.x), std::to_string(s.y)};
    }
    static std::vector<std::string> plus(std::vector<std::string> a,
                                         const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
    std::vector<std::string> heard(int id) { return tktest::changesHeard(take(), "host", id); }

    RecWindow* host = nullptr;
    std::vector<std::unique_ptr<vqWindow>> controls;
};

TEST_F(PictureControlsDisplayTest, APictureButtonsHoverLookAndClick) {
    auto* b = add(std::make_unique<vqPictureButton>(vqRect(20, 20, 40, 40), host, 5));
    b->setNormalPicture(22010);
    b->setHoverPicture(22011);
    settle();
    take();
    user(at(b, 10, 10));
    EXPECT_EQ(b->choosePicture(), getCachedPicture(22011));
    user({"click", "1"});
    EXPECT_EQ(heard(5), std::vector<std::string>{"click"});
    // Pressed, then released beside the button: no click.
    user({"mousedown", "1"});
    user(at(b, 60, 60));
    user({"mouseup", "1"});
    EXPECT_TRUE(heard(5).empty());
    EXPECT_EQ(b->choosePicture(), getCachedPicture(22010));
}

TEST_F(PictureControlsDisplayTest, TheSpinButtonsHalvesAndShift) {
    auto* field = add(
        std::make_unique<vqEditField>(vqRect(20, 60, 80, 80), host, 40,
                                      vqEditFieldOptions{.digitsOnly = true, .allowEmpty = true}));
    auto* spin = add(std::make_unique<vqScrollButton>(vqRect(80, 60, 93, 80), host, 10040,
                                                      vqScrollButtonOptions{.buddy = field}));
    field->setText("(12.5)");
    settle();
    take();
    auto text = [&] {
        char t[256];
        field->getText(t);
        return std::string(t);
    };
    user(plus(at(spin, 6, 4), {"click", "1"}));
    EXPECT_EQ(text(), "13.5");
    EXPECT_EQ(heard(40), (std::vector<std::string>{"text \"13.5\""}));
    user({"sleep", "0.6"});  // not a double click
    user(plus(at(spin, 6, 16), {"click", "1"}));
    EXPECT_EQ(text(), "12.5");
    user({"sleep", "0.6"});
    user(plus(at(spin, 6, 4), {"keydown", "shift", "click", "1", "keyup", "shift"}));
    EXPECT_EQ(text(), "22.5");
    EXPECT_EQ(spin->getPressedHalf(), 0);
}

TEST_F(PictureControlsDisplayTest, DraggingThePictureSlidersThumb) {
    // 111 wide: one pixel of the track for each unit of 0..100.
    auto* s = add(std::make_unique<vqPictureSlider>(
        vqRect(20, 100, 131, 140), host, 30,
        vqPictureSliderOptions{.minimum = 0.0, .maximum = 100.0, .value = 50.0}));
    settle();
    take();
    // Caught at the thumb's tip and dragged 20 pixels right: 20 units more.
    user(plus(at(s, 55, 2), {"mousedown", "1"}));
    user(at(s, 65, 2));
    user(at(s, 75, 2));
    user({"mouseup", "1"});
    EXPECT_NEAR(s->getValue(), 70.0, 1.0);
    std::vector<std::string> told = heard(30);
    ASSERT_GE(told.size(), 2u);
    EXPECT_EQ(told.front(), "begins double 50");
    EXPECT_EQ(told.back(), "ends " + changetext::valueText(vqChangeValue{s->getValue()}));
    // A press beside the thumb jumps the value there.
    user(plus(at(s, 25, 3), {"click", "1"}));
    EXPECT_NEAR(s->getValue(), 20.0, 1.0);
    // Past the end: the maximum.
    user({"sleep", "0.6"});  // not a double click with the click before
    user(plus(at(s, 25, 2), {"mousedown", "1"}));
    user(at(s, 300, 2));
    user({"mouseup", "1"});
    EXPECT_EQ(s->getValue(), 100.0);
    // Real time off: the beginning and the end only.
    tktest::FakeShell realTimeOff;
    realTimeOff.realtime = false;
    ScopedService<vqShellServices> offShell(realTimeOff);
    take();
    user(plus(at(s, 105, 2), {"mousedown", "1"}));
    user(at(s, 80, 2));
    user(at(s, 60, 2));
    user({"mouseup", "1"});
    EXPECT_NEAR(s->getValue(), 55.0, 1.0);
    EXPECT_EQ(heard(30), (std::vector<std::string>{
                             "begins double 100",
                             "ends " + changetext::valueText(vqChangeValue{s->getValue()})}));
}

TEST_F(PictureControlsDisplayTest, AWellPicksAFileAndIsDraggedOntoAnother) {
    PickingShell shell;
    shell.pick = "/pictures/lake.png";
    Service<vqShellServices>::install(&shell);
    auto* from = add(std::make_unique<vqPictureChooser>(
        vqRect(20, 160, 84, 224), host, 1, vqPictureChooserOptions{.prompt = "Image Selected: "}));
    auto* to = add(
        std::make_unique<vqPictureChooser>(vqRect(200, 160, 264, 224), host, 2,
                                           vqPictureChooserOptions{.prompt = "Image Selected: "}));
    settle();
    take();
    user(plus(at(from, 30, 30), {"click", "1"}));
    EXPECT_EQ(shell.dialogs, 1);
    EXPECT_EQ(shell.lastTitle, "Select An Image");
    ASSERT_NE(from->getPath(), nullptr);
    EXPECT_STREQ(from->getPath(), "/pictures/lake.png");
    EXPECT_EQ(from->getThumbnail()->pixel(30, 30), 0xFF0000);
    EXPECT_EQ(tktest::changesHeard(take(), "host", 1),
              std::vector<std::string>{"text \"/pictures/lake.png\""});

    // Dragged onto the other well: it takes the file and the picture; no dialog runs.
    user({"sleep", "0.6"});
    user(plus(at(from, 30, 30), {"mousedown", "1"}));
    user(at(from, 60, 30));
    user(at(to, 30, 30));
    user({"mouseup", "1"});
    EXPECT_EQ(shell.dialogs, 1);
    ASSERT_NE(to->getPath(), nullptr);
    EXPECT_STREQ(to->getPath(), "/pictures/lake.png");
    EXPECT_EQ(to->getThumbnail()->pixel(30, 30), 0xFF0000);
    EXPECT_EQ(tktest::changesHeard(take(), "host", 2),
              std::vector<std::string>{"text \"/pictures/lake.png\""});

    // Shift+click forgets the file; the picture stays.
    user({"sleep", "0.6"});
    user(plus(at(to, 30, 30), {"keydown", "shift", "click", "1", "keyup", "shift"}));
    EXPECT_EQ(to->getPath(), nullptr);
    EXPECT_EQ(to->getThumbnail()->pixel(30, 30), 0xFF0000);
    EXPECT_TRUE(shell.messages.empty());
    // What the loop's idle pass would draw.
    host->redrawMarked(false);
    settle();
    for (vqWindow* well : {static_cast<vqWindow*>(from), static_cast<vqWindow*>(to)}) {
        EXPECT_EQ(platform::windowPixel(well->getNativeHandle(), {30, 30}),
                  (platform::Rgb{255, 0, 0}));
        EXPECT_EQ(platform::windowPixel(well->getNativeHandle(), {0, 30}), (platform::Rgb{0, 0, 0}));
    }
    platform::test::snapshot(host->getNativeHandle(), screenshotFolder() +
                                                          "/display/picture-wells.png");
}

}  // namespace
}  // namespace displaytest
