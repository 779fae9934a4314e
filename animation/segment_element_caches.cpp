// The element list of a segment: lookups, building the list for nodes, following another
// segment's list, adding, moving, expanding and removing elements, putting element objects under
// their recorded parents, and the captures, resets and conversions of their transforms.
//
// Tracks may hold many thousands of elements (a long text by character, a fragmented object), so
// the operations that walk the whole list against another list or a list of nodes look members up
// in hash sets and compact the list in one pass instead of taking entries out one at a time.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "animation/anim_scene_lookup.h"
#include "animation/anim_track_segment.h"
#include "core/dag_node.h"
#include "core/matrix_ops.h"
#include "core/pointer_numbering.h"
#include "core/scene.h"
#include "objects/base/object.h"
#include "text/text_block.h"

namespace {

using CacheList = PtrArray<AnimElementCache*>;
using NodeSet = PointerNumbering;

// The animate-by unit of the text block a text-block null stands for; -1 for any other node or
// a null whose block is gone.
int textAnimateBy(DAGNode* node) {
    if (!node || !node->isTextBlockNull()) return -1;
    const TextBlock* block = getObjectTextBlock(node);
    return block ? block->AnimateBy : -1;
}

int groupTypeOf(DAGNode* node) {
    const Object* object = animlookup::asObject(node);
    return object ? object->getGroupType() : 0;
}

// Keeps the entries for which keep holds, in order, deleting the others; one pass.
template <typename Keep>
void compactCaches(CacheList& list, Keep keep) {
    int kept = 0;
    for (int i = 0; i < list.count(); ++i) {
        AnimElementCache* cache = list[i];
        if (keep(cache)) {
            list[kept++] = cache;
        } else {
            delete cache;
        }
    }
    list.setCount(kept);
}

// Empties a list; the records go with it when the list is one the segment owns.
template <typename Record>
void emptyList(PtrArray<Record*>& list, bool owned) {
    if (owned) {
        for (int i = list.count() - 1; i >= 0; --i)
            delete list[i];
    }
    list.clear();
}

void insertAt(CacheList& list, AnimElementCache* cache, int index) {
    list.insertAfter(cache, index - 1);
}

Transform identityTransform() {
    return Transform("trs", "xyz");
}

}  // namespace

// ---------------------------------------------------------------- lookups

AnimGroup* AnimTrackSegment::findGroupContaining(const PtrArray<AnimGroup*>& groups,
                                                 const DAGNode* node, int* index) {
    if (!node) return nullptr;
    for (int i = 0; i < groups.count(); ++i) {
        if (groups[i] && groups[i]->isMember(node)) {
            if (index) *index = i;
            return groups[i];
        }
    }
    return nullptr;
}

AnimGroup* AnimTrackSegment::findGroupByNode(const PtrArray<AnimGroup*>& groups,
                                             const DAGNode* node, int* index) {
    if (!node) return nullptr;
    for (int i = 0; i < groups.count(); ++i) {
        if (groups[i] && groups[i]->getGroupNode() == node) {
            if (index) *index = i;
            return groups[i];
        }
    }
    return nullptr;
}

AnimElementCache* AnimTrackSegment::findCacheByGroup(const CacheList& caches, const DAGNode* node,
                                                     int* index) {
    if (!node) return nullptr;
    for (int i = 0; i < caches.count(); ++i) {
        if (caches[i]->getGroupNode() == node) {
            if (index) *index = i;
            return caches[i];
        }
    }
    return nullptr;
}

