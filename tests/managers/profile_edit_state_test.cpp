// The material split gestures on real extrusion styles and bevel profiles, as the pointer makes
// them in pixels through an orthographic camera: a click splits an edge, a drag slides a split,
// a split dragged off the profile goes, and refused places change nothing. Whatever the gesture,
// each part's intervals stay ordered, consecutive, from 0 to 1 and never shorter than the least
// length.

#include "managers/profile_edit_state.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/undo_snapshots.h"
#include "objects/cameras/camera.h"
#include "tests/objects/extruded_fixtures.h"

namespace profile_edit_state_test {

// The view: 200 x 200 pixels over 80 units, centred between the mirrored perimeter (shown at
// x = -33 - x) and the hole profile.
constexpr int kViewSize = 200;
constexpr double kOrthoWidth = 80, kTargetX = -11.5, kTargetY = 10;
// Each edge runs straight up 20 units: the perimeter's at x = 0, the hole's at x = 10.
constexpr double kEdgeHeight = 20, kPerimX = 0, kHoleX = 10;

double pixelX(double displayX) {
    return (displayX - kTargetX) / kOrthoWidth * kViewSize + kViewSize / 2.0;
}
double pixelY(double displayY) {
    return (0.5 - (displayY - kTargetY) / kOrthoWidth) * kViewSize;
}

// One gesture: press at a fraction along the edge (or far off it), move through, release.
struct Gesture {
    const char* name;
    double pressT;
    double releaseT;  // < 0: released far off the profile
    std::vector<double> boundaries;  // the part's boundaries after it
};

class ProfileEditStateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        camera = new CameraX(&t.scene, "profile");
        camera->setProjection(Camera::ORTHOGRAPHIC);
        camera->setOrthoWidth(kOrthoWidth);
        camera->setAspect(1.0);
        camera->setTarget({kTargetX, kTargetY, 0});
        setSceneUndoDepth(t.scene, 20);
    }
    ObjectXStyle* makeStyle(const char* name, bool reversed, bool trackProperties, int kind) {
        const std::string perim = std::string(name) + " perim", hole = std::string(name) + " hole";
        auto* p = new ProfileI(&t.scene, perim.c_str());
        const Vector2 low{kPerimX, 0}, high{kPerimX, kEdgeHeight};
        p->getProfilePort()->setOutline(outlineOf({reversed ? polyline({high, low})
                                                            : polyline({low, high})}));
        auto* h = new ProfileI(&t.scene, hole.c_str());
        h->getProfilePort()->setOutline(outlineOf({polyline({{kHoleX, 0}, {kHoleX, kEdgeHeight}})}));
        auto* style = new ObjectXStyle(&t.scene, name);
        style->setPerimProfile(perim.c_str());
        style->setHoleProfile(hole.c_str());
        style->trackProfile = 0;
        style->trackProperties = trackProperties;
        style->setExtrusionStyle(kind);
        return style;
    }
    // The pixel of a fraction along a side's edge (fractions run upward).
    static double edgePixelX(int side) {
        return pixelX(side == ProfileEditState::kPerimeter ? -33.0 - kPerimX : kHoleX);
    }
    void gesture(ProfileEditState& state, int side, const Gesture& g) {
        const double x = edgePixelX(side);
        state.onMouseDown(x, pixelY(g.pressT * kEdgeHeight));
        const double endX = g.releaseT < 0 ? x + 60 : x;
        const double endY = pixelY((g.releaseT < 0 ? g.pressT : g.releaseT) * kEdgeHeight);
        for (int step = 1; step <= 4; ++step) {
            const double f = step / 4.0;
            state.onMouseMove(x + (endX - x) * f,
                              pixelY(g.pressT * kEdgeHeight) +
                                  (endY - pixelY(g.pressT * kEdgeHeight)) * f);
        }
        state.onMouseUp();
    }
    static std::vector<double> boundaries(const ProfilePropertyPart& part) {
        std::vector<double> out;
        for (int i = 1; i < part.intervals.count(); ++i)
            out.push_back(part.intervals[i].start);
        return out;
    }
    static void expectInvariants(const ProfilePropertyPart& part) {
        ASSERT_GT(part.intervals.count(), 0);
        EXPECT_EQ(part.intervals[0].start, 0.0);
        EXPECT_EQ(part.intervals[part.intervals.count() - 1].end, 1.0);
        for (int i = 0; i < part.intervals.count(); ++i) {
            const MtlInterval& interval = part.intervals[i];
            EXPECT_GE(interval.end - interval.start, ProfilePropertyPart::kMinIntervalLength);
            if (i > 0) {
                EXPECT_EQ(interval.start, part.intervals[i - 1].end);
            }
        }
    }

    ExtrudedScene t;
    CameraX* camera = nullptr;
};

