// What a track does with its elements: it lists the nodes it animates at a time, keeps and edits
// its element lists (associatedObjects, cameras) and forwards per-element settings to the
// segments in force.

#include <cstring>

#include "animation/anim_element_cache.h"
#include "animation/anim_group.h"
#include "animation/anim_pose.h"
#include "animation/anim_scene_lookup.h"
#include "animation/anim_track.h"
#include "animation/anim_track_segment.h"
#include "animation/anim_transition.h"
#include "core/dag_node.h"
#include "core/pointer_numbering.h"
#include "core/scene.h"
#include "geometry/vector_helpers.h"
#include "objects/base/object.h"

namespace {

// True when the handle names the node (both resolve to the same member).
bool names(const NameRef& name, const DAGNode* node) {
    return node && name.getValue() == static_cast<const SceneMember*>(node);
}

// The nodes of a segment's element caches, in cache order (unresolved elements left out).
PtrArray<DAGNode*> cacheNodes(const AnimTrackSegment& segment) {
    PtrArray<DAGNode*> nodes;
    for (const AnimElementCache* cache : segment.getElementCaches()) {
        if (DAGNode* node = cache->getObject()) nodes.append(node);
    }
    return nodes;
}

// A tweak counts once a translate or rotate component reaches 1e-6 (the single-precision value)
// or a scale component differs from 1 by that much.
bool isTweaked(const Transform& tweak) {
    const Vector3 zero{0.0, 0.0, 0.0}, one{1.0, 1.0, 1.0};
    return vectorsDiffer3D(tweak.getTranslate(), zero) || vectorsDiffer3D(tweak.getRotate(), zero) ||
           vectorsDiffer3D(tweak.getScale(), one);
}

}  // namespace

// ------------------------------------------------------------------------ listing elements

PtrArray<DAGNode*>& AnimTrack::collectElements(PtrArray<DAGNode*>& out, double time,
                                               bool wholeTrack) const {
    out.setCount(0);
    if (wholeTrack || animType_ != kPerSegment) {
        for (const NameRef& name : associatedObjects_)
            out.append(DAGNode::fromMember(name.getValueAs<SceneMember>()));
        return out;
    }
    PtrArray<AnimTrackSegment*> range;
    if (time < 0.0) {
        range = segments_;
    } else if (AnimTrackSegment* segment = findSegmentAtTime(time, true)) {
        range.append(segment);
    } else if (AnimTrackSegment* first = getSegment(0)) {
        range.append(first);
    }
    // Each node once, in order of first appearance; the set keeps the listing linear in the
    // number of elements.
    PointerNumbering listed;
    for (const AnimTrackSegment* segment : range) {
        for (const AnimElementCache* cache : segment->getElementCaches()) {
            DAGNode* node = cache->getObject();
            if (node && listed.insert(node)) out.append(node);
        }
    }
    return out;
}

bool AnimTrack::containsNode(const DAGNode* node, int* outIndex, double time) const {
    if (outIndex) *outIndex = -1;
    if (!node) return false;
    if (node == getTrackNode()) return true;
    const int index = indexOfElement(node, time);
    if (outIndex) *outIndex = index;
    return index >= 0;
}

int AnimTrack::indexOfElement(const DAGNode* node, double time) const {
    if (!node) return -1;
    PtrArray<DAGNode*> elements;
    return collectElements(elements, time).indexOf(const_cast<DAGNode*>(node));
}

PtrArray<AnimTrackSegment*>& AnimTrack::segmentsInForce(PtrArray<AnimTrackSegment*>& out,
                                                        double time) const {
    out.setCount(0);
    if (animType_ != kPerSegment) {
        out = segments_;
        return out;
    }
    if (AnimTrackSegment* segment = findSegmentAtTime(time, true)) {
        out.append(segment);
    } else if (AnimTrackSegment* first = getSegment(0)) {
        out.append(first);
    }
    return out;
}

// ------------------------------------------------------------------------ element lists

void AnimTrack::setAssociatedObjects(const PtrArray<DAGNode*>& nodes) {
    associatedObjects_.setCount(0);
    NameHashTable* table = nameTable();
    for (const DAGNode* node : nodes) {
        if (node) associatedObjects_.appendName(table, node->getName());
    }
    keepTrackNodeFirst();
}

