#include "objects/object_services.h"

#include <atomic>

namespace {

std::atomic<WarpDeformer> installedDeformer{nullptr};

class NoMaterialCaches : public MaterialCacheServices {
  public:
    void markTexturesStale(SceneMember&, int) override {}
    void rebuildRayTables(SceneMember&) override {}
};

NoMaterialCaches noMaterialCaches;
std::atomic<MaterialCacheServices*> installedCaches{nullptr};

}  // namespace

WarpDeformer setWarpDeformer(WarpDeformer deformer) {
    return installedDeformer.exchange(deformer);
}

WarpDeformer getWarpDeformer() {
    return installedDeformer.load();
}

MaterialCacheServices* setMaterialCacheServices(MaterialCacheServices* services) {
    return installedCaches.exchange(services);
}

MaterialCacheServices& materialCacheServices() {
    MaterialCacheServices* services = installedCaches.load();
    return services ? *services : noMaterialCaches;
}