AnimElementCache* AnimTrackSegment::findCacheByObject(const CacheList& caches, const DAGNode* node,
                                                      int* index) {
    if (!node) return nullptr;
    for (int i = 0; i < caches.count(); ++i) {
        if (caches[i]->getObject() == node) {
            if (index) *index = i;
            return caches[i];
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------- building the list

int AnimTrackSegment::setElementParent(int index, DAGNode* node) {
    if (index < 0 || index >= elementCaches_.count()) return -1;
    elementCaches_[index]->setParent(node);
    return 0;
}

AnimElementCache* AnimTrackSegment::makeNodeCache(DAGNode* node) {
    auto* cache = new AnimElementCache(scene_, versionMajor_, versionMinor_);
    cache->setObject(node);
    cache->setStartTransform(node->getTransform());
    cache->setIsAnimated(true);
    setIsInheritedRecursive(*cache, true);
    const int unit = textAnimateBy(node);
    if (unit >= 0) cache->setAnimateBy(unit);
    return cache;
}

int AnimTrackSegment::setObjectElements(const PtrArray<DAGNode*>& nodes) {
    return makeObjectCaches(nodes, elementCaches_);
}

int AnimTrackSegment::setCameraElements(const PtrArray<DAGNode*>& nodes) {
    return makeCameraCaches(nodes, elementCaches_);
}

int AnimTrackSegment::makeObjectCaches(const PtrArray<DAGNode*>& nodes, CacheList& list) {
    if (nodes.count() > 0) emptyList(list, &list == &elementCaches_);
    DAGNode* root = scene_ ? scene_->getRoot() : nullptr;
    for (DAGNode* node : nodes) {
        if (!node) continue;
        AnimElementCache* cache = makeNodeCache(node);
        DAGNode* parent = node->getParent();
        if (parent && parent != root) {
            cache->setParent(parent);
        } else if (list.count() > 0 && list[0]->getObject() != node) {
            // The track's first node holds the others.
            cache->setParent(list[0]->getObject());
        }
        list.append(cache);
    }
    return 0;
}

int AnimTrackSegment::makeCameraCaches(const PtrArray<DAGNode*>& nodes, CacheList& list) {
    if (nodes.count() > 0) emptyList(list, &list == &elementCaches_);
    for (DAGNode* node : nodes) {
        if (!node) continue;
        auto* cache = new AnimElementCache(scene_, versionMajor_, versionMinor_);
        cache->setCamera(node);
        cache->setStartTransform(node->getTransform());
        cache->setIsAnimated(true);
        setIsInheritedRecursive(*cache, true);
        list.append(cache);
    }
    return 0;
}

// ---------------------------------------------------------------- following another list

void AnimTrackSegment::matchElementCaches(const AnimTrackSegment& other) {
    if (&other == this) return;
    const CacheList& theirs = other.elementCaches_;
    // Each element of the other list takes the first unused cache of the same object here;
    // elements without an object (groups) pair up in order among themselves. The caches of one
    // object are chained by index, first to last.
    //
    // The handles are resolved first, each list in a pass of its own: a long list's records are
    // far apart in memory, and a pass that does one small thing per record has the reads of many
    // records under way at once, where doing everything per record waits on each in turn.
    const int count = elementCaches_.count();
    const size_t wanted = static_cast<size_t>(theirs.count());
    std::vector<DAGNode*> ours(static_cast<size_t>(count));
    std::vector<DAGNode*> theirObjects(wanted), theirParents(wanted);
    for (int i = 0; i < count; ++i)
        ours[size_t(i)] = elementCaches_[i]->getObject();
    for (int k = 0; k < theirs.count(); ++k) {
        theirObjects[size_t(k)] = theirs[k]->getObject();
        theirParents[size_t(k)] = theirs[k]->getParentNode();
    }
    PointerNumbering objects(count);
    std::vector<int> first, last;  // of each object's chain, by the object's number
    first.reserve(size_t(count));
    last.reserve(size_t(count));
    std::vector<int> next(size_t(count), -1);
    for (int i = 0; i < count; ++i) {
        bool fresh = false;
        const int object = objects.number(ours[size_t(i)], &fresh);
        if (fresh) {
            first.push_back(i);
            last.push_back(i);
        } else {
            next[size_t(last[size_t(object)])] = i;
            last[size_t(object)] = i;
        }
    }
    std::vector<bool> used(size_t(count), false);
    CacheList result(0, 10);
    result.setCapacity(theirs.count());
    for (int k = 0; k < theirs.count(); ++k) {
        const AnimElementCache* source = theirs[k];
        DAGNode* node = theirObjects[size_t(k)];
        const int object = objects.find(node);
        if (object >= 0 && first[size_t(object)] >= 0) {
            // The cache here was chosen for having the same object.
            const int i = first[size_t(object)];
            first[size_t(object)] = next[size_t(i)];
            used[size_t(i)] = true;
            AnimElementCache* cache = elementCaches_[i];
            cache->setParent(theirParents[size_t(k)], node);
            result.append(cache);
        } else {
            Scene* scene = node && node->getScene() ? node->getScene() : scene_;
            auto* cache = new AnimElementCache(scene, source->getVersionMajor(),
                                               source->getVersionMinor());
            cache->assignFrom(*source);
            cache->setParent(theirParents[size_t(k)]);
            result.append(cache);
        }
    }
    // What is left had no counterpart: the list holds exactly the other's elements.
    for (int i = 0; i < count; ++i) {
        if (!used[size_t(i)]) delete elementCaches_[i];
    }
    elementCaches_ = std::move(result);
}

void AnimTrackSegment::copyElementsFrom(const AnimTrackSegment& other) {
    copyElementLists(other.elementCaches_, other.groups_, elementCaches_, groups_);
}

void AnimTrackSegment::copyElementLists(const CacheList& sourceCaches,
                                        const PtrArray<AnimGroup*>& sourceGroups,
                                        CacheList& targetCaches,
                                        PtrArray<AnimGroup*>& targetGroups) {
    if (&sourceCaches == &targetCaches || &sourceGroups == &targetGroups) return;
    emptyList(targetCaches, &targetCaches == &elementCaches_);
    emptyList(targetGroups, &targetGroups == &groups_);
    for (const AnimElementCache* source : sourceCaches) {
        auto* cache = new AnimElementCache(scene_, versionMajor_, versionMinor_);
        targetCaches.append(cache);
        cache->setIsInherited(source->getIsInherited());
        cache->setIsAnimated(source->getIsAnimated());
        cache->setObject(source->getObject());
        cache->setGroup(source->getGroupNode());
        cache->setCamera(source->getCamera());
        cache->setStartTransform(source->getStartTransform());
        cache->setParent(source->getParentNode());
        cache->setAnimateBy(source->getAnimateBy());
        cache->setGroupType(source->getGroupType());
    }
    for (int i = 0; i < sourceGroups.count(); ++i) {
        const AnimGroup* source = sourceGroups[i];
        DAGNode* node = source ? source->getGroupNode() : nullptr;
        if (!node) continue;
        auto* group = new AnimGroup(node->getScene(), node->getName(), 0);
        group->assignFrom(*source);
        targetGroups.append(group);
    }
}

// ---------------------------------------------------------------- adding, moving, removing

int AnimTrackSegment::addElement(DAGNode* node, DAGNode* anchor, bool after, bool copyTweak) {
    if (!node) return -1;
    DAGNode* root = scene_ ? scene_->getRoot() : nullptr;
    int position = -1;
    for (int i = 0; i < elementCaches_.count(); ++i) {
        DAGNode* object = elementCaches_[i]->getObject();
        if (object == node) return i;
        if (anchor && object == anchor && position < 0) {
            position = i;
            const bool topLevel = anchor->getParent() == root;
            if (!topLevel && !elementCaches_[i]->getCamera() && node->getParent() != anchor &&
                after) {
                position = i + anchor->countChildren(true);
            }
        }
    }
    AnimElementCache* cache = makeNodeCache(node);
    cache->setParent(node->getParent());
    cache->setGroupType(groupTypeOf(node));
    const int count = elementCaches_.count();
    if (position < 0) {
        if (copyTweak && count > 0) {
            cache->setTweakTransform(elementCaches_[count - 1]->getTweakTransform());
        }
        if (anchor) {
            insertAt(elementCaches_, cache, 0);
            return 0;
        }
        return elementCaches_.append(cache);
    }
    position = std::min(position, count - 1);
    if (copyTweak) cache->setTweakTransform(elementCaches_[position]->getTweakTransform());
    if (after) {
        insertAt(elementCaches_, cache, position + 1);
        return position + 1;
    }
    insertAt(elementCaches_, cache, position);
    return position;
}

void AnimTrackSegment::moveElementCache(int from, int to) {
    const int count = elementCaches_.count();
    if (from < 0 || from >= count) return;
    AnimElementCache* cache = elementCaches_[from];
    elementCaches_.remove(from);
    insertAt(elementCaches_, cache, std::clamp(to, 0, count - 1));
}

void AnimTrackSegment::moveElementOfNode(DAGNode* node, int to) {
    int from = -1;
    if (!findCacheByObject(elementCaches_, node, &from) || from == to) return;
    AnimElementCache* cache = elementCaches_[from];
    elementCaches_.remove(from);
    if (to < 0) to = 0;
    if (to >= elementCaches_.count()) {
        elementCaches_.append(cache);
    } else {
        insertAt(elementCaches_, cache, to);
    }
}

void AnimTrackSegment::removeElements(const PtrArray<DAGNode*>& nodes) {
    for (AnimGroup* group : groups_)
        group->removeMembersKeepParents(nodes);
    NodeSet removed(nodes.count());
    for (DAGNode* node : nodes) {
        if (node) removed.insert(node);
    }
    if (removed.empty()) return;
    // An element whose parent goes takes the nearest ancestor that stays.
    for (AnimElementCache* cache : elementCaches_) {
        DAGNode* parent = cache->getParentNode();
        if (!parent || !removed.contains(parent) || removed.contains(cache->getObject())) continue;
        while (parent && removed.contains(parent))
            parent = parent->getParent();
        cache->setParent(parent);
    }
    compactCaches(elementCaches_,
                  [&](AnimElementCache* cache) { return !removed.contains(cache->getObject()); });
}

void AnimTrackSegment::expandElement(DAGNode* node) {
    if (!node) return;
    compactCaches(elementCaches_,
                  [&](AnimElementCache* cache) { return cache->getParentNode() != node; });
    int position = 0;
    for (int i = elementCaches_.count() - 1; i >= 0; --i) {
        if (elementCaches_[i]->getObject() == node) {
            position = i;
            break;
        }
    }
    const int children = node->countChildren(false);
    for (int c = children - 1; c >= 0; --c) {
        DAGNode* child = node->getChild(c);
        if (!child) continue;
        auto* cache = new AnimElementCache(scene_, versionMajor_, versionMinor_);
        cache->setObject(child);
        cache->setStartTransform(child->getTransform());
        cache->setIsAnimated(true);
        setIsInheritedRecursive(*cache, true);
        cache->setParent(node);
        elementCaches_.insertAfter(cache, position);
    }
}

void AnimTrackSegment::applyElementParents(const CacheList& caches) {
    DAGNode* root = scene_ ? scene_->getRoot() : nullptr;
    for (AnimElementCache* cache : caches) {
        DAGNode* object = cache->getObject();
        if (!object) continue;
        DAGNode* parent = cache->getParentNode();
        if (!parent) parent = root;
        if (!parent || object->getParent() == parent) continue;
        object->setParentByName(parent->getName());
    }
}

CacheList& AnimTrackSegment::getTopLevelCaches(CacheList& out) {
    out = elementCaches_;
    int kept = 0;
    for (int i = 0; i < out.count(); ++i) {
        AnimElementCache* cache = out[i];
        if (cache->isTopLevelElement(false)) {
            out[kept++] = cache;
        } else {
            cache->clearPoseTransforms();
        }
    }
    out.setCount(kept);
    return out;
}

// ---------------------------------------------------------------- settings of elements

void AnimTrackSegment::clearElementWarps() {
    for (AnimElementCache* cache : elementCaches_) {
        // An object without warps has nothing to take off: refreshing its ports would only
        // link them again by name, for every element of a long text on every evaluation.
        Object* object = animlookup::asObject(cache->getObject());
        if (object && object->getWarpInstances().count() > 0) {
            object->clearWarpInstances();
            object->updateAfterWarps();
        }
    }
}

void AnimTrackSegment::setAllInherited() {
    for (AnimElementCache* cache : elementCaches_)
        setIsInheritedRecursive(*cache, true);
}

void AnimTrackSegment::setElementAnimated(DAGNode* node, bool flag) {
    if (AnimElementCache* cache = findCacheByObject(elementCaches_, node)) {
        cache->setIsAnimated(flag);
    }
}

void AnimTrackSegment::setElementGroupType(DAGNode* node) {
    if (AnimElementCache* cache = findCacheByObject(elementCaches_, node)) {
        cache->setGroupType(groupTypeOf(node));
    }
}

void AnimTrackSegment::setAnimateFragmentsForNode(DAGNode* node,
                                                  const PtrArray<AnimTrackSegment*>& segments) {
    const Object* object = animlookup::asObject(node);
    const int mode = object && object->hasStateFlag(Object::kStateAnimateFragments)
                         ? AnimElementCache::kFragmentsByFragment
                         : AnimElementCache::kFragmentsByObject;
    for (AnimTrackSegment* segment : segments) {
        if (!segment) continue;
        if (AnimElementCache* cache = findCacheByObject(segment->elementCaches_, node)) {
            cache->setAnimateFragmentsBy(mode);
        }
    }
}

int AnimTrackSegment::setElementOriginAndChildren(DAGNode* node, const Vector3& origin,
                                                  const NameRefArray& children) {
    if (AnimElementCache* cache = findCacheByObject(elementCaches_, node)) {
        Transform start = cache->getStartTransform();
        start.setOrigin(origin);
        cache->setStartTransform(start);
    }
    NodeSet named(children.count());
    for (const NameRef& child : children) {
        if (DAGNode* n = DAGNode::fromMember(child.getValueAs<SceneMember>())) named.insert(n);
    }
    if (!named.empty()) {
        for (AnimElementCache* cache : elementCaches_) {
            if (named.contains(cache->getObject())) cache->setParent(node);
        }
    }
    return 0;
}

int AnimTrackSegment::setElementStartFromNode(DAGNode* node) {
    if (AnimElementCache* cache = findCacheByObject(elementCaches_, node)) {
        cache->setStartTransform(node->getTransform());
    }
    return 0;
}

void AnimTrackSegment::adoptNodeTransforms() {
    for (AnimElementCache* cache : elementCaches_) {
        DAGNode* object = cache->getObject();
        if (!object) continue;
        cache->setStartTransform(object->getTransform());
        cache->setTweakTransform(identityTransform());
    }
}

void AnimTrackSegment::applyStartTransforms() {
    evaluateAt(double(frameStart_), false, false);
    for (AnimElementCache* cache : elementCaches_) {
        if (cache->getElementNode()) cache->getNodeTransform() = cache->getStartTransform();
    }
}

void AnimTrackSegment::resetTweaks() {
    for (AnimElementCache* cache : elementCaches_) {
        cache->setTweakTransform(identityTransform());
        cache->setVersion(kVersionMajor, kVersionMinor);
    }
}

void AnimTrackSegment::convertOldOrigins() {
    if (versionMajor_ > 3) return;
    for (AnimElementCache* cache : elementCaches_) {
        Object* object = animlookup::asObject(cache->getObject());
        if (!object || object->getObjectKind() != Object::kKindExtruded) continue;
        Transform start = cache->getStartTransform();
        const Vector3 t = start.getTranslate(), o = start.getOrigin();
        object->getTransform().setOrigin({0.0, 0.0, 0.0});
        object->getTransform().setTranslate({0.0, 0.0, 0.0});
        // Whole units only, as the older files placed the extrusion's middle.
        const double whole = std::isfinite(o[2]) ? std::trunc(o[2]) : 0.0;
        start.setTranslate({t[0], t[1], t[2] + whole});
        start.setOrigin({o[0], o[1], o[2] - whole});
        cache->setStartTransform(start);
    }
    versionMajor_ = kVersionMajor;
    versionMinor_ = kVersionMinor;
}

void AnimTrackSegment::markElementNodesInUse() {
    for (AnimElementCache* cache : elementCaches_) {
        if (DAGNode* object = cache->getObject()) object->markInUse();
    }
}

PtrArray<DAGNode*>& AnimTrackSegment::collectFragmentAnimatedObjects(PtrArray<DAGNode*>& out) const {
    out = PtrArray<DAGNode*>(0, 10);
    for (const AnimElementCache* cache : elementCaches_) {
        DAGNode* node = cache->getObject();
        const Object* object = animlookup::asObject(node);
        if (object && object->hasStateFlag(Object::kStateHasFragments) &&
            object->hasStateFlag(Object::kStateAnimateFragments)) {
            out.append(node);
        }
    }
    return out;
}

DAGNode* AnimTrackSegment::resolveElementAndParent(DAGNode* node, DAGNode*& parent,
                                                   bool useFirst) const {
    if (AnimElementCache* cache = findCacheByObject(elementCaches_, node)) {
        if (parent && findCacheByObject(elementCaches_, parent)) return node;
        parent = cache->getParentNode();
        return node;
    }
    if (useFirst && elementCaches_.count() > 0) {
        if (DAGNode* first = elementCaches_[0]->getObject()) {
            parent = elementCaches_[0]->getParentNode();
            return first;
        }
    }
    if (elementCaches_.count() > 0 && elementCaches_[0]->getObject()) {
        parent = elementCaches_[0]->getObject();
        return nullptr;
    }
    parent = nullptr;
    return nullptr;
}

// ---------------------------------------------------------------- presets

void AnimTrackSegment::applyPresetSegment(const AnimTrackSegment& preset) {
    setDescription(preset.description_);
    const CacheList& sources = preset.elementCaches_;
    if (sources.count() == 0) return;
    int n = 0;
    for (AnimElementCache* cache : elementCaches_) {
        if (cache->getObject() && !cache->isTopLevelElement(false)) continue;
        const AnimElementCache* source = sources[std::min(n, sources.count() - 1)];
        if (n < sources.count()) ++n;
        const int animateBy = cache->getAnimateBy();
        const Transform start = cache->getStartTransform();
        const Vector3 tweakOrigin = cache->getTweakTransform().getOrigin();
        cache->copySettings(*source);
        cache->setAnimateBy(animateBy);
        cache->setStartTransform(start);
        Transform tweak = cache->getTweakTransform();
        tweak.setOrigin(tweakOrigin);
        cache->setTweakTransform(tweak);
    }
}

void AnimTrackSegment::matchPresetNodes(int count, PtrArray<DAGNode*>& out,
                                        const PtrArray<DAGNode*>& nodes) const {
    out = PtrArray<DAGNode*>(0, 10);
    count = std::min(count, nodes.count());
    if (count < 0) count = 0;
    std::vector<bool> taken(size_t(count), false);
    for (const AnimElementCache* cache : elementCaches_) {
        const DAGNode* object = cache->getObject();
        if (!object) continue;
        const int k = std::atoi(object->getName());
        if (k < 0 || k >= count || !nodes[k] || taken[size_t(k)]) continue;
        out.append(nodes[k]);
        taken[size_t(k)] = true;
    }
    for (int k = 0; k < count; ++k) {
        if (!taken[size_t(k)] && nodes[k]) out.append(nodes[k]);
    }
}

// ---------------------------------------------------------------- centre of nodes

Vector3 AnimTrackSegment::computeCenter(Scene* scene, const PtrArray<DAGNode*>& nodes,
                                        Matrix4Array* matricesA, Matrix4Array* matricesB) const {
    const Vector3 zero{0.0, 0.0, 0.0};
    if (nodes.count() == 0) return zero;
    auto originInWorld = [](DAGNode* node) {
        return transformPoint(node->getWorldMatrix(), node->getTransform().getOrigin());
    };
    if (versionMajor_ <= 3) {
        if (nodes.count() == 1) return nodes[0] ? originInWorld(nodes[0]) : zero;
        Vector3 sum = zero;
        int used = 0;
        for (DAGNode* node : nodes) {
            if (!node || !node->isNodeType()) continue;
            const Vector3 p = originInWorld(node);
            sum = {sum[0] + p[0], sum[1] + p[1], sum[2] + p[2]};
            ++used;
        }
        // No node to average: the centre stays at the origin.
        if (used == 0) return zero;
        return {sum[0] / used, sum[1] / used, sum[2] / used};
    }
    DAGNode* root = scene ? scene->getRoot() : nullptr;
    // The ancestor of the first node's parent that stands directly under the root.
    DAGNode* top = nodes[0] ? nodes[0]->getParent() : nullptr;
    while (top && top->getParent() && top->getParent() != root)
        top = top->getParent();
    const Matrix4 toTop = top ? invertMatrix(top->getWorldMatrix()) : Matrix4();
    if (nodes.count() == 1) {
        DAGNode* node = nodes[0];
        if (!node || !node->isNodeType()) return zero;
        return transformPoint(multiplyMatrices(node->getWorldMatrix(), toTop),
                              node->getTransform().getOrigin());
    }
    Bounds3D box;
    if (matricesA) matricesA->setCount(nodes.count());
    if (matricesB) matricesB->setCount(nodes.count());
    for (int i = 0; i < nodes.count(); ++i) {
        DAGNode* node = nodes[i];
        if (!node || !node->isNodeType()) continue;
        Bounds3D b;
        if (Object* object = animlookup::asObject(node)) {
            object->computeSubtreeBounds(b, kQualityPreview, false);
        } else {
            node->getWorldBounds(b);
        }
        if (!b.isEmpty()) extendBox(box, b);
        if (matricesB) {
            const Matrix4 m = multiplyMatrices(node->getWorldMatrix(), toTop);
            (*matricesB)[i] = m;
            if (matricesA) (*matricesA)[i] = m;
        }
    }
    if (box.isEmpty()) return transformPoint(toTop, zero);
    return transformPoint(toTop, boxCenter(box));
}
