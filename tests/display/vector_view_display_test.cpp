// The vector drawing view of the Object Drawing frame in the program on the X display, driven
// with xdotool: a character picked in the 3D Preview shows its outline there; a click on a path
// selects it, a Shift-click on an anchor adds that point, Delete removes it from the outline and
// one Ctrl+Z brings it back. The outline's points are read back from the project the program
// saves (Ctrl+S); what the view shows is found in its picture by the colours it draws with.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/views/orvik_scene_view_vector_drawing.h"
#include "tests/display/drawing_view_fixture.h"
#include "tests/display/saved_profiles.h"
#include "tests/display/title_view_fixture.h"

namespace {

using drawingview::kDrawingTabX;
using drawingview::kDrawingTabY;
using drawingview::kVectorHeight;
using drawingview::kVectorLeft;
using drawingview::kVectorTop;
using drawingview::kVectorWidth;
using drawingview::Pixel;
using savedprofiles::profileAnchors;
using savedprofiles::profilePoints;
using titleview::kDoubleClickMicroseconds;

using Rgb = platform::Rgb;

Rgb colourAt(const refpictures::Picture& p, int x, int y) {
    const size_t at = 4 * (size_t(y) * size_t(p.width) + size_t(x));
    return {p.rgba[at], p.rgba[at + 1], p.rgba[at + 2]};
}

int countColour(const refpictures::Picture& p, Rgb colour) {
    int n = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) n += colourAt(p, x, y) == colour;
    return n;
}

// The centres of the anchors the view draws unselected: a filled square of the fill colour with
// a rim of the anchor colour, the look's radius out.
std::vector<Pixel> hollowAnchors(const refpictures::Picture& p, const VectorViewLook& look) {
    std::vector<Pixel> out;
    const int r = look.pointRadius;
    for (int y = r; y + r < p.height; ++y) {
        for (int x = r; x + r < p.width; ++x) {
            bool square = colourAt(p, x, y) == look.anchorFill;
            for (int d = -r + 1; square && d <= r - 1; ++d) {
                square = colourAt(p, x + d, y - r + 1) == look.anchorFill &&
                         colourAt(p, x + d, y + r - 1) == look.anchorFill &&
                         colourAt(p, x + d, y - r) == look.anchor &&
                         colourAt(p, x + d, y + r) == look.anchor;
            }
            if (square) out.push_back({x, y});
        }
    }
    return out;
}

// A pixel of a drawn path at least `clear` pixels from every anchor.
Pixel pathPixelAwayFrom(const refpictures::Picture& p, const std::vector<Pixel>& anchors,
                        Rgb path, int clear) {
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            if (!(colourAt(p, x, y) == path)) continue;
            bool away = true;
            for (const Pixel& a : anchors)
                away = away && std::hypot(a.x - x, a.y - y) >= clear;
            if (away) return {x, y};
        }
    }
    return {};
}


// The face a character object names in a saved project.
std::string faceOf(const std::string& project, const std::string& object) {
    std::istringstream lines(project);
    std::string line;
    bool inObject = false;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string keyword;
        words >> keyword;
        if (keyword == "name") inObject = line.find("\"" + object + "\"") != std::string::npos;
        if (inObject && keyword == "face") {
            const size_t open = line.find('"'), close = line.rfind('"');
            return open < close ? line.substr(open + 1, close - open - 1) : "";
        }
    }
    return "";
}

struct Extent {
    double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
    template <typename X, typename Y>
    void add(X x, Y y) {
        minX = std::min(minX, double(x));
        maxX = std::max(maxX, double(x));
        minY = std::min(minY, double(y));
        maxY = std::max(maxY, double(y));
    }
    double width() const { return maxX - minX; }
    double height() const { return maxY - minY; }
};

// The centres of the selection frame's handle squares: solid red, 7 pixels across.
std::vector<Pixel> frameHandles(const refpictures::Picture& p) {
    const Rgb red{255, 0, 0};
    std::vector<Pixel> out;
    const int r = 3;
    for (int y = r; y + r < p.height; ++y)
        for (int x = r; x + r < p.width; ++x) {
            bool square = true;
            for (int dy = -r; square && dy <= r; ++dy)
                for (int dx = -r; square && dx <= r; ++dx) square = colourAt(p, x + dx, y + dy) == red;
            if (square) out.push_back({x, y});
        }
    return out;
}

