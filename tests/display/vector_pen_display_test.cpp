// The Pen of the Object Drawing panel in the program on the X display, driven with xdotool: the
// panel brought up from the Panel menu, four clicks, one of them dragged, and a click on the
// first anchor draw a closed path with one smooth anchor, which the 3D Preview shows extruded;
// one Ctrl+Z takes back the closing click; with nothing selected the same clicks make a new
// extruded object. The paths are read back from the project the program saves (Ctrl+S).

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <unistd.h>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/display/drawing_view_fixture.h"
#include "tests/display/title_view_fixture.h"

namespace {

using drawingview::kVectorHeight;
using drawingview::kVectorLeft;
using drawingview::kVectorTop;
using drawingview::kVectorWidth;
using drawingview::Pixel;
using titleview::kDoubleClickMicroseconds;

// The square drawn, in drawing pixels, left of the character's outline; the second corner is
// dragged down to pull its handles.
const Pixel kCorners[4] = {{25, 70}, {95, 70}, {95, 150}, {25, 150}};
const Pixel kPullTo = {95, 110};

// One path of a saved outline: whether it is closed, its distinct anchors (a joint and the
// closing anchor counted once) and its handles.
struct SavedPath {
    bool closed = false;
    std::set<std::string> anchors;
    int handles = 0;
};

// Every free path of every outline in a saved project.
std::vector<SavedPath> savedPaths(const std::string& project) {
    std::vector<SavedPath> paths;
    std::istringstream lines(project);
    std::string line, pending;  // pending: the last "p" line, until its attributes are read
    bool inPath = false;
    const auto flush = [&](bool handle) {
        if (pending.empty()) return;
        if (handle) {
            ++paths.back().handles;
        } else {
            paths.back().anchors.insert(pending);
        }
        pending.clear();
    };
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string keyword, word;
        words >> keyword >> word;
        if (keyword == "begin" && word == "CompositeCurve2") {
            paths.emplace_back();
            inPath = true;
        } else if (!inPath) {
            continue;
        } else if (keyword == "end" && word == "CompositeCurve2") {
            flush(false);
            inPath = false;
        } else if (keyword == "closed" && paths.back().anchors.empty() && pending.empty() &&
                   paths.back().handles == 0) {
            paths.back().closed = word == "1";
        } else if (keyword == "p") {
            flush(false);
            pending = line.substr(line.find('p'));
        } else if (keyword == "pType") {
            flush(true);
        } else if (keyword != "pCorner" && keyword != "pTightness") {
            flush(false);
        }
    }
    return paths;
}

// The closed paths of four anchors with two handles or more (a smooth anchor among corners).
int closedSmoothSquares(const std::string& project) {
    int n = 0;
    for (const SavedPath& p : savedPaths(project))
        n += p.closed && p.anchors.size() == 4 && p.handles >= 2;
    return n;
}

class VectorPenDisplayTest : public titleview::TitleViewDisplayTest {
  protected:
    void SetUp() override {
        TitleViewDisplayTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        project = folders.path("Title.vqa");
    }
    refpictures::Picture drawing() {
        return screen.grab(frame, kVectorLeft, kVectorTop, kVectorWidth, kVectorHeight);
    }
    // Ctrl+S, then the saved project once the program has written it whole.
    std::string save() {
        ::unlink(project.c_str());
        if (!displaytest::xdo({"key", "ctrl+s"})) return "";
        long lastSize = -1;
        int sameLooks = 0;
        std::string text;
        programtest::programWaitFor(
            [&] {
                struct stat st {};
                if (::stat(project.c_str(), &st) != 0) return false;
                sameLooks = st.st_size > 0 && st.st_size == lastSize ? sameLooks + 1 : 0;
                lastSize = long(st.st_size);
                if (sameLooks < 5) return false;
                text = TestFolders::readFile(project);
                return true;
            },
            10000);
        return text;
    }
    std::vector<std::string> at(const Pixel& p) {
        return {"mousemove", "--window", std::to_string(frame), std::to_string(kVectorLeft + p.x),
                std::to_string(kVectorTop + p.y)};
    }
    bool clickInDrawing(const Pixel& p) {
        usleep(kDoubleClickMicroseconds);
        std::vector<std::string> args = at(p);
        args.insert(args.end(), {"click", "1"});
        return displaytest::xdo(args);
    }
    // A press at from, a drag in steps to to, and the release there.
    bool dragInDrawing(const Pixel& from, const Pixel& to) {
        usleep(kDoubleClickMicroseconds);
        std::vector<std::string> args = at(from);
        args.insert(args.end(), {"mousedown", "1"});
        for (int i = 1; i <= 8; ++i) {
            const std::vector<std::string> step =
                at({from.x + (to.x - from.x) * i / 8, from.y + (to.y - from.y) * i / 8});
            args.insert(args.end(), step.begin(), step.end());
            args.insert(args.end(), {"sleep", "0.03"});
        }
        args.insert(args.end(), {"mouseup", "1"});
        return displaytest::xdo(args);
    }
    bool settles() {
        refpictures::Picture last = view();
        int same = 0;
        return programtest::programWaitFor(
            [&] {
                const refpictures::Picture now = view();
                same = now.rgba == last.rgba ? same + 1 : 0;
                last = now;
                return same >= 3;
            },
            5000);
    }

