#pragma once
// What a sampling pass prepares on the interface thread before its pixel loops start, so that the
// loops only read: the objects taking part, their ray data and the scene's ray-query tree, and
// every lazily built cache of their geometry and materials.

#include <vector>

class Object;
class SceneX;
class ViewRenderParams;

// The objects of the pass: those named by the parameters' object list (in list order) when it is
// not empty, else all objects of the scene; shown given their fragments, not null objects and
// displayed. Their indices in the scene's object list.
std::vector<int> collectSamplingObjects(SceneX& scene, const ViewRenderParams& params);

// Drops the scene's ray-query tree and rebuilds it (with the objects' ray data) when the pass
// needs rays or `force` is set. Always 0.
int prepareSceneForSampling(SceneX& scene, const ViewRenderParams& params, bool force);

// True when a material of one of the listed objects needs traced rays.
bool objectsNeedRayTracing(SceneX& scene, const std::vector<int>& objectIndices);

// Builds, on this thread, every lazily made cache the shading of these objects will read: their
// render geometry and world coordinates, and their materials' samplers, images and tables.
void warmUpObjectMaterials(const std::vector<Object*>& objects);
