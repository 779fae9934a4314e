// The selection marks: where the transform box's handles, rotate handle, pivot cross and shape
// panel lie (the points the drawing tools hit-test); the flat transform box and its shape panel
// drawn over a black frame at one world unit a pixel, probed and compared with their reference
// pictures; and, through the scene drawing, which objects of a selection get a box and in which
// colour, and that the boxes leave while the animation plays.

// The fixture comes first: it asks the OpenGL headers for the entry-point prototypes.
#include "tests/render/cube_scene_fixture.h"

#include "render/gl/gl_selection_boxes.h"

#include <memory>
#include <string>

#include "core/matrix_ops.h"
#include "core/scene.h"
#include "core/timeline_playback.h"
#include "objects/base/object_services.h"
#include "render/gl/gl_scene_drawing.h"
#include "render/transform_box_geometry.h"
#include "tests/render/gl_frame_target.h"
#include "tests/render/made_up_label_font.h"
#include "tests/render/reference_images.h"
#include "tests/support/gl_driver_pin.h"

namespace {

[[maybe_unused]] auto* const kGLSelectionBoxesDriverPin =
    ::testing::AddGlobalTestEnvironment(new test_support::GLDriverPin);

using namespace transformbox;

// The path corners of a rectangle (x0, y0)-(x1, y1) and its pivot in the parameters.
void setPathBox(ViewRenderParams& params, double x0, double y0, double x1, double y1,
                const Vector3& pivot) {
    const std::array<Vector3, 8> corners = boxCornersNumbered(Bounds3D({x0, y0, 0}, {x1, y1, 0}));
    for (size_t i = 0; i < 8; ++i)
        for (size_t k = 0; k < 3; ++k) params.pathParameters[3 * i + k] = corners[i][k];
    for (size_t k = 0; k < 3; ++k) params.pathParameters[24 + k] = pivot[k];
}

TEST(TransformBoxGeometry, CornersAreNumberedXFastestThenYThenZ) {
    const std::array<Vector3, 8> c = boxCornersNumbered(Bounds3D({1, 2, 3}, {4, 5, 6}));
    const Vector3 expected[8] = {{1, 2, 3}, {4, 2, 3}, {1, 5, 3}, {4, 5, 3},
                                 {1, 2, 6}, {4, 2, 6}, {1, 5, 6}, {4, 5, 6}};
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(c[i], expected[i]) << i;
    // Lifted above the surface; flat, the lower face lies at z 0 after its placement.
    const Matrix4 up = makeTranslationMatrix(10, 0, 100);
    const std::array<Vector3, 8> placed = placeBoxCorners(c, &up, true);
    EXPECT_EQ(placed[0], (Vector3{11, 2, 0}));
    EXPECT_DOUBLE_EQ(placed[4][2], 106.05);
    EXPECT_DOUBLE_EQ(placeBoxCorners(c, nullptr, false)[0][2], 3.05);
}

TEST(TransformBoxGeometry, HandlesAreSevenPixelsAndReachOutOnTheFarSides) {
    struct Case {
        double p;
    };
    for (const Case& c : {Case{1.0}, Case{0.25}}) {
        const double p = c.p;
        std::array<Vector3, 8> corners = placeBoxCorners(
            boxCornersNumbered(Bounds3D({0, 0, 0}, {100 * p, 60 * p, 0})), nullptr, true);
        const FlatBox box = flatBoxOf(corners, {50 * p, 30 * p, 0}, 0.0, p);
        SCOPED_TRACE(p);
        // The squares in drawing order: corners 0, 1, 3, 2, the middles of 0-1, 1-3, 2-3, 0-2.
        const double centres[8][2] = {{0, 0},  {100, 0},  {100, 60}, {0, 60},
                                      {50, 0}, {100, 30}, {50, 60},  {0, 30}};
        const bool upper[8] = {false, false, true, true, false, false, true, false};
        for (size_t i = 0; i < 8; ++i) {
            const HandleSquare& s = box.handles[i];
            EXPECT_NEAR(s.right - s.left, 7 * p, 1e-12) << i;
            EXPECT_NEAR(s.top - s.bottom, 7 * p, 1e-12) << i;
            EXPECT_NEAR(s.left, (centres[i][0] - 3) * p, 1e-12) << i;
            EXPECT_NEAR(s.bottom, (centres[i][1] - (upper[i] ? 3 : 4)) * p, 1e-12) << i;
        }
        // The outline one pixel wider and higher; the pivot cross 13 pixels each way.
        EXPECT_NEAR(box.outline[2][0], 101 * p, 1e-12);
        EXPECT_NEAR(box.outline[2][1], 61 * p, 1e-12);
        EXPECT_NEAR(box.pivotCross[1][0] - box.pivotCross[0][0], 13 * p, 1e-12);
        EXPECT_NEAR(box.pivotCross[3][1] - box.pivotCross[2][1], 13 * p, 1e-12);
    }
}

TEST(TransformBoxGeometry, RotateHandleIsAHalfCircleOverItsBaseTurnedWithTheBox) {
    const Vector3 a{10, 20, 0};
    struct Case {
        double degrees;
        Vector3 baseStart, arcStart, arcTop;
    };
    // Radius 15: the base from (-15, 0) up 7.5; the arc about (0, 7.5) from its right end over
    // its top. Turned a quarter, "up" points to -x.
    const Case cases[] = {
        {0, {-5, 20, 0.05}, {25, 27.5, 0.05}, {10, 42.5, 0.05}},
        {90, {10, 5, 0.05}, {2.5, 35, 0.05}, {-12.5, 20, 0.05}},
    };
    for (const Case& c : cases) {
        const std::array<Vector3, 4> base = rotateHandleBase(a, 15, 0.05, c.degrees);
        const std::array<Vector3, 9> arc = rotateHandleArc(a, 15, 0.05, c.degrees);
        SCOPED_TRACE(c.degrees);
        for (size_t k = 0; k < 3; ++k) {
            EXPECT_NEAR(base[0][k], c.baseStart[k], 1e-5);
            EXPECT_NEAR(arc[0][k], c.arcStart[k], 1e-5);
            EXPECT_NEAR(arc[4][k], c.arcTop[k], 1e-5);
        }
    }
    // A placement turned 30 degrees about z reads back as that turn.
    const Matrix4 turned = makeEulerRotationMatrix(0, 0, 30);
    EXPECT_NEAR(placementTurnDegrees(&turned), 30, 1e-9);
    EXPECT_EQ(placementTurnDegrees(nullptr), 0);
}

TEST(ShapePanelGeometry, TrackRunsFromFifteenToOneSixtyFivePixelsRightOfTheBox) {
    ViewRenderParams params;
    params.orthoPixelSize = 0.5;
    params.pathMatrix = makeTranslationMatrix(10, 0, 0);
    setPathBox(params, 0, 0, 40, 30, {20, 15, 0});
    // The box's right edge at x 50 (placed), its top at 30.
    Vector3 start, end, label, pixel;
    getShapePanelPoint(start, 1, params, 0.0, false);
    getShapePanelPoint(end, 1, params, 1.0, false);
    getShapePanelPoint(label, 2, params, 0.0, true);
    EXPECT_EQ(start, (Vector3{50 + 7.5, 30 - 11, 0.06}));
    EXPECT_EQ(end, (Vector3{50 + 82.5, 30 - 11, 0.06}));
    EXPECT_EQ(label, (Vector3{57.5, 30 - 8 - 17, 0.06}));
    EXPECT_EQ(panelPixelToWorld(pixel, 4, 6, params), (Vector3{52, 27, 0.06}));
    struct Case {
        double x, value;
    };
    const Case cases[] = {{40, 0}, {57.5, 0}, {95, 0.5}, {132.5, 1}, {500, 1}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(getShapePanelValue(params, {c.x, 0, 0}), c.value) << c.x;
}

TEST(ShapePanelGeometry, RowsCountTheSlidersThatExistAndTheCheckBox) {
    struct Case {
        double value1, value2;
        bool checkBox;
        bool panel;
        int rows;
    };
    // Without the first slider and the check box there is no panel, whatever follows.
    const Case cases[] = {
        {-1, 0.5, false, false, 1}, {-1, 0.5, true, true, 2}, {0.2, -1, false, true, 1},
        {0.2, 0.3, true, true, 3},
    };
    for (const Case& c : cases) {
        ViewRenderParams params;
        params.orthoPixelSize = 1;
        params.auxValue1 = c.value1;
        params.auxValue2 = c.value2;
        params.auxFlag5 = c.checkBox;
        params.auxInt1 = 10;
        params.auxInt2 = 4;
        setPathBox(params, 0, 0, 100, 50, {50, 25, 0});
        EXPECT_EQ(hasShapePanel(params), c.panel);
        Bounds3D title, separator, body;
        getShapePanelRects(params, title, separator, body);
        SCOPED_TRACE(c.rows);
        // 170 pixels wide from 15 right of the box; the title strip 10 high above the box's top,
        // moved up by the offset; the body 35 a row less 15.
        EXPECT_DOUBLE_EQ(title.minX, 115);
        EXPECT_DOUBLE_EQ(title.maxX, 285);
        EXPECT_DOUBLE_EQ(title.maxY, 50 + 18);
        EXPECT_DOUBLE_EQ(separator.minY, 50 + 7);
        EXPECT_DOUBLE_EQ(body.maxY, 50 + 7);
        EXPECT_DOUBLE_EQ(body.minY, 50 - (35 * c.rows - 4 - 15));
    }
}

// A W x H frame at one world unit a pixel, the origin at its lower-left corner.
class FlatTransformBox : public RenderGL {
  protected:
    static constexpr int kWidth = 320, kHeight = 160;
    void SetUp() override {
        RenderGL::SetUp();
        useContext2();
        resources[kHudFontResource] = labelfont::madeUpFont();
        target = std::make_unique<GLFrameTarget>(kWidth, kHeight);
        ASSERT_TRUE(target->isComplete());
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, kWidth, 0, kHeight, -10, 10);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_DEPTH_TEST);
        params.draw2D = params.show2DOutlinePaths = 1;
        params.orthoPixelSize = 1;
        params.displayColors[0] = {0, 1, 0, 1};
        params.displayColors[30] = {0, 0, 1, 1};
        params.displayColors[31] = {1, 1, 0, 1};
        setPathBox(params, 20.5, 40.5, 100.5, 120.5, {60.5, 80.5, 0});
    }
    void TearDown() override {
        target.reset();
        RenderGL::TearDown();
    }
    std::array<float, 4> at(int x, int y) const { return target->pixel(x, y); }
    bool isRed(int x, int y) const {
        const auto c = at(x, y);
        return c[0] > 0.9f && c[1] < 0.1f && c[2] < 0.1f;
    }