    std::string project;
};

TEST_F(VectorPenDisplayTest, FourClicksAndADragDrawAClosedPathThatExtrudesAndCtrlZTakesBackTheClose) {
    ASSERT_TRUE(showsTitle("title-view"));
    // The R picked in the 3D Preview; the Object Drawing panel, brought up from the Panel menu,
    // shows its outline below its tool shelf.
    const refpictures::Picture unselected = view();
    ASSERT_TRUE(clickAt(titleview::kCharacterX, titleview::kCharacterY));
    ASSERT_TRUE(changesFrom(unselected)) << "the click did not pick the character";
    choosePanelItem(drawingview::kObjectDrawingPanelItem);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(programtest::programWaitFor(
        [&] {
            const refpictures::Picture p = drawing();
            for (size_t i = 0; i + 3 < p.rgba.size(); i += 4)
                if (p.rgba[i] < 64 && p.rgba[i + 1] < 64 && p.rgba[i + 2] < 64) return true;
            return false;
        },
        5000))
        << "the Object Drawing frame shows no outline";
    ASSERT_TRUE(settles());
    EXPECT_TRUE(refpictures::matchesReferenceFile(
        screen.grab(frame, drawingview::kPanelLeft, drawingview::kPanelTop,
                    drawingview::kPanelWidth, drawingview::kPanelHeight),
        titleview::kSceneViewReferences + "/object-drawing-opened.png", "object-drawing-opened",
        titleview::kSceneViewTolerance, titleview::sceneViewScreenshots()));
    const std::string original = save();
    const int squaresBefore = closedSmoothSquares(original);

    // The Pen (P, the keys go to the view once a click has given it the focus) draws: a click, a
    // click dragged, two clicks and a click on the first anchor.
    ASSERT_TRUE(clickInDrawing({kVectorWidth - 20, kVectorHeight - 20}));
    ASSERT_TRUE(displaytest::xdo({"key", "p"}));
    ASSERT_TRUE(settles());
    const refpictures::Picture before3d = view();
    ASSERT_TRUE(clickInDrawing(kCorners[0]));
    ASSERT_TRUE(dragInDrawing(kCorners[1], kPullTo));
    ASSERT_TRUE(clickInDrawing(kCorners[2]));
    ASSERT_TRUE(clickInDrawing(kCorners[3]));
    ASSERT_TRUE(clickInDrawing(kCorners[0]));
    ASSERT_TRUE(changesFrom(before3d)) << "the new path does not show in the 3D Preview";
    ASSERT_TRUE(settles());
    EXPECT_TRUE(refpictures::matchesReferenceFile(
        drawing(), titleview::kSceneViewReferences + "/vector-pen-square.png", "vector-pen-square",
        titleview::kSceneViewTolerance, titleview::sceneViewScreenshots()));

    // One Ctrl+Z takes back the closing click: the path is open again. (The undo goes before any
    // save: a save ends the edit's undo step. An open path's area is the same as the closed one's,
    // so the 3D Preview does not tell them apart.)
    const refpictures::Picture closedDrawing = drawing();
    ASSERT_TRUE(displaytest::xdo({"key", "ctrl+z"}));
    ASSERT_TRUE(programtest::programWaitFor([&] { return drawing().rgba != closedDrawing.rgba; },
                                            5000))
        << "Ctrl+Z changed nothing in the drawing";
    const std::string undone = save();
    EXPECT_EQ(closedSmoothSquares(undone), squaresBefore);
    bool openSquare = false;
    for (const SavedPath& p : savedPaths(undone))
        openSquare = openSquare || (!p.closed && p.anchors.size() == 4 && p.handles >= 2);
    EXPECT_TRUE(openSquare) << "the undo took back more than the close";

    // Closed again, the saved project holds the square as a closed path.
    const refpictures::Picture reopened = drawing();
    ASSERT_TRUE(clickInDrawing(kCorners[0]));
    EXPECT_TRUE(programtest::programWaitFor([&] { return drawing().rgba != reopened.rgba; }, 5000));
    EXPECT_EQ(closedSmoothSquares(save()), squaresBefore + 1);

    // With nothing selected the Pen starts an object of its own: a closed outline drawn on the
    // empty drawing is a new extruded object in the 3D Preview.
    const refpictures::Picture withR = view();
    ASSERT_TRUE(clickAt(titleview::kGroundX, titleview::kGroundY));
    ASSERT_TRUE(changesFrom(withR)) << "the click on the ground kept the character selected";
    ASSERT_TRUE(settles());
    const size_t pathsBefore = savedPaths(save()).size();
    const refpictures::Picture beforeNew = view();
    for (const Pixel& corner : kCorners) ASSERT_TRUE(clickInDrawing(corner));
    ASSERT_TRUE(clickInDrawing(kCorners[0]));
    ASSERT_TRUE(changesFrom(beforeNew)) << "no new object in the 3D Preview";
    const std::vector<SavedPath> paths = savedPaths(save());
    ASSERT_EQ(paths.size(), pathsBefore + 1);
    EXPECT_TRUE(paths.back().closed);
    EXPECT_EQ(paths.back().anchors.size(), 4u);
    // The program ends without asking about the edit.
    closesCleanly = false;
}

}  // namespace