class VectorViewDisplayTest : public titleview::TitleViewDisplayTest {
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
        return programtest::removedThenWritten(project, [] {
            return displaytest::xdo({"key", "ctrl+s"});
        });
    }
    bool clickInDrawing(const Pixel& p, bool shift) {
        std::vector<std::string> args{"mousemove", "--window", std::to_string(frame),
                                      std::to_string(kVectorLeft + p.x),
                                      std::to_string(kVectorTop + p.y)};
        if (shift) args.insert(args.end(), {"keydown", "shift"});
        args.insert(args.end(), {"click", "1"});
        if (shift) args.insert(args.end(), {"keyup", "shift"});
        return displaytest::xdo(args);
    }
    // A press at from, the pointer taken to from + (dx, dy) in ten steps, and the release.
    bool dragInDrawing(const Pixel& from, int dx, int dy) {
        return drawingview::dragInFrame(frame, kVectorLeft + from.x, kVectorTop + from.y, dx, dy);
    }
    // The R picked in the 3D Preview and the Object Drawing tab opened on its outline.
    void openDrawing(std::vector<Pixel>& anchors) {
        ASSERT_TRUE(showsTitle("title-view"));
        const refpictures::Picture unselected = view();
        ASSERT_TRUE(clickAt(titleview::kCharacterX, titleview::kCharacterY));
        ASSERT_TRUE(changesFrom(unselected)) << "the click did not pick the character";
        ASSERT_TRUE(clickAt(kDrawingTabX, kDrawingTabY));
        ASSERT_TRUE(waitForDrawing([&](const refpictures::Picture& p) {
            anchors = hollowAnchors(p, look);
            return anchors.size() >= 4;
        })) << "the Object Drawing frame shows no outline with its anchors";
    }
    bool waitForDrawing(const std::function<bool(const refpictures::Picture&)>& shows) {
        return programtest::programWaitFor([&] { return shows(drawing()); }, 5000);
    }

    std::string project;
    const VectorViewLook look{};
};

