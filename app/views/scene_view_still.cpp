// The scene view's still of a test render, and the document's background picture behind the
// views that show it.

#include <GL/gl.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "app/views/orvik_scene_view.h"
#include "core/member_types.h"
#include "core/scene_x.h"
#include "document/default_scene.h"
#include "materials/cached_texture.h"
#include "materials/image_cache.h"
#include "materials/image_map.h"
#include "materials/material_services.h"
#include "materials/raster_image.h"

namespace {

uint8_t toByte(float channel) {
    return uint8_t(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

void OrvikSceneView::setRenderedPicture(const RasterImage& picture) {
    Still still;
    still.width = std::max(0, picture.getWidth());
    still.height = std::max(0, picture.getHeight());
    still.rgba.resize(size_t(still.width) * size_t(still.height) * 4);
    std::vector<float> row(size_t(still.width) * 4);
    // The picture's first row is its top; OpenGL's is the bottom.
    for (int y = 0; y < still.height; ++y) {
        picture.readRow(y, row.data());
        uint8_t* out = &still.rgba[size_t(still.height - 1 - y) * size_t(still.width) * 4];
        for (size_t i = 0; i < row.size(); i += 4) {
            out[i] = toByte(row[i]);
            out[i + 1] = toByte(row[i + 1]);
            out[i + 2] = toByte(row[i + 2]);
            out[i + 3] = 255;
        }
    }
    still_ = std::move(still);
    refresh();
}

void OrvikSceneView::setShowRenderedPicture(bool on) {
    if (showStill_ == on) return;
    showStill_ = on;
    refresh();
}

bool OrvikSceneView::drawStill(int width, int height) const {
    if (!showsRenderedPicture()) return false;
    const ColorF& c = renderParams_.backgroundColor;
    glClearColor(c[0], c[1], c[2], 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // A still larger than the view (the view shrank since) shows its middle.
    const int left = (width - still_.width) / 2, bottom = (height - still_.height) / 2;
    const int skipX = std::max(0, -left), skipY = std::max(0, -bottom);
    const int shownWidth = std::min(still_.width - skipX, width);
    const int shownHeight = std::min(still_.height - skipY, height);
    // The pixels go to the window as they are: no texture, light, fog, blend or depth test of
    // the scene drawing left in the context touches them.
    glPushAttrib(GL_ENABLE_BIT);
    for (GLenum capability : {GL_TEXTURE_2D, GL_LIGHTING, GL_FOG, GL_BLEND, GL_DEPTH_TEST,
                              GL_ALPHA_TEST, GL_STENCIL_TEST, GL_SCISSOR_TEST})
        glDisable(capability);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, still_.width);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, skipX);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, skipY);
    // The raster position in window pixels: a projection of the client area, one unit a pixel.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, width, 0, height, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glRasterPos2i(std::max(0, left), std::max(0, bottom));
    glDrawPixels(shownWidth, shownHeight, GL_RGBA, GL_UNSIGNED_BYTE, still_.rgba.data());
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPopAttrib();
    return true;
}

void OrvikSceneView::fillDocumentBackground(SceneX& scene, ViewRenderParams& params) const {
    if (!showsDocumentBackground_ || !backgroundMap_.isEmpty()) return;
    auto* map = dynamic_cast<ImageMap*>(
        scene.findMember(kMemberTypeImageMap, kDefaultBackgroundMapName));
    if (!map || !map->getImagePath()) return;
    MaterialServices& services = Service<MaterialServices>::get();
    ImageCache* cache = services.imageCache();
    CachedTexture* texture =
        cache ? cache->getTexture(map, services.sceneTimeSeconds(), true, true) : nullptr;
    // A picture the cache cannot read is no background: the view draws none rather than the
    // cache's stand-in.
    if (!texture || texture == cache->missingPicture() || texture->width() < 1) return;
    params.backgroundImageMap.set(scene.getNameTable(), kDefaultBackgroundMapName);
    params.backgroundImageWidth = texture->width();
    params.backgroundImageHeight = texture->height();
}
