#include "document/swatch_preview_scenes.h"

#include "core/bounds3d.h"
#include "core/name_ref.h"
#include "core/scene_x.h"
#include "core/services.h"
#include "core/transform.h"
#include "document/built_in_scene.h"
#include "document/default_lights.h"
#include "document/default_scene.h"
#include "document/member_copier.h"
#include "document/scene_manager.h"
#include "materials/cached_texture.h"
#include "materials/image_cache.h"
#include "materials/image_file.h"
#include "materials/image_map.h"
#include "materials/material_services.h"
#include "materials/material_x.h"
#include "materials/raster_image.h"
#include "materials/shader_block.h"
#include "materials/shader_image.h"
#include "objects/cameras/camera.h"
#include "objects/cameras/light.h"
#include "objects/extrusion/object_x.h"
#include "objects/groups/group.h"
#include "objects/primitives/object_p.h"

namespace {

constexpr double kNearClip = 0.1;
constexpr double kFarClip = 30000;
constexpr double kFieldOfView = 50;

constexpr Vector3 kBallEye{0, 0, 300};
constexpr double kBallFrameMargin = 0.1;
constexpr double kBackdropSide = 2.25;
constexpr Vector3 kBackdropTranslate{0, 0, -1.5};
constexpr double kEnvironmentSize = 4;
constexpr const char* kBackdropMapName = "bkgdMap";
constexpr const char* kBackdropFileName = "bkgdPicture";

constexpr Vector3 kArrowEye{0, 0, 100};
constexpr double kArrowOrthoWidth = 125;
// The arrow turns about a point above its middle, so that its head stays in view.
constexpr double kArrowPivotRaise = 10;
constexpr Vector3 kArrowRotate{-90, 0, 0};

constexpr const char* kObjectStyleSource = "defaultObjXStyleObject";

// The orthographic or perspective camera every preview scene looks through, eye and node agreeing.
CameraX& addCamera(SceneX& scene, const Vector3& target, const Vector3& eye, int projection) {
    auto* camera = new CameraX(&scene, kSwatchCameraName);
    camera->setTarget(target);
    camera->setEye(eye);
    camera->DAGNode::getTransform().setTranslate(eye);
    camera->setProjection(projection);
    return *camera;
}

// Copies of the lighting scene's lights that show, same names, same order.
void copyVisibleLights(SceneX& scene, SceneX& lightingScene) {
    for (int i = 0; i < lightingScene.getMemberCount(kMemberTypeLight); ++i) {
        LightX* light = LightX::fromMember(lightingScene.getMember(kMemberTypeLight, i));
        if (light && light->isVisibleInTree()) new LightX(&scene, light->getName(), *light);
    }
}

template <typename AddRig>
void addLights(SceneX& scene, SceneX* lightingScene, AddRig addRig) {
    if (lightingScene)
        copyVisibleLights(scene, *lightingScene);
    else
        addRig(&scene);
}

// The pivot moved to a point and that point to the origin.
void pivotAtOrigin(DAGNode& node, const Vector3& pivot) {
    Transform& transform = node.DAGNode::getTransform();
    transform.setOrigin(pivot);
    transform.setTranslate(Vector3{-pivot[0], -pivot[1], -pivot[2]});
}

Vector3 renderBoxCenter(DAGNode& node) {
    Bounds3D box;
    node.computeBounds(box, 1);
    return boxCenter(box);
}

// The application's built-in scene's object of the name, or null without one.
SceneMember* findBuiltInObject(const char* name) {
    const BuiltInScene* builtIns = sceneManagerServices().builtInScene();
    return builtIns ? builtIns->findObject(name) : nullptr;
}

ObjectP* copyBuiltInPrimitive(SceneX& scene, const char* source, const char* name) {
    ObjectP* original = ObjectP::fromMember(findBuiltInObject(source));
    return original ? new ObjectP(&scene, name, *original) : nullptr;
}

// Links the image file to a cache entry over a copy of the picture. The entry belongs to the
// application's image cache and leaves it with the file; without a cache (a program that renders
// nothing) the file stays unlinked.
void linkPicture(ImageFile& file, const RasterImage* picture) {
    ImageCache* cache = Service<MaterialServices>::get().imageCache();
    if (!cache || !picture) return;
    auto* entry = new CachedTexture(new RasterImage(*picture, 2), false, true);
    entry->setPath(file.getPath().c_str());
    entry->setOwner(&file);
    cache->addEntry(entry);
    file.setCachedTexture(entry);
}

// Absolute style, its colour showing the swatch backdrop picture through a map of its own.
void applyBackdropPicture(SceneX& scene, MaterialX& material) {
    material.setStyle(MaterialX::kAbsolute);
    auto* file = new ImageFile(&scene, kBackdropFileName);
    file->setPath("|ExtMapSwatchBackdrop");
    const BuiltInScene* builtIns = sceneManagerServices().builtInScene();
    linkPicture(*file, builtIns ? builtIns->getPicture(kMaterialSwatchBackdrop) : nullptr);
    auto* map = new ImageMap(&scene, kBackdropMapName);
    map->setImageFile(file->getName());
    ShaderBlock* layer = material.colorChannel()->getImageLayer(true);
    if (auto* shader = layer ? dynamic_cast<ShaderImage*>(layer->getColorShader()) : nullptr)
        shader->setImageMap(NameRef(scene.getNameTable(), map->getName()));
}

// The environment a reflective ball mirrors: a grid on the colour layer, so that reflections
// read as such on a small swatch.
void applyEnvironmentPreset(MaterialX& material) {
    material.colorChannel()->getGridLayer();
}

void addBackdrop(SceneX& scene) {
    ObjectP* backdrop =
        ObjectP::createPlaneObject(&scene, kSwatchBackdropName, kBackdropSide, kBackdropSide, 0);
    backdrop->DAGNode::getTransform().setTranslate(kBackdropTranslate);
    auto* backdropMaterial = new MaterialX(&scene, kSwatchBackdropMaterialName);
    applyBackdropPicture(scene, *backdropMaterial);
    backdrop->setPartMaterial(0, kSwatchBackdropMaterialName, Object::kFront);

    ObjectP* environment =
        ObjectP::createSphereObject(&scene, kSwatchEnvironmentName, kEnvironmentSize);
    auto* environmentMaterial = new MaterialX(&scene, kSwatchEnvironmentMaterialName);
    environmentMaterial->setStyle(MaterialX::kAbsolute);
    applyEnvironmentPreset(*environmentMaterial);
    environment->setPartMaterial(0, kSwatchEnvironmentMaterialName, Object::kFront);
}

}  // namespace

