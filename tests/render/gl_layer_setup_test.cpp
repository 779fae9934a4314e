// The material layers of the OpenGL drawing: the surface program's uniforms for each program
// style (read back from the linked program), the shadow uniforms of the first shadow-casting
// light, the fixed-function material and colours of the other paths, and the channel textures
// built, kept, dropped and bound to their units.

// The fixture comes first: it asks the OpenGL headers for the entry-point prototypes.
#include "tests/render/render_gl_materials.h"

#include "render/gl/gl_layer_setup.h"

#include <cmath>

#include "core/matrix_ops.h"
#include "core/scene_x.h"
#include "materials/material_channel_kinds.h"
#include "materials/material_classes.h"
#include "materials/material_stack.h"
#include "materials/material_x.h"
#include "materials/raster_image.h"
#include "materials/shader_block.h"
#include "materials/shader_color.h"
#include "objects/cameras/light.h"
#include "objects/primitives/object_p.h"
#include "render/gl/gl_entry_points.h"
#include "render/shadow_buffer.h"
#include "render/view_render_params.h"
#include "tests/materials/material_test_support.h"
#include "tests/support/gl_driver_pin.h"

namespace {

[[maybe_unused]] auto* const kGLLayerSetupDriverPin =
    ::testing::AddGlobalTestEnvironment(new test_support::GLDriverPin);

using RGBA = std::array<float, 4>;

class GLLayers : public RenderGLMaterials {
  protected:
    void SetUp() override {
        RenderGLMaterials::SetUp();
        object = ObjectP::createCubeObject(&scene, "Cube", 10, 10, 10);
        material = new MaterialX(&scene, "Mat");
        item.setMaterialName(scene.getNameTable(), "Mat");
        record.params = &params;
        for (int i = 0; i < 8; ++i)
            glDisable(GL_LIGHT0 + i);
    }
    void TearDown() override {
        releaseSurfaceProgram();
        RenderGLMaterials::TearDown();
    }

    void setShaders(bool on) {
        params.glShading.DraftGLShaders = on;
        params.glShading.FinalGLShaders = on;
    }

    // The program made current by the layer, and its uniforms.
    static GLuint currentProgram() {
        GLint program = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        return GLuint(program);
    }
    static GLint location(const char* name) {
        return glGetUniformLocation(surfaceProgramHandle(), name);
    }
    static float uniformFloat(const char* name) {
        float v[16] = {-99};
        const GLint at = location(name);
        EXPECT_GE(at, 0) << name;
        if (at >= 0) glGetUniformfv(surfaceProgramHandle(), at, v);
        return v[0];
    }
    static std::array<float, 16> uniformFloats(const char* name) {
        std::array<float, 16> v{};
        v.fill(-99);
        const GLint at = location(name);
        EXPECT_GE(at, 0) << name;
        if (at >= 0) glGetUniformfv(surfaceProgramHandle(), at, v.data());
        return v;
    }
    static int uniformInt(const char* name) {
        GLint v = -99;
        const GLint at = location(name);
        EXPECT_GE(at, 0) << name;
        if (at >= 0) glGetUniformiv(surfaceProgramHandle(), at, &v);
        return v;
    }
    static RGBA currentColour() {
        RGBA c;
        glGetFloatv(GL_CURRENT_COLOR, c.data());
        return c;
    }
    static RGBA materialColour(GLenum which) {
        RGBA c;
        glGetMaterialfv(GL_FRONT, which, c.data());
        return c;
    }

    // A cached texture of a plain picture, put in a channel slot as if built at the current time.
    CachedTexture* injectTexture(int slot, int width, int height) {
        auto* image = new RasterImage(width, height, RasterImage::kByteRGBA);
        auto* texture = new CachedTexture(image, false, true);
        material->setSlotTexture(MaterialX::textureSlot(slot % 5), texture, slot < 5);
        texture->setTime(services.sceneTime);
        cache->addEntry(texture);
        return texture;
    }

