// The bevel profile editor of the Object Drawing frame in the program on the X display, driven
// with xdotool: the title's characters are bevelled by one profile; with the R picked, the
// editor shows that profile's anchors beside its band, a drag moves one anchor and the saved
// project's bevel has it where the drag put it, and Ctrl+Z gives the bevel back exactly.

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/command_io.h"
#include "core/global_mem_block.h"
#include "core/mem_cmd_io.h"
#include "core/scene_x.h"
#include "profiles/composite_curve2.h"
#include "profiles/curve2.h"
#include "profiles/input_profile2.h"
#include "profiles/profile_i.h"
#include "profiles/profile_ports.h"
#include "tests/display/drawing_view_fixture.h"
#include "tests/display/saved_profiles.h"
#include "tests/display/title_view_fixture.h"

namespace bevel_profile_display_test {

using drawingview::kDrawingTabX;
using drawingview::kDrawingTabY;
using drawingview::kPanelHeight;
using drawingview::kPanelLeft;
using drawingview::kPanelTop;
using drawingview::kPanelWidth;
using drawingview::Pixel;
using savedprofiles::profileAnchors;

constexpr const char* kBevelName = "Bevel";

// The bevel's block as a project holds it: an open path in from the front, along, and out to
// the back, its anchors 30 units apart or more.
std::string bevelBlock() {
    SceneX scene;
    auto* bevel = new ProfileI(&scene, kBevelName);
    Curve2 path(Curve2::Linear);
    for (const Vector2& p : {Vector2{0, 0}, {6, 30}, {6, 70}, {0, 100}})
        path.addPoint(p[0], p[1]);
    CompositeCurve2 composite;
    composite.appendCurve(path);
    composite.updateConnections();
    InputProfile2 outline;
    outline.appendComposite(composite);
    bevel->getProfilePort()->setOutline(outline);
    GlobalMemBlock block;
    MemCmdIO io(nullptr);
    io.setOutputBlock(&block);
    if (writeBlock(bevel, io) != 0) return "";
    return std::string(static_cast<const char*>(block.data()), size_t(io.outputEnd()));
}

bool isAnchorBlue(const refpictures::Picture& p, int x, int y) {
    const size_t at = 4 * (size_t(y) * size_t(p.width) + size_t(x));
    return p.rgba[at] < 20 && p.rgba[at + 1] > 60 && p.rgba[at + 1] < 95 && p.rgba[at + 2] > 235;
}

// The centres of the editor's anchors: 3 x 3 squares of the anchors' blue.
std::vector<Pixel> editorAnchors(const refpictures::Picture& p) {
    std::vector<Pixel> out;
    for (int y = 1; y + 1 < p.height; ++y)
        for (int x = 1; x + 1 < p.width; ++x) {
            bool square = true;
            for (int dy = -1; square && dy <= 1; ++dy)
                for (int dx = -1; square && dx <= 1; ++dx)
                    square = isAnchorBlue(p, x + dx, y + dy);
            if (square) out.push_back({x, y});
        }
    return out;
}

class BevelProfileDisplayTest : public titleview::TitleViewDisplayTest {
  protected:
    void SetUp() override {
        TitleViewDisplayTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        project = folders.path("Title.vqa");
    }
    // Every character's style bevels its perimeter with the bevel (its holes follow).
    void adjustProject(const std::string& path) override {
        std::string text = TestFolders::readFile(path);
        const size_t style = text.find(" begin ObjectXStyle\n");
        const size_t perim = text.find("  perim \"\"\n", style);
        ASSERT_NE(style, std::string::npos);
        ASSERT_NE(perim, std::string::npos);
        text.replace(perim, 11, std::string("  perim \"") + kBevelName + "\"\n");
        const std::string block = bevelBlock();
        ASSERT_FALSE(block.empty());
        text.insert(style, block);
        TestFolders::writeFile(path, text);
    }
    refpictures::Picture panel() {
        return screen.grab(frame, kPanelLeft, kPanelTop, kPanelWidth, kPanelHeight);
    }
    // Waits until the anchors show as asked; when they never do, the last picture is left in the
    // screenshots folder.
    bool waitForAnchors(const std::function<bool(const std::vector<Pixel>&)>& shows) {
        refpictures::Picture last;
        if (programtest::programWaitFor([&] { return shows(editorAnchors(last = panel())); }, 8000))
            return true;
        refpictures::writePng(titleview::sceneViewScreenshots() + "-panel.png", last);
        return false;
    }
    std::string save() {
        return programtest::removedThenWritten(project, [] {
            return displaytest::xdo({"key", "ctrl+s"});
        });
    }
    // A press at from, the pointer taken to from + (dx, dy) in ten steps, and the release.
    bool dragInPanel(const Pixel& from, int dx, int dy) {
        return drawingview::dragInFrame(frame, kPanelLeft + from.x, kPanelTop + from.y, dx, dy);
    }
    static bool hasAnchorAt(const std::vector<Pixel>& anchors, const Pixel& at) {
        return std::any_of(anchors.begin(), anchors.end(), [&](const Pixel& a) {
            return std::abs(a.x - at.x) <= 1 && std::abs(a.y - at.y) <= 1;
        });
    }

