// The track manager's rows and tracks: which row, track, segment or element belongs to which
// node, the solo and visibility answers of the views and renderers, where a new object joins
// the timeline, and the one-track evaluation the simulations step through.

#include "animation/orvik_track_manager.h"

#include <cstring>

#include "animation/anim_globals.h"
#include "animation/anim_track.h"
#include "animation/anim_track_segment.h"
#include "animation/animation_services.h"
#include "animation/current_scene_animation.h"
#include "animation/track_rows.h"
#include "core/dag_node.h"
#include "core/pointer_numbering.h"
#include "core/scene_x.h"
#include "objects/base/object.h"
#include "objects/cameras/camera.h"
#include "profiles/animated_profile_frame.h"

namespace {

// The value that clears a row index: -1, and nothing when the caller gave no index.
void setIndex(int* out, int value) {
    if (out) *out = value;
}

double visibilityValue(const DAGNode* node) {
    const auto* object = dynamic_cast<const Object*>(node);
    return object ? object->getOpacity() : 1.0;
}

}  // namespace

DAGNode* findSimulationRoot(DAGNode* node) {
    for (DAGNode* at = node; at; at = at->getParent()) {
        auto* object = dynamic_cast<Object*>(at);
        if (!object) break;
        if (object->hasStateFlag(Object::kStateStandalone)) return object;
    }
    return node;
}

SceneX* OrvikTrackManager::getScene() {
    return animationServices().currentScene();
}

PtrArray<AnimTrack*>& OrvikTrackManager::collectSceneTracks(PtrArray<AnimTrack*>& out) {
    out.setCount(0);
    const SceneX* scene = getScene();
    for (int i = 0; i < getTrackCount(scene); ++i) {
        if (AnimTrack* track = getTrack(scene, i)) out.append(track);
    }
    return out;
}

PtrArray<SceneMember*>& OrvikTrackManager::listTracksAndNodes(PtrArray<SceneMember*>& out,
                                                              bool withNodes) {
    out.setCount(0);
    PtrArray<AnimTrack*> tracks;
    for (AnimTrack* track : collectSceneTracks(tracks))
        out.append(track);
    if (withNodes) {
        for (AnimTrack* track : tracks) {
            if (DAGNode* node = track->getTrackNode()) out.append(node);
        }
    }
    return out;
}

void OrvikTrackManager::setSimulationOn(bool on) {
    if (on == simulationOn_) return;
    simulationOn_ = on;
    invalidateClusterObjects();
}

// ------------------------------------------------------------------------ rows

void OrvikTrackManager::setRowsShown(bool on) {
    rowsShown_ = on;
    if (on) frameClamp_ = false;
}

int OrvikTrackManager::getRowCount() const {
    return rowsShown_ ? getTrackCount(getScene()) : 0;
}

AnimTrack* OrvikTrackManager::getRowTrack(int row) const {
    return rowsShown_ ? getTrack(getScene(), row) : nullptr;
}

AnimTrack* OrvikTrackManager::findFirstActiveRow(int* outRow) const {
    if (!rowsShown_) return nullptr;
    for (int i = 0; i < getRowCount(); ++i) {
        AnimTrack* row = getRowTrack(i);
        if (isTrackActive(*row)) {
            setIndex(outRow, i);
            return row;
        }
    }
    setIndex(outRow, -1);
    return nullptr;
}

int OrvikTrackManager::getFirstActiveRowIndex(bool singleRowShortcut) const {
    if (!rowsShown_) return -1;
    if (singleRowShortcut && getRowCount() == 1) return 0;
    for (int i = 0; i < getRowCount(); ++i) {
        if (isTrackActive(*getRowTrack(i))) return i;
    }
    return -1;
}