TEST_F(VectorViewDisplayTest, AClickSelectsAPathShiftClickAddsAPointDeleteRemovesItAndUndoBringsItBack) {
    ASSERT_TRUE(showsTitle("title-view"));
    // The R picked in the 3D Preview; the Object Drawing tab shows its outline.
    const refpictures::Picture unselected = view();
    ASSERT_TRUE(clickAt(titleview::kCharacterX, titleview::kCharacterY));
    ASSERT_TRUE(changesFrom(unselected)) << "the click did not pick the character";
    ASSERT_TRUE(clickAt(kDrawingTabX, kDrawingTabY));
    std::vector<Pixel> anchors;
    ASSERT_TRUE(waitForDrawing([&](const refpictures::Picture& p) {
        anchors = hollowAnchors(p, look);
        return anchors.size() >= 4;
    })) << "the Object Drawing frame shows no outline with its anchors";
    const std::string original = save();
    const std::string face = faceOf(original, "Char4");
    ASSERT_FALSE(face.empty()) << "the saved project names no face for the R";
    const std::vector<std::string> points = profilePoints(original, face);
    ASSERT_GE(points.size(), anchors.size());

    // A click on a path away from its anchors selects that path: it turns the selection colour.
    const refpictures::Picture before = drawing();
    const Pixel onPath = pathPixelAwayFrom(before, anchors, look.path, 10);
    ASSERT_GE(onPath.x, 0) << "no stretch of path away from the anchors";
    usleep(kDoubleClickMicroseconds);
    ASSERT_TRUE(clickInDrawing(onPath, false));
    ASSERT_TRUE(waitForDrawing([&](const refpictures::Picture& p) {
        return countColour(p, look.selectedPath) > 20;
    })) << "the click selected no path";
    EXPECT_EQ(countColour(drawing(), look.selectedAnchor), 0) << "no point is selected yet";

    // Shift-click on an anchor adds that point: its square fills with the selection colour.
    const Pixel anchor = anchors.front();
    usleep(kDoubleClickMicroseconds);
    ASSERT_TRUE(clickInDrawing(anchor, true));
    ASSERT_TRUE(waitForDrawing([&](const refpictures::Picture& p) {
        return colourAt(p, anchor.x, anchor.y) == look.selectedAnchor;
    })) << "Shift-click did not add the anchor";
    EXPECT_TRUE(refpictures::matchesReferenceFile(
        drawing(), titleview::kSceneViewReferences + "/vector-view-selected.png",
        "vector-view-selected", titleview::kSceneViewTolerance, titleview::sceneViewScreenshots()));
    // Selection is no edit: the outline saved is the outline read.
    EXPECT_EQ(profilePoints(save(), face), points);

    // Delete takes the point out of the drawing; one Ctrl+Z brings it back, and the outline saved
    // then is the outline read, exactly. (The undo goes before any save: a save ends the edit's
    // undo step.)
    const auto showsAnchor = [&](const refpictures::Picture& p) {
        const Rgb centre = colourAt(p, anchor.x, anchor.y);
        return centre == look.selectedAnchor || centre == look.anchorFill;
    };
    ASSERT_TRUE(displaytest::xdo({"key", "Delete"}));
    ASSERT_TRUE(waitForDrawing([&](const refpictures::Picture& p) { return !showsAnchor(p); }))
        << "Delete did not take the point";
    ASSERT_TRUE(displaytest::xdo({"key", "ctrl+z"}));
    EXPECT_TRUE(waitForDrawing(showsAnchor)) << "Ctrl+Z did not bring the point back";
    EXPECT_EQ(profilePoints(save(), face), points);

    // Delete again, and the saved outline has lost the point (with the handles of its segments,
    // where it has any), keeping the rest in order.
    // (The undo gave the point back selected, as it was.)
    ASSERT_EQ(colourAt(drawing(), anchor.x, anchor.y), look.selectedAnchor);
    ASSERT_TRUE(displaytest::xdo({"key", "Delete"}));
    ASSERT_TRUE(waitForDrawing([&](const refpictures::Picture& p) { return !showsAnchor(p); }));
    const std::vector<std::string> deleted = profilePoints(save(), face);
    ASSERT_LT(deleted.size(), points.size());
    size_t kept = 0;
    for (const std::string& p : points) kept += kept < deleted.size() && deleted[kept] == p;
    EXPECT_EQ(kept, deleted.size()) << "the points left are not the outline's in order";
    // The program ends without asking about the edit.
    closesCleanly = false;
}

