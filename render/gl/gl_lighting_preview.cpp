#include "render/gl/gl_lighting_preview.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "core/arrays.h"
#include "core/bounds3d.h"
#include "core/member_types.h"
#include "core/scene.h"
#include "geometry/packed_obj_db.h"
#include "materials/material_x.h"
#include "objects/base/object.h"
#include "objects/cameras/camera.h"
#include "objects/cameras/light.h"
#include "render/gl/gl_camera_setup.h"
#include "render/gl/gl_frame_state.h"
#include "render/render_services.h"
#include "render/view_render_params.h"

namespace {

constexpr double kIconScale = 0.008;
constexpr double kSelectionBoxGrowth = 1.5;
constexpr float kIconGrey = 0.5f, kIconShininess = 80.0f;
constexpr float kSphereDiffuse = 0.6f, kSphereSpecular = 0.75f, kSphereShininess = 128.0f;
constexpr float kMostPreviewSpotExponent = 128.0f;
constexpr double kWidestPreviewSpotCutoff = 89.0;
// The display colour of the primary selection.
constexpr int kSelectionDisplayColor = 3;
constexpr double kDegree = 3.14159265358979323846 / 180.0;

LightingLists& lists() {
    static LightingLists held;
    return held;
}

Light* previewSceneLight(Scene& scene, int index) {
    return dynamic_cast<Light*>(scene.getMember(kMemberTypeLight, index));
}

void multiplyWorldMatrix(Light& light) {
    glMultMatrixd(light.getWorldMatrix().m.data());
}

void vertexOf(const PackedVertex& v, bool normals) {
    if (normals) glNormal3f(v.nx, v.ny, v.nz);
    glVertex3f(v.x, v.y, v.z);
}

// A list of the mesh's polygon faces, each a fan of triangles from its first corner, with the
// corners' normals, or each face's own normal when the mesh has none per corner. Extends the
// bounds by every vertex.
GLuint compileMeshList(const PackedObjDB* mesh, Bounds3D& bounds) {
    const GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    if (mesh) {
        const bool cornerNormals = (mesh->flags & PackedObjDB::kHasNormals) != 0;
        IntArray corners;
        for (int f = 0; f < mesh->getFaceCount(); ++f) {
            int kind = 0, part = 0;
            corners.setCount(0);
            if (mesh->getElementCorners(f, kind, part, corners) < 3 || kind != kElementFace)
                continue;
            if (!cornerNormals) {
                const Vector3 n = mesh->getFaceNormal(f);
                glNormal3d(n[0], n[1], n[2]);
            }
            for (int k = 1; k + 1 < corners.count(); ++k) {
                glBegin(GL_POLYGON);
                for (int c : {corners[0], corners[k], corners[k + 1]})
                    vertexOf(mesh->vertices[c], cornerNormals);
                glEnd();
            }
        }
        for (int i = 0; i < mesh->getVertexCount(); ++i) bounds.extend(mesh->getVertex(i));
    }
    glEndList();
    return list;
}

GLuint compileEmptyList() {
    const GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    glEndList();
    return list;
}

const PackedObjDB* builtInMesh(const char* name) {
    Object* object = renderServices().builtInObject(name);
    return object ? object->getDynamicGeometry(0, nullptr) : nullptr;
}

// The box's corners (x fastest, then y, then z) moved away from its centre by the growth.
GLuint compileSelectionBox(const Bounds3D& box) {
    std::array<Vector3, 8> corner{};
    if (box.isEmpty()) return compileEmptyList();
    const Vector3 centre = boxCenter(box);
    for (int i = 0; i < 8; ++i) {
        const Vector3 p{i & 1 ? box.maxX : box.minX, i & 2 ? box.maxY : box.minY,
                        i & 4 ? box.maxZ : box.minZ};
        for (int k = 0; k < 3; ++k)
            corner[size_t(i)][k] = centre[k] + (p[k] - centre[k]) * kSelectionBoxGrowth;
    }
    auto vertex = [&corner](int i) {
        glVertex3d(corner[size_t(i)][0], corner[size_t(i)][1], corner[size_t(i)][2]);
    };
    const GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    for (const std::array<int, 4>& loop : {std::array<int, 4>{0, 1, 3, 2}, {4, 5, 7, 6}}) {
        glBegin(GL_LINE_LOOP);
        for (int i : loop) vertex(i);
        glEnd();
    }
    glBegin(GL_LINES);
    for (int i = 0; i < 4; ++i) {
        vertex(i);
        vertex(i + 4);
    }
    glEnd();
    glEndList();
    return list;
}

void setMaterial(GLenum what, const std::array<float, 4>& value) {
    glMaterialfv(GL_FRONT_AND_BACK, what, value.data());
}

// The icon of a light that lights the sphere, at the light, turned to point along its +z.
void drawLightIcon(const ViewRenderParams& params, Light& light, int index, bool selected) {
    if (!isPreviewDirectionalLight(light, index)) return;
    glPushMatrix();
    multiplyWorldMatrix(light);
    glPushMatrix();
    glScaled(kIconScale, kIconScale, kIconScale);
    glRotated(90, 1, 0, 0);
    glDisable(GL_LIGHTING);
    const float grey = selected ? 1.0f : kIconGrey;
    glColor3f(grey, grey, grey);
    setMaterial(GL_AMBIENT, {kIconGrey, kIconGrey, kIconGrey, 1});
    setMaterial(GL_DIFFUSE, {kIconGrey, kIconGrey, kIconGrey, 1});
    setMaterial(GL_SPECULAR, {0, 0, 0, 1});
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, kIconShininess);
    glCallList(lists().lightIcon);
    if (selected) {
        const ColorF& c = params.displayColors[kSelectionDisplayColor];
        glColor3f(c[0], c[1], c[2]);
        glLineWidth(1);
        glCallList(lists().selectionBox);
    }
    glEnable(GL_LIGHTING);
    glPopMatrix();
    glPopMatrix();
}

