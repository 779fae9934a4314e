#include "render/software/scene_rasterizer.h"

#include <omp.h>

#include <algorithm>
#include <cmath>

#include "core/matrix_ops.h"
#include "core/member_types.h"
#include "core/scene.h"
#include "geometry/packed_obj_db.h"
#include "materials/material_stack.h"
#include "materials/material_x.h"
#include "objects/base/object.h"
#include "objects/base/object_ports.h"
#include "objects/cameras/camera.h"
#include "render/view_render_params.h"

namespace {

constexpr char kDefaultCameraName[] = "dflt_cam";

bool isFinite(const Vector3& p) {
    return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}

// A stack lets what lies behind it show: one of its active materials is transparent, or a layer
// is laid on at less than full amount.
bool stackHasTransparency(const MaterialStack& stack) {
    for (int i = 0; i < stack.getItemCount(); ++i) {
        const MaterialStackItem* item = stack.getItem(i);
        if (!item->active) continue;
        if (item->blendingAmount < 1.0) return true;
        bool refracts = false;
        const auto* material = dynamic_cast<const MaterialX*>(item->getMaterial());
        if (material && material->hasTransparency(false, refracts)) return true;
    }
    return false;
}

bool stacksUseStyle(const MaterialStackArray* stacks, int style) {
    if (!stacks) return false;
    for (const MaterialStack& stack : *stacks)
        if (stack.usesMaterialStyle(style)) return true;
    return false;
}

}  // namespace

// ------------------------------------------------------------------------------ construction

SceneRasterizer::SceneRasterizer(Scene& scene, const ViewRenderParams& params, Camera* camera,
                                 bool occluderPass, std::vector<Object*>* objectsOut)
    : scene_(scene), params_(params) {
    occluderPass_ = occluderPass;
    n_ = std::max(1, int(params.antiAliasLevel));
    // Sizes that cannot make an image (not a number, below one sample, beyond an int) make
    // none: the rasterizer then has no tiles.
    auto samples = [&](double pixels) {
        const double v = std::trunc(n_ * pixels);
        return v >= 1.0 && v < 2147483647.0 ? int(v) : 0;
    };
    width_ = samples(params.outputWidth);
    height_ = samples(params.outputHeight);
    pixelAspect_ = params.pixelAspect;
    chooseCamera(camera);
    renderQuality_ = params.finalQuality ? kQualityRender : kQualityPreview;
    useOpaqueFaces_ = params.useOpaqueFaces != 0;
    if (!camera_ || width_ == 0 || height_ == 0) return;
    focal_ = camera_->getLens();
    near_ = camera_->getNearClip();
    far_ = camera_->getFarClip();
    isPerspective_ = camera_->getProjection() == Camera::PERSPECTIVE;
    computeProjectionScale();
    worldToCamera_ = invertMatrix(camera_->getWorldMatrix());
    threadMemory_.resize(size_t(std::max(1, omp_get_max_threads())));
    for (auto& memory : threadMemory_)
        memory = std::make_unique<RasterTileMemory>();
    makeTiles();
    binObjects(objectsOut);
    for (size_t i = 0; i < tiles_.size(); ++i)
        if (!tiles_[i]->isEmpty()) activeTiles_.push_back(int(i));
}

SceneRasterizer::~SceneRasterizer() = default;

void SceneRasterizer::chooseCamera(Camera* camera) {
    camera_ = camera;
    if (camera_) return;
    camera_ = dynamic_cast<Camera*>(
        scene_.findMember(kMemberTypeCamera, params_.cameraName.c_str()));
    if (!camera_)
        camera_ = dynamic_cast<Camera*>(scene_.findMember(kMemberTypeCamera, kDefaultCameraName));
}

