// The Animation Controls panel's transition commands: what the transition page's controls do to
// the current transition, the one the user last clicked in the timeline. Every command first
// brings the time marker to the current segment, and ends with the scene evaluated again at the
// current frame.
//
// One undo step per edit, holding every track: taken where the control's change opens an edit (a
// slider's or knob's press, a box's click, a typed value), or with the change itself for menus
// and buttons. Nothing is recorded while there is no transition to edit,
// so that Ctrl+Z never spends itself on a step that changed nothing.
//
// A command of the Timing and Paths group rewrites the whole group from the controls, whichever
// control sent it, so the transition always holds what the page shows. A camera's or a warp's
// transition is edited from the camera transition page, whose sliders pass their commands on
// under their object page twins' ids: only the ease and the smoothing, which that page shows,
// are taken for it; the rest of its settings stay as they are.

#include <algorithm>
#include <optional>

#include "animation/anim_path.h"
#include "animation/anim_path_action.h"
#include "animation/anim_sequence_params.h"
#include "animation/anim_smoothing_params.h"
#include "animation/anim_track.h"
#include "animation/anim_transition.h"
#include "animation/anim_vis.h"
#include "animation/current_scene_animation.h"
#include "animation/current_segment.h"
#include "animation/orvik_track_manager.h"
#include "app/anim_controls/anim_command_steps.h"
#include "app/anim_controls/anim_control_access.h"
#include "app/anim_controls/anim_segment_panes.h"
#include "app/anim_controls/orvik_anim_control_panel.h"
#include "app/anim_controls/orvik_anim_controls.h"
#include "core/scene_x.h"
#include "core/undo_history.h"
#include "core/user_messages.h"

namespace transition_commands_impl {

namespace ids = transitionids;
using Panel = OrvikAnimControlPanel;

constexpr UndoAction kTransitionTimingUndo{"Transition Timing", {}};
constexpr UndoAction kTransitionSmoothingUndo{"Transition Smoothing", {}};
constexpr UndoAction kKeyframeBasedUndo{"Keyframe-Based", {}};
constexpr UndoAction kResetTransitionUndo{"Reset Transition", {}};
constexpr UndoAction kPathActionUndo{"Path Action", {}};
constexpr UndoAction kPathVisibilityUndo{"Path Visibility", {}};
constexpr UndoAction kTransitionPresetUndo{"Transition Preset", {}};

constexpr const char* kNoSelectionOrderText =
    "Warning, there are no objects selected.\rFirst select the objects in the order you want "
    "them to launch, then pick this option.";

// What a transition command does, by its id.
enum class TransitionBranch {
    parenting,
    resetTransition,
    smoothing,
    keyframeBased,
    timingAndPath,
    actionChoice,
    faceChoice,
    actionControl,
    visibilityChoice,
    visibilityTiming,
    showVisibilityTab,
    showMotionTab,
    transitionPresets,
    pathActionPresets,
    nothing,
};

struct TransitionRoute {
    int first;
    int last;
    TransitionBranch branch;
};
constexpr TransitionRoute kTransitionRoutes[] = {
    {kTransitionParentMenuId, kTransitionParentMenuId, TransitionBranch::parenting},
    {kResetTransitionId, kResetTransitionId, TransitionBranch::resetTransition},
    {ids::kStartSmoothing, ids::kStartSmoothing, TransitionBranch::smoothing},
    {ids::kEndSmoothing, ids::kEndSmoothing, TransitionBranch::smoothing},
    {ids::kKeyframeBased, ids::kKeyframeBased, TransitionBranch::keyframeBased},
    {ids::kMinimizeRotations, ids::kCascadeOrder, TransitionBranch::timingAndPath},
    {ids::kArch, ids::kArch, TransitionBranch::timingAndPath},
    {ids::kArchCenter, ids::kArchDirection, TransitionBranch::timingAndPath},
    {ids::kOvershootStart, ids::kFragCascade, TransitionBranch::timingAndPath},
    {ids::kStartGaps, ids::kEase, TransitionBranch::timingAndPath},
    {ids::kEaseAmount, ids::kEaseAmount, TransitionBranch::timingAndPath},
    {ids::kArchStyles, ids::kDirectionStyles, TransitionBranch::timingAndPath},
    {ids::kPathAction, ids::kPathAction, TransitionBranch::actionChoice},
    {ids::kPathFace, ids::kPathFace, TransitionBranch::faceChoice},
    {ids::kPathActionTiming, ids::kPathCommonCenter, TransitionBranch::actionControl},
    {ids::kPathVisibility, ids::kPathVisibility, TransitionBranch::visibilityChoice},
    {ids::kPathVisibilityTiming, ids::kPathVisibilityTiming, TransitionBranch::visibilityTiming},
    {ids::kMotionTabVisibilityButton, ids::kMotionTabVisibilityButton,
     TransitionBranch::showVisibilityTab},
    {ids::kVisibilityTabMotionButton, ids::kVisibilityTabMotionButton,
     TransitionBranch::showMotionTab},
    {ids::kTransitionPresets, ids::kTransitionPresets, TransitionBranch::transitionPresets},
    {ids::kPathActionPresets, ids::kPathActionPresets, TransitionBranch::pathActionPresets},
};

TransitionBranch transitionBranchOf(int id) {
    for (const TransitionRoute& route : kTransitionRoutes)
        if (id >= route.first && id <= route.last) return route.branch;
    return TransitionBranch::nothing;
}

// The transition the commands edit: the current segment when it is a transition with frames
// (one of no frames shows no page, so nothing on the page is its).
struct EditedTransition {
    AnimTrack* row = nullptr;
    int index = -1;
    AnimTransition* transition = nullptr;
    // A camera's or a warp's: edited from the camera transition page.
    bool onCameraPage = false;

