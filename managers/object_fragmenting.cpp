// Fragmenting: the objects of a track cut into fragment objects, as the fragmentation settings of
// the track's first segment say (the Animation Controls panel edits them).
//
// Fragments are ordinary primitive objects (a mesh each) under the object they were cut from,
// marked as fragments and numbered in their source's pieces; the track then animates them as
// elements. They are never edited: whenever the settings or the object change, the old ones are
// deleted and the object is cut again. Cutting can take long, so it polls Escape between objects
// and every tenth piece.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "animation/anim_track.h"
#include "animation/anim_track_segment.h"
#include "animation/current_scene_animation.h"
#include "animation/fragmentation_params.h"
#include "animation/orvik_track_manager.h"
#include "core/bounds3d.h"
#include "core/matrix_ops.h"
#include "core/name_ref.h"
#include "core/progress.h"
#include "core/scene_x.h"
#include "core/undo_actions.h"
#include "document/document_dialogs.h"
#include "document/scene_naming.h"
#include "document/undo_snapshots.h"
#include "dynamics/fragment_generator.h"
#include "geometry/packed_obj_db.h"
#include "managers/manager_services.h"
#include "managers/orvik_object_manager.h"
#include "objects/base/object.h"
#include "objects/primitives/object_p.h"
#include "objects/primitives/primitive_meshes.h"

namespace {

constexpr const char* kFirstFragmentName = "Fragment.1";
constexpr int kPreviewQuality = 0;
// The update bit that marks an object whose fragments are to be rebuilt.
constexpr uint32_t kFragmentsStale = Object::kUpdateTrackMembership;
// Pieces made between two polls of Escape.
constexpr int kPiecesPerPoll = 10;

bool isFragment(const Object& object) {
    return object.hasStateFlag(Object::kStateIsFragment);
}

bool cuts(const FragmentationParams& params) {
    return params.isActive();
}

bool isGlobal(const FragmentationParams& params) {
    return params.GlobLoc == kFragmentGlobal;
}

// Objects by handle: a deletion on the way leaves a handle empty instead of dangling.
Object* live(const NameRef& handle) {
    return Object::fromMember(handle.getValueAs<SceneMember>());
}

// The number the next fragment takes: that of "Fragment.1" made unique in the scene.
int firstFragmentNumber(SceneX& scene) {
    char name[Scene::kNameBufferSize];
    makeUniqueSceneName(&scene, kFirstFragmentName, name);
    const char* dot = std::strrchr(name, '.');
    return dot ? std::atoi(dot + 1) : 1;
}

// The box every piece of an object is cut in: its own, or the world box of all objects to cut.
Bounds3D globalBox(const std::vector<NameRef>& objects) {
    Bounds3D box;
    for (const NameRef& handle : objects)
        if (Object* object = live(handle)) {
            Bounds3D own;
            object->getWorldBoundsAt(own, kPreviewQuality);
            extendBox(box, own);
        }
    return box;
}

}  // namespace

// ---------------------------------------------------------------- editing the settings

bool OrvikObjectManager::editFragmentation(const PtrArray<Object*>& objects,
                                           FragmentationParams& params) {
    SceneX* scene = documentScene();
    std::vector<NameRef> kept;
    for (Object* object : objects)
        if (object && !isFragment(*object)) kept.push_back(object->getNameRef());
    if (scene) recordSceneUndo(*scene, true, undoactions::kFragmentation);
    // The "Fragmentation Options" dialog (720 by 451) opens where it was last left.
    if (fragmentationDialogY_ < 0) fragmentationDialogY_ = 0;
    if (documentDialogs().runFragmentationDialog(params, fragmentationDialogX_,
                                                 fragmentationDialogY_))
        return true;
    if (scene) {
        scene->clearSelection(true);
        for (const NameRef& handle : kept)
            if (Object* object = live(handle)) scene->addToSelection(object, 1, true, true);
    }
    updateSelection(false);
    return false;
}

// ---------------------------------------------------------------- rebuilding

namespace {

// The group cut with one track's settings: the object, then the track's elements at the current
// time that are neither fragments nor nulls. An element still waiting in the working list moves
// from it into the group; any other joins only a global cut.
std::vector<Object*> formGroup(Object& first, const AnimTrack& track, bool global,
                               std::vector<Object*>& working) {
    std::vector<Object*> group{&first};
    PtrArray<DAGNode*> elements(0, 10);
    track.collectElements(elements, -1.0, true);
    for (DAGNode* element : elements) {
        auto* object = dynamic_cast<Object*>(element);
        if (!object || isFragment(*object) || object->isNullObject()) continue;
        if (std::find(group.begin(), group.end(), object) != group.end()) continue;
        auto waiting = std::find(working.begin(), working.end(), object);
        if (waiting != working.end()) {
            working.erase(waiting);
            group.push_back(object);
        } else if (global) {
            group.push_back(object);
        }
    }
    return group;
}

bool madeFragments(const std::vector<Object*>& group) {
    return std::any_of(group.begin(), group.end(), [](Object* object) {
        return object->hasStateFlag(Object::kStateHasFragments) && object->getNumFragments() > 0;
    });
}

}  // namespace