    ObjectP* object = nullptr;
    MaterialX* material = nullptr;
    MaterialStackItem item;
    ViewRenderParams params;
    LayerSetupRecord record;
};

TEST_F(GLLayers, StandardLayerFeedsTheSurfaceProgram) {
    CameraX* camera = new CameraX(&scene, "Camera");
    camera->setMode(Camera::TRANSFORM);
    camera->getTransform().setTranslate({1, 2, 3});
    params.cameraName = "Camera";
    const Matrix4 world = multiplyMatrices(
        multiplyMatrices(makeScaleMatrix(2, 3, 4), makeEulerRotationMatrix(10, 20, 30)),
        makeTranslationMatrix(5, 6, 7));
    object->getTransform().setMatrix(world);
    material->setStyle(MaterialX::kStandard);
    material->setTransparency(0.25);
    material->transparencyChannel()->setActive(true);
    material->setSpecular(40, 0.6);
    material->specularChannel()->setActive(true);
    // Lights 0 and 2 of three are lit; the others stay off.
    new LightX(&scene, "Point");
    auto* spot = new LightX(&scene, "Spot");
    spot->setType(ShadingLight::kSpot);
    auto* sun = new LightX(&scene, "Sun");
    sun->setType(ShadingLight::kDirectional);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHT2);
    glEnable(GL_LIGHT4);  // beyond the scene's lights

    setupLayerGL(*object, item, record);

    ASSERT_NE(surfaceProgramHandle(), 0u) << lastProgramLog();
    EXPECT_EQ(currentProgram(), surfaceProgramHandle());
    const auto position = uniformFloats("camera_position");
    EXPECT_EQ((std::array<float, 3>{position[0], position[1], position[2]}),
              (std::array<float, 3>{1, 2, 3}));
    const auto modelView = uniformFloats("modelview_matrix");
    const auto normal = uniformFloats("normal_matrix");
    const Matrix4 rotation = makeEulerRotationMatrix(10, 20, 30);
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(modelView[i], world[i], 1e-5) << i;
        EXPECT_NEAR(normal[i], rotation[i], 1e-5) << i;
    }
    EXPECT_EQ(uniformInt("lighting_amount"), 1);
    EXPECT_EQ(uniformFloat("object_visibility"), 1.0f);
    EXPECT_EQ(uniformFloat("color_amount"), 1.0f);
    EXPECT_EQ(uniformFloat("opacity_amount"), 0.75f);
    EXPECT_FLOAT_EQ(uniformFloat("specular_amount"), 0.6f);
    EXPECT_EQ(uniformFloat("specular_texture_amount"), 0.0f);
    EXPECT_EQ(uniformFloats("bump_offset")[0], 0.0f);
    EXPECT_EQ(uniformFloat("bump_amount"), 0.0f);
    EXPECT_EQ(uniformFloat("fresnel_falloff_start"), -1.0f);
    EXPECT_EQ(uniformInt("shad_light_index"), -1);
    GLint types[8];
    for (int i = 0; i < 8; ++i) {
        const std::string name = "light_types[" + std::to_string(i) + "]";
        glGetUniformiv(surfaceProgramHandle(), location(name.c_str()), &types[i]);
    }
    EXPECT_EQ((std::array<int, 8>{types[0], types[1], types[2], types[3], types[4], types[5],
                                  types[6], types[7]}),
              (std::array<int, 8>{0, -1, 1, -1, -1, -1, -1, -1}));

    // The fixed-function material the program reads as well.
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_RGBA_NEAR(materialColour(GL_AMBIENT), (RGBA{0, 0, 0, 0.75f}), 1e-6f);
    EXPECT_RGBA_NEAR(materialColour(GL_DIFFUSE), (RGBA{1, 1, 1, 1}), 1e-6f);
    EXPECT_RGBA_NEAR(materialColour(GL_SPECULAR), (RGBA{0.6f, 0.6f, 0.6f, 0.6f}), 1e-6f);
    GLfloat shininess = 0;
    glGetMaterialfv(GL_FRONT, GL_SHININESS, &shininess);
    EXPECT_EQ(shininess, 40.0f);

    // The frame's ambient light is the material's ambient colour.
    const float ambient[4] = {0.25f, 0.5f, 0.75f, 1};
    record.overrideColor = ambient;
    setupLayerGL(*object, item, record);
    EXPECT_RGBA_NEAR(materialColour(GL_AMBIENT), (RGBA{0.25f, 0.5f, 0.75f, 0.75f}), 1e-6f);
}

