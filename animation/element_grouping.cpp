// Gathering the elements of a segment so that they move as one: the nulls that stand for the
// blocks, paragraphs, lines and words of an animated text, groups made from chosen nodes, their
// re-placement at their members' centres, the inheritance of groups along a track and the removal
// of groups that lost their members.

#include <algorithm>
#include <cstdio>
#include <vector>

#include "animation/anim_scene_lookup.h"
#include "animation/anim_track_segment.h"
#include "animation/track_change_notices.h"
#include "core/alert_beep.h"
#include "core/dag_node.h"
#include "core/scene.h"
#include "objects/base/object.h"
#include "text/profile_t.h"
#include "text/text_block.h"
#include "text/text_char.h"

namespace {

using CacheList = PtrArray<AnimElementCache*>;
using NodeList = PtrArray<DAGNode*>;

constexpr int kNameSize = 256;

const char* unitName(int mode) {
    switch (mode) {
        case AnimElementCache::kAnimateByBlock:
            return "Block Group";
        case AnimElementCache::kAnimateByParagraph:
            return "Paragraph Group";
        case AnimElementCache::kAnimateByLine:
            return "Line Group";
        case AnimElementCache::kAnimateByWord:
            return "Word Group";
        default:
            return nullptr;
    }
}

// The block a text-block null stands for; null for any other node.
TextBlock* textBlockOfNull(DAGNode* node) {
    return node && node->isTextBlockNull() ? getObjectTextBlock(node) : nullptr;
}

// The units of the text in order: one for the block, else its paragraphs, lines or words, each
// as its character objects.
std::vector<NodeList> textUnits(const TextBlock& block, int mode) {
    std::vector<NodeList> units;
    auto take = [&units](const SceneMemberList& list) {
        NodeList unit;
        for (SceneMember* member : list) {
            if (DAGNode* node = DAGNode::fromMember(member)) unit.append(node);
        }
        if (unit.count() > 0) units.push_back(std::move(unit));
    };
    SceneMemberList list;
    if (mode == AnimElementCache::kAnimateByBlock) {
        block.collectObjects(list);
        take(list);
        return units;
    }
    bool (TextBlock::*first)(SceneMemberList&) const = nullptr;
    bool (TextBlock::*next)(SceneMemberList&) const = nullptr;
    switch (mode) {
        case AnimElementCache::kAnimateByParagraph:
            first = &TextBlock::firstParagraphGroup;
            next = &TextBlock::nextParagraphGroup;
            break;
        case AnimElementCache::kAnimateByLine:
            first = &TextBlock::firstLineGroup;
            next = &TextBlock::nextLineGroup;
            break;
        case AnimElementCache::kAnimateByWord:
            first = &TextBlock::firstWordGroup;
            next = &TextBlock::nextWordGroup;
            break;
        default:
            return units;
    }
    for (bool more = (block.*first)(list); more; more = (block.*next)(list))
        take(list);
    return units;
}

}  // namespace

namespace animlookup {

bool isBlankCharacter(DAGNode* node) {
    TextBlock* block = nullptr;
    if (!isTextObject(node, &block) || !block) return false;
    const ProfileT* profile = ProfileT::fromMember(node->getFaceProfile());
    const TextChar* character = profile ? block->getChar(profile->getCharIndex()) : nullptr;
    if (!character) return false;
    const int code = int(character->Char);
    return code == ' ' || code == 13 || code == 10 || code == 1;
}

Vector3 objectsCenter(const PtrArray<DAGNode*>& objects) {
    Bounds3D box;
    for (DAGNode* node : objects) {
        if (!node || isBlankCharacter(node)) continue;
        Bounds3D b;
        node->getWorldBounds(b);
        if (!b.isEmpty()) extendBox(box, b);
    }
    return box.isEmpty() ? Vector3{0.0, 0.0, 0.0} : boxCenter(box);
}

}  // namespace animlookup

