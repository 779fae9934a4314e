#include "render/gl/gl_lighting_preview.h"

#include <GL/gl.h>

#include <array>
#include <cmath>
#include <numbers>

#include "core/member_types.h"
#include "core/scene.h"
#include "objects/cameras/camera.h"
#include "objects/cameras/light.h"
#include "render/gl/gl_camera_setup.h"
#include "render/gl/gl_frame_state.h"
#include "render/view_render_params.h"

namespace {

// The sphere and the arrows, in scene units around the origin (the camera looks from 9 away).
constexpr double kSphereRadius = 1.0;
constexpr int kSphereRings = 16, kSphereSegments = 24;
constexpr double kArrowTail = 1.95, kArrowTip = 1.15, kArrowHeadLength = 0.22,
                 kArrowHeadWidth = 0.11, kSelectionBoxHalfWidth = 0.18;
constexpr float kSphereGrey = 0.6f, kSphereSpecular = 0.75f, kSphereShininess = 128.0f;
constexpr float kArrowGrey = 0.5f;
// The display colour of the primary selection.
constexpr int kSelectionDisplayColor = 3;

Light* previewSceneLight(Scene& scene, int index) {
    return dynamic_cast<Light*>(scene.getMember(kMemberTypeLight, index));
}

// The light's frame without its place: a directional light shines from its +z axis.
void multiplyPreviewLightTurn(Light& light) {
    Matrix4 turn = light.getWorldMatrix();
    turn[12] = turn[13] = turn[14] = 0.0;
    glMultMatrixd(turn.m.data());
}

void setUpPreviewLight(Light& light, int index) {
    const GLenum glLight = GLenum(GL_LIGHT0 + index);
    const GLfloat fromZ[4] = {0, 0, 1, 0};
    const GLfloat none[4] = {0, 0, 0, 0};
    const float* c = light.getColor();
    const float k = float(light.getIntensity());
    const GLfloat colour[4] = {k * c[0], k * c[1], k * c[2], 1};
    glPushMatrix();
    multiplyPreviewLightTurn(light);
    glLightfv(glLight, GL_POSITION, fromZ);
    glPopMatrix();
    glLightf(glLight, GL_SPOT_CUTOFF, 180.0f);
    glLightfv(glLight, GL_AMBIENT, none);
    glLightfv(glLight, GL_DIFFUSE, colour);
    glLightfv(glLight, GL_SPECULAR, colour);
    glEnable(glLight);
}

// The GL lights from the scene's lights; the sum of the visible ambient lights' colours.
ColorF setUpPreviewLights(Scene& scene) {
    for (int i = 0; i < kPreviewLightCount; ++i)
        glDisable(GLenum(GL_LIGHT0 + i));
    ColorF ambient{0, 0, 0, 0};
    const int count = scene.getMemberCount(kMemberTypeLight);
    for (int i = 0; i < count; ++i) {
        Light* light = previewSceneLight(scene, i);
        if (!light || !light->isVisibleInTree()) continue;
        if (light->getLightType() == ShadingLight::kAmbient) {
            const float* c = light->getColor();
            const float k = float(light->getIntensity());
            for (int channel = 0; channel < 4; ++channel)
                ambient[channel] += k * c[channel];
        }
        if (isPreviewDirectionalLight(*light, i)) setUpPreviewLight(*light, i);
    }
    return ambient;
}

void previewSphereVertex(double theta, double phi) {
    const double x = std::sin(theta) * std::cos(phi), y = std::cos(theta),
                 z = std::sin(theta) * std::sin(phi);
    glNormal3d(x, y, z);
    glVertex3d(kSphereRadius * x, kSphereRadius * y, kSphereRadius * z);
}

void drawPreviewSphere(const ColorF& ambient) {
    const GLfloat ambientMaterial[4] = {kSphereGrey * ambient[0], kSphereGrey * ambient[1],
                                        kSphereGrey * ambient[2], 1};
    const GLfloat diffuse[4] = {kSphereGrey, kSphereGrey, kSphereGrey, 1};
    const GLfloat specular[4] = {kSphereSpecular, kSphereSpecular, kSphereSpecular,
                                 kSphereSpecular};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambientMaterial);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, kSphereShininess);
    const double pi = std::numbers::pi;
    for (int ring = 0; ring < kSphereRings; ++ring) {
        const double top = pi * ring / kSphereRings, bottom = pi * (ring + 1) / kSphereRings;
        glBegin(GL_QUAD_STRIP);
        for (int segment = 0; segment <= kSphereSegments; ++segment) {
            const double phi = 2 * pi * segment / kSphereSegments;
            // Counter-clockwise seen from outside: the two-sided lighting takes the outside as
            // the front.
            previewSphereVertex(bottom, phi);
            previewSphereVertex(top, phi);
        }
        glEnd();
    }
}

