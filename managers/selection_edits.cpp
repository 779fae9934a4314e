// Edits applied to the selected objects of the document scene: centring, showing and hiding,
// resetting and numerically editing transforms, widening the selection to whole texts and to
// fragments, removing orphans, and the small services the project document, the render driver,
// the fragmentation and the text window ask of the object manager.
//
// Every edit records its undo set before it changes anything, and none refreshes a panel: the
// command that called it does (OrvikObjectManager::updateSelection, refreshAfterEdit).

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <vector>

#include "animation/orvik_track_manager.h"
#include "core/progress.h"
#include "core/scene_x.h"
#include "core/transform.h"
#include "core/undo_actions.h"
#include "document/node_pivots.h"
#include "document/undo_snapshots.h"
#include "managers/manager_services.h"
#include "managers/orvik_object_manager.h"
#include "managers/text_window_services.h"
#include "objects/extrusion/object_x.h"
#include "objects/extrusion/object_x_style.h"
#include "objects/groups/group.h"
#include "objects/primitives/object_p.h"
#include "profiles/profile_i.h"
#include "profiles/profile_m.h"
#include "text/text_block.h"
#include "toolkit/window/vq_loops.h"

namespace {

// A component of a numeric edit counts as changed only beyond this: the window shows three
// decimals, and a value typed back as shown must not move anything.
constexpr double kEditTolerance = 0.001;

// An undo set: members in the order they were added, each once (selections of whole texts run
// to thousands of members).
class MemberList {
  public:
    void add(SceneMember* member) {
        if (member && seen_.insert(member).second) members_.push_back(member);
    }
    const std::vector<SceneMember*>& members() const { return members_; }

  private:
    std::vector<SceneMember*> members_;
    std::unordered_set<const SceneMember*> seen_;
};

// The tracks of the document scene, which every transform edit records first so that undo puts
// the animation back with the nodes.
void appendSceneTracks(MemberList& set) {
    PtrArray<SceneMember*> tracks;
    for (SceneMember* track : OrvikTrackManager::listTracksAndNodes(tracks, false))
        set.add(track);
}

// The extrusion styles the nodes use, each once: an extruded object's own, and those of the
// extruded objects directly in a group.
MemberList collectObjectXStyles(const PtrArray<SceneMember*>& nodes) {
    MemberList styles;
    for (SceneMember* member : nodes) {
        if (ObjectX* object = ObjectX::fromMember(member)) {
            styles.add(object->getStyle());
        } else if (Group* group = Group::fromMember(member)) {
            for (int i = 0; i < group->countChildren(false); ++i) {
                if (ObjectX* child = ObjectX::fromMember(group->getChild(i)))
                    styles.add(child->getStyle());
            }
        }
    }
    return styles;
}

bool differs(double edited, double current) {
    return std::fabs(edited - current) > kEditTolerance;
}

// Per axis, the edited value where it changed, else the current one.
Vector3 mergeAxes(const Vector3& edited, const Vector3& current, const bool changed[3]) {
    Vector3 out = current;
    for (size_t axis = 0; axis < 3; ++axis)
        if (changed[axis]) out[axis] = edited[axis];
    return out;
}

bool anyAxis(const bool axes[3]) {
    return axes[0] || axes[1] || axes[2];
}

// Whether a selected object moves with a selected ancestor instead of on its own; text-block
// nulls between them do not count, as they are never moved themselves.
bool hasMovingAncestor(const Object& object, const std::unordered_set<const DAGNode*>& selected) {
    for (DAGNode* up = object.getParent(); up && !up->isRoot(); up = up->getParent()) {
        if (!up->isTextBlockNull() && selected.count(up)) return true;
    }
    return false;
}

// Whether any character object of the text block is in the scene.
bool blockHasObjects(OrvikObjectManager& manager, TextBlock& block) {
    PtrArray<Object*> objects;
    manager.collectTextBlockObjects(block, block, objects);
    return objects.count() > 0;
}

// The source file of the object the panels show: the artwork file of an extruded object's face
// (an imported outline, or the current profile of a layer cycle), or an imported mesh's file.
// False when the object was not made from a file.
bool findSourcePath(Object& object, const char*& path) {
    if (ObjectX* extruded = ObjectX::fromMember(&object)) {
        Profile* face = extruded->getFace();
        if (auto* outline = dynamic_cast<ProfileI*>(face)) {
            path = outline->getFilename().c_str();
            return true;
        }
        if (auto* cycle = dynamic_cast<ProfileM*>(face)) {
            path = cycle->getCurrentFilename();
            return path != nullptr;
        }
        return false;
    }
    ObjectP* primitive = ObjectP::fromMember(&object);
    if (!primitive || primitive->getPrimitiveType() != kPrimitiveCustom) return false;
    path = primitive->getFilename().c_str();
    return true;
}

}  // namespace