    explicit operator bool() const { return transition != nullptr; }
};

EditedTransition editedTransitionOf(OrvikTrackManager& tracks) {
    EditedTransition at;
    at.row = findCurrentSegmentRow(tracks, &at.index);
    AnimTrack* track = at.row ? at.row : nullptr;
    auto* transition = track ? dynamic_cast<AnimTransition*>(track->getSegment(at.index)) : nullptr;
    if (!transition || transition->getDuration() < 1) return {};
    at.transition = transition;
    at.onCameraPage = animSegmentKindOf(*transition, at.row) != AnimSegmentKind::object;
    return at;
}

// The command's one undo step, when there is something to edit.
void recordStep(const EditedTransition& at, const UndoAction& action) {
    if (at) animcommands::recordTracksUndo(action);
}

// The edited transition prepared again from its segment on.
void recompute(OrvikTrackManager& tracks, const EditedTransition& at) {
    recomputeFromSegment(tracks, at.row, at.index);
}

// Each selected transition with frames of each row, rows from the top, segments in order.
template <typename Visit>
void forEachSelectedTransition(OrvikTrackManager& tracks, Visit visit) {
    animcommands::forEachSelectedSegment<AnimTransition>(
        tracks, [&](AnimTrack& row, AnimTrack&, int index, AnimTransition& transition) {
            if (transition.getDuration() > 0) visit(row, index, transition);
        });
}

// ---------------------------------------------------------------- Timing and Paths

bool isMenuOfTheGroup(int id) {
    return id == ids::kCascadeOrder || id == ids::kArchStyles || id == ids::kDirectionStyles;
}

// The scene has members selected (the selection orders take their order from them).
bool sceneHasSelection() {
    const SceneX* scene = OrvikTrackManager::getScene();
    return scene && scene->getSelectionCount() > 0;
}

// A Cascade Order choice that acts on the launch order itself: Random draws a new seed; a
// selection order is taken again from the scene's selection at the next preparation, or, with
// nothing selected, Reverse Selection turns the stored order round.
void applyCascadeOrderChoice(AnimTransition& t, AnimSequenceParams& sequence) {
    switch (sequence.launchType) {
        case SequenceSettings::kRandom:
            sequence.launchSeed = 1;
            break;
        case SequenceSettings::kSelection:
        case SequenceSettings::kRevSelection:
            if (sceneHasSelection()) {
                t.clearLaunchOrder();
            } else {
                t.reverseLaunchOrder();
            }
            break;
        default:
            break;
    }
}

// A spread style brings the second handle of the Arch slider, or the second value of the Arch
// Direction knob, into use a little way from the first; Same For All takes it away.
void switchSpreadControls(ObjectTransitionPage& p, int id) {
    if (id == ids::kArchStyles && p.arch && p.archStyle) {
        const bool range = p.archStyle->getSelectedValue() > PathShapeSettings::kSame;
        if (p.arch->isDoubleSlider() != range) {
            p.arch->setDoubleSlider(range);
            p.arch->setSecondValue(std::min(p.arch->getValue() + 20.0, p.arch->getMaximum()));
        }
    }
    if (id == ids::kDirectionStyles && p.archDirection && p.directionStyle) {
        const bool range = p.directionStyle->getSelectedValue() > PathShapeSettings::kSame;
        if (p.archDirection->hasTwoValues() != range) {
            p.archDirection->setTwoValues(range);
            p.archDirection->setValue2(p.archDirection->getValue1() + 90.0);
            p.archDirection->updateEditFields();
        }
    }
}

// A style just chosen that spreads at random draws a new spread at the next preparation.
void redrawRandomSpread(AnimPath& path, int id) {
    if (id == ids::kArchStyles && path.bowAmountStyle == PathShapeSettings::kRandom)
        path.bowAmountStyleSeed = 0;
    if (id == ids::kDirectionStyles && path.bowDirectionStyle == PathShapeSettings::kRandom)
        path.bowDirectionStyleSeed = 0;
}

bool applyTimingAndPath(Panel& panel, OrvikTrackManager& tracks, const EditedTransition& at, int id,
                        bool opensEdit) {
    if (!at) return false;
    if (opensEdit) recordStep(at, kTransitionTimingUndo);
    AnimTransition& t = *at.transition;
    if (at.onCameraPage) {
        AnimSequenceParams sequence = t.getSequenceParams();
        panel.readCameraTimingControls(sequence);
        t.setSequenceParams(sequence);
        recompute(tracks, at);
        return true;
    }
    AnimSequenceParams sequence = t.getSequenceParams();
    panel.readTransitionTimingControls(sequence);
    if (id == ids::kCascadeOrder && sequence.launchType == SequenceSettings::kSelection &&
        !sceneHasSelection()) {
        // Refused: the menu goes back to the order the transition keeps.
        userMessages().showMessage(kNoSelectionOrderText, &panel);
        panel.updateTransitionControls(at.row, &t);
        return false;
    }
    if (isMenuOfTheGroup(id)) recordStep(at, kTransitionTimingUndo);
    if (id == ids::kCascadeOrder) applyCascadeOrderChoice(t, sequence);
    t.setSequenceParams(sequence);
    // The path action blends over the same range as the launch.
    t.getPathAction().blendingRange = sequence.blendingRange;
    switchSpreadControls(panel.objectTransition(), id);
    panel.readPathShapeControls(t.getPath());
    redrawRandomSpread(t.getPath(), id);
    recompute(tracks, at);
    return true;
}

// ---------------------------------------------------------------- smoothing and the switch

bool applySmoothing(Panel& panel, OrvikTrackManager& tracks, const EditedTransition& at,
                    bool opensEdit) {
    if (!at) return false;
    if (opensEdit) recordStep(at, kTransitionSmoothingUndo);
    AnimSmoothingParams smoothing = at.transition->getSmoothingParams();
    panel.readTransitionSmoothingControls(smoothing, at.onCameraPage);
    at.transition->setSmoothingParams(smoothing);
    recompute(tracks, at);
    return true;
}

// The box's state goes to every selected transition; the page then shows the current one.
bool applyKeyframeBased(Panel& panel, OrvikTrackManager& tracks, const EditedTransition& at,
                        bool opensEdit) {
    if (opensEdit) {
        bool any = false;
        forEachSelectedTransition(tracks, [&](AnimTrack&, int, AnimTransition&) { any = true; });
        if (any) animcommands::recordTracksUndo(kKeyframeBasedUndo);
    }
    const bool on = animaccess::checked(panel.objectTransition().keyframeBased);
    bool changed = false;
    forEachSelectedTransition(tracks, [&](AnimTrack& row, int index, AnimTransition& t) {
        t.setDoAutoSmooth(on);
        recomputeFromSegment(tracks, &row, index);
        changed = true;
    });
    if (at) panel.updateTransitionControls(at.row, at.transition);
    return changed;
}

bool resetTransition(Panel& panel, OrvikTrackManager& tracks, const EditedTransition& at) {
    if (!at) return false;
    recordStep(at, kResetTransitionUndo);
    at.transition->resetMotionSettings();
    panel.updateTransitionControls(at.row, at.transition);
    panel.updatePathActionControls(false);
    recompute(tracks, at);
    return true;
}

// ---------------------------------------------------------------- path actions

bool storePathAction(Panel& panel, OrvikTrackManager& tracks, const EditedTransition& at, int id) {
    if (!at) return false;
    // A fresh record: its seed 0 keeps the transition's, 1 (the Action menu) draws a new one.
    AnimPathAction action;
    panel.readPathActionControls(action, id);
    at.transition->setPathAction(action);
    recompute(tracks, at);
    return true;
}

bool storeVisibility(Panel& panel, OrvikTrackManager& tracks, const EditedTransition& at, int id) {
    if (!at) return false;
    AnimVis vis;
    panel.readTransitionVisibilityAction(vis, id);
    at.transition->setVis(vis);
    recompute(tracks, at);
    return true;
}

// One of the two path action tabs on show, each with its own button lit.
void showPathActionTab(ObjectTransitionPage& p, bool motion) {
    animaccess::setShown(p.motionTab.group, motion);
    animaccess::setShown(p.visibilityTab.group, !motion);
    animaccess::setPictureOn(p.motionTab.tabButtons.motion, true);
    animaccess::setPictureOn(p.motionTab.tabButtons.visibility, false);
    animaccess::setPictureOn(p.visibilityTab.tabButtons.motion, false);
    animaccess::setPictureOn(p.visibilityTab.tabButtons.visibility, true);
}

// The branches that act on the path actions and the tabs.
bool runActionBranch(Panel& panel, OrvikTrackManager& tracks, const EditedTransition& at,
                     TransitionBranch branch, int id, bool opensEdit) {
    switch (branch) {
        case TransitionBranch::actionChoice:
            // The controls the new action uses come in with their starting values first.
            panel.updatePathActionControls(true);
            [[fallthrough]];
        case TransitionBranch::faceChoice:
            recordStep(at, kPathActionUndo);
            return storePathAction(panel, tracks, at, id);
        case TransitionBranch::actionControl:
            if (opensEdit) recordStep(at, kPathActionUndo);
            return storePathAction(panel, tracks, at, id);
        case TransitionBranch::visibilityChoice:
            recordStep(at, kPathVisibilityUndo);
            panel.updatePathActionControls(false);
            return storeVisibility(panel, tracks, at, id);
        case TransitionBranch::visibilityTiming:
            if (opensEdit) recordStep(at, kPathVisibilityUndo);
            return storeVisibility(panel, tracks, at, id);
        case TransitionBranch::showVisibilityTab:
        case TransitionBranch::showMotionTab:
            showPathActionTab(panel.objectTransition(), branch == TransitionBranch::showMotionTab);
            return false;
        default:
            return false;
    }
}

}  // namespace transition_commands_impl

