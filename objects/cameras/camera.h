#pragma once
// Camera: a scene-graph node that carries a view: where it stands (eye, or a target with an orbit
// distance and tumble angles), its lens and film aperture or orthographic width, its clipping
// range and its image aspect. The render cameras, the preview views' cameras and every light
// (a light is a camera that emits light, objects/cameras/light.h) are built on it; CameraX is the
// scene member (member type 4, block "CameraX").
//
// The placement follows the view values: in the modes ORBIT, HANDHELD and LOOKAT getTransform
// rebuilds the node's Transform from them on every call (and getWorldMatrix with it); in mode
// TRANSFORM the node's own Transform places the camera. The camera looks down its own -z axis,
// y up.
//
// The view computations (projection matrices, view rays, fitting the image into a pixel
// rectangle, the view-volume planes, framing chosen objects) are in camera_projection.cpp and
// camera_framing.cpp.
//
// Keyword lines, after the node's: "mode" (ORBIT, HANDHELD, LOOKAT, TRANSFORM), "lens-type",
// "projection" (PERSPECTIVE, ORTHOGRAPHIC), "aspect", "lens", "aperture", "clip" (near, far),
// "eye", "target", "distance", "tumble-left-right", "tumble-up-down", "roll", "ortho-width",
// "under-scan" (numbers with six decimals), and "scale-vertically" (0 or 1). The value readers
// accept a line whose value cannot be used (a lens of 0) and keep the current value; an unknown
// mode or projection name (the comparison is exact and case-sensitive) fails the line.

#include <array>
#include <cstdint>

#include "core/arrays.h"
#include "core/bounds3d.h"
#include "core/dag_node.h"
#include "core/matrix4.h"
#include "core/vectors.h"

class Camera : public DAGNode {
  public:
    enum Mode : int32_t { ORBIT = 0, HANDHELD = 1, LOOKAT = 2, TRANSFORM = 3 };
    enum Projection : int32_t { PERSPECTIVE = 0, ORTHOGRAPHIC = 1 };
    // At most 7 characters of the lens type are kept.
    static constexpr int kLensTypeSize = 8;
    // The degree conversions of the field-of-view operations use this value of pi.
    static constexpr double kDegreePi = 3.1415927;

    // A projection window: its extents on the near plane (perspective) or in view units.
    struct Window {
        double left = 0, right = 0, bottom = 0, top = 0;
    };
    // A view ray: a point on the near plane, then one on the far plane.
    struct Ray {
        Vector3 nearPoint{};
        Vector3 farPoint{};
    };
    // A pixel rectangle: x0, x1, y0, y1 (width |x1 - x0|, height |y1 - y0|).
    struct PixelRect {
        int32_t x0 = 0, x1 = 0, y0 = 0, y1 = 0;
        bool operator==(const PixelRect&) const = default;
    };
    // A plane a x + b y + c z + d = 0, not normalised.
    using Plane = std::array<double, 4>;
    // The view-volume planes in the order right, left, bottom, top, near, far.
    enum FrustumPlane : int { kRight, kLeft, kBottom, kTop, kNear, kFar, kPlaneCount };

    ~Camera() override;

    // ------------------------------------------------------------ bases' virtual operations
    int writeCommands(CommandIO& io) override;
    // The node's transform, rebuilt from the view values in modes ORBIT, HANDHELD and LOOKAT;
    // returned unchanged in TRANSFORM (and any other mode).
    Transform& getTransform() override;
    // The world matrix of the transform getTransform gives.
    const Matrix4& getWorldMatrix() override;
    // The node's keywords, then the camera's.
    void registerCommands() override;

