#pragma once
// The OpenGL fixture with what a drawing of materials needs: the material classes registered,
// the materials services with an image cache (emptied while the contexts still live) and a
// scene, with shared context #2 current.

// The OpenGL fixture comes first: it asks the OpenGL headers for the entry-point prototypes.
#include "tests/render/render_gl_fixture.h"

#include <memory>

#include "core/scene_x.h"
#include "materials/image_cache.h"
#include "materials/material_classes.h"
#include "objects/primitives/object_p.h"
#include "tests/materials/material_test_support.h"
#include "tests/support/material_x_services.h"

class RenderGLMaterials : public RenderGL {
  protected:
    static void SetUpTestSuite() { registerMaterialClasses(); }
    ScopedMaterialXServices materialX_;
    void SetUp() override {
        RenderGL::SetUp();
        useContext2();
        cache = std::make_unique<ImageCache>();
        services.cache = cache.get();
        services.scene = &scene;
    }
    // A subclass lets go of its own OpenGL objects first.
    void TearDown() override {
        services.cache = nullptr;
        cache.reset();
        RenderGL::TearDown();
    }

    TestMaterialServices services;
    ScopedService<MaterialServices> installedMaterials{services};
    SceneX scene;
    std::unique_ptr<ImageCache> cache;
};

// Every part of the object (each face of a cube is one) in the material of the scene.
inline void dressAllParts(ObjectP& object, SceneX& scene, const char* material) {
    for (int part = 0; part < Object::kPartCount; ++part)
        object.getMaterialStack(part, Object::kFront)
            ->getItem(0)
            ->setMaterialName(scene.getNameTable(), material);
}
