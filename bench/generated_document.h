#pragma once
// The document the document benchmarks read and write: a camera, a light, then groups in chains
// of ten, one member in two hundred a cube under the group before it and one in a hundred a
// material (many more cubes would ask one load for more geometry than it builds at full
// smoothness). Every member is written, so saves and loads handle all of them.

#include <memory>
#include <string>

#include "core/scene_x.h"
#include "materials/material_classes.h"
#include "materials/material_x.h"
#include "objects/cameras/camera.h"
#include "objects/cameras/light.h"
#include "objects/extrusion/object_x.h"
#include "objects/groups/group.h"
#include "objects/primitives/object_p.h"

inline void registerGeneratedDocumentClasses() {
    registerMaterialClasses();
    registerCameraClass();
    registerLightClass();
    registerObjectXClasses();
    registerGroupClass();
    registerObjectPClass();
}

inline std::unique_ptr<SceneX> generatedDocument(int count, const char* cameraName) {
    auto scene = std::make_unique<SceneX>();
    new CameraX(scene.get(), cameraName);
    new LightX(scene.get(), "Light");
    Group* parent = nullptr;
    for (int i = 2; i < count; ++i) {
        const std::string number = std::to_string(i);
        if (i % 100 == 0) {
            new MaterialX(scene.get(), ("Paint " + number).c_str());
        } else if (i % 200 == 1 && parent) {
            ObjectP::createCubeObject(scene.get(), ("C" + number).c_str(), 2, 2, 2)
                ->linkParent(parent);
        } else {
            auto* group = new Group(scene.get(), ("G" + number).c_str());
            if (parent && i % 10 != 2) group->linkParent(parent);
            group->getTransform().setTranslate({1.0, 0.5, 0.0});
            parent = group;
        }
    }
    scene->setWriteAllMembers(true);
    return scene;
}
