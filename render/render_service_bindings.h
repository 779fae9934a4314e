#pragma once
// The renderer's answers to what objects, lights and materials ask while a frame renders
// (objects/base/object_services.h, materials/material_services.h): the ray tree over an object's
// ray data, the lights' traced shadows, the shading's lights and ray caster, and the render's
// cancel poll. They answer from what the sampling pass prepared for the scene
// (render/sampling_scene.h); a scene without such a record has no lights and no rays.
//
// The application's services derive from these (app/app_services.h) and the start-up installs
// them; tests install them directly with ScopedService. The shading calls them from the worker
// threads of the pixel loops: everything they read is made before the loops start.

#include "materials/material_services.h"
#include "objects/base/object_services.h"

class RenderObjectServices : public ObjectServices {
  public:
    // The render-wide shadow settings, set from the document's scene settings.
    LightShadowSettings lightShadowSettings() override { return shadowSettings; }
    // Traces through the scene's prepared ray tree; the opacity is the alpha of the surface hit,
    // shaded without shadows.
    bool traceShadowRay(Scene* scene, const Vector3& origin, const Vector3& direction,
                        double maxDistance, bool firstHitOnly, double& hitDistance,
                        double* hitOpacity) override;
    // MaterialX::markTexturesStale with value != 0.
    void markTexturesStale(SceneMember& material, int value) override;
    // Every ray-traced channel of the material makes its sample directions again.
    void rebuildRayTables(SceneMember& material) override;
    // The renderer's ray data over the object's prepared faces (render/object_ray_data.h).
    std::unique_ptr<ObjectRayTree> buildRayTree(Object& object) override;
    // Picking index: a kd-tree over the mesh's face boxes (render/face_pick_index.h).
    std::unique_ptr<FacePickIndex> buildPickIndex(const PackedObjDB& mesh) override;

    LightShadowSettings shadowSettings;
};

class RenderMaterialServices : public MaterialServices {
  public:
    // The lights the pass collected for the scene.
    int shadingLightCount(Scene* scene) override;
    const ShadingLight* shadingLight(Scene* scene, int index) override;
    // Through the scene's prepared ray tree; the ray's exclusions (and the fragments of an
    // excluded object) are not hit while they are faded.
    bool castRay(TracedRay& ray, Scene* scene, double maxDistance) override;
    // reportProgress(0, 0) of the render in progress (core/progress.h).
    bool pollCancelled() override;
};
