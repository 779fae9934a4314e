#include "materials/material_classes.h"

#include "core/scene_x.h"
#include "materials/image_file.h"
#include "materials/image_map.h"
#include "materials/shader_color.h"

void registerMaterialClasses() {
    registerMemberClass(ImageFile::kClassName, [](SceneX& scene, const char*) -> SceneMember* {
        return new ImageFile(&scene, nullptr);
    });
    registerMemberClass(ImageMap::kClassName, [](SceneX& scene, const char*) -> SceneMember* {
        return new ImageMap(&scene, nullptr);
    });
    registerShaderClass(ShaderColor::kClassName,
                        []() -> std::unique_ptr<Shader> { return std::make_unique<ShaderColor>(); });
}
