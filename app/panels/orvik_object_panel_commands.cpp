// The Object Controls panel's dispatch: every change of a control goes through takeChange, and
// every command sent to the panel by id through onCommand; both run the object-wide commands,
// apply an edit to each selected object it concerns and announce what it changed, so that the
// views and panels that show those objects refresh themselves.
//
// A gesture is one undo step: the undo state is recorded at the change's begin (a drag's press,
// or a change complete in itself) under the gesture's merge key (the panel and the control's
// id), and the key closes when the change is complete, so that a drag, a typed value and a
// check box's toggle each make one state.

#include <algorithm>
#include <optional>
#include <string>

#include "animation/orvik_track_manager.h"
#include "app/panels/orvik_object_panel.h"
#include "app/panels/orvik_object_panel_controls.h"
#include "app/panes/vq_twirly_pane.h"
#include "core/scene_x.h"
#include "core/undo_actions.h"
#include "document/scene_manager.h"
#include "document/undo_snapshots.h"
#include "managers/orvik_object_manager.h"
#include "managers/orvik_object_style_manager.h"
#include "objects/base/object.h"
#include "objects/extrusion/object_x.h"
#include "objects/extrusion/object_x_style.h"
#include "objects/flags/flag_cluster.h"
#include "objects/primitives/object_p.h"
#include "objects/primitives/primitive_meshes.h"
#include "profiles/profile_m.h"
#include "toolkit/controls/vq_picture_button.h"
#include "toolkit/window/vq_event.h"

namespace {

// The id ranges of the panes' edits.
struct ObjectEditIds {
    int first;
    int last;
    bool holds(int id) const { return id >= first && id <= last; }
};
constexpr ObjectEditIds kObjectWideIds{1, 18};
constexpr ObjectEditIds kInfoIds{19, 45};
constexpr ObjectEditIds kTransformIds{20, 36};
constexpr ObjectEditIds kMeshingIds{37, 43};
constexpr ObjectEditIds kExtrudeBevelIds{46, 59};
constexpr ObjectEditIds kLayerCyclingIds{201, 206};
constexpr ObjectEditIds kPrimitiveIds{301, 310};
constexpr ObjectEditIds kFlagIds{601, 640};
constexpr ObjectEditIds kLatheIds{701, 706};

// The command value of a change: 0 for a click, a toggle, a drag step or a typed text, the chosen
// item's value for a menu; none for what is no command (a hover, a double click, Tab).
std::optional<int> objectCommandValue(const vqControlChange& change) {
    if (const vqClick* click = change.get<vqClick>())
        return click->count == 1 ? std::optional<int>(0) : std::nullopt;
    if (const vqMenuChoice* choice = change.get<vqMenuChoice>()) return choice->value;
    if (change.holds<bool>() || change.holds<double>() || change.holds<Vector2>() ||
        change.holds<std::string>() || change.holds<int>())
        return 0;
    return std::nullopt;
}

// The bevel menus' items that reload or delete library bevels change no object: they begin no
// undo step.
bool isBevelMenuAction(int id, int value) {
    return (id == OrvikObjectPanel::kPerimEdgeMenuId || id == OrvikObjectPanel::kHoleEdgeMenuId) &&
           value >= OrvikObjectPanel::kReloadCustomEdgesValue;
}

// What a gesture on the control of the id changes, for its undo state.
enum class ObjectEditUndo { none, objects, styles, layerCycles };

ObjectEditUndo undoKindOf(int id) {
    if (kInfoIds.holds(id) || kPrimitiveIds.holds(id) || kFlagIds.holds(id))
        return ObjectEditUndo::objects;
    if (kExtrudeBevelIds.holds(id) || kLatheIds.holds(id)) return ObjectEditUndo::styles;
    if (kLayerCyclingIds.holds(id)) return ObjectEditUndo::layerCycles;
    return ObjectEditUndo::none;
}

const UndoAction& undoActionOf(int id) {
    if (kTransformIds.holds(id)) return undoactions::kTransform;
    if (kMeshingIds.holds(id)) return undoactions::kMeshing;
    if (kInfoIds.holds(id)) return undoactions::kShading;
    if (kExtrudeBevelIds.holds(id)) return undoactions::kExtrudeBevel;
    if (kLatheIds.holds(id)) return undoactions::kLatheSettings;
    if (kPrimitiveIds.holds(id)) return undoactions::kPrimitiveSettings;
    if (kLayerCyclingIds.holds(id)) return undoactions::kLayerCycling;
    return undoactions::kFlagSettings;
}

// The layer cycle an extruded object's face is, or null.
ProfileM* layerCycleOf(Object& object) {
    auto* extruded = ObjectX::fromMember(&object);
    return extruded ? dynamic_cast<ProfileM*>(extruded->getFace()) : nullptr;
}

bool isEditablePrimitive(const ObjectP& primitive) {
    const int type = primitive.getPrimitiveType();
    return type >= kPrimitiveSphere && type <= kPrimitiveDisk;
}

}  // namespace