void AnimTrack::addAssociatedObjects(const PtrArray<DAGNode*>& nodes, const DAGNode* afterNode,
                                     bool afterSubtree) {
    auto listedAt = [this](const DAGNode* node) {
        for (int k = 0; k < associatedObjects_.count(); ++k) {
            if (names(associatedObjects_[k], node)) return k;
        }
        return -1;
    };
    int p = -1;
    if (const int k = listedAt(afterNode); k >= 0) {
        const DAGNode* first = nodes.count() > 0 ? nodes[0] : nullptr;
        if (afterNode == getTrackNode() || !afterSubtree || (first && first->getParent() == afterNode))
            p = k;
        else
            p = k + afterNode->countChildren(true);
    }
    NameHashTable* table = nameTable();
    for (const DAGNode* node : nodes) {
        if (!node || listedAt(node) >= 0) continue;
        NameRef name(table, node->getName());
        if (p < 0) {
            associatedObjects_.append(name);
            p = associatedObjects_.count() - (afterSubtree ? 2 : 1);
        } else {
            // Inserted at p + 1 (after the anchor's run) or at p (in front of the anchor).
            associatedObjects_.insertAfter(name, afterSubtree ? p : p - 1);
        }
        ++p;
    }
    keepTrackNodeFirst();
}

void AnimTrack::keepTrackNodeFirst() {
    DAGNode* node = getTrackNode();
    if (!node) return;
    if (associatedObjects_.count() > 0 && associatedObjects_[0] == trackNode_) return;
    associatedObjects_.insertAfter(trackNode_, -1);
}

void AnimTrack::removeAssociatedObjectAt(int i) {
    associatedObjects_.remove(i);
}

void AnimTrack::setCameras(const PtrArray<DAGNode*>& nodes) {
    cameras_.setCount(0);
    NameHashTable* table = nameTable();
    for (const DAGNode* node : nodes) {
        if (node) cameras_.appendName(table, node->getName());
    }
}

PtrArray<DAGNode*>& AnimTrack::getCameras(PtrArray<DAGNode*>& out) const {
    out.setCount(0);
    for (const NameRef& name : cameras_)
        out.append(DAGNode::fromMember(name.getValueAs<SceneMember>()));
    return out;
}

void AnimTrack::removeNodes(const PtrArray<DAGNode*>& nodes) {
    for (AnimTrackSegment* segment : segments_) {
        segment->removeElements(nodes);
        if (segment->isTransition()) static_cast<AnimTransition*>(segment)->clearLaunchOrder();
    }
    // For a per_segment track the element list and the listing over all times may differ in
    // order; the entry at the listing's position goes, as long as the list has one there.
    PtrArray<DAGNode*> elements;
    collectElements(elements, -1.0);
    for (int k = elements.count() - 1; k >= 0; --k) {
        if (elements[k] && nodes.indexOf(elements[k]) >= 0) {
            elements.remove(k);
            associatedObjects_.remove(k);
        }
    }
}

void AnimTrack::expandGroupNode(DAGNode* groupNode) {
    if (!groupNode) return;
    for (int i = associatedObjects_.count() - 1; i >= 0; --i) {
        const DAGNode* node = DAGNode::fromMember(associatedObjects_[i].getValueAs<SceneMember>());
        if (node && node->getParent() == groupNode) associatedObjects_.remove(i);
    }
    int g = 0;
    for (int i = associatedObjects_.count() - 1; i >= 0; --i) {
        if (names(associatedObjects_[i], groupNode)) {
            g = i;
            break;
        }
    }
    NameHashTable* table = nameTable();
    for (int c = 0; c < groupNode->countChildren(false); ++c) {
        if (const DAGNode* child = groupNode->getChild(c))
            associatedObjects_.insertAfter(NameRef(table, child->getName()), g + c);
    }
    for (AnimTrackSegment* segment : segments_)
        segment->expandElement(groupNode);
}

// ------------------------------------------------------------------------ per-element settings

