#include "render/gl/gl_background.h"
#include "render/gl/gl_frame_state.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>

#include "core/matrix_ops.h"
#include "core/scene.h"
#include "materials/cached_texture.h"
#include "materials/image_cache.h"
#include "materials/image_map.h"
#include "materials/material_services.h"
#include "objects/cameras/camera.h"
#include "render/gl/gl_camera_setup.h"
#include "render/gl/gl_entry_points.h"
#include "render/gl/gl_setup.h"
#include "render/gl/gl_shared_textures.h"
#include "render/view_render_params.h"

namespace {

// Which of the two backgrounds the parameters ask for.
bool wantsBackground(const ViewRenderParams& params) {
    if (!params.drawBackground) return false;
    if (!params.alphaCheckers) return params.useBackgroundImage != 0;
    return params.useBackgroundImage || !params.opaqueFrameMask;
}

ImageMap* findImageMap(Scene* scene, const NameRef& name) {
    if (scene == nullptr) return nullptr;
    return dynamic_cast<ImageMap*>(scene->findMember(kMemberTypeImageMap, name.getName()));
}

// The checkerboard fills the part of the viewport the frame covers.
void bindCheckerboard(const ViewRenderParams& params) {
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    int width = viewport[2], height = viewport[3];
    if (frameAspect(params) > viewAspect(params))
        height -= 2 * params.letterboxPadY;
    else
        width -= 2 * params.letterboxPadX;
    const float* colour = params.backgroundColor.data();
    checkerTexture(std::max(width, 1), std::max(height, 1), colour);
}

// Colour blended by its alpha; alpha accumulated as coverage where the buffers can take a
// separate function for it.
void setBackgroundBlending() {
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_LEQUAL, 1.0f);
    glEnable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    const GLEntryPoints& e = glEntryPoints();
    if (openGLSetup().pbuffers && e.blendFuncSeparateEXT != nullptr)
        e.blendFuncSeparateEXT(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                               GL_ONE_MINUS_SRC_ALPHA);
    else
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void drawTexturedQuad(const std::array<Vector3, 4>& corners, double opacity) {
    glDisable(GL_LIGHTING);
    glColor4f(1, 1, 1, static_cast<GLfloat>(opacity));
    disableTextureTargets();
    glEnable(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    const GLfloat texCoords[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    glBegin(GL_QUADS);
    for (int i = 0; i < 4; ++i) {
        glTexCoord2fv(texCoords[i]);
        glVertex3d(corners[i][0], corners[i][1], corners[i][2]);
    }
    glEnd();
    disableTextureTargets();
    glDisable(GL_BLEND);
}

}  // namespace

bool backgroundQuadCorners(const ViewRenderParams& params, Camera* camera, int width, int height,
                           std::array<Vector3, 4>& corners) {
    double halfWidth, halfHeight, depth;
    Matrix4 placement;
    if (params.backgroundOnCamera) {
        if (camera == nullptr) return false;
        depth = kAttachedBackgroundDistance * camera->getFarClip();
        halfWidth = camera->getProjection() == Camera::PERSPECTIVE
                        ? camera->getAperture() * 0.5 * depth / camera->getLens()
                        : camera->getOrthoWidth() * 0.5;
        halfHeight = halfWidth / frameAspect(params);
        placement = camera->getWorldMatrix();
    } else {
        depth = kFreeBackgroundDepth;
        halfWidth = width / 2.0;
        halfHeight = height / 2.0;
        placement = params.backgroundTransform.getMatrix();
    }
    const Vector3 local[4] = {{-halfWidth, -halfHeight, -depth},
                              {halfWidth, -halfHeight, -depth},
                              {halfWidth, halfHeight, -depth},
                              {-halfWidth, halfHeight, -depth}};
    for (int i = 0; i < 4; ++i)
        corners[i] = transformPoint(placement, local[i]);
    return true;
}

void bindImageMapTexture(ImageMap* map) {
    MaterialServices& services = Service<MaterialServices>::get();
    ImageCache* cache = services.imageCache();
    if (map == nullptr || cache == nullptr) return;
    CachedTexture* texture = cache->getTexture(map, services.sceneTimeSeconds(), true, true);
    if (texture == nullptr) return;
    const GLuint name = texture->getTextureName();
    if (name != 0) glBindTexture(GL_TEXTURE_2D, name);
}

void drawBackgroundImageGL(Scene* scene, const ViewRenderParams& params) {
    if (!wantsBackground(params)) return;
    Camera* camera = findCameraByName(scene, params.cameraName.c_str());
    ImageMap* map = findImageMap(scene, params.backgroundImageMap);
    int width = 0, height = 0;

    if ((map == nullptr || !params.useBackgroundImage) && params.alphaCheckers) {
        bindCheckerboard(params);
    } else {
        if (map == nullptr) return;
        map->setInUse(true);
        if (map->getImagePath() != nullptr) {
            width = params.backgroundImageWidth;
            height = params.backgroundImageHeight;
            if (width == 0 || height == 0) return;
        }
        // A map without a texture shows the quad untextured rather than whatever texture the
        // frame bound last.
        glBindTexture(GL_TEXTURE_2D, 0);
        bindImageMapTexture(map);
    }

    std::array<Vector3, 4> corners;
    if (!backgroundQuadCorners(params, camera, width, height, corners)) return;
    setBackgroundBlending();
    drawTexturedQuad(corners, params.backgroundOpacity);
}
