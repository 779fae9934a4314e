// Taking nodes out of the tracks and tracks out of the scene: when objects are deleted, merged,
// converted or moved to another track, every track that holds them drops them (with what hangs
// below them), tracks left with nothing to animate go, and the user is asked before a deletion
// takes a whole track with it.

#include <cstdio>

#include "animation/anim_scene_lookup.h"
#include "animation/anim_track.h"
#include "animation/animation_services.h"
#include "animation/current_scene_animation.h"
#include "animation/object_selection_services.h"
#include "animation/orvik_track_manager.h"
#include "animation/track_change_notices.h"
#include "animation/track_rows.h"
#include "core/dag_node.h"
#include "core/name_ref.h"
#include "core/scene_x.h"
#include "core/user_messages.h"
#include "objects/base/object.h"
#include "objects/primitives/object_p.h"
#include "objects/primitives/primitive_meshes.h"

namespace {

bool hasObjectStateFlag(const DAGNode* node, uint32_t flag) {
    const auto* object = dynamic_cast<const Object*>(node);
    return object && object->hasStateFlag(flag);
}

// Whether the node is some track's own node (the null a track's elements hang under).
bool isTrackNodeOfScene(const DAGNode* node) {
    PtrArray<AnimTrack*> tracks;
    for (const AnimTrack* track : OrvikTrackManager::collectSceneTracks(tracks)) {
        if (track->getTrackNode() == node) return true;
    }
    return false;
}

// The removal list of removeNodesFromTracks: a group stands for its children; another node
// brings along what hangs below it when it heads its hierarchy, and its own fragment pieces.
PtrArray<DAGNode*> collectRemovalList(const NameRefArray& names) {
    PtrArray<DAGNode*> list;
    for (const NameRef& name : names) {
        DAGNode* node = animlookup::nodeOf(name);
        if (!node) continue;
        if (node->getMemberType() == kMemberTypeGroup) {
            for (int i = 0; i < node->countChildren(false); ++i) {
                if (DAGNode* child = node->getChild(i)) list.append(child);
            }
            continue;
        }
        // An object heads its hierarchy directly under the root, or as a track's element directly
        // under the track's node, which is where the tracks keep their objects: a text object
        // there takes its characters, words and lines along as well.
        DAGNode* parent = node->getParent();
        const bool heads = parent && (parent->isRoot() || isTrackNodeOfScene(parent));
        NameRefArray descendants;
        collectDescendantNodes(node, descendants, true);
        for (const NameRef& below : descendants) {
            DAGNode* descendant = animlookup::nodeOf(below);
            if (!descendant) continue;
            const bool piece = descendant->getParent() == node &&
                               hasObjectStateFlag(node, Object::kStateHasFragments) &&
                               hasObjectStateFlag(descendant, Object::kStateIsFragment);
            if (heads || piece) list.appendUnique(descendant);
        }
        list.appendUnique(node);
    }
    return list;
}

// Whether a row's track would keep nothing but its node once the nodes are gone: every element at
// the current frame, and the track's node unless that is listed itself, is in the list.
// A track that holds none of the nodes (one that held nothing but its node already) is not
// emptied by their removal: it is neither asked about nor taken away with them.
bool wouldBeEmptied(const AnimTrack& row, const PtrArray<DAGNode*>& nodes) {
    const AnimTrack* track = &row;
    if (!track) return false;
    const DAGNode* trackNode = track->getTrackNode();
    PtrArray<DAGNode*> elements;
    track->collectElements(elements, getSceneCurrentFrame());
    bool keepsSomething = false, losesSomething = false;
    for (DAGNode* element : elements) {
        if (!element || element == trackNode) continue;
        if (nodes.indexOf(element) < 0) {
            keepsSomething = true;
        } else {
            losesSomething = true;
        }
    }
    return losesSomething && !keepsSomething;
}

bool isTrackNodeListed(const AnimTrack& row, const PtrArray<DAGNode*>& nodes) {
    const DAGNode* trackNode = row.getTrackNode();
    return trackNode && nodes.indexOf(const_cast<DAGNode*>(trackNode)) >= 0;
}

// An object track with nothing real left: only the track's node and group nulls.
bool holdsOnlyNulls(const AnimTrack& row) {
    PtrArray<DAGNode*> elements;
    getRowTrackElements(&row, elements, -1.0);
    const DAGNode* ownNode = row.getTrackNode();
    for (const DAGNode* element : elements) {
        if (element && element == ownNode) continue;
        const auto* null = dynamic_cast<const ObjectP*>(element);
        if (null && null->getPrimitiveType() == kPrimitiveGroupNull) continue;
        return false;
    }
    return true;
}

// The answer to a yes-or-no question: true for the first button.
bool askYes(const char* text, const char* yes, const char* no) {
    return userMessages().askQuestion(text, yes, no, nullptr) == 1;
}

// The question before a row of the type goes.
const char* trackDeletionQuestion(int trackType) {
    switch (trackType) {
        case AnimTrack::kObjectTrack:
            return OrvikTrackManager::kObjectTracksDeletionQuestion;
        case AnimTrack::kCameraTrack:
            return OrvikTrackManager::kCameraTrackDeletionQuestion;
        case AnimTrack::kWarpTrack:
            return OrvikTrackManager::kWarpTrackDeletionQuestion;
        default:
            return nullptr;  // a light track goes without a question
    }
}

}  // namespace

