#include "render/gl/gl_layer_setup.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <array>

#include "core/scene.h"
#include "core/transform.h"
#include "materials/cached_texture.h"
#include "materials/material_channel_kinds.h"
#include "materials/material_stack.h"
#include "materials/material_x.h"
#include "objects/base/object.h"
#include "objects/cameras/light.h"
#include "render/gl/gl_camera_setup.h"
#include "render/gl/gl_entry_points.h"
#include "render/gl/gl_light_setup.h"
#include "render/gl/gl_programs.h"
#include "render/shadow_buffer.h"
#include "render/view_render_params.h"

namespace {

// The shadow filter the program takes: at most 11 x 11 weights.
constexpr int kLargestShadowFilter = 11;
constexpr int kShadowFilterEntries = kLargestShadowFilter * kLargestShadowFilter;

// m1's colour, (0, 0, 0, 0) without its base colour.
std::array<float, 4> firstColour(const MaterialX& m) {
    std::array<float, 4> c{};
    m.getColor(c.data());
    return c;
}

double specularAmount(const MaterialX& m, bool first) {
    double sharpness = 0, brightness = 0;
    m.getSpecular(sharpness, brightness, first);
    return m.specularChannel(first ? 0 : 1)->isActive() ? brightness : 0.0;
}

double reflectionAmount(const MaterialX& m, bool first) {
    return m.hasReflectivity(first) ? m.getReflectivity(first) : 0.0;
}

// The uniforms of the current program, asked for by name at every call; a name the linked
// program lacks has location -1, which OpenGL ignores.
class Uniforms {
  public:
    Uniforms() : e_(glEntryPoints()), program_(surfaceProgramHandle()) {}

    void setInt(const char* name, int value) const {
        if (e_.uniform1i) e_.uniform1i(location(name), value);
    }
    void setFloat(const char* name, double value) const {
        if (e_.uniform1f) e_.uniform1f(location(name), static_cast<GLfloat>(value));
    }
    void setVec2(const char* name, double x, double y) const {
        if (e_.uniform2f) e_.uniform2f(location(name), GLfloat(x), GLfloat(y));
    }
    void setVec3(const char* name, const Vector3& v) const {
        if (e_.uniform3f) e_.uniform3f(location(name), GLfloat(v[0]), GLfloat(v[1]), GLfloat(v[2]));
    }
    void setInts(const char* name, const int* values, int count) const {
        if (e_.uniform1iv) e_.uniform1iv(location(name), count, values);
    }
    void setFloats(const char* name, const float* values, int count) const {
        if (e_.uniform1fv) e_.uniform1fv(location(name), count, values);
    }
    // The matrix's doubles as floats in element order, untransposed: the row-vector layout is
    // the one OpenGL reads.
    void setMatrix(const char* name, const Matrix4& m) const {
        if (e_.uniformMatrix4fv)
            e_.uniformMatrix4fv(location(name), 1, GL_FALSE, m.toFloats(false).data());
    }