TEST_F(ProfileEditStateTest, SplitGesturesKeepThePartitionWhole) {
    const Gesture script[] = {
        {"a click splits the edge", 0.5, 0.5, {0.5}},
        {"a second click splits again", 0.25, 0.25, {0.25, 0.5}},
        {"a split slides between its neighbours", 0.5, 0.7, {0.25, 0.7}},
        {"a click on a split takes it and leaves it", 0.7, 0.7, {0.25, 0.7}},
        {"a click at the end of the edge is refused", 0.001, 0.001, {0.25, 0.7}},
        {"a split dragged off the profile goes", 0.7, -1, {0.25}},
        {"a click splits once more", 0.5, 0.5, {0.25, 0.5}},
        {"a split dragged beyond a neighbour jumps it", 0.25, 0.8, {0.5, 0.8}},
        {"a click out of reach changes nothing", -0.8, -0.8, {0.5, 0.8}},
    };
    struct StyleCase {
        const char* name;
        bool reversed;
        bool trackProperties;
        int kind;
        int side;
    };
    const StyleCase styles[] = {
        {"Upward", false, true, ObjectXStyle::kVectorExtrusion, ProfileEditState::kPerimeter},
        {"Drawn downward", true, true, ObjectXStyle::kVectorExtrusion, ProfileEditState::kPerimeter},
        {"Own hole", false, false, ObjectXStyle::kVectorExtrusion, ProfileEditState::kHole},
        {"Lathe", false, true, ObjectXStyle::kLathe, ProfileEditState::kPerimeter},
    };
    for (const StyleCase& c : styles) {
        SCOPED_TRACE(c.name);
        ObjectXStyle* style = makeStyle(c.name, c.reversed, c.trackProperties, c.kind);
        ProfileEditState state(camera, {0, kViewSize, kViewSize, 0});
        state.setStyle(style, false);
        state.setMode(ProfileEditState::kSplitEditing);
        const bool perimeter = c.side == ProfileEditState::kPerimeter;
        ProfilePropertyPart* part = state.findMaterialInterval(perimeter, 0);
        ASSERT_NE(part, nullptr);
        for (const Gesture& g : script) {
            SCOPED_TRACE(g.name);
            gesture(state, c.side, g);
            expectInvariants(*part);
            const std::vector<double> got = boundaries(*part);
            ASSERT_EQ(got.size(), g.boundaries.size());
            for (size_t i = 0; i < got.size(); ++i)
                EXPECT_NEAR(got[i], g.boundaries[i], 0.01);
        }
        // The other side is left alone.
        ProfilePropertyPart* other = state.findMaterialInterval(!perimeter, 0);
        if (other && other != part) {
            EXPECT_EQ(other->intervals.count(), 1);
        }
    }
}

TEST_F(ProfileEditStateTest, WithoutAStyleOrInAnotherModeNothingChanges) {
    ProfileEditState state(camera, {0, kViewSize, kViewSize, 0});
    state.setMode(ProfileEditState::kSplitEditing);
    state.onMouseDown(edgePixelX(0), pixelY(10));
    EXPECT_FALSE(state.onMouseMove(edgePixelX(0), pixelY(12)));
    EXPECT_FALSE(state.onMouseUp());
    EXPECT_EQ(state.getHitInfo().key, -1);

    ObjectXStyle* style = makeStyle("Modes", false, true, ObjectXStyle::kVectorExtrusion);
    state.setStyle(style, false);
    state.setMode(ProfileEditState::kNoGestures);
    gesture(state, 0, {"a click without gestures", 0.5, 0.5, {}});
    EXPECT_EQ(style->findPerimProperty(0)->intervals.count(), 1);
    // A split is one undo step, and the gesture reports the part it changed.
    state.setMode(ProfileEditState::kSplitEditing);
    gesture(state, 0, {"a click splits", 0.5, 0.5, {}});
    EXPECT_EQ(state.getHitInfo().kind, ProfileEditState::kPerimInterval);
    int undo = 0, redo = 0;
    getSceneUndoCounts(t.scene, undo, redo);
    EXPECT_EQ(undo, 1);
    state.setMaterialIndex(-1);
    state.setMaterialIndex(1000);
    EXPECT_EQ(state.getMaterialIndex(), ProfileEditState::kNoMaterial);
}