TEST_F(VectorViewDisplayTest, DraggingAnAnchorMovesItAloneAndScalingTheFrameByItsCornerEachUndoInOneStep) {
    std::vector<Pixel> anchors;
    openDrawing(anchors);
    if (HasFatalFailure()) return;
    const std::string original = save();
    const std::string face = faceOf(original, "Char4");
    ASSERT_FALSE(face.empty());
    const std::vector<std::string> points = profilePoints(original, face);
    const std::vector<std::pair<double, double>> worldAnchors = profileAnchors(original, face);
    ASSERT_GE(worldAnchors.size(), 4u);
    // Outline units per pixel, from the spread of the anchors in the outline and on the screen.
    Extent world, screen;
    for (const auto& a : worldAnchors) world.add(a.first, a.second);
    for (const Pixel& a : anchors) screen.add(a.x, a.y);
    ASSERT_GT(screen.width(), 50);
    const double unitsPerPixel = world.width() / screen.width();

    // The leftmost anchor dragged 50 pixels to the right and one Ctrl+Z: the outline saved is
    // the outline read, exactly. (The undo goes before any save: a save ends the undo step.)
    Pixel anchor = anchors.front();
    for (const Pixel& a : anchors)
        if (a.x < anchor.x) anchor = a;
    const auto anchorDrawnAt = [&](int x, int y) {
        return [this, x, y](const refpictures::Picture& p) {
            return colourAt(p, x, y) == look.selectedAnchor;
        };
    };
    usleep(kDoubleClickMicroseconds);
    ASSERT_TRUE(dragInDrawing(anchor, 50, 0));
    ASSERT_TRUE(waitForDrawing(anchorDrawnAt(anchor.x + 50, anchor.y)))
        << "the anchor is not drawn where it was dragged";
    ASSERT_TRUE(displaytest::xdo({"key", "ctrl+z"}));
    ASSERT_TRUE(waitForDrawing(anchorDrawnAt(anchor.x, anchor.y))) << "Ctrl+Z did not take the drag back";
    EXPECT_EQ(profilePoints(save(), face), points);

    // The same drag again, saved: that anchor (with the handles that follow it) moved by 50
    // pixels' worth of outline along x, every other point stayed.
    usleep(kDoubleClickMicroseconds);
    ASSERT_TRUE(dragInDrawing(anchor, 50, 0));
    ASSERT_TRUE(waitForDrawing(anchorDrawnAt(anchor.x + 50, anchor.y)));
    const std::vector<std::string> dragged = profilePoints(save(), face);
    ASSERT_EQ(dragged.size(), points.size());
    const std::vector<std::pair<double, double>> movedAnchors =
        profileAnchors(TestFolders::readFile(project), face);
    ASSERT_EQ(movedAnchors.size(), worldAnchors.size());
    int changedAnchors = 0;
    for (size_t i = 0; i < worldAnchors.size(); ++i) {
        const double dx = movedAnchors[i].first - worldAnchors[i].first;
        const double dy = movedAnchors[i].second - worldAnchors[i].second;
        if (dx == 0 && dy == 0) continue;
        ++changedAnchors;
        EXPECT_NEAR(dx / unitsPerPixel, 50.0, 0.5) << "anchor " << i;
        EXPECT_EQ(dy, 0.0) << "anchor " << i;
    }
    // One anchor, or two where two curves meet at it.
    EXPECT_GE(changedAnchors, 1);
    EXPECT_LE(changedAnchors, 2);
    int changedPoints = 0;
    for (size_t i = 0; i < points.size(); ++i) changedPoints += dragged[i] != points[i];
    EXPECT_LE(changedPoints, 4) << "more than the anchor and its handles moved";
    anchor.x += 50;

    // Object level: a click on the outline frames it; its top right handle dragged out by
    // (40, -20) pixels scales the outline by the frame's own proportions, about the opposite
    // corner.
    // V from the point Arrow steps to whole outlines.
    ASSERT_TRUE(displaytest::xdo({"key", "v"}));
    usleep(kDoubleClickMicroseconds);
    ASSERT_TRUE(clickInDrawing(anchor, false));
    std::vector<Pixel> handles;
    ASSERT_TRUE(waitForDrawing([&](const refpictures::Picture& p) {
        handles = frameHandles(p);
        return handles.size() == 8;
    })) << "no frame with eight handles around the outline";
    EXPECT_TRUE(refpictures::matchesReferenceFile(
        drawing(), titleview::kSceneViewReferences + "/vector-view-framed.png",
        "vector-view-framed", titleview::kSceneViewTolerance, titleview::sceneViewScreenshots()));
    Extent box;
    for (const Pixel& h : handles) box.add(h.x, h.y);
    const Pixel topRight{int(box.maxX), int(box.minY)};
    const std::vector<std::pair<double, double>> beforeScale =
        profileAnchors(TestFolders::readFile(project), face);
    const auto grownBy = [&](int dx) {
        return [&box, dx](const refpictures::Picture& p) {
            const std::vector<Pixel> now = frameHandles(p);
            Extent seen;
            for (const Pixel& h : now) seen.add(h.x, h.y);
            return now.size() == 8 && std::abs(seen.maxX - (box.maxX + dx)) <= 2;
        };
    };
    // The first scaling is taken back by one Ctrl+Z, exactly.
    usleep(kDoubleClickMicroseconds);
    ASSERT_TRUE(dragInDrawing(topRight, 40, -20));
    ASSERT_TRUE(waitForDrawing(grownBy(40))) << "the frame did not grow with the drag";
    EXPECT_TRUE(refpictures::matchesReferenceFile(
        drawing(), titleview::kSceneViewReferences + "/vector-view-scaled.png",
        "vector-view-scaled", titleview::kSceneViewTolerance, titleview::sceneViewScreenshots()));
    ASSERT_TRUE(displaytest::xdo({"key", "ctrl+z"}));
    ASSERT_TRUE(waitForDrawing(grownBy(0))) << "Ctrl+Z did not take the scaling back";
    EXPECT_EQ(profilePoints(save(), face), dragged);

    // The second is saved: the outline grew by the frame's proportions about the opposite corner.
    usleep(kDoubleClickMicroseconds);
    ASSERT_TRUE(dragInDrawing(topRight, 40, -20));
    ASSERT_TRUE(waitForDrawing(grownBy(40)));
    const std::vector<std::string> scaled = profilePoints(save(), face);
    const std::vector<std::pair<double, double>> scaledAnchors =
        profileAnchors(TestFolders::readFile(project), face);
    ASSERT_EQ(scaledAnchors.size(), beforeScale.size());
    Extent a, b;
    for (const auto& p : beforeScale) a.add(p.first, p.second);
    for (const auto& p : scaledAnchors) b.add(p.first, p.second);
    EXPECT_NE(scaled, dragged);
    EXPECT_NEAR(b.width() / a.width(), (box.width() + 40) / box.width(), 0.02);
    EXPECT_NEAR(b.height() / a.height(), (box.height() + 20) / box.height(), 0.02);
    EXPECT_NEAR(b.minX, a.minX, unitsPerPixel * 2) << "the left side stays";
    EXPECT_NEAR(b.minY, a.minY, unitsPerPixel * 2) << "the bottom stays";
    closesCleanly = false;
}