void AnimTrack::setElementParentAtTime(int index, DAGNode* parent, double time) {
    PtrArray<AnimTrackSegment*> inForce;
    DAGNode* to = parent ? parent : getTrackNode();
    for (AnimTrackSegment* segment : segmentsInForce(inForce, time))
        segment->setElementParent(index, to);
}

int AnimTrack::setElementParentForNode(DAGNode* node, DAGNode* parent, double time) {
    const int index = indexOfElement(node, time);
    if (index < 0) return index;
    DAGNode* to = parent ? parent : getTrackNode();
    int result = index;
    PtrArray<AnimTrackSegment*> inForce;
    for (AnimTrackSegment* segment : segmentsInForce(inForce, time))
        result = segment->setElementParent(index, to);
    return result;
}

void AnimTrack::setElementAnimatedAtTime(DAGNode* node, double time, bool flag) {
    if (time == -1.0) {
        for (AnimTrackSegment* segment : segments_)
            segment->setElementAnimated(node, flag);
        return;
    }
    if (AnimTrackSegment* segment = findSegmentAtTime(time, true))
        segment->setElementAnimated(node, flag);
}

void AnimTrack::setElementGroupTypeAtTime(DAGNode* node, double time) {
    PtrArray<AnimTrackSegment*> inForce;
    for (AnimTrackSegment* segment : segmentsInForce(inForce, time))
        segment->setElementGroupType(node);
}

void AnimTrack::applyTextAnimateBy(DAGNode* node, double time, bool rebuild) {
    PtrArray<AnimTrackSegment*> inForce;
    segmentsInForce(inForce, time);
    AnimTrackSegment::applyTextAnimateBy(node, inForce, rebuild);
    if (inForce.count() > 0) setAssociatedObjects(cacheNodes(*inForce[0]));
}

void AnimTrack::setAnimateFragmentsForNode(DAGNode* node, double time) {
    PtrArray<AnimTrackSegment*> inForce;
    segmentsInForce(inForce, time);
    AnimTrackSegment::setAnimateFragmentsForNode(node, inForce);
    if (inForce.count() > 0) setAssociatedObjects(cacheNodes(*inForce[0]));
}

void AnimTrack::matchSegmentsToSegmentAt(double time) {
    AnimTrackSegment* model = findSegmentAtTime(time, true);
    if (!model) return;
    for (AnimTrackSegment* segment : segments_) {
        if (segment != model) segment->matchElementCaches(*model);
    }
    setAssociatedObjects(cacheNodes(*model));
}

int AnimTrack::setElementOrigin(DAGNode* object, Vector3& outOrigin, const NameRefArray* children,
                                double time) {
    PtrArray<AnimTrackSegment*> inForce;
    segmentsInForce(inForce, time);
    auto* asObject = dynamic_cast<Object*>(object);
    for (AnimTrackSegment* segment : inForce) {
        // The frame at which the segment shows its pose: its own first frame, or for a
        // transition the last frame of the segment before it.
        int frame = segment->getFrameStart();
        if (segment->isTransition()) {
            if (const AnimTrackSegment* before = getSegment(indexOfSegment(segment) - 1))
                frame = before->getFrameEnd();
        }
        if (children) {
            evaluateAtTime(frame, true, true, false);
            if (asObject) asObject->centerOrigin(outOrigin, children);
        }
        segment->setElementOriginAndChildren(object, outOrigin,
                                             children ? *children : NameRefArray());
        if (children) {
            evaluateAtTime(frame, true, false, false);
            for (const NameRef& name : *children) {
                if (DAGNode* child = DAGNode::fromMember(name.getValueAs<SceneMember>()))
                    segment->setElementStartFromNode(child);
            }
        }
    }
    return 0;
}

int AnimTrack::inheritGroupsAfter(int index) {
    const int from = index < 0 ? 1 : index + 1;
    for (int i = from; i < segments_.count() && i >= 1; ++i) {
        if (!segments_[i]->inheritGroupsFrom(*segments_[i - 1])) break;
    }
    return 0;
}

void AnimTrack::removeEmptyGroups() {
    for (int i = 0; i < segments_.count(); ++i)
        segments_[i]->removeEmptyGroups(segments_, i);
}

