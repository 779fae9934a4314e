// The object manager's creators: primitives, nulls, groups, flags, vector, lathe and image-plane
// objects, from the Object menu, the layer list, the vector editor and the fragmenter.
//
// Every creator runs one sequence: the undo state first, the target track asked of the track
// manager, the selection cleared, the object made under a unique name and hung under the root,
// then (when it is placed) put on its track, selected alone and the change announced.
//
// Tracks: the track manager makes the new object track "Object Track.1" (with its own null, its
// first pose and, with a timeline, its row) and moves the new nodes onto the target track
// (placeOnTimeline below). Matching the timeline's segment selection to the scene's is asked of
// the track manager (managers/document_tracks.h).

#include <cstdio>
#include <cstring>
#include <vector>

#include "animation/anim_track.h"
#include "animation/anim_track_segment.h"
#include "animation/current_scene_animation.h"
#include "animation/orvik_track_manager.h"
#include "core/bounds3d.h"
#include "core/busy_cursor.h"
#include "core/change_notices.h"
#include "core/dag_node.h"
#include "core/errors.h"
#include "core/matrix_ops.h"
#include "core/member_types.h"
#include "core/name_ref.h"
#include "core/scene_x.h"
#include "core/transform.h"
#include "core/undo_actions.h"
#include "core/user_messages.h"
#include "document/scene_manager.h"
#include "document/scene_naming.h"
#include "document/undo_snapshots.h"
#include "managers/document_tracks.h"
#include "managers/manager_services.h"
#include "managers/new_object_target.h"
#include "managers/orvik_object_manager.h"
#include "materials/material_stack.h"
#include "objects/extrusion/object_x.h"
#include "objects/extrusion/object_x_style.h"
#include "objects/flags/flag_cluster.h"
#include "objects/flags/flag_unit.h"
#include "objects/primitives/object_p.h"
#include "profiles/input_profile2.h"
#include "profiles/profile_i.h"