bool OrvikObjectManager::ChangedAxes::any() const {
    return anyAxis(position) || anyAxis(rotation) || anyAxis(scale);
}

// ------------------------------------------------------------------------------ undo sets

namespace {

// The selected objects in walking order (OrvikObjectManager::nextSelectedObject).
std::vector<Object*> selectedObjects(OrvikObjectManager& manager) {
    std::vector<Object*> objects;
    int cursor = 0;
    while (Object* object = manager.nextSelectedObject(cursor))
        objects.push_back(object);
    return objects;
}

// The scene's selection list, then the selected objects the list reaches only through their
// ancestors: an edit of those must come back with the same undo. With tracks, the document's
// tracks first (when the application animates).
MemberList selectionSet(OrvikObjectManager& manager, SceneX& scene, bool withTracks) {
    MemberList set;
    if (withTracks && appTrackManager()) appendSceneTracks(set);
    for (SceneMember* member : scene.getSelectionList())
        set.add(member);
    for (Object* object : selectedObjects(manager))
        set.add(object);
    return set;
}

void recordTracksAndSelection(OrvikObjectManager& manager, SceneX& scene,
                              const UndoAction& action) {
    recordUndo(selectionSet(manager, scene, true).members(), false, action);
}

void recordTracksAndNode(DAGNode& node, const UndoAction& action) {
    MemberList set;
    if (appTrackManager()) appendSceneTracks(set);
    set.add(&node);
    recordUndo(set.members(), false, action);
}

}  // namespace

void OrvikObjectManager::recordUndoForSelection(const UndoAction& action,
                                                const UndoMergeKey& merge) {
    MemberList set;
    appendSceneTracks(set);
    for (Object* object : selectedObjects(*this))
        set.add(object);
    recordUndo(set.members(), false, action, merge);
}

void OrvikObjectManager::recordUndoForSelectedStyles(const UndoAction& action,
                                                     const UndoMergeKey& merge) {
    SceneX* scene = documentScene();
    if (!scene) return;
    recordUndo(collectObjectXStyles(scene->getSelectionList()).members(), true, action, merge);
}

// ------------------------------------------------------------------------------ transforms

void OrvikObjectManager::moveSelectionToCenter(bool keepDepth) {
    SceneX* scene = documentScene();
    if (!scene) return;
    recordTracksAndSelection(*this, *scene, undoactions::kMoveToCenter);

    const std::vector<Object*> selected = selectedObjects(*this);
    const std::unordered_set<const DAGNode*> selectedSet(selected.begin(), selected.end());
    PtrArray<DAGNode*> moving;
    for (Object* object : selected) {
        if (object->isTextBlockNull() || hasMovingAncestor(*object, selectedSet)) continue;
        moving.append(object);
    }
    if (moving.count() == 0) return;
    centreNodesAtOrigin(moving, keepDepth);
}