namespace {

using animlookup::objectsCenter;

void reparent(DAGNode* node, DAGNode* parent) {
    if (!node || !parent || node->getParent() == parent) return;
    node->setParentByName(parent->getName());
}

bool isObjectNode(const DAGNode* node) {
    return node && node->getMemberType() == kMemberTypeObject;
}

// The former decomposition dissolved: the text's elements after its null's (at k) lose their
// pose transforms and follow the text's null again; a former unit null gives its children back
// to the text's null and its element names no object any more (the first segment lists the null
// for deletion). Fragments still under their object are passed over. One past the text's last
// element.
int dissolveTextUnits(CacheList& caches, DAGNode* textNull, int k, NodeList& nullsToDelete,
                      bool first) {
    for (int i = k + 1; i < caches.count(); ++i) {
        AnimElementCache* cache = caches[i];
        DAGNode* object = cache->getObject();
        DAGNode* recorded = cache->getParentNode();
        const auto* asObj = dynamic_cast<const Object*>(object);
        if (asObj && asObj->hasStateFlag(Object::kStateIsFragment) &&
            (!recorded || object->getParent() == recorded)) {
            continue;
        }
        bool inText = false;
        for (DAGNode* p = recorded; p && !inText; p = p->getParent())
            inText = p == textNull;
        if (!inText) return i;
        cache->clearPoseTransforms();
        if (!object || !object->isNullObject()) {
            cache->setParent(textNull);
            continue;
        }
        while (DAGNode* child = object->getChild(0)) {
            const int before = object->countChildren(false);
            reparent(child, textNull);
            if (AnimElementCache* childCache = AnimTrackSegment::findCacheByObject(caches, child)) {
                childCache->setParent(textNull);
            }
            if (object->countChildren(false) >= before) break;  // the child could not move
        }
        if (first && nullsToDelete.indexOf(object) < 0) nullsToDelete.append(object);
        cache->setObject(nullptr);
    }
    return caches.count();
}

// The unit elements just cleared (between k and end) go; elements of groups name no object and
// stay.
void removeClearedTextUnits(CacheList& caches, int k, int end) {
    for (int i = end - 1; i > k; --i) {
        AnimElementCache* cache = caches[i];
        if (cache->getObject()) continue;
        if (cache->getGroupNode() || cache->getCamera()) continue;
        caches.remove(i);
        delete cache;
    }
}

// A unit's element and its null; stop when no unit after it gets one either.
struct TextUnitElement {
    AnimElementCache* cache = nullptr;
    DAGNode* null = nullptr;
    bool stop = false;
};

// The first segment makes unit u's null (named after the unit kind, under the text's null, its
// origin at the unit's centre) with an animated, inherited element kept in unitCaches; the others
// copy that element, the null's origin placed again.
TextUnitElement makeTextUnitElement(AnimTrackSegment& segment, const char* kind, DAGNode* textNull,
                                    const NodeList& unit, size_t u, CacheList& unitCaches,
                                    bool first) {
    TextUnitElement e;
    Scene* scene = segment.getScene();
    if (first) {
        char name[kNameSize];
        std::snprintf(name, sizeof name, "%s", kind);
        if (scene) scene->makeUniqueName(name);
        e.null = animlookup::makeNullObject(scene, name);
        if (!e.null) {
            e.stop = true;  // the scene cannot make nulls: no decomposition
            return e;
        }
        reparent(e.null, textNull);
        e.cache = new AnimElementCache(scene, segment.getVersionMajor(), segment.getVersionMinor());
        e.null->getTransform().setOrigin(objectsCenter(unit));
        e.cache->setObject(e.null);
        e.cache->setParent(textNull);
        e.cache->setStartTransform(e.null->getTransform());
        e.cache->setIsAnimated(true);
        segment.setIsInheritedRecursive(*e.cache, true);
        unitCaches.append(e.cache);
        return e;
    }
    if (u >= size_t(unitCaches.count())) {
        e.stop = true;
        return e;
    }
    e.cache = new AnimElementCache(*unitCaches[int(u)]);
    e.null = e.cache->getObject();
    if (!e.null) {
        delete e.cache;
        e.cache = nullptr;
        return e;
    }
    e.null->getTransform().setOrigin(objectsCenter(unit));
    e.cache->setStartTransform(e.null->getTransform());
    return e;
}

// Where a unit's element goes: before the element of its first object that has one (or of that
// object's first descendant that has one), at the end when none has; firstElement is that node.
int textUnitPosition(const CacheList& caches, const NodeList& unit, DAGNode*& firstElement) {
    firstElement = nullptr;
    for (DAGNode* object : unit) {
        NameRefArray descendants;
        collectDescendantNodes(object, descendants);
        int index = -1;
        if (AnimTrackSegment::findCacheByObject(caches, object, &index)) {
            firstElement = object;
        } else {
            for (const NameRef& ref : descendants) {
                DAGNode* d = DAGNode::fromMember(ref.getValueAs<SceneMember>());
                if (AnimTrackSegment::findCacheByObject(caches, d, &index)) {
                    firstElement = d;
                    break;
                }
            }
        }
        if (firstElement) return index;
    }
    return caches.count();
}

// The unit's element goes into the list before its objects' (its null, in the first segment,
// before them among the scene's objects), and the objects' elements follow the null.
void placeTextUnitElement(AnimTrackSegment& segment, const TextUnitElement& e, const NodeList& unit,
                          bool first) {
    CacheList& caches = segment.getElementCaches();
    DAGNode* firstElement = nullptr;
    const int position = textUnitPosition(caches, unit, firstElement);
    caches.insertAfter(e.cache, position - 1);
    Scene* scene = segment.getScene();
    if (first && scene) {
        DAGNode* before = firstElement ? firstElement : unit[0];
        if (scene->removeMember(e.null, kMemberTypeObject)) {
            const int at = scene->indexOfMember(before, kMemberTypeObject);
            scene->insertMember(e.null, kMemberTypeObject, at - 1);
        }
    }
    for (DAGNode* object : unit) {
        AnimElementCache* objectCache = AnimTrackSegment::findCacheByObject(caches, object);
        if (!objectCache) continue;
        reparent(object, e.null);
        objectCache->setParent(e.null);
    }
}

}  // namespace