void SceneRasterizer::computeProjectionScale() {
    const double W = width_, H = height_;
    const double ia = W / H;
    const double ca = camera_->getAspect();
    const double pa = pixelAspect_;
    const bool fit = params_.fitToCameraAspect != 0;
    if (isPerspective_) {
        const double f = camera_->getAperture();
        if (fit && ca <= ia) {
            scaleX_ = W / (f * pa);
            scaleY_ = H * ia / f;
        } else {
            scaleX_ = W / f;
            scaleY_ = H * pa * ia / f;
        }
        return;
    }
    // An orthographic camera that scales vertically keeps its width across the image and its
    // aspect down it (the shadow buffers' light cameras fill the buffer so).
    const double ow = camera_->getOrthoWidth();
    const bool keep = camera_->getScaleVertically() != 0;
    if (fit && ia <= ca) {
        scaleX_ = keep ? W / ow : H * ca / ow;
        scaleY_ = H * ca / ow;
    } else {
        scaleX_ = W / ow;
        scaleY_ = keep ? H * pa * ca / ow : W * pa / ow;
    }
}

void SceneRasterizer::makeTiles() {
    const int tileW = kTilePixelWidth * n_, tileH = kTilePixelHeight * n_;
    const int columns = (width_ - 1) / tileW + 1;
    const int rows = (height_ - 1) / tileH + 1;
    tiles_.reserve(size_t(columns) * size_t(rows));
    for (int c = 0; c < columns; ++c) {
        for (int r = 0; r < rows; ++r) {
            const int x0 = c * tileW, y0 = r * tileH;
            const int x1 = std::min(x0 + tileW - 1, width_ - 1);
            const int y1 = std::min(y0 + tileH - 1, height_ - 1);
            tiles_.push_back(std::make_unique<RasterTile>(*this, x0, x1, y0, y1, n_));
        }
    }
}

void SceneRasterizer::binObjects(std::vector<Object*>* objectsOut) {
    // The render region in samples: the parameters name it in picture pixels, rows counted from
    // the top; sample rows count from the bottom. Its "top" is the lower sample row here.
    vqRect region;
    const vqRect* regionArg = nullptr;
    if (params_.useRegion) {
        const int pictureHeight = height_ / n_;
        const vqRect& r = params_.region;
        region = vqRect(r.left() * n_, (pictureHeight - r.bottom()) * n_, r.right() * n_,
                        (pictureHeight - r.top()) * n_);
        regionArg = &region;
    }
    SceneMember* firstSelected = params_.selectedOnly ? scene_.getSelected(0) : nullptr;
    const int count = scene_.getMemberCount(kMemberTypeObject);
    for (int i = 0; i < count; ++i) {
        Object* object = Object::fromMember(scene_.getMember(kMemberTypeObject, i));
        if (!object || !isBinnable(*object)) continue;
        if (params_.selectedOnly && object != firstSelected) continue;
        if (addObject(*object, i, renderQuality_, occluderPass_, regionArg) && objectsOut)
            objectsOut->push_back(object);
    }
}

bool SceneRasterizer::isBinnable(Object& object) const {
    return !object.isNullObject() && object.isDisplayed() && object.getOpacity() != 0.0;
}

// ------------------------------------------------------------------------------ one object

Matrix4 SceneRasterizer::objectToCamera(Object& object) const {
    const Matrix4 world = object.getWorldMatrix();
    return multiplyMatrices(world, worldToCamera_);
}

const Matrix4& SceneRasterizer::objectToCameraOf(int objectIndex) const {
    static const Matrix4 kIdentity;
    return objectIndex >= 0 && size_t(objectIndex) < objectToCamera_.size()
               ? objectToCamera_[size_t(objectIndex)]
               : kIdentity;
}

// An object's vertices in camera space and on the screen, and on the screen as the line
// materials read them (kept only for an object with lines).
struct SceneRasterizer::ProjectedVertices {
    std::vector<Vector3> camera;
    std::vector<ScreenPoint> screen;
    Vector3FArray forLines;
};

// What the faces of an object's elements are binned with: its mesh, projected, which of its parts
// hide what lies behind them, and how its faces are culled.
struct SceneRasterizer::ObjectFaces {
    const PackedObjDB& mesh;
    const ProjectedVertices& vertices;
    const MaterialStackArray* stacks;
    int stackCount;
    std::vector<uint8_t> opaque;
    bool cullFront;
    bool cullBack;
    int objectIndex;
    bool occluderPass;
    const vqRect* region;
};

