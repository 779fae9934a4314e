#include "render/gl/gl_camera_setup.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/diagnostics.h"
#include "core/matrix_ops.h"
#include "core/scene.h"
#include "render/view_render_params.h"

namespace {

constexpr double kSameAspect = 0.001;

// trunc() into an int; 0 for what no pixel count can be.
int truncatedPixels(double value) {
    if (!std::isfinite(value) || std::fabs(value) > 1e9) return 0;
    return static_cast<int>(std::trunc(value));
}

bool isDefaultCamera(const Camera& camera) {
    const char* name = camera.getName();
    return name != nullptr && std::strcmp(name, kDefaultCameraName) == 0;
}

void loadProjection(const Camera& camera, const Matrix4& projection, const Camera::Window& window) {
    glMatrixMode(GL_PROJECTION);
    if (camera.getProjection() == Camera::PERSPECTIVE) {
        glLoadIdentity();
        glFrustum(window.left, window.right, window.bottom, window.top, camera.getNearClip(),
                  camera.getFarClip());
    } else {
        // The camera's matrices are laid out as OpenGL reads them.
        glLoadMatrixd(projection.m.data());
    }
}

void loadModelView(const Matrix4& view) {
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(view.m.data());
}

// Hands the matrices OpenGL holds now to the camera, which keeps the view volume for picking and
// culling.
void buildCameraFrustum(Camera& camera) {
    GLfloat modelView[16], projection[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    camera.buildFrustum(modelView, projection);
}

}  // namespace

double frameAspect(const ViewRenderParams& params) {
    return params.frameWidth * params.pixelAspect / params.frameHeight;
}

double viewAspect(const ViewRenderParams& params) {
    return params.outputWidth / params.outputHeight;
}

Camera* findCameraByName(Scene* scene, const char* name) {
    if (scene == nullptr || name == nullptr) return nullptr;
    return CameraX::fromMember(scene->findMember(kMemberTypeCamera, name));
}

void computeLetterboxPads(Scene* /*scene*/, ViewRenderParams& params, int& padX, int& padY) {
    const double width = params.outputWidth, height = params.outputHeight;
    const double frame = frameAspect(params);
    padX = padY = 0;
    const bool sized = width > 0 && height > 0 && frame > 0 && std::isfinite(frame);
    if (sized && std::fabs(width / height - frame) >= kSameAspect) {
        if (frame < width / height)
            padX = truncatedPixels((width - truncatedPixels(frame * height)) * 0.5);
        else
            padY = truncatedPixels((height - truncatedPixels(width / frame)) * 0.5);
    }
    params.letterboxPadX = padX;
    params.letterboxPadY = padY;
}

Matrix4 chooseCameraProjection(const ViewRenderParams& params, Camera& camera,
                               Camera::Window& window) {
    const double frame = frameAspect(params), view = viewAspect(params);
    const double dx = params.subPixelOffsetX / params.outputWidth;
    const double dy = params.subPixelOffsetY / params.outputHeight;
    if (!params.projectionFlag)
        return camera.getProjectionMatrixUnderScan(1.0, dx, dy, frame, &window);
    if (!params.fitToCameraAspect)
        return camera.getSubRectProjectionMatrix(view, params.pixelAspect, dx, dy, &window);
    // The default camera is the view's own and follows its shape; a scene camera follows the
    // frame, except in the depth pass, which must keep the aspect its shadow map was made with.
    if (isDefaultCamera(camera))
        camera.setAspect(view);
    else if (!params.depthOnly)
        camera.setAspect(frame);
    return camera.getProjectionMatrix(1.0, dx, dy, frame, &window, params.depthOnly != 0);
}

Matrix4 cameraViewMatrix(Camera& camera) {
    Matrix4 view = camera.getWorldMatrix();
    if (view.invert() != 0) {
        diagnostic("BAD Camera INVERT!\n");
        const Vector3 position = camera.getWorldMatrix().getTranslation();
        const bool finite =
            std::isfinite(position[0]) && std::isfinite(position[1]) && std::isfinite(position[2]);
        view = finite ? makeTranslationMatrix(-position[0], -position[1], -position[2])
                      : makeIdentityMatrix();
    }
    view[3] = view[7] = view[11] = 0.0;
    return view;
}

void setupCameraGL(Scene* scene, ViewRenderParams& params, Camera& camera) {
    int padX = 0, padY = 0;
    computeLetterboxPads(scene, params, padX, padY);
    Camera::Window window;
    const Matrix4 projection = chooseCameraProjection(params, camera, window);
    loadProjection(camera, projection, window);
    loadModelView(cameraViewMatrix(camera));
    buildCameraFrustum(camera);
}

void writeOrthoRectangle(ViewRenderParams& params, Camera& camera) {
    params.orthoPixelSize = params.orthoLeft = params.orthoRight = 0;
    params.orthoBottom = params.orthoTop = 0;
    if (camera.getProjection() == Camera::PERSPECTIVE) return;
    const Vector3 at = camera.getWorldMatrix().getTranslation();
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const double w = camera.getOrthoWidth();
    // A viewport without area shows no height.
    const double h =
        viewport[2] > 0 && viewport[3] > 0 ? w / (double(viewport[2]) / viewport[3]) : 0.0;
    // Over a viewport of the output's size this is w / outputWidth.
    params.orthoPixelSize = params.outputHeight > 0 ? h / params.outputHeight : 0.0;
    params.orthoLeft = at[0] - w / 2;
    params.orthoRight = params.orthoLeft + w;
    params.orthoBottom = at[1] - h / 2;
    params.orthoTop = params.orthoBottom + h;
}
