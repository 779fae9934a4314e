#pragma once
// OrvikAnimTimelinePanel: the Animation Timeline panel (panel id 2), where the user sets the
// timing of the animation. Its top rows hold the transport buttons (first, previous, play work
// area, play / stop, next, last frame and the two loop switches), the "Start" and "Duration"
// fields and the frame-rate menu; below them the time ruler with the current-time field on its
// left, and under the ruler the area of the track rows.
//
// The panel owns no time setting: the frame range, the current frame, the work area, the visible
// range, the frame rate and the frames-or-timecode choice live in the document scene's animation
// globals. The controls show them (updateFromScene) and the commands write them; moving the time
// always goes through setTime, which evaluates the scene through the track manager's go-to-time,
// whose "current frame" announcement redraws the views.
//
// Controls report their changes to onControlChange, which turns each into a TimelineCommand (the
// control id, the value, Shift) for onTimelineCommand, the one place where the panel's commands
// are carried out; sendCommand with one of the timeline's ids reaches it too.
//
// The rows' area holds the multi-track timeline (app/timeline/timeline_multi_track.h), shown once
// the panel is given the document's timeline model (showTracks); it is the track manager's
// timeline while it exists. Its name column is the tracks' names: a layer list of the timeline
// kind (app/layers/orvik_layer_list.h), made by orvik_anim_timeline_panel_tracks.cpp and placed
// in the rows' left column until the timeline takes it over.
// The animation-preset menus and their TRY buttons are orvik_anim_timeline_panel_presets.cpp.
// The "Track Commands" menu left of the transport runs the track commands
// (managers/timeline_track_commands.h); the rows' zoom buttons and scroll bars change the view
// (their commands sent to the panel reach the same operations of the rows).
// Not here yet: "Set Warp Target" and the motion-path switch. The commands of those controls are
// routed already and answer as unknown ones do (false, nothing changed).
//
// Playback is the TimelinePlayer's (app/panels/timeline_player.h): the panel forwards its
// playback operations to playback_ and the play buttons start it. UI thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "app/panels/vq_panel_child.h"
#include "managers/manager_services.h"

class ChangeAnnouncer;
class OrvikLayerList;
class OrvikTrackManager;
class TimelineModel;
class TimelineMultiTrack;
class TimelinePanelPlayback;
struct TimelinePresetKind;
class vqButton;
class vqCaption;
class vqEditField;
class vqMenu;
class vqPictureButton;
class vqTimeline;

// One command of the timeline: the id of the control (or of the command sent to the panel), its
// value and whether Shift was held.
struct TimelineCommand {
    int id = 0;
    int value = 0;
    bool shift = false;
};

// Where the panel's controls go for a client size (x, y, width, height each). The right-hand
// controls keep the places of a 975-pixel panel in a narrower one; the timeline area is never
// smaller than 350 x 75 pixels, and then reaches past the panel's edge.
struct TimelinePanelLayout {
    struct Place {
        int x = 0, y = 0, width = 0, height = 0;
        bool operator==(const Place&) const = default;
    };
    Place frameRateMenu, startCaption, startField, durationCaption, durationField;
    // The area under the transport row that the ruler, the time field and the rows share.
    Place timelineArea;
    Place timeField, ruler;
    // The track rows' area, and its left column under the time field: the tracks' names.
    Place rows, trackNames;
    int contentHeight = 0;
};

class OrvikAnimTimelinePanel : public vqPanelChild {
  public:
    static constexpr int kPanelId = int(PanelId::animationTimeline);
    // The control and command ids.
    static constexpr int kRulerId = 10016, kMotionPathsId = 10043, kFrameRateMenuId = 10059,
                         kTimeFieldId = 10079, kStartFieldId = 10080, kDurationFieldId = 10081,
                         kFirstFrameId = 10082, kPreviousFrameId = 10083, kPlayId = 10084,
                         kNextFrameId = 10085, kLastFrameId = 10086, kLoopId = 10087,
                         kLoopWithPauseId = 10088, kPlayWorkAreaId = 10089;
    // The frame-rate menu's items.
    static constexpr int kShowTimecodeItem = 10066, kShowFramesItem = 10067, kRate15Item = 10060,
                         kRate24Item = 10061, kRate25Item = 10062, kRate2997Item = 10063,
                         kRate30Item = 10064, kCustomRateItem = 10065;
    // The panel's header texts.
    static constexpr const char* kTitle = "This is where you set the timing\rof the animation";
    static const char* const kDescription;