bool SceneRasterizer::addObject(Object& object, int objectIndex, int quality, bool occluderPass,
                                const vqRect* region) {
    if (object.isNullObject()) return false;
    const bool cullFront = object.hasStateFlag(Object::kStateCullFront);
    const bool cullBack = object.hasStateFlag(Object::kStateCullBack);
    if (cullFront && cullBack && !occluderPass) return false;
    if (!object.isShownGivenFragments()) return false;
    // A fragment names its object in 16 bits.
    if (objectIndex < 0 || objectIndex > kMaxObjectIndex) return false;

    renderQuality_ = quality;
    MaterialStackArray* stacks = object.getStyleMaterialStacks(Object::kFront);
    const bool hasLines = stacksUseStyle(stacks, MaterialX::kWireframe) ||
                          stacksUseStyle(stacks, MaterialX::kHiddenLine);

    PackedObjDB* mesh = object.getDynamicGeometry(quality, nullptr);
    if (!mesh) return false;
    object.updateWorldCoordinates(quality);
    const Matrix4 toCamera = objectToCamera(object);
    if (objectToCamera_.size() <= size_t(objectIndex)) objectToCamera_.resize(size_t(objectIndex) + 1);
    objectToCamera_[size_t(objectIndex)] = toCamera;

    ProjectedVertices vertices;
    projectVertices(*mesh, toCamera, hasLines, vertices);

    // The display geometry the tiles read the edges of line materials from.
    Object::DisplayGeometrySettings displaySettings;
    if (hasLines) {
        displaySettings.flags = Object::DisplayGeometrySettings::kElementOutlines |
                                Object::DisplayGeometrySettings::kSilhouette;
        displaySettings.silhouetteInput = vertices.forLines;
    }
    object.getDisplayGeometry(quality, &displaySettings);
    updateInverseProjection();

    // Which parts hide what lies behind them.
    const int stackCount = stacks ? stacks->count() : 0;
    ObjectFaces faces{.mesh = *mesh,
                      .vertices = vertices,
                      .stacks = stacks,
                      .stackCount = stackCount,
                      .opaque = std::vector<uint8_t>(size_t(stackCount), 0),
                      .cullFront = cullFront,
                      .cullBack = cullBack,
                      .objectIndex = objectIndex,
                      .occluderPass = occluderPass,
                      .region = region};
    for (int k = 0; k < stackCount; ++k)
        faces.opaque[size_t(k)] = object.getOpacity() >= 1.0 && !stackHasTransparency((*stacks)[k]);

    bool added = false;
    for (int e = 0; e < mesh->elements.count(); ++e)
        if (addElementFaces(faces, e)) added = true;
    return added;
}

void SceneRasterizer::projectVertices(const PackedObjDB& mesh, const Matrix4& toCamera,
                                      bool forLines, ProjectedVertices& out) const {
    // Every vertex once into camera space and onto the screen.
    const int vertexCount = mesh.getVertexCount();
    out.camera.resize(static_cast<size_t>(vertexCount));
    out.screen.resize(static_cast<size_t>(vertexCount));
    if (forLines) out.forLines.setCount(vertexCount);
    for (int v = 0; v < vertexCount; ++v) {
        const PackedVertex& pv = mesh.vertices[v];
        out.camera[size_t(v)] = transformPoint(toCamera, {pv.x, pv.y, pv.z});
        const Vector3& p = out.camera[size_t(v)];
        out.screen[size_t(v)] = project(p[0], p[1], p[2]);
        if (forLines) {
            const ScreenPoint& s = out.screen[size_t(v)];
            out.forLines[v] = {s.x, s.y, s.z};
        }
    }
}