// The GL lights from the scene's lights; the sum of the visible ambient lights' colours, and
// whether there was one.
bool setUpPreviewLights(Scene& scene, ColorF& ambient) {
    for (int i = 0; i < kPreviewLightCount; ++i) glDisable(GLenum(GL_LIGHT0 + i));
    bool found = false;
    const int count = scene.getMemberCount(kMemberTypeLight);
    for (int i = 0; i < count; ++i) {
        Light* light = previewSceneLight(scene, i);
        if (!light) continue;
        if (light->isVisibleInTree() && light->getLightType() == ShadingLight::kAmbient) {
            const float* c = light->getColor();
            const float k = float(light->getIntensity());
            for (int channel = 0; channel < 4; ++channel) ambient[channel] += k * c[channel];
            found = true;
        }
        if (!isPreviewDirectionalLight(*light, i)) continue;
        glPushMatrix();
        multiplyWorldMatrix(*light);
        setupPreviewLight(*light, i);
        glPopMatrix();
    }
    return found;
}

// The sphere in the scene's first material's colour, its ambient share from the ambient lights.
void drawPreviewSphere(Scene& scene, const ColorF& ambient, bool hasAmbient) {
    glPushMatrix();
    if (auto* material = dynamic_cast<MaterialX*>(scene.getMember(kMemberTypeMaterial, 0))) {
        float colour[4] = {0, 0, 0, 1};
        material->getColor(colour);
        setMaterial(GL_AMBIENT, hasAmbient ? std::array<float, 4>{colour[0] * ambient[0],
                                                                  colour[1] * ambient[1],
                                                                  colour[2] * ambient[2], 1}
                                           : std::array<float, 4>{0, 0, 0, 0});
        setMaterial(GL_DIFFUSE, {kSphereDiffuse, kSphereDiffuse, kSphereDiffuse, 1});
        setMaterial(GL_SPECULAR, {kSphereSpecular, kSphereSpecular, kSphereSpecular,
                                  kSphereSpecular});
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, kSphereShininess);
    }
    glCallList(lists().sphere);
    glPopMatrix();
}

}  // namespace