SceneX* OrvikObjectPanel::documentScene() const {
    return scenes_ ? scenes_->getDocumentScene() : nullptr;
}

// ---------------------------------------------------------------------------- controls

bool OrvikObjectPanel::onControlChange(vqControl& control, const vqControlChange& change) {
    if (change.id == kPaneId && change.holds<bool>()) {
        runPanelCommand(kPaneId, 0);
        return true;
    }
    if (vqPanelChild::onControlChange(control, change)) return true;
    return takeChange(change);
}

bool OrvikObjectPanel::takeChange(const vqControlChange& change) {
    const std::optional<int> value = objectCommandValue(change);
    if (!value) return false;
    const int id = change.id;
    const bool begins =
        change.phase == vqChangePhase::single || change.phase == vqChangePhase::begins;
    const bool ends = change.phase == vqChangePhase::single || change.phase == vqChangePhase::ends;
    if (begins) beginGesture(id, *value);
    runPanelCommand(id, *value);
    if (ends) {
        if (SceneX* scene = documentScene()) {
            // A gesture that changed nothing (a text that is no number, a drag back to where it
            // began) is no step to undo.
            if (gestureRecordedUndo_) dropUnchangedUndoState(*scene);
            endUndoMerge(*scene, UndoMergeKey(this, id));
        }
        gestureRecordedUndo_ = false;
    }
    return true;
}

// ---------------------------------------------------------------------------- dispatch

bool OrvikObjectPanel::onCommand(vqEvent& event) {
    if (event.type != kEventCommand) return vqPanelChild::onCommand(event);
    runPanelCommand(event.id, event.commandValue() == kEventNoValue ? 0 : event.commandValue());
    return false;
}

void OrvikObjectPanel::beginGesture(int id, int value) {
    // A gesture scales from the scale each target has when it begins.
    scaleReferences_.clear();
    // The bevel menus' library actions and the object-wide commands change no object's settings.
    gestureRecordedUndo_ = false;
    if (kObjectWideIds.holds(id) || isBevelMenuAction(id, value)) return;
    gestureRecordedUndo_ = recordEditUndo(id);
}

void OrvikObjectPanel::runPanelCommand(int id, int value) {
    if (id == 0) return;
    CommandState state;
    if (kObjectWideIds.holds(id)) runObjectWideCommand(id, value, state);
    if (id == kLockScaleId) toggleLockScale();
    if (state.perObject) applyToSelection(id, value, state);
    finishCommand(state);
}

void OrvikObjectPanel::runObjectWideCommand(int id, int value, CommandState& state) {
    state.perObject = false;
    if (id >= kNameFieldId) {
        runHeaderCommand(id, value, state);
        return;
    }
    // The scene's commands (selecting, making, deleting objects) are the Edit and Object menus'
    // (app/commands), not the panel's.
    if (id != kPaneId) return;
    if (currentPage_) {
        showPage(*currentPage_, true);
        // A pane opened after a time change shows the transform of now.
        if (Object* shown = shownObject()) fillTransformFields(*shown);
        invalidate();
    }
    state.refreshOthers = false;
}

bool OrvikObjectPanel::recordEditUndo(int id) {
    OrvikObjectManager* objects = managers_.objects;
    // Without a selected object the gesture changes nothing: no state to take back.
    if (!objects || objects->collectSelectedObjects().empty()) return false;
    const UndoMergeKey key(this, id);
    switch (undoKindOf(id)) {
        case ObjectEditUndo::objects:
            objects->recordUndoForSelection(undoActionOf(id), key);
            return true;
        case ObjectEditUndo::styles:
            objects->recordUndoForSelectedStyles(undoActionOf(id), key);
            return true;
        case ObjectEditUndo::layerCycles: {
            // The settings are the faces', which the objects' own state does not hold.
            std::vector<SceneMember*> faces;
            for (Object* object : objects->collectSelectedObjects()) {
                if (ProfileM* cycle = layerCycleOf(*object)) faces.push_back(cycle);
            }
            recordUndo(faces, true, undoActionOf(id), key);
            return true;
        }
        case ObjectEditUndo::none:
            return false;
    }
    return false;
}