bool SceneRasterizer::addElementFaces(const ObjectFaces& faces, int e) {
    const PackedObjDB& mesh = faces.mesh;
    const PackedElement& element = mesh.elements[e];
    if (element.kind != kElementFace || element.count < 3) return false;
    const int part = element.part;
    const bool partKnown = part >= 0 && part < faces.stackCount;
    const MaterialStack* stack = partKnown ? &(*faces.stacks)[part] : nullptr;
    if (faces.occluderPass && stack && stack->usesMaterialStyle(MaterialX::kMatte)) return false;
    const bool faceOpaque = useOpaqueFaces_ && partKnown && faces.opaque[size_t(part)];
    const int vertexCount = int(faces.vertices.camera.size());
    const int* corners = &mesh.corners[int(element.first)];
    bool cornersValid = int64_t(element.first) + element.count <= mesh.corners.count();
    for (int c = 0; cornersValid && c < element.count; ++c)
        cornersValid = corners[c] >= 0 && corners[c] < vertexCount;
    if (!cornersValid) return false;
    const std::vector<Vector3>& cameraPoints = faces.vertices.camera;

    // Culling by one side only: an object culled on both sides reaches here only in an occluder
    // pass, where it still casts its shadow from every face.
    if (faces.cullFront != faces.cullBack) {
        const int k = element.count > 3 && corners[0] == corners[1] ? 1 : 0;
        Plane plane;
        plane.setFromPoints(cameraPoints[size_t(corners[k])], cameraPoints[size_t(corners[k + 1])],
                            cameraPoints[size_t(corners[k + 2])]);
        const double side = isPerspective_ ? plane.d : plane.c;
        if (faces.cullBack && side < 0.0) return false;
        if (faces.cullFront && side >= 0.0) return false;
    }

    // The element's fan of triangles.
    const std::vector<ScreenPoint>& screenPoints = faces.vertices.screen;
    bool added = false;
    for (int j = 0; j + 2 < element.count; ++j) {
        const int i0 = corners[0], i1 = corners[j + 1], i2 = corners[j + 2];
        const Vector3& p0 = cameraPoints[size_t(i0)];
        const Vector3& p1 = cameraPoints[size_t(i1)];
        const Vector3& p2 = cameraPoints[size_t(i2)];
        // A damaged mesh's vertex that is not a number leaves its triangles out.
        if (!isFinite(p0) || !isFinite(p1) || !isFinite(p2)) continue;
        if (-p0[2] < near_ && -p1[2] < near_ && -p2[2] < near_) continue;
        RasterFaceRef ref;
        ref.polygon = uint32_t(e);
        ref.fan = uint8_t(j);
        ref.flags = faceOpaque ? RasterFace::kOpaque : 0;
        ref.objectIndex = uint16_t(faces.objectIndex);
        Plane plane;
        plane.setFromPoints(p0, p1, p2);
        float depthPlane[3];
        if (depthPlaneFromPlane(plane, depthPlane) != 0) continue;
        float s[3], t[3];
        if (!faces.occluderPass && baryPlanes(screenPoints[size_t(i0)], screenPoints[size_t(i1)],
                                              screenPoints[size_t(i2)], depthPlane, s, t) != 0)
            continue;
        if (addTriangle(p0, p1, p2, plane, ref, depthPlane, faces.occluderPass ? nullptr : s,
                        faces.occluderPass ? nullptr : t, faces.region))
            added = true;
    }
    return added;
}

bool SceneRasterizer::addTriangle(const Vector3& p0, const Vector3& p1, const Vector3& p2,
                                  const Plane& plane, RasterFaceRef face,
                                  const float depthPlane[3], const float* sPlane,
                                  const float* tPlane, const vqRect* region) {
    if ((isPerspective_ ? plane.d : plane.c) > 0.0) face.flags |= RasterFace::kCameraOnPositiveSide;
    Vector3 clipped[4];
    const int count = clipNear(p0, p1, p2, clipped);
    if (count < 3) return false;
    binTriangle(clipped[0], clipped[1], clipped[2], face, depthPlane, sPlane, tPlane, region);
    if (count == 4)
        binTriangle(clipped[0], clipped[2], clipped[3], face, depthPlane, sPlane, tPlane, region);
    return true;
}

int SceneRasterizer::clipNear(const Vector3& p0, const Vector3& p1, const Vector3& p2,
                              Vector3 out[4]) const {
    const Vector3* in[3] = {&p0, &p1, &p2};
    int count = 0;
    for (int i = 0; i < 3; ++i) {
        const Vector3& c = *in[i];
        const Vector3& p = *in[(i + 2) % 3];
        const bool cInside = -c[2] >= near_;
        const bool pInside = -p[2] >= near_;
        if (cInside != pInside) {
            const double t = (near_ + c[2]) / (c[2] - p[2]);
            out[count++] = {(1 - t) * c[0] + t * p[0], (1 - t) * c[1] + t * p[1],
                            (1 - t) * c[2] + t * p[2]};
        }
        if (cInside) out[count++] = c;
    }
    return count;
}

