// Applying object styles to the selected objects, and giving them styles of their own: a swatch
// double-clicked or dropped on the selection, a swatch dropped on one object, and the Object Style
// panel's copy and reset commands.
//
// A swatch's style lives in its library's scene; it is brought into the document under its own
// name first (the document's member of that name wins), and the objects then get either that
// style itself or a fresh copy of it. Lathe objects keep their style: it holds the lathe set-up.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "core/scene_x.h"
#include "core/undo_actions.h"
#include "core/user_messages.h"
#include "document/member_copier.h"
#include "document/project_file.h"
#include "document/swatch_style.h"
#include "document/undo_snapshots.h"
#include "document/unused_members.h"
#include "document/view_point_picking.h"
#include "managers/manager_services.h"
#include "managers/orvik_object_manager.h"
#include "objects/cameras/camera.h"
#include "objects/extrusion/object_x.h"
#include "objects/extrusion/object_x_style.h"

namespace {

constexpr const char* kLatheStyleMessage =
    "\rObject Styles cannot be applied to Lathe Objects. Only materials can be applied to Lathe "
    "Objects.";

// Copies made into the document scene: 2 a fresh copy shared by one application to the selection,
// 3 a copy for the one object under a drop.
constexpr int kSharedCopyMode = 2;
constexpr int kSingleCopyMode = 3;

bool isLatheObject(Object* object) {
    ObjectX* extruded = ObjectX::fromMember(object);
    return extruded && extruded->isLathe();
}

// An extruded object whose shape comes from its style (noodles too): the lathe's style is its
// lathe set-up instead.
bool isVectorObject(Object* object) {
    return object && object->getObjectKind() == Object::kKindExtruded &&
           ObjectX::fromMember(object) && !isLatheObject(object);
}

// Whether a member under a drop takes an object style: neither a lathe nor a noodle, or a text
// object.
bool acceptsObjectStyle(SceneMember* member) {
    if (ObjectX* extruded = ObjectX::fromMember(member))
        return !extruded->isLathe() && !extruded->isNoodle();
    return member && std::strcmp(member->getClassName(), "ObjectT") == 0;
}

// The object a selected object stands for: a fragment styles its source object (its parent).
Object* styleTarget(Object* object) {
    if (!object->hasStateFlag(Object::kStateIsFragment)) return object;
    return Object::fromMember(object->getParent());
}

// The swatch's style in the document: the document's member of its name, else a copy of it with
// the members it uses. Null when it cannot be brought in. (The named copy of copyMemberToScene
// keeps the source's name handles, which point into the library's scene: the shared copy mode
// carries them into the document.)
ObjectXStyle* bringIntoDocument(SceneX& document, ObjectXStyle& style) {
    if (style.getScene() == &document) return &style;
    return ObjectXStyle::fromMember(copyMember(document, style, kCopyShare));
}

// The camera a drop picks with: the one given, else the document's main camera.
Camera* dropCamera(Camera* camera, SceneX& document) {
    if (camera) return camera;
    return CameraX::fromMember(document.findMember(kMemberTypeCamera, kMainCameraName));
}

Object* pickDropTarget(const ViewRenderParams& params, Camera& camera,
                       const OrvikObjectManager::ViewDropPoint& drop) {
    return pickObjectAt(params, camera, drop.width, drop.height, drop.x, drop.y, false, nullptr);
}

// Every member of the document.
std::unordered_set<const SceneMember*> documentMembers(SceneX& document) {
    std::unordered_set<const SceneMember*> members;
    for (int type = 0; type < kMemberTypeCount; ++type)
        for (int i = 0; i < document.getMemberCount(type); ++i)
            members.insert(document.getMember(type, i));
    return members;
}

// "<object>-style.1", made unique in the document.
void formStyleName(SceneX& document, Object& object, char* name) {
    char base[SceneMember::kMaxNameLength + 1];
    std::snprintf(base, sizeof base, "%s-style.1", object.getName());
    makeUniqueSceneName(&document, base, name);
}

// The selected extruded objects that copy and reset give styles of their own (without lathes when
// they would lose their lathe set-up); an undo state of them is recorded first.
std::vector<ObjectX*> restylableSelection(OrvikObjectManager& manager, bool withLathes,
                                          const UndoAction& action) {
    std::vector<ObjectX*> objects;
    std::vector<SceneMember*> undoSet;
    for (Object* object : manager.collectSelectedObjects()) {
        if (object->getObjectKind() != Object::kKindExtruded) continue;
        ObjectX* extruded = ObjectX::fromMember(object);
        if (!extruded || (!withLathes && extruded->isLathe())) continue;
        objects.push_back(extruded);
        undoSet.push_back(object);
    }
    recordUndo(undoSet, false, action);
    return objects;
}

}  // namespace

std::vector<Object*> OrvikObjectManager::collectSelectedObjects() {
    std::vector<Object*> objects;
    int cursor = 0;
    while (Object* object = nextSelectedObject(cursor))
        objects.push_back(object);
    return objects;
}