void OrvikObjectManager::setSelectedObjectsVisible(bool visible) {
    SceneX* scene = documentScene();
    if (!scene || !getPrimaryObject()) return;
    recordUndo(selectionSet(*this, *scene, false).members(), false,
               visible ? undoactions::kShowObjects : undoactions::kHideObjects);
    for (Object* object : selectedObjects(*this))
        object->setVisible(visible);
}

void OrvikObjectManager::resetTransformOfSelection() {
    SceneX* scene = documentScene();
    if (!scene || !getPrimaryObject()) return;
    recordTracksAndSelection(*this, *scene, undoactions::kResetTransform);
    for (Object* object : selectedObjects(*this)) {
        Transform& transform = object->getTransform();
        transform.setTranslate({0.0, 0.0, 0.0});
        transform.setRotate({0.0, 0.0, 0.0});
        transform.setScale({1.0, 1.0, 1.0});
    }
}

void OrvikObjectManager::applyTransformEdit(const Transform& edited, DAGNode* node) {
    SceneX* scene = documentScene();
    if (!scene) return;
    DAGNode* reference = node ? node : getPrimaryObject();
    if (!reference) return;

    const Vector3 pivot = getNodeWorldPivot(*reference);
    const Transform& current = reference->getTransform();
    ChangedAxes changed;
    for (size_t axis = 0; axis < 3; ++axis) {
        changed.position[axis] = differs(edited.getTranslate()[axis], pivot[axis]);
        changed.rotation[axis] = differs(edited.getRotate()[axis], current.getRotate()[axis]);
        changed.scale[axis] = differs(edited.getScale()[axis], current.getScale()[axis]);
    }
    if (!changed.any()) return;

    if (node) {
        recordTracksAndNode(*node, undoactions::kTransform);
        applyTransformComponents(*node, edited, changed);
        return;
    }
    recordTracksAndSelection(*this, *scene, undoactions::kTransform);
    for (Object* object : selectedObjects(*this))
        applyTransformComponents(*object, edited, changed);
}

void OrvikObjectManager::applyTransformComponents(DAGNode& node, const Transform& edited,
                                                  const ChangedAxes& changed) {
    if (anyAxis(changed.position)) {
        const Vector3 target =
            mergeAxes(edited.getTranslate(), getNodeWorldPivot(node), changed.position);
        moveNodePivotTo(node, target[0], target[1], target[2]);
    }
    Transform& transform = node.getTransform();
    if (anyAxis(changed.rotation))
        transform.setRotate(mergeAxes(edited.getRotate(), transform.getRotate(), changed.rotation));
    if (anyAxis(changed.scale))
        transform.setScale(mergeAxes(edited.getScale(), transform.getScale(), changed.scale));
}

// ------------------------------------------------------------------------------ widening

bool OrvikObjectManager::extendSelectionToWholeTexts(bool includeNulls) {
    SceneX* scene = documentScene();
    if (!scene) return false;
    std::vector<TextBlock*> blocks;
    for (SceneMember* member : scene->getSelectionList()) {
        TextBlock* block = nullptr;
        if (!isTextObject(member, &block) || !block) continue;
        bool known = false;
        for (TextBlock* seen : blocks)
            known = known || seen == block;
        if (!known) blocks.push_back(block);
    }

    bool added = false;
    auto addUnselected = [&](SceneMember* member, bool withGroups) {
        if (!member || scene->isInSelection(member)) return;
        added = scene->addToSelection(member, 1, true, withGroups) || added;
    };
    for (TextBlock* block : blocks) {
        if (includeNulls) {
            const AString name = block->getOfficialName(false);
            addUnselected(scene->findMember(kMemberTypeObject, name.c_str()), true);
        }
        PtrArray<Object*> characters;
        collectTextBlockObjects(*block, *block, characters);
        for (Object* character : characters)
            addUnselected(character, true);
    }
    return added;
}

