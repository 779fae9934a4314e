#include "animation/anim_group.h"

#include <cstdlib>
#include <cstring>

#include "animation/anim_scene_lookup.h"
#include "core/bounds3d.h"
#include "core/command_io.h"
#include "core/dag_node.h"
#include "core/keyword_fields.h"
#include "core/scene.h"

AnimGroup::AnimGroup(Scene* scene, const char* name, int groupType) : scene_(scene) {
    static const bool registered = (registerKeywords(classCommandTable<AnimGroup>()), true);
    (void)registered;
    const char* text = name ? name : "";
    DAGNode* node = animlookup::findGroup(scene_, text);
    if (!node) node = animlookup::makeGroup(scene_, text);
    if (node) {
        setGroupNode(node);
    } else {
        groupName_.set(table(), text);
    }
    groupType_ = groupType;
}

NameHashTable* AnimGroup::table() const {
    return scene_ ? scene_->getNameTable() : nullptr;
}

DAGNode* AnimGroup::getGroupNode() const {
    return animlookup::nodeOf(groupName_);
}

void AnimGroup::setGroupNode(DAGNode* node) {
    if (!node) {
        groupName_.clear();
        return;
    }
    groupName_.set(table(), node->getName());
}

void AnimGroup::ensureGroupNode() {
    if (getGroupNode()) return;
    if (DAGNode* node = animlookup::makeGroup(scene_, groupName_.getName())) setGroupNode(node);
}

bool AnimGroup::isMember(const DAGNode* node, int* index) const {
    if (index) *index = -1;
    if (!node) return false;
    for (int i = 0; i < members_.count(); ++i) {
        if (animlookup::nodeOf(members_[i]) == node) {
            if (index) *index = i;
            return true;
        }
    }
    return false;
}

PtrArray<DAGNode*>& AnimGroup::getMembers(PtrArray<DAGNode*>& out) const {
    out = PtrArray<DAGNode*>(0, 10);
    for (const NameRef& member : members_)
        out.append(animlookup::nodeOf(member));
    return out;
}

void AnimGroup::setMembers(const PtrArray<DAGNode*>& nodes) {
    members_.setCount(0);
    appendMembers(nodes);
}

int AnimGroup::addMember(DAGNode* node) {
    if (!node || isMember(node)) return -1;
    members_.appendName(table(), node->getName());
    return 0;
}

void AnimGroup::appendMembers(const PtrArray<DAGNode*>& nodes) {
    for (DAGNode* node : nodes) {
        if (node) members_.appendName(table(), node->getName());
    }
}

void AnimGroup::removeMembers(const PtrArray<DAGNode*>& nodes) {
    DAGNode* root = scene_ ? scene_->getRoot() : nullptr;
    for (DAGNode* node : nodes) {
        if (!node) continue;
        if (root) node->setParentByName(root->getName());
        int index = -1;
        if (isMember(node, &index)) members_.remove(index);
    }
}

void AnimGroup::removeMembersKeepParents(const PtrArray<DAGNode*>& nodes) {
    for (int i = members_.count() - 1; i >= 0; --i) {
        DAGNode* member = animlookup::nodeOf(members_[i]);
        if (!member) continue;
        for (DAGNode* node : nodes) {
            if (node == member) {
                members_.remove(i);
                break;
            }
        }
    }
}

void AnimGroup::unparentMembers() {
    DAGNode* root = scene_ ? scene_->getRoot() : nullptr;
    if (!root) return;
    for (const NameRef& member : members_) {
        if (DAGNode* node = animlookup::nodeOf(member)) node->setParentByName(root->getName());
    }
}

void AnimGroup::placeGroupNode(bool reset) {
    DAGNode* node = getGroupNode();
    if (!node) return;
    Bounds3D box;
    for (const NameRef& member : members_) {
        DAGNode* m = animlookup::nodeOf(member);
        if (!m) continue;
        Bounds3D b;
        m->getWorldBounds(b);
        if (!b.isEmpty()) {
            box.extend({b.minX, b.minY, b.minZ});
            box.extend({b.maxX, b.maxY, b.maxZ});
        }
    }
    const Vector3 c = box.isEmpty() ? Vector3{0.0, 0.0, 0.0} : boxCenter(box);
    Transform& t = node->getTransform();
    if (reset) {
        t = Transform();
        t.setOrigin(c);
    } else {
        const Vector3 o = t.getOrigin();
        t.setTranslate({c[0] - o[0], c[1] - o[1], c[2] - o[2]});
    }
}

void AnimGroup::resolveIndexMembers(const Scene* scene, PtrArray<DAGNode*>& out) const {
    out.setCount(0);
    if (!scene) return;
    const int count = scene->getMemberCount(kMemberTypeObject);
    for (const NameRef& member : members_) {
        const int k = std::atoi(member.getName());
        if (k < 0 || k >= count) continue;
        if (DAGNode* object = animlookup::getObject(scene, k)) out.append(object);
    }
}

