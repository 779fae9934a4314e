// The 3D Preview panel in the program on the X display across a change of document and a close of
// the panel, driven with xdotool: the layout the user chose stays through File > New (the views
// then show the new document through its own cameras) and File > Open (the opened project's
// cameras), and through closing and reopening the panel from the Panel menu. Each picture is
// checked against its reference.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/display/title_view_fixture.h"

namespace {

// The split menu's item of two views stacked.
constexpr int kTwoStacked = 2;
// "3D Preview" is the Panel menu's second item.
constexpr int kPreviewPanelItem = 2;
// The Panel menu's title in the frame window's menu bar.
constexpr int kPanelMenuX = 163, kMenuBarY = 12;

class PreviewPanelDisplayTest : public titleview::TitleViewDisplayTest {
  protected:
    void SetUp() override {
        titleview::TitleViewDisplayTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        chooseLayout(kTwoStacked);
        ASSERT_TRUE(showsTitle("two-views-stacked"));
    }

    // Keys to the frame window, as the user types them with it in front.
    bool keys(std::vector<std::string> words) {
        words.insert(words.begin(), {"windowfocus", "--sync", std::to_string(frame), "key"});
        return displaytest::xdo(words);
    }

    // The Panel menu's item, chosen with the keyboard once the menu shows. The menu is opened
    // with a click: opened from the keyboard it may come with its first item already selected.
    void choosePanelItem(int item) {
        const int popupsBefore = screen.shownPopups();
        ASSERT_TRUE(clickAt(kPanelMenuX, kMenuBarY));
        ASSERT_TRUE(programtest::programWaitFor(
            [&] { return screen.shownPopups() > popupsBefore; }, 15000))
            << "the Panel menu did not open";
        std::vector<std::string> steps{"sleep", "0.4", "key"};
        for (int i = 0; i < item; ++i) steps.emplace_back("Down");
        steps.emplace_back("Return");
        ASSERT_TRUE(displaytest::xdo(steps));
        ASSERT_TRUE(programtest::programWaitFor(
            [&] { return screen.shownPopups() <= popupsBefore; }, 15000))
            << "the Panel menu did not close";
    }

    // File > Open with the path typed into the file dialog's location field.
    void openThroughTheDialog(const std::string& path) {
        ASSERT_TRUE(keys({"ctrl+o"}));
        ASSERT_TRUE(programtest::programWaitFor(
            [&] { return screen.windowsOf(program.pid).size() > 1; }, 15000))
            << "no file dialog came";
        ASSERT_TRUE(displaytest::xdo({"sleep", "0.4", "key", "ctrl+l"}));
        ASSERT_TRUE(displaytest::xdo({"sleep", "0.2", "type", "--delay", "20", path}));
        // The field's completion may take the first Return for itself.
        const auto closed = [&] { return screen.windowsOf(program.pid).size() == 1; };
        for (int press = 0; press < 3 && !closed(); ++press) {
            ASSERT_TRUE(displaytest::xdo({"sleep", "0.4", "key", "Return"}));
            programtest::programWaitFor(closed, 5000);
        }
        ASSERT_TRUE(closed()) << "the file dialog did not close";
    }
};

TEST_F(PreviewPanelDisplayTest, NewAndOpenKeepTheLayoutAndShowTheDocumentsCameras) {
    const refpictures::Picture titleShown = view();
    ASSERT_TRUE(keys({"ctrl+n"}));
    ASSERT_TRUE(changesFrom(titleShown)) << "File > New left the title in the views";
    EXPECT_TRUE(showsTitle("two-views-new-scene"));

    openThroughTheDialog(folders.path("Title.vqa"));
    EXPECT_TRUE(showsTitle("two-views-stacked"));
}

TEST_F(PreviewPanelDisplayTest, ThePanelReopensFromThePanelMenuWithItsLayoutAndCameras) {
    const refpictures::Picture shown = view();
    choosePanelItem(kPreviewPanelItem);
    ASSERT_TRUE(changesFrom(shown)) << "the panel did not close";
    choosePanelItem(kPreviewPanelItem);
    EXPECT_TRUE(showsTitle("two-views-stacked"));
}

}  // namespace