    // A hidden child of parent named "AnimWin", created at once and showing the current scene.
    // Without a track manager the time moves in the animation globals only (no evaluation).
    OrvikAnimTimelinePanel(vqWindow* parent, OrvikTrackManager* tracks);
    ~OrvikAnimTimelinePanel() override;

    void getTypeName(char* out) const override;

    // ---------------------------------------------------------------- life cycle
    // A new document and a refresh both show the scene again; a new document also puts the
    // scene at the frame its globals hold.
    void updatePanel() override { updateFromScene(true); }
    void refreshPanel() override { updateFromScene(false); }
    // The controls follow the scene's animation globals: the frame-rate menu (display choice,
    // rate and title), the ruler, the time, start and duration fields. With full the scene is
    // also evaluated at its current frame (setTime without notifying).
    void updateFromScene(bool full);

    // ---------------------------------------------------------------- time
    // Moves the ruler's marker to the frame (a negative frame leaves it) and lets the scene
    // follow: the ruler's command. 0.
    int setTime(int frame, bool notify);

    // ---------------------------------------------------------------- the Animation Controls'
    // controls (orvik_anim_timeline_panel_control_drag.cpp)
    // The other panels' notices the timeline acts on: a control drag begins and ends, the
    // current segment is about to be edited (the marker goes to it), the name column is wanted,
    // a warp was fitted again.
    void onUiNotice(const UiNotice& notice) override;
    // The tracks' names change objects through the context's object manager.
    void setCommandContext(UiContext* context) override;
    // One of them is held (from its press to its release): the edit under way is theirs.
    void beginControlDrag() { controlDragging_ = true; }
    void endControlDrag() { controlDragging_ = false; }
    bool isControlDragging() const { return controlDragging_; }
    // With the "TimelineSync" preference on (on without a scene manager), the marker goes to the
    // first frame of the current segment, unless it is there already or there is none; the scene
    // follows as for setTime.
    void syncMarkerToSegment();

    // ---------------------------------------------------------------- commands
    bool onCommand(vqEvent& event) override;
    // Home (Shift: the work start), Ctrl+Up and Ctrl+Down (Shift: by 10) move the time; every
    // other key goes on to the workspace's key handling. False.
    bool onKeyDown(vqEvent& event) override;
    bool onControlChange(vqControl& control, const vqControlChange& change) override;
    // Carries out a command of the timeline; false for an id it does not know.
    bool onTimelineCommand(const TimelineCommand& command);
    // Whether the id is one of those the panel routes to onTimelineCommand.
    static bool isTimelineCommandId(int id);
    // The rate of a rate item of the frame-rate menu; 0 for any other value.
    static double listedFrameRate(int item);

    // ---------------------------------------------------------------- playback (forwarded to
    // the TimelinePlayer; orvik_anim_timeline_panel_playback.cpp)
    // One step of playback; whether it still plays.
    bool playbackTick();
    // Ends playback (the scene evaluated at the frame where it stopped when it was playing). 0.
    int stopPlayback();
    // Playback runs and is not held.
    bool isPlaying();
    bool isPlayingWorkArea();
    bool isPlaybackSuspended();
    void suspendPlayback();
    void resumePlayback();
    // The playback timer's callback: one tick unless playback is held.
    void playbackTimerProc(platform::Win* win, int timerId, uint32_t time);
    // A work-area playback asked for (after a preset was applied) starts here, once.
    void onIdle() override;
    // The Space key's press time (0: released); key repeats keep the first press time.
    void setSpaceDownTime(uint32_t ticks);

    // ---------------------------------------------------------------- layout
    void setRect(const vqRect& rect) override;
    bool onResize(vqEvent& event) override;
    // Places the controls for the client size and reports the content height. 0.
    int layoutControls(bool full);
    static TimelinePanelLayout layoutFor(int width, int height);

    // ---------------------------------------------------------------- time text
    // The text a time field shows for a frame: the number, or full-form timecode at the
    // current scene's rate.
    static std::string timeText(int frame, bool asFrames);
    // The frame a time field's text gives: its number, or its timecode at the current scene's
    // rate.
    static int parseTimeText(const char* text, bool asFrames);

