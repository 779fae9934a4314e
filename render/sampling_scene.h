#pragma once
// What a sampling pass prepares for a scene before its pixel loops, and what the renderer's
// services (render/render_service_bindings.h) answer from while the loops run: the scene's ray tree
// over its objects' ray data (SceneRayTree, the RayTracedScene of the queries) and the lights
// that shine on its surfaces.
//
// Each scene has at most one record, found by the scene's address. Records are made, replaced and
// released on the interface thread between passes, never while a pass's loops run; the loops only
// find and read them, so the records need no lock. A pass releases its scene's record when it
// ends, so that no record outlives the scene it was made for.

#include <memory>
#include <vector>

#include "core/ptr_array.h"
#include "render/kd_tree.h"
#include "render/ray_engine.h"
#include "render/ray_traced_object.h"

class ObjectRayData;
class Scene;
class ShadingLight;

// The tree over a scene's objects that have ray data, by their index in the scene's object list.
class SceneRayTree final : public RayTracedScene {
  public:
    // Over the listed objects (indices into the scene's object list) that have ray data built by
    // the renderer (ObjectRayData); the others are left out. Refreshes each object's per-pass
    // record (ObjectRayData::refreshForPass). The engine's index is built over the objects, each
    // given the engine's face index when its data lack it.
    SceneRayTree(Scene& scene, const std::vector<int>& objectIndices,
                 RayEngine engine = kConfiguredRayEngine);
    ~SceneRayTree();

    RayTracedObject* getRayObject(int index) override;
    const KdTree* getRayTree() const override { return tree_.get(); }
    const EmbreeSceneIndex* getRayEmbreeIndex() const override;

    // The ray data of the object at an index of the scene's object list, or null.
    ObjectRayData* objectData(int index) const;
    // The objects in the tree, by scene index.
    const std::vector<int>& objectIndices() const { return indices_; }

  private:
    std::vector<ObjectRayData*> byIndex_;
    std::vector<int> indices_;
    std::unique_ptr<KdTree> tree_;
#ifdef TOLBRENT_RAY_ENGINE_EMBREE
    std::unique_ptr<EmbreeSceneIndex> embree_;
#endif
};

struct SamplingScene {
    // Null when the pass needs no rays.
    std::unique_ptr<SceneRayTree> rays;
    // The lights that shine on the scene's surfaces, each prepared for the pass.
    PtrArray<const ShadingLight*> lights;
};

// The scene's record, or null.
SamplingScene* findSamplingScene(const Scene* scene);
// The scene's record, made empty when it has none.
SamplingScene& samplingSceneFor(const Scene& scene);
// Deletes the scene's record (nothing when it has none).
void releaseSamplingScene(const Scene* scene);