int OrvikTrackManager::getLastActiveRowIndex(bool singleRowShortcut) const {
    if (!rowsShown_) return -1;
    if (singleRowShortcut && getRowCount() == 1) return 0;
    for (int i = getRowCount() - 1; i >= 0; --i) {
        if (isTrackActive(*getRowTrack(i))) return i;
    }
    return -1;
}

int OrvikTrackManager::getRowIndex(const AnimTrack* row) const {
    if (!rowsShown_ || !row) return -1;
    for (int i = getRowCount() - 1; i >= 0; --i) {
        if (getRowTrack(i) == row) return i;
    }
    return -1;
}

bool OrvikTrackManager::findFirstSelectedSegmentIndex(int* outRow, int* outSegment) const {
    for (int i = 0; i < getRowCount(); ++i) {
        const int k = firstSelectedSegment(*getRowTrack(i));
        if (k >= 0) {
            setIndex(outRow, i);
            setIndex(outSegment, k);
            return true;
        }
    }
    return false;
}

bool OrvikTrackManager::findFirstCurrentSegmentIndex(int* outRow, int* outSegment) const {
    for (int i = 0; i < getRowCount(); ++i) {
        const AnimTrack* row = getRowTrack(i);
        for (int k = 0; k < row->getSegmentCount(); ++k) {
            const AnimTrackSegment* control = row->getSegment(k);
            if (control->isSelected() && control->isCurrent()) {
                setIndex(outRow, i);
                setIndex(outSegment, k);
                return true;
            }
        }
    }
    return false;
}

AnimTrackSegment* OrvikTrackManager::findFirstSelectedSegment(int* outRow, int* outSegment) const {
    int row = -1, segment = -1;
    if (!findFirstSelectedSegmentIndex(&row, &segment)) return nullptr;
    setIndex(outRow, row);
    setIndex(outSegment, segment);
    return getRowTrack(row)->getSegment(segment);
}

AnimTrackSegment* OrvikTrackManager::findCurrentSegment() const {
    int row = -1, segment = -1;
    if (!findFirstCurrentSegmentIndex(&row, &segment)) return nullptr;
    return getRowTrack(row)->getSegment(segment);
}

AnimTrack* OrvikTrackManager::findRowOfSegment(const AnimTrackSegment* control, int* outRow) const {
    if (!rowsShown_) return nullptr;
    for (int i = 0; i < getRowCount(); ++i) {
        AnimTrack* row = getRowTrack(i);
        if (control && row->indexOfSegment(control) >= 0) {
            setIndex(outRow, i);
            return row;
        }
    }
    setIndex(outRow, -1);
    return nullptr;
}

AnimTrack* OrvikTrackManager::findRowTrackOfNode(const DAGNode* node, int* outRow) const {
    if (!rowsShown_) return nullptr;
    if (!node) {
        setIndex(outRow, -1);
        return nullptr;
    }
    for (int i = 0; i < getRowCount(); ++i) {
        AnimTrack* row = getRowTrack(i);
        if (row && row->containsNode(node, nullptr, -1.0)) {
            setIndex(outRow, i);
            return row;
        }
    }
    setIndex(outRow, -1);
    return nullptr;
}

int OrvikTrackManager::findRowIndexByTrackName(const char* name) const {
    if (!name) return -1;
    for (int i = 0; i < getRowCount(); ++i) {
        const AnimTrack* track = getRowTrack(i);
        if (track && std::strcmp(track->getDisplayName(), name) == 0) return i;
    }
    return -1;
}

AnimTrack* OrvikTrackManager::findRowByTrackName(const char* name) const {
    return getRowTrack(findRowIndexByTrackName(name));
}

AnimTrackSegment* OrvikTrackManager::getSoleSegmentOfFirstRow() const {
    const AnimTrack* row = getRowTrack(0);
    if (!row || !row || row->getTrackType() != AnimTrack::kObjectTrack ||
        row->getSegmentCount() != 1) {
        return nullptr;
    }
    return row->getSegment(0);
}

