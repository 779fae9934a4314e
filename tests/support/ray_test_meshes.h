#pragma once
// Triangle meshes that take part in ray queries the way scene objects do, for the ray-query tests
// and benchmark. TriangleRayObject keeps its triangles in its own space with a world matrix; its
// ray data are the world-space triangles with their boxes and face tree, and its face test is
// Moller-Trumbore in double precision (the hit data get the point, the unit normal and the
// barycentric coordinates as texture coordinate). RayTestScene holds such objects and the scene
// tree. bruteForceRay answers a query by testing every face of every object, the reference the
// trees must agree with.

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "core/bounds3d.h"
#include "core/matrix4.h"
#include "core/matrix_ops.h"
#include "core/vector_ops.h"
#include "render/embree_ray_query.h"
#include "render/kd_tree.h"
#include "render/ray_engine.h"
#include "render/scene_ray_query.h"

namespace raytest {

struct Triangle {
    Vector3 a, b, c;
};
using Triangles = std::vector<Triangle>;

inline Vector3 add(const Vector3& a, const Vector3& b) {
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}
inline Vector3 sub(const Vector3& a, const Vector3& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
inline Vector3 scale(const Vector3& a, double s) {
    return {a[0] * s, a[1] * s, a[2] * s};
}
inline Vector3 pointOnRay(const TraceRay& ray, double t) {
    return add(ray.origin, scale(ray.direction, t));
}

class TriangleRayObject final : public RayTracedObject {
  public:
    explicit TriangleRayObject(Triangles triangles, const Matrix4& world = Matrix4())
        : local_(std::move(triangles)), world_(world) {}

    // Changing the geometry or the placement throws the ray data away, as an object does.
    void setTriangles(Triangles triangles) {
        local_ = std::move(triangles);
        dropRayData();
    }
    void setWorldMatrix(const Matrix4& world) {
        world_ = world;
        dropRayData();
    }
    void dropRayData() {
        faces_.clear();
        faceBounds_.clear();
        worldBounds_ = Bounds3D();
        tree_.reset();
#ifdef TOLBRENT_RAY_ENGINE_EMBREE
        embree_.reset();
#endif
    }
    bool hasRayData() const { return tree_ != nullptr || getRayEmbreeScene() != nullptr; }
    // World-space faces and their boxes, then the engine's face index (the face tree, or the
    // Embree scene over the triangles).
    void prepareRayData(RayEngine engine = RayEngine::kdTree) {
        dropRayData();
        faces_.reserve(local_.size());
        faceBounds_.reserve(local_.size());
        for (const Triangle& t : local_) {
            Vector3 a = transformPoint(world_, t.a);
            Vector3 b = transformPoint(world_, t.b);
            Vector3 c = transformPoint(world_, t.c);
            faces_.push_back({a, sub(b, a), sub(c, a)});
            Bounds3D box;
            box.extend(a);
            box.extend(b);
            box.extend(c);
            faceBounds_.push_back(box);
            extendBox(worldBounds_, box);
        }
#ifdef TOLBRENT_RAY_ENGINE_EMBREE
        if (engine == RayEngine::embree) {
            embree_ = buildObjectEmbreeScene(*this);
            return;
        }
#endif
        (void)engine;
        tree_ = buildObjectKdTree(*this);
    }
    const Triangles& triangles() const { return local_; }
    const KdTree* faceTree() const { return tree_.get(); }

    void setFragmentOf(const RayTracedObject* parent) { parent_ = parent; }
    void setFade(double fade) { fade_ = fade; }
    // Off: a hit an engine found on the triangles is left to the face test, as an object that
    // cannot describe it does.
    void setDescribesTriangleHits(bool describes) { describesTriangleHits_ = describes; }

    // The face test alone, without a limit: the parameter where the ray meets face i, or a
    // negative value when it does not.
    double faceHitDistance(int face, const TraceRay& ray) const {
        TraceRay probe = ray;
        return intersectRayFace(face, probe, std::numeric_limits<double>::infinity())
                   ? probe.distance
                   : -1.0;
    }

    void getRayWorldBounds(Bounds3D& out) const override { out = worldBounds_; }
    int getRayFaceCount() const override { return static_cast<int>(faces_.size()); }
    const Bounds3D& getRayFaceBounds(int face) const override { return faceBounds_[face]; }
    bool getRayFaceClippedBounds(int face, const KdBox& clip, KdBox& out) const override {
        const Face& f = faces_[size_t(face)];
        const KdBox own = kdBoxFromBounds(faceBounds_[size_t(face)]);
        return clippedTriangleBox(f.a, add(f.a, f.e1), add(f.a, f.e2), clip, clippingPad(own),
                                  out);
    }
    bool intersectRayFace(int face, TraceRay& ray, double nearest) const override {
        const Face& f = faces_[face];
        const Vector3& d = ray.direction;
        Vector3 p = crossVector3(d, f.e2);
        double det = dotVector3(f.e1, p);
        if (det == 0.0 || !std::isfinite(det)) return false;
        double inverse = 1.0 / det;
        Vector3 s = sub(ray.origin, f.a);
        double u = dotVector3(s, p) * inverse;
        if (!(u >= 0.0 && u <= 1.0)) return false;
        Vector3 q = crossVector3(s, f.e1);
        double v = dotVector3(d, q) * inverse;
        if (!(v >= 0.0 && u + v <= 1.0)) return false;
        double t = dotVector3(f.e2, q) * inverse;
        if (!(t >= 0.0 && t < nearest)) return false;
        ray.distance = t;
        ray.hitElement = static_cast<uint32_t>(face);
        Vector3 point = pointOnRay(ray, t);
        Vector3 normal = normalizeVector3(crossVector3(f.e1, f.e2));
        for (int k = 0; k < 3; ++k) {
            ray.hitData[TraceRay::kHitPoint + k] = point[k];
            ray.hitData[TraceRay::kHitNormal + k] = normal[k];
        }
        ray.hitData[TraceRay::kHitTexCoord] = u;
        ray.hitData[TraceRay::kHitTexCoord + 1] = v;
        ray.hitData[TraceRay::kHitTexCoord + 2] = 0.0;
        ray.hitData[TraceRay::kHitValue] = -1.0;
        return true;
    }
    // The face test's description at the weights of the face's corners a, a + e1, a + e2 (the
    // triangle's corners in that order), its normal the triangle's plane's.
    bool describeRayTriangleHit(const RayTriangleHit& hit, TraceRay& ray) const override {
        if (!describesTriangleHits_) return false;
        const std::array<double, 3>& w = hit.weights;
        const Vector3 normal = normalizeVector3(hit.planeNormal);
        for (int k = 0; k < 3; ++k)
            ray.hitData[TraceRay::kHitNormal + k] = normal[k];
        ray.hitData[TraceRay::kHitTexCoord] = w[1];
        ray.hitData[TraceRay::kHitTexCoord + 1] = w[2];
        ray.hitData[TraceRay::kHitTexCoord + 2] = 0.0;
        ray.hitData[TraceRay::kHitValue] = -1.0;
        return true;
    }
    const KdTree* getRayFaceTree() const override { return tree_.get(); }
    // Each face is one triangle, its corners at floats.
    void getRayTriangles(RayTriangles& out) const override {
        out = RayTriangles();
        out.vertices.reserve(9 * faces_.size());
        out.corners.reserve(3 * faces_.size());
        out.faces.reserve(faces_.size());
        for (size_t i = 0; i < faces_.size(); ++i) {
            const Face& f = faces_[i];
            for (const Vector3& p : {f.a, add(f.a, f.e1), add(f.a, f.e2)})
                for (int k = 0; k < 3; ++k)
                    out.vertices.push_back(static_cast<float>(p[k]));
            for (uint32_t c = 0; c < 3; ++c)
                out.corners.push_back(static_cast<uint32_t>(3 * i) + c);
            out.faces.push_back(static_cast<int>(i));
        }
    }
    const EmbreeFaceScene* getRayEmbreeScene() const override {
#ifdef TOLBRENT_RAY_ENGINE_EMBREE
        return embree_.get();
#else
        return nullptr;
#endif
    }
    bool isRayFragment() const override { return parent_ != nullptr; }
    const RayTracedObject* getRayFragmentParent() const override { return parent_; }
    double getRayFadeValue() const override { return fade_; }

  private:
    struct Face {
        Vector3 a, e1, e2;
    };
    Triangles local_;
    Matrix4 world_;
    std::vector<Face> faces_;
    std::vector<Bounds3D> faceBounds_;
    Bounds3D worldBounds_;
    std::unique_ptr<KdTree> tree_;
#ifdef TOLBRENT_RAY_ENGINE_EMBREE
    std::unique_ptr<EmbreeFaceScene> embree_;
#endif
    const RayTracedObject* parent_ = nullptr;
    double fade_ = 1.0;
    bool describesTriangleHits_ = true;
};

class RayTestScene final : public RayTracedScene {
  public:
    TriangleRayObject& add(Triangles triangles, const Matrix4& world = Matrix4()) {
        objects.push_back(std::make_unique<TriangleRayObject>(std::move(triangles), world));
        return *objects.back();
    }
    // Prepares the objects without ray data and builds the scene tree over all of them, as a
    // ray-traced pass does; with the Embree engine, the objects' Embree scenes and the scene's
    // Embree index instead, with the objects of more than instancedAbove triangles as instances.
    void rebuild(RayEngine engine = RayEngine::kdTree,
                 int instancedAbove = kEmbreeInstancedTriangles) {
        std::vector<int> indices;
        for (size_t i = 0; i < objects.size(); ++i) {
            if (!objects[i]->hasRayData()) objects[i]->prepareRayData(engine);
            indices.push_back(static_cast<int>(i));
        }
        tree_.reset();
#ifdef TOLBRENT_RAY_ENGINE_EMBREE
        embree_.reset();
        if (engine == RayEngine::embree) {
            embree_ = buildSceneEmbreeIndex(*this, indices.data(), static_cast<int>(indices.size()),
                                            instancedAbove);
            return;
        }
#endif
        (void)instancedAbove;
        tree_ = buildSceneKdTree(*this, indices.data(), static_cast<int>(indices.size()));
    }
    RayTracedObject* getRayObject(int index) override {
        return index >= 0 && index < static_cast<int>(objects.size()) ? objects[index].get()
                                                                       : nullptr;
    }
    const KdTree* getRayTree() const override { return tree_.get(); }
    const EmbreeSceneIndex* getRayEmbreeIndex() const override {
#ifdef TOLBRENT_RAY_ENGINE_EMBREE
        return embree_.get();
#else
        return nullptr;
#endif
    }

    std::vector<std::unique_ptr<TriangleRayObject>> objects;

  private:
    std::unique_ptr<KdTree> tree_;
#ifdef TOLBRENT_RAY_ENGINE_EMBREE
    std::unique_ptr<EmbreeSceneIndex> embree_;
#endif
};

// The query of castSceneRay answered by testing every face of every object with ray data, in
// object and face order, keeping the first of the nearest (or, for a first-hit-only ray, any
// hit). Objects on the ignore list are skipped as the query skips them.
inline bool bruteForceRay(TraceRay& ray, RayTestScene& scene, double maxDistance) {
    double nearest = maxDistance > 0 ? maxDistance : std::numeric_limits<double>::max();
    for (size_t i = 0; i < scene.objects.size(); ++i) {
        const TriangleRayObject& object = *scene.objects[i];
        if (!object.hasRayData()) continue;
        bool ignored = false;
        if (object.getRayFadeValue() < 1.0) {
            for (int k = 0; k < ray.ignoreCount; ++k)
                ignored = ignored || ray.ignoreList[k] == &object ||
                          (object.isRayFragment() &&
                           ray.ignoreList[k] == object.getRayFragmentParent());
        }
        if (ignored) continue;
        for (int face = 0; face < object.getRayFaceCount(); ++face) {
            if (object.intersectRayFace(face, ray, nearest)) {
                nearest = ray.distance;
                ray.hitObject = scene.objects[i].get();
                ray.objectIndex = static_cast<uint32_t>(i);
                if (ray.flags[TraceRay::kFlagFirstHitOnly]) return true;
            }
        }
    }
    return ray.hitObject != nullptr;
}

// The world box of the listed objects of a scene (indices into its object list).
inline Bounds3D rayObjectsBox(RayTracedScene& scene, const std::vector<int>& indices) {
    Bounds3D box;
    for (int index : indices) {
        Bounds3D own;
        scene.getRayObject(index)->getRayWorldBounds(own);
        extendBox(box, own);
    }
    return box;
}

// ------------------------------------------------------------------------------ meshes

// A square grid of n x n cells, two triangles each, over [0, size]^2 in the plane z = height.
inline Triangles gridTriangles(int n, double size, double height) {
    Triangles out;
    double step = size / n;
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            Vector3 p00 = {i * step, j * step, height};
            Vector3 p10 = {(i + 1) * step, j * step, height};
            Vector3 p01 = {i * step, (j + 1) * step, height};
            Vector3 p11 = {(i + 1) * step, (j + 1) * step, height};
            out.push_back({p00, p10, p11});
            out.push_back({p00, p11, p01});
        }
    }
    return out;
}