bool OrvikObjectManager::applyObjectStyle(ObjectXStyle* style, bool useDirectly) {
    SceneX* document = documentScene();
    if (!primary_ || !document) return false;

    const std::vector<Object*> selected = collectSelectedObjects();
    bool fragments = false;
    bool anyVector = false;
    bool anyLathe = false;
    for (Object* object : selected) {
        fragments = fragments || object->hasStateFlag(Object::kStateHasFragments) ||
                    object->hasStateFlag(Object::kStateIsFragment);
        anyVector = anyVector || isVectorObject(object);
        anyLathe = anyLathe || isLatheObject(object);
    }
    if (anyLathe) showMessage(kLatheStyleMessage);
    if (!anyVector) return true;
    if (!style) return false;

    // The objects that get the style, each once; a fragment passes to its source object unless
    // that is selected itself (it then comes on its own turn).
    std::vector<Object*> targets;
    for (Object* object : selected) {
        Object* target = styleTarget(object);
        if (target != object && target && target->isSelected()) continue;
        if (!isVectorObject(target)) continue;
        if (std::find(targets.begin(), targets.end(), target) == targets.end())
            targets.push_back(target);
    }
    if (targets.empty()) return false;

    // Recorded before the swatch's style comes in, so that undoing takes away everything the
    // application brought: the style, its copy and what they use.
    recordSceneUndo(*document, true, undoactions::kApplyObjectStyle);
    const std::unordered_set<const SceneMember*> before = documentMembers(*document);
    ObjectXStyle* documentStyle = bringIntoDocument(*document, *style);
    if (!documentStyle) {
        dropUnchangedUndoState(*document);
        return false;
    }
    ObjectXStyle* applied = documentStyle;
    if (!useDirectly) applied = new ObjectXStyle(document, *documentStyle, kSharedCopyMode);
    PtrArray<Object*> styled(0, 10);
    for (Object* target : targets) {
        ObjectX::fromMember(target)->setStyle(applied->getName());
        styled.append(target);
    }
    // A copy given to the objects leaves the style it was made from unused: what came in for it
    // goes again.
    if (!useDirectly)
        deleteUnusedMembersAmong(*document, [&before](const SceneMember& member) {
            return before.count(&member) == 0;
        });
    if (fragments) rebuildFragments(styled, false);
    updateSelection(false);
    return true;
}

bool OrvikObjectManager::applyObjectStyleToSelection(const ViewRenderParams* params,
                                                     OrvikObjectStyle* swatch,
                                                     const ViewDropPoint& drop, bool useDirectly,
                                                     Camera* camera) {
    SceneX* document = documentScene();
    if (!swatch || !document) return false;
    camera = dropCamera(camera, *document);
    if (params && camera) {
        Object* hit = pickDropTarget(*params, *camera, drop);
        if (hit && !hit->isSelected()) return false;
    }
    ObjectXStyle* style = swatch->getStyleMember();
    return style && applyObjectStyle(style, useDirectly);
}

void OrvikObjectManager::applyObjectStyleToObject(const ViewRenderParams& params,
                                                  OrvikObjectStyle* swatch,
                                                  const ViewDropPoint& drop, bool useDirectly,
                                                  Camera* camera) {
    SceneX* document = documentScene();
    if (!swatch || !document) return;
    camera = dropCamera(camera, *document);
    Object* hit = camera ? pickDropTarget(params, *camera, drop) : nullptr;
    if (!hit) return;
    if (!acceptsObjectStyle(hit)) {
        if (isLatheObject(hit)) showMessage(kLatheStyleMessage);
        return;
    }
    ObjectX* object = ObjectX::fromMember(hit);
    ObjectXStyle* style = swatch->getStyleMember();
    ObjectXStyle* documentStyle = object && style ? bringIntoDocument(*document, *style) : nullptr;
    if (!documentStyle) return;
    recordUndoForMember(object, false, undoactions::kApplyObjectStyle);
    ObjectXStyle* applied = documentStyle;
    if (!useDirectly) applied = new ObjectXStyle(document, *documentStyle, kSingleCopyMode);
    object->setStyle(applied->getName());
    updateSelection(false);
}

void OrvikObjectManager::copySelectionStyles() {
    SceneX* document = documentScene();
    if (!primary_ || !document) return;
    for (ObjectX* object : restylableSelection(*this, true, undoactions::kCopyStyles)) {
        ObjectXStyle* current = object->getStyle();
        if (!current) continue;
        char name[SceneMember::kMaxNameLength + 1];
        formStyleName(*document, *object, name);
        new ObjectXStyle(document, name, *current);
        object->setStyle(name);
    }
    updateSelection(false);
}

void OrvikObjectManager::resetSelectionStyles() {
    SceneX* document = documentScene();
    if (!primary_ || !document) return;
    ObjectXStyle* defaults = findObjectXStyle(*document, ObjectXStyle::kDefaultStyleName);
    if (!defaults) return;
    for (ObjectX* object : restylableSelection(*this, false, undoactions::kResetStyles)) {
        char name[SceneMember::kMaxNameLength + 1];
        formStyleName(*document, *object, name);
        new ObjectXStyle(document, name, *defaults);
        object->setStyle(name);
    }
    updateSelection(false);
}