// ---------------------------------------------------------------- text units

void AnimTrackSegment::applyTextAnimateBy(DAGNode* textNull,
                                          const PtrArray<AnimTrackSegment*>& segments,
                                          bool rebuild) {
    TextBlock* block = textBlockOfNull(textNull);
    if (!block) return;
    CacheList unitCaches(0, 10);
    NodeList nullsToDelete(0, 10);
    for (int i = 0; i < segments.count(); ++i) {
        AnimTrackSegment* segment = segments[i];
        if (!segment) continue;
        if (AnimElementCache* cache = findCacheByObject(segment->elementCaches_, textNull)) {
            cache->setAnimateBy(block->AnimateBy);
        }
        if (rebuild) segment->buildTextUnitGroups(textNull, unitCaches, nullsToDelete, i == 0);
    }
    for (DAGNode* null : nullsToDelete)
        deleteSceneMemberAnnounced(null);
}

void AnimTrackSegment::buildTextUnitGroups(DAGNode* textNull, CacheList& unitCaches,
                                           NodeList& nullsToDelete, bool first) {
    TextBlock* block = textBlockOfNull(textNull);
    if (!block) return;
    if (first) unitCaches.setCount(0);
    evaluateAt(double(frameStart_), true, false);
    int k = -1;
    if (!findCacheByObject(elementCaches_, textNull, &k)) return;

    const int examinedEnd = dissolveTextUnits(elementCaches_, textNull, k, nullsToDelete, first);
    removeClearedTextUnits(elementCaches_, k, examinedEnd);

    const int mode = block->AnimateBy;
    if (const char* kind = unitName(mode)) {
        const std::vector<NodeList> units = textUnits(*block, mode);
        for (size_t u = 0; u < units.size(); ++u) {
            const TextUnitElement e =
                makeTextUnitElement(*this, kind, textNull, units[u], u, unitCaches, first);
            if (e.stop) break;
            if (!e.cache) continue;
            placeTextUnitElement(*this, e, units[u], first);
        }
    }
    needsUpdate_ = true;
}

// ---------------------------------------------------------------- groups of chosen nodes

