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

class PreviewPanelDisplayTest : public titleview::TitleViewDisplayTest {
  protected:
    void SetUp() override {
        titleview::TitleViewDisplayTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        chooseLayout(kTwoStacked);
        ASSERT_TRUE(showsTitle("two-views-stacked"));
    }
};

TEST_F(PreviewPanelDisplayTest, NewAndOpenKeepTheLayoutAndShowTheDocumentsCameras) {
    const refpictures::Picture titleShown = view();
    ASSERT_TRUE(gestures().keys({"ctrl+n"}));
    ASSERT_TRUE(changesFrom(titleShown)) << "File > New left the title in the views";
    EXPECT_TRUE(showsTitle("two-views-new-scene"));

    ASSERT_TRUE(gestures().openThroughTheDialog(folders.path("Title.vqa")));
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