bool OrvikObjectManager::rebuildFragments(PtrArray<Object*>& objects, bool alwaysAtTrackFrame) {
    SceneX* scene = documentScene();
    if (!scene) return false;
    if (objects.count() == 0)
        if (const PtrArray<SceneMember*>* members = scene->getMemberArray(kMemberTypeObject))
            for (SceneMember* member : *members)
                if (Object* object = Object::fromMember(member);
                    object && object->hasStateFlag(Object::kStateHasFragments))
                    objects.append(object);
    std::vector<Object*> working;
    for (Object* object : objects)
        if (object && !isFragment(*object) && !object->isNullObject()) working.push_back(object);
    if (working.empty()) return false;

    OrvikTrackManager* tracks = appTrackManager();
    std::vector<AnimTrack*> rebuilt;
    bool made = false;
    while (!working.empty() && tracks) {
        Object* first = working.front();
        working.erase(working.begin());
        // Without the timeline's rows the track is found from the node itself.
        AnimTrack* row = tracks->findRowTrackOfNode(first, nullptr);
        AnimTrack* track = row ? row : tracks->findTrackOfNode(first);
        AnimTrackSegment* segment = track ? track->getSegment(0) : nullptr;
        if (!segment) continue;
        FragmentationParams& settings = segment->getFragmentationParams();
        const std::vector<Object*> groupList =
            formGroup(*first, *track, settings.Enabled && isGlobal(settings), working);
        PtrArray<Object*> group(0, 10);
        for (Object* object : groupList)
            group.append(object);
        const double frame = getSceneCurrentFrame();

        if (settings.Enabled && (alwaysAtTrackFrame || isGlobal(settings))) {
            tracks->goToTime(settings.TrackFrame, true, false, true);
            settings.Enabled = 0;
            fragmentObjects(group, false, settings, false);
            tracks->recomputeTracks(row);
            settings.Enabled = 1;
            if (alwaysAtTrackFrame) return true;
        }
        const bool completed = fragmentObjects(group, settings.Enabled != 0, settings, false);
        if (!completed && settings.Enabled) {
            // A cancelled cut switches the track's fragmentation off and leaves no pieces.
            settings.Enabled = 0;
            track->setFragmentationParams(settings);
            fragmentObjects(group, false, track->getSegment(0)->getFragmentationParams(), false);
        }
        if (completed && settings.Enabled && isGlobal(settings))
            tracks->goToTime(frame, true, false, true);
        if (madeFragments(groupList)) {
            if (std::find(rebuilt.begin(), rebuilt.end(), track) == rebuilt.end())
                rebuilt.push_back(track);
            made = true;
        }
    }
    for (AnimTrack* track : rebuilt) {
        // Without a row every track is recomputed.
        tracks->recomputeTracks(tracks->findRowTrackOfNode(track->getTrackNode(), nullptr));
    }
    scene->clearSelection(true);
    refreshAfterObjectsMade();
    return made;
}

void OrvikObjectManager::recutEditedObjects(const PtrArray<Object*>& objects) {
    SceneX* scene = documentScene();
    if (!scene || objects.count() == 0) return;
    std::vector<NameRef> selection;
    for (SceneMember* member : scene->getSelectionList())
        selection.push_back(member->getNameRef());
    PtrArray<Object*> list = objects;
    rebuildFragments(list, false);
    for (const NameRef& handle : selection)
        if (SceneMember* member = handle.getValueAs<SceneMember>())
            scene->addToSelection(member, 1, true, true);
    updateSelection(false);
}

// ---------------------------------------------------------------- cutting