void AnimTrackSegment::groupNodes(Scene* scene, const char* name, const NodeList& nodes,
                                  bool hard) {
    DAGNode* existingNode = animlookup::findGroup(scene, name);
    if (nodes.count() == 1 && nodes[0] && nodes[0]->getMemberType() == kMemberTypeGroup) {
        if (AnimGroup* group = findGroupByNode(groups_, existingNode)) {
            group->setGroupType(hard ? 1 : 0);
        }
        alertBeep();
        needsUpdate_ = true;
        return;
    }
    needsUpdate_ = true;
    AnimGroup* group = existingNode ? findGroupByNode(groups_, existingNode) : nullptr;
    const bool made = group == nullptr;
    if (made) {
        group = new AnimGroup(scene, name, hard ? 1 : 0);
        DAGNode* root = scene ? scene->getRoot() : nullptr;
        if (DAGNode* node = group->getGroupNode(); node && root) reparent(node, root);

        int lowest = 1000;
        auto add = [&](DAGNode* node) {
            if (!isObjectNode(node) || group->addMember(node) != 0) return;
            int index = -1;
            findCacheByObject(elementCaches_, node, &index);
            if (index < lowest) lowest = index;
        };
        for (DAGNode* node : nodes) {
            if (!node) continue;
            if (node->getMemberType() == kMemberTypeGroup) {
                for (int c = 0; c < node->countChildren(false); ++c)
                    add(node->getChild(c));
            } else {
                add(node);
            }
        }
        if (group->getMemberNames().count() == 0) {
            // Nothing joined: the node this call made goes again, the lists stay as they were.
            DAGNode* node = group->getGroupNode();
            if (node && !existingNode) deleteSceneMemberAnnounced(node);
            delete group;
            return;
        }
        NodeList members;
        group->getMembers(members);
        for (AnimGroup* other : groups_)
            other->removeMembers(members);

        for (AnimElementCache* cache : elementCaches_) {
            if (cache->getElementNode()) cache->getNodeTransform() = cache->getStartTransform();
        }
        group->placeGroupNode(true);

        auto* cache = new AnimElementCache(scene_, versionMajor_, versionMinor_);
        setIsInheritedRecursive(*cache, false);
        cache->setIsAnimated(true);
        cache->setGroup(group->getGroupNode());
        if (lowest < 0) lowest = elementCaches_.count();
        elementCaches_.insertAfter(cache, std::min(lowest, elementCaches_.count()) - 1);
        groups_.append(group);
        applyElementParents(elementCaches_);
        DAGNode* groupNode = group->getGroupNode();
        for (AnimElementCache* c : elementCaches_) {
            const bool own = groupNode && c->getGroupNode() == groupNode;
            if (own || findGroupContaining(groups_, c->getObject()) == group) {
                if (c->getElementNode()) c->setStartTransform(c->getNodeTransform());
            }
        }
        return;
    }
    for (AnimElementCache* cache : elementCaches_) {
        if (cache->getElementNode()) cache->getNodeTransform() = cache->getStartTransform();
    }
    group->placeGroupNode(true);
}

void AnimTrackSegment::replaceGroupNodes() {
    // groupNodes may drop a group whose node is gone: walk a copy.
    const PtrArray<AnimGroup*> groups = groups_;
    for (AnimGroup* group : groups) {
        if (groups_.indexOf(group) < 0) continue;
        DAGNode* node = group->getGroupNode();
        groupNodes(node ? node->getScene() : scene_, group->getGroupName().getName(), NodeList(),
                   group->getGroupType() != 0);
    }
    applyElementParents(elementCaches_);
    for (AnimElementCache* cache : elementCaches_) {
        if (cache->getElementNode()) cache->setStartTransform(cache->getNodeTransform());
    }
}

void AnimTrackSegment::recaptureStarts(const NodeList& nodes) {
    needsUpdate_ = true;
    applyElementParents(elementCaches_);
    for (DAGNode* node : nodes) {
        if (AnimElementCache* cache = findCacheByObject(elementCaches_, node)) {
            cache->setStartTransform(node->getTransform());
        }
    }
}

