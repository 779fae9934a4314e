// The timeline panel's track rows and names: the multi-track timeline in the rows' area and a
// layer list of the timeline kind as its name column. The list follows the document by itself
// (its announcer's notices); the panel makes it once with the panel, in the left column of the
// rows' area, and the timeline takes it over as its name column when it is shown (showTracks),
// placing it and scrolling it with the rows from then on. This is the one place that knows
// where the list lives.

#include "app/layers/orvik_layer_list.h"
#include "app/panels/orvik_anim_timeline_panel.h"
#include "app/timeline/timeline_multi_track.h"
#include "app/commands/ui_context.h"
#include "document/scene_manager.h"
#include "managers/manager_services.h"

void OrvikAnimTimelinePanel::hostTrackNames() {
    OrvikLayerListOptions options;
    options.kind = OrvikLayerList::kTimeline;
    options.tracks = tracks_;
    // The object manager comes with the panel's context (setCommandContext); until then, and
    // without one, the list works on the scene only.
    if (OrvikSceneManager* scenes = appSceneManager()) {
        options.announcer = &scenes->changes();
        options.scenes = scenes;
    }
    trackNames_ =
        std::make_unique<OrvikLayerList>(vqRect(0, 0, 196, 40), this, kTrackNamesId, options);
    trackNames_->rebuildFromScene();
}

void OrvikAnimTimelinePanel::setCommandContext(UiContext* context) {
    vqPanelChild::setCommandContext(context);
    if (trackNames_) trackNames_->setObjectManager(context ? context->objects() : nullptr);
}

void OrvikAnimTimelinePanel::placeTrackNames(const TimelinePanelLayout& layout) {
    // Once the timeline holds the list, it places it.
    if (!trackNames_ || tracksControl_) return;
    const TimelinePanelLayout::Place& at = layout.trackNames;
    trackNames_->setRect(vqRect(at.x, at.y, at.x + at.width, at.y + at.height));
}

void OrvikAnimTimelinePanel::showTracks(TimelineModel& model, ChangeAnnouncer* announcer) {
    if (tracksControl_ || !tracks_) return;
    tracksControl_ = std::make_unique<TimelineMultiTrack>(vqRect(0, 0, 1, 1), this, *ruler_, model,
                                                          *tracks_, announcer);
    if (trackNames_) {
        // The names become the timeline's child, level with its rows and scrolled with them.
        OrvikLayerList* names = trackNames_.get();
        names->setParent(tracksControl_.get());
        names->show();
        tracksControl_->setNameColumn(names, [names](int first) { names->setScrollOffset(first); });
    }
    layoutControls(false);
}

void OrvikAnimTimelinePanel::hideTracks() {
    // The names live in the timeline's window: they go first.
    trackNames_.reset();
    tracksControl_.reset();
}
