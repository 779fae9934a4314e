// The scene manager's services around the open document, and the free services that reach the
// manager through SceneManagerServices::sceneManager.

#include "document/scene_manager_services.h"

#include <cstring>
#include <memory>

#include "animation/object_selection_services.h"
#include "core/file_names.h"
#include "core/scene_x.h"
#include "document/default_lights.h"
#include "document/default_scene.h"
#include "document/document_dialogs.h"
#include "document/scene_manager.h"
#include "materials/image_cache.h"
#include "materials/image_file.h"
#include "materials/image_map.h"
#include "materials/material_x.h"
#include "objects/cameras/camera.h"
#include "objects/extrusion/object_x.h"
#include "objects/extrusion/object_x_style.h"
#include "platform/bitmap.h"
#include "render/scene_renderer.h"

namespace {

SceneX* servicesDocumentScene() {
    OrvikSceneManager* manager = sceneManagerServices().sceneManager();
    return manager ? manager->getDocumentScene() : nullptr;
}

template <typename Member>
Member* memberOfType(const SceneX& scene, int type, int index) {
    return dynamic_cast<Member*>(scene.getMember(type, index));
}

// The first member of the type whose name, cut at its last '.', equals the given member's cut
// name and whose settings equal it (isEqual asked of the given member).
template <typename Member>
Member* findMatchingMember(Member& wanted, int type) {
    SceneX* document = servicesDocumentScene();
    if (!document) return nullptr;
    char base[Scene::kNameBufferSize];
    std::snprintf(base, sizeof base, "%s", wanted.getName());
    stripExtension(base);
    for (int i = 0; i < document->getMemberCount(type); ++i) {
        Member* candidate = memberOfType<Member>(*document, type, i);
        if (!candidate) continue;
        char name[Scene::kNameBufferSize];
        std::snprintf(name, sizeof name, "%s", candidate->getName());
        stripExtension(name);
        if (std::strcmp(name, base) == 0 && wanted.isEqual(*candidate)) return candidate;
    }
    return nullptr;
}

bool isEmptyTextObject(SceneMember* member) {
    Object* object = Object::fromMember(member);
    return object && object->isEmptyText();
}

}  // namespace

// ---------------------------------------------------------------------------- image files

int OrvikSceneManager::checkSceneImageFiles(SceneX* scene, ImageLocator locate, bool* missing,
                                            bool ask, int /*unused*/, bool refresh) {
    if (refresh) {
        // Textures made from pictures that may have changed on disk are made again.
        imageCheckQuiet = false;
        if (documentScene_) {
            for (int i = 0; i < documentScene_->getMemberCount(kMemberTypeMaterial); ++i)
                if (auto* material =
                        memberOfType<MaterialX>(*documentScene_, kMemberTypeMaterial, i))
                    material->resetShaderTextures();
            for (int i = 0; i < documentScene_->getMemberCount(kMemberTypeObjectXStyle); ++i)
                if (auto* style =
                        memberOfType<ObjectXStyle>(*documentScene_, kMemberTypeObjectXStyle, i))
                    style->markTexturesStale(1);
        }
    }
    if (imageCheckQuiet) ask = false;
    int result = 0;
    if (!imageCheckOff) {
        result = scene ? checkImageFiles(*scene, locate, missing, ask) : -1;
    }
    // Once the user was not asked (or the check failed), the next checks do not ask either: a
    // load that skipped its pictures is not interrupted by questions about them later.
    imageCheckQuiet = !(ask && result >= 0);
    return result;
}

int checkSceneImageFiles(SceneX* scene, ImageLocator locate, bool* missing, bool ask, int unused,
                         bool refresh) {
    if (OrvikSceneManager* manager = sceneManagerServices().sceneManager())
        return manager->checkSceneImageFiles(scene, locate, missing, ask, unused, refresh);
    if (missing) *missing = false;
    return scene ? checkImageFiles(*scene, locate, missing, ask) : -1;
}

void OrvikSceneManager::releaseUnusedTextures() {
    if (!documentScene_) return;
    documentScene_->purgeUnusedMembers(1, true);
    documentScene_->updateMemberLinks(1, true);
    for (int i = 0; i < getImageFileCount(*documentScene_); ++i) {
        ImageFile* file = getImageFile(*documentScene_, i);
        if (file && !file->isInUse() && file->getCachedTexture())
            imageCache_->removeEntry(file->getCachedTexture());
    }
    for (int i = 0; i < documentScene_->getMemberCount(kMemberTypeMaterial); ++i) {
        auto* material = memberOfType<MaterialX>(*documentScene_, kMemberTypeMaterial, i);
        if (material && !material->isInUse() && material->hasCachedTextures())
            material->releaseBakedTextures(*imageCache_);
    }
}

// ---------------------------------------------------------------------------- objects, panels