namespace {

// What fragmentObjects works through, by handle.
struct CutLists {
    std::vector<NameRef> toCut;
    std::vector<NameRef> toClean;
    std::vector<std::pair<NameRef, bool>> toRestore;  // with its animate_fragments value
};

CutLists sortForCutting(const PtrArray<Object*>& objects, bool enabled) {
    CutLists lists;
    for (Object* object : objects) {
        if (!object) continue;
        const bool cutOut = !isFragment(*object) && !object->isTopLevel();
        if (cutOut) lists.toCut.push_back(object->getNameRef());
        if (enabled ? cutOut : object->hasStateFlag(Object::kStateHasFragments))
            lists.toClean.push_back(object->getNameRef());
        if (!isFragment(*object) && !object->isNullObject())
            lists.toRestore.emplace_back(object->getNameRef(),
                                         object->hasStateFlag(Object::kStateAnimateFragments));
    }
    return lists;
}

// Cuts one object into fragment objects under it, numbered on from the scene's free fragment
// numbers. ordinal seeds the cut. False when Escape cancelled it: the pieces made so far stay.
bool cutObject(OrvikObjectManager& manager, SceneX& scene, Object& object,
               FragmentationParams& params, const Bounds3D& sharedBox, int ordinal) {
    object.setStateFlag(Object::kStateHasFragments, true);
    Bounds3D box = sharedBox;
    if (!isGlobal(params)) object.computeBounds(box, kPreviewQuality);
    PackedObjDBArray pieces(0, 10);
    if (PackedObjDB* mesh = object.getDynamicGeometry(kPreviewQuality, nullptr)) {
        if (isGlobal(params)) {
            params.objectFrame = object.getWorldMatrix();
            params.objectFrameInverse = invertMatrix(params.objectFrame);
        }
        generateFragments(params, *mesh, pieces, boxCenter(box), box, ordinal);
    }
    scene.clearSelection(true);
    scene.addToSelection(&object, 1, true, true);
    object.setNumFragments(pieces.count());

    bool cancelled = false;
    const int first = firstFragmentNumber(scene);
    for (int j = 0; j < pieces.count(); ++j) {
        if (j % kPiecesPerPoll == 0 && reportProgress(j, pieces.count())) {
            cancelled = true;
            break;
        }
        char name[Scene::kNameBufferSize];
        std::snprintf(name, sizeof name, "Fragment.%d", first + j);
        if (sceneHasName(&scene, name, true)) scene.makeUniqueName(name);
        ObjectP* fragment = nullptr;
        manager.createPrimitiveObject(&scene, true, kPrimitiveCustom, false, false, &pieces[j],
                                      &object, &fragment, name);
        if (!fragment) continue;
        fragment->clearUpdateFlag(kFragmentsStale);
        fragment->setFragmentIndex(j);
        scene.clearSelection(true);
        scene.addToSelection(fragment, 1, true, false);
    }
    object.clearUpdateFlag(kFragmentsStale);
    return !cancelled;
}

}  // namespace

bool OrvikObjectManager::fragmentObjects(const PtrArray<Object*>& objects, bool enabled,
                                         FragmentationParams& params, bool recordUndo) {
    SceneX* scene = documentScene();
    if (!scene) return true;
    if (recordUndo) recordSceneUndo(*scene, true, undoactions::kFragment);
    scene->clearSelection(true);
    const CutLists lists = sortForCutting(objects, enabled);
    for (Object* object : objects)
        if (object) selectFragmentChildren(object);
    deleteSelection(EmptiedTracks::keep, false, false);

    bool cancelled = false;
    const bool cutting = cuts(params);
    if (cutting) {
        const Bounds3D sharedBox = isGlobal(params) ? globalBox(lists.toCut) : Bounds3D();
        ProgressSession progress(&OrvikObjectManager::escapeCancelCallback, nullptr);
        for (size_t i = 0; i < lists.toCut.size() && !cancelled; ++i) {
            if (reportProgress(0, 0)) {
                cancelled = true;
                break;
            }
            Object* object = live(lists.toCut[i]);
            if (!object) continue;
            cancelled = !cutObject(*this, *scene, *object, params, sharedBox, int(i) + 1);
        }
    }

    scene->clearSelection(true);
    for (const NameRef& handle : lists.toClean) {
        Object* object = live(handle);
        if (!object) continue;
        scene->addToSelection(object, 1, true, false);
        if (!cutting)
            object->setStateFlag(Object::kStateHasFragments, false);
        else
            selectFragmentChildren(object);
    }
    scene->extendSelectionToLinked();
    OrvikTrackManager* tracks = appTrackManager();
    for (const auto& [handle, animate] : lists.toRestore) {
        Object* object = live(handle);
        if (!object) continue;
        object->setStateFlag(Object::kStateAnimateFragments, animate);
        object->setStateFlag(Object::kStateHasFragments, cutting);
        if (tracks && animate && cutting) tracks->rebuildFragmentCaches(object, false);
    }
    setCancelState(false, kCancelByUser);
    return !cancelled;
}