    // ------------------------------------------------------------ settings
    // The defaults: aperture 35, lens 50, aspect 1, ortho width 400, eye (0, 0, 100), target 0,
    // distance 100, no tumble or roll, clip 0.1 to 30000, mode TRANSFORM, perspective, lens type
    // "3", no under-scan, scale-vertically 0, view flag and values 0; transform order "trs",
    // rotate order "zyx".
    virtual void resetToDefaults();
    // Mode, lens type, projection, lens, aperture, aspect, clip, ortho width, eye, target,
    // distance, tumbles, roll, under-scan and scale-vertically; not the view flag and values.
    virtual void copyCameraSettings(const Camera& other);
    // The node state (flags and transform), then copyCameraSettings.
    virtual Camera& copyFrom(const Camera& other);

    // Setters store (no check unless noted), getters answer; none marks anything dirty.
    virtual void setMode(int32_t mode) { mode_ = mode; }
    virtual int32_t getMode() const { return mode_; }
    // Copies at most 7 characters (null: empty).
    virtual void setLensType(const char* text);
    virtual const char* getLensType() const { return lensType_; }
    virtual void setProjection(int32_t projection) { projection_ = projection; }
    virtual int32_t getProjection() const { return projection_; }
    virtual void setAspect(double aspect) { aspect_ = aspect; }
    virtual double getAspect() const { return aspect_; }
    virtual void setEye(const Vector3& eye) { eye_ = eye; }
    virtual void setTarget(const Vector3& target) { target_ = target; }
    // The orbit distance (a light answers its own distance instead).
    virtual void setDistance(double distance) { distance_ = distance; }
    virtual void setTumbleLeftRight(double degrees) { tumbleLeftRight_ = degrees; }
    virtual void setTumbleUpDown(double degrees) { tumbleUpDown_ = degrees; }
    virtual void setRoll(double degrees) { roll_ = degrees; }
    virtual const Vector3& getEye() const { return eye_; }
    virtual const Vector3& getTarget() const { return target_; }
    virtual double getDistance() const { return distance_; }
    virtual double getTumbleLeftRight() const { return tumbleLeftRight_; }
    virtual double getTumbleUpDown() const { return tumbleUpDown_; }
    virtual double getRoll() const { return roll_; }
    // 0, or -1 (nothing stored) for a value not above 0.
    virtual int setLens(double lens);
    virtual double getLens() const { return lens_; }
    virtual int setAperture(double aperture);
    virtual double getAperture() const { return aperture_; }
    // Always 0.
    virtual int setOrthoWidth(double width);
    virtual double getOrthoWidth() const { return orthoWidth_; }
    // The lens that gives the horizontal field of view: (aperture / 2) / tan(degrees / 2). 0, or
    // -1 (nothing stored) for an angle not above 0 or not below 180, which no lens gives.
    virtual int setFieldOfView(double degrees);
    virtual double getFieldOfView() const;
    // left = -ortho width / 2, right = -left, bottom = left / aspect, top = -bottom.
    virtual Window getOrthoExtents() const;
    // No ordering check.
    virtual void setClip(double nearClip, double farClip);
    virtual double getNearClip() const { return nearClip_; }
    virtual double getFarClip() const { return farClip_; }
    virtual void setUnderScan(double fraction) { underScan_ = fraction; }
    virtual double getUnderScan() const { return underScan_; }
    virtual void setScaleVertically(uint8_t on) { scaleVertically_ = on; }
    virtual uint8_t getScaleVertically() const { return scaleVertically_; }
    // A flag and two values the camera keeps for its users (views, renderers), never written.
    virtual uint8_t getViewFlag() const { return viewFlag_; }
    virtual void setViewFlag(uint8_t flag) { viewFlag_ = flag; }
    virtual double getViewValueA() const { return viewValueA_; }
    virtual void setViewValueA(double value) { viewValueA_ = value; }
    virtual double getViewValueB() const { return viewValueB_; }
    virtual void setViewValueB(double value) { viewValueB_ = value; }

