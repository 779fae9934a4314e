// The Animation Controls panel's Parenting menus: filled for the track of the current segment
// from the timeline's layer rows, the scene's camera and the external trackers.

#include <cstdint>
#include <string>

#include "animation/anim_track.h"
#include "animation/current_segment.h"
#include "animation/orvik_track_manager.h"
#include "app/anim_controls/anim_parent_menus.h"
#include "app/anim_controls/anim_segment_panes.h"
#include "app/anim_controls/orvik_anim_control_panel.h"
#include "app/layers/orvik_layer.h"
#include "app/layers/orvik_layer_list.h"
#include "objects/cameras/camera.h"
#include "toolkit/controls/vq_menu.h"

namespace {

constexpr std::size_t kParentNameLimit = 255;

// The text of the item of the value, searching the sub-menus too; false when none has it.
bool parentItemText(vqMenu& menu, int value, std::string& out) {
    for (int i = 0; i < menu.itemCount(); ++i) {
        if (vqMenu* sub = menu.submenuAt(i)) {
            if (parentItemText(*sub, value, out)) return true;
            continue;
        }
        if (menu.valueAt(i) != value) continue;
        AString text;
        menu.getItemTextString(i, text);
        out = text.c_str();
        return true;
    }
    return false;
}

}  // namespace

void fillAnimParentMenu(vqMenu& menu, OrvikLayerList* layers, const OrvikTrackManager& tracks,
                        const AnimTrack* currentRow, const PtrArray<void*>& trackers) {
    menu.clear();
    menu.addItem("No Parent", kNoParentItem);
    menu.addSeparator();
    menu.addItem("Camera", kCameraParentItem);
    if (layers && layers->getLayerCount() > 0) {
        menu.addSeparator();
        int next = kFirstLayerParentItem;
        for (int i = 0; i < layers->getLayerCount(); ++i) {
            // A track never parents to itself, and only object tracks hold parents.
            const AnimTrack* row = tracks.getRowTrack(i);
            const AnimTrack* track = row;
            if (!track || row == currentRow || track->getTrackType() != AnimTrack::kObjectTrack)
                continue;
            if (OrvikLayer* layer = layers->getLayer(i)) layer->addToParentMenu(&menu, 0, &next);
        }
    }
    if (trackers.isEmpty()) return;
    menu.addSeparator();
    for (void* entry : trackers) {
        const int number = int(reinterpret_cast<intptr_t>(entry));
        menu.addItem(("External Tracker " + std::to_string(number)).c_str(),
                     kExternalTrackerItemBase + number);
    }
}

std::string animParentNameForItem(vqMenu& menu, int value, const CameraX* firstCamera) {
    if (value == kNoParentItem) return "";
    if (value == kCameraParentItem) return firstCamera ? firstCamera->getName() : "";
    if (value >= kExternalTrackerItemBase)
        return kExternalTrackerParentPrefix + std::to_string(value - kExternalTrackerItemBase);
    std::string text;
    if (!parentItemText(menu, value, text)) return "";
    const std::size_t first = text.find_first_not_of(' ');
    text = first == std::string::npos ? std::string() : text.substr(first);
    if (text.size() > kParentNameLimit) text.resize(kParentNameLimit);
    return text;
}

void OrvikAnimControlPanel::fillParentMenus() {
    OrvikTrackManager* tracks = trackManager();
    AnimTrack* row = tracks ? findCurrentSegmentRow(*tracks, nullptr) : nullptr;
    // The timeline's name column, from the timeline panel when one listens.
    OrvikLayerList* layers = nullptr;
    announceToPanels(UiNotice{.kind = UiNotice::Kind::trackRowsWanted, .rows = &layers});
    // Without a segment to edit, or without the rows to list, the menus keep their items.
    if (!row || !layers) return;
    const PtrArray<void*>& trackers = sceneManager().getExternalTrackerList();
    for (int id : {kPoseParentMenuId, kTransitionParentMenuId})
        if (auto* menu = dynamic_cast<vqMenu*>(segmentColumnControl(*this, id)))
            fillAnimParentMenu(*menu, layers, *tracks, row, trackers);
}
