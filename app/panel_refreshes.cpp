#include "app/panel_refreshes.h"

#include <set>

#include "app/panels/vq_panel_child.h"
#include "app/shell/frame_manager.h"
#include "document/render_window_services.h"

namespace {

// Every panel that shows the selected objects, their styles or their tracks.
constexpr PanelId kSelectionPanels[] = {
    PanelId::objectDrawing,  PanelId::objectList,        PanelId::materialSplits,
    PanelId::objectControls, PanelId::preview3D,         PanelId::materialDocks,
    PanelId::animationTimeline, PanelId::animationControls};
// The panels that list or draw the scene's objects.
constexpr PanelId kStructurePanels[] = {PanelId::objectList,     PanelId::animationControls,
                                        PanelId::preview3D,      PanelId::animationTimeline,
                                        PanelId::objectControls, PanelId::objectDrawing,
                                        PanelId::lightEditor};
// The panels that show what an object or an edited swatch looks like.
constexpr PanelId kAppearancePanels[] = {PanelId::objectControls, PanelId::preview3D,
                                         PanelId::materialDocks,  PanelId::materialSplits,
                                         PanelId::materialEditor, PanelId::lightEditor,
                                         PanelId::objectDrawing};
// The swatch bins and the editors and docks that show their swatches.
constexpr PanelId kSwatchPanels[] = {
    PanelId::objectStyleSwatches, PanelId::materialSwatches, PanelId::materialEditor,
    PanelId::materialDocks,       PanelId::lightSwatches,    PanelId::lightEditor,
    PanelId::lightingStyleSwatches, PanelId::preview3D};

// The panels that show the render settings (the Light Editor its shadows and occlusion).
constexpr PanelId kRenderSettingPanels[] = {PanelId::output, PanelId::lightEditor};
// The panels that show the scene's animation settings (the Output panel its motion blur).
constexpr PanelId kAnimationSettingPanels[] = {PanelId::output, PanelId::animationTimeline};
// The panels that show the timeline's tracks and selected segments (the timeline's rows
// redraw on their own).
constexpr PanelId kTrackPanels[] = {PanelId::animationControls};
// The panels that show the current time (the views redraw on their own).
constexpr PanelId kCurrentTimePanels[] = {PanelId::animationTimeline};

}  // namespace

std::span<const PanelId> PanelRefreshes::panelsShowing(ChangeKind kind) {
    switch (kind) {
        case ChangeKind::selection:
            return kSelectionPanels;
        case ChangeKind::memberAdded:
        case ChangeKind::memberRemoved:
        case ChangeKind::hierarchy:
        case ChangeKind::renamed:
            return kStructurePanels;
        case ChangeKind::appearance:
            return kAppearancePanels;
        case ChangeKind::swatches:
            return kSwatchPanels;
        case ChangeKind::renderSettings:
        case ChangeKind::preferences:
            return kRenderSettingPanels;
        case ChangeKind::animationSettings:
            return kAnimationSettingPanels;
        case ChangeKind::currentFrame:
            return kCurrentTimePanels;
        case ChangeKind::tracks:
        case ChangeKind::trackEmptied:
        case ChangeKind::timelineSelection:
            return kTrackPanels;
        default:
            return {};
    }
}

void PanelRefreshes::onChanges(const ChangeSet& changes) {
    // A new document first: the panels bind to it before anything of it is refreshed.
    if (changes.has(ChangeKind::sceneReplaced)) frames_.resetPanelsForNewScene();
    std::set<PanelId> due;
    // The frames a render to file steps through are no time the user chose: the panels that
    // show the time follow once the render has put the scene back at its frame.
    const bool rendering = renderWindowServices().isRenderingOutput();
    for (const ChangeNotice& notice : changes) {
        if (rendering && notice.kind == ChangeKind::currentFrame) continue;
        for (PanelId panel : panelsShowing(notice.kind))
            due.insert(panel);
    }
    for (PanelId panel : due)
        if (vqPanelChild* shown = frames_.getPanel(int(panel))) shown->refreshPanel(0);
}