// Every page's lock button shows the one program-wide state.
void OrvikObjectPanel::toggleLockScale() {
    lockScaleState = !lockScaleState;
    for (Page& p : pages_) {
        for (vqTwirlyPane* pane : p) {
            auto* lock = dynamic_cast<vqPictureButton*>(pane->findControl(kLockScaleId));
            if (!lock) continue;
            if (lockScaleState) {
                lock->setOn();
            } else {
                lock->setOff();
            }
        }
    }
}

// The selection is read again for each command, so an object deleted since the page was shown is
// simply not among the targets.
void OrvikObjectPanel::applyToSelection(int id, int value, CommandState& state) {
    if (!managers_.objects) return;
    std::vector<ObjectXStyle*> editedStyles;
    for (Object* target : managers_.objects->collectSelectedObjects()) {
        // A text block's null stands for its characters, which are targets of their own.
        if (target->isTextBlockNull()) continue;
        if (kFlagIds.holds(id)) {
            if (auto* flag = dynamic_cast<FlagCluster*>(target)) applyFlagSetting(id, value, *flag);
        } else if (kPrimitiveIds.holds(id)) {
            auto* primitive = dynamic_cast<ObjectP*>(target);
            if (primitive && isEditablePrimitive(*primitive))
                applyPrimitiveSetting(id, value, *primitive);
        } else if (kLayerCyclingIds.holds(id)) {
            if (ProfileM* cycle = layerCycleOf(*target)) {
                applyLayerCyclingSetting(id, value, *cycle);
                state.note(target, ChangeKind::appearance);
            }
        } else if (kInfoIds.holds(id)) {
            applyInfoEdit(id, *target, skipsTransform(*target), state);
        } else if (kExtrudeBevelIds.holds(id) || kLatheIds.holds(id)) {
            ObjectX* extruded = ObjectX::fromMember(target);
            ObjectXStyle* style = extruded ? extruded->getStyle() : nullptr;
            if (!style) continue;
            state.lastStyle = style;
            state.lastExtruded = target;
            state.note(target, ChangeKind::appearance);
            // Objects that share a style take its edit once.
            if (std::find(editedStyles.begin(), editedStyles.end(), style) != editedStyles.end())
                continue;
            editedStyles.push_back(style);
            if (kLatheIds.holds(id)) {
                applyLatheSetting(id, value, *style);
            } else {
                applyStyleEdit(id, value, *style, state);
            }
        }
        if (!state.perObject) break;
    }
}

void OrvikObjectPanel::finishCommand(CommandState& state) {
    OrvikObjectManager* objects = managers_.objects;
    OrvikTrackManager* tracks = managers_.tracks;
    if (state.transformEdited && tracks)
        tracks->recordTweaks(false, true, false, nullptr, nullptr, true);
    if (state.selectionChanged && objects) objects->updateSelection(false);
    SceneX* scene = documentScene();
    if (state.lastExtruded && managers_.styles)
        managers_.styles->markNeedsUpdate(state.lastExtruded->getName());
    if (state.refreshOthers && tracks && scene && !state.changed.empty()) {
        PtrArray<Object*> selected;
        for (SceneMember* member : scene->getSelectionList()) {
            if (Object* object = Object::fromMember(member)) selected.append(object);
        }
        tracks->updateTracksForObjects(selected);
    }
    if (!state.refreshOthers) return;
    for (const auto& [member, kind] : state.changed)
        member->announceChange(kind);
}

// A node moved with a selected ancestor is not moved again. Text blocks' nulls and fragmented
// objects pass their moves on to their characters and fragments, and a fragment whose object's
// parent is not selected moves on its own.
bool OrvikObjectPanel::skipsTransform(const Object& target) const {
    SceneX* scene = documentScene();
    if (!scene) return false;
    const DAGNode* parent = target.getParent();
    const DAGNode* root = scene->getRoot();
    bool skip = false;
    if (target.isTextBlockNull()) {
        skip = parent && scene->isInSelection(parent);
    } else {
        for (const DAGNode* at = parent; at && at != root; at = at->getParent()) {
            if (target.hasStateFlag(Object::kStateHasFragments)) {
                skip = true;
                break;
            }
            const auto* ancestor = dynamic_cast<const Object*>(at);
            if (ancestor &&
                (ancestor->isTextBlockNull() || ancestor->hasStateFlag(Object::kStateHasFragments)))
                continue;
            if (scene->isInSelection(at)) {
                skip = true;
                break;
            }
        }
    }
    if (skip && target.hasStateFlag(Object::kStateIsFragment) && parent && parent->getParent() &&
        !scene->isInSelection(parent->getParent()))
        skip = false;
    return skip;
}