// A torus (radii 1 and 0.35, axis z) of nu x nv quads, two triangles each, its surface pushed in
// and out by a few waves so that triangles differ in size and slope.
inline Triangles bumpyTorusTriangles(int nu, int nv) {
    const double pi = 3.14159265358979323846;
    auto point = [&](int i, int j) -> Vector3 {
        double u = 2 * pi * i / nu;
        double v = 2 * pi * j / nv;
        double r = 0.35 * (1 + 0.15 * std::sin(7 * u) * std::cos(5 * v) + 0.05 * std::sin(31 * u));
        double ring = 1 + r * std::cos(v);
        return {ring * std::cos(u), ring * std::sin(u), r * std::sin(v)};
    };
    Triangles out;
    out.reserve(2 * static_cast<size_t>(nu) * nv);
    for (int i = 0; i < nu; ++i) {
        for (int j = 0; j < nv; ++j) {
            Vector3 p00 = point(i, j), p10 = point(i + 1, j), p01 = point(i, j + 1),
                    p11 = point(i + 1, j + 1);
            out.push_back({p00, p10, p11});
            out.push_back({p00, p11, p01});
        }
    }
    return out;
}

// Random triangles with corners within size of a centre drawn from [0, extent]^3.
inline Triangles randomTriangles(int count, double extent, double size, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> place(0.0, extent);
    std::uniform_real_distribution<double> offset(-size, size);
    Triangles out;
    for (int i = 0; i < count; ++i) {
        Vector3 centre = {place(random), place(random), place(random)};
        auto corner = [&] {
            return add(centre, Vector3{offset(random), offset(random), offset(random)});
        };
        Vector3 a = corner(), b = corner(), c = corner();
        out.push_back({a, b, c});
    }
    return out;
}

// A unit direction drawn uniformly from the sphere.
inline Vector3 randomDirection(std::mt19937& random) {
    std::normal_distribution<double> gauss;
    Vector3 d;
    do {
        d = {gauss(random), gauss(random), gauss(random)};
    } while (dotVector3(d, d) < 1e-12);
    return normalizeVector3(d);
}

}  // namespace raytest