// ------------------------------------------------------------------------ queries

bool AnimTrack::hasPoseWithTweaks() const {
    for (const AnimTrackSegment* segment : segments_) {
        if (!segment->isTransition() && segment->hasTweaks()) return true;
    }
    return false;
}

bool AnimTrack::hasTweaks(const PtrArray<DAGNode*>& nodes) const {
    PtrArray<DAGNode*> elements;
    collectElements(elements, -1.0);
    const DAGNode* trackNode = getTrackNode();
    for (const DAGNode* node : nodes) {
        if (!node || (node != trackNode && elements.indexOf(const_cast<DAGNode*>(node)) < 0))
            continue;
        for (const AnimTrackSegment* segment : segments_) {
            if (segment->isTransition()) continue;
            const AnimElementCache* cache =
                AnimTrackSegment::findCacheByObject(segment->getElementCaches(), node);
            if (cache && isTweaked(cache->getTweakTransform())) return true;
        }
    }
    return false;
}

bool AnimTrack::dependsOnTrack(const AnimTrack& other) {
    PtrArray<DAGNode*> elements;
    other.collectElements(elements, -1.0);
    const DAGNode* otherNode = other.getTrackNode();
    bool depends = false;
    for (const AnimTrackSegment* segment : segments_) {
        const DAGNode* parent =
            DAGNode::fromMember(segment->getParentNode().getValueAs<SceneMember>());
        if (parent && (parent == otherNode || elements.indexOf(const_cast<DAGNode*>(parent)) >= 0)) {
            depends = true;
            break;
        }
    }
    if (depends) {
        for (AnimTrackSegment* segment : segments_)
            segment->setNeedsUpdate(true);
    }
    return depends;
}

void AnimTrack::markElementsDirty() const {
    PtrArray<DAGNode*> elements;
    collectElements(elements, -1.0);
    for (DAGNode* node : elements) {
        if (auto* object = dynamic_cast<Object*>(node)) object->setUpdateFlag(Object::kUpdateDeformation);
    }
}

void AnimTrack::copyFromOtherTrack(AnimTrack& source, const PtrArray<DAGNode*>& oldNodes,
                                   const PtrArray<DAGNode*>& newNodes) {
    NameHashTable* table = nameTable();
    auto replacement = [&](const NameRef& name) -> const DAGNode* {
        for (int i = 0; i < oldNodes.count() && i < newNodes.count(); ++i) {
            if (names(name, oldNodes[i])) return newNodes[i];
        }
        return nullptr;
    };
    if (const DAGNode* node = replacement(trackNode_)) trackNode_.set(table, node->getName());
    for (NameRef& name : associatedObjects_) {
        if (const DAGNode* node = replacement(name)) name.set(table, node->getName());
    }
    // One new group node per distinct group of the source, under the old node's name made
    // unique.
    PtrArray<AnimGroup*> oldGroups;
    NameRefArray newGroupNames;
    PtrArray<const DAGNode*> seen;
    for (AnimTrackSegment* segment : source.segments_) {
        for (AnimGroup* group : segment->getGroups()) {
            const DAGNode* node = group->getGroupNode();
            if (seen.indexOf(node) >= 0) continue;
            seen.append(node);
            oldGroups.append(group);
            char name[kNameBufferSize];
            std::snprintf(name, sizeof name, "%s",
                          node ? node->getName() : group->getGroupName().getName());
            if (Scene* scene = getScene()) scene->makeUniqueName(name);
            DAGNode* made = animlookup::makeGroup(getScene(), name);
            newGroupNames.appendName(table, made ? made->getName() : name);
        }
    }
    const DAGNode* sourceNode = source.getTrackNode();
    const DAGNode* targetNode = getTrackNode();
    for (int i = 0; i < segments_.count(); ++i) {
        AnimTrackSegment* from = source.getSegment(i);
        if (!from) continue;
        segments_[i]->copyFromOtherScene(sourceNode, targetNode, *from, oldNodes, newNodes,
                                         oldGroups, newGroupNames);
    }
    if (warpInstance_ && source.warpInstance_) *warpInstance_ = *source.warpInstance_;
}