std::unique_ptr<SceneX> buildSwatchPreviewScene(const char* name, SceneX* lightingScene,
                                                bool withBackdrop) {
    auto scene = std::make_unique<SceneX>(name);
    CameraX& camera = addCamera(*scene, Vector3{0, 0, 0}, kBallEye, Camera::ORTHOGRAPHIC);
    camera.setFieldOfView(kFieldOfView);
    camera.setClip(kNearClip, kFarClip);
    addLights(*scene, lightingScene, [](Scene* s) { addDefaultLights(s, 1); });

    ObjectP* ball = copyBuiltInPrimitive(*scene, "sphere", kSwatchBallName);
    new MaterialX(scene.get(), kSwatchBallMaterialName);
    if (ball) ball->setPartMaterial(0, kSwatchBallMaterialName, Object::kFront);
    // Framed on the ball alone: the backdrop and the environment come after.
    camera.frameVisibleObjects(kBallFrameMargin, false, false, true);

    if (withBackdrop) addBackdrop(*scene);
    return scene;
}

std::unique_ptr<SceneX> buildLightPreviewScene(const char* name, SceneX* lightingScene) {
    auto scene = std::make_unique<SceneX>(name);
    CameraX& camera = addCamera(*scene, Vector3{0, 0, 0}, kArrowEye, Camera::ORTHOGRAPHIC);
    camera.setFieldOfView(kFieldOfView);
    camera.setClip(kNearClip, kFarClip);
    camera.setOrthoWidth(kArrowOrthoWidth);
    addLights(*scene, lightingScene, [](Scene* s) { addPreviewLights(s); });

    auto* parent = new Group(scene.get(), kSwatchParentName);
    if (ObjectP* arrow = copyBuiltInPrimitive(*scene, "directionIcon", kSwatchArrowName)) {
        arrow->setParentByName(parent->getName());
        Vector3 pivot = renderBoxCenter(*arrow);
        pivot[1] += kArrowPivotRaise;
        pivotAtOrigin(*arrow, pivot);
        arrow->DAGNode::getTransform().setRotate(kArrowRotate);
    }
    (new MaterialX(scene.get(), kDefaultMaterialName))->setPermanent(true);
    return scene;
}

std::unique_ptr<SceneX> buildObjectStylePreviewScene(const char* name, SceneX* lightingScene) {
    auto scene = std::make_unique<SceneX>(name);
    CameraX& camera = addCamera(*scene, Vector3{2.614763, 3.730833, -3.153439},
                                Vector3{300, 500, 500}, Camera::PERSPECTIVE);
    camera.setMode(0);
    camera.setLensType("5");
    camera.setAspect(0.876712328767123);
    camera.setLens(200);
    camera.setAperture(35);
    camera.setDistance(288.081814);
    camera.setTumbleLeftRight(42.121212);
    camera.setTumbleUpDown(-22.222222);
    camera.setClip(kNearClip, kFarClip);
    camera.setOrthoWidth(59.354035);
    addLights(*scene, lightingScene, [](Scene* s) { addDefaultLights(s, 0); });

    new Group(scene.get(), kSwatchParentName);
    if (ObjectX* original = ObjectX::fromMember(findBuiltInObject(kObjectStyleSource))) {
        auto* object = new ObjectX(scene.get(), *original, kCopyDuplicate);
        object->setName(kObjectStyleObjectName);
        pivotAtOrigin(*object, renderBoxCenter(*object));
    }
    (new MaterialX(scene.get(), kDefaultMaterialName))->setPermanent(true);
    return scene;
}
