#include "materials/material_classes.h"

#include "core/scene_x.h"
#include "materials/image_file.h"
#include "materials/image_map.h"
#include "materials/material_x.h"
#include "materials/shader_color.h"
#include "materials/shader_gradient.h"
#include "materials/shader_grid.h"
#include "materials/shader_image.h"
#include "materials/shader_noise_perlin.h"
#include "materials/shader_noise_worley.h"
#include "materials/shader_layer_map.h"

namespace {

template <typename Class>
void registerShader() {
    registerShaderClass(Class::kClassName,
                        []() -> std::unique_ptr<Shader> { return std::make_unique<Class>(); });
}

}  // namespace

void registerMaterialClasses() {
    registerMemberClass(ImageFile::kClassName, [](SceneX& scene, const char*) -> SceneMember* {
        return new ImageFile(&scene, nullptr);
    });
    registerMemberClass(ImageMap::kClassName, [](SceneX& scene, const char*) -> SceneMember* {
        return new ImageMap(&scene, nullptr);
    });
    registerMemberClass(MaterialX::kClassName, [](SceneX& scene, const char*) -> SceneMember* {
        return new MaterialX(&scene, nullptr);
    });
    registerShader<ShaderColor>();
    registerShader<ShaderGradient>();
    registerShader<ShaderGrid>();
    registerShader<ShaderImage>();
    registerShader<ShaderNoisePerlin>();
    registerShader<ShaderNoiseWorley>();
    registerShader<ShaderLayerMap>();
}
