// One object in one OpenGL pass, drawn through a real cube primitive and read back: the fade and
// ghost screen doors, the sides and layers the walk visits, the passes each material style is
// drawn in, the outline display, and the additive reflection pass.

// The fixture comes first: it asks the OpenGL headers for the entry-point prototypes.
#include "tests/render/render_gl_materials.h"

#include "render/gl/gl_object_drawing.h"

#include <algorithm>
#include <bitset>
#include <vector>

#include "core/scene_x.h"
#include "materials/material_channel_kinds.h"
#include "materials/material_classes.h"
#include "materials/material_stack.h"
#include "materials/material_x.h"
#include "materials/raster_image.h"
#include "materials/shader_block.h"
#include "materials/shader_color.h"
#include "objects/primitives/object_p.h"
#include "render/render_services.h"
#include "render/view_render_params.h"
#include "tests/materials/material_test_support.h"
#include "tests/render/gl_frame_target.h"
#include "tests/support/gl_driver_pin.h"

namespace {

[[maybe_unused]] auto* const kGLObjectDrawingDriverPin =
    ::testing::AddGlobalTestEnvironment(new test_support::GLDriverPin);

using RGBA = std::array<float, 4>;
const RGBA kObjectBlack{0, 0, 0, 1};

// The share of set bits of a stipple.
double coverage(const StippleMask& mask) {
    int bits = 0;
    for (uint8_t b : mask)
        bits += int(std::bitset<8>(b).count());
    return bits / 1024.0;
}

TEST(Stipples, FadeMasksByVisibility) {
    struct Case {
        double visibility, coverage;
    };
    const Case cases[] = {{0, 4 / 1024.0}, {0.1, 1 / 16.0}, {0.3, 1 / 8.0},
                          {0.6, 0.25},     {0.75, 0.5},     {0.99, 0.5}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(coverage(fadeStipple(c.visibility)), c.coverage) << c.visibility;
    EXPECT_NE(&fadeStipple(0.49), &fadeStipple(0.6));
    EXPECT_EQ(&fadeStipple(0.75), &fadeStipple(0.99));
    // Bottom row first, the leftmost pixel in the top bit of a row's first byte.
    const StippleMask& sparse = fadeStipple(0);
    EXPECT_EQ(sparse[0], 0x80);
    EXPECT_EQ(sparse[8 * 4 + 1], 0x80);
    EXPECT_EQ(sparse[24 * 4 + 3], 0x80);
    EXPECT_EQ(ghostStipple()[4], 0x22);
    EXPECT_DOUBLE_EQ(coverage(ghostStipple()), 0.25);
}

// A 40-unit cube in front of a 64 x 64 orthographic view (a unit a pixel), its front face from
// the centre of pixel 12 to that of pixel 52, so that its edges draw on column and row 12; the
// part facing the view in the material "Mat".
class GLObjects : public RenderGLMaterials {
  protected:
    void SetUp() override {
        RenderGLMaterials::SetUp();
        new MaterialX(&scene, Object::kDefaultMaterialName);
        material = new MaterialX(&scene, "Mat");
        material->setStyle(MaterialX::kAbsolute);
        const float red[4] = {1, 0, 0, 1};
        material->setColor(red);
        cube = ObjectP::createCubeObject(&scene, "Cube", 40, 40, 40);
        cube->getTransform().setTranslate({0.5, 0.5, 0});
        cube->getMaterialStack(0, Object::kFront)
            ->getItem(0)
            ->setMaterialName(scene.getNameTable(), "Mat");
        target = std::make_unique<GLFrameTarget>(64, 64);
        ASSERT_TRUE(target->isComplete());
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-32, 32, -32, 32, -100, 100);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        params.glShading.DraftGLShaders = params.glShading.FinalGLShaders = false;
        params.displayMode = 1;
        clear();
    }
    void TearDown() override {
        target.reset();
        RenderGLMaterials::TearDown();
    }

    static void clear() {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // Lit pixels of the face's middle 32 x 32.
    int litInFace() const {
        const std::vector<uint8_t> bytes = target->colours();
        int lit = 0;
        for (int y = 16; y < 48; ++y)
            for (int x = 16; x < 48; ++x)
                if (bytes[(size_t(y) * 64 + x) * 4] > 0) ++lit;
        return lit;
    }
    // Pixels of the face's middle 32 x 32 in the colour.
    int inFace(const RGBA& colour) const {
        int n = 0;
        for (int y = 16; y < 48; ++y)
            for (int x = 16; x < 48; ++x)
                if (target->pixel(x, y) == colour) ++n;
        return n;
    }
    void draw(int pass, uint8_t* mark = nullptr) {
        drawObjectGL(*cube, params, 0, nullptr, pass, mark, solo);
    }

    MaterialX* material = nullptr;
    ObjectP* cube = nullptr;
    std::unique_ptr<GLFrameTarget> target;
    GLFrameSoloState solo;
    ViewRenderParams params;
};

// A track manager whose tracks hold every object in the solo state that ghosts it.
class GhostingTracks : public RenderServices {
  public:
    bool hasTrackManager() override { return true; }
    int nodeSoloState(DAGNode& /*node*/) override { return 1; }
};

// Whether a soloed track ghosts the object is the frame's own state, handed to the drawing.
TEST_F(GLObjects, TheFramesSoloStateDecidesTheTrackGhost) {
    GhostingTracks tracks;
    ScopedService<RenderServices> installed(tracks);
    for (bool anySolo : {false, true}) {
        SCOPED_TRACE(anySolo);
        clear();
        solo.anySolo = anySolo;
        draw(kOpaquePass);
        EXPECT_EQ(litInFace(), anySolo ? 256 : 1024);
        EXPECT_FALSE(glIsEnabled(GL_POLYGON_STIPPLE));
    }
}

TEST_F(GLObjects, OpaqueFaceInItsMaterialAndStateLeftClean) {
    draw(kOpaquePass);
    EXPECT_EQ(target->pixel(32, 32), (RGBA{1, 0, 0, 1}));
    EXPECT_EQ(target->pixel(12, 12), (RGBA{1, 0, 0, 1}));
    EXPECT_EQ(target->pixel(11, 32), kObjectBlack);
    EXPECT_EQ(litInFace(), 32 * 32);
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    GLint depth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    EXPECT_EQ(depth, 1);
}

TEST_F(GLObjects, FadedAndGhostedObjectsShowThroughTheirScreenDoor) {
    struct Case {
        const char* label;
        double opacity;
        bool noFade, finalQuality, ghost;
        int lit;
    };
    const Case cases[] = {
        {"opaque", 1, false, false, false, 1024},
        {"below 0.75", 0.6, false, false, false, 256},
        {"at 0.75: every other pixel", 0.75, false, false, false, 512},
        {"fading turned off", 0.6, true, false, false, 1024},
        {"entry of the ghost list", 1, false, false, true, 256},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        clear();
        cube->setOpacity(c.opacity);
        params.noFadeStipple = c.noFade;
        params.objectList.removeAll();
        params.ghostList.removeAll();
        if (c.ghost) {
            params.objectList.append(NameRef(scene.getNameTable(), "Other"));
            params.ghostList.append(NameRef(scene.getNameTable(), "Cube"));
        }
        draw(kOpaquePass);
        EXPECT_EQ(litInFace(), c.lit);
        // The screen door is a view's: off again after the object.
        EXPECT_FALSE(glIsEnabled(GL_POLYGON_STIPPLE));
        EXPECT_FALSE(glIsEnabled(GL_LINE_STIPPLE));
    }
}

// Records the layers the walk hands to the callback, with the culling in force.
struct WalkLog {
    std::vector<const MaterialStackItem*> items;
    std::vector<GLint> cullModes;
};
WalkLog* walkLog = nullptr;
bool recordLayer(Object&, MaterialStackItem& item, LayerSetupRecord&) {
    walkLog->items.push_back(&item);
    GLint mode = 0;
    glGetIntegerv(GL_CULL_FACE_MODE, &mode);
    walkLog->cullModes.push_back(glIsEnabled(GL_CULL_FACE) ? mode : 0);
    return true;
}

TEST_F(GLObjects, WalkVisitsTheSidesAndLayersTheFlagsAsk) {
    const Object::DisplayGeometry* geometry = cube->getDisplayGeometry(kQualityPreview, nullptr);
    ASSERT_NE(geometry, nullptr);
    cube->getMaterialStack(0, Object::kBack)
        ->getItem(0)
        ->setMaterialName(scene.getNameTable(), "Mat");
    cube->getDisplayGeometry(kQualityPreview, nullptr);  // the working stacks follow
    const MaterialStackItem* front = cube->getWorkingMaterialStack(0, Object::kFront)->getItem(0);
    const MaterialStackItem* back = cube->getWorkingMaterialStack(0, Object::kBack)->getItem(0);
    // The cube's other faces are parts of their own; only the culling and this part's two
    // layers are followed here.
    struct Case {
        const char* label;
        uint32_t flags;
        int fronts, backs;
        std::vector<GLint> cullModes;  // in the order the sides are walked
    };
    const Case cases[] = {
        {"one side", 0, 1, 0, {0}},
        {"two sides: back faces culled, then front faces with the back stacks",
         Object::kStateTwoPasses,
         1,
         1,
         {GL_BACK, GL_FRONT}},
        {"front hidden: nothing left", Object::kStateCullFront, 0, 0, {}},
        {"back hidden", Object::kStateCullBack, 1, 0, {GL_BACK}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        cube->setStateFlag(
            Object::kStateTwoPasses | Object::kStateCullFront | Object::kStateCullBack, false);
        cube->setStateFlag(c.flags, true);
        WalkLog log;
        walkLog = &log;
        LayerSetupRecord record{&params, nullptr, false};
        drawObjectLayersGL(params, *cube, *geometry, kOpaquePass, kElementFace, record,
                           recordLayer);
        EXPECT_EQ(std::count(log.items.begin(), log.items.end(), front), c.fronts);
        EXPECT_EQ(std::count(log.items.begin(), log.items.end(), back), c.backs);
        std::vector<GLint> sides;
        for (GLint mode : log.cullModes)
            if (sides.empty() || sides.back() != mode) sides.push_back(mode);
        EXPECT_EQ(sides, c.cullModes);
        EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    }
    walkLog = nullptr;
}

TEST_F(GLObjects, PassesOfTransparentMatteAndHiddenLineLayers) {
    // A see-through layer waits for the blended pass.
    material->setTransparency(0.3);
    material->transparencyChannel()->setActive(true);
    draw(kOpaquePass);
    EXPECT_EQ(litInFace(), 0);
    draw(kBlendedPass);
    EXPECT_EQ(litInFace(), 1024);

    // Matte in output: depth from the pre-pass, no colour in the opaque pass.
    clear();
    material->setTransparency(0);
    material->setStyle(MaterialX::kMatte);
    params.finalQuality = 1;
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    draw(kDepthPrepass);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    EXPECT_LT(target->depth(32, 32), 1.0f);
    draw(kOpaquePass);
    EXPECT_EQ(litInFace(), 0);
    // In a view it shows, white.
    params.finalQuality = 0;
    draw(kOpaquePass);
    EXPECT_EQ(target->pixel(32, 32), (RGBA{1, 1, 1, 1}));

    // HiddenLine: the pre-pass fills with its fill colour behind the lines of the later passes
    // (unlit, in the material's colour).
    clear();
    material->setStyle(MaterialX::kHiddenLine);
    material->setNoLighting(true);
    material->setUseHiddenFillMaterial(true);
    material->setHiddenFillColor(ColorF{0, 0, 1, 1});
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    draw(kDepthPrepass);
    GLboolean mask[4] = {1, 1, 1, 1};
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    EXPECT_FALSE(mask[0]);  // put back for the rest of the pre-pass
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    EXPECT_EQ(target->pixel(32, 32), (RGBA{0, 0, 1, 1}));
    draw(kBlendedPass);
    // Lines over the edges of the face's polygons; the fill between them.
    EXPECT_EQ(target->pixel(12, 32), (RGBA{1, 0, 0, 1}));
    EXPECT_GT(inFace(RGBA{0, 0, 1, 1}), 100);
    EXPECT_EQ(inFace(RGBA{0, 0, 1, 1}) + inFace(RGBA{1, 0, 0, 1}), 1024);
}

TEST_F(GLObjects, OutlineDisplayDrawsLoopsInTheWireColour) {
    params.displayMode = 0;
    params.displayColors[1] = {0, 1, 0, 1};
    draw(kOpaquePass);
    // The edges of the face's polygons, nothing between them.
    EXPECT_EQ(target->pixel(12, 32), (RGBA{0, 1, 0, 1}));
    EXPECT_GT(inFace(kObjectBlack), 100);
    EXPECT_EQ(inFace(kObjectBlack) + inFace(RGBA{0, 1, 0, 1}), 1024);
    // Selected, in the editing display: three quarters of the primary selection colour.
    clear();
    params.selectionFlag2 = 1;
    params.displayColors[3] = {1, 1, 1, 1};
    scene.selectOnly(cube, false);
    draw(kOpaquePass);
    EXPECT_RGBA_NEAR(target->pixel(12, 32), (RGBA{0.75f, 0.75f, 0.75f, 1}), 1.0f / 255);
}

TEST_F(GLObjects, ReflectionPassAddsTheReflectivityMapWhereTheSurfaceIs) {
    material->setStyle(MaterialX::kStandard);
    material->setNoLighting(true);
    const float grey[4] = {0.25f, 0.25f, 0.25f, 1};
    material->setColor(grey);
    material->reflectivityChannel()->addLayer()->setColorShader(
        std::make_unique<ShaderColor>(ColorF{1, 1, 1, 1}));
    material->setReflectivity(0.5);
    params.displayMode = 2;
    uint8_t mark = 0;
    draw(kOpaquePass, &mark);
    EXPECT_EQ(mark, 1);
    const RGBA before = target->pixel(32, 32);
    drawObjectReflectionGL(*cube, params, 0, nullptr, solo);
    const RGBA after = target->pixel(32, 32);
    EXPECT_NEAR(after[0] - before[0], 0.5f, 1.5f / 255);
    EXPECT_EQ(target->pixel(8, 8), kObjectBlack);  // nothing beside the surface
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    GLint func = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &func);
    EXPECT_EQ(func, GL_LEQUAL);
}

}  // namespace
