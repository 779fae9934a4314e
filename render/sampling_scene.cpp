#include "render/sampling_scene.h"

#include <algorithm>
#include <utility>

#include "core/scene.h"
#include "objects/base/object.h"
#include "render/embree_ray_query.h"
#include "render/object_ray_data.h"
#include "render/scene_ray_query.h"

// ------------------------------------------------------------------------------ SceneRayTree

SceneRayTree::SceneRayTree(Scene& scene, const std::vector<int>& objectIndices,
                           RayEngine engine) {
    const int count = scene.getMemberCount(kMemberTypeObject);
    byIndex_.assign(size_t(std::max(count, 0)), nullptr);
    for (int index : objectIndices) {
        if (index < 0 || index >= count) continue;
        ObjectRayData* data =
            ObjectRayData::of(Object::fromMember(scene.getMember(kMemberTypeObject, index)));
        if (!data || byIndex_[size_t(index)]) continue;
        data->prepareEngine(engine);
        if (!data->hasRayIndex(engine)) continue;
        byIndex_[size_t(index)] = data;
        indices_.push_back(index);
    }
    // The fragment parents are looked up once every listed object has its ray data.
    for (int index : indices_)
        byIndex_[size_t(index)]->refreshForPass();
#ifdef TOLBRENT_RAY_ENGINE_EMBREE
    if (engine == RayEngine::embree) {
        embree_ = buildSceneEmbreeIndex(*this, indices_.data(), int(indices_.size()));
        return;
    }
#endif
    tree_ = buildSceneKdTree(*this, indices_.data(), int(indices_.size()));
}

SceneRayTree::~SceneRayTree() = default;

const EmbreeSceneIndex* SceneRayTree::getRayEmbreeIndex() const {
#ifdef TOLBRENT_RAY_ENGINE_EMBREE
    return embree_.get();
#else
    return nullptr;
#endif
}

RayTracedObject* SceneRayTree::getRayObject(int index) {
    return objectData(index);
}

ObjectRayData* SceneRayTree::objectData(int index) const {
    return index >= 0 && size_t(index) < byIndex_.size() ? byIndex_[size_t(index)] : nullptr;
}

// ------------------------------------------------------------------------------ the records

namespace {

// Few scenes render at once (the document, a swatch, a viewer), so a list searched in order.
std::vector<std::pair<const Scene*, std::unique_ptr<SamplingScene>>>& records() {
    static std::vector<std::pair<const Scene*, std::unique_ptr<SamplingScene>>> list;
    return list;
}

}  // namespace

SamplingScene* findSamplingScene(const Scene* scene) {
    for (auto& [owner, record] : records())
        if (owner == scene) return record.get();
    return nullptr;
}

SamplingScene& samplingSceneFor(const Scene& scene) {
    if (SamplingScene* found = findSamplingScene(&scene)) return *found;
    records().emplace_back(&scene, std::make_unique<SamplingScene>());
    return *records().back().second;
}

void releaseSamplingScene(const Scene* scene) {
    auto& list = records();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [scene](const auto& entry) { return entry.first == scene; }),
               list.end());
}