    bool anyRed(int x0, int y0, int x1, int y1) const {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (isRed(x, y)) return true;
        return false;
    }

    ViewRenderParams params;
    std::unique_ptr<GLFrameTarget> target;
};

TEST_F(FlatTransformBox, HandlesOutlineRotateHandleAndPivotCross) {
    drawPathTransformBox(nullptr, params);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    // The corner squares are 7 pixels across: the lower-left one spans x 17.5..24.5, y 36.5..43.5.
    for (int x = 17; x <= 23; ++x) EXPECT_TRUE(isRed(x, 40)) << x;
    EXPECT_FALSE(isRed(16, 40));
    EXPECT_FALSE(isRed(24, 40));
    EXPECT_TRUE(isRed(20, 36));
    EXPECT_FALSE(isRed(20, 35));
    EXPECT_FALSE(isRed(20, 43));
    // The outline between the handles in the outline colour; the pivot cross red.
    EXPECT_GT(at(40, 40)[1], 0.9f);
    EXPECT_TRUE(isRed(60, 80));
    EXPECT_TRUE(isRed(66, 80));
    // The rotate handle's arc stands 22.5 pixels over the middle of the top edge.
    EXPECT_TRUE(anyRed(58, 141, 62, 143));
    EXPECT_FALSE(anyRed(50, 145, 70, 150));
    EXPECT_TRUE(rendertest::matchesReference(target->picture(), "transform_box_flat", 2, 4));
    // Without the outline paths, or with their handles hidden, nothing.
    glClear(GL_COLOR_BUFFER_BIT);
    params.hideCurveHandles = 1;
    drawPathTransformBox(nullptr, params);
    EXPECT_FALSE(isRed(20, 40));
}