    // ------------------------------------------------------------ projections
    // Projection matrices (row-major 16 doubles that OpenGL takes as its column-major matrix):
    // perspective (elements 10 and 14 -(f + n) / (f - n) and -2 f n / (f - n): depth -1 at the
    // near clip and +1 at the far clip, so both clip) or orthographic. offsetX and offsetY shift
    // the window by fractions of its width and height.
    //
    // The camera's image at the aspect scale x aspect; when 0 < areaAspect < aspect, both extents
    // grow by aspect / areaAspect so that a narrower area still shows all of it (for an
    // orthographic camera not with depthPass). The window, when asked for.
    virtual Matrix4 getProjectionMatrix(double scale, double offsetX, double offsetY,
                                        double areaAspect, Window* window = nullptr,
                                        bool depthPass = false) const;
    // The same with the aperture (or ortho width) spanning the image height.
    virtual Matrix4 getProjectionMatrixUnderScan(double scale, double offsetX, double offsetY,
                                                 double areaAspect, Window* window = nullptr) const;
    // A sub-rectangle of the image whose aspect is viewAspect x pixelAspect.
    virtual Matrix4 getSubRectProjectionMatrix(double viewAspect, double pixelAspect,
                                               double offsetX, double offsetY,
                                               Window* window = nullptr) const;
    // The same with the height as the perspective reference and the camera's own aspect.
    virtual Matrix4 getSubRectProjectionMatrixSimple(double viewAspect, double pixelAspect,
                                                     double offsetX, double offsetY) const;
    // No under-scan, no offsets: the window of the lens (or ortho width) at the aspect.
    virtual Matrix4 getBasicProjectionMatrix(double aspect) const;

    // ------------------------------------------------------------ view rays
    // The ray through image point (u, v) (0, 0 bottom left, 1, 1 top right) in the camera's own
    // space; no under-scan.
    virtual Ray getViewRay(double u, double v) const;
    // The same carried into the world by the world matrix.
    virtual Ray getWorldRay(double u, double v);

    // ------------------------------------------------------------ viewport
    // Fits an image of the aspect into the rectangle: bars left and right for a wider rectangle,
    // top and bottom for a higher one (the fitted edges counted from 0, the others the
    // rectangle's own), then the camera's under-scan taken off every side. A rectangle of the
    // image's aspect comes back as it is, less the under-scan; an empty rectangle or an aspect
    // that is not positive gives (0, 0, 0, 0).
    virtual PixelRect computeViewport(const PixelRect& rect, double aspect) const;

    // ------------------------------------------------------------ view volume
    // The six planes of modelView x projection (both 16 floats in the OpenGL layout). True.
    virtual bool buildFrustum(const float* modelView, const float* projection);
    // False when the eight corners of the box all lie outside one plane; a box straddling the
    // planes, or outside only in combinations of planes, counts as visible.
    virtual bool intersectsFrustum(const Bounds3D& box) const;
    const Plane& getFrustumPlane(int which) const { return planes_[which]; }

    // ------------------------------------------------------------ framing
    // Each moves the camera so that the chosen nodes fill its view with the relative margin;
    // the projection is left as it is (the ortho width is set for either projection).
    //
    // The visible objects of the scene (nulls and top-level objects counted by the rule in
    // camera_framing.cpp); nothing unless force or one of them counts.
    virtual void frameVisibleObjects(double margin, bool useIdentity, bool use2DBounds, bool force);
    // The first selected member when it is a node.
    virtual void frameSelected(double margin, bool useIdentity, bool use2DBounds);
    // Each selected node, or its direct child nodes in its place when it has children.
    virtual void frameSelectedHierarchy(double margin, bool useIdentity, bool use2DBounds);
    // The nodes' boxes (at Preview2D with use2DBounds, else Preview), carried into the world
    // unless useIdentity, and the extra points; nothing for an empty list.
    virtual void frameNodes(const PtrArray<DAGNode*>& nodes, double margin, bool useIdentity,
                            bool use2DBounds, const Vector3Array* extraPoints = nullptr);
    // The core of framing: the box's centre taken into view by the mode, then the camera backed
    // off (ORBIT: distance; HANDHELD and LOOKAT: eye) until every point lies inside the view with
    // the margin. Nothing for an empty box, or for a box without points.
    virtual void frameBounds(const Bounds3D& box, const Vector3Array& points, double margin,
                             bool divideByAspect);

