#include "render/shadow_buffer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/matrix_ops.h"
#include "core/scene.h"
#include "objects/cameras/camera.h"

namespace {

// The widest view a perspective light camera can take: a spot cone of 90 degrees would ask for
// 180, which no lens gives.
constexpr double kWidestSpotView = 179.0;
// The near clip of a light camera.
constexpr double kNearClip = 1.0;

// The box, in the space of the matrix, of the world boxes of the displayed objects of the scene
// that are not nulls, at render quality. Empty when there are none.
Bounds3D objectsBoxIn(Scene& scene, const Matrix4& toSpace) {
    Bounds3D box;
    const int count = scene.getMemberCount(kMemberTypeObject);
    for (int i = 0; i < count; ++i) {
        DAGNode* node = DAGNode::fromMember(scene.getMember(kMemberTypeObject, i));
        if (!node || node->isNullObject() || !node->isDisplayed()) continue;
        Bounds3D local;
        node->computeBounds(local, kQualityRender);
        if (local.isEmpty()) continue;
        const Matrix4 toTarget = multiplyMatrices(node->getWorldMatrix(), toSpace);
        for (const Vector3& corner : getBoxCorners(local))
            box.extend(transformPoint(toTarget, corner));
    }
    return box;
}

}  // namespace

ShadowBuffer::ShadowBuffer(Light& light, int width, int height, int maxFilterSize, bool oddSoftness)
    : RasterImage(width, height, kFloatRGBA) {
    const int type = light.getLightType();
    if (type != ShadingLight::kDirectional && type != ShadingLight::kSpot) return;
    Scene* scene = light.getScene();
    const Matrix4 lightWorld = light.getWorldMatrix();

    // The light camera, at the light and looking where it shines.
    char name[256] = "shadowmapLight.1";
    if (scene) scene->makeUniqueName(name);
    lightCamera_ = new CameraX(scene, name);
    lightCamera_->setEye(transformPoint(lightWorld, {0, 0, 0}));
    lightCamera_->setTarget(transformPoint(lightWorld, {0, 0, -1}));
    lightCamera_->setMode(Camera::LOOKAT);
    double innerAngle = 0, outerAngle = 0;
    light.getSpotAngles(false, innerAngle, outerAngle);
    isOrthographic_ = type == ShadingLight::kDirectional;
    if (isOrthographic_) {
        frameDirectionalView(scene);
    } else {
        // The light looks down its -z axis: the farthest point in front of it has the lowest z.
        Bounds3D box;
        if (scene) box = objectsBoxIn(*scene, invertMatrix(lightWorld));
        if (box.isEmpty()) box = Bounds3D({0, 0, 0}, {0, 0, 0});
        lightCamera_->setClip(kNearClip, 1.05 * -box.minZ);
        lightCamera_->setProjection(Camera::PERSPECTIVE);
        lightCamera_->setAspect(1.0);
        lightCamera_->setScaleVertically(0);
        lightCamera_->setAperture(1.0);
        lightCamera_->setFieldOfView(std::min(2.0 * outerAngle, kWidestSpotView));
        coneAngle_ = outerAngle;
        focalValue_ = lightCamera_->getLens();
        const double bounds[6] = {0, 0, 0, 0, 0, 0};
        setProjectionBounds(bounds);
    }
    lightMatrix_ = invertMatrix(lightCamera_->getWorldMatrix());
    makeFilter(light.getShadowSoftness(), maxFilterSize, oddSoftness);
}

void ShadowBuffer::frameDirectionalView(Scene* scene) {
    // The objects' extent across the light's direction, in the light camera's own frame (whose
    // axes the window is laid out on) while it stands at the light.
    const Matrix4 cameraWorld = lightCamera_->getWorldMatrix();
    Bounds3D box;
    if (scene) box = objectsBoxIn(*scene, invertMatrix(cameraWorld));
    if (box.isEmpty()) box = Bounds3D({0, 0, 0}, {0, 0, 0});
    const double halfWidth = (box.maxX - box.minX) / 2.0;
    const double halfHeight = (box.maxY - box.minY) / 2.0;
    const double depth = box.maxZ - box.minZ;
    const double pad = 0.05 * depth;
    // A directional light shines alike wherever it stands: the camera moves along its own axes
    // until its window is centred on the objects, and back until the nearest of them lies the
    // pad beyond the near clip (1 unit), so the clip range holds them all, the pad on both sides.
    const Vector3 centre = {(box.minX + box.maxX) / 2.0, (box.minY + box.maxY) / 2.0,
                            box.maxZ + pad + kNearClip};
    lightCamera_->setEye(transformPoint(cameraWorld, centre));
    lightCamera_->setTarget(transformPoint(cameraWorld, {centre[0], centre[1], centre[2] - 1.0}));
    const double farClip = kNearClip + depth + 2.0 * pad;
    lightCamera_->setClip(kNearClip, farClip);
    lightCamera_->setProjection(Camera::ORTHOGRAPHIC);
    lightCamera_->setOrthoWidth(2.0 * halfWidth);
    lightCamera_->setAspect(halfHeight > 0.0 ? halfWidth / halfHeight : 1.0);
    lightCamera_->setScaleVertically(1);
    const double bounds[6] = {-halfWidth, -halfHeight, kNearClip,
                              halfWidth,  halfHeight,  farClip};
    setProjectionBounds(bounds);
}