    std::string project;
};

TEST_F(BevelProfileDisplayTest, DraggingABevelAnchorChangesTheBevelAndCtrlZGivesItBack) {
    const refpictures::Picture unselected = view();
    ASSERT_TRUE(clickAt(titleview::kCharacterX, titleview::kCharacterY));
    ASSERT_TRUE(changesFrom(unselected)) << "the click did not pick the character";
    ASSERT_TRUE(clickAt(kDrawingTabX, kDrawingTabY));
    std::vector<Pixel> anchors;
    ASSERT_TRUE(waitForAnchors([&](const std::vector<Pixel>& found) {
        anchors = found;
        return found.size() == 4;
    })) << "the bevel editor shows "
        << anchors.size() << " anchors, not the bevel's four";
    const std::vector<std::pair<double, double>> original = profileAnchors(save(), kBevelName);
    ASSERT_EQ(original.size(), 4u);
    ASSERT_EQ(original[2], std::make_pair(6.0, 70.0));

    // The anchor at 70 units, second from the top on the screen (y runs down), taken left and
    // up (right would bring it within the snap of the profile's axis).
    std::sort(anchors.begin(), anchors.end(),
              [](const Pixel& a, const Pixel& b) { return a.y < b.y; });
    const Pixel grabbed = anchors[1];
    const Pixel dropped{grabbed.x - 8, grabbed.y - 8};
    // From here on the document is edited: the program ends without its save question.
    closesCleanly = false;
    ASSERT_TRUE(dragInPanel(grabbed, -8, -8));
    ASSERT_TRUE(waitForAnchors([&](const std::vector<Pixel>& found) {
        return hasAnchorAt(found, dropped) && !hasAnchorAt(found, grabbed);
    })) << "the anchor did not follow the drag";

    // Ctrl+Z puts it back, and the saved bevel is the bevel read, exactly.
    ASSERT_TRUE(displaytest::xdo({"key", "ctrl+z"}));
    ASSERT_TRUE(waitForAnchors([&](const std::vector<Pixel>& found) {
        return hasAnchorAt(found, grabbed);
    })) << "Ctrl+Z did not bring the anchor back";
    EXPECT_EQ(profileAnchors(save(), kBevelName), original);

    // Dragged again, the saved bevel has the anchor moved in the profile's own coordinates: the
    // perimeter is shown mirrored, so left on the screen is out, up is towards the back.
    ASSERT_TRUE(dragInPanel(grabbed, -8, -8));
    ASSERT_TRUE(waitForAnchors(
        [&](const std::vector<Pixel>& found) { return hasAnchorAt(found, dropped); }));
    const std::vector<std::pair<double, double>> moved = profileAnchors(save(), kBevelName);
    ASSERT_EQ(moved.size(), 4u);
    EXPECT_GT(moved[2].first, 6.0);
    EXPECT_GT(moved[2].second, 70.0);
    EXPECT_EQ(moved[1], original[1]) << "only the dragged anchor moves";
    EXPECT_EQ(moved[3], original[3]);
}

}  // namespace bevel_profile_display_test