namespace {

// Update bit that tells a placed flag or extruded object its geometry must be built again.
constexpr uint32_t kRebuildPending = Object::kUpdateDeformation;
// The outline shapes of the profile layer the new faces start from.
constexpr int kLatheCurveShape = 1;
constexpr int kRectangleShape = 5;
constexpr int kEllipseShape = 6;
constexpr int kExtrusionLathe = 2;
constexpr int kBuildAxisY = 2;

// A name buffer holding the base name, made unique in the scene when a live member holds it.
struct UniqueName {
    char text[Scene::kNameBufferSize] = {};
    UniqueName(SceneX& scene, const char* base) {
        std::snprintf(text, sizeof text, "%s", base);
        if (sceneHasName(&scene, text, true)) scene.makeUniqueName(text);
    }
    // A companion's name: the owner's name with the suffix, made unique the same way.
    UniqueName(SceneX& scene, const char* owner, const char* suffix) {
        char base[Scene::kNameBufferSize];
        std::snprintf(base, sizeof base, "%s%s", owner, suffix);
        *this = UniqueName(scene, base);
    }
};

const char* primitiveBaseName(int type) {
    switch (type) {
        case kPrimitiveNull:
            return "Null.1";
        case kPrimitiveGroupNull:
            return "Group.1";
        case kPrimitiveCustom:
            return "Fragment.1";
        default:
            return "Primitive.1";
    }
}

// The default sizes of a new primitive, set in the order 1, 2, 3 (the setters keep the
// proportions of round and square shapes); a negative entry leaves the constructor's value.
struct PrimitiveSizes {
    double val1 = -1, val2 = -1, val3 = -1;
};

PrimitiveSizes defaultSizes(int type) {
    switch (type) {
        case kPrimitiveSphere:
            return {50, -1, -1};
        case kPrimitivePlane:
        case kPrimitiveFloor:
        case kPrimitivePyramid3:
        case kPrimitivePyramid4:
            return {100, 100, -1};
        case kPrimitiveCube:
            return {100, 100, 100};
        case kPrimitiveSlab:
            return {100, 5, 100};
        case kPrimitiveCylinder:
        case kPrimitiveCone:
            return {50, 100, -1};
        case kPrimitiveTorus:
            return {50, 50, 12};
        case kPrimitiveNull:
        case kPrimitiveGroupNull:
            return {0, -1, -1};
        default:
            return {};
    }
}

void applyDefaultSizes(ObjectP& object, int type) {
    const PrimitiveSizes sizes = defaultSizes(type);
    if (sizes.val1 >= 0) object.setPrimVal1(sizes.val1);
    if (sizes.val2 >= 0) object.setPrimVal2(sizes.val2);
    if (sizes.val3 >= 0) object.setPrimVal3(sizes.val3);
}

double hardShadingPreference() {
    return sceneManagerServices().preferences().hardShadingAngle;
}

void hangUnderRoot(DAGNode& node, Scene& scene) {
    node.setParentByName(scene.getRoot()->getName());
}

// ---------------------------------------------------------------- placement on a track


// The creation's selection: the new object alone.
void selectAlone(SceneX& document, Object& object) {
    document.clearSelection(true);
    document.addToSelection(&object, 1, true, true);
}

// The four material-stack arrays of the source copied into the target's: front and back, of
// the object and of its style.
void copyMaterialStacks(Object& target, Object& source) {
    using Stacks = MaterialStackArray* (Object::*)(int);
    for (Stacks stacks : {&Object::getMaterialStacks, &Object::getStyleMaterialStacks})
        for (int side : {Object::kFront, Object::kBack})
            if (MaterialStackArray* to = (target.*stacks)(side), *from = (source.*stacks)(side);
                to && from)
                *to = *from;
}

// A mesh object's pivot at the centre of its own bounds.
void centreOriginOnBounds(ObjectP& object) {
    Bounds3D box;
    object.computeBounds(box, 0);
    object.getTransform().setOrigin(
        {(box.minX + box.maxX) * 0.5, (box.minY + box.maxY) * 0.5, (box.minZ + box.maxZ) * 0.5});
}

// A fragment hangs under its source with a fresh placement, keeping its pivot.
void hangFragmentUnderSource(ObjectP& fragment, Object& source) {
    const Vector3 origin = fragment.getTransform().getOrigin();
    fragment.setParent(NameRef(fragment.getScene()->getNameTable(), source.getName()));
    Transform fresh("trs", "xyz");
    fresh.setOrigin(origin);
    fragment.getTransform() = fresh;
}

// The face outline of a new extruded object, first match wins; none for the vector editor.
void giveStartingFace(ProfileI& face, bool imagePlane, bool lathe, bool defaultShape, double width,
                      double height) {
    if (imagePlane)
        face.makeStandardShape(kRectangleShape, int(width), int(height));
    else if (lathe)
        face.makeStandardShape(kEllipseShape, 50, 50);
    else if (defaultShape)
        face.makeStandardShape(kEllipseShape, 100, 100);
}

// A lathe object's style: the open lathe curve mirrored about the axis as its perimeter (with
// defaultShape), and Y as its build axis.
void makeLathe(SceneX& scene, ObjectX& object, ObjectXStyle& style, bool defaultShape) {
    object.setExtrusionKind(kExtrusionLathe);
    const UniqueName perimName(scene, object.getName(), "-perimProfile");
    if (defaultShape) {
        auto* perim = new ProfileI(&scene, perimName.text);
        perim->makeStandardShape(kLatheCurveShape, 20, 100);
        perim->getOutline()->mirror = 1;
        perim->transformOutline(makeTranslationMatrix(10, 0, 0), true, false);
        style.setPerimProfile(perim->getName());
    }
    style.setBuildAxis(kBuildAxisY);
}

// The vector editor starts with the first curve of the outline selected.
void selectFirstOutlineCurve(ObjectX& object) {
    Profile* outline = object.getOutlineProfile();
    InputProfile2* input = outline ? outline->getOutline() : nullptr;
    if (input && input->getCompositeCount() > 0) {
        input->getComposite(0)->selected = 1;
        outline->markOutlineChanged();
    }
}

}  // namespace

// Puts the new nodes on the target row's track, or on a new track "Object Track.1" (the scene's
// last) when none was offered or one was asked for. Without a track manager, or for a scene
// other than the one the track manager animates, the nodes stay on no track. A flag takes the
// new track's node as its parent node; a fragment keeps its source.
void placeOnTimeline(SceneX& scene, const PtrArray<DAGNode*>& nodes, NewObjectTarget target,
                     bool newTrack, bool keepParent, bool flag) {
    OrvikTrackManager* tracks = appTrackManager();
    if (!tracks || &scene != OrvikTrackManager::getScene()) return;
    int row = target.row;
    if (row < 0 || newTrack || !getSceneTrack(row)) {
        const PtrArray<DAGNode*> none{0, 1};
        tracks->createTrack(kNewObjectTrackName, none, AnimTrack::kObjectTrack, true, true, true, false,
                            -1, true);
        row = getSceneTrackCount() - 1;
        DAGNode* trackNode = getSceneTrack(row)->getTrackNode();
        if (flag)
            target.parent = trackNode;
        else if (!keepParent)
            target.parent = nullptr;
    }
    AnimTrack* track = getSceneTrack(row);
    DAGNode* reference = target.parent == track->getTrackNode() ? nullptr : target.parent;
    tracks->moveNodesToTrack(row, nodes, reference, true, keepParent);
    // The new elements take their places in the poses and the transitions between them.
    track->updateSegments(-1);
}