ShadowBuffer::~ShadowBuffer() {
    delete lightCamera_;
}

void ShadowBuffer::makeFilter(int softness, int maxFilterSize, bool oddSoftness) {
    int64_t wanted = 2 * int64_t(softness) - 1;
    if (oddSoftness) wanted = softness % 2 == 0 ? int64_t(softness) - 1 : softness;
    if (maxFilterSize >= 0) wanted = std::min<int64_t>(wanted, maxFilterSize);
    // A filter wider than twice the image reaches nothing more, and the softness comes from
    // stored files: it is held there. A softness of 0 (or less) would leave no filter: one tap
    // looks at the pixel itself.
    wanted = std::min<int64_t>(wanted, 2 * int64_t(std::max(getWidth(), getHeight())) + 1);
    const int n = int(std::max<int64_t>(wanted, 1));
    filterSize_ = n;
    filterRadius_ = n / 2;
    filterStep_ = 1.0;
    outsideValue_ = 0.0;
    filterWeights_.assign(std::size_t(n) * std::size_t(n), 0.0f);
    const float q = n / 2 > 0 ? 1.0f / float(n / 2) : 0.0f;
    float sum = 0.0f;
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            const float u = n == 1 ? 0.0f : float(r) * q - 1.0f;
            const float v = n == 1 ? 0.0f : float(c) * q - 1.0f;
            const float w = float(std::pow(2.0, -2.0 * (double(u) * u + double(v) * v)));
            filterWeights_[std::size_t(r) * n + c] = w;
            sum += w;
        }
    for (float& w : filterWeights_)
        w /= sum;
}

void ShadowBuffer::getProjectionBounds(double out[6]) const {
    std::memcpy(out, projectionBounds_, sizeof projectionBounds_);
}

void ShadowBuffer::setProjectionBounds(const double bounds[6]) {
    std::memcpy(projectionBounds_, bounds, sizeof projectionBounds_);
}

Vector3 ShadowBuffer::toLightSpace(const Vector3& world) const {
    return transformPoint(lightMatrix_, world);
}

void ShadowBuffer::setOccluder(int x, int y, double depth, double strength) {
    if (x < 0 || y < 0 || x >= getWidth() || y >= getHeight()) return;
    const float pixel[4] = {float(depth), 0.0f, 0.0f, float(strength)};
    setPixel(x, y, pixel);
    extendPixelBounds(x, y);
}

void ShadowBuffer::extendPixelBounds(double x, double y) {
    pixelBounds_[0] = std::min(pixelBounds_[0], x);
    pixelBounds_[1] = std::max(pixelBounds_[1], x);
    pixelBounds_[2] = std::min(pixelBounds_[2], y);
    pixelBounds_[3] = std::max(pixelBounds_[3], y);
}

double ShadowBuffer::shadowFactor(int x, int y, double d) const {
    if (x < pixelBounds_[0] || x > pixelBounds_[1] || y < pixelBounds_[2] || y > pixelBounds_[3])
        return 1.0;
    const double reach = filterRadius_ * filterStep_;
    const int width = getWidth();
    const int height = getHeight();
    double occlusion = 0.0;
    int k = 0;
    for (double px = std::trunc(x - reach); px <= x + reach && k < filterSize_;
         px = std::trunc(px + filterStep_), ++k) {
        int j = 0;
        for (double py = std::trunc(y - reach); py <= y + reach && j < filterSize_;
             py = std::trunc(py + filterStep_), ++j) {
            if (px < 0 || py < 0 || px >= width || py >= height) {
                occlusion += outsideValue_;
                continue;
            }
            float pixel[4];
            getPixel(int(px), int(py), pixel);
            const double z = pixel[0];
            if (z <= 1e-5) continue;  // nothing drawn there
            if (z + 0.001 < d)
                occlusion += filterWeights_[std::size_t(j) * filterSize_ + k] * pixel[3];
        }
    }
    return 1.0 - occlusion;
}
