// The timeline panel's track names: a layer list of the timeline kind in the left column of the
// rows' area, below the time field. The list follows the document by itself (its announcer's
// notices); the panel makes it once and gives it its place at every layout. This is the one
// place that knows where the list lives, so the multi-track control can take it over here.

#include "app/layers/orvik_layer_list.h"
#include "app/panels/orvik_anim_timeline_panel.h"
#include "app/tolbrent_app.h"
#include "document/scene_manager.h"
#include "managers/manager_services.h"

void OrvikAnimTimelinePanel::hostTrackNames() {
    OrvikLayerListOptions options;
    options.kind = OrvikLayerList::kTimeline;
    options.tracks = tracks_;
    // Without the application (a panel made alone, in a test) the list works on the scene only.
    if (TolbrentApp* app = getApp()) options.objects = app->objectManager();
    if (OrvikSceneManager* scenes = appSceneManager()) {
        options.announcer = &scenes->changes();
        options.scenes = scenes;
    }
    trackNames_ =
        std::make_unique<OrvikLayerList>(vqRect(0, 0, 196, 40), this, kTrackNamesId, options);
    trackNames_->rebuildFromScene();
}

void OrvikAnimTimelinePanel::placeTrackNames(const TimelinePanelLayout& layout) {
    if (!trackNames_) return;
    const TimelinePanelLayout::Place& at = layout.trackNames;
    trackNames_->setRect(vqRect(at.x, at.y, at.x + at.width, at.y + at.height));
}