void SceneRasterizer::binTriangle(const Vector3& p0, const Vector3& p1, const Vector3& p2,
                                  const RasterFaceRef& face, const float depthPlane[3],
                                  const float* sPlane, const float* tPlane,
                                  const vqRect* region) {
    const ScreenPoint q[3] = {project(p0[0], p0[1], p0[2]), project(p1[0], p1[1], p1[2]),
                              project(p2[0], p2[1], p2[2])};
    for (const ScreenPoint& p : q)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    if (region) {
        auto all = [&](auto test) { return test(q[0]) && test(q[1]) && test(q[2]); };
        if (all([&](const ScreenPoint& p) { return region->left() > p.x; }) ||
            all([&](const ScreenPoint& p) { return region->right() < p.x; }) ||
            all([&](const ScreenPoint& p) { return region->top() > p.y; }) ||
            all([&](const ScreenPoint& p) { return region->bottom() < p.y; }))
            return;
    }
    const double minX = std::min({q[0].x, q[1].x, q[2].x});
    const double maxX = std::max({q[0].x, q[1].x, q[2].x});
    const double minY = std::min({q[0].y, q[1].y, q[2].y});
    const double maxY = std::max({q[0].y, q[1].y, q[2].y});
    // The sample columns and rows whose centres the box may reach.
    const int firstX = std::max(0, rasterSampleBound(minX + 0.5, width_));
    const int lastX = std::min(width_ - 1, rasterSampleBound(maxX - 0.5, width_));
    const int firstY = std::max(0, rasterSampleBound(minY + 0.5, height_));
    const int lastY = std::min(height_ - 1, rasterSampleBound(maxY - 0.5, height_));
    if (firstX > lastX || firstY > lastY) return;

    const ScreenTriangle triangle{q[0].x, q[0].y, q[1].x, q[1].y, q[2].x, q[2].y};
    RasterFace record;
    record.polygon = face.polygon;
    record.fan = face.fan;
    record.flags = face.flags;
    record.objectIndex = face.objectIndex;
    std::copy(depthPlane, depthPlane + 3, record.depthPlane);
    BaryPlanes planes;
    if (sPlane) {
        std::copy(sPlane, sPlane + 3, planes.s);
        std::copy(tPlane, tPlane + 3, planes.t);
    }
    const int tileW = kTilePixelWidth * n_, tileH = kTilePixelHeight * n_;
    const int rows = (height_ - 1) / tileH + 1;
    for (int c = firstX / tileW; c <= lastX / tileW; ++c)
        for (int r = firstY / tileH; r <= lastY / tileH; ++r)
            tiles_[size_t(c) * size_t(rows) + size_t(r)]->addTriangle(
                triangle, record, sPlane ? &planes : nullptr);
}

// ------------------------------------------------------------------------------ projection

ScreenPoint SceneRasterizer::project(double x, double y, double z) const {
    const double depth = -z;
    if (isPerspective_ && depth != 0.0) {
        x *= focal_ / depth;
        y *= focal_ / depth;
    }
    return {float(x * scaleX_ + width_ * 0.5), float(y * scaleY_ + height_ * 0.5), float(depth)};
}

int SceneRasterizer::depthPlaneFromPlane(const Plane& plane, float out[3]) const {
    const double a = plane.a, b = plane.b, c = plane.c, d = plane.d;
    if (isPerspective_) {
        if (d == 0.0) return -1;
        const double k = 1.0 / d;
        const double px = inverseProjection_[4], py = inverseProjection_[5];
        out[0] = float(-a * k * px);
        out[1] = float(-b * k * py);
        out[2] = float(k * (c + a * inverseProjection_[6] + b * inverseProjection_[7]));
        return 0;
    }
    if (c == 0.0) return -1;
    const double k = 1.0 / c;
    out[0] = float(a * k * inverseProjection_[0]);
    out[1] = float(b * k * inverseProjection_[1]);
    out[2] = float(k * (d - a * inverseProjection_[2] - b * inverseProjection_[3]));
    return 0;
}

