// The Animation Controls panel in the program on the X display, driven with xdotool as a user
// drives it: its tab clicked (the Easy set of a new document, compared with its reference), the
// "Advanced" box clicked (the Advanced pane with its segment column shows, and a vertical scroll
// bar comes with its taller content), the "Easy" box clicked (the Easy set again), and the
// holder's scroll arrow clicked (the content, wider than the holder, moves).

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "tests/display/display_fixture.h"
#include "tests/display/program_gestures.h"
#include "tests/display/program_process.h"
#include "tests/support/reference_pictures.h"
#include "tests/support/test_folders.h"
#include "tests/test_folders.h"

namespace displaytest {
namespace {

const std::string kAnimReferences = testDataFolder() + "/reference/panels";
const std::string kAnimScreenshots = screenshotFolder() + "/panels";
// Labels are drawn by the display's fonts: a few pixels of each may differ.
constexpr refpictures::Tolerance kAnimTolerance{24, 300};

// In the frame window: the Animation Controls tab below the 3D Preview, and the part of the
// panel's holder looked at (the panel with both scroll bars' places).
constexpr int kAnimTabX = 236, kAnimTabY = 609;
constexpr int kHolderLeft = 40, kHolderTop = 622, kHolderWidth = 635, kHolderHeight = 222;
// Points in the holder part: the two control-set boxes, the horizontal bar's right arrow, and
// the columns where the vertical scroll bar shows when the content is taller than the holder.
struct HolderPoint {
    int x, y;
    int frameX() const { return kHolderLeft + x; }
    int frameY() const { return kHolderTop + y; }
};
constexpr HolderPoint kEasyBox{54, 5}, kAdvancedBox{148, 5}, kScrollRight{626, 215};
constexpr int kVerticalBarLeft = 620, kVerticalBarRight = 633, kVerticalBarBottom = 200;
// The panel showing something else differs in more pixels than this; a caret, in fewer.
constexpr int kAnimChangedPixels = 20;

class AnimControlsProgramTest : public testing::Test {
  protected:
    void SetUp() override {
        SET_UP_PROGRAM_DISPLAY_OR_SKIP(screen);
        ASSERT_TRUE(program.start({"--new"}, folders.path("anim.stderr")));
        frame = screen.waitForWindow(program.pid, "Tolbrent");
        ASSERT_NE(frame, 0u) << program.errors();
        user.emplace(screen, program, frame);
        ASSERT_TRUE(programtest::programWaitFor([&] { return hasDrawn(holder()); }) && settles());
    }
    void TearDown() override {
        if (frame == 0 || HasFailure()) return;
        screen.close(frame);
        EXPECT_EQ(program.waitForExit(), 0);
        EXPECT_FALSE(programtest::programHasSanitizerReport(program.errors())) << program.errors();
    }

    refpictures::Picture holder() {
        return screen.grab(frame, kHolderLeft, kHolderTop, kHolderWidth, kHolderHeight);
    }
    static bool hasDrawn(const refpictures::Picture& p) {
        for (size_t at = 4; at + 3 < p.rgba.size(); at += 4)
            for (size_t c = 0; c < 3; ++c)
                if (p.rgba[at + c] != p.rgba[c]) return true;
        return false;
    }
    static int differingPixels(const refpictures::Picture& a, const refpictures::Picture& b) {
        if (a.rgba.size() != b.rgba.size()) return -1;
        return refpictures::countDifferences(a, b, kAnimTolerance.perChannel).off;
    }
    // Pixels of the vertical scroll bar's place that differ between two looks.
    static int differingInVerticalBar(const refpictures::Picture& a,
                                      const refpictures::Picture& b) {
        int off = 0;
        for (int y = 0; y < kVerticalBarBottom; ++y)
            for (int x = kVerticalBarLeft; x < kVerticalBarRight; ++x) {
                const size_t at = (size_t(y) * size_t(a.width) + size_t(x)) * 4;
                for (size_t c = 0; c < 3; ++c)
                    if (std::abs(int(a.rgba[at + c]) - int(b.rgba[at + c])) >
                        kAnimTolerance.perChannel) {
                        ++off;
                        break;
                    }
            }
        return off;
    }
    bool settles() {
        refpictures::Picture last = holder();
        int sameLooks = 0;
        return programtest::programWaitFor(
            [&] {
                refpictures::Picture now = holder();
                const int off = differingPixels(now, last);
                sameLooks = off >= 0 && off <= kAnimChangedPixels ? sameLooks + 1 : 0;
                last = std::move(now);
                return sameLooks >= 4;
            },
            10000);
    }
    // Clicked, the pointer moved away, and the holder shows something else once settled.
    bool clickChanges(int frameX, int frameY) {
        const refpictures::Picture before = holder();
        if (!user->clickAt(frameX, frameY) || !xdo({"mousemove", "1270", "1010"})) return false;
        return programtest::programWaitFor(
                   [&] { return differingPixels(holder(), before) > kAnimChangedPixels; }, 10000) &&
               settles();
    }
    bool comesToShow(const refpictures::Picture& shown) {
        return programtest::programWaitFor(
            [&] {
                const int off = differingPixels(holder(), shown);
                return off >= 0 && off <= kAnimChangedPixels;
            },
            10000);
    }

    TestFolders folders;
    programtest::ProgramScreen screen;
    programtest::ProgramProcess program;
    Window frame = 0;
    std::optional<programtest::ProgramGestures> user;
};

TEST_F(AnimControlsProgramTest, TheTabShowsTheSetsAndScrolls) {
    ASSERT_TRUE(clickChanges(kAnimTabX, kAnimTabY)) << "the Animation Controls tab did not open";
    const refpictures::Picture easy = holder();
    EXPECT_TRUE(refpictures::matchesReferenceFile(easy, kAnimReferences + "/anim-controls-easy.png",
                                                  "anim-controls-easy", kAnimTolerance,
                                                  kAnimScreenshots));

    // The Advanced pane replaces the Easy set; its content is taller than the holder, which
    // shows its vertical scroll bar.
    ASSERT_TRUE(clickChanges(kAdvancedBox.frameX(), kAdvancedBox.frameY()))
        << "the Advanced box changed nothing";
    const refpictures::Picture advanced = holder();
    EXPECT_TRUE(refpictures::matchesReferenceFile(
        advanced, kAnimReferences + "/anim-controls-advanced.png", "anim-controls-advanced",
        kAnimTolerance, kAnimScreenshots));
    EXPECT_GT(differingInVerticalBar(easy, advanced), 200) << "no vertical scroll bar came";

    // The Easy box brings the Easy set back, without the vertical bar.
    ASSERT_TRUE(user->clickAt(kEasyBox.frameX(), kEasyBox.frameY()));
    ASSERT_TRUE(xdo({"mousemove", "1270", "1010"}));
    EXPECT_TRUE(comesToShow(easy)) << differingPixels(holder(), easy) << " pixels differ";

    // The content is wider than the holder: its scroll arrow moves the content.
    EXPECT_TRUE(clickChanges(kScrollRight.frameX(), kScrollRight.frameY()))
        << "the horizontal scroll arrow moved nothing";
}

}  // namespace
}  // namespace displaytest
