#pragma once
// SceneRasterizer: the frame-level half of the software rasterizer, which finds for every sample
// of a frame the triangles that cover it and their depth by scan conversion instead of camera
// rays. It is built once per render pass from a scene, the view render parameters and a camera:
// it sets up the camera projection, cuts the image into tiles (raster_tile.h) and walks every
// visible object: transforms its render mesh into camera space, projects it, culls and clips its
// polygons against the near plane and bins the triangles into the tiles. The sampling pass then
// asks for the non-empty tiles one by one from its parallel loop, has each scan-convert its
// triangles, resolves pixels and releases the tile.
//
// Units: with n samples per pixel along each axis (the parameters' anti-alias level) the image
// is W = n x output width by H = n x output height samples, and every screen coordinate here is
// in samples, x to the right and y up (screen y grows with camera y; the picture's top row is
// sample row H - 1). Camera space: the camera looks down its -z axis; z' = -z is the depth.
//
// Tiles are 512 by 16 pixels, made column by column, each column bottom to top; a tile's index is
// column x rows + row. A tile receives a triangle when the triangle's box reaches one of its
// sample centres.
//
// Threads: construction, addObject and everything it calls run on one thread before the
// parallel loop. prepareTile and releaseTile are called from the loop with different indices on
// different threads; the camera, the scene and its objects are only read meanwhile.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/matrix4.h"
#include "core/vectors.h"
#include "core/vq_rect.h"
#include "geometry/plane.h"
#include "render/software/raster_tile.h"

class Camera;
class Object;
class PackedObjDB;
class Scene;
class ViewRenderParams;

// The face identity a triangle carries from addObject to binTriangle.
struct RasterFaceRef {
    uint32_t polygon = 0;
    uint8_t fan = 0;
    uint8_t flags = 0;  // RasterFace::kOpaque, RasterFace::kCameraOnPositiveSide
    uint16_t objectIndex = 0;
};

// A projected point: sample coordinates and the depth z'.
struct ScreenPoint {
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

class SceneRasterizer {
  public:
    static constexpr int kTilePixelWidth = 512;
    static constexpr int kTilePixelHeight = 16;
    // Objects beyond this index of the scene's object list cannot be named by a fragment.
    static constexpr int kMaxObjectIndex = 0xFFFF;

    // Builds the whole frame set-up: projection, tiles, every visible object binned, the active
    // tiles. Without a camera the parameters' named camera is used, else the scene's "dflt_cam";
    // when there is neither the rasterizer has no tiles (hasCamera is false). objectsOut, when
    // given, receives every object that binned a triangle, in scene order. The scene, the
    // parameters and the camera must outlive the rasterizer.
    SceneRasterizer(Scene& scene, const ViewRenderParams& params, Camera* camera,
                    bool occluderPass, std::vector<Object*>* objectsOut);
    ~SceneRasterizer();
    SceneRasterizer(const SceneRasterizer&) = delete;
    SceneRasterizer& operator=(const SceneRasterizer&) = delete;

    // ---------------------------------------------------------------- the pass's loop
    // The tiles that received at least one triangle, in tile order.
    int getActiveTileCount() const { return int(activeTiles_.size()); }
    // The i-th active tile after its scan conversion (RasterTile::prepare), in the memory the
    // calling thread's tiles hand on to each other.
    RasterTile* prepareTile(int i);
    // Deletes the i-th active tile; a second release does nothing.
    void releaseTile(int i);
    // The i-th active tile as it stands (null once released).
    RasterTile* getActiveTile(int i) const;

