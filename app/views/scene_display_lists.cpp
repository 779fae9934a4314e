#include "app/views/scene_display_lists.h"

#include "core/dag_node.h"
#include "core/member_types.h"
#include "core/scene.h"
#include "objects/base/object.h"
#include "objects/primitives/object_p.h"
#include "text/text_block.h"

namespace {

bool isNullPrimitive(const Object& object) {
    const auto* primitive = dynamic_cast<const ObjectP*>(&object);
    return primitive && primitive->isNullObject();
}

}  // namespace

bool readDisplayRow(const LayerRow& row, const DisplaySwitches& switches, DisplayRow& out) {
    if (!row.isNodeRow || !row.node) return false;
    Object* object = Object::fromMember(row.node);
    if (!object) return false;
    if (switches.hideNullObjects && object->isNullObject()) return false;
    // The flat drawing shows the objects edited as themselves, never primitives or clusters.
    if (switches.flatDrawing) {
        const int kind = object->getObjectKind();
        if (!object->hasStateFlag(Object::kStateStandalone) || kind == Object::kKindPrimitive ||
            kind == Object::kKindCluster)
            return false;
    }
    if (!switches.includeFragmentSources && !object->isShownGivenFragments()) return false;
    if (switches.selectedOnly && !object->isSelected()) return false;
    const DAGNode& node = *row.node;
    out.object = object;
    out.visible = switches.editorVisibility ? node.isEditorVisible(true) : node.isVisible(true);
    out.solo = switches.editorVisibility ? node.isEditorSolo(true) : node.isSolo(true);
    out.ghost = switches.editorVisibility ? node.isEditorSoloGhost(true) : node.isSoloGhost(true);
    out.locked = node.isLocked(true);
    return true;
}

DisplayLists sortDisplayRows(std::span<const DisplayRow> rows, bool showHidden) {
    DisplayLists lists;
    bool anySolo = false, anyGhost = false;
    for (const DisplayRow& row : rows) {
        if (!row.visible || !(row.solo || row.ghost)) continue;
        lists.drawn.push_back(row.object);
        lists.drawnLocked.push_back(row.locked);
        anySolo = true;
        anyGhost = anyGhost || row.ghost;
    }
    for (const DisplayRow& row : rows) {
        if (!row.locked) lists.pickable.push_back(row.object);
        if (!(row.visible || showHidden) || row.solo || row.ghost) continue;
        if (!anySolo) {
            lists.drawn.push_back(row.object);
            lists.drawnLocked.push_back(row.locked);
        } else if (anyGhost) {
            lists.ghosts.push_back(row.object);
            lists.ghostsLocked.push_back(row.locked);
        }
    }
    return lists;
}

bool decideFlatFraming(std::vector<Object*>& objects) {
    if (objects.size() == 1) return true;
    bool flat = true;
    TextBlock* block = nullptr;
    for (size_t i = objects.size(); i-- > 0;) {
        Object* object = objects[i];
        if (!object) continue;
        if (isNullPrimitive(*object)) {
            const auto& primitive = static_cast<const ObjectP&>(*object);
            if (object->isTopLevel() || primitive.isTextBlockNull()) {
                objects.erase(objects.begin() + std::ptrdiff_t(i));
                continue;
            }
        }
        if (!flat) continue;
        TextBlock* own = nullptr;
        if (object->getObjectKind() == Object::kKindExtruded && isTextObject(object, &own) &&
            own && (!block || own == block)) {
            block = own;
            continue;
        }
        flat = false;
    }
    return flat;
}

std::vector<LayerRow> documentLayerRows(Scene* scene) {
    std::vector<LayerRow> rows;
    if (!scene) return rows;
    for (int i = 0; i < scene->getMemberCount(kMemberTypeObject); ++i)
        if (DAGNode* node = DAGNode::fromMember(scene->getMember(kMemberTypeObject, i)))
            rows.push_back({node, true});
    return rows;
}