int OrvikTrackManager::removeNodesFromTracks(const NameRefArray& nodes) {
    SceneX* scene = getScene();
    if (!scene) return 0;
    const PtrArray<DAGNode*> list = collectRemovalList(nodes);
    PtrArray<AnimTrack*> tracks;
    for (AnimTrack* track : collectSceneTracks(tracks))
        track->removeNodes(list);
    if (list.count() > 0) announceAnimationChange(ChangeKind::tracks);
    // A removed node that hung under an object at the top of a hierarchy (a track's node) leaves
    // it for the root. The parents are taken as they were before any node moved, and a node whose
    // parent goes too stays with it, so a removed object keeps its own hierarchy whole.
    DAGNode* root = scene->getRoot();
    PtrArray<DAGNode*> parents;
    for (DAGNode* node : list)
        parents.append(node->getParent());
    for (int i = list.count() - 1; i >= 0; --i) {
        const auto* parent = dynamic_cast<const Object*>(parents[i]);
        if (!parent || parents[i]->isRoot() || !parent->isTopLevel()) continue;
        if (list.indexOf(parents[i]) >= 0 || !root) continue;
        list[i]->setParent(root->getNameRef());
    }
    return 0;
}

namespace {

PtrArray<DAGNode*> resolvedNodes(const NameRefArray& nodes) {
    PtrArray<DAGNode*> listed;
    for (const NameRef& name : nodes) {
        if (DAGNode* node = animlookup::nodeOf(name)) listed.append(node);
    }
    return listed;
}

// The track goes from the scene with the node it animates (the node's children move up to its
// parent).
void deleteTrackWithItsNode(AnimTrack& track) {
    if (DAGNode* node = track.getTrackNode()) deleteSceneMemberAnnounced(node);
    deleteSceneMemberAnnounced(&track);
}

}  // namespace

PtrArray<AnimTrack*> OrvikTrackManager::tracksEmptiedBy(const NameRefArray& nodes) {
    PtrArray<AnimTrack*> emptied;
    if (!rowsShown_) return emptied;
    const PtrArray<DAGNode*> listed = resolvedNodes(nodes);
    for (int i = 0; i < getRowCount(); ++i) {
        AnimTrack* track = getRowTrack(i);
        const AnimTrack* row = track;
        if (track && track->getTrackType() == AnimTrack::kObjectTrack &&
            wouldBeEmptied(*row, listed))
            emptied.append(track);
    }
    return emptied;
}

bool OrvikTrackManager::confirmTrackRemovals(int skippedRow, const NameRefArray& nodes, bool ask) {
    if (!rowsShown_) return true;
    const PtrArray<DAGNode*> listed = resolvedNodes(nodes);
    for (int i = 0; i < getRowCount(); ++i) {
        const AnimTrack* row = getRowTrack(i);
        const AnimTrack* track = row;
        if (i == skippedRow || !track) continue;
        const bool emptied =
            track->getTrackType() == AnimTrack::kObjectTrack && wouldBeEmptied(*row, listed);
        if (!ask || (!emptied && !isTrackNodeListed(*row, listed))) continue;
        char question[512];
        std::snprintf(question, sizeof question, kTrackRemovalQuestion, track->getDisplayName());
        if (!askYes(question, "Yes", "No")) return false;
    }
    return true;
}

bool OrvikTrackManager::removeEmptyTracks(bool force) {
    return removeEmptyTracksAmong(nullptr, force);
}

