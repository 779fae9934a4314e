#pragma once
// The program's ray caster for the materials, counting the reflected and transmitted rays they
// cast: installed over the program's own, it shows how large a render's ray tree grew without
// timing it.

#include <atomic>

#include "materials/shading_interfaces.h"
#include "render/render_service_bindings.h"

class CountingMaterialRays : public RenderMaterialServices {
  public:
    bool castRay(TracedRay& ray, Scene* scene, double maxDistance) override {
        rays.fetch_add(1, std::memory_order_relaxed);
        return RenderMaterialServices::castRay(ray, scene, maxDistance);
    }
    std::atomic<long> rays{0};
};