void OrvikTrackManager::getSegmentFrameSpan(int& outFirst, int& outLast) const {
    outFirst = outLast = -1;
    bool any = false;
    for (int i = 0; i < getRowCount(); ++i) {
        const AnimTrack* row = getRowTrack(i);
        for (int k = 0; k < row->getSegmentCount(); ++k) {
            const AnimTrackSegment* segment = row->getSegment(k);
            if (!segment) continue;
            const int first = segment->getFrameStart(), last = segment->getFrameEnd();
            if (!any || first < outFirst) outFirst = first;
            if (!any || last > outLast) outLast = last;
            any = true;
        }
    }
}

int OrvikTrackManager::getLastUsedFrame() const {
    int last = getSceneFrameEnd();
    for (int i = 0; i < getRowCount(); ++i) {
        const AnimTrack* track = getRowTrack(i);
        const int n = track ? track->getSegmentCount() : 0;
        if (n > 0) last = std::max(last, track->getSegment(n - 1)->getFrameEnd());
    }
    return last;
}

void OrvikTrackManager::clearRowSelection() {
    for (int i = 0; i < getRowCount(); ++i)
        setTrackActive(*getRowTrack(i), false);
}

// ------------------------------------------------------------------------ tracks and nodes

AnimTrack* OrvikTrackManager::findTrackOfNode(const DAGNode* node, int* outElement) const {
    setIndex(outElement, -1);
    if (!node) return nullptr;
    const DAGNode* root = findSimulationRoot(const_cast<DAGNode*>(node));
    if (!root || root->getMemberType() != kMemberTypeObject) return nullptr;
    PtrArray<AnimTrack*> tracks;
    for (AnimTrack* track : collectSceneTracks(tracks)) {
        if (track->containsNode(root, outElement, -1.0)) return track;
    }
    setIndex(outElement, -1);
    return nullptr;
}

int OrvikTrackManager::findTrackIndexOfNode(const DAGNode* node) const {
    const AnimTrack* track = findTrackOfNode(node);
    if (!track) return -1;
    PtrArray<AnimTrack*> tracks;
    return collectSceneTracks(tracks).indexOf(const_cast<AnimTrack*>(track));
}

std::vector<int> OrvikTrackManager::findTrackIndicesOfNodes(const PtrArray<DAGNode*>& nodes) const {
    // Each track's node and elements take the track's index unless an earlier track holds them:
    // the first track that contains a node is the one a search in track order finds.
    PtrArray<AnimTrack*> tracks;
    collectSceneTracks(tracks);
    PointerNumbering held(nodes.count());
    std::vector<int> trackOfHeld;
    auto hold = [&](const DAGNode* node, int track) {
        bool fresh = false;
        held.number(node, &fresh);
        if (fresh) trackOfHeld.push_back(track);
    };
    PtrArray<DAGNode*> elements;
    for (int t = 0; t < tracks.count(); ++t) {
        if (const DAGNode* trackNode = tracks[t]->getTrackNode()) hold(trackNode, t);
        for (const DAGNode* element : tracks[t]->collectElements(elements, -1.0))
            if (element) hold(element, t);
    }
    std::vector<int> indices;
    indices.reserve(size_t(nodes.count()));
    for (DAGNode* node : nodes) {
        const DAGNode* root = node ? findSimulationRoot(node) : nullptr;
        const int at =
            root && root->getMemberType() == kMemberTypeObject ? held.find(root) : -1;
        indices.push_back(at >= 0 ? trackOfHeld[size_t(at)] : -1);
    }
    return indices;
}

AnimElementCache* OrvikTrackManager::findElementCacheAtCurrentFrame(const DAGNode* node) const {
    const AnimTrack* track = findTrackOfNode(node);
    if (!track) return nullptr;
    const AnimTrackSegment* pose = track->getPoseAtFrame(truncateToInt32(getSceneCurrentFrame()));
    return pose ? AnimTrackSegment::findCacheByObject(pose->getElementCaches(), node) : nullptr;
}