TEST_F(GLLayers, ProgramStylesSetTheirOwnAmounts) {
    material->bumpChannel()->setAmount(0.4);
    injectTexture(2, 256, 128);
    struct Case {
        const char* label;
        int style;
        bool finalQuality;
        int lighting;
        float colorAmount, bumpX, bumpY, bumpAmount;
    };
    const Case cases[] = {
        {"standard", MaterialX::kStandard, false, 1, 1, 0.00390625f, 0.0078125f, 0.4f},
        {"absolute: the program unlit", MaterialX::kAbsolute, false, 0, 1, 0.00390625f, 0.0078125f,
         0.4f},
        {"shadow catcher in a view", MaterialX::kShadowCatcher, false, 1, 0.5f, 0, 0, 0},
        {"shadow catcher in output", MaterialX::kShadowCatcher, true, 1, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        material->setStyle(c.style);
        params.finalQuality = c.finalQuality;
        setupLayerGL(*object, item, record);
        EXPECT_EQ(currentProgram(), surfaceProgramHandle());
        EXPECT_EQ(uniformInt("lighting_amount"), c.lighting);
        EXPECT_EQ(uniformFloat("color_amount"), c.colorAmount);
        if (c.style != MaterialX::kShadowCatcher) {
            const auto offset = uniformFloats("bump_offset");
            EXPECT_EQ(offset[0], c.bumpX);
            EXPECT_EQ(offset[1], c.bumpY);
            EXPECT_FLOAT_EQ(uniformFloat("bump_amount"), c.bumpAmount);
        }
    }
}

TEST_F(GLLayers, FresnelFeedsItsSecondMaterial) {
    material->setStyle(MaterialX::kFresnel);
    material->setFresnelStart(0.2);
    material->setFresnelEnd(0.8);
    material->setFresnelBlend(0.3);
    material->transparencyChannel(1)->setAmount(0.4);
    material->transparencyChannel(1)->setActive(true);
    material->bumpChannel(1)->setAmount(0.7);
    injectTexture(7, 64, 32);
    injectTexture(6, 8, 8);
    setupLayerGL(*object, item, record);
    EXPECT_FLOAT_EQ(uniformFloat("fresnel_falloff_start"), 0.2f);
    EXPECT_FLOAT_EQ(uniformFloat("fresnel_falloff_end"), 0.8f);
    EXPECT_FLOAT_EQ(uniformFloat("fresnel_falloff_tightness"), 0.3f);
    EXPECT_FLOAT_EQ(uniformFloat("opacity_amount2"), 0.6f);
    EXPECT_EQ(uniformFloat("specular_texture_amount2"), 1.0f);
    EXPECT_EQ(uniformFloats("bump_offset2")[0], 1.0f / 64);
    EXPECT_EQ(uniformFloats("bump_offset2")[1], 1.0f / 32);
    EXPECT_FLOAT_EQ(uniformFloat("bump_amount2"), 0.7f);
    // Units 5 to 8 hold the second material's textures.
    glActiveTexture(GL_TEXTURE7);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(GLuint(bound), material->getSlotTexture(2, false)->texture());
    glActiveTexture(GL_TEXTURE6);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(GLuint(bound), material->getSlotTexture(1, false)->texture());
    glActiveTexture(GL_TEXTURE0);
}

TEST_F(GLLayers, ShadowUniformsComeFromTheFirstShadowLight) {
    material->setStyle(MaterialX::kStandard);
    params.finalQuality = 1;
    new LightX(&scene, "Plain");
    auto* sun = new LightX(&scene, "Sun");
    sun->setType(ShadingLight::kDirectional);
    sun->setShadowSoftness(8);  // a filter of 15 x 15
    sun->setShadowDarkness(0.7);
    auto* spot = new LightX(&scene, "Spot");
    spot->setType(ShadingLight::kSpot);
    ShadowBuffer sunBuffer(*sun, 32, 32, -1, false);
    ShadowBuffer spotBuffer(*spot, 16, 16, -1, false);
    sun->setShadowBuffer(&sunBuffer);
    spot->setShadowBuffer(&spotBuffer);
    ASSERT_EQ(sunBuffer.getFilterSize(), 15);

    setupLayerGL(*object, item, record);
    EXPECT_EQ(uniformInt("shad_light_index"), 1);
    EXPECT_FLOAT_EQ(uniformFloat("shad_darkness"), 0.3f);
    EXPECT_EQ(uniformFloat("shadFocal"), 0.0f);  // directional
    EXPECT_EQ(uniformInt("shadFilterSize"), 7);
    EXPECT_EQ(uniformInt("shadFilterSize2"), 14);
    EXPECT_EQ(uniformInt("shadFilterSize2p1"), 15);
    // Softness 8 asks for 15 taps; 11 are walked, each 15 / 11 apart, in pixels of a 32-wide map.
    EXPECT_FLOAT_EQ(uniformFloat("shadFilterScaleOffset"), 15.0f / 11 / 32);
    EXPECT_FLOAT_EQ(uniformFloat("shadFilterScaleOffsetSize"), 7 * 15.0f / 11 / 32);
    EXPECT_EQ(uniformFloat("shadOffset"), 10.0f);
    const CameraX* lightCamera = sunBuffer.getLightCamera();
    EXPECT_FLOAT_EQ(uniformFloat("shadNear"), float(lightCamera->getNearClip()));
    EXPECT_FLOAT_EQ(uniformFloat("shadFar"), float(lightCamera->getFarClip()));
    // The top-left 11 x 11 of the 15 x 15 weights, packed row after row.
    const float* weights = sunBuffer.getFilterWeights();
    for (const auto& [packed, whole] : {std::pair{0, 0}, {12, 16}, {11, 15}, {120, 160}}) {
        const std::string name = "shadFilter[" + std::to_string(packed) + "]";
        EXPECT_EQ(uniformFloat(name.c_str()), weights[whole]) << packed;
    }
    const auto matrix = uniformFloats("shad_matrix");
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(matrix[i], float(sunBuffer.getLightMatrix()[i])) << i;

    // The spot light's buffer once the sun has none: its focal value.
    sun->setShadowBuffer(nullptr);
    setupLayerGL(*object, item, record);
    EXPECT_EQ(uniformInt("shad_light_index"), 2);
    EXPECT_FLOAT_EQ(uniformFloat("shadFocal"), float(spotBuffer.getFocalValue()));

    // Interactive views take no shadow maps unless asked.
    params.finalQuality = 0;
    setupLayerGL(*object, item, record);
    EXPECT_EQ(uniformInt("shad_light_index"), -1);
    spot->setShadowBuffer(nullptr);
}

TEST_F(GLLayers, UnlitLayersTakeTheirColourFromTheStyle) {
    const float colour[4] = {0.8f, 0.4f, 0.2f, 0.5f};
    material->setColor(colour);
    material->setTransparency(0.5);
    material->transparencyChannel()->setActive(true);
    object->setOpacity(0.6);
    struct Case {
        const char* label;
        int style;
        bool shaders;
        int displayMode;
        bool draw2D, selected, finalQuality;
        RGBA colour;
    };
    const Case cases[] = {
        {"matte", MaterialX::kMatte, true, 2, false, false, false, {1, 1, 1, 1}},
        {"shadow catcher without shaders",
         MaterialX::kShadowCatcher,
         false,
         2,
         false,
         false,
         false,
         {0, 0, 0, 1}},
        {"cartoon in a view",
         MaterialX::kCartoon,
         false,
         1,
         false,
         false,
         false,
         {0.5f, 0.5f, 0.5f, 0.5f}},
        {"cartoon at final quality",
         MaterialX::kCartoon,
         true,
         1,
         false,
         false,
         true,
         {0.5f, 0.5f, 0.5f, 0.3f}},
        {"standard drawn flat, selected",
         MaterialX::kStandard,
         true,
         1,
         true,
         true,
         false,
         {0.4f, 0.2f, 0.1f, 0.5f}},
        {"standard drawn flat, not selected",
         MaterialX::kStandard,
         true,
         1,
         true,
         false,
         false,
         {0.4f, 0.2f, 0.1f, 0.25f}},
        {"standard drawn flat with textures",
         MaterialX::kStandard,
         true,
         2,
         true,
         false,
         false,
         {0.5f, 0.5f, 0.5f, 0.125f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        setShaders(c.shaders);
        material->setStyle(c.style);
        params.displayMode = c.displayMode;
        params.draw2D = c.draw2D;
        params.finalQuality = c.finalQuality;
        if (c.selected)
            scene.selectOnly(object, false);
        else
            scene.clearSelection(false);
        useSurfaceProgram(false);  // left current by an earlier layer
        setupLayerShading(*object, item, nullptr, params);
        EXPECT_RGBA_NEAR(currentColour(), c.colour, 1e-6f);
        EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
        EXPECT_RGBA_NEAR(materialColour(GL_AMBIENT), (RGBA{0, 0, 0, 1}), 0.0f);
        if (c.shaders) {
            EXPECT_EQ(currentProgram(), 0u);
        }
    }
}

TEST_F(GLLayers, LitLineStylesAndTheDepthPassUseNoProgram) {
    const float colour[4] = {0.8f, 0.4f, 0.2f, 0.5f};
    material->setColor(colour);
    for (int style : {MaterialX::kWireframe, MaterialX::kHiddenLine}) {
        SCOPED_TRACE(style);
        material->setStyle(style);
        useSurfaceProgram(false);  // left current by an earlier Standard layer
        setupLayerShading(*object, item, nullptr, params);
        EXPECT_EQ(currentProgram(), 0u);
        EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
        EXPECT_RGBA_NEAR(materialColour(GL_DIFFUSE), (RGBA{0.4f, 0.2f, 0.1f, 1}), 1e-6f);
    }
    // The depth pass feeds no uniform but keeps the lit material.
    material->setStyle(MaterialX::kStandard);
    params.depthOnly = 1;
    releaseSurfaceProgram();
    setupLayerShading(*object, item, nullptr, params);
    EXPECT_EQ(currentProgram(), 0u);
    EXPECT_RGBA_NEAR(materialColour(GL_DIFFUSE), (RGBA{1, 1, 1, 1}), 1e-6f);
}

TEST_F(GLLayers, ChannelTexturesAreBuiltKeptAndDroppedByStyle) {
    const float colour[4] = {1, 0.5f, 0.25f, 1};
    material->setColor(colour);
    material->setStyle(MaterialX::kStandard);
    prepareLayerTextures(item, params);
    // A plain colour makes a small texture of itself; a specular channel without a map none.
    CachedTexture* built = material->getSlotTexture(0, true);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->width(), 8);
    EXPECT_EQ(built->height(), 8);
    EXPECT_EQ(cache->entryCount(), 1);
    EXPECT_EQ(material->getSlotTexture(1, true), nullptr);
    float texel[4];
    built->getImage(false)->getPixel(3, 5, texel);
    EXPECT_RGBA_NEAR(texel, (RGBA{1, 0.5f, 0.25f, 1}), 1.0f / 255);

    // Kept while current; made again when its slot is marked for rebuilding.
    prepareLayerTextures(item, params);
    EXPECT_EQ(material->getSlotTexture(0, true), built);
    material->markTexturesStale(true);
    prepareLayerTextures(item, params);
    EXPECT_NE(material->getSlotTexture(0, true), nullptr);
    EXPECT_EQ(cache->entryCount(), 1);

    // Absolute does not want a specular map; a shadow catcher no colour map.
    injectTexture(1, 8, 8);
    material->setStyle(MaterialX::kAbsolute);
    prepareLayerTextures(item, params);
    EXPECT_EQ(material->getSlotTexture(1, true), nullptr);
    material->setStyle(MaterialX::kShadowCatcher);
    prepareLayerTextures(item, params);
    EXPECT_EQ(material->getSlotTexture(0, true), nullptr);
    EXPECT_EQ(cache->entryCount(), 0);

    // The Cartoon ramp: 64 texels of a 1D texture, bound even without the textured display.
    material->setStyle(MaterialX::kCartoon);
    params.displayMode = 1;
    setupLayerGL(*object, item, record);
    CachedTexture* ramp = material->getSlotTexture(0, true);
    ASSERT_NE(ramp, nullptr);
    EXPECT_EQ(ramp->width(), kCartoonRampSize);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_1D));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_1D, &bound);
    EXPECT_EQ(GLuint(bound), ramp->texture());
    GLint width = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_1D, 0, GL_TEXTURE_WIDTH, &width);
    EXPECT_EQ(width, kCartoonRampSize);
}