int OrvikObjectManager::selectFragmentChildren(DAGNode* node) {
    SceneX* scene = documentScene();
    if (!scene || !node) return 0;
    const int count = node->countChildren(false);
    for (int i = 0; i < count; ++i) {
        Object* child = Object::fromMember(node->getChild(i));
        if (child && child->getParent() == node && child->hasStateFlag(Object::kStateIsFragment))
            scene->addToSelection(child, 1, true, false);
    }
    return count;
}

// ------------------------------------------------------------------------------ orphans

OrvikObjectManager::OrphanCandidates OrvikObjectManager::noteOrphanCandidates() {
    OrphanCandidates noted;
    SceneX* scene = documentScene();
    if (!scene) return noted;
    if (OrvikTrackManager* tracks = appTrackManager()) {
        for (int i = 0; i < scene->getMemberCount(kMemberTypeObject); ++i) {
            DAGNode* node = DAGNode::fromMember(scene->getMember(kMemberTypeObject, i));
            if (node && tracks->findTrackOfNode(node))
                noted.trackedObjects.emplace_back(node->getName());
        }
    }
    for (int i = 0; i < getTextBlockCount(scene); ++i) {
        TextBlock* block = getTextBlock(scene, i);
        if (block && blockHasObjects(*this, *block))
            noted.shownBlocks.emplace_back(block->getName());
    }
    return noted;
}

void OrvikObjectManager::deleteOrphanedMembers(const OrphanCandidates& noted) {
    SceneX* scene = documentScene();
    if (!scene) return;
    // Without the animation nothing says which objects are orphans: keep them all.
    if (OrvikTrackManager* tracks = appTrackManager()) {
        // From the last to the first: a deletion may take other members with it, and a name
        // that no longer finds its object is simply passed over.
        for (auto name = noted.trackedObjects.rbegin(); name != noted.trackedObjects.rend();
             ++name) {
            DAGNode* node =
                DAGNode::fromMember(scene->findMember(kMemberTypeObject, name->c_str()));
            if (node && !tracks->findTrackOfNode(node)) delete node;
        }
    }
    for (auto name = noted.shownBlocks.rbegin(); name != noted.shownBlocks.rend(); ++name) {
        TextBlock* block =
            TextBlock::fromMember(scene->findMember(kMemberTypeTextBlock, name->c_str()));
        if (block && block->hasEditorTextBlock() && !blockHasObjects(*this, *block)) delete block;
    }
}

// ------------------------------------------------------------------------------ services

void OrvikObjectManager::relayoutEditorTextBlocks() {
    SceneX* scene = documentScene();
    if (!scene) return;
    for (int i = 0; i < getTextBlockCount(scene); ++i) {
        TextBlock* block = getTextBlock(scene, i);
        if (block && block->hasEditorTextBlock()) textWindowServices().layoutTextBlock(*block);
    }
}

int OrvikObjectManager::afterSceneLoadHook() {
    return 0;
}

void OrvikObjectManager::prepareObjectsForRender(int quality) {
    SceneX* scene = documentScene();
    if (!scene) return;
    for (int i = 0; i < scene->getMemberCount(kMemberTypeObject); ++i) {
        if (Object* object = Object::fromMember(scene->getMember(kMemberTypeObject, i)))
            object->getDynamicGeometry(quality, nullptr);
    }
}

void OrvikObjectManager::escapeCancelCallback(void* /*argument*/, int /*done*/, int /*total*/) {
    if (vqIsEscapeKeyDown()) setCancelState(true, kCancelByUser);
}

bool OrvikObjectManager::getPrimarySourceFileName(char* buffer) {
    if (!buffer) return false;
    buffer[0] = '\0';
    SceneX* scene = documentScene();
    Object* object = scene ? getPrimaryObject() : nullptr;
    const char* path = nullptr;
    if (!object || !findSourcePath(*object, path)) return false;
    APath(path).getFileName(buffer, kSourceFileNameSize);
    return true;
}