TEST_F(FlatTransformBox, ShapePanelShowsItsSlidersAndTheCheckBoxRow) {
    params.auxText1 = "Sides";
    params.auxValue1 = 0.5;
    params.auxText3 = "Star";
    params.auxValue3 = 0.0;
    params.auxFlag5 = params.auxFlag6 = 1;
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    drawPathTransformBox(nullptr, params);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    // Slider 1's track at y 120.5 - 22 from x 115.5 to 265.5, its knob half way; slider 3 keeps
    // its row, 68 lower; the check box ticked in row 4.
    EXPECT_GT(at(130, 98)[2], 0.9f);
    const auto knob = at(190, 98);
    EXPECT_GT(knob[0], 0.9f);
    EXPECT_GT(knob[1], 0.9f);
    EXPECT_GT(at(130, 30)[2], 0.9f);
    EXPECT_LT(at(130, 64)[2], 0.5f) << "row 2 stays empty";
    EXPECT_TRUE(rendertest::matchesReference(target->picture(), "transform_box_shape_panel", 2, 8));
}

// Which objects of a selection are boxed, and in which colour, through the scene drawing.
class SelectionBoxes : public CubeScene {
  protected:
    void SetUp() override {
        CubeScene::SetUp();
        useContext2();
        params.selectionFlag2 = 1;
        params.displayColors[2] = kSelected;
        params.displayColors[3] = kFirst;
        params.displayColors[5] = kBelow;
        left = cube("Left", 12, {-20, 0, 0}, "Red");
        right = cube("Right", 12, {20, 0, 0}, "Green");
        child = cube("Child", 6, {0, 15, 0}, "Red");
        ASSERT_TRUE(child->linkParent(left));
    }
    // How many pixels of the frame show the colour.
    int count(const ColorF& colour) const {
        const std::vector<uint8_t> bytes = target->colours();
        int n = 0;
        for (size_t i = 0; i < bytes.size(); i += 4)
            n += std::abs(bytes[i] - colour[0] * 255) < 3 && std::abs(bytes[i + 1] - colour[1] * 255) < 3 &&
                 std::abs(bytes[i + 2] - colour[2] * 255) < 3;
        return n;
    }
    void draw() {
        // The old frame unbinds its framebuffer when it goes: it goes first.
        target.reset();
        target = std::make_unique<GLFrameTarget>(kWidth * 4, kHeight * 4);
        params.outputWidth = params.frameWidth = kWidth * 4;
        params.outputHeight = params.frameHeight = kHeight * 4;
        ASSERT_EQ(drawSceneGL(&scene, params), kFrameDrawn);
    }

