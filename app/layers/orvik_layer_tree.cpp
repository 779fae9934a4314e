// OrvikLayer: the row tree. Every row owns its child rows in display order; the list owns the
// top-level rows and runs these walks over each of them in turn, passing its counters on.
//
// Two orders: depth first (a row, then each child's subtree) and visible order, which enters a
// row's children only while the row is expanded. Depth, rectangles and ids are given again at
// every layout of the list; the expanded state lives in the member (open_hierarchy), so it
// survives the list being built again.

#include <algorithm>
#include <cstring>

#include "animation/anim_track.h"
#include "animation/orvik_track_manager.h"
#include "app/layers/orvik_layer.h"
#include "app/layers/orvik_layer_host.h"
#include "core/dag_node.h"
#include "core/scene_member.h"
#include "managers/orvik_object_manager.h"
#include "objects/base/object.h"
#include "objects/primitives/object_p.h"
#include "objects/primitives/primitive_meshes.h"
#include "text/text_block.h"
#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/controls/vq_picture_button.h"

namespace {

bool isLayerGroupNull(SceneMember* member) {
    const ObjectP* object = ObjectP::fromMember(member);
    return object && object->getPrimitiveType() == kPrimitiveGroupNull;
}

}  // namespace

// ---------------------------------------------------------------- building and shape

void OrvikLayer::addChildRow(OrvikLayer* row, int* afterIndex, bool reparentNodes) {
    if (!row) return;
    DAGNode* parentNode = reparentNodes ? getMemberNode() : nullptr;
    if (!afterIndex) {
        if (parentNode)
            if (DAGNode* node = row->getMemberNode()) node->setParent(parentNode->getNameRef());
        children_.append(row);
    } else {
        const int after = std::min(children_.count() - 1, *afterIndex);
        if (after < 0)
            children_.insertAfter(row, -1);
        else
            children_.insertAfter(row, after);
        // Re-parenting every child keeps the nodes' order among their siblings in step with
        // the rows'.
        if (parentNode)
            for (OrvikLayer* child : children_)
                if (DAGNode* node = child->getMemberNode())
                    node->setParent(parentNode->getNameRef());
    }
    row->setHost(host_);
    placeExpander();
}

void OrvikLayer::insertChildFirst(OrvikLayer* row) {
    if (!row) return;
    children_.insertAfter(row, -1);
    row->setHost(host_);
    placeExpander();
}

bool OrvikLayer::detachRow(OrvikLayer* row) {
    PtrArray<OrvikLayer*>* slot = nullptr;
    int index = -1;
    if (!findRowSlot(row, &slot, &index)) return false;
    slot->remove(index);
    return true;
}

void OrvikLayer::layoutTree(int* x, int* y, int parentLevel, int width, bool park) {
    // The depth first: the name box and the expander are placed by it.
    setDepth(parentLevel + 1);
    if (park) {
        setRect(vqRect(-100000, -100000, -100000 + 10, -100000 + 10));
    } else {
        setRect(vqRect(*x, *y, *x + width, *y + kRowHeight));
        *y += kRowHeight;
    }
    show();
    if (children_.isEmpty()) return;
    if (isExpanded()) {
        for (OrvikLayer* child : children_)
            child->layoutTree(x, y, parentLevel + 1, width, false);
    } else {
        for (OrvikLayer* child : children_)
            child->hideTree();
    }
}

void OrvikLayer::hideTree() {
    hide();
    for (OrvikLayer* child : children_)
        child->hideTree();
}

void OrvikLayer::applyIdsToControls() {
    const int id = getId();
    auto number = [id](vqControl* control, int offset) {
        if (control) control->setId(id + offset);
    };
    number(expander_, kExpander);
    number(visibilityToggle_, kVisibility);
    number(lockToggle_, kLock);
    number(trackSoloToggle_, kTrackSolo);
    number(drawingVisibilityToggle_, kDrawingVisibility);
    number(editorSoloToggle_, kEditorSolo);
    number(selectChildrenButton_, kSelectChildren);
    number(linkButton_, kLink);
    number(animationMenu_, kAnimationMenu);
    for (vqPictureButton* icon : statusIcons_)
        number(icon, kStatusIcon);
    number(outputButton_, kOutput);
    number(textBatchButton_, kTextBatch);
    // The rename field reports under its window id.
    if (nameField_) nameField_->setWindowId(id + kNameField);
}

void OrvikLayer::assignIds(int* nextId) {
    setId(*nextId);
    applyIdsToControls();
    *nextId += idStride();
    for (OrvikLayer* child : children_)
        child->assignIds(nextId);
}

// ---------------------------------------------------------------- queries

int OrvikLayer::countRows(bool withOpenChildren) const {
    if (!withOpenChildren) return 1;
    int count = 1;
    if (isExpanded())
        for (const OrvikLayer* child : children_)
            count += child->countRows(true);
    return count;
}

OrvikLayer* OrvikLayer::visibleRowAt(int position, int* counter) {
    if (*counter == position) return this;
    if (!isExpanded()) return nullptr;
    for (OrvikLayer* child : children_) {
        ++*counter;
        if (OrvikLayer* found = child->visibleRowAt(position, counter)) return found;
    }
    return nullptr;
}

