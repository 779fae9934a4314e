#pragma once
// What a sampling pass prepares on the interface thread before its pixel loops start, so that the
// loops only read: the objects taking part, their ray data and the scene's ray-query tree, the
// lights the shading loops over, and every lazily built cache of their geometry and materials
// (shader images bound to their maps, the maps' cache entries and samplers, the lookup tables).
//
// What is prepared for a scene is kept in its record (render/sampling_scene.h), which the
// renderer's services answer from (render/render_service_bindings.h); the pass releases it when
// it ends (releaseSamplingPreparation).

#include <vector>

class Object;
class SceneRayTree;
class SceneX;
class ViewRenderParams;

// The objects of the pass: those named by the parameters' object list (in list order) when it is
// not empty, else all objects of the scene; shown given their fragments, not null objects and
// displayed. Their indices in the scene's object list.
std::vector<int> collectSamplingObjects(SceneX& scene, const ViewRenderParams& params);

// Drops the scene's ray-query tree and rebuilds it (with the objects' ray data) when the pass
// needs rays or `force` is set; then collects the scene's lights (collectSamplingLights).
// Always 0. An object whose world matrix moved since its ray data were built has them rebuilt.
int prepareSceneForSampling(SceneX& scene, const ViewRenderParams& params, bool force);

// The scene's ray tree as the loops must find it: rebuilt (prepareSceneForSampling with force)
// when an object in it lost its ray data or moved since the tree was made (the scene re-evaluated
// after the preparation). The last step before the pixel loops; null when the pass has no tree.
SceneRayTree* refreshSamplingRays(SceneX& scene, const ViewRenderParams& params);

// Prepares every light of the scene for shading (its world placement) and keeps, for the
// shading's light loop, those that shine on its surfaces (visible with their ancestors).
void collectSamplingLights(SceneX& scene);

// Forgets the scene's ray tree and lights: the end of a pass. The objects keep their ray data.
void releaseSamplingPreparation(SceneX& scene);

// True when a material of one of the listed objects needs traced rays.
bool objectsNeedRayTracing(SceneX& scene, const std::vector<int>& objectIndices);

// Builds, on this thread, every lazily made cache the shading of these objects will read: their
// render geometry and world coordinates, and their materials' samplers, images and tables.
void warmUpObjectMaterials(const std::vector<Object*>& objects);

// The objects at the indices of the scene's object list (indices outside it left out).
std::vector<Object*> samplingObjectsAt(SceneX& scene, const std::vector<int>& objectIndices);