int OrvikTrackManager::getNodeSoloState(const DAGNode* node) const {
    const AnimTrack* track = findTrackOfNode(node);
    return track ? track->getSoloState() : AnimTrack::kStateOff;
}

int OrvikTrackManager::getNodeLockState(const DAGNode* node) const {
    const AnimTrack* track = findTrackOfNode(node);
    return track ? track->getLockState() : AnimTrack::kStateOff;
}

bool OrvikTrackManager::anyTrackSoloed(bool* ghosted) const {
    if (ghosted) *ghosted = false;
    bool any = false;
    PtrArray<AnimTrack*> tracks;
    for (const AnimTrack* track : collectSceneTracks(tracks)) {
        const int state = track->getSoloState();
        if (state == AnimTrack::kStateOn || state == AnimTrack::kStateGhost) any = true;
        if (state == AnimTrack::kStateGhost && ghosted) *ghosted = true;
    }
    return any;
}

bool OrvikTrackManager::isNodeShown(const DAGNode* node) const {
    if (!node || !node->isVisible(true)) return false;
    bool ghosted = false;
    const bool soloed = anyTrackSoloed(&ghosted);
    const AnimTrack* track = findTrackOfNode(node);
    if (track && track->getVisState() == AnimTrack::kStateOff) return false;
    if (!soloed || ghosted) return true;
    return getNodeSoloState(node) != AnimTrack::kStateOff;
}

bool OrvikTrackManager::isNodeRendered(const DAGNode* node) const {
    if (!node) return false;
    const AnimTrack* track = findTrackOfNode(node);
    if (track && track->getVisState() == AnimTrack::kStateOff) return false;
    if (!(visibilityValue(node) > 0.0)) return false;
    if (!anyTrackSoloed(nullptr)) return true;
    return getNodeSoloState(node) != AnimTrack::kStateOff;
}

void OrvikTrackManager::applySoloHiding() const {
    const SceneX* scene = getScene();
    if (!scene) return;
    bool ghosted = false;
    const bool soloed = anyTrackSoloed(&ghosted) || ghosted;
    const int n = scene->getMemberCount(kMemberTypeObject);
    for (int i = 0; i < n; ++i) {
        if (DAGNode* node = DAGNode::fromMember(scene->getMember(kMemberTypeObject, i)))
            node->setFlag(DAGNode::kHiddenBySolo, false);
    }
    for (int i = 0; i < n; ++i) {
        DAGNode* node = DAGNode::fromMember(scene->getMember(kMemberTypeObject, i));
        const AnimTrack* track = node ? findTrackOfNode(node) : nullptr;
        if (!track) continue;
        const bool hide = soloed ? track->getSoloState() == AnimTrack::kStateOff
                                 : track->getVisState() != AnimTrack::kStateOn;
        if (hide) node->setFlag(DAGNode::kHiddenBySolo, true);
    }
}

void OrvikTrackManager::applyTextAnimateBy(DAGNode* node, bool rebuild) const {
    if (AnimTrack* row = findRowTrackOfNode(node, nullptr))
        row->applyTextAnimateBy(node, getSceneCurrentFrame(), rebuild);
}

void OrvikTrackManager::expandGroupInTrack(DAGNode* node) const {
    if (AnimTrack* track = findTrackOfNode(node)) track->expandGroupNode(node);
}