  private:
    GLint location(const char* name) const {
        return e_.getUniformLocationARB && program_ ? e_.getUniformLocationARB(program_, name) : -1;
    }
    const GLEntryPoints& e_;
    GLhandleARB program_;
};

// ------------------------------------------------------------------ the program's uniforms

// The translate of the view's camera in the object's scene; the origin when the scene has no
// camera of that name.
Vector3 cameraPosition(Object& object, const ViewRenderParams& params) {
    Camera* camera = findCameraByName(object.getScene(), params.cameraName.c_str());
    return camera ? camera->getTransform().getTranslate() : Vector3{0, 0, 0};
}

// The world matrix's rotation alone: scale and translation dropped.
Matrix4 normalMatrix(const Matrix4& world) {
    return Transform::fromMatrix(world, {0, 0, 0}, "trs", "xyz").getRotationMatrix();
}

Light* sceneLight(Scene* scene, int index) {
    return scene ? dynamic_cast<Light*>(scene->getMember(kMemberTypeLight, index)) : nullptr;
}

int sceneLightCount(Scene* scene) {
    return scene ? scene->getMemberCount(kMemberTypeLight) : 0;
}

// Per GL light, the type of the scene light it was set up from, or -1 for a light that is off.
std::array<int, kGLLightCount> lightTypes(Scene* scene) {
    std::array<int, kGLLightCount> types;
    const int count = sceneLightCount(scene);
    for (int i = 0; i < kGLLightCount; ++i) {
        Light* light = i < count && glIsEnabled(GL_LIGHT0 + i) ? sceneLight(scene, i) : nullptr;
        types[i] = light ? light->getLightType() : -1;
    }
    return types;
}

// (1 / width, 1 / height) of a bump texture; (0, 0) without one.
std::array<double, 2> bumpOffset(const CachedTexture* bump) {
    if (!bump || bump->width() <= 0 || bump->height() <= 0) return {0, 0};
    return {1.0 / bump->width(), 1.0 / bump->height()};
}

void feedMaterialUniforms(const Uniforms& u, Object& object, const MaterialX& m,
                          const ViewRenderParams& params, double visibility) {
    u.setVec3("camera_position", cameraPosition(object, params));
    const Matrix4& world = object.getWorldMatrix();
    u.setMatrix("modelview_matrix", world);
    u.setMatrix("normal_matrix", normalMatrix(world));
    u.setInt("lighting_amount", m.isLit() ? 1 : 0);
    u.setFloat("object_visibility", visibility);
    const bool catcher = m.getStyle() == MaterialX::kShadowCatcher;
    u.setFloat("color_amount", catcher ? (params.finalQuality ? 0.0 : 0.5) : 1.0);
    u.setFloat("opacity_amount", 1.0 - m.getTransparency(true));
    u.setFloat("specular_amount", specularAmount(m, true));
    u.setFloat("specular_texture_amount", channelTexture(m, 1) ? 1.0 : 0.0);
    const auto offset = bumpOffset(channelTexture(m, 2));
    u.setVec2("bump_offset", offset[0], offset[1]);
    u.setFloat("bump_amount", offset[0] != 0.0 ? m.getBumpAmount(true) : 0.0);
    u.setFloat("reflection_amount", reflectionAmount(m, true));
    const auto types = lightTypes(object.getScene());
    u.setInts("light_types", types.data(), kGLLightCount);
    const bool fresnel = m.getStyle() == MaterialX::kFresnel;
    u.setFloat("fresnel_falloff_start", fresnel ? m.getFresnelStart() : -1.0);
}

// The second material of a Fresnel blend.
void feedFresnelUniforms(const Uniforms& u, const MaterialX& m) {
    u.setFloat("fresnel_falloff_end", m.getFresnelEnd());
    u.setFloat("fresnel_falloff_tightness", m.getFresnelBlend());
    u.setFloat("opacity_amount2", 1.0 - m.getTransparency(false));
    u.setFloat("specular_amount2", specularAmount(m, false));
    u.setFloat("specular_texture_amount2", channelTexture(m, 6) ? 1.0 : 0.0);
    const auto offset = bumpOffset(channelTexture(m, 7));
    u.setVec2("bump_offset2", offset[0], offset[1]);
    u.setFloat("bump_amount2", offset[0] != 0.0 ? m.getBumpAmount(false) : 0.0);
    u.setFloat("reflection_amount2", reflectionAmount(m, false));
}

// The first light of the scene, in index order, that has a shadow buffer for the frame.
int firstShadowLight(Scene* scene, Light*& light, ShadowBuffer*& buffer) {
    const int count = sceneLightCount(scene);
    for (int i = 0; i < count; ++i) {
        light = sceneLight(scene, i);
        buffer = light ? dynamic_cast<ShadowBuffer*>(light->getShadowBuffer()) : nullptr;
        if (buffer) return i;
    }
    return -1;
}

void feedShadowBuffer(const Uniforms& u, int index, const Light& light,
                      const ShadowBuffer& buffer, float shadowOffset) {
    u.setMatrix("shad_matrix", buffer.getLightMatrix());
    u.setInt("shad_light_index", index);
    u.setFloat("shad_darkness", 1.0 - light.getShadowDarkness());
    double bounds[6];  // left, bottom, near, right, top, far
    buffer.getProjectionBounds(bounds);
    u.setFloat("shadLx", bounds[0]);
    u.setFloat("shadLy", bounds[1]);
    u.setFloat("shadDx", bounds[3] - bounds[0]);
    u.setFloat("shadDy", bounds[4] - bounds[1]);
    const bool directional = light.getLightType() == ShadingLight::kDirectional;
    u.setFloat("shadFocal", directional ? 0.0 : buffer.getFocalValue());
    const Camera* camera = buffer.getLightCamera();
    const double nearClip = camera ? camera->getNearClip() : 0.0;
    const double farClip = camera ? camera->getFarClip() : 0.0;
    u.setFloat("shadDepth", farClip - nearClip);
    u.setFloat("shadNear", nearClip);
    u.setFloat("shadFar", farClip);
    u.setFloat("shadOffset", shadowOffset);

    // The program walks at most 11 x 11 taps; a wider filter is spread over them.
    const int size = buffer.getFilterSize();
    const int half = size / 2;
    const int taps = std::clamp(size, 0, kLargestShadowFilter);
    const int wanted = 2 * light.getShadowSoftness() - 1;
    const float spread = taps > 0 && taps < wanted ? float(wanted) / float(taps) : 1.0f;
    const float width = float(std::max(buffer.getMapWidth(), 1));
    u.setInt("shadFilterSize", half);
    u.setInt("shadFilterSize2", 2 * half);
    u.setInt("shadFilterSize2p1", 2 * half + 1);
    u.setFloat("shadFilterScaleOffset", spread / width);
    u.setFloat("shadFilterScaleOffsetSize", half * spread / width);
    std::array<float, kShadowFilterEntries> weights{};
    const float* all = buffer.getFilterWeights();
    for (int row = 0; row < taps; ++row)
        for (int column = 0; column < taps; ++column)
            weights[row * taps + column] = all[row * size + column];
    u.setFloats("shadFilter", weights.data(), kShadowFilterEntries);
}

// The first shadow-casting light feeds the shadow uniforms; without one only the light index
// says so, and the rest keep what they held.
void feedShadowUniforms(const Uniforms& u, Scene* scene, const ViewRenderParams& params) {
    Light* light = nullptr;
    ShadowBuffer* buffer = nullptr;
    const int index = shaderShadowsEnabled(params) ? firstShadowLight(scene, light, buffer) : -1;
    if (index < 0) {
        u.setInt("shad_light_index", -1);
        return;
    }
    feedShadowBuffer(u, index, *light, *buffer, params.glShading.GLSLShadowOffset);
}

// ------------------------------------------------------------------ fixed-function state

void setMaterialColour(GLenum which, float r, float g, float b, float a) {
    const GLfloat colour[4] = {r, g, b, a};
    glMaterialfv(GL_FRONT_AND_BACK, which, colour);
}

bool isLineStyle(int style) {
    return style == MaterialX::kWireframe || style == MaterialX::kHiddenLine;
}

// The lit path's material; the program reads its ambient colour and shininess too.
void setLitMaterial(const MaterialX& m, const float* overrideColor, double visibility) {
    if (m.isLit())
        glEnable(GL_LIGHTING);
    else
        glDisable(GL_LIGHTING);
    const float opacity = float((1.0 - m.getTransparency(true)) * visibility);
    if (overrideColor)
        setMaterialColour(GL_AMBIENT, overrideColor[0], overrideColor[1], overrideColor[2],
                          opacity);
    else
        setMaterialColour(GL_AMBIENT, 0, 0, 0, opacity);
    const auto c = firstColour(m);
    if (isLineStyle(m.getStyle()))
        setMaterialColour(GL_DIFFUSE, c[0] * c[3], c[1] * c[3], c[2] * c[3], opacity);
    else
        setMaterialColour(GL_DIFFUSE, 1, 1, 1, float(visibility));
    double sharpness = 0, brightness = 0;
    m.getSpecular(sharpness, brightness, true);
    const float b = float(brightness);
    setMaterialColour(GL_SPECULAR, b, b, b, b);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, float(std::clamp(sharpness, 1.0, 128.0)));
}