void AnimTrackSegment::recenterGroups(const NodeList& groupNodes) {
    needsUpdate_ = true;
    applyElementParents(elementCaches_);
    for (DAGNode* node : groupNodes) {
        if (AnimGroup* group = findGroupByNode(groups_, node)) group->placeGroupNode(true);
        if (AnimElementCache* cache = findCacheByGroup(elementCaches_, node)) {
            cache->setStartTransform(node->getTransform());
        }
    }
}

void AnimTrackSegment::addNodesToGroup(DAGNode* groupNode, const NodeList& nodes) {
    AnimGroup* target = findGroupByNode(groups_, groupNode);
    if (!target) return;
    for (AnimGroup* group : groups_)
        group->removeMembers(nodes);
    target->appendMembers(nodes);
    applyElementParents(elementCaches_);
    for (AnimElementCache* cache : elementCaches_) {
        AnimGroup* holder = findGroupContaining(groups_, cache->getObject());
        if (holder && holder->getGroupNode() == groupNode && cache->getElementNode()) {
            cache->setStartTransform(cache->getNodeTransform());
        }
    }
}

// ---------------------------------------------------------------- groups along a track

bool AnimTrackSegment::hasInheritedUngroupedMembers(const AnimGroup& group) const {
    NodeList members;
    group.getMembers(members);
    for (DAGNode* member : members) {
        const AnimElementCache* cache = findCacheByObject(elementCaches_, member);
        if (cache && cache->getIsInherited() && !findGroupContaining(groups_, member)) return true;
    }
    return false;
}

bool AnimTrackSegment::inheritGroupsFrom(const AnimTrackSegment& previous) {
    bool changed = false;
    const int takenType = isTransition() ? 0 : 1;
    auto mark = [&] {
        changed = true;
        needsUpdate_ = true;
    };
    for (AnimElementCache* cache : elementCaches_) {
        if (cache->getElementNode()) cache->getNodeTransform() = cache->getStartTransform();
    }
    for (int k = 0; k < previous.elementCaches_.count(); ++k) {
        const AnimElementCache* p = previous.elementCaches_[k];
        DAGNode* g = p->getGroupNode();
        if (!g) {
            AnimElementCache* e = findCacheByObject(elementCaches_, p->getObject());
            if (e && e->getIsInherited() && e->takeIsAnimated(*p)) mark();
            continue;
        }
        AnimGroup* gp = findGroupByNode(previous.groups_, g);
        AnimGroup* gt = findGroupByNode(groups_, g);
        if (gt) {
            AnimElementCache* e = findCacheByGroup(elementCaches_, g);
            if (!e || !e->getIsInherited()) continue;
            gt->setGroupType(takenType);
            if (gp && gp->getMemberNames().count() != gt->getMemberNames().count()) {
                NodeList members;
                gt->setMembers(gp->getMembers(members));
                mark();
            }
            if (e->takeIsAnimated(*p)) mark();
            continue;
        }
        if (!gp || !hasInheritedUngroupedMembers(*gp)) continue;
        mark();
        DAGNode* gpNode = gp->getGroupNode();
        auto* taken = new AnimGroup(gpNode->getScene(), gpNode->getName(), gp->getGroupType());
        taken->assignFrom(*gp);
        DAGNode* root = scene_ ? scene_->getRoot() : nullptr;
        if (DAGNode* node = taken->getGroupNode(); node && root) reparent(node, root);
        taken->setGroupType(takenType);
        groups_.append(taken);
        auto* cache = new AnimElementCache(scene_, versionMajor_, versionMinor_);
        setIsInheritedRecursive(*cache, true);
        cache->setIsAnimated(p->getIsAnimated());
        cache->setGroup(taken->getGroupNode());
        taken->placeGroupNode(true);
        if (DAGNode* node = taken->getGroupNode()) {
            // The node keeps its members' centre while taking the previous start's origin.
            const Transform& s = p->getStartTransform();
            Transform& n = node->getTransform();
            const Vector3 before = n.getOrigin(), so = s.getOrigin(), st = s.getTranslate();
            n.setOrigin(so);
            n.setTranslate({before[0] - (st[0] + so[0]), before[1] - (st[1] + so[1]),
                            before[2] - (st[2] + so[2])});
            cache->setStartTransform(n);
        }
        cache->setParent(p->getParentNode());
        elementCaches_.insertAfter(cache, std::min(k, elementCaches_.count()) - 1);
    }
    for (int i = elementCaches_.count() - 1; i >= 0; --i) {
        AnimElementCache* cache = elementCaches_[i];
        DAGNode* g = cache->getGroupNode();
        if (!g || !cache->getIsInherited() || findGroupByNode(previous.groups_, g)) continue;
        int index = -1;
        AnimGroup* group = findGroupByNode(groups_, g, &index);
        if (!group) continue;
        group->unparentMembers();
        groups_.remove(index);
        delete group;
        elementCaches_.remove(i);
        delete cache;
        mark();
    }
    for (AnimGroup* group : groups_) {
        if (hasInheritedUngroupedMembers(*group)) group->setGroupType(takenType);
    }
    return changed;
}