void OrvikTrackManager::sortNodesByRow(PtrArray<DAGNode*>& nodes) const {
    const int n = nodes.count();
    if (n < 2) return;
    auto rowOf = [this](const DAGNode* node) {
        int row = -1;
        findRowTrackOfNode(node, &row);
        return row;
    };
    for (int i = 1; i < n; ++i) {
        for (int j = 0; j < i; ++j) {
            if (rowOf(nodes[i]) < rowOf(nodes[j])) std::swap(nodes[i], nodes[j]);
        }
    }
    const SceneX* scene = getScene();
    auto objectIndex = [scene](const DAGNode* node) {
        return scene && node ? scene->getMemberIndex(kMemberTypeObject, node->getName()) : -1;
    };
    for (int i = 1; i < n; ++i) {
        for (int j = 0; j < i; ++j) {
            if (rowOf(nodes[i]) == rowOf(nodes[j]) && objectIndex(nodes[i]) < objectIndex(nodes[j]))
                std::swap(nodes[i], nodes[j]);
        }
    }
}

DAGNode* OrvikTrackManager::findLastTopElementOfTrack(int track) const {
    const AnimTrack* t = getSceneTrack(track);
    const DAGNode* trackNode = t ? t->getTrackNode() : nullptr;
    if (!trackNode) return nullptr;
    PtrArray<DAGNode*> elements;
    t->collectElements(elements, getSceneCurrentFrame());
    for (int i = elements.count() - 1; i >= 0; --i) {
        if (elements[i] && elements[i]->getParent() == trackNode) return elements[i];
    }
    return nullptr;
}

AnimTrack* OrvikTrackManager::findTargetRowForNewObject(int* outRow, DAGNode** outReference,
                                                        bool useSelectedRow, bool findGroup) const {
    if (outReference) *outReference = nullptr;
    if (!rowsShown_) return nullptr;
    SceneX* scene = getScene();
    DAGNode* selected = scene ? DAGNode::fromMember(scene->getFirstSelected()) : nullptr;
    int rowIndex = -1;
    AnimTrack* row = findRowTrackOfNode(selected, &rowIndex);
    if (row && row->getTrackType() == AnimTrack::kObjectTrack) {
        DAGNode* reference = selected;
        const auto* object = dynamic_cast<const Object*>(selected);
        if (findTopLevelAncestor(selected) != selected) {
            if (findGroup) {
                const bool piece = object && object->hasStateFlag(Object::kStateIsFragment);
                for (DAGNode* p = selected->getParent(); p; p = p->getParent()) {
                    if (p->isRoot()) continue;
                    const auto* holder = dynamic_cast<const Object*>(p);
                    if (p->isTextBlockNull() ||
                        (piece && holder && holder->hasStateFlag(Object::kStateHasFragments))) {
                        reference = p;
                        break;
                    }
                }
            }
        } else if (selected->countChildren(false) > 0) {
            reference = findLastTopElementOfTrack(rowIndex);
        }
        if (outReference) *outReference = reference;
        setIndex(outRow, rowIndex);
        return row;
    }
    if (useSelectedRow) {
        for (int i = 0; i < getRowCount(); ++i) {
            AnimTrack* candidate = getRowTrack(i);
            const AnimTrack* track = candidate;
            if (isTrackActive(*candidate) && track &&
                track->getTrackType() != AnimTrack::kCameraTrack) {
                setIndex(outRow, i);
                return candidate;
            }
        }
    }
    setIndex(outRow, -1);
    return nullptr;
}

int OrvikTrackManager::evaluateForSimulation(double time, int track) {
    AnimGlobals* globals = getSceneAnimGlobals();
    if (!globals) return 0;
    if (frameClamp_) {
        if (globals->getFrameStart() > time) time = globals->getFrameStart();
        if (globals->getFrameEnd() < time) time = globals->getFrameEnd();
    }
    globals->setCurrFrame(time);
    setAnimatedProfileFrame(getScene(), truncateToInt32(time));
    if (auto* camera = dynamic_cast<Camera*>(getScene()->getMember(kMemberTypeCamera, 0)))
        camera->setMode(0);
    AnimTrack* t = getSceneTrack(track);
    if (!t) return 0;
    if (t->getTrackType() == AnimTrack::kCameraTrack && animationServices().isCameraHeld()) return 0;
    t->evaluateAtTime(time, false, false, false);
    return 0;
}