bool takesUnlitPath(const MaterialX& m, const ViewRenderParams& params, bool shaders) {
    const int style = m.getStyle();
    return params.draw2D || (!m.isLit() && (!shaders || style != MaterialX::kAbsolute)) ||
           style == MaterialX::kMatte || (style == MaterialX::kShadowCatcher && !shaders) ||
           style == MaterialX::kCartoon;
}

void setUnlitState(const MaterialX& m, const ViewRenderParams& params, bool shaders,
                   double visibility) {
    if (shaders) releaseSurfaceProgram();
    glDisable(GL_LIGHTING);
    setMaterialColour(GL_AMBIENT, 0, 0, 0, 1);
    const int style = m.getStyle();
    const auto c = firstColour(m);
    const float opacity = float((1.0 - m.getTransparency(true)) * visibility);
    if (style == MaterialX::kMatte)
        glColor4f(1, 1, 1, 1);
    else if (style == MaterialX::kShadowCatcher)
        glColor4f(0, 0, 0, 1);
    else if (isLineStyle(style))
        glColor4f(c[0], c[1], c[2], opacity);
    else if (style == MaterialX::kCartoon || params.displayMode == 2)
        // The texture carries the colour; the current colour only its alpha.
        glColor4f(c[3], c[3], c[3], opacity);
    else
        glColor4f(c[0] * c[3], c[1] * c[3], c[2] * c[3], float(visibility));
}

}  // namespace