TEST_F(ProfileEditStateTest, AReleaseOnAMarkerGivesItTheChosenMaterial) {
    // The markers hang 9.5 pixels off their point, across the edge, and take a press 8 pixels
    // below that: s is the units of a pixel.
    const double s = kOrthoWidth / kViewSize;
    struct Case {
        const char* name;
        int kind;
        double displayX, displayY;  // the press
        int markerKind;
    };
    // The perimeter's second interval (0.5 to 1) has its point at y 15 on the edge x = 0,
    // travelling up: the normal points to -x, so the marker sits at +x, shown mirrored.
    const double intervalX = -33.0 - (kPerimX + 9.5 * s), intervalY = 15 - 8 * s;
    const Case cases[] = {
        {"an interval", ObjectXStyle::kVectorExtrusion, intervalX, intervalY,
         ProfileEditState::kIntervalMarker},
        {"the front face", ObjectXStyle::kVectorExtrusion, -16.5, -9.5 * s - 8 * s,
         ProfileEditState::kFrontMarker},
        {"the back face", ObjectXStyle::kVectorExtrusion, -16.5, 100 + 9.5 * s - 8 * s,
         ProfileEditState::kBackMarker},
        {"a lathe's front face", ObjectXStyle::kLathe, -32.5, -9.5 * s - 8 * s,
         ProfileEditState::kFrontMarker},
        {"a vector style's face marker place on a lathe", ObjectXStyle::kLathe, -16.5,
         -9.5 * s - 8 * s, ProfileEditState::kNoMarker},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ObjectXStyle* style = makeStyle(("Marked " + std::to_string(n++)).c_str(), false, true,
                                        c.kind);
        style->getWorkingMaterialStack(2, 1);  // three parts to choose from
        ProfileEditState state(camera, {0, kViewSize, kViewSize, 0});
        state.setStyle(style, false);
        state.setMode(ProfileEditState::kSplitEditing);
        gesture(state, ProfileEditState::kPerimeter, {"split", 0.5, 0.5, {}});
        ASSERT_GE(state.getPartCount(), 3);
        state.setMode(ProfileEditState::kMaterialAssignment);
        state.setMaterialIndex(2);
        state.onMouseDown(pixelX(c.displayX), pixelY(c.displayY));
        EXPECT_EQ(state.getMarkerKind(), c.markerKind);
        EXPECT_TRUE(state.onMouseUp());
        const ProfilePropertyPart& part = *style->findPerimProperty(0);
        EXPECT_EQ(part.intervals[0].mtlIndex, 0);
        EXPECT_EQ(part.intervals[1].mtlIndex, c.markerKind == ProfileEditState::kIntervalMarker ? 2 : 0);
        EXPECT_EQ(style->getFrontMtlIdx(), c.markerKind == ProfileEditState::kFrontMarker ? 2 : 0);
        EXPECT_EQ(style->getBackMtlIdx(), c.markerKind == ProfileEditState::kBackMarker ? 2 : 0);
        EXPECT_EQ(part.intervals.count(), 2);
    }
}