TEST_F(GLLayers, TexturesAreBoundToTheirUnitsWithTheTilingOfTheLayer) {
    material->setStyle(MaterialX::kStandard);
    injectTexture(4, 16, 16);
    item.tilingStyle = kTilingMirror;
    params.shadowMapTexture = solidTexture({0, 0, 0, 255});
    setupLayerGL(*object, item, record);  // makes the textures
    // A texture bound before the layer keeps its own wrap.
    glActiveTexture(GL_TEXTURE0);
    const GLuint before = solidTexture({255, 0, 0, 255});
    setupLayerGL(*object, item, record);
    struct Unit {
        int unit;
        GLuint texture;
    };
    const Unit units[] = {{0, material->getSlotTexture(0, true)->texture()},
                          {3, material->getSlotTexture(3, true)->texture()},
                          {4, params.shadowMapTexture},
                          {1, 0}};
    for (const Unit& u : units) {
        SCOPED_TRACE(u.unit);
        glActiveTexture(GL_TEXTURE0 + u.unit);
        GLint bound = -1;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(GLuint(bound), u.texture);
        if (u.unit == 0 || u.unit == 3) {
            GLint wrap = 0;
            glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
            EXPECT_EQ(wrap, GL_MIRRORED_REPEAT);
        }
    }
    glActiveTexture(GL_TEXTURE0);
    GLint active = 0;
    glBindTexture(GL_TEXTURE_2D, before);
    GLint wrap = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
    EXPECT_EQ(wrap, GL_REPEAT);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    EXPECT_EQ(active, GL_TEXTURE0);

    // Without shaders the colour map is the one fixed-function texture.
    setShaders(false);
    EXPECT_TRUE(bindLayerTextures(*object, item, params));
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(GLuint(bound), material->getSlotTexture(0, true)->texture());
    // The outline and shaded displays show no maps.
    params.displayMode = 1;
    EXPECT_FALSE(bindLayerTextures(*object, item, params));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
}