bool OrvikAnimControlPanel::onTransitionCommand(const vqControlChange& change, bool shiftDown) {
    namespace impl = transition_commands_impl;
    using impl::TransitionBranch;
    announceToPanels(UiNotice{.kind = UiNotice::Kind::segmentEditStarts});
    OrvikTrackManager* tracks = trackManager();
    const std::optional<int> value = commandValueOf(change);
    if (!tracks || !value) return false;
    const int id = change.id;
    const bool opens = opensEdit(change);
    // A typed value is held to what its slider offers before the page is read.
    animaccess::holdToRange(findControlAs<vqSlider>(id));
    const TransitionBranch branch = impl::transitionBranchOf(id);
    if (branch == TransitionBranch::parenting) {
        // The choice records its own undo step, once it is known to be allowed, and puts the
        // scene back at its frame.
        parentCurrentSegments(*tracks, *value, shiftDown, true);
        return false;
    }
    const impl::EditedTransition at = impl::editedTransitionOf(*tracks);
    bool changed = false;
    switch (branch) {
        case TransitionBranch::resetTransition:
            changed = impl::resetTransition(*this, *tracks, at);
            break;
        case TransitionBranch::smoothing:
            changed = impl::applySmoothing(*this, *tracks, at, opens);
            break;
        case TransitionBranch::keyframeBased:
            changed = impl::applyKeyframeBased(*this, *tracks, at, opens);
            break;
        case TransitionBranch::timingAndPath:
            changed = impl::applyTimingAndPath(*this, *tracks, at, id, opens);
            break;
        case TransitionBranch::transitionPresets:
            runPresetCommand(change,
                             [&] { impl::recordStep(at, impl::kTransitionPresetUndo); });
            break;
        case TransitionBranch::pathActionPresets:
            runPresetCommand(change,
                             [&] { impl::recordStep(at, impl::kTransitionPresetUndo); });
            break;
        default:
            changed = impl::runActionBranch(*this, *tracks, at, branch, id, opens);
            break;
    }
    animcommands::goToFrame(*tracks, getSceneCurrentFrame());
    if (changed) animcommands::announceTracksChanged();
    return false;
}

bool OrvikAnimControlPanel::onCameraTransitionCommand(const vqControlChange& change,
                                                      bool shiftDown) {
    namespace ids = transitionids;
    struct CameraTwin {
        int camera;
        int object;
    };
    constexpr CameraTwin kCameraTwins[] = {{ids::kCameraStartSmoothing, ids::kStartSmoothing},
                                           {ids::kCameraEndSmoothing, ids::kEndSmoothing},
                                           {ids::kCameraEase, ids::kEase},
                                           {ids::kCameraEaseAmount, ids::kEaseAmount}};
    for (const CameraTwin& twin : kCameraTwins) {
        if (twin.camera != change.id) continue;
        auto* from = findControlAs<vqSlider>(twin.camera);
        auto* to = findControlAs<vqSlider>(twin.object);
        animaccess::holdToRange(from);
        if (from && to) {
            to->setValueRaw(from->getValue());
            if (from->isDoubleSlider()) to->setSecondValue(from->getSecondValue());
        }
        vqControlChange passed = change;
        passed.id = twin.object;
        takeChange(passed, shiftDown);
    }
    return false;
}
