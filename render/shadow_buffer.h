#pragma once
// ShadowBuffer: the shadow map of one DIRECTIONAL or SPOT light for one frame. It is a float RGBA
// image seen from the light (the red channel holds the depth of the nearest occluder along the
// light's view, 0 where nothing was drawn, and the alpha channel the occluder's strength), with
// what is needed to look at the scene from the light: a camera looking where the light shines,
// the world to light-camera matrix, the bounds of the light's view and a normalised soft-shadow
// filter.
//
// A SPOT light's camera stands at the light. A DIRECTIONAL light shines alike from wherever it
// stands, so its orthographic camera is moved across and along the light's direction until its
// window is centred on the displayed objects and all of them lie inside its clip range: every
// object the light shines on can cast and receive a shadow, however far from the light's own
// axis it stands. The projection bounds are then the window (left, bottom, right, top, centred
// on the camera's axis) and the clip range (near, far).
//
// The renderer that makes a buffer fills it (the software renderer's shadow pass through
// setOccluder, the OpenGL pass with a depth map of its own from the light camera), hands it to
// the light (Light::setShadowBuffer) for the frame, takes it back and deletes it. The light reads
// it through LightShadowMap (objects/cameras/light.h).

#include <cstdint>
#include <memory>
#include <vector>

#include "core/matrix4.h"
#include "materials/raster_image.h"
#include "objects/cameras/light.h"

class CameraX;
class Scene;

class ShadowBuffer final : public RasterImage, public LightShadowMap {
  public:
    // The buffer of the light with a width x height image. The filter is n x n taps with
    // n = 2 x softness - 1 (with oddSoftness: the softness made odd downwards), at least 1 and,
    // when maxFilterSize is 0 or more, at most that. For an AMBIENT or POINT light only the image
    // is made (the renderers make no buffer for them). The light camera is a camera member of
    // the light's scene, named "shadowmapLight.1" made unique, for the buffer's lifetime.
    ShadowBuffer(Light& light, int width, int height, int maxFilterSize, bool oddSoftness);
    ~ShadowBuffer();
    ShadowBuffer(const ShadowBuffer&) = delete;
    ShadowBuffer& operator=(const ShadowBuffer&) = delete;

    // ------------------------------------------------------------ the light's view
    bool isOrthographic() const { return isOrthographic_; }
    // A SPOT light's outer cone angle in degrees; 0 otherwise.
    double getConeAngle() const { return coneAngle_; }
    CameraX* getLightCamera() const { return lightCamera_; }
    const Matrix4& getLightMatrix() const override { return lightMatrix_; }
    void setLightMatrix(const Matrix4& matrix) { lightMatrix_ = matrix; }
    // Left, bottom, near, right, top, far.
    void getProjectionBounds(double out[6]) const override;
    void setProjectionBounds(const double bounds[6]);
    double getFocalValue() const override { return focalValue_; }
    // The world point in the light camera's space.
    Vector3 toLightSpace(const Vector3& world) const;

    // ------------------------------------------------------------ filling
    // Stores an occluder at the pixel (red = depth, alpha = strength) and extends the pixel
    // bounds over it. Nothing outside the image.
    void setOccluder(int x, int y, double depth, double strength);
    // The pixel rectangle that holds what was drawn: x min, x max, y min, y max (empty: minima
    // 1e20, maxima -1e20).
    const double* getPixelBounds() const { return pixelBounds_; }
    void extendPixelBounds(double x, double y);

    // ------------------------------------------------------------ the filter
    int getFilterSize() const { return filterSize_; }
    int getFilterRadius() const { return filterRadius_; }
    const float* getFilterWeights() const { return filterWeights_.data(); }
    double getFilterStep() const { return filterStep_; }
    double getOutsideValue() const { return outsideValue_; }

    // ------------------------------------------------------------ look-ups
    int getMapWidth() const override { return getWidth(); }
    int getMapHeight() const override { return getHeight(); }
    // The lit fraction, 0 to 1, of a point at depth d along the light's view that lands on the
    // pixel: 1 outside the pixel bounds; otherwise 1 minus the filter's weighted occlusion of the
    // taps around the pixel (an occluder counts where its depth lies more than 0.001 in front of
    // d, by its strength; a tap outside the image counts the outside value).
    double shadowFactor(int x, int y, double d) const override;

  private:
    // A DIRECTIONAL light's orthographic view: the window and the clip range over every object.
    void frameDirectionalView(Scene* scene);
    void makeFilter(int softness, int maxFilterSize, bool oddSoftness);

    bool isOrthographic_ = false;
    double coneAngle_ = 0.0;
    double focalValue_ = 1.0;
    double pixelBounds_[4] = {1e20, -1e20, 1e20, -1e20};
    CameraX* lightCamera_ = nullptr;
    Matrix4 lightMatrix_;
    double projectionBounds_[6] = {0, 0, 0, 0, 0, 0};
    double filterStep_ = 1.0;
    double outsideValue_ = 0.0;
    int32_t filterRadius_ = 0;
    int32_t filterSize_ = 1;
    std::vector<float> filterWeights_;
};