int previewLightType(const Light& light, int index) {
    const int type = light.getLightType();
    if (index >= 1 && (type == ShadingLight::kPoint || type == ShadingLight::kSpot))
        return ShadingLight::kDirectional;
    return type;
}

bool isPreviewDirectionalLight(const Light& light, int index) {
    return index >= 0 && index < kPreviewLightCount && light.isVisibleInTree() &&
           previewLightType(light, index) == ShadingLight::kDirectional;
}

void setupPreviewLight(const Light& light, int glIndex) {
    const int type = light.getLightType();
    if (type == ShadingLight::kAmbient) return;
    const GLenum gl = GLenum(GL_LIGHT0 + glIndex);
    const GLfloat position[4] = {0, 0, 1, type == ShadingLight::kDirectional ? 0.0f : 1.0f};
    glLightfv(gl, GL_POSITION, position);
    if (type == ShadingLight::kSpot) {
        const GLfloat down[3] = {0, 0, -1};
        glLightfv(gl, GL_SPOT_DIRECTION, down);
        double inner = 0, outer = 0;
        light.getSpotAngles(false, inner, outer);
        const double exponent = std::log(0.9) / std::log(std::cos((inner + outer) / 2 * kDegree));
        glLightf(gl, GL_SPOT_EXPONENT,
                 std::clamp(std::isfinite(exponent) ? float(exponent) : 0.0f, 0.0f,
                            kMostPreviewSpotExponent));
        glLightf(gl, GL_SPOT_CUTOFF, float(std::min(outer, kWidestPreviewSpotCutoff) + 1));
    } else {
        glLightf(gl, GL_SPOT_CUTOFF, 180.0f);
    }
    const float* c = light.getColor();
    const float k = float(light.getIntensity());
    const GLfloat none[4] = {0, 0, 0, 0};
    const GLfloat colour[4] = {k * c[0], k * c[1], k * c[2], 1};
    glLightfv(gl, GL_AMBIENT, none);
    glLightfv(gl, GL_DIFFUSE, colour);
    glLightfv(gl, GL_SPECULAR, colour);
    glEnable(gl);
}

const LightingLists& lightingLists() {
    return lists();
}

void buildLightingLists() {
    releaseLightingLists();
    Bounds3D iconBounds, sphereBounds;
    lists().lightIcon = compileMeshList(builtInMesh("lightIcon"), iconBounds);
    lists().selectionBox = compileSelectionBox(iconBounds);
    lists().sphere = compileMeshList(builtInMesh("sphere"), sphereBounds);
}

void releaseLightingLists() {
    for (GLuint* list : {&lists().lightIcon, &lists().sphere, &lists().selectionBox}) {
        if (*list) glDeleteLists(*list, 1);
        *list = 0;
    }
}

int drawLightingPreview(Scene* scene, ViewRenderParams& params, Camera& camera,
                        const Light* selected) {
    const ScopedViewGLState kept;
    if (!lists().lightIcon) buildLightingLists();
    beginFrameGL(scene, params);
    if (scene) {
        setupCameraGL(scene, params, camera);
        glEnable(GL_LIGHTING);
        glShadeModel(GL_SMOOTH);
        ColorF ambient{0, 0, 0, 0};
        const bool hasAmbient = setUpPreviewLights(*scene, ambient);
        const int count = scene->getMemberCount(kMemberTypeLight);
        for (int i = 0; i < count; ++i)
            if (Light* light = previewSceneLight(*scene, i))
                drawLightIcon(params, *light, i, light == selected);
        drawPreviewSphere(*scene, ambient, hasAmbient);
    }
    return 0;
}
