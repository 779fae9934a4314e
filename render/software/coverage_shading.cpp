#include "render/software/coverage_shading.h"

#include <algorithm>
#include <cmath>

#include "core/matrix_ops.h"
#include "core/member_types.h"
#include "core/progress.h"
#include "core/scene.h"
#include "core/vector_ops.h"
#include "geometry/packed_obj_db.h"
#include "materials/material_layer_shading.h"
#include "materials/material_mapping.h"
#include "materials/material_stack.h"
#include "materials/material_x.h"
#include "materials/surface_point.h"
#include "objects/base/object.h"
#include "render/software/ray_tracer.h"
#include "render/software/scene_rasterizer.h"
#include "render/view_render_params.h"

namespace {

// How many faces a tile fills records for between two looks at the cancel flag.
constexpr int kFacesPerCancelPoll = 256;

// ------------------------------------------------------------------------------ records

Vector3F toFloat(const Vector3& v) {
    return {float(v[0]), float(v[1]), float(v[2])};
}

Vector3F minusF(const Vector3F& a, const Vector3F& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

// Corner attributes as two differences and a base, the way objects fill their samples.
void spread(const Vector3F& a, const Vector3F& b, const Vector3F& c, Vector3F& e0, Vector3F& e1,
            Vector3F& base) {
    e0 = minusF(a, c);
    e1 = minusF(b, c);
    base = c;
}

// The record of a triangle whose object has no element data: positions and texture coordinates
// of its render mesh, the face's plane as its normal, the stack of the side seen.
bool fillFromMesh(Object& object, const PackedObjDB& mesh, const Matrix4& toWorld,
                  ElementHit& hit, int quality, FaceShadeRecord& record) {
    if (hit.element < 0 || hit.element >= mesh.elements.count()) return false;
    const PackedElement& e = mesh.elements[hit.element];
    const int fan = hit.triangle;
    if (fan + 2 >= e.count || int64_t(e.first) + e.count > mesh.corners.count()) return false;
    const int corner[3] = {mesh.corners[int(e.first)], mesh.corners[int(e.first) + fan + 1],
                           mesh.corners[int(e.first) + fan + 2]};
    Vector3F local[3], world[3], uv[3];
    for (int k = 0; k < 3; ++k) {
        if (corner[k] < 0 || corner[k] >= mesh.getVertexCount()) return false;
        const PackedVertex& v = mesh.vertices[corner[k]];
        local[k] = {v.x, v.y, v.z};
        world[k] = toFloat(transformPoint(toWorld, {v.x, v.y, v.z}));
        uv[k] = {v.u, v.v, 0.0f};
    }
    ElementSample& s = record.sample;
    s.object = &object;
    s.backSide = hit.backSide ? 1 : 0;
    s.materialStack = object.getElementMaterial(hit.element, hit.backSide == 0, quality);
    spread(world[0], world[1], world[2], s.worldEdge0, s.worldEdge1, s.worldBase);
    spread(local[0], local[1], local[2], s.localEdge0, s.localEdge1, s.localBase);
    spread(uv[0], uv[1], uv[2], s.uvEdge0, s.uvEdge1, s.uvBase);
    auto faceNormal = [&](const Vector3F& a, const Vector3F& b) {
        Vector3 n = normalizeVector3(crossVector3({a[0], a[1], a[2]}, {b[0], b[1], b[2]}));
        if (hit.backSide) n = {-n[0], -n[1], -n[2]};
        return toFloat(n);
    };
    s.normalEdge0 = s.normalEdge1 = {0, 0, 0};
    s.normalBase = faceNormal(s.worldEdge0, s.worldEdge1);
    s.localNormalEdge0 = s.localNormalEdge1 = {0, 0, 0};
    s.localNormalBase = faceNormal(s.localEdge0, s.localEdge1);
    s.valueEdge0 = -1.0;
    return true;
}

// ------------------------------------------------------------------------------ points

Vector3 at(const Vector3F& e0, const Vector3F& e1, const Vector3F& base, double s, double t) {
    return {s * e0[0] + t * e1[0] + base[0], s * e0[1] + t * e1[1] + base[1],
            s * e0[2] + t * e1[2] + base[2]};
}

Vector3 unit(const Vector3& v) {
    const double len2 = dotVector3(v, v);
    return len2 > 0.0 ? normalizeVector3(v) : v;
}

// The shading point of a node: the centroid of its samples on its triangle, with the pixel's
// corners for the texture footprint.
void makeSurfacePoint(const CoverageNode& node, const FaceShadeRecord& record,
                      const CoverageShading& shading, SurfacePoint& p, MappingPoint& mapping) {
    const ElementSample& x = record.sample;
    const double s = node.s, t = node.t;
    p.eye = shading.eye;
    p.position = at(x.worldEdge0, x.worldEdge1, x.worldBase, s, t);
    p.normal = unit(at(x.normalEdge0, x.normalEdge1, x.normalBase, s, t));
    p.objectPosition = at(x.localEdge0, x.localEdge1, x.localBase, s, t);
    p.objectNormal = unit(at(x.localNormalEdge0, x.localNormalEdge1, x.localNormalBase, s, t));
    const Vector3 uv = at(x.uvEdge0, x.uvEdge1, x.uvBase, s, t);
    p.u = uv[0];
    p.v = uv[1];
    p.w = uv[2];
    p.Pu = at(x.gradUEdge0, x.gradUEdge1, x.gradUBase, s, t);
    p.Pv = at(x.gradVEdge0, x.gradVEdge1, x.gradVBase, s, t);
    Vector3 lo = uv, hi = uv;
    for (int k = 0; k < 4; ++k) {
        const double sk = node.sCorner[k], tk = node.tCorner[k];
        p.cornerPositions[k] = at(x.worldEdge0, x.worldEdge1, x.worldBase, sk, tk);
        p.cornerNormals[k] = unit(at(x.normalEdge0, x.normalEdge1, x.normalBase, sk, tk));
        const Vector3 c = at(x.uvEdge0, x.uvEdge1, x.uvBase, sk, tk);
        for (int i = 0; i < 3; ++i) {
            lo[i] = std::min(lo[i], c[i]);
            hi[i] = std::max(hi[i], c[i]);
        }
    }
    p.ua = lo[0];
    p.va = lo[1];
    p.ub = hi[0];
    p.vb = hi[1];
    p.flags = SurfacePoint::kHasCorners;
    p.partIndex = p.partIndex2 = record.part;
    // A hidden-line fill is shaded with the fill colour and no light.
    p.passIndex = node.id >= 0 ? 0 : -1;
    p.noShadow = shading.shadowMode;
    mapping.surface = &p;
    mapping.position = p.objectPosition;
    mapping.normal = p.objectNormal;
    mapping.meshUVMin = lo;
    mapping.meshUVMax = hi;
}

// The colour of the surface at the point: the stack's, or with no stack the default material's.
void surfaceColor(float out[4], const FaceShadeRecord& record, const CoverageShading& shading,
                  SurfacePoint& p, MappingPoint& mapping) {
    const MaterialStack* stack = record.sample.materialStack;
    if (!stack || stack->getItemCount() == 0) {
        if (!shading.defaultMaterial) {
            out[0] = out[1] = out[2] = 0.5f;
            out[3] = 1.0f;
            return;
        }
        ShadeOptions options;
        options.staticTime = shading.thumbnailShading;
        shading.defaultMaterial->shade(out, p, options);
        return;
    }
    LayerShadingOptions options;
    options.a = shading.thumbnailShading ? 1 : 0;
    options.b = -1;  // each material's own style
    shadeMaterialStack(*stack, out, mapping, options);
}

bool contains(const std::vector<const Object*>& list, const Object* object) {
    return std::find(list.begin(), list.end(), object) != list.end();
}

const Object* fragmentParent(const Object& object) {
    return dynamic_cast<const Object*>(object.getParent());
}

// One node of the tree (not its "other" nodes) into result, weighted by its coverage.
void shadeNode(CoverageResult& result, const CoverageNodeArray& nodes, const CoverageNode& node,
               const TileShadeRecords& records, const CoverageShading& shading, int px, int py,
               int depth, std::vector<const Object*>& excluded) {
    float c[4] = {0, 0, 0, 0};
    double s = 0.0;
    const ViewRenderParams& params = *shading.params;
    if (node.id != -1 && records.count() > 0) {
        const int index = std::min(node.id >= 0 ? node.id : -2 - node.id, records.count() - 1);
        const FaceShadeRecord& record = records.record(index);
        const Object* object = record.object;
        result.shaded = true;
        const double v = object ? object->getOpacity() : 1.0;
        const bool fragment = object && object->hasStateFlag(Object::kStateIsFragment);
        // A faded fragment of an object whose opaque fragment was seen in front shows what
        // lies behind it.
        const bool hidden = fragment && v < 1.0 && contains(excluded, fragmentParent(*object));
        if (!hidden && record.filled) {
            SurfacePoint p;
            MappingPoint mapping;
            makeSurfacePoint(node, record, shading, p, mapping);
            surfaceColor(c, record, shading, p, mapping);
            if (c[3] == -1.0f) {
                // A cut-out: transparent, and counted in the pixel's cut-out share.
                c[0] = c[1] = c[2] = c[3] = 0.0f;
                s = 1.0;
            } else {
                if (c[3] >= 1.0f && v < 1.0 && fragment) {
                    const Object* parent = fragmentParent(*object);
                    if (!contains(excluded, parent)) excluded.push_back(parent);
                }
                if (v < 1.0)
                    for (float& channel : c)
                        channel = float(channel * v);
                if (shading.shadowMode && c[3] > 0.0f && result.frontObject < 0)
                    result.frontObject = node.id;
            }
            double occlusion = -1.0;
            if (params.ambientOcclusion == 3) {
                occlusion = sampleOcclusion(params.ambientRays, params.ambientDistance, object,
                                            p.normal, p.position, -1);
            } else if (params.ambientOcclusion == 2 && record.sample.valueEdge0 != -1.0) {
                const ElementSample& x = record.sample;
                occlusion = node.s * x.valueEdge0 + node.t * x.valueEdge1 + x.valueBase;
            }
            if (occlusion >= 0.0 && occlusion < 1.0) {
                const double darkness = params.ambientDarkness;
                const double k = occlusion * darkness + (1.0 - darkness);
                for (int i = 0; i < 3; ++i)
                    c[i] = float(c[i] * k);
            }
        }
    }
    // What the surface lets through from behind it.
    const double w = node.coverage;
    if (s == 0.0 && !shading.shadowMode && node.behind >= 0 && c[3] < 1.0f) {
        CoverageResult behind;
        shadeCoverage(behind, nodes, node.behind, records, shading, px, py, depth + 1, &excluded);
        result.shaded = result.shaded || behind.shaded;
        if (w > 1e-10) {
            const double k = 1.0 - c[3];
            s = k * behind.cutout;
            if (k > 0.0)
                for (int i = 0; i < 4; ++i)
                    c[i] = float(c[i] + k * behind.color[i] / w);
        }
    }
    for (int i = 0; i < 4; ++i)
        result.color[i] = float(result.color[i] + c[i] * w);
    result.cutout += s * w;
}

}  // namespace

// ------------------------------------------------------------------------------ records

bool TileShadeRecords::build(const RasterTile& tile, const SceneRasterizer& rasterizer,
                             const ObjectShadeState& shadeTemplate) {
    const int count = tile.getTriangleCount();
    // Filling the arrays alone takes long for a tile of many faces.
    if (isCancelRequested()) return false;
    states_.assign(size_t(count), shadeTemplate);
    records_.assign(size_t(count), FaceShadeRecord{});
    Scene& scene = rasterizer.getScene();
    const int quality = rasterizer.getRenderQuality();
    Object* lastObject = nullptr;
    const PackedObjDB* mesh = nullptr;
    for (int i = 0; i < count; ++i) {
        // Many faces take long to fill: a cancelled render stops here.
        if (i % kFacesPerCancelPoll == 0 && isCancelRequested()) return false;
        const RasterFace& face = tile.getFace(i);
        ObjectShadeState& state = states_[size_t(i)];
        FaceShadeRecord& record = records_[size_t(i)];
        state.hit.element = int32_t(face.polygon);
        state.hit.triangle = face.fan;
        state.hit.backSide = (face.flags & RasterFace::kCameraOnPositiveSide) ? 0 : 1;
        state.hit.attributes = ElementHit::kTexCoords | ElementHit::kGradients;
        Object* object = Object::fromMember(scene.getMember(kMemberTypeObject, face.objectIndex));
        record.object = object;
        if (!object) continue;
        if (object != lastObject) {
            lastObject = object;
            mesh = object->getDynamicGeometry(quality, nullptr);
        }
        if (mesh && int(face.polygon) < mesh->elements.count())
            record.part = mesh->elements[int(face.polygon)].part;
        record.filled = object->evaluateElementInterp(state.hit, record.sample) == 0;
        if (!record.filled && mesh) {
            const Matrix4 toWorld =
                multiplyMatrices(rasterizer.objectToCameraOf(face.objectIndex), state.cameraMatrix);
            record.sample = ElementSample{};
            record.filled = fillFromMesh(*object, *mesh, toWorld, state.hit, quality, record);
        }
    }
    return true;
}

// ------------------------------------------------------------------------------ shading

void shadeCoverage(CoverageResult& result, const CoverageNodeArray& nodes, int root,
                   const TileShadeRecords& records, const CoverageShading& shading, int px,
                   int py, int depth, std::vector<const Object*>* excludedParents) {
    std::vector<const Object*> local;
    for (int k = root; k >= 0; k = nodes[size_t(k)].other) {
        std::vector<const Object*>& excluded = excludedParents ? *excludedParents : local;
        shadeNode(result, nodes, nodes[size_t(k)], records, shading, px, py, depth, excluded);
        if (!excludedParents) local.clear();
    }
}