int SceneRasterizer::baryPlanes(const ScreenPoint& q0, const ScreenPoint& q1,
                                const ScreenPoint& q2, const float depthPlane[3], float sOut[3],
                                float tOut[3]) const {
    return isPerspective_ ? baryPlanesPerspective(q0, q1, q2, depthPlane, sOut, tOut)
                          : baryPlanesOrtho(q0, q1, q2, sOut, tOut);
}

namespace {

// The screen planes of the barycentric weights of q0 and q1, scaled by k0 and k1, in doubles.
int screenBaryPlanes(const ScreenPoint& q0, const ScreenPoint& q1, const ScreenPoint& q2,
                     double k0, double k1, float sOut[3], float tOut[3]) {
    const double x0 = q0.x, y0 = q0.y, x1 = q1.x, y1 = q1.y, x2 = q2.x, y2 = q2.y;
    const double D = (x0 - x2) * (y1 - y2) - (y0 - y2) * (x1 - x2);
    if (D == 0.0 || !std::isfinite(D)) return -1;
    const double s0 = (y1 - y2) / D, s1 = -(x1 - x2) / D;
    const double t0 = -(y0 - y2) / D, t1 = (x0 - x2) / D;
    const double s2 = -(s0 * x2 + s1 * y2), t2 = -(t0 * x2 + t1 * y2);
    sOut[0] = float(s0 * k0);
    sOut[1] = float(s1 * k0);
    sOut[2] = float(s2 * k0);
    tOut[0] = float(t0 * k1);
    tOut[1] = float(t1 * k1);
    tOut[2] = float(t2 * k1);
    return 0;
}

}  // namespace

int SceneRasterizer::baryPlanesOrtho(const ScreenPoint& q0, const ScreenPoint& q1,
                                     const ScreenPoint& q2, float sOut[3], float tOut[3]) const {
    return screenBaryPlanes(q0, q1, q2, 1.0, 1.0, sOut, tOut);
}

int SceneRasterizer::baryPlanesPerspective(const ScreenPoint& q0, const ScreenPoint& q1,
                                           const ScreenPoint& q2, const float depthPlane[3],
                                           float sOut[3], float tOut[3]) const {
    double w0 = rasterPlaneAt(depthPlane, q0.x, q0.y);
    double w1 = rasterPlaneAt(depthPlane, q1.x, q1.y);
    if (w0 == 0.0) w0 = 1.0;
    if (w1 == 0.0) w1 = 1.0;
    return screenBaryPlanes(q0, q1, q2, w0, w1, sOut, tOut);
}

void SceneRasterizer::updateInverseProjection() {
    inverseProjection_[0] = 1.0 / scaleX_;
    inverseProjection_[1] = 1.0 / scaleY_;
    inverseProjection_[2] = (width_ / 2.0) / scaleX_;
    inverseProjection_[3] = (height_ / 2.0) / scaleY_;
    inverseProjection_[4] = 1.0 / (focal_ * scaleX_);
    inverseProjection_[5] = 1.0 / (scaleY_ * focal_);
    inverseProjection_[6] = inverseProjection_[4] * width_ / 2.0;
    inverseProjection_[7] = inverseProjection_[5] * height_ / 2.0;
}

bool SceneRasterizer::isObjectInView(Camera& camera, Object& object) const {
    Bounds3D box;
    object.getWorldBounds(box, renderQuality_);
    return camera.intersectsFrustum(box);
}

// ------------------------------------------------------------------------------ tiles

RasterTile* SceneRasterizer::prepareTile(int i) {
    RasterTile* tile = getActiveTile(i);
    const size_t thread = size_t(omp_get_thread_num());
    if (tile) tile->prepare(thread < threadMemory_.size() ? threadMemory_[thread].get() : nullptr);
    return tile;
}

void SceneRasterizer::releaseTile(int i) {
    if (i < 0 || i >= getActiveTileCount()) return;
    tiles_[size_t(activeTiles_[size_t(i)])].reset();
}

RasterTile* SceneRasterizer::getActiveTile(int i) const {
    if (i < 0 || i >= getActiveTileCount()) return nullptr;
    return tiles_[size_t(activeTiles_[size_t(i)])].get();
}