NewObjectTarget findNewObjectTarget(bool climbToGroup) {
    NewObjectTarget target;
    if (OrvikTrackManager* tracks = appTrackManager())
        tracks->findTargetRowForNewObject(&target.row, &target.parent, false, climbToGroup);
    return target;
}

// ---------------------------------------------------------------- primitives, nulls, groups

int OrvikObjectManager::createPrimitiveObject(SceneX* scene, bool place, int primitiveType,
                                              bool newTrack, bool recordUndo,
                                              const PackedObjDB* mesh, Object* sourceObject,
                                              ObjectP** outObject, const char* name) {
    SceneX* document = documentScene();
    if (!scene) scene = document;
    if (!scene || !document) return 0;
    if (recordUndo) recordSceneUndo(*document, true, undoactions::kCreateObject);
    NewObjectTarget target = findNewObjectTarget(mesh == nullptr);
    BusyCursor busy(true, false);
    document->clearSelection(true);
    primary_ = nullptr;
    primaryStyle_ = nullptr;

    const UniqueName unique(*scene, primitiveBaseName(primitiveType));
    const char* objectName = name ? name : unique.text;
    auto* object = mesh ? new ObjectP(scene, objectName, *mesh) : new ObjectP(scene, objectName);
    if (mesh) object->setHardShadingAngle(-1.0, false);
    if (sourceObject) {
        sourceObject->setStateFlag(Object::kStateHasFragments, true);
        object->setStateFlag(Object::kStateIsFragment, true);
        copyMaterialStacks(*object, *sourceObject);
        auto* offered = dynamic_cast<Object*>(target.parent);
        if (!offered || !offered->hasStateFlag(Object::kStateIsFragment))
            target.parent = sourceObject;
    }
    object->setPrimitiveType(primitiveType);
    applyDefaultSizes(*object, primitiveType);
    object->setOrigName("");
    object->setFilename(APath());
    hangUnderRoot(*object, *scene);
    if (mesh && place) centreOriginOnBounds(*object);
    if (mesh && sourceObject) hangFragmentUnderSource(*object, *sourceObject);

    if (place) {
        PtrArray<DAGNode*> nodes{0, 10};
        nodes.append(object);
        placeOnTimeline(*scene, nodes, target, newTrack, sourceObject != nullptr, false);
        selectAlone(*document, *object);
        // The fragmenter refreshes once when all its fragments are made.
        if (!mesh) {
            const bool isNull =
                primitiveType == kPrimitiveNull || primitiveType == kPrimitiveGroupNull;
            refreshAfterEdit(!isNull, true);
            refreshAfterObjectsAdded(false, false);
            updateSelection(false);
        }
    }
    if (outObject) *outObject = object;
    return 0;
}

int OrvikObjectManager::createNullObject(SceneX* scene, bool place, bool newTrack,
                                         bool recordUndo) {
    return createPrimitiveObject(scene, place, kPrimitiveNull, newTrack, recordUndo);
}

int OrvikObjectManager::createGroupNullObject(SceneX* scene, bool place, bool newTrack,
                                              bool recordUndo) {
    return createPrimitiveObject(scene, place, kPrimitiveGroupNull, newTrack, recordUndo);
}

// ---------------------------------------------------------------- flags

int OrvikObjectManager::createFlagObject(SceneX* scene, bool place, bool newTrack, double size,
                                         const FlagUnit* flagUnit) {
    SceneX* document = documentScene();
    if (!scene) scene = document;
    if (!scene || !document) return 0;
    recordSceneUndo(*document, true, undoactions::kCreateFlag);
    const NewObjectTarget target = findNewObjectTarget(true);
    BusyCursor busy(true, false);
    document->clearSelection(true);
    primary_ = nullptr;
    primaryStyle_ = nullptr;

    const UniqueName unique(*scene, "Flag.1");
    auto* flag = new FlagCluster(scene, unique.text, flagUnit);
    flag->getFlagUnit().ScaleX = size;
    flag->getFlagUnit().ScaleY = size;
    hangUnderRoot(*flag, *scene);
    if (!place) return 0;

    flag->setHardShadingAngle(hardShadingPreference(), true);
    flag->computeClusterBounds(0);
    NameRefArray descendants{0, 10};
    collectDescendantNodes(flag, descendants, false);
    PtrArray<DAGNode*> nodes{0, 10};
    nodes.append(flag);
    for (int i = 0; i < descendants.count(); ++i)
        if (auto* node = DAGNode::fromMember(descendants[i].getValueAs<SceneMember>()))
            nodes.append(node);
    placeOnTimeline(*scene, nodes, target, newTrack, true, true);
    flag->setUpdateFlag(kRebuildPending);
    selectAlone(*document, *flag);
    refreshAfterEdit(true, true);
    refreshAfterObjectsAdded(false, false);
    updateSelection(false);
    return 0;
}