TEST_F(VectorViewDisplayTest, UndoAndRedoOfAFrameScaleShowTheFrameAndThe3DPreviewOfTheirStateAtOnce) {
    std::vector<Pixel> anchors;
    openDrawing(anchors);
    if (HasFatalFailure()) return;
    // Object level (the drawing takes the keys once clicked): a click on the outline frames it.
    ASSERT_TRUE(clickInDrawing(anchors.front(), false));
    // V from the point Arrow steps to whole outlines.
    ASSERT_TRUE(displaytest::xdo({"key", "v"}));
    usleep(kDoubleClickMicroseconds);
    ASSERT_TRUE(clickInDrawing(anchors.front(), false));
    std::vector<Pixel> handles;
    ASSERT_TRUE(waitForDrawing([&](const refpictures::Picture& p) {
        handles = frameHandles(p);
        return handles.size() == 8;
    })) << "no frame with eight handles around the outline";
    Extent box;
    for (const Pixel& h : handles) box.add(h.x, h.y);
    const refpictures::Picture drawnBefore = drawing(), previewBefore = view();

    // The character widened by the frame's right side.
    usleep(kDoubleClickMicroseconds);
    ASSERT_TRUE(dragInDrawing({int(box.maxX), int((box.minY + box.maxY) / 2)}, 40, 0));
    ASSERT_TRUE(changesFrom(previewBefore)) << "the 3D Preview does not show the wider character";
    const auto drawingShows = [&](const refpictures::Picture& want) {
        return waitForDrawing([&](const refpictures::Picture& p) {
            return titleview::differingPixels(p, want) <= titleview::kSceneViewChangedPixels;
        });
    };
    ASSERT_GT(titleview::differingPixels(drawing(), drawnBefore), titleview::kSceneViewChangedPixels)
        << "the drag changed nothing in the drawing";
    const refpictures::Picture drawnScaled = drawing(), previewScaled = view();

    // Each step shows its whole state with no other input: the outline, the frame around it and
    // the character in the 3D Preview.
    ASSERT_TRUE(displaytest::xdo({"key", "ctrl+z"}));
    EXPECT_TRUE(drawingShows(drawnBefore)) << "the drawing after Ctrl+Z is not the one before the drag";
    EXPECT_TRUE(returnsTo(previewBefore)) << "the 3D Preview after Ctrl+Z still shows the drag";
    ASSERT_TRUE(displaytest::xdo({"key", "ctrl+y"}));
    EXPECT_TRUE(drawingShows(drawnScaled)) << "the drawing after Ctrl+Y is not the scaled one";
    EXPECT_TRUE(returnsTo(previewScaled)) << "the 3D Preview after Ctrl+Y is not the scaled one";
    closesCleanly = false;
}