OrvikLayer* OrvikLayer::rowAt(int position, int* counter) {
    if (*counter == position) return this;
    for (OrvikLayer* child : children_) {
        ++*counter;
        if (OrvikLayer* found = child->rowAt(position, counter)) return found;
    }
    return nullptr;
}

int OrvikLayer::visibleIndexOf(const OrvikLayer* row, int* counter) const {
    if (row == this) return *counter;
    if (!isExpanded()) return -1;
    for (const OrvikLayer* child : children_) {
        ++*counter;
        const int found = child->visibleIndexOf(row, counter);
        if (found >= 0) return found;
    }
    return -1;
}

OrvikLayer* OrvikLayer::findParentRow(const OrvikLayer* row, int* index) {
    for (int i = 0; i < children_.count(); ++i) {
        if (children_[i] == row) {
            if (index) *index = i;
            return this;
        }
    }
    for (OrvikLayer* child : children_)
        if (OrvikLayer* found = child->findParentRow(row, index)) return found;
    return nullptr;
}

bool OrvikLayer::findRowSlot(const OrvikLayer* row, PtrArray<OrvikLayer*>** slotArray, int* index) {
    int at = -1;
    OrvikLayer* parent = findParentRow(row, &at);
    if (!parent) return false;
    if (slotArray) *slotArray = &parent->children_;
    if (index) *index = at;
    return true;
}

bool OrvikLayer::containsRow(const OrvikLayer* row) const {
    if (row == this) return true;
    for (const OrvikLayer* child : children_)
        if (child->containsRow(row)) return true;
    return false;
}

bool OrvikLayer::anySelectedInTree() const {
    bool anyBelow = false;
    return isMemberSelected(true, &anyBelow) || anyBelow;
}

OrvikLayer* OrvikLayer::firstSelectedVisibleRow() {
    if (isSelected()) return this;
    if (!isExpanded()) return nullptr;
    for (OrvikLayer* child : children_)
        if (OrvikLayer* found = child->firstSelectedVisibleRow()) return found;
    return nullptr;
}

OrvikLayer* OrvikLayer::lastUnselectedChild() const {
    // A track row whose track is gone counts as not selected (isSelected answers false).
    for (int i = children_.count() - 1; i >= 0; --i)
        if (!children_[i]->isSelected()) return children_[i];
    return nullptr;
}

bool OrvikLayer::treeHasName(const AString& name) const {
    if (member_.isEmpty() || !getSceneMember()) {
        AString text;
        getDisplayText(text);
        if (text == name) return true;
    } else if (name == getSceneMember()->getName()) {
        return true;
    }
    for (const OrvikLayer* child : children_)
        if (child->treeHasName(name)) return true;
    return false;
}

TextBlock* OrvikLayer::findTextBlock(bool* isTextBlockNull) const {
    if (isTextBlockNull) *isTextBlockNull = false;
    DAGNode* node = getMemberNode();
    if (!node) return nullptr;
    if (node->isTextBlockNull()) {
        if (isTextBlockNull) *isTextBlockNull = true;
        return findTextBlockByText(node->getScene(), node->getName());
    }
    for (DAGNode* parent = node->getParent(); parent && !parent->isRoot();
         parent = parent->getParent()) {
        if (!Object::fromMember(parent)) return nullptr;
        if (parent->isTextBlockNull())
            return findTextBlockByText(parent->getScene(), parent->getName());
        TextBlock* block = nullptr;
        if (isTextObject(parent, &block)) return block;
    }
    return nullptr;
}

// ---------------------------------------------------------------- collections

void OrvikLayer::collectTree(PtrArray<OrvikLayer*>& out) {
    out.append(this);
    collectDescendants(out);
}

void OrvikLayer::collectDescendants(PtrArray<OrvikLayer*>& out) {
    for (OrvikLayer* child : children_)
        child->collectTree(out);
}

void OrvikLayer::collectSubtreeOf(const OrvikLayer* row, PtrArray<OrvikLayer*>& out) {
    if (row == this) {
        collectDescendants(out);
        return;
    }
    for (OrvikLayer* child : children_) {
        if (child->containsRow(row)) {
            child->collectSubtreeOf(row, out);
            return;
        }
    }
}

void OrvikLayer::removeDescendantsFrom(PtrArray<OrvikLayer*>& rows) const {
    for (const OrvikLayer* child : children_) {
        for (int i = rows.count() - 1; i >= 0; --i) {
            if (rows[i] == child) {
                rows.remove(i);
                break;
            }
        }
        child->removeDescendantsFrom(rows);
    }
}