// A group of another scene is named by text; a group node of this scene of that name is used
// when there is one, and when only the other scene has one, a copy is made here (when the scene
// can make group nodes) so that the copied group has its node.
void AnimGroup::assignFrom(const AnimGroup& other) {
    if (this == &other) return;
    const char* text = other.groupName_.getName();
    if (!other.getGroupNode()) {
        groupName_.set(table(), text);
    } else if (other.scene_ == scene_) {
        groupName_ = other.groupName_;
    } else {
        DAGNode* here = animlookup::findGroup(scene_, text);
        if (!here) {
            here = animlookup::makeGroup(scene_, text);
            if (here) here->copyNodeState(*other.getGroupNode());
        }
        groupName_.set(table(), text);
    }
    members_.setCount(0);
    for (const NameRef& member : other.members_)
        members_.appendName(table(), member.getName());
    groupType_ = other.groupType_;
}

void AnimGroup::remapReferences(const PtrArray<DAGNode*>& oldNodes,
                                const PtrArray<DAGNode*>& newNodes,
                                const PtrArray<AnimGroup*>& oldGroups,
                                const NameRefArray& newGroupNames) {
    const int groups = std::min(oldGroups.count(), newGroupNames.count());
    for (int i = 0; i < groups; ++i) {
        const DAGNode* node = oldGroups[i] ? oldGroups[i]->getGroupNode() : nullptr;
        if (node && groupName_.getEntry() == node->getNameRef().getEntry()) {
            groupName_.set(table(), newGroupNames[i].getName());
        }
    }
    const int nodes = std::min(oldNodes.count(), newNodes.count());
    for (NameRef& member : members_) {
        for (int k = 0; k < nodes; ++k) {
            if (oldNodes[k] && newNodes[k] &&
                member.getEntry() == oldNodes[k]->getNameRef().getEntry()) {
                member.set(table(), newNodes[k]->getName());
            }
        }
    }
}

void AnimGroup::registerKeywords(CommandTable* table) {
    registerCommand(
        table, "groupName", &readGroupName,
        +[](CommandIO& io, AnimGroup& group, const char* keyword) {
            return writeField(io, keyword, group.groupName_.getName());
        });
    registerCommand(
        table, "groupType", &readGroupType,
        +[](CommandIO& io, AnimGroup& group, const char* keyword) {
            const char* type = group.groupType_ != 0 ? "hard" : "soft";
            return writeField(io, keyword, type);
        });
    registerCommand(
        table, "autoGroup", &readAutoGroup,
        +[](CommandIO& io, AnimGroup& group, const char* keyword) {
            return writeField(io, keyword, group.autoGroup_ ? 1 : 0);
        });
    registerCommand(table, "groupObject", &readGroupObject, &writeMembers);
    registerCommand(table, "end", &readBlockEnd);
}

// One line per member: its name, or in a preset its index among the scene's objects (quoted
// as well).
int AnimGroup::writeMembers(CommandIO& io, AnimGroup& group, const char* keyword) {
    int r = 0;
    for (const NameRef& member : group.members_) {
        const int written =
            io.presetMode()
                ? writeField(io, keyword,
                             AString(animlookup::objectIndex(group.scene_, animlookup::nodeOf(member))))
                : writeField(io, keyword, member.getName());
        if (r == 0 && written < 0) r = -1;
    }
    return r;
}

int AnimGroup::writeCommands(CommandIO& io) {
    return writeFields(io, *this);
}

int AnimGroup::readGroupName(CommandIO& io, AnimGroup& group) {
    char token[CommandIO::kKeywordSize + 1];
    if (io.readToken(token, sizeof token) < 0) return -1;
    DAGNode* node = animlookup::findGroup(group.scene_, token);
    if (!node && io.presetMode()) node = animlookup::makeGroup(group.scene_, token);
    if (node) group.setGroupNode(node);
    return 0;
}

int AnimGroup::readGroupType(CommandIO& io, AnimGroup& group) {
    char token[CommandIO::kKeywordSize + 1];
    if (io.readToken(token, sizeof token) < 0) return -1;
    group.groupType_ = std::strcmp(token, "hard") == 0 ? 1 : 0;
    return 0;
}

int AnimGroup::readAutoGroup(CommandIO& io, AnimGroup& group) {
    int value = 0;
    if (io.readOnOff(value) != 0) return -1;
    group.autoGroup_ = value != 0;
    return 0;
}

int AnimGroup::readGroupObject(CommandIO& io, AnimGroup& group) {
    char token[CommandIO::kKeywordSize + 1];
    if (io.readToken(token, sizeof token) < 0) return -1;
    DAGNode* node = animlookup::findObject(group.scene_, token);
    if (!node && io.presetMode()) node = animlookup::makePlaceholderObject(group.scene_, token);
    if (node) group.addMember(node);
    return 0;
}
