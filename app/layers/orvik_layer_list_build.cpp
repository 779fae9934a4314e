// Building the rows of a layer list: from the current scene's tracks (a track row per track with
// the nodes it animates nested by their depth below it) and from a render queue.

#include <cstring>
#include <vector>

#include "animation/anim_track.h"
#include "animation/current_scene_animation.h"
#include "animation/orvik_track_manager.h"
#include "app/layers/orvik_layer.h"
#include "app/layers/orvik_layer_holder.h"
#include "app/layers/orvik_layer_list.h"
#include "core/dag_node.h"
#include "core/scene_x.h"
#include "document/render_item.h"
#include "objects/base/object.h"

namespace {

// The number of ancestors between the node and the scene's root, the node's direct parent
// counted and the root not.
int layerNodeDepth(const DAGNode* node) {
    int depth = 0;
    for (const DAGNode* parent = node ? node->getParent() : nullptr; parent && parent->getParent();
         parent = parent->getParent())
        ++depth;
    return depth;
}

// A cluster object (a flag with its cloth) shows as one row that never opens.
bool isClusterObject(const DAGNode* node) {
    const Object* object = Object::fromMember(const_cast<DAGNode*>(node));
    return object && object->getObjectKind() == Object::kKindCluster;
}

}  // namespace

OrvikLayer* OrvikLayerList::addTrackRows(DAGNode* node, PtrArray<DAGNode*>& elements,
                                         const TrackRowFlags& flags, int rowKind) {
    // 1-3. The track row, bound to the track's node, selected as the node is.
    OrvikLayer* trackRow = appendLayer(rowKind);
    if (rowKind == OrvikLayer::kTrackRow) trackRow->setExpanderHidden(true);
    trackRow->setMember(node);
    trackRow->setObjectTrackRow(flags.objectTrack);
    trackRow->setSelectedFlag(node && node->isSelected());
    trackRow->setTrackRow(true);
    trackRow->setWarpRow(flags.warp);
    trackRow->setWarpsMayFollow(flags.warpsMayFollow);
    appendTopRow(trackRow);

    // 4. The node leads its own elements; it is the track row already.
    if (elements.count() > 0 && elements[0] == node) elements.remove(0);

    // 5-6. The elements nest by depth: a deeper element goes under the row before it, a
    // shallower one back up to the open parent of its level. The track row stays at the bottom.
    std::vector<std::pair<OrvikLayer*, int>> open{{trackRow, 1}};
    OrvikLayer* previous = trackRow;
    int currentLevel = 1;
    for (DAGNode* element : elements) {
        if (!element) continue;
        OrvikLayer* row = appendLayer(rowKind);
        row->setMember(element);
        row->setSelectedFlag(element->isSelected());
        if (isClusterObject(element)) {
            row->setExpanderHidden(true);
            row->setExpanded(false);
        }
        const int level = layerNodeDepth(element) + (flags.warp ? 1 : 0);
        if (level > currentLevel) {
            open.emplace_back(previous, currentLevel);
        } else if (level < currentLevel) {
            while (open.size() > 1 && open.back().second > level - 1)
                open.pop_back();
        }
        open.back().first->addChildRow(row, nullptr, false);
        previous = row;
        currentLevel = level;
    }
    return trackRow;
}

void OrvikLayerList::rebuildFromScene() {
    rebuildWanted_ = false;
    removeAllLayers();
    SceneX* scene = OrvikTrackManager::getScene();
    const int rowKind = kind_ == kTimeline ? OrvikLayer::kTrackRow : OrvikLayer::kObjectRow;
    for (int i = 0; scene && i < getTrackCount(scene); ++i) {
        AnimTrack* track = getTrack(scene, i);
        DAGNode* node = track ? track->getTrackNode() : nullptr;
        if (!node) continue;
        PtrArray<DAGNode*> elements;
        track->collectElements(elements, -1.0);
        const int type = track->getTrackType();
        TrackRowFlags flags;
        flags.warp = type == AnimTrack::kWarpTrack;
        flags.warpsMayFollow = type == AnimTrack::kObjectTrack || flags.warp;
        flags.objectTrack = type == AnimTrack::kObjectTrack;
        OrvikLayer* row = addTrackRows(node, elements, flags, rowKind);
        // A camera track keeps its place first: its row is not dragged. In the Object List the
        // camera has nothing to hide, solo or animate from its row.
        if (type == AnimTrack::kCameraTrack) {
            row->setDragEnabled(false);
            if (kind_ == kObjectList) {
                row->removeVisibilityToggle();
                row->removeAnimationMenu();
                row->removeDrawingVisibilityToggle();
                row->removeEditorSoloToggle();
            }
        }
    }
    // The expand states and the toggles live in the nodes.
    refreshRows();
    layoutRows();
    invalidate();
}

void OrvikLayerList::rebuildFromQueue(const std::vector<RenderItemUnit>& items) {
    rebuildWanted_ = false;
    removeAllLayers();
    for (const RenderItemUnit& item : items) {
        OrvikLayer* row = appendLayer(OrvikLayer::kRenderItemRow);
        row->setRenderItem(new RenderItemUnit(item));
        // A render item's row is named after its project file.
        const char* path = item.ProjectPath.c_str();
        const char* slash = std::strrchr(path, '/');
        row->rename(AString(slash ? slash + 1 : path));
        row->setSelectedFlag(item.Selected != 0);
        appendTopRow(row);
    }
    layoutRows();
    invalidate();
}