MaterialX* layerMaterial(const MaterialStackItem& item) {
    return dynamic_cast<MaterialX*>(item.getMaterial());
}

double layerVisibility(Object& object, const ViewRenderParams& params) {
    if (params.draw2D)
        return object.isSelected() ? params.ghostOpacitySelected : params.ghostOpacityUnselected;
    if (params.finalQuality) return object.getOpacity();
    return 1.0;
}

bool usesSurfaceProgram(const MaterialX& material) {
    switch (material.getStyle()) {
        case MaterialX::kStandard:
        case MaterialX::kAbsolute:
        case MaterialX::kShadowCatcher:
        case MaterialX::kFresnel:
            return true;
        default:
            return false;
    }
}

bool shaderShadowsEnabled(const ViewRenderParams& params) {
    const GLShadingSettings& settings = params.glShading;
    return params.finalQuality ? settings.FinalGLShaderShadows : settings.DraftGLShaderShadows;
}

bool layerNeedsReflectionPass(const MaterialStackItem* item, const ViewRenderParams& params) {
    const MaterialX* m = item ? layerMaterial(*item) : nullptr;
    return m != nullptr && params.displayMode == 2 && m->hasReflectivity(true);
}

void setupLayerShading(Object& object, MaterialStackItem& item, const float* overrideColor,
                       const ViewRenderParams& params) {
    prepareLayerTextures(item, params);
    const MaterialX* m = layerMaterial(item);
    if (!m) return;
    const double visibility = layerVisibility(object, params);
    const bool shaders = isShaderShadingEnabled(params);
    if (takesUnlitPath(*m, params, shaders)) {
        setUnlitState(*m, params, shaders, visibility);
        return;
    }
    if (!params.depthOnly && usesSurfaceProgram(*m) && shaders) {
        useSurfaceProgram(false);
        const Uniforms uniforms;
        feedMaterialUniforms(uniforms, object, *m, params, visibility);
        if (m->getStyle() == MaterialX::kFresnel) feedFresnelUniforms(uniforms, *m);
        feedShadowUniforms(uniforms, object.getScene(), params);
    } else if (shaders) {
        // A program left current by an earlier layer would shade this one with its uniforms.
        releaseSurfaceProgram();
    }
    setLitMaterial(*m, overrideColor, visibility);
}

bool setupLayerGL(Object& object, MaterialStackItem& item, LayerSetupRecord& record) {
    setupLayerShading(object, item, record.overrideColor, *record.params);
    bindLayerTextures(object, item, *record.params);
    if (!record.reflectionPass)
        record.reflectionPass = layerNeedsReflectionPass(&item, *record.params);
    return true;
}

bool acceptLayer(Object&, MaterialStackItem&, LayerSetupRecord&) {
    return true;
}

bool setupReflectionLayerGL(Object& object, MaterialStackItem& item, LayerSetupRecord& record) {
    const ViewRenderParams& params = *record.params;
    const double visibility = layerVisibility(object, params);
    const MaterialX* m = layerMaterial(item);
    if (!m) return false;
    // The surface program draws reflections itself.
    if (!params.draw2D && usesSurfaceProgram(*m) &&
        isShaderShadingEnabled(params))
        return false;
    CachedTexture* texture = channelTexture(*m, 4);
    if (!texture) return false;
    const GLuint name = texture->getTextureName();
    if (name == 0) return true;
    glDisable(GL_TEXTURE_1D);
    glDisable(GL_TEXTURE_RECTANGLE);
    glEnable(GL_TEXTURE_2D);
    const float f = float(m->getReflectivity(true) * visibility);
    glColor4f(f, f, f, f);
    glBindTexture(GL_TEXTURE_2D, name);
    return true;
}