void OrvikLayer::collectSelectedRows(PtrArray<OrvikLayer*>& out, bool intoSelected) {
    bool added = false;
    if (isSelected() && !hasSelectedDescendant_) {
        added = true;
        const OrvikObjectManager* objects = host_ ? host_->objectManager() : nullptr;
        const DAGNode* node = getMemberNode();
        // The object the panels show goes first: the list's operations take it as the anchor.
        if (objects && node && static_cast<const DAGNode*>(objects->primary()) == node) {
            const int at = out.indexOf(this);
            if (at >= 0) out.remove(at);
            out.insertAfter(this, -1);
        } else {
            out.appendUnique(this);
        }
    }
    if (added && !intoSelected) return;
    for (OrvikLayer* child : children_)
        child->collectSelectedRows(out, intoSelected);
}

// ---------------------------------------------------------------- other services

bool OrvikLayer::pruneEmptyRows(PtrArray<DAGNode*>& removedGroupNodes) {
    bool changed = false;
    for (int i = children_.count() - 1; i >= 0; --i) {
        OrvikLayer* child = children_[i];
        if (!changed && child->pruneEmptyRows(removedGroupNodes)) changed = true;
        if (!child->getSceneMember() && child->children_.isEmpty()) {
            children_.remove(i);
            delete child;
            changed = true;
        }
    }
    SceneMember* member = getSceneMember();
    if (member && isLayerGroupNull(member) && children_.isEmpty()) {
        if (DAGNode* node = DAGNode::fromMember(member)) removedGroupNodes.append(node);
        setMember(nullptr);
        changed = true;
    }
    if (changed) placeExpander();
    return changed;
}

void OrvikLayer::addToParentMenu(vqMenu* menu, int depth, int* nextValue) {
    DAGNode* node = getMemberNode();
    if (!node || !menu) return;
    if (children_.isEmpty()) {
        menu->addItem(indentText(node->getName(), depth).c_str(), (*nextValue)++);
        return;
    }
    if (isTopLevelNode(node)) {
        vqMenuOptions options;
        options.isSubmenu = true;
        auto* submenu = new vqMenu(vqRect(-100, -100, -100 + 143, -100 + 18), menu, 0, options);
        menu->addSubmenuItem(node->getName(), submenu);
        for (OrvikLayer* child : children_)
            child->addToParentMenu(submenu, depth, nextValue);
        return;
    }
    if (node->isTextBlockNull()) {
        for (OrvikLayer* child : children_)
            child->addToParentMenu(menu, depth, nextValue);
        return;
    }
    menu->addItem(indentText(node->getName(), depth).c_str(), (*nextValue)++);
    for (OrvikLayer* child : children_)
        child->addToParentMenu(menu, depth + 1, nextValue);
}

void OrvikLayer::applyRowOrderToTracks(OrvikLayer* parentRow, int* rowCounter, int* trackIndex,
                                       int* elementIndex) {
    ++*rowCounter;
    ++*elementIndex;
    OrvikTrackManager* tracks = host_ ? host_->trackManager() : nullptr;
    DAGNode* node = getMemberNode();
    if (trackRow_) {
        ++*trackIndex;
        *elementIndex = 0;
    } else if (tracks && node) {
        AnimTrack* target = tracks->getRowTrack(*trackIndex);
        AnimTrack* track = target;
        if (track) {
            const double time = tracks->getSceneTimeSeconds();
            int at = track->indexOfElement(node, time);
            if (at < 0) {
                // The node lives on another track: it moves here with its subtree, after the
                // element before its place.
                if (AnimTrack* holder = tracks->findRowTrackOfNode(node, nullptr)) {
                    NameRefArray below;
                    collectDescendantNodes(node, below);
                    PtrArray<DAGNode*> nodes;
                    nodes.append(node);
                    for (const NameRef& ref : below)
                        if (DAGNode* d = DAGNode::fromMember(ref.getValueAs<SceneMember>()))
                            nodes.append(d);
                    PtrArray<DAGNode*> elements;
                    track->collectElements(elements, time);
                    DAGNode* before = (*elementIndex > 0 && *elementIndex <= elements.count())
                                          ? elements[*elementIndex - 1]
                                          : nullptr;
                    tracks->removeNodesFromRow(nodes, holder);
                    tracks->moveNodesToTrack(*trackIndex, nodes, before, true, true);
                    at = track->indexOfElement(node, time);
                }
            }
            if (at >= 0 && at != *elementIndex) {
                tracks->moveTrackElement(*trackIndex, at, *elementIndex);
                at = track->indexOfElement(node, time);
            }
            if (at >= 0)
                track->setElementParentAtTime(at, parentRow ? parentRow->getMemberNode() : nullptr,
                                              time);
        }
    }
    for (OrvikLayer* child : children_)
        child->applyRowOrderToTracks(this, rowCounter, trackIndex, elementIndex);
}

void OrvikLayer::dumpRow(FILE* out, int depth) const {
    if (!out) return;
    std::fprintf(out, "%*sName: %s\n", depth * 5, "", member_.isEmpty() ? "" : member_.getName());
    for (const OrvikLayer* child : children_)
        child->dumpRow(out, depth + 1);
}

std::string indentText(const char* text, int levels) {
    std::string indented(3 * std::max(levels, 0), ' ');
    indented += text ? text : "";
    return indented;
}

bool OrvikLayer::isTopLevelNode(const DAGNode* node) {
    return node && (!node->getParent() || node->getParent()->isRoot());
}
