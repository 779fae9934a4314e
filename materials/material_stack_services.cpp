#include "materials/material_stack_services.h"

#include <atomic>

namespace {

// Every material as a plain one without textures, while no material class is installed.
class PlainMaterials final : public MaterialStackServices {
  public:
    int materialStyle(SceneMember&) override { return 0; }
    void setMaterialStyle(SceneMember&, int) override {}
    void copySettings(SceneMember&, SceneMember&) override {}
    SceneMember* copyIntoScene(Scene&, SceneMember&, int) override { return nullptr; }
    void raiseToTextureSize(SceneMember&, int, int&, int&) override {}
    bool needsBlendPass(SceneMember&, int, uint8_t*) override { return false; }
    void requiredAttributes(SceneMember&, AttributeRequest&) override {}
    bool hasMovie(SceneMember&) override { return false; }
    void collectMovies(SceneMember&, PtrArray<SceneMember*>&) override {}
};

PlainMaterials plainMaterials;
std::atomic<MaterialStackServices*> installed{nullptr};

}  // namespace

MaterialStackServices* setMaterialStackServices(MaterialStackServices* services) {
    return installed.exchange(services);
}

MaterialStackServices& materialStackServices() {
    MaterialStackServices* services = installed.load();
    return services ? *services : plainMaterials;
}