std::vector<std::string> slice(const std::vector<std::string>& lines, size_t from, size_t count) {
    if (from + count > lines.size()) return {};
    return {lines.begin() + long(from), lines.begin() + long(from + count)};
}

TEST_F(VectorViewDisplayTest, AnAltDragOfTheFrameLeavesACopyAndDuplicateRepeatsTheMove) {
    std::vector<Pixel> anchors;
    openDrawing(anchors);
    if (HasFatalFailure()) return;
    const std::string original = save();
    const std::string face = faceOf(original, "Char4");
    ASSERT_FALSE(face.empty());
    const std::vector<std::string> points = profilePoints(original, face);
    const size_t n = points.size();
    ASSERT_GT(n, 0u);

    // Object level (the key goes to the drawing once a click there gave it the focus): a click
    // on the outline frames it.
    usleep(kDoubleClickMicroseconds);
    ASSERT_TRUE(clickInDrawing(anchors.front(), false));
    // V from the point Arrow steps to whole outlines.
    ASSERT_TRUE(displaytest::xdo({"key", "v"}));
    usleep(kDoubleClickMicroseconds);
    ASSERT_TRUE(clickInDrawing(anchors.front(), false));
    std::vector<Pixel> handles;
    ASSERT_TRUE(waitForDrawing([&](const refpictures::Picture& p) {
        handles = frameHandles(p);
        return handles.size() == 8;
    })) << "no frame with eight handles around the outline";
    Extent box;
    for (const Pixel& h : handles) box.add(h.x, h.y);
    // Inside the frame, away from the pivot at its centre.
    const Pixel inside{int(box.minX + box.width() / 4), int(box.minY + box.height() / 4)};
    // The frame goes round the original and its copy: it reaches dx further to the right.
    const auto reaches = [&](int dx) {
        return [&box, dx](const refpictures::Picture& p) {
            const std::vector<Pixel> now = frameHandles(p);
            Extent seen;
            for (const Pixel& h : now) seen.add(h.x, h.y);
            return now.size() == 8 && std::abs(seen.maxX - (box.maxX + dx)) <= 2 &&
                   std::abs(seen.minX - box.minX) <= 2;
        };
    };
    const auto altDrag = [&] {
        usleep(kDoubleClickMicroseconds);
        if (!displaytest::xdo({"keydown", "alt"})) return false;
        const bool dragged = dragInDrawing(inside, 40, 0);
        return displaytest::xdo({"keyup", "alt"}) && dragged;
    };

    // The first Alt drag is taken back by one Ctrl+Z, exactly.
    ASSERT_TRUE(altDrag());
    ASSERT_TRUE(waitForDrawing(reaches(40))) << "the Alt drag left no copy behind";
    ASSERT_TRUE(displaytest::xdo({"key", "ctrl+z"}));
    ASSERT_TRUE(waitForDrawing(reaches(0))) << "Ctrl+Z did not take the Alt drag back";
    EXPECT_EQ(profilePoints(save(), face), points);

    // The second is saved: the outline moved, and a copy of it stayed where it was.
    ASSERT_TRUE(altDrag());
    ASSERT_TRUE(waitForDrawing(reaches(40)));
    const std::vector<std::string> once = profilePoints(save(), face);
    ASSERT_EQ(once.size(), 2 * n);
    EXPECT_NE(slice(once, 0, n), points) << "the original moved";
    EXPECT_EQ(slice(once, n, n), points) << "the copy stayed";

    // Ctrl+D repeats the move: the moved outline leaves a copy where it is and moves on.
    ASSERT_TRUE(displaytest::xdo({"key", "ctrl+d"}));
    ASSERT_TRUE(waitForDrawing(reaches(80))) << "Duplicate did not repeat the move";
    const std::vector<std::string> twice = profilePoints(save(), face);
    ASSERT_EQ(twice.size(), 3 * n);
    EXPECT_EQ(slice(twice, n, n), points);
    EXPECT_EQ(slice(twice, 2 * n, n), slice(once, 0, n)) << "the new copy is where the move left";
    EXPECT_NE(slice(twice, 0, n), slice(once, 0, n));
    closesCleanly = false;
}

}  // namespace