void AnimTrackSegment::removeGroupWithCache(const AnimGroup* group) {
    if (!group || groups_.count() == 0) return;
    DAGNode* node = group->getGroupNode();
    int index = -1;
    if (AnimGroup* own = findGroupByNode(groups_, node, &index)) {
        groups_.remove(index);
        delete own;  // group may be this very record: not used past here
    }
    if (AnimElementCache* cache = findCacheByGroup(elementCaches_, node, &index)) {
        elementCaches_.remove(index);
        delete cache;
    }
}

void AnimTrackSegment::removeEmptyGroups(const PtrArray<AnimTrackSegment*>& segments, int from) {
    if (from < 0) from = 0;
    for (int gi = groups_.count() - 1; gi >= 0; --gi) {
        if (gi >= groups_.count()) continue;
        DAGNode* g = groups_[gi]->getGroupNode();
        if (!g) continue;
        bool inUse = false;
        for (int s = from; s < segments.count() && !inUse; ++s) {
            const AnimGroup* group = segments[s] ? findGroupByNode(segments[s]->groups_, g) : nullptr;
            inUse = group && group->getMemberNames().count() > 0;
        }
        if (inUse) continue;
        for (int s = from; s < segments.count(); ++s) {
            AnimTrackSegment* segment = segments[s];
            if (!segment) continue;
            int index = -1;
            if (AnimGroup* group = findGroupByNode(segment->groups_, g, &index)) {
                segment->groups_.remove(index);
                if (AnimElementCache* cache = findCacheByGroup(segment->elementCaches_, g, &index)) {
                    segment->elementCaches_.remove(index);
                    delete cache;
                }
                delete group;
            }
        }
        bool named = false;
        for (AnimTrackSegment* segment : segments) {
            if (segment && findGroupByNode(segment->groups_, g)) named = true;
        }
        if (named) continue;
        int index = -1;
        if (AnimElementCache* cache = findCacheByGroup(elementCaches_, g, &index)) {
            elementCaches_.remove(index);
            delete cache;
        }
        DAGNode* root = scene_ ? scene_->getRoot() : nullptr;
        for (int c = g->countChildren(false) - 1; c >= 0; --c) {
            if (root) reparent(g->getChild(c), root);
        }
        deleteSceneMemberAnnounced(g);
    }
}

void AnimTrackSegment::collectGroupsOfNodes(NodeList& out, const NodeList& nodes) const {
    for (DAGNode* node : nodes) {
        AnimGroup* group = findGroupContaining(groups_, node);
        DAGNode* g = group ? group->getGroupNode() : nullptr;
        if (g && out.indexOf(g) < 0) out.append(g);
    }
}

void AnimTrackSegment::collectMembersOfGroups(const NodeList& groupNodes, NodeList& out) const {
    for (DAGNode* node : groupNodes) {
        AnimGroup* group = findGroupByNode(groups_, node);
        if (!group) continue;
        NodeList members;
        group->getMembers(members);
        for (DAGNode* member : members) {
            if (member && out.indexOf(member) < 0) out.append(member);
        }
    }
}
