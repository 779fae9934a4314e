// The windows the Animation Controls panel's page operations show and hide, and the kind of
// page a segment belongs to.

#include "app/anim_controls/anim_segment_panes.h"

#include <algorithm>

#include "animation/anim_element_cache.h"
#include "animation/anim_track.h"
#include "animation/anim_track_segment.h"
#include "app/anim_controls/orvik_anim_control_panel.h"
#include "app/anim_controls/orvik_anim_controls.h"
#include "toolkit/controls/vq_button.h"
#include "toolkit/controls/vq_caption.h"
#include "toolkit/controls/vq_menu.h"

namespace {

void showSegmentWindow(vqWindow* window, bool shown) {
    if (!window) return;
    shown ? window->show() : window->hide();
}

}  // namespace

vqWindow* segmentPaneWindow(OrvikAnimControlPanel& panel, AnimSegmentPane pane) {
    const AnimControlFrame& frame = panel.frame();
    switch (pane) {
        case AnimSegmentPane::advancedPane: return frame.advancedPane;
        case AnimSegmentPane::convertStrip: return frame.convertStrip;
        case AnimSegmentPane::easyObjectPoseStrip: return frame.easyObjectPoseStrip;
        case AnimSegmentPane::easyCameraPoseStrip: return frame.easyCameraPoseStrip;
        case AnimSegmentPane::easyWarpPoseStrip: return frame.easyWarpPoseStrip;
        case AnimSegmentPane::easyTransitionStrip: return frame.easyTransitionStrip;
        case AnimSegmentPane::convertPage: return frame.convertPage;
        case AnimSegmentPane::objectPosePage: return frame.objectPosePage;
        case AnimSegmentPane::cameraPosePage: return frame.cameraPosePage;
        case AnimSegmentPane::warpPosePage: return frame.warpPosePage;
        case AnimSegmentPane::objectTransitionPage: return frame.objectTransitionPage;
        case AnimSegmentPane::cameraTransitionPage: return frame.cameraTransitionPage;
    }
    return nullptr;
}

vqCaption* segmentCaptionOf(OrvikAnimControlPanel& panel) {
    return panel.frame().segmentCaption;
}

vqWindow* segmentColumnControl(OrvikAnimControlPanel& panel, int id) {
    const AnimControlFrame& frame = panel.frame();
    switch (id) {
        case kConvertTrackId: return frame.pageConvertButton;
        case kRemoveTweaksId: return frame.removeTweaksButton;
        case kPoseParentMenuId: return frame.poseParentMenu;
        case kTransitionParentMenuId: return frame.transitionParentMenu;
        case kResetPoseId: return frame.resetPoseButton;
        case kResetTransitionId: return frame.resetTransitionButton;
        case kResetAllId: return frame.resetAllButton;
        default: return nullptr;
    }
}

void showOnlySegmentPanes(OrvikAnimControlPanel& panel,
                          std::initializer_list<AnimSegmentPane> shown) {
    for (AnimSegmentPane pane : kAllAnimSegmentPanes)
        showSegmentWindow(segmentPaneWindow(panel, pane),
                          std::find(shown.begin(), shown.end(), pane) != shown.end());
}

void showOnlyColumnControls(OrvikAnimControlPanel& panel, std::initializer_list<int> shown) {
    for (int id : kSegmentColumnControlIds)
        showSegmentWindow(segmentColumnControl(panel, id),
                          std::find(shown.begin(), shown.end(), id) != shown.end());
}

AnimSegmentKind animSegmentKindOf(AnimTrackSegment& segment, const AnimTrack* row) {
    const PtrArray<AnimElementCache*>& caches = segment.getElementCaches();
    if (!caches.isEmpty() && caches[0] && caches[0]->getCamera()) return AnimSegmentKind::camera;
    if (!segment.isTransition()) {
        return segment.getAttachedBlock() ? AnimSegmentKind::warp : AnimSegmentKind::object;
    }
    const AnimTrack* track = row;
    return track && track->getWarpInstance() ? AnimSegmentKind::warp : AnimSegmentKind::object;
}