    const ColorF kSelected{0, 1, 1, 1}, kFirst{1, 0, 1, 1}, kBelow{1, 1, 0, 1};
    ObjectP *left = nullptr, *right = nullptr, *child = nullptr;
    std::unique_ptr<GLFrameTarget> target;
};

TEST_F(SelectionBoxes, FirstSelectedOthersAndWhatLiesBelowTakeTheirColours) {
    struct Case {
        const char* what;
        std::vector<ObjectP*> selected;
        bool childStandalone;
        bool first, others, below;
    };
    const Case cases[] = {
        {"nothing selected", {}, true, false, false, false},
        {"one", {right}, true, true, false, false},
        {"two", {right, left}, true, true, true, true},
        {"a part that does not stand by itself", {left}, false, true, false, false},
        // Selected itself and below a selected object: the colour of what lies below.
        {"child and parent", {child, left}, true, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene.clearSelection(false);
        for (ObjectP* o : c.selected) scene.addToSelection(o, 0, false);
        child->setStateFlag(Object::kStateStandalone, c.childStandalone);
        draw();
        EXPECT_EQ(count(kFirst) > 0, c.first);
        EXPECT_EQ(count(kSelected) > 0, c.others);
        EXPECT_EQ(count(kBelow) > 0, c.below);
    }
    scene.clearSelection(false);
    scene.addToSelection(left, 0, false);
    draw();
    EXPECT_TRUE(rendertest::matchesReference(target->picture(), "selection_boxes", 2, 8));
}

// A cloth of three particles, the last pinned, and two springs, as the simulation shows them.
class ShownCloth : public AttachedSimulation {
  public:
    uint32_t getChangeCounter() const override { return 0; }
    void simulateToFrame(int, int, int, int) override {}
    void computeBounds(PackedObjDB&) override {}
    void deformVertices(PackedObjDB&) override {}
    bool describeForDisplay(SimulationDisplay& out) const override {
        out.particles = {{-5, 20, 10}, {5, 20, 10}, {15, 20, 10}};
        out.pinned = {0, 0, 1};
        out.springs = {{0, 1}, {1, 2}};
        return true;
    }
};

TEST_F(SelectionBoxes, ASelectedClothShowsItsParticlesPinsAndSprings) {
    const ColorF particle{0.5f, 0.0f, 1.0f, 1};
    params.displayColors[12] = particle;
    ShownCloth cloth;
    right->setSpringSystem(&cloth);
    draw();
    EXPECT_EQ(count(particle), 0) << "an unselected cloth shows nothing";
    scene.addToSelection(right, 0, false);
    draw();
    EXPECT_GT(count(particle), 0);
    EXPECT_GT(count({0, 0, 1, 1}), 0) << "no pinned particle";
    // The springs take the first selection's colour; the box alone shows less of it.
    right->setSpringSystem(nullptr);
    draw();
    const int boxOnly = count(kFirst);
    right->setSpringSystem(&cloth);
    draw();
    EXPECT_GT(count(kFirst), boxOnly);
    right->setSpringSystem(nullptr);
}

class PlayingTimeline : public TimelinePlayback {
  public:
    bool isPlaying() override { return true; }
};

TEST_F(SelectionBoxes, BoxesLeaveWhileTheAnimationPlaysUnlessTheHighlightAsks) {
    scene.addToSelection(right, 0, false);
    PlayingTimeline playing;
    ScopedService<TimelinePlayback> installed{playing};
    draw();
    EXPECT_EQ(count(kFirst), 0);
    params.selectionFlag1 = 1;
    draw();
    EXPECT_GT(count(kFirst), 0);
}

}  // namespace