// ---------------------------------------------------------------- vector, lathe, image plane

ObjectX* OrvikObjectManager::createExtrudedObject(bool lathe, SceneX* scene, bool place,
                                                  bool defaultShape, bool newTrack, bool recordUndo,
                                                  bool imagePlane, double width, double height,
                                                  ObjectX** outObject) {
    SceneX* document = documentScene();
    if (!scene) scene = document;
    if (!scene || !document) return nullptr;
    // Asked for before anything is made, so that a document without it is left as it was.
    ObjectXStyle* templateStyle = findObjectXStyle(*document, kObjectTemplateStyleName);
    if (!templateStyle) throwAllocationFailure();
    if (recordUndo)
        recordSceneUndo(*document, true,
                        lathe ? undoactions::kCreateLatheObject : undoactions::kCreateVectorObject);
    const NewObjectTarget target = findNewObjectTarget(true);
    BusyCursor busy(true, false);
    document->clearSelection(true);
    primary_ = nullptr;
    primaryStyle_ = nullptr;

    const UniqueName unique(*scene, lathe ? "Lathe Object.1" : "Vector Object.1");
    auto* object = new ObjectX(scene, unique.text);
    const UniqueName faceName(*scene, object->getName(), "-faceProfile");
    auto* face = new ProfileI(scene, faceName.text);
    object->setFace(face->getName());
    giveStartingFace(*face, imagePlane, lathe, defaultShape, width, height);

    const UniqueName styleName(*scene, object->getName(), "-style");
    auto* style = new ObjectXStyle(scene, styleName.text, *templateStyle);
    if (imagePlane) style->setDepth(0);
    object->setStyle(style->getName());
    if (outObject) *outObject = object;
    if (lathe) makeLathe(*scene, *object, *style, defaultShape);
    hangUnderRoot(*object, *scene);
    if (place) {
        object->setHardShadingAngle(hardShadingPreference(), true);
        object->computeClusterBounds(0);
    }
    document->selectOnly(object, true);
    if (!place) return object;

    PtrArray<DAGNode*> nodes{0, 10};
    nodes.append(object);
    placeOnTimeline(*scene, nodes, target, newTrack, false, false);
    object->setUpdateFlag(kRebuildPending);
    selectAlone(*document, *object);
    selectFirstOutlineCurve(*object);
    refreshAfterObjectsMade();
    return object;
}

void OrvikObjectManager::refreshAfterObjectsMade() {
    refreshAfterEdit(true, true);
    syncDocumentSegmentSelection();
    updateSelection(false);
}

ObjectX* OrvikObjectManager::createExtrudedObjectOnSelectedTrack(bool defaultShape, bool lathe) {
    SceneX* document = documentScene();
    if (!document) return nullptr;
    const NewObjectTarget target = findNewObjectTarget(true);
    DAGNode* shown = target.parent;
    if (!shown && target.row >= 0)
        if (AnimTrack* track = getSceneTrack(target.row)) shown = track->getTrackNode();
    if (shown && !shown->isVisible(true)) return nullptr;
    recordSceneUndo(*document, true,
                    lathe ? undoactions::kCreateLatheObject : undoactions::kCreateVectorObject);
    return createExtrudedObject(lathe, document, true, defaultShape, false, false, false, 0, 0,
                                nullptr);
}

// ---------------------------------------------------------------- face from artwork

void OrvikObjectManager::replaceFaceArtwork(const char* path) {
    auto* object = primary_ && primary_->getObjectKind() == Object::kKindExtruded
                       ? dynamic_cast<ObjectX*>(primary_)
                       : nullptr;
    Profile* oldFace = object ? object->getFace() : nullptr;
    if (!oldFace || !path) return;
    char oldName[Scene::kNameBufferSize];
    std::snprintf(oldName, sizeof oldName, "%s", oldFace->getName());
    if (replaceFaceFromIllustratorFile(path, object) != 0) return;
    delete oldFace;
    if (Profile* face = object->getFace()) face->setName(oldName);
    object->announceChange(ChangeKind::appearance);
    updateSelection(false);
}
