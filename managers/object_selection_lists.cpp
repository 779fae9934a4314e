// OrvikObjectManager: the node lists built from a selection, the manager's own resets, and the
// text objects of a block.

#include <cstring>
#include <vector>

#include "core/dag_node.h"
#include "core/scene_x.h"
#include "managers/manager_services.h"
#include "managers/orvik_object_manager.h"
#include "objects/base/object.h"
#include "text/profile_t.h"
#include "text/text_block.h"

namespace {

// Only objects standing for themselves are selected and edited; the parts of a flag cluster go
// with their cluster.
bool isSelectableNode(SceneMember* member) {
    Object* object = Object::fromMember(member);
    return object && object->hasStateFlag(Object::kStateStandalone);
}

void appendOnce(NameRefArray& out, const NameRef& handle) {
    if (out.indexOf(handle) < 0) out.append(handle);
}

// The character index of a text object of the block; -1 for any other member.
int charIndexInBlock(SceneMember* member, const TextBlock& block) {
    TextBlock* owner = nullptr;
    if (!isTextObject(member, &owner) || owner != &block) return -1;
    auto* face = ProfileT::fromMember(DAGNode::fromMember(member)->getFaceProfile());
    return face ? face->getCharIndex() : -1;
}

const PtrArray<SceneMember*>* sceneObjects(const Scene* scene) {
    return scene ? scene->getMemberArray(kMemberTypeObject) : nullptr;
}

}  // namespace

NameRefArray& OrvikObjectManager::expandToSelectableNodes(NameRefArray& out,
                                                          const NameRefArray& members,
                                                          bool withDescendants) {
    for (const NameRef& handle : members) {
        auto* member = handle.getValueAs<SceneMember>();
        if (!member) continue;
        if (member->getMemberType() == kMemberTypeGroup) {
            // A group stands for its members, taken as they are.
            const DAGNode* group = DAGNode::fromMember(member);
            for (int i = 0; group && i < group->countChildren(false); ++i)
                appendOnce(out, group->getChild(i)->getNameRef());
        } else if (member->getMemberType() == kMemberTypeObject) {
            NameRefArray nodes(0, 10);
            nodes.append(handle);
            if (withDescendants) collectDescendantNodes(DAGNode::fromMember(member), nodes);
            for (const NameRef& node : nodes) {
                if (isSelectableNode(node.getValueAs<SceneMember>())) appendOnce(out, node);
            }
        }
    }
    return out;
}

NameRefArray& OrvikObjectManager::collectNodeRefsWithGroups(NameRefArray& out,
                                                            const NameRefArray& members) {
    for (const NameRef& handle : members) {
        auto* member = handle.getValueAs<SceneMember>();
        const DAGNode* node = DAGNode::fromMember(member);
        if (!node) continue;
        if (member->getMemberType() == kMemberTypeGroup) {
            appendOnce(out, handle);
            for (int i = 0; i < node->countChildren(false); ++i)
                appendOnce(out, node->getChild(i)->getNameRef());
        } else if (member->getMemberType() == kMemberTypeObject) {
            // Children before their parents, so that deleting in this order never orphans a
            // node that is still to come.
            NameRefArray descendants(0, 10);
            collectDescendantNodes(node, descendants, true);
            for (const NameRef& descendant : descendants)
                appendOnce(out, descendant);
            appendOnce(out, handle);
        }
    }
    return out;
}

int OrvikObjectManager::countSelectedObjects() {
    rebuildCursorList(true);
    int count = 0;
    for (const NameRef& handle : cursorList_) {
        auto* member = handle.getValueAs<SceneMember>();
        if (!member) break;
        if (member->getMemberType() == kMemberTypeObject) ++count;
    }
    releaseCursorList();
    return count;
}

Object* OrvikObjectManager::getPrimaryObject() {
    // The cache keeps the primary object of the last updateSelection; one deleted since then
    // counts as none. The pointer is only looked up (the scene's member set), never followed,
    // until the document is found to hold it.
    SceneX* scene = documentScene();
    if (!primary_ || !scene || !scene->containsMember(primary_)) return nullptr;
    if (!primary_->isTextBlockNull()) return primary_;
    // A text's null shows the settings of the text's first character.
    TextBlock* block = getObjectTextBlock(primary_);
    if (!block) return primary_;
    PtrArray<Object*> characters(0, 10);
    collectTextBlockObjects(*block, *block, characters);
    return characters.count() > 0 ? characters[0] : primary_;
}

void OrvikObjectManager::resetSelectionState() {
    releaseCursorList();
    initialised_ = false;
    selectedObjects_.clear();
    primary_ = nullptr;
    primaryStyle_ = nullptr;
}

void OrvikObjectManager::deleteOwnedObject() {
    keptEditorText_.reset();
    releaseCursorList();
}

// ------------------------------------------------------------ text objects

PtrArray<Object*>* OrvikObjectManager::collectTextObjectsByBlockName(const TextBlock& block) {
    auto* found = new PtrArray<Object*>(0, 10);
    const PtrArray<SceneMember*>* objects = sceneObjects(documentScene());
    if (!objects) return found;
    for (SceneMember* member : *objects) {
        TextBlock* owner = nullptr;
        if (isTextObject(member, &owner) && owner &&
            std::strcmp(owner->getName(), block.getName()) == 0)
            found->append(Object::fromMember(member));
    }
    return found;
}

int OrvikObjectManager::collectTextBlockObjects(TextBlock& block, const TextBlock& counter,
                                                PtrArray<Object*>& out) {
    const int count = counter.getCharCount();
    const PtrArray<SceneMember*>* objects = sceneObjects(block.getScene());
    if (count <= 0 || !objects) return 0;
    // One pass over the scene: the first object of each character index, in scene order.
    std::vector<Object*> byIndex(size_t(count), nullptr);
    for (SceneMember* member : *objects) {
        const int index = charIndexInBlock(member, block);
        if (index >= 0 && index < count && !byIndex[size_t(index)])
            byIndex[size_t(index)] = Object::fromMember(member);
    }
    for (Object* object : byIndex) {
        if (object) out.append(object);
    }
    return 0;
}

void OrvikObjectManager::collectPlacedTextBlockObjects(TextBlock& block, PtrArray<Object*>& out) {
    out.removeAll();
    const PtrArray<SceneMember*>* objects = sceneObjects(block.getScene());
    if (!objects) return;
    for (SceneMember* member : *objects) {
        if (charIndexInBlock(member, block) >= 0) out.append(Object::fromMember(member));
    }
}