    // ---------------------------------------------------------------- parts
    vqTimeline* getRuler() const { return ruler_.get(); }
    vqEditField* getTimeField() const { return timeField_.get(); }
    vqEditField* getStartField() const { return startField_.get(); }
    vqEditField* getDurationField() const { return durationField_.get(); }
    vqMenu* getFrameRateMenu() const { return frameRateMenu_.get(); }
    // The transport buttons by command id (kFirstFrameId ... kPlayWorkAreaId); null otherwise.
    vqPictureButton* getTransportButton(int id) const;
    bool isLooping() const;
    OrvikTrackManager* getTrackManager() const { return tracks_; }
    // The tracks' names (the timeline's layer list); null before it is made.
    OrvikLayerList* getTrackNames() const { return trackNames_.get(); }
    // The layer list's id in the panel.
    static constexpr int kTrackNamesId = 10028;

    // ---------------------------------------------------------------- the track rows
    // The multi-track timeline over the model, following the announcer's changes, made in the
    // rows' area (once; nothing without a track manager).
    void showTracks(TimelineModel& model, ChangeAnnouncer* announcer);
    TimelineMultiTrack* getTracks() const { return tracksControl_.get(); }
    // The track rows deleted (before the model, the track manager or the announcer go).
    void hideTracks();

  private:
    // The tracks' names: made once with the panel (orvik_anim_timeline_panel_tracks.cpp), then
    // placed at every layout. Where the multi-track control comes, it takes the list over here.
    void hostTrackNames();
    void placeTrackNames(const TimelinePanelLayout& layout);
    void createTransport();
    void createTimeFields();
    void createFrameRateMenu();
    // The frame-rate menu's selections and title for the scene's rate and display choice.
    void showFrameRate();
    // The three fields show the ruler's current frame, the start frame and the duration.
    void showTimeValues();
    // The ruler's frame taken into the scene: evaluated there, work area and visible range
    // copied. The ruler's command.
    void takeRulerFrame(bool notify);
    // The typed time: the ruler's marker goes there and the scene follows.
    void takeTimeField();
    // The typed start and duration become the scene's frame range.
    void takeFrameRange();
    // A choice of the frame-rate menu: the display choice and the rate.
    void takeFrameRateChoice(int value);
    // The transport's frame steps (first, previous, next, last).
    void stepFrame(int id, bool shift);
    void toggleLoop(int id);
    // Starts or stops playback from a play button (orvik_anim_timeline_panel_playback.cpp).
    void pressPlay(int id);
    // Evaluates the scene at the frame (the track manager's go-to-time), or only stores it
    // without a track manager.
    void goToFrame(int frame);

    OrvikTrackManager* tracks_ = nullptr;
    bool controlDragging_ = false;

    // Child windows, deleted with the panel.
    std::unique_ptr<vqPictureButton> firstFrameButton_, previousFrameButton_,
        playWorkAreaButton_, playButton_, nextFrameButton_, lastFrameButton_, loopButton_,
        loopWithPauseButton_;
    std::unique_ptr<vqCaption> startCaption_, durationCaption_;
    std::unique_ptr<vqEditField> startField_, durationField_, timeField_;
    std::unique_ptr<vqMenu> frameRateMenu_;
    std::unique_ptr<vqTimeline> ruler_;
    // The playback (app/panels/timeline_panel_playback.h), made after the controls it drives
    // and deleted before them.
    std::unique_ptr<TimelinePanelPlayback> playback_;
    // The track rows; they use the ruler and go before it. The tracks' names, which the rows
    // take in as their name column, go first.
    std::unique_ptr<TimelineMultiTrack> tracksControl_;
    std::unique_ptr<OrvikLayerList> trackNames_;