TEST_F(GLLayers, ProgramGetsItsColourTextureInTheShadedDisplayToo) {
    // The program's colour is its colour texture: without it the layer would be black.
    material->setStyle(MaterialX::kStandard);
    params.displayMode = 1;
    setupLayerGL(*object, item, record);
    GLint bound = 0;
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    ASSERT_NE(material->getSlotTexture(0, true), nullptr);
    EXPECT_EQ(GLuint(bound), material->getSlotTexture(0, true)->texture());
}

TEST_F(GLLayers, ReflectionPassOfLayersTheProgramDoesNotShade) {
    material->setStyle(MaterialX::kStandard);
    material->reflectivityChannel()->addLayer()->setColorShader(
        std::make_unique<ShaderColor>(ColorF{1, 1, 1, 1}));
    material->setReflectivity(0.5);
    ASSERT_TRUE(material->hasReflectivity(true));
    setupLayerGL(*object, item, record);
    EXPECT_TRUE(record.reflectionPass);
    // The program reflects by itself.
    EXPECT_FALSE(setupReflectionLayerGL(*object, item, record));

    setShaders(false);
    params.displayMode = 1;
    record.reflectionPass = false;
    setupLayerGL(*object, item, record);
    EXPECT_FALSE(record.reflectionPass);  // only the textured display reflects
    params.displayMode = 2;
    setupLayerGL(*object, item, record);
    EXPECT_TRUE(record.reflectionPass);
    // The fixed-function pass: the reflectivity map weighted by the amount.
    const CachedTexture* map = material->getSlotTexture(3, true);
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(setupReflectionLayerGL(*object, item, record));
    EXPECT_RGBA_NEAR(currentColour(), (RGBA{0.5f, 0.5f, 0.5f, 0.5f}), 1e-6f);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(GLuint(bound), map->texture());
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    // Without the map there is nothing to add.
    cache->removeEntry(material->getSlotTexture(3, true));
    EXPECT_FALSE(setupReflectionLayerGL(*object, item, record));
}

TEST(ChannelTextureSize, HeldByTheMaterialOrThePreferences) {
    struct Case {
        int width, height, materialWidth, materialHeight, expectedWidth, expectedHeight;
    };
    const Case cases[] = {
        {3000, 5, 4096, 4096, 2048, 8},  // the material's size, held to 8..2048
        {3000, 5, 100, 50, 100, 8},
        {600, 300, -1, -1, 256, 256},  // the preferences
        {2, 3, -1, -1, 8, 8},
    };
    for (const Case& c : cases) {
        int w = c.width, h = c.height;
        limitChannelTextureSize(w, h, c.materialWidth, c.materialHeight, 256, 256);
        EXPECT_EQ(w, c.expectedWidth);
        EXPECT_EQ(h, c.expectedHeight);
    }
}

}  // namespace
