#pragma once
// OrvikAnimControlPanel: the Animation Controls panel (panel id 3), where the user sets up the
// segment selected in the animation timeline: a pose or a transition of an object track, a
// camera track or a warp. Two control sets: "Easy", one strip of the most used controls per
// segment kind, and "Advanced", a pane with a full page per segment kind. Which set shows is the
// scene manager's flag (getAdvancedAnimControls), not the panel's; the two boxes "Easy" (id 1)
// and "Advanced" (id 2) show it.
//
// The panel keeps no pointer into the animation model: every refresh and command asks the track
// manager for the current selection and works on what it gets back.
//
// Its windows are built by the frame (anim_control_frame.h: the boxes, the seventeen groups, the
// Easy strips and the Advanced pane's fixed column) and the pose pages (anim_pose_pages.h), each
// holding the pointers of what it made. The panel owns them all (createControl) and deletes them,
// the controls before the groups that hold them, when it goes. Everywhere else a control is
// reached by its command id (findControl).
//
// Every control's change reaches its handler as the control reported it (takeChange), and a
// command sent by id (onCommand) as a change of its value: the handler of the id's range
// (handlerFor) takes the edit's undo snapshot where the change opens an edit (opensEdit: a
// drag's press, a toggle, a typed value; one snapshot per drag) and applies the value. An id no
// handler knows goes on to the parent window as a command. The last changes routed are kept in
// commandLog().
//
// Files: this panel's life, routing and refresh (orvik_anim_control_panel.cpp), its layout
// (orvik_anim_control_panel_layout.cpp), the pose controls <-> model
// (orvik_anim_control_panel_pose_controls.cpp), the refresh from the selection and the pose
// commands (orvik_anim_control_panel_refresh.cpp, _pose_commands.cpp, _parent_menus.cpp), the
// transition controls <-> model and the transition commands (_transition_controls.cpp,
// _transition_commands.cpp); the pose pages' edits (anim_pose_edits.cpp), the segment time
// fields (anim_segment_times.cpp), the Easy strips' forwarding (_easy_commands.cpp) and the
// preset menus (_preset_menus.cpp). UI thread only.

#include <cstddef>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "app/anim_controls/anim_command_log.h"
#include "app/anim_controls/anim_control_frame.h"
#include "app/anim_controls/anim_pose_pages.h"
#include "app/anim_controls/anim_transition_pages.h"
#include "app/panels/vq_panel_child.h"
#include "managers/manager_services.h"

class AnimPath;
class AnimPathAction;
class AnimPoseSettings;
class AnimSequenceParams;
class AnimSmoothingParams;
class AnimTrackSegment;
class AnimVis;
class OrvikSceneManager;
class AnimTrack;
class OrvikTrackManager;
class WarpInstance;
class vqControl;

class OrvikAnimControlPanel : public vqPanelChild {
  public:
    static constexpr int kPanelId = int(PanelId::animationControls);
    // The content size the frame manager gives the panel; its holder scrolls below it.
    static constexpr int kContentWidth = 975, kContentHeight = 411;
    // The control set boxes.
    static constexpr int kEasyBoxId = 1, kAdvancedBoxId = 2;
    static constexpr const char* kWindowName = "AnimControls";
    static const char* const kTitle;
    static const char* const kDescription;

    // A hidden child of parent, created at once, with every control built. tracks may be null
    // (no timeline: every selection is empty).
    OrvikAnimControlPanel(const vqRect& rect, vqWindow* parent, OrvikSceneManager& scenes,
                          OrvikTrackManager* tracks);
    ~OrvikAnimControlPanel() override;