    // ---------------------------------------------------------------- poses and transitions
    // (orvik_anim_timeline_panel_commands.cpp over managers/timeline_pose_commands.h)
  public:
    // A pose on the selected track at the ruler's frame; a transition joining the poses around
    // the scene's frame. The two buttons in the top row send them.
    static constexpr int kAddPoseId = 10049, kAddTransitionId = 10050;
    // Set Warp Target: the selected warp track's warp re-attached to the object track above it.
    static constexpr int kSetWarpTargetId = 10329;
    // Who sent kAddPoseId, by its value: the user (the add-pose button and the menus' item:
    // recorded, the pose not selected), a row (a double click, a bar let go: selected), the
    // track manager deleting segments (recorded, selected, the time left alone) or making a track
    // (its first pose, selected).
    static constexpr int kPoseByUser = 0, kPoseByRow = 1, kPoseBySegmentDeletion = 5,
                         kPoseByNewTrack = 12345;
    // kAddTransitionId sent from inside a command that recorded its own undo step; any other
    // value (the button's 0) records the transition's own.
    static constexpr int kTransitionChained = 1;
    vqButton* getAddPoseButton() const { return addPoseButton_.get(); }
    vqButton* getAddTransitionButton() const { return addTransitionButton_.get(); }

    // ---------------------------------------------------------------- animation presets
    // (orvik_anim_timeline_panel_presets.cpp): the "Object Animations" and "Camera Animations"
    // menus, which save, rename, delete, append and apply track presets, and their TRY buttons,
    // which apply the next preset of a shuffled order to a suitable track.
    static constexpr int kObjectPresetsId = 10323, kObjectTryId = 10324, kCameraPresetsId = 10325,
                         kCameraTryId = 10326;
    static constexpr const char* kObjectPresetsTitle = "Object Animations";
    static constexpr const char* kCameraPresetsTitle = "Camera Animations";
    // Both menus filled again from the preset folders, the TRY orders brought in line.
    void rebuildPresetMenus();
    // A choice of a preset menu (its value); true when the value is one of the menu's.
    bool onPresetMenu(int value, bool camera);
    // The TRY button of the kind: the next preset of its order applied to a suitable track (with
    // back, the one before the preset applied last).
    void tryNextPreset(bool camera, bool back);
    TimelinePresetKind& getPresetKind(bool camera) const;

  private:
    void createPresetControls();
    // The track row a preset choice of the kind acts on, selected; -1 after the message.
    int choosePresetRow(bool camera);
    void applyPreset(TimelinePresetKind& kind, int index, bool append);
    void savePresetInto(TimelinePresetKind& kind, int category);
    void saveCameraPreset(TimelinePresetKind& kind);
    void renamePreset(TimelinePresetKind& kind, int index);
    // The name prompts; true with a non-empty entry in name.
    bool askPresetName(std::string& name);
    bool askCategoryName(std::string& name);
    std::unique_ptr<TimelinePresetKind> objectPresets_, cameraPresets_;

  private:
    void createSegmentButtons();
    void addPoseAtRulerFrame(int sender);
    void addTransitionAtSceneFrame(int sender);
    std::unique_ptr<vqButton> addPoseButton_, addTransitionButton_;

    // ---------------------------------------------------------------- tracks and the view
    // (orvik_anim_timeline_panel_track_commands.cpp over managers/timeline_track_commands.h)
  public:
    static constexpr int kTrackCommandsId = 10029, kConvertTrackId = 10072;
    // The "Track Commands" menu's items; row i's items of its two sub-menus are
    // kMoveToRowItem + i and kSelectRowSegmentsItem + i.
    static constexpr int kAddCameraTrackItem = 10032, kAddWarpTrackItem = 10033,
                         kNewObjectTrackItem = 10036, kDuplicateTrackItem = 10037,
                         kResetTrackItem = 10038, kDeleteTrackItem = 10039,
                         kSelectAllTracksItem = 10040, kFlipSegmentsItem = 10041,
                         kMoveToRowItem = 11000, kSelectRowSegmentsItem = 12000;
    vqMenu* getTrackCommandsMenu() const { return trackCommandsMenu_.get(); }
    // The menu filled again for the scene's tracks, when they are not those it lists.
    void rebuildTrackCommandsMenu();

  private:
    void createTrackCommandsMenu();
    // An item of the menu carried out, then the rows and the time shown again.
    void runTrackCommand(int item);
    // The rows' zoom and scroll commands sent to the panel (10013-10015, 10018, 10019).
    bool runViewCommand(const TimelineCommand& command);
    std::unique_ptr<vqMenu> trackCommandsMenu_;
    // The track names and types the menu was filled with.
    std::string trackCommandsListed_;
};