  protected:
    // A new camera node of the member type, with the defaults.
    Camera(Scene* scene, int memberType, const char* name);
    // A copy within the scene under the name: the node's copy, then every camera setting with
    // the view flag and values.
    Camera(Scene* scene, const char* name, const Camera& source);
    // A copy into another scene under a copy mode.
    Camera(Scene* target, const Camera& source, int copyMode);

    // The camera fields of the source without touching the node part (the merge of another
    // scene's cameras): every setting with the view flag and values.
    void assignCameraFields(const Camera& source);

  private:
    // The ORBIT, HANDHELD and LOOKAT matrices.
    Matrix4 viewMatrix() const;
    // The window of a projection variant and its matrix.
    Matrix4 projectionFromWindow(double halfWidth, double halfHeight, double offsetX,
                                 double offsetY, Window* window) const;

    int32_t mode_ = TRANSFORM;
    int32_t projection_ = PERSPECTIVE;
    char lensType_[kLensTypeSize] = "3";
    double lens_ = 50;
    double aperture_ = 35;
    double aspect_ = 1;
    double nearClip_ = 0.1;
    double farClip_ = 30000;
    double orthoWidth_ = 400;
    Vector3 eye_{0, 0, 100};
    Vector3 target_{0, 0, 0};
    double distance_ = 100;
    double tumbleLeftRight_ = 0;
    double tumbleUpDown_ = 0;
    double roll_ = 0;
    double underScan_ = 0;
    uint8_t scaleVertically_ = 0;
    uint8_t viewFlag_ = 0;
    double viewValueA_ = 0;
    double viewValueB_ = 0;
    std::array<Plane, kPlaneCount> planes_{};
};

// The scene's camera member.
class CameraX : public Camera {
  public:
    static constexpr const char* kClassName = "CameraX";

    // A new camera in the scene under the name: the defaults, mode ORBIT.
    CameraX(Scene* scene, const char* name);
    CameraX(Scene* scene, const char* name, const CameraX& source);
    CameraX(Scene* target, const CameraX& source, int copyMode);
    ~CameraX() override;
    // copyFrom.
    CameraX& operator=(const CameraX& other);

    CommandTable* getCommandTable() override;
    const char* getClassName() override { return kClassName; }
    int getMemberType() const override { return kMemberTypeCamera; }
    // A camera refers to no other member.
    void markInUse() override { setInUse(true); }
    // The camera defaults, then mode ORBIT.
    void resetToDefaults() override;

    // The camera of a member, or null.
    static CameraX* fromMember(SceneMember* member);
};

// A camera's view state as a plain record: what the animation's poses, the scene manager and the
// OpenGL renderer take from a camera and put back. The lens itself is not part of it.
struct CameraCache {
    int32_t mode = Camera::TRANSFORM;
    int32_t projection = Camera::PERSPECTIVE;
    char lensType[Camera::kLensTypeSize] = "3";
    double aperture = 35;
    double orthoWidth = 400;
    Vector3 eye{0, 0, 100};
    Vector3 target{0, 0, 0};
    double distance = 100;
    double tumbleLeftRight = 0;
    double tumbleUpDown = 0;
    double roll = 0;
    uint8_t viewFlag = 0;
    double viewValueA = 0;
    double viewValueB = 0;

    CameraCache() = default;
    CameraCache(const CameraCache&) = default;
    // Copies the placement (eye, target, distance, tumbles, roll) and the view flag and values
    // only.
    CameraCache& operator=(const CameraCache& other);

    // Reads the placement and the view flag and values through the camera's getters; with
    // withLensState also mode, projection, lens type, aperture and ortho width.
    void capture(const Camera& camera, bool withLensState = false);
    // Sets the same through the camera's setters.
    void apply(Camera& camera, bool withLensState = false) const;
};

// Registers the member class "CameraX" with the scene's member factory.
void registerCameraClass();