    // ================================================================ the panel itself: life,
    // routing and refresh
    void getTypeName(char* out) const override;
    // A command sent by id: routed as a change of its value (an int, which opens no edit: the
    // menus' and buttons' handlers record their own undo steps) with the event's Shift.
    bool onCommand(vqEvent& event) override;
    // Tab in a field moves the focus and goes no further; any other change goes to takeChange,
    // with Shift as it is held.
    bool onControlChange(vqControl& control, const vqControlChange& change) override;
    // Routes the change by its id (handlerFor), records it in the command log and answers the
    // handler's result; an id of no handler goes to the parent as a command of its value, and
    // false is answered. A change that is no command (a hover, a double click) is not routed:
    // false.
    bool takeChange(const vqControlChange& change, bool shiftDown);
    // Whether the change opens an edit, on which its handler records the undo snapshot: a drag's
    // press, or a change complete in itself but a menu's choice, a click and a command sent by
    // id (those record their own where they edit).
    static bool opensEdit(const vqControlChange& change);
    // Lays the segment panes out again; false.
    bool onResize(vqEvent& event) override;
    // Does nothing: the controls keep their state.
    void initialize() override;
    // A new document: nothing (the next refresh shows it).
    void updatePanel() override {}
    // The selection, the tracks or the control set changed: refreshContents.
    void refreshPanel() override { refreshContents(0); }
    // The boxes show the scene manager's flag; then fillParentMenus, showSegmentTimes and
    // refreshFromSelection(-1); then the holder lays the panel out again. reason is not read.
    void refreshContents(int reason);
    // The panel keeps no interface state: the three state operations stay the base's (nothing).

    // Which handler an id goes to; parent for an id no handler knows.
    static AnimCommandHandler handlerFor(int id);
    // The command the change stands for (its value), none for a change that is no command (a
    // hover, a double click).
    static std::optional<int> commandValueOf(const vqControlChange& change);

    // The control set: the scene manager's flag.
    bool isAdvancedSet() const;
    // The window the panel made whose getId is id (a control's command id); null when none.
    vqWindow* findControl(int id) const;
    template <typename T>
    T* findControlAs(int id) const {
        return dynamic_cast<T*>(findControl(id));
    }
    // Makes a window with the arguments and keeps it: the panel deletes it, in the reverse of
    // the order of making, with itself.
    template <typename T, typename... Args>
    T* createControl(Args&&... args) {
        auto made = std::make_unique<T>(std::forward<Args>(args)...);
        T* window = made.get();
        ownedWindows_.push_back(std::move(made));
        return window;
    }
    std::size_t ownedWindowCount() const { return ownedWindows_.size(); }

    OrvikSceneManager& sceneManager() const { return scenes_; }
    OrvikTrackManager* trackManager() const { return tracks_; }
    const AnimCommandLog& commandLog() const { return commandLog_; }
    AnimCommandLog& commandLog() { return commandLog_; }

    AnimControlFrame& frame() { return frame_; }
    ObjectPosePage& objectPose() { return objectPose_; }
    WarpPosePage& warpPose() { return warpPose_; }
    CameraPosePage& cameraPose() { return cameraPose_; }

    // The control set boxes (1, 2): the flag set, the boxes shown as a radio pair, the page of
    // the selection chosen again and the holder laid out again. The segment time fields (10069,
    // 10071): the typed frame becomes the selected segment's first or last (anim_segment_times.h).
    // False.
    virtual bool onModeAndTimeCommand(const vqControlChange& change);

    // ================================================================ The frame and its layout
    // 235 with the Advanced set, 65 with the Easy set (the height of the segment panes).
    virtual int getSegmentPaneHeight();
    // Sizes the panel's content and places the groups for the control set and the client size.
    // 0.
    virtual int layOutSegmentPanes();

    // ================================================================ Pose pages' controls
    // (objectPose_, warpPose_, cameraPose_ below; built by their build operations)