bool OrvikTrackManager::removeEmptyTracksAmong(const PtrArray<AnimTrack*>* among, bool force) {
    const auto considered = [among](const AnimTrack* track) {
        return !among || among->indexOf(const_cast<AnimTrack*>(track)) >= 0;
    };
    if (rowsShown_) {
        PtrArray<AnimTrack*> marked;
        bool objectRowMarked = false;
        for (int i = 0; i < getRowCount(); ++i) {
            AnimTrack* row = getRowTrack(i);
            const AnimTrack* track = row;
            const int type = track ? track->getTrackType() : AnimTrack::kObjectTrack;
            if (type != AnimTrack::kWarpTrack) objectRowMarked = false;
            bool mark = false;
            if (type == AnimTrack::kObjectTrack) {
                mark = objectRowMarked = considered(track) && holdsOnlyNulls(*row);
            } else if (type == AnimTrack::kWarpTrack) {
                // A warp goes with the object track it follows, or when it warps nothing.
                mark = objectRowMarked || (!among && !track->getTrackNode());
            }
            if (mark) marked.append(row);
        }
        for (int i = marked.count() - 1; i >= 0; --i)
            deleteTracks(marked[i], true, force);
        return false;
    }
    SceneX* scene = getScene();
    for (int i = getTrackCount(scene) - 1; i >= 0; --i) {
        AnimTrack* track = getTrack(scene, i);
        if (!track || track->getTrackType() != AnimTrack::kObjectTrack || !considered(track))
            continue;
        PtrArray<DAGNode*> elements;
        track->collectElements(elements, -1.0);
        bool anyResolves = false;
        for (const DAGNode* element : elements)
            anyResolves = anyResolves || element;
        const bool onlyItsNode =
            elements.count() == 1 && elements[0] && elements[0] == track->getTrackNode();
        if (onlyItsNode || !anyResolves) deleteSceneMemberAnnounced(track);
    }
    return false;
}

int OrvikTrackManager::deleteTracks(AnimTrack* row, bool force, bool ask) {
    if (!rowsShown_ || getRowCount() == 0) return 0;
    // Which rows go: the given row or every selected one, and the warp rows that follow a
    // selected object row. One question at most, for the first row that asks one.
    PtrArray<AnimTrack*> doomed;
    bool anySelected = false, warpFollows = false, asked = false;
    for (int i = 0; i < getRowCount(); ++i) {
        AnimTrack* candidate = getRowTrack(i);
        const AnimTrack* track = candidate;
        const int type = track ? track->getTrackType() : AnimTrack::kObjectTrack;
        if (type != AnimTrack::kWarpTrack) warpFollows = false;
        const bool selected = isTrackActive(*candidate);
        if (selected) {
            anySelected = true;
            if (type == AnimTrack::kObjectTrack) warpFollows = true;
        } else if (type == AnimTrack::kWarpTrack && warpFollows) {
            doomed.appendUnique(candidate);
        }
        if (row ? candidate != row : !selected) continue;
        doomed.appendUnique(candidate);
        if (!ask || asked) continue;
        const char* question = trackDeletionQuestion(type);
        if (type == AnimTrack::kObjectTrack && row) {
            PtrArray<DAGNode*> elements;
            if (track && track->collectElements(elements, -1.0).count() == 0) question = nullptr;
        }
        if (!question) continue;
        asked = true;
        if (!askYes(question, "Yes", "No")) return 0;
    }
    if (anySelected || force) {
        SceneX* scene = getScene();
        ObjectSelectionServices& objects = objectSelectionServices();
        if (!objects.clearObjectSelection() && scene) scene->clearSelection(true);
        if (row) {
            if (getRowIndex(row) >= 0) deleteTrackWithItsNode(*row);
        } else {
            for (int i = doomed.count() - 1; i >= 0; --i) {
                const AnimTrack* track = doomed[i];
                if (scene && track) {
                    if (DAGNode* node = track->getTrackNode()) scene->addToSelection(node);
                    PtrArray<DAGNode*> elements;
                    for (DAGNode* element : track->collectElements(elements, -1.0)) {
                        if (element) scene->addToSelection(element);
                    }
                }
                deleteTrackWithItsNode(*doomed[i]);
            }
            objects.deleteSelectedObjects();
        }
    }
    announceAnimationChange(ChangeKind::tracks);
    return 0;
}

void OrvikTrackManager::removeAllTracksKeepingSelection(bool deleteTracks) {
    SceneX* scene = getScene();
    if (!scene) {
        removeAllTracks(deleteTracks);
        return;
    }
    // By name: a member deleted with the tracks simply no longer resolves.
    NameRefArray selected;
    for (int i = 0; i < scene->getSelectionCount(); ++i) {
        if (SceneMember* member = scene->getSelected(i))
            selected.appendName(scene->getNameTable(), member->getName());
    }
    scene->clearSelection(false);
    removeAllTracks(deleteTracks);
    for (const NameRef& name : selected) {
        if (auto* member = name.getValueAs<SceneMember>()) scene->addToSelection(member);
    }
}
