#include "render/gl/gl_draw_bands.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "core/bounds3d.h"

namespace {

// Bands a large object is drawn in, and the share of the viewport's height from which an object
// counts as large.
constexpr int kBands = 16;
constexpr double kLargeShare = 0.25;
// Boxes beyond this are the "no geometry" box of -1e20 to 1e20: taken as large.
constexpr double kUnboundedBox = 1e19;

// The share of the current viewport's height the box covers, seen through the current modelview
// and projection matrices; 1 when a corner lies at or behind the eye.
double viewportShare(const Bounds3D& b) {
    if (b.isEmpty()) return 0.0;
    if (std::fabs(b.minX) > kUnboundedBox || std::fabs(b.maxX) > kUnboundedBox) return 1.0;
    std::array<GLdouble, 16> modelview{}, projection{};
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview.data());
    glGetDoublev(GL_PROJECTION_MATRIX, projection.data());
    double low = 1.0, high = -1.0;
    for (int corner = 0; corner < 8; ++corner) {
        const double p[4] = {corner & 1 ? b.maxX : b.minX, corner & 2 ? b.maxY : b.minY,
                             corner & 4 ? b.maxZ : b.minZ, 1.0};
        double eye[4] = {0, 0, 0, 0}, clip[4] = {0, 0, 0, 0};
        // Column-major matrices, as OpenGL keeps them.
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) eye[r] += modelview[size_t(c * 4 + r)] * p[c];
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) clip[r] += projection[size_t(c * 4 + r)] * eye[c];
        if (clip[3] <= 1e-9) return 1.0;
        const double y = std::clamp(clip[1] / clip[3], -1.0, 1.0);
        low = std::min(low, y);
        high = std::max(high, y);
    }
    return high > low ? (high - low) / 2.0 : 0.0;
}

// The scissor state, put back when the bands are done.
struct ScissorState {
    GLboolean enabled = GL_FALSE;
    GLint box[4] = {0, 0, 0, 0};

    ScissorState() {
        enabled = glIsEnabled(GL_SCISSOR_TEST);
        glGetIntegerv(GL_SCISSOR_BOX, box);
    }
    ~ScissorState() {
        glScissor(box[0], box[1], box[2], box[3]);
        if (!enabled) glDisable(GL_SCISSOR_TEST);
    }
    ScissorState(const ScissorState&) = delete;
    ScissorState& operator=(const ScissorState&) = delete;
};

}  // namespace

bool drawInBands(const Bounds3D& worldBox, const std::function<void()>& draw,
                 const std::function<bool()>& cancelled) {
    if (viewportShare(worldBox) < kLargeShare) {
        draw();
        return true;
    }
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const ScissorState before;
    glEnable(GL_SCISSOR_TEST);
    // Each band keeps to the scissor box the frame had, when it had one.
    int left = viewport[0], bottom = viewport[1];
    int right = viewport[0] + viewport[2], top = viewport[1] + viewport[3];
    if (before.enabled) {
        left = std::max(left, before.box[0]);
        bottom = std::max(bottom, before.box[1]);
        right = std::min(right, before.box[0] + before.box[2]);
        top = std::min(top, before.box[1] + before.box[3]);
    }
    const int rows = top - bottom;
    if (rows <= 0 || right <= left) return true;
    for (int band = 0; band < kBands; ++band) {
        const int first = bottom + rows * band / kBands;
        const int last = bottom + rows * (band + 1) / kBands;
        if (last <= first) continue;
        if (band > 0 && cancelled()) return false;
        glScissor(left, first, right - left, last - first);
        draw();
    }
    return true;
}