    // ================================================================ Pose controls <-> model
    // 0 each.
    virtual int resetPoseControls();
    virtual int updatePoseControls(AnimTrackSegment* pose);
    // flag is not read; resetActionValues: an action was just chosen.
    virtual int updatePoseDependentControls(bool flag, bool resetActionValues);
    // Fill out (freshly made with the model's defaults) from the controls; the command's id and
    // value are those being handled.
    void readPoseSettingsControls(AnimPoseSettings& out, int commandId, int commandValue);
    void readPoseActionControls(AnimPathAction& out, int commandId);
    // commandId is not read.
    void readPoseVisibilityAction(AnimVis& vis, int commandId);
    void readWarpControls(WarpInstance& warp);

    // ================================================================ Refresh and pose commands
    // 0 each, but fillParentMenus.
    virtual int showNoSegmentPage();
    // The pose is not read.
    virtual int showOldPosePage(AnimTrackSegment* pose);
    virtual int showPosePage(AnimTrackSegment* pose);
    virtual int showSegmentTimes();
    // frame: -1 for the selected segment, else the segment of the row's track at that frame.
    virtual int refreshFromSelection(int frame);
    virtual void fillParentMenus();
    // False.
    virtual bool onPoseCommand(const vqControlChange& change, bool shiftDown);

  private:
    // The branches of onPoseCommand (orvik_anim_control_panel_pose_commands.cpp), each after
    // its undo step: the tweaks of every selected pose removed; every selected pose's settings
    // reset (a warp pose's warp fitted to the object track above); the same and more (actions,
    // warp, parent name) for Reset All; the chosen parent given to the current segment and the
    // rest of its track (with wholeTrack to every segment of the track), or with singleRun to the
    // row's selected run.
    void removeTweaksOfSelectedPoses(OrvikTrackManager& tracks);
    void resetSelectedPoses(OrvikTrackManager& tracks);
    void resetSelectedPosesWhole(OrvikTrackManager& tracks);
    void parentCurrentSegments(OrvikTrackManager& tracks, int value, bool singleRun,
                               bool wholeTrack);

  public:

    // ================================================================ Transition pages
    // The transition pages' controls (objectTransition_, cameraTransition_ below).
    ObjectTransitionPage& objectTransition() { return objectTransition_; }
    CameraTransitionPage& cameraTransition() { return cameraTransition_; }
    virtual int showOldTransitionPage(AnimTrackSegment* transition);
    virtual int showTransitionPage(AnimTrack* row, AnimTrackSegment* transition);
    // The transition (of the row's track) shown in the transition Parenting menu, the Easy
    // transition strip and the page of its kind: the object transition page, or for a camera's
    // or a warp's transition the camera transition page (the object page is left as it was). The
    // path shape's controls show or make way for the smoothing by its Keyframe-Based flag. Sends
    // no command; 0, also for a segment that is no transition.
    virtual int updateTransitionControls(AnimTrack* row, AnimTrackSegment* transition);
    // The path motion tab's controls arranged for the action chosen in its menu, and the
    // visibility tab's Timing for its choice. resetValues: the action was just chosen, so the
    // controls it brings into use start at their starting values. 0.
    virtual int updatePathActionControls(bool resetValues);
    // The readers: out (freshly made with the model's defaults) filled from the controls.
    // The path motion tab and the page's Blending Range; commandId is the command handled (the
    // Action menu's own asks for a new random seed, any other keeps the transition's).
    void readPathActionControls(AnimPathAction& out, int commandId);
    // The path visibility tab; commandId is not read.
    void readTransitionVisibilityAction(AnimVis& vis, int commandId);
    // The object page's Timing: every sequence setting but the launch seed.
    void readTransitionTimingControls(AnimSequenceParams& out);
    // The camera page's ease: the sequence's three ease settings only.
    void readCameraTimingControls(AnimSequenceParams& out);
    // The object page's Paths: the path's twelve shape settings.
    void readPathShapeControls(AnimPath& out);
    // The object page's smoothing sliders, or with cameraPage the camera page's.
    void readTransitionSmoothingControls(AnimSmoothingParams& out, bool cameraPage);
    // The transition page's commands: each change of the current transition is one undo step
    // over every track, after which the transition is prepared again, the scene evaluated at the
    // current frame and the tracks' change announced. False.
    virtual bool onTransitionCommand(const vqControlChange& change, bool shiftDown);