    // ---------------------------------------------------------------- set-up steps
    // Bins one object: true when at least one of its triangles survived near-plane clipping.
    // region: the render region in samples (left, bottom as top, right, top as bottom), or null.
    bool addObject(Object& object, int objectIndex, int quality, bool occluderPass,
                   const vqRect* region);
    // A camera-space triangle with its plane: false when near-plane clipping leaves nothing.
    bool addTriangle(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Plane& plane,
                     RasterFaceRef face, const float depthPlane[3], const float* sPlane,
                     const float* tPlane, const vqRect* region);
    // Projects one clipped triangle and stores it in every tile it reaches.
    void binTriangle(const Vector3& p0, const Vector3& p1, const Vector3& p2,
                     const RasterFaceRef& face, const float depthPlane[3], const float* sPlane,
                     const float* tPlane, const vqRect* region);
    // Clips the triangle against the near plane (z' >= near) into out: 0, 3 or 4 vertices.
    int clipNear(const Vector3& p0, const Vector3& p1, const Vector3& p2, Vector3 out[4]) const;
    // A camera-space point to (sx, sy, z').
    ScreenPoint project(double x, double y, double z) const;
    // The camera-space plane a x + b y + c z + d = 0 as a screen plane whose value is 1 / z'
    // (perspective) or z' (orthographic): 0, or -1 when the plane passes through the eye
    // (perspective) or is seen edge-on (orthographic).
    int depthPlaneFromPlane(const Plane& plane, float out[3]) const;
    // The barycentric planes of three screen points: 0, or -1 for a degenerate triangle.
    int baryPlanes(const ScreenPoint& q0, const ScreenPoint& q1, const ScreenPoint& q2,
                   const float depthPlane[3], float sOut[3], float tOut[3]) const;
    int baryPlanesOrtho(const ScreenPoint& q0, const ScreenPoint& q1, const ScreenPoint& q2,
                        float sOut[3], float tOut[3]) const;
    int baryPlanesPerspective(const ScreenPoint& q0, const ScreenPoint& q1, const ScreenPoint& q2,
                              const float depthPlane[3], float sOut[3], float tOut[3]) const;
    // Whether the object's world box meets the camera's view volume.
    bool isObjectInView(Camera& camera, Object& object) const;
    // Recomputes the inverse-projection coefficients from the scales, the size and the lens.
    void updateInverseProjection();

    // ---------------------------------------------------------------- what the tiles read
    Scene& getScene() const { return scene_; }
    Camera* getCamera() const { return camera_; }
    bool hasCamera() const { return camera_ != nullptr; }
    bool isPerspective() const { return isPerspective_; }
    bool isOccluderPass() const { return occluderPass_; }
    int getRenderQuality() const { return renderQuality_; }
    int getSamplesPerPixel() const { return n_; }
    int getSampleWidth() const { return width_; }
    int getSampleHeight() const { return height_; }
    double getNearClip() const { return near_; }
    double getFarClip() const { return far_; }
    // The far distance the tiles drop fragments beyond (0 or less: none), the camera's until
    // set. Setting it before the tiles are prepared changes which fragments they keep.
    void setFarClip(double far) { far_ = far; }
    double getScaleX() const { return scaleX_; }
    double getScaleY() const { return scaleY_; }
    double getFocal() const { return focal_; }
    int getTileCount() const { return int(tiles_.size()); }
    RasterTile* getTile(int index) const { return tiles_[size_t(index)].get(); }
    // The object-to-camera matrix of an object: its world matrix then the inverse of the
    // camera's.
    Matrix4 objectToCamera(Object& object) const;
    // The same as addObject took it for the object at the index (the tiles read it from their
    // threads, where asking the object would write its world-matrix cache); the identity for an
    // object that was not binned.
    const Matrix4& objectToCameraOf(int objectIndex) const;

  private:
    struct ProjectedVertices;
    struct ObjectFaces;

    // The phases of addObject: the mesh's vertices projected (and kept for the line materials
    // when forLines), and the faces of one element culled and binned as a fan of triangles.
    void projectVertices(const PackedObjDB& mesh, const Matrix4& toCamera, bool forLines,
                         ProjectedVertices& out) const;
    bool addElementFaces(const ObjectFaces& faces, int element);
    void chooseCamera(Camera* camera);
    void computeProjectionScale();
    void makeTiles();
    void binObjects(std::vector<Object*>* objectsOut);
    bool isBinnable(Object& object) const;

    bool useOpaqueFaces_ = false;
    double pixelAspect_ = 1.0;
    bool occluderPass_ = false;
    int renderQuality_ = 0;
    int n_ = 1;
    // One per thread of the pass's loops (by OpenMP thread number); before the tiles, which give
    // their memory back when they go.
    std::vector<std::unique_ptr<RasterTileMemory>> threadMemory_;
    std::vector<std::unique_ptr<RasterTile>> tiles_;
    std::vector<int> activeTiles_;
    // 1 / scaleX, 1 / scaleY, (W / 2) / scaleX, (H / 2) / scaleY, px, py, px W / 2, py H / 2.
    double inverseProjection_[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    double scaleX_ = 1.0, scaleY_ = 1.0;
    int width_ = 0, height_ = 0;
    bool isPerspective_ = true;
    double focal_ = 1.0;
    double near_ = 0.0, far_ = 0.0;
    Camera* camera_ = nullptr;
    Scene& scene_;
    const ViewRenderParams& params_;
    Matrix4 worldToCamera_;
    std::vector<Matrix4> objectToCamera_;
};
