#include "render/gl/gl_light_setup.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "objects/cameras/light.h"
#include "render/gl/gl_programs.h"
#include "render/view_render_params.h"

namespace {

// The spot factor wanted at the middle angle of the cone, as the fixed-function lighting computes
// it in single precision.
constexpr float kMidConeFactor = 0.9f;
constexpr float kLargestSpotExponent = 128.0f;
constexpr GLfloat kPointCutoff = 180.0f;

// Lights that add nothing through their GL light.
bool isDarkLight(Light* light, const ViewRenderParams& params) {
    return light == nullptr || !light->isVisibleInTree() ||
           light->getLightType() == ShadingLight::kAmbient || params.displayMode == 0;
}

void setDarkLight(GLenum glLight) {
    const GLfloat black[4] = {0, 0, 0, 0};
    glLightfv(glLight, GL_DIFFUSE, black);
    glLightfv(glLight, GL_SPECULAR, black);
}

void setSpotCone(GLenum glLight, const Light& light, bool shaderShading) {
    const GLfloat down[3] = {0, 0, -1};
    glLightfv(glLight, GL_SPOT_DIRECTION, down);
    double inner = 0, outer = 0;
    light.getSpotAngles(false, inner, outer);
    glLightf(glLight, GL_SPOT_CUTOFF, static_cast<GLfloat>(std::min(outer, kWidestSpotCutoff)));
    // The surface program smooths between the cones itself and needs the inner angle for it.
    const float exponent =
        shaderShading ? static_cast<float>(inner) : spotExponentForCone(inner, outer);
    glLightf(glLight, GL_SPOT_EXPONENT, exponent);
}

void setLightColour(GLenum glLight, const Light& light, bool shaderShading) {
    const float* c = light.getColor();
    const float intensity = static_cast<float>(light.getIntensity());
    // The surface program weighs the colour by the intensity itself, so it travels in alpha.
    const std::array<GLfloat, 4> colour =
        shaderShading
            ? std::array<GLfloat, 4>{c[0], c[1], c[2], intensity}
            : std::array<GLfloat, 4>{intensity * c[0], intensity * c[1], intensity * c[2], 1.0f};
    glLightfv(glLight, GL_DIFFUSE, colour.data());
    glLightfv(glLight, GL_SPECULAR, colour.data());
}

}  // namespace

float spotExponentForCone(double innerDegrees, double outerDegrees) {
    const double middle = (innerDegrees + outerDegrees) / 2.0 * std::numbers::pi / 180.0;
    const float exponent =
        static_cast<float>(std::log(double{kMidConeFactor}) / std::log(std::cos(middle)));
    if (exponent > kLargestSpotExponent) return kLargestSpotExponent;
    // A cone of no width divides by a logarithm of 0 and gives minus infinity: no falloff.
    if (!(exponent >= 0.0f)) return 0.0f;
    return exponent;
}

void setupLightGL(Light* light, int index, Scene* /*scene*/, const ViewRenderParams& params) {
    if (index < 0 || index >= kGLLightCount) return;
    const GLenum glLight = GL_LIGHT0 + index;
    if (isDarkLight(light, params)) {
        setDarkLight(glLight);
        return;
    }
    const bool shaderShading = isShaderShadingEnabled(params);

    glPushMatrix();
    glMultMatrixd(light->getWorldMatrix().m.data());
    const int type = light->getLightType();
    const GLfloat w = type == ShadingLight::kDirectional ? 0.0f : 1.0f;
    const GLfloat position[4] = {0, 0, 1, w};
    glLightfv(glLight, GL_POSITION, position);
    if (type == ShadingLight::kSpot)
        setSpotCone(glLight, *light, shaderShading);
    else
        glLightf(glLight, GL_SPOT_CUTOFF, kPointCutoff);
    const GLfloat noAmbient[4] = {0, 0, 0, 0};
    glLightfv(glLight, GL_AMBIENT, noAmbient);
    setLightColour(glLight, *light, shaderShading);
    glEnable(glLight);
    glPopMatrix();
}