    // ================================================================ Easy forwarding, camera
    // twins
    // The Easy strips' controls (orvik_anim_control_panel_easy_commands.cpp): the control's value
    // copied into its Advanced twin, and the change routed on under the id the twin's handler
    // takes, with its phase (a drag's press opens the twin's edit). The move arrows act as one
    // choice and set the twin direction; a double click of the forwards/backwards arrow goes
    // on as its value 1 (backwards). False.
    virtual bool onEasyControlCommand(const vqControlChange& change);
    // The camera transition page's four sliders act as their object page twins: the twin takes
    // the value, and the command goes on under the twin's id. False.
    virtual bool onCameraTransitionCommand(const vqControlChange& change, bool shiftDown);

    // ================================================================ Preset menus
    // (orvik_anim_control_panel_preset_menus.cpp)
    // The five preset menus (10330, 10331, 10332, 10333, 10313) rebuilt from the preset folders:
    // "Save Preset..." (10334), the sub-menus "Rename Preset..." and "Delete Preset", a
    // separator, then each preset by its name: 15000 + i to apply, 16000 + i and 17000 + i in
    // the sub-menus.
    virtual void fillPresetMenus();
    // The menus' choices (value: the chosen item's value): save the current row's selected
    // segment of the kind under a name asked for, apply the preset to it, rename or delete the
    // preset; the menus are rebuilt after a save, a rename or a deletion. A fragmentation value
    // of 20000 or more is the fracture dialog's own menu: the preset 5000 lower, applied
    // without rebuilding the fragments. 0 each.
    virtual int onPosePresetMenu(int value);
    virtual int onPoseActionPresetMenu(int value);
    virtual int onTransitionPresetMenu(int value);
    virtual int onPathActionPresetMenu(int value);
    virtual int onFragmentationPresetMenu(int value);
    // The name prompt over the panel's window, the buffer (kPromptTextSize bytes) pre-filled
    // with the proposal; true with a non-empty name in it.
    virtual bool askPresetName(char* name);
    // A preset menu's choice by the handlers above, after record wrote its undo step; a choice
    // that changed no segment (a save, a rename, a declined question, a preset that could not be
    // read) leaves no undo step.
    template <typename Record>
    void runPresetCommand(const vqControlChange& change, Record record) {
        const std::optional<int> value = commandValueOf(change);
        if (!value) return;
        const int undoStepsBefore = sceneUndoCount();
        record();
        takePresetChoice(change.id, *value, sceneUndoCount() > undoStepsBefore);
    }

  private:
    // The handler of the menu for the value, then the undo step recorded for it dropped when
    // nothing changed.
    void takePresetChoice(int menuId, int value, bool recorded);
    // The undo steps the scene holds; 0 without a scene.
    static int sceneUndoCount();
    // The choice's work for the menu; rebuild: a fragmentation preset rebuilds the fragments.
    int onPresetMenuChoice(int menuId, int value, bool rebuild);
    // A double click of the Easy forwards/backwards arrow: a choice of its own (backwards).
    static bool isForwardBackwardDoubleClick(const vqControlChange& change);

  private:
    // The two boxes show the control set of the scene manager's flag.
    void showControlSetInBoxes();

    OrvikSceneManager& scenes_;
    OrvikTrackManager* tracks_;
    // Every window the panel made, in the order of making.
    std::vector<std::unique_ptr<vqWindow>> ownedWindows_;
    AnimCommandLog commandLog_;

    AnimControlFrame frame_;
    ObjectPosePage objectPose_;
    WarpPosePage warpPose_;
    CameraPosePage cameraPose_;
    ObjectTransitionPage objectTransition_;
    CameraTransitionPage cameraTransition_;
};