void OrvikSceneManager::deleteAllObjects() {
    SceneManagerServices& services = sceneManagerServices();
    objectSelectionServices().clearObjectSelection();
    services.selectAllObjects();
    services.deleteObjectSelection();
    services.captureCurrentCameraView();
    services.clearCachedObjectList();
    // A document with fewer than seven lights keeps what it has: the rig skips missing indices.
    applyDefaultLightSettings(documentScene_.get(), 0);
    // The style swatches' previews and the light editor's copy follow the new rig.
    documentScene_->announce(ChangeKind::appearance);
    changes_.announce(ChangeKind::swatches);
}

void showPreferencesDialog() {
    documentDialogs().showPreferencesDialog();
}


// ---------------------------------------------------------------------------- cameras

CameraX* OrvikSceneManager::getFirstCamera() const {
    return documentScene_ ? CameraX::fromMember(documentScene_->getMember(kMemberTypeCamera, 0))
                          : nullptr;
}

void OrvikSceneManager::enterAlternateView(Camera& camera) {
    savedView.capture(camera, true);
    if (alternateViewStored) {
        alternateView.apply(camera, true);
    } else {
        alternateViewStored = true;
    }
}

void OrvikSceneManager::leaveAlternateView(Camera& camera) {
    if (!alternateViewStored) return;
    alternateView.capture(camera, true);
    savedView.apply(camera, true);
}

void OrvikSceneManager::storeAlternateView(Camera& camera) {
    alternateView.capture(camera, true);
}

void OrvikSceneManager::applyAlternateView(Camera& camera) {
    alternateView.apply(camera, true);
}

// ---------------------------------------------------------------------------- background image

void OrvikSceneManager::setDefaultBackgroundImage(const char* path,
                                                  const platform::Bitmap* thumbnail,
                                                  bool keepStartTime) {
    if (!documentScene_) return;
    ImageMap* map = getDefaultBackgroundImageMap();
    if (map) map->setPermanent(false);
    ViewRenderParams& params = renderer_->params;
    params.backgroundImageMap.clear();
    if (!path) return;
    if (!map) map = new ImageMap(documentScene_.get(), kDefaultBackgroundMapName);
    map->setPermanent(true);
    map->setPremultiply(true);
    map->setImagePath(path);
    map->setThumbnail(thumbnail ? std::make_unique<platform::Bitmap>(*thumbnail) : nullptr);
    if (!keepStartTime) map->setStartTime(-1.0);
    map->setHoldFirstFrame(true);
    map->setHoldLastFrame(true);
    map->setLoop(false);
    params.backgroundImageMap.set(documentScene_->getNameTable(), kDefaultBackgroundMapName);
}

ImageMap* OrvikSceneManager::getDefaultBackgroundImageMap() const {
    if (!documentScene_) return nullptr;
    return dynamic_cast<ImageMap*>(
        documentScene_->findMember(kMemberTypeImageMap, kDefaultBackgroundMapName));
}

const char* OrvikSceneManager::getDefaultBackgroundImagePath() const {
    ImageMap* map = getDefaultBackgroundImageMap();
    return map ? map->getImagePath() : nullptr;
}

platform::Bitmap* OrvikSceneManager::getDefaultBackgroundThumbnail() const {
    ImageMap* map = getDefaultBackgroundImageMap();
    return map ? map->getThumbnail() : nullptr;
}

// ---------------------------------------------------------------------------- matching members

MaterialX* findMatchingMaterial(MaterialX& material) {
    return findMatchingMember(material, kMemberTypeMaterial);
}

ObjectXStyle* findMatchingObjectXStyle(ObjectXStyle& style) {
    return findMatchingMember(style, kMemberTypeObjectXStyle);
}

// ---------------------------------------------------------------------------- text objects

bool hasEmptyTextObjects() {
    SceneX* document = servicesDocumentScene();
    if (!document) return false;
    for (int i = 0; i < document->getMemberCount(kMemberTypeObject); ++i)
        if (isEmptyTextObject(document->getMember(kMemberTypeObject, i))) return true;
    return false;
}

void selectEmptyTextObjects() {
    objectSelectionServices().clearObjectSelection();
    SceneX* document = servicesDocumentScene();
    if (!document) return;
    for (int i = 0; i < document->getMemberCount(kMemberTypeObject); ++i) {
        SceneMember* member = document->getMember(kMemberTypeObject, i);
        if (isEmptyTextObject(member)) document->addToSelection(member, 1, true, true);
    }
}

// ---------------------------------------------------------------------------- predicates

bool isObjectMember(SceneMember* member) {
    return member && member->getMemberType() == kMemberTypeObject;
}

bool isPlainExtrudedOrTextObject(SceneMember* member) {
    if (!isObjectMember(member)) return false;
    const char* className = member->getClassName();
    if (std::strcmp(className, "ObjectT") == 0) return true;
    if (std::strcmp(className, ObjectX::kClassName) != 0) return false;
    const ObjectX* object = ObjectX::fromMember(member);
    return object && !object->isLathe() && !object->isNoodle();
}

// ---------------------------------------------------------------------------- version banner

AString currentPlatform() {
    return ownVersion().platformWord;
}

AString currentBitness() {
    return ownVersion().bitnessWord;
}
