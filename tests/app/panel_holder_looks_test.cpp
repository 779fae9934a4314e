// Two panel holders as drawn, side by side in one window: one scrolled with both bars and the
// square between them, one whose panel fits. What the window shows is compared with the
// reference picture in tests/data/reference/panels/.
//
// A mismatch leaves the picture and a difference picture in the test program's screenshots
// folder (build/<preset>/screenshots/app/panels/) and the failure names both.
//
// Refreshing the reference after an intended change of the drawing:
//     TOLBRENT_UPDATE_REFERENCES=1 build/dev/tests/tests_app --gtest_filter='PanelHolderLooks*'
// writes the picture as its reference; look at it before committing it.

#include <memory>
#include <string>

#include "app/panels/vq_panel.h"
#include "platform/ui/window_focus.h"
#include "tests/app/recording_panel.h"
#include "tests/support/window_pictures.h"
#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/controls/vq_scroll_bar.h"
#include "toolkit/graphics/vq_device.h"
#include "toolkit/graphics/vq_offscreen_device.h"
#include "tests/test_folders.h"

namespace {

namespace test = platform::test;

// Nothing here draws text: the picture is the same wherever the toolkit draws it.
constexpr refpictures::Tolerance kHolderLookTolerance{.perChannel = 4, .maxOffPixels = 0};

std::string holderScreenshotFolder() {
    return screenshotFolder() + "/panels";
}

// A panel that paints a checkerboard of 30-pixel squares in two colours, so that where it was
// scrolled to shows.
class CheckerPanel : public panelstest::RecordingPanel {
  public:
    CheckerPanel(vqWindow* parent, int contentWidth, int contentHeight, vqColor a, vqColor b)
        : RecordingPanel(parent, "Checker", contentWidth, contentHeight), a_(a), b_(b) {}

    bool draw(vqEvent&) override {
        vqOffscreenDevice buffer(this);
        vqRect client;
        getClientRect(client);
        const vqBrush first(a_), second(b_);
        for (int y = 0; y < client.height(); y += 30) {
            for (int x = 0; x < client.width(); x += 30) {
                const bool odd = ((x + y) / 30) % 2 != 0;
                buffer.fillRect(vqRect(x, y, x + 30, y + 30), odd ? second : first);
            }
        }
        vqPaintDevice device(this);
        buffer.copyToDevice(device);
        return true;
    }

  private:
    vqColor a_, b_;
};

class PanelHolderLooksTest : public tktest::ToolkitTest {
  protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        host = top("host", {100, 100, 440, 280});
        host->setBackgroundColor(vqColor(65535, 65535, 65535, vqColor::kRGB), false);
        platform::setActive(host->getNativeHandle());
        test::pumpUntilIdle();
    }
    void TearDown() override {
        scrolled.reset();
        fitting.reset();
        ToolkitTest::TearDown();
    }

    std::unique_ptr<vqPanel> holdChecker(const vqRect& r, int contentWidth, int contentHeight,
                                         vqColor a, vqColor b) {
        auto holder = std::make_unique<vqPanel>(r, host, "Checker", 20);
        holder->setContent(new CheckerPanel(host, contentWidth, contentHeight, a, b));
        holder->show();
        holder->layout(r, true);
        return holder;
    }

    ::testing::AssertionResult matchesReference(int width, int height, const std::string& name) {
        return refpictures::matchesReferenceFile(
            refpictures::windowPicture(host->getNativeHandle(), width, height),
            testDataFolder() + "/reference/panels/" + name + ".png", name,
            kHolderLookTolerance, holderScreenshotFolder());
    }

    tktest::RecWindow* host = nullptr;
    std::unique_ptr<vqPanel> scrolled;
    std::unique_ptr<vqPanel> fitting;
};

TEST_F(PanelHolderLooksTest, AScrolledHolderAndOneWhosePanelFits) {
    const vqColor blue(8000, 20000, 52000, vqColor::kRGB), sand(60000, 52000, 36000,
                                                                 vqColor::kRGB);
    scrolled = holdChecker(vqRect(10, 10, 190, 160), 300, 240, blue, sand);
    ASSERT_NE(scrolled->getHorizontalBar(), nullptr);
    ASSERT_NE(scrolled->getVerticalBar(), nullptr);
    // As the bars tell their thumbs' positions.
    scrolled->getHorizontalBar()->setValue(2);
    scrolled->getHorizontalBar()->notifyValue();
    scrolled->getVerticalBar()->setValue(1);
    scrolled->getVerticalBar()->notifyValue();
    fitting = holdChecker(vqRect(210, 10, 330, 160), 100, 100, sand, blue);
    EXPECT_EQ(fitting->getHorizontalBar(), nullptr);

    test::pumpUntilIdle();
    host->redrawMarked(true);
    test::pumpUntilIdle();
    EXPECT_TRUE(matchesReference(340, 170, "two-holders"));
}

}  // namespace