// A view twice as wide as high maps its pixels as the camera set-up draws it: the ortho width
// across the view's width, square pixels, the target at the centre.
TEST_F(ProfileEditStateTest, AWideViewMapsPixelsAsTheCameraDrawsIt) {
    ProfileEditState state(camera, {0, 2 * kViewSize, kViewSize, 0});
    const double s = kOrthoWidth / (2 * kViewSize);
    struct Case {
        double x, y, planeX, planeY;
    };
    const Case cases[] = {
        {kViewSize, kViewSize / 2.0, kTargetX, kTargetY},
        {0, kViewSize / 2.0, kTargetX - kOrthoWidth / 2, kTargetY},
        {2 * kViewSize, 0, kTargetX + kOrthoWidth / 2, kTargetY + kViewSize / 2.0 * s},
        {kViewSize, kViewSize, kTargetX, kTargetY - kViewSize / 2.0 * s},
    };
    for (const Case& c : cases) {
        const Vector2 p = state.pixelToProfile(c.x, c.y);
        EXPECT_NEAR(p[0], c.planeX, 1e-9) << c.x << ", " << c.y;
        EXPECT_NEAR(p[1], c.planeY, 1e-9) << c.x << ", " << c.y;
    }
}

TEST_F(ProfileEditStateTest, TheViewReadsTheTakenSplitAndTheCarriedMaterialFromTheGesture) {
    ObjectXStyle* style = makeStyle("Drawn", false, true, ObjectXStyle::kVectorExtrusion);
    ProfileEditState state(camera, {0, kViewSize, kViewSize, 0});
    state.setStyle(style, false);
    state.setMode(ProfileEditState::kSplitEditing);
    gesture(state, ProfileEditState::kPerimeter, {"a click splits the edge", 0.5, 0.5, {0.5}});
    ProfileViewState view = state.viewState(false);
    EXPECT_EQ(view.style, style);
    EXPECT_EQ(view.layout, ProfileViewLayout::materialSplits);
    EXPECT_EQ(view.flags, ProfileViewState::kShowIntervals);
    // The edge's anchors lie at its two ends.
    ASSERT_EQ(view.perimBreaks.size(), 1u);
    ASSERT_EQ(view.perimBreaks[0].size(), 2u);
    EXPECT_NEAR(view.perimBreaks[0][0], 0.0, 1e-9);
    EXPECT_NEAR(view.perimBreaks[0][1], 1.0, 1e-9);

    // The split taken and half way to 0.7: its arrow at the edge (as drawn), pointing across it.
    const double x = edgePixelX(ProfileEditState::kPerimeter);
    state.onMouseDown(x, pixelY(0.5 * kEdgeHeight));
    state.onMouseMove(x, pixelY(0.6 * kEdgeHeight));
    state.onMouseMove(x, pixelY(0.7 * kEdgeHeight));
    view = state.viewState(true);
    EXPECT_EQ(view.flags, ProfileViewState::kShowAnchors | ProfileViewState::kShowIntervals |
                              ProfileViewState::kDraggingIntervalEnd);
    EXPECT_EQ(view.side, ProfileViewState::kPerimeter);
    EXPECT_EQ(view.contour, 0);
    EXPECT_EQ(view.interval, 1);
    EXPECT_NEAR(view.dragFraction, 0.7, 0.01);
    EXPECT_NEAR(view.cursor[0], -33.0 - kPerimX, 1e-6);
    EXPECT_NEAR(view.cursor[1], 0.7 * kEdgeHeight, 0.3);
    EXPECT_NEAR(std::fabs(view.dragDirection[0]), 1.0, 1e-6);
    EXPECT_NEAR(view.dragDirection[1], 0.0, 1e-6);
    state.onMouseUp();
    EXPECT_EQ(state.viewState(true).flags & ProfileViewState::kDraggingIntervalEnd, 0);

    // A material carried to a marker follows the pointer itself.
    state.setMode(ProfileEditState::kMaterialAssignment);
    state.setMaterialIndex(0);
    state.onMouseDown(pixelX(-10), pixelY(40));
    view = state.viewState(false);
    EXPECT_NE(view.flags & ProfileViewState::kDraggingMaterial, 0);
    EXPECT_EQ(view.draggedMaterial, 0);
    EXPECT_NEAR(view.cursor[0], -10, 1e-6);
    EXPECT_NEAR(view.cursor[1], 40, 1e-6);
    state.onMouseUp();
    EXPECT_EQ(state.viewState(false).flags & ProfileViewState::kDraggingMaterial, 0);
}

}  // namespace profile_edit_state_test
