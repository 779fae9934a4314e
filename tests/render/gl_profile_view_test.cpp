// The bevel profile views drawn into a small frame and read back: a style's perimeter and hole
// profiles where each layout puts them, the material interval marks, a hole that follows the
// perimeter drawn faint, the vertical range of lathes, a perspective camera, and the editor's
// band grid; each against its reference picture where the whole picture matters, and each
// leaving the GL state as it found it.

// The fixture comes first: it asks the OpenGL headers for the entry-point prototypes.
#include "tests/render/render_gl_fixture.h"

#include "render/gl/gl_profile_edit_grid.h"
#include "render/gl/gl_profile_view.h"

#include <memory>
#include <string>

#include "objects/cameras/camera.h"
#include "profiles/profile_property.h"
#include "render/gl/gl_shared_textures.h"
#include "render/render_setups.h"
#include "render/view_render_params.h"
#include "tests/objects/extruded_fixtures.h"
#include "tests/render/gl_frame_target.h"
#include "tests/render/gl_state_snapshot.h"
#include "tests/render/made_up_label_font.h"
#include "tests/render/reference_images.h"
#include "tests/support/gl_driver_pin.h"

namespace {

[[maybe_unused]] auto* const kGLProfileViewDriverPin =
    ::testing::AddGlobalTestEnvironment(new test_support::GLDriverPin);

const ColorF kProfileRed{1, 0, 0, 1};

// A view wider than high, one unit a pixel: x from -100 to 60, y from -10 to 110.
class GLProfileView : public RenderGL {
  protected:
    static constexpr int kWidth = 160, kHeight = 120;
    static constexpr double kCentreX = -20, kCentreY = 50, kOrthoWidth = 160;
    void SetUp() override {
        RenderGL::SetUp();
        useContext2();
        resources[kHudFontResource] = labelfont::madeUpFont();
        target = std::make_unique<GLFrameTarget>(kWidth, kHeight);
        ASSERT_TRUE(target->isComplete());
        camera = new CameraX(&t.scene, "profile_cam");
        camera->setMode(Camera::LOOKAT);
        camera->setProjection(Camera::ORTHOGRAPHIC);
        camera->setOrthoWidth(kOrthoWidth);
        camera->setEye({kCentreX, kCentreY, 1000});
        camera->setTarget({kCentreX, kCentreY, 0});
        camera->setDistance(1000);
        camera->setAspect(double(kWidth) / kHeight);
        render_setups::setupProfileViewerParams(params, kWidth, kHeight);
        params.displayColors[1] = kProfileRed;
        // The perimeter's bevel runs 12 in, the hole's 6.
        auto* perimeter = new ProfileI(&t.scene, "perim bevel");
        perimeter->getProfilePort()->setOutline(
            outlineOf({polyline({{0, 0}, {12, 6}, {12, 94}, {0, 100}})}));
        auto* hole = new ProfileI(&t.scene, "hole bevel");
        hole->getProfilePort()->setOutline(
            outlineOf({polyline({{0, 0}, {6, 12}, {6, 88}, {0, 100}})}));
        style = new ObjectXStyle(&t.scene, "bevelled");
        style->setTrackProfile(false);
        style->setPerimProfile("perim bevel");
        style->setHoleProfile("hole bevel");
        style->setTrackProperties(false);
        state.style = style;
    }
    void TearDown() override {
        target.reset();
        RenderGL::TearDown();
    }
    void draw() {
        setUnusualGLState();
        const GLStateSnapshot before = GLStateSnapshot::take();
        EXPECT_EQ(drawProfileView(&t.scene, params, *camera, nullptr, &state), 0);
        EXPECT_TRUE(sameGLState(before, GLStateSnapshot::take()));
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
    // The pixel showing a view point (row 0 at the bottom).
    std::array<float, 4> at(double x, double y) const {
        return target->pixel(int(x + 100), int(y + 10));
    }
    // A line through the point lights the pixel on either side of a pixel edge.
    bool redAt(double x, double y, float level) const {
        for (double dx : {-1.0, 0.0}) {
            const std::array<float, 4> p = at(x + dx, y);
            if (std::abs(p[0] - level) < 0.1f && p[1] < 0.1f && p[2] < 0.1f) return true;
        }
        return false;
    }

    ExtrudedScene t;
    std::unique_ptr<GLFrameTarget> target;
    Camera* camera = nullptr;
    ViewRenderParams params;
    ObjectXStyle* style = nullptr;
    ProfileViewState state;
};

TEST_F(GLProfileView, EachLayoutPutsTheProfilesWhereItsPlacementSays) {
    struct Case {
        ProfileViewLayout layout;
        double perimeterX, holeX;  // where the straight middle runs of the bevels show
    };
    const Case cases[] = {
        {ProfileViewLayout::materialSplits, -33 - 12, 6},
        {ProfileViewLayout::bandEditor, -20 - 12, 20 + 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.layout));
        state.layout = c.layout;
        draw();
        EXPECT_TRUE(redAt(c.perimeterX, 50, 1.0f));
        EXPECT_TRUE(redAt(c.holeX, 50, 1.0f));
        // Each side's transform and its inverse agree.
        for (int side : {ProfileViewState::kPerimeter, ProfileViewState::kHole})
            EXPECT_DOUBLE_EQ(profileLocalX(c.layout, side, profileDisplayX(c.layout, side, 7.5)),
                             7.5);
    }
    // Drawn as the camera set-up projects it: square pixels of W / output width.
    EXPECT_DOUBLE_EQ(params.orthoPixelSize, kOrthoWidth / kWidth);
    EXPECT_DOUBLE_EQ(params.orthoBottom, kCentreY - kHeight / 2.0);
}

TEST_F(GLProfileView, AHoleThatFollowsThePerimeterIsDrawnFaintAndStippled) {
    style->setTrackProfile(true);
    draw();
    // The hole is the perimeter's bevel now, 12 in, at half the profile colour and with gaps.
    int half = 0, gaps = 0;
    for (int y = 20; y < 80; ++y) {
        if (redAt(12, y, 0.5f))
            ++half;
        else if (at(11, y)[1] > 0.9f && at(12, y)[1] > 0.9f)
            ++gaps;
    }
    EXPECT_GT(half, 15);
    EXPECT_GT(gaps, 15);
    EXPECT_TRUE(redAt(-45, 50, 1.0f));
}

TEST_F(GLProfileView, IntervalMarksAndAnchorsMatchTheReference) {
    MtlIntervalArray intervals;
    intervals.append(MtlInterval(0, 0.4, 1));
    intervals.append(MtlInterval(0.4, 1, 2));
    style->setPerimProperty(0, intervals);
    state.flags = ProfileViewState::kShowAnchors | ProfileViewState::kShowIntervals;
    draw();
    // An anchor of the perimeter's bevel in the anchors' blue, at (-33 - 12, 94).
    const std::array<float, 4> anchor = at(-46, 94);
    EXPECT_LT(anchor[0], 0.1f);
    EXPECT_GT(anchor[2], 0.9f);
    EXPECT_TRUE(rendertest::matchesReference(target->picture(), "profile_view_splits", 3, 8));
}

TEST_F(GLProfileView, TheEditorLayoutDrawsOverTheBandGridAndMatchesTheReference) {
    state.layout = ProfileViewLayout::bandEditor;
    state.flags = ProfileViewState::kShowAnchors;
    params.orthoGridSpacing = 20;
    draw();
    EXPECT_TRUE(rendertest::matchesReference(target->picture(), "profile_view_band", 3, 8));
}

TEST_F(GLProfileView, WithoutAStyleOrThroughAPerspectiveCameraOnlyWhatCanBeDrawnIs) {
    // No style: the frame alone, the view's clear colour everywhere.
    state.style = nullptr;
    draw();
    EXPECT_FALSE(redAt(-45, 50, 1.0f));
    // A perspective camera leaves the ortho rectangle at 0 and still draws the profiles.
    state.style = style;
    camera->setProjection(Camera::PERSPECTIVE);
    draw();
    EXPECT_EQ(params.orthoPixelSize, 0);
    EXPECT_EQ(params.orthoLeft, 0);
    EXPECT_EQ(params.orthoTop, 0);
}

TEST(ProfileVerticalRange, OrdinaryStylesShowFrontToBackAndLathesTheirEndsWidened) {
    ExtrudedScene t;
    auto* open = new ProfileI(&t.scene, "open");
    open->getProfilePort()->setOutline(outlineOf({polyline({{5, 10.7}, {30, 40}, {5, 80.2}})}));
    auto* closed = new ProfileI(&t.scene, "closed");
    closed->getProfilePort()->setOutline(
        outlineOf({polyline({{0, 20.5}, {10, 20.5}, {10, 60.9}, {0, 60.9}}, true)}));
    struct Case {
        const char* profile;
        int kind;
        double minimum, maximum;
    };
    const Case cases[] = {
        {"open", ObjectXStyle::kVectorExtrusion, 0, 100},
        // Open ends at 10.7 and 80.2, truncated, then 25 each way.
        {"open", ObjectXStyle::kLathe, 10 - 25, 80 + 25},
        // No open outline: the bounds, truncated.
        {"closed", ObjectXStyle::kLathe, 20 - 25, 60 + 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profile);
        auto* style =
            new ObjectXStyle(&t.scene, (std::string(c.profile) + std::to_string(c.kind)).c_str());
        style->setPerimProfile(c.profile);
        style->setExtrusionStyle(c.kind);
        double lo = -1, hi = -1;
        profileVerticalRange(*style, lo, hi);
        EXPECT_DOUBLE_EQ(lo, c.minimum);
        EXPECT_DOUBLE_EQ(hi, c.maximum);
    }
}

// The band grid alone, over the same view, drawn after the frame set-up.
class GLProfileEditGrid : public GLProfileView {
  protected:
    void drawGrid() {
        state.style = nullptr;
        EXPECT_EQ(drawProfileView(&t.scene, params, *camera, nullptr, &state), 0);
        ViewRenderParams band = params;
        band.showSecondProfile = 1;
        band.profileOutlineFlag = 1;
        band.displayColors[15] = {0, 0, 1, 1};
        band.displayColors[16] = {0, 0.6f, 0, 1};
        band.orthoGridValue = 1;
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(band.orthoLeft, band.orthoRight, band.orthoBottom, band.orthoTop, -2000, 2000);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        setUnusualGLState();
        const GLStateSnapshot before = GLStateSnapshot::take();
        drawProfileEditGrid(&t.scene, band, camera);
        EXPECT_TRUE(sameGLState(before, GLStateSnapshot::take()));
    }
    bool gridBlueAt(double x, double y) const {
        const std::array<float, 4> p = at(x, y);
        return p[2] > 0.9f && p[0] < 0.1f;
    }
};

TEST_F(GLProfileEditGrid, GridLinesStayOutsideTheBandAndItsEdgesAreDrawn) {
    params.orthoGridSpacing = 10;
    drawGrid();
    // Lines every 10 units left of -20 and right of 20, none within.
    EXPECT_TRUE(gridBlueAt(-40, 75));
    EXPECT_TRUE(gridBlueAt(40, 75));
    for (double x = -15; x <= 15; x += 5)
        EXPECT_FALSE(gridBlueAt(x, 75)) << x;
    // The band's sides (the axis colour) and its ends.
    EXPECT_GT(at(-20, 75)[1], 0.3f);
    EXPECT_GT(at(0, 100)[1], 0.5f);
    EXPECT_TRUE(rendertest::matchesReference(target->picture(), "profile_edit_grid", 3, 8));
}

TEST_F(GLProfileEditGrid, ASpacingUnderFivePixelsDrawsOnlyTheBand) {
    params.orthoGridSpacing = 4;
    drawGrid();
    for (double x = -90; x <= 50; x += 1)
        EXPECT_FALSE(gridBlueAt(x, 75)) << x;
    EXPECT_GT(at(0, 100)[1], 0.5f);
}

TEST(ContrastLabelColour, LightBackgroundsGetGreyLabelsDarkOnesWhite) {
    struct Case {
        ColorF background;
        float label;
    };
    const Case cases[] = {{{1, 1, 1, 1}, 0.15f},
                          {{0, 0, 0, 1}, 1.0f},
                          {{0.5f, 0.5f, 0.5f, 1}, 0.15f},
                          {{0.45f, 0.45f, 0.45f, 1}, 1.0f}};
    for (const Case& c : cases) {
        const ColorF label = contrastLabelColor(c.background);
        EXPECT_FLOAT_EQ(label[0], c.label);
        EXPECT_FLOAT_EQ(label[3], 1.0f);
    }
}

}  // namespace