// Along the light's z axis, from outside the sphere to its tip near the surface.
void drawPreviewArrow() {
    glBegin(GL_LINES);
    glVertex3d(0, 0, kArrowTail);
    glVertex3d(0, 0, kArrowTip);
    const double base = kArrowTip + kArrowHeadLength;
    using Offset = std::array<double, 2>;
    for (const Offset& barb : {Offset{kArrowHeadWidth, 0.0}, Offset{-kArrowHeadWidth, 0.0},
                               Offset{0.0, kArrowHeadWidth}, Offset{0.0, -kArrowHeadWidth}}) {
        glVertex3d(0, 0, kArrowTip);
        glVertex3d(barb[0], barb[1], base);
    }
    glEnd();
}

void drawPreviewSelectionBox(const ColorF& colour) {
    glColor3f(colour[0], colour[1], colour[2]);
    const double w = kSelectionBoxHalfWidth;
    const double z0 = kArrowTip - 0.05, z1 = kArrowTail + 0.05;
    for (double z : {z0, z1}) {
        glBegin(GL_LINE_LOOP);
        glVertex3d(-w, -w, z);
        glVertex3d(w, -w, z);
        glVertex3d(w, w, z);
        glVertex3d(-w, w, z);
        glEnd();
    }
    glBegin(GL_LINES);
    using Corner = std::array<double, 2>;
    for (const Corner& corner : {Corner{-w, -w}, Corner{w, -w}, Corner{w, w}, Corner{-w, w}}) {
        glVertex3d(corner[0], corner[1], z0);
        glVertex3d(corner[0], corner[1], z1);
    }
    glEnd();
}

void drawPreviewArrows(Scene& scene, const ViewRenderParams& params, const Light* selected) {
    glDisable(GL_LIGHTING);
    glLineWidth(1.5f);
    const int count = scene.getMemberCount(kMemberTypeLight);
    for (int i = 0; i < count; ++i) {
        Light* light = previewSceneLight(scene, i);
        if (!light || !light->isVisibleInTree() || !isPreviewDirectionalLight(*light, i)) continue;
        glPushMatrix();
        multiplyPreviewLightTurn(*light);
        const float grey = light == selected ? 1.0f : kArrowGrey;
        glColor3f(grey, grey, grey);
        drawPreviewArrow();
        if (light == selected) drawPreviewSelectionBox(params.displayColors[kSelectionDisplayColor]);
        glPopMatrix();
    }
    glLineWidth(1.0f);
    glEnable(GL_LIGHTING);
}

}  // namespace

bool isPreviewDirectionalLight(const Light& light, int index) {
    if (index < 0 || index >= kPreviewLightCount) return false;
    const int type = light.getLightType();
    if (index == 0) return type == ShadingLight::kDirectional;
    return type != ShadingLight::kAmbient;
}

int drawLightingPreview(Scene* scene, ViewRenderParams& params, Camera& camera,
                        const Light* selected) {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    beginFrameGL(scene, params);
    if (scene) {
        setupCameraGL(scene, params, camera);
        glEnable(GL_LIGHTING);
        glShadeModel(GL_SMOOTH);
        glEnable(GL_DEPTH_TEST);
        glPushMatrix();
        const ColorF ambient = setUpPreviewLights(*scene);
        drawPreviewSphere(ambient);
        drawPreviewArrows(*scene, params, selected);
        glPopMatrix();
    }
    glPopAttrib();
    return 0;
}
