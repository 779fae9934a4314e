#pragma once
// OrvikTrackManager: the one object through which the rest of the program works on the animation
// of the current scene (the document scene, AnimationServices::currentScene). While the program
// shows the timeline its rows are the scene's tracks (row i is track i, a row's segments are the
// track's; without the timeline every row operation answers null, -1 or false and changes
// nothing); it answers which row, track,
// segment or element belongs to which node, moves the scene to a time (goToTime), answers the
// visibility and solo questions of the renderers and views, keeps the timeline's row and segment
// selection consistent with the scene, and records hand edits into poses.
//
// Time: goToTime evaluates the current scene at the time (evaluateSceneAt: currFrame set, every
// track evaluated parents before children, warp tracks paired with the object track before
// them, the cloth of the visible objects advanced, the renderer handed the flag forces, the
// change announced when the time moved) and adds the preview's warp guides. A time that is not a
// number stands for the current frame (it would otherwise reach every node as a NaN transform); a
// huge time reaches the tracks as the last whole frame of the int32 range (AnimTrack::frameOf).
//
// The manager keeps no keyword block of its own. Everything runs on the interface thread.
//
// One file per concern: orvik_track_manager.cpp (rows and tracks, node queries, solo and
// visibility, evaluation for the simulations), orvik_track_manager_timeline.cpp (timeline glue,
// scene-wide queries, removing every track), orvik_track_manager_go_to_time.cpp,
// orvik_track_manager_selection.cpp (row and segment selection), orvik_track_manager_elements.cpp
// (element order and edits across poses), orvik_track_manager_tweaks.cpp (recording hand edits).

#include <vector>

#include "core/ptr_array.h"
#include "core/transform.h"

class AnimElementCache;
class AnimTrack;
class AnimTrackSegment;
class DAGNode;
class NameRefArray;
class Object;
class SceneMember;
class SceneX;
struct SceneEvaluationOptions;

class OrvikTrackManager {
  public:
    OrvikTrackManager() = default;
    OrvikTrackManager(const OrvikTrackManager&) = delete;
    OrvikTrackManager& operator=(const OrvikTrackManager&) = delete;

    // The current scene (AnimationServices::currentScene), or null.
    static SceneX* getScene();

    // ---------------------------------------------------------------- timeline and flags
    // Whether the program shows the timeline: its rows are then the current scene's tracks in the
    // scene's order (row i is track i) and the row operations below answer from them; without it
    // they answer null, -1 or false and change nothing, and new objects are not put on tracks.
    bool showsRows() const { return rowsShown_; }
    // The timeline panel switches the rows on when it is made and off when it goes. Switching
    // them on also switches the frame clamp off for good: the timeline reaches past the end.
    void setRowsShown(bool on);
    bool isFrameClampOn() const { return frameClamp_; }
    void setFrameClamp(bool on) { frameClamp_ = on; }
    bool isSimulationOn() const { return simulationOn_; }
    // Stores the switch; a change marks every cluster object for its simulation to run again.
    void setSimulationOn(bool on);
    // The current scene's time in seconds (currFrame / framesPerSecond), 0 without a scene: read
    // from the scene, so that it matches whoever evaluated it last.
    double getSceneTimeSeconds() const;

    // ---------------------------------------------------------------- rows (null timeline: null
    // or -1, out arguments unchanged)
    AnimTrack* getRowTrack(int row) const;
    int getRowCount() const;
    AnimTrack* findFirstActiveRow(int* outRow = nullptr) const;
    // With singleRowShortcut a one-row timeline answers 0 without looking.
    int getFirstActiveRowIndex(bool singleRowShortcut) const;
    int getLastActiveRowIndex(bool singleRowShortcut) const;
    int getRowIndex(const AnimTrack* row) const;
    bool findFirstSelectedSegmentIndex(int* outRow, int* outSegment) const;
    bool findFirstCurrentSegmentIndex(int* outRow, int* outSegment) const;
    AnimTrackSegment* findFirstSelectedSegment(int* outRow, int* outSegment) const;
    AnimTrackSegment* findCurrentSegment() const;
    AnimTrack* findRowOfSegment(const AnimTrackSegment* segment, int* outRow) const;
    // The first row whose track holds the node at any time; null for a null node.
    AnimTrack* findRowTrackOfNode(const DAGNode* node, int* outRow) const;
    AnimTrack* findRowByTrackName(const char* name) const;
    int findRowIndexByTrackName(const char* name) const;
    AnimTrackSegment* getSoleSegmentOfFirstRow() const;
    // The first frame and the last frame over every row's segments; both -1 without any.
    void getSegmentFrameSpan(int& outFirst, int& outLast) const;
    // The largest last frame of the rows' last segments, or frameEnd when larger.
    int getLastUsedFrame() const;
    // Every row deselected (its track and its segments).
    void clearRowSelection();

    // ---------------------------------------------------------------- tracks and nodes
    // The track of a node (its simulation root, which must be an object) and the element index;
    // null and -1 when none.
    AnimTrack* findTrackOfNode(const DAGNode* node, int* outElement = nullptr) const;
    int findTrackIndexOfNode(const DAGNode* node) const;
    // findTrackIndexOfNode of each node, in order, for many nodes at once: every track's
    // elements are listed once, not once per node (a text's characters asked one by one would
    // cost the square of its length).
    std::vector<int> findTrackIndicesOfNodes(const PtrArray<DAGNode*>& nodes) const;
    // The node's cache in the pose in force at the current frame; null.
    AnimElementCache* findElementCacheAtCurrentFrame(const DAGNode* node) const;
    // The solo state (0 soloed, 1 not, 2 ghosted) and lock state (0 locked, 1 not) of the node's
    // track; 1 without a track.
    int getNodeSoloState(const DAGNode* node) const;
    int getNodeLockState(const DAGNode* node) const;
    // The preview's and the final render's tests of a node.
    bool isNodeShown(const DAGNode* node) const;
    bool isNodeRendered(const DAGNode* node) const;
    // The transient hidden-by-solo flag of every object, set before a frame is rendered.
    void applySoloHiding() const;
    void applyTextAnimateBy(DAGNode* node, bool rebuild) const;
    void expandGroupInTrack(DAGNode* node) const;
    // Sorts the nodes by timeline row, then within a row by their place among the objects.
    void sortNodesByRow(PtrArray<DAGNode*>& nodes) const;
    // The row a new object joins and the node the object manager places it by.
    AnimTrack* findTargetRowForNewObject(int* outRow, DAGNode** outReference, bool useSelectedRow,
                                         bool findGroup) const;
    // The last element at the current frame of scene track `track` whose parent is the track's
    // node; null.
    DAGNode* findLastTopElementOfTrack(int track) const;
    // Moves the scene one step for a simulation: the time set and only that track evaluated. 0.
    int evaluateForSimulation(double time, int track);

    // ---------------------------------------------------------------- scene-wide queries
    // (orvik_track_manager_timeline.cpp)
    // The last object track before the warp track in the scene's list (the last object track of
    // the scene when the warp track is not in it); null.
    AnimTrack* findObjectTrackBeforeWarp(const AnimTrack* warp) const;
    bool hasPerSegmentTrack() const;
    bool anyTrackHasTweaks(const PtrArray<DAGNode*>& nodes) const;
    // Takes out of the selection the members no track holds at the current frame; true when
    // something was taken out.
    bool deselectNodesOutsideTracks() const;
    // Update flag 32 on every cluster object.
    void invalidateClusterObjects() const;
    // True when some track is soloed or ghosted; ghosted tells whether some track is ghosted.
    bool anyTrackSoloed(bool* ghosted) const;

    // ---------------------------------------------------------------- timeline glue
    int indexOfRowSegment(const AnimTrack* row, const AnimTrackSegment* segment) const;
    int firstSelectedSegmentOfRow(const AnimTrack* row) const;
    int lastSelectedSegmentOfRow(const AnimTrack* row) const;
    int getRowLockState(const AnimTrack* row) const;
    // The timeline's selection announced, on which the rows (all of them: row is the one whose
    // marks changed, or null) draw their segments' marks again. 0.
    int refreshTimeline(AnimTrack* row) const;
    void moveTrackRow(int from, int to, bool after, bool recordUndo) const;
    // The current scene's tracks take the order given, from the first place on (tracks not
    // given, and given twice, keep their order after them); the change is announced and the
    // timeline's rows follow (orvik_track_manager_order.cpp). True when a track moved.
    bool orderTracks(const std::vector<AnimTrack*>& order);
    // The pose that follows the frames first shows itself, then the row's segments that overlap
    // the frames are removed. -1 for a null row, else 0.
    int removeRowSegmentsInRange(AnimTrack* row, int first, int last) const;
    bool removeNodesFromRow(const PtrArray<DAGNode*>& nodes, AnimTrack* row) const;
    // Every row goes; with deleteTracks every track goes too, with the node it animates.
    void removeAllTracks(bool deleteTracks);

    // ---------------------------------------------------------------- time
    // (orvik_track_manager_go_to_time.cpp)
    // Moves the current scene to the time (-1 or NaN: the current frame) with evaluateSceneAt,
    // builds the preview's warp guides there and keeps the scene time in seconds. force
    // evaluates an unchanged time; startOnly reaches the object tracks' segments; applyWarps
    // allows the early return and the warp passes. 0.
    int goToTime(double time, bool force, bool startOnly, bool applyWarps);
    // The manager's switches (frame clamp, simulations) as evaluation options, for whoever
    // evaluates a scene the way the program does (a render, an opened project).
    SceneEvaluationOptions evaluationOptions() const;
    // The parent matrices of the track's segments recomputed, and of the tracks that depend on
    // it; changedIndex (or -1) is a segment to mark changed. -1 for a null track, else 0.
    int recomputeParentMatrices(AnimTrack* track, int changedIndex);
    // Compares the camera's and objects' transforms with the last snapshot (the changed flag),
    // then takes a new one.
    void snapshotSceneTransforms();
    bool isSnapshotChanged() const { return snapshotChanged_; }
    double getSnapshotFrame() const { return snapshotFrame_; }
    // What the render-to-file drivers do before their first frame.
    void resetSnapshot();
    // The preview's guides of the selected warp tracks at the time, bent by their warps, handed
    // to the scene renderer (orvik_track_manager_warp_guides.cpp).
    void buildWarpGuides(double time);

    // ---------------------------------------------------------------- selection
    // (orvik_track_manager_selection.cpp)
    int selectTimelineRow(AnimTrack* row, bool extend, bool selectNodes);
    int selectSegment(AnimTrackSegment* segment, bool select, bool extend, bool refreshControls);

    // ---------------------------------------------------------------- placing segments
    // (orvik_track_manager_placing.cpp; the timeline's drags are managers/
    // timeline_controller.h)
    // Every segment's frames multiplied by the factor (a new frame rate). 0.
    int scaleSegmentTimes(double factor);

    // A pose (kind 0) or transition (1) over start..end on the row's track; a source's
    // segment set up into it (not on camera tracks). 0; -1 without a row, or for a pose that
    // would start inside a pose or inside a transition that does not cover it.
    int insertSegmentInRow(AnimTrack* row, int kind, int start, int end, AnimTrackSegment* source,
                           bool select, bool keepDescription, const AnimTrackSegment* parentSource);
    int insertPoseInRow(AnimTrack* row, int start, int end, int sourceIndex, bool select);
    int insertTransitionInRow(AnimTrack* row, int start, int end,
                              const AnimTrackSegment* parentSource);
    PtrArray<DAGNode*>& getRowTrackCameras(const AnimTrack* row, PtrArray<DAGNode*>& out) const;

    // ---------------------------------------------------------------- edits across poses
    // (orvik_track_manager_elements.cpp)
    // Moves element from of scene track t to index to in every segment (per_segment: only the
    // segment at the current frame) and in the element list. 0; -1 without element from.
    int moveTrackElement(int track, int from, int to);
    // The transform reaches the node's element in every pose of every track. 0.
    int setNodeTransformInPoses(DAGNode* node, const Transform& transform, bool asStart,
                                bool markGroup, bool asTweak, bool resetTweak);
    // The fragment pieces' records follow the object's in every pose of its track.
    void rebuildFragmentCaches(DAGNode* object, bool copyTweak);
    void rebuildFragmentCachesOfList(const PtrArray<DAGNode*>& objects, bool copyTweak);
    // Every track drops the groups that are no longer used. 0.
    int syncAllTrackGroups();

    // ---------------------------------------------------------------- hand edits
    // (orvik_track_manager_tweaks.cpp)
    // Records the edited nodes into the pose under the time marker of every concerned track;
    // off a pose the user is told (once, with alertOffPose). Then the scene is evaluated again. 0.
    int recordTweaks(bool cameraEdits, bool objectEdits, bool allElements,
                     const PtrArray<DAGNode*>* nodes, const TransformArray* transforms,
                     bool alertOffPose);
    // Re-parents the node in every pose of its track, keeping its placement there. -1 when no
    // track holds the node, else 0.
    int reparentNodeInPoses(DAGNode* newParent, DAGNode* node);

    // ---------------------------------------------------------------- making tracks and moving
    // nodes onto them (orvik_track_manager_creation.cpp)
    // A new track named from name (made unique) of trackType (0 object, 1 camera, 3 warp; 2 a
    // bare track) holding the nodes; with createNew its own track node, with addFirstPose one
    // first pose, with removeFromOtherTracks the nodes leave their tracks first; placed at
    // position in the scene's track list (-1: last), its row selected with selectRow, the scene
    // evaluated again with refresh. 0.
    int createTrack(const char* name, const PtrArray<DAGNode*>& nodes, int trackType,
                    bool createNew, bool selectRow, bool addFirstPose, bool removeFromOtherTracks,
                    int position, bool refresh);
    // The nodes (with their children and fragments) leave their tracks and join scene track
    // trackIndex (negative: a new track "Object Track.1", made only when there is a timeline),
    // one after another, the first placed by afterNode: with afterSubtree after its whole
    // subtree (at the end without afterNode), without in front of it. keepHierarchy keeps the
    // nodes' parents. 0.
    int moveNodesToTrack(int trackIndex, const PtrArray<DAGNode*>& nodes, DAGNode* afterNode,
                         bool afterSubtree, bool keepHierarchy);
    // The document scene's objects from firstIndex on go on a new track (one each with
    // oneTrackEach). 0.
    int addTrackForNewObjects(int firstIndex, bool oneTrackEach);

    // ---------------------------------------------------------------- removing nodes and tracks,
    // keeping tracks in step with edited nodes (orvik_track_manager_removal.cpp,
    // orvik_track_manager_refresh.cpp)
    // The nodes, their children and fragments leave every track of the current scene. 0.
    int removeNodesFromTracks(const NameRefArray& nodes);
    // Whether the removal of the nodes may go on: asks (with ask) for each row, other than
    // skippedRow, whose track the removal would empty; false when the user refuses one.
    bool confirmTrackRemovals(int skippedRow, const NameRefArray& nodes, bool ask);
    // The object tracks (of the timeline's rows; none without a timeline) that the removal of
    // the nodes would leave with nothing but their node: those confirmTrackRemovals asks about.
    PtrArray<AnimTrack*> tracksEmptiedBy(const NameRefArray& nodes);
    // The tracks left without nodes go; false. Among: only those of the list are looked at
    // (null: every track), so that a deletion takes the tracks it emptied and no other.
    bool removeEmptyTracks(bool force);
    bool removeEmptyTracksAmong(const PtrArray<AnimTrack*>* among, bool force);
    // The row's track (null: every selected row's) deleted, with a question when ask. 0.
    int deleteTracks(AnimTrack* row, bool force, bool ask);
    // Every segment of the row's track (null: of every track) marked changed and recomputed. 0.
    int recomputeTracks(AnimTrack* row);
    // Every segment of every track follows the node's changed transform (previous: the transform
    // the segments were made with).
    void updateNodeInSegments(DAGNode* node, const Transform& previous);
    // The positions of the block's character objects in its track refreshed, the track
    // recomputed.
    void recenterTextBlockObjects(class TextBlock* block);
    // The tracks of the listed objects brought up to date after the objects changed (their
    // fragments rebuilt, their tracks recomputed).
    void updateTracksForObjects(const PtrArray<Object*>& objects);
    // Whether the track may be converted to the current form (asks when it must be); false when
    // the user refuses.
    bool confirmTrackConversion(int trackIndex);
    // The segments of the row showing the track (null: of every row) converted from the older
    // format, the placements recorded into the poses under the marker, every track recomputed.
    // 0; nothing without a timeline.
    int convertTracks(AnimTrack* track);
    // (orvik_track_manager_load_conversion.cpp) What the post-load pass brings into today's
    // form, after every open:
    // The animation groups of every object track's segments become null objects named
    // "Updated " + the group node's name (one per name), standing just before the group's first
    // member in the object array, on the track, with the members as children; their caches
    // stand for the nulls. A per_track track whose segments hold different elements becomes
    // per_segment. Camera, light and warp tracks keep their groups. 0.
    int convertGroupsToNulls();
    // Every track without a track node gets one: the track is renamed with "_AnimTrack"
    // appended, a null of its old name (with its visible, solo and lock states) stands where its
    // first element stood and goes on it before that element. Then the track's top-level
    // elements (parent empty or the root) hang under its node. 0.
    int addMissingTrackNodes();
    // The start and tweak transforms that segments keep for text-block nulls become the
    // identity. 0.
    int resetTextBlockNullCaches();
    // Every track removed (removeAllTracks with deleteTracks) while the scene's selection is kept:
    // the selected members that still exist afterwards are selected again.
    void removeAllTracksKeepingSelection(bool deleteTracks);
    // The node's origin at the current frame in the track of its row: read into origin, or with
    // children the node's origin first moved to the centre of its contents and written back into
    // origin (the children become the node's elements). With recompute the row is recomputed and
    // that result returned; 0 when no row holds the node.
    int setNodeOriginInTrack(DAGNode* node, Vector3& origin, const NameRefArray* children,
                             bool recompute);
    // The questions these operations ask ("%s": the track's name).
    static constexpr const char* kTrackRemovalQuestion =
        "\rThis operation will remove the track:\r'%s'\r\rContinue?";
    static constexpr const char* kObjectTracksDeletionQuestion =
        "\rAre you sure you want to delete the selected tracks and the objects in them?";
    static constexpr const char* kCameraTrackDeletionQuestion =
        "\rAre you sure you want to delete this camera track?";
    static constexpr const char* kWarpTrackDeletionQuestion =
        "\rAre you sure you want to delete this warp track?";
    static constexpr const char* kTrackConversionQuestion =
        "\rThis operation requires track '%s' to be converted to the new animation format.\r"
        "Conversion may cause slight changes in position.";

    // The texts of the alerts recordTweaks gives.
    static constexpr const char* kCameraOffPoseAlert =
        "\rCamera positions can only be adjusted at Poses. Move the Time Marker over the Pose you "
        "want to change, then make adjustments.";
    static constexpr const char* kObjectOffPoseAlert =
        "\rObject positions can only be adjusted at Poses. Move the Time Marker over the Pose you "
        "want to change, then make adjustments.";

    // ---------------------------------------------------------------- segment editing commands
    // and segment-setting presets (orvik_track_manager_segments.cpp,
    // orvik_track_manager_presets.cpp)
    // The selected segments of every row deleted (refused, with an alert naming the track, when a
    // row's only selected segment is a transition), the rows repaired, emptied rows selected and
    // announced emptied (ChangeKind::trackEmptied: the timeline model gives them a pose again). 0.
    int deleteSelectedSegments();
    // Every row made a clean sequence of poses joined by transitions (gaps between poses filled
    // with a transition, stray transitions removed, every segment given the first segment's
    // fragmentation block); the current frame is restored without evaluating. True when anything
    // changed.
    bool normalizeTimelineRows();
    // recomputeParentMatrices of the row's track with the segment index; -1 for a null row.
    int recomputeRowParentMatrices(AnimTrack* row, int segmentIndex);
    // The node's element marked animated or not in the segments at the current frame (with Shift
    // held, in every segment of its track); with recompute the track is recomputed.
    void setNodeAnimated(DAGNode* node, bool animated, bool recompute);
    // A preset file of the kind read into the row's first selected segment (of the kind's
    // segment kind). 0 (also when nothing fits); -1 without a row, when the file cannot be
    // opened or when the stream read past damage in it; the stream's code when a command failed.
    // Nothing is applied unless the whole file was read cleanly.
    int applyFragmentationPresetFile(AnimTrack* row, const char* fileName, bool rebuild);
    int applyPosePresetFile(AnimTrack* row, const char* fileName);
    int applyPoseActionPresetFile(AnimTrack* row, const char* fileName);
    int applyTransitionPresetFile(AnimTrack* row, const char* fileName);
    int applyPathActionPresetFile(AnimTrack* row, const char* fileName);
    // The row's first selected segment (of the kind's segment kind) written as a preset file of
    // that name in the kind folder. -1 for a null row, else 0 whether or not a file was written.
    int savePosePresetFile(AnimTrack* row, const char* presetName);
    int savePoseActionPresetFile(AnimTrack* row, const char* presetName);
    int saveTransitionPresetFile(AnimTrack* row, const char* presetName);
    int savePathActionPresetFile(AnimTrack* row, const char* presetName);
    int saveFragmentationPresetFile(AnimTrack* row, const char* presetName);
    // The preset (or a whole category folder) deleted from disk, after asking when ask is set;
    // path, when given, is used instead of the kind folder and name. 0.
    int deletePreset(const char* kindFolder, const char* presetName, bool ask, const char* path);
    // The alert of deleteSelectedSegments ("%s": the track's display name).
    static constexpr const char* kTransitionOnlyDeletionAlert =
        "\rBefore deleting, you must select more than just a transition in track: %s";

  private:
    // normalizeTimelineRows' steps on one row; each true when it changed the row.
    bool fillPoseGaps(AnimTrack& row);
    bool repairRowSequence(AnimTrack& row);
    bool removeTrailingTransitions(AnimTrack& row);
    void fillGapAfter(AnimTrack& row, int poseIndex);
    // What the preset appliers do after applying (orvik_track_manager_presets.cpp).
    int reevaluateAfterPreset(AnimTrack& row, int segmentIndex);
    void finishPresetApplication();

  public:
    // The tracks of the current scene in order into out; returns out.
    static PtrArray<AnimTrack*>& collectSceneTracks(PtrArray<AnimTrack*>& out);
    // Every track of the current scene, then with withNodes the node each animates (where it
    // resolves): what undo records over all tracks. Returns out.
    static PtrArray<SceneMember*>& listTracksAndNodes(PtrArray<SceneMember*>& out, bool withNodes);

  private:
    // The pose of a track at the current frame for recordTweaks; null off a pose.
    static AnimTrackSegment* poseUnderMarker(const AnimTrack& track, int frame);
    bool isTrackConcerned(const AnimTrack& track, bool cameraEdits, bool objectEdits,
                          bool allElements, const PtrArray<DAGNode*>* nodes) const;

    bool rowsShown_ = false;
    bool simulationOn_ = true;
    bool frameClamp_ = true;
    TransformArray snapshot_{0, 10};
    double snapshotFrame_ = -1.0;
    bool snapshotChanged_ = true;
    // The tracks whose parent matrices are being recomputed (a ring of dependent tracks stops).
    PtrArray<AnimTrack*> recomputing_{0, 10};

    // ---------------------------------------------------------------- selection sync, track
    // duplication and reset, timeline rebuild (orvik_track_manager_sync.cpp,
    // orvik_track_manager_duplication.cpp, orvik_track_manager_rebuild.cpp)
  public:
    // The scene's selection carried to the timeline at the current frame: each selected node's
    // first row selected with its segment under the marker. 0.
    int syncSegmentSelection();
    // Every row's segment selection cleared (with flag: the rows' selection too),
    // then every segment of row index selected, or of every row (-1) selected with flag on and
    // left deselected with it off; the current mark stays while its segment stays selected. 0.
    int selectRows(int index, bool flag);
    // Every track's selected flag cleared; the segments of row (null: of every row) unselected
    // and unmarked. 0.
    int clearRowSelection(AnimTrack* row);
    // The scene's selection becomes the unlocked nodes of the selected rows at the current
    // frame, without object. 0.
    int selectNodesOfSelectedRows(DAGNode* object);
    // The unlocked nodes of the track at the current frame selected (the track's node only with
    // includeFirst), after the selection was emptied unless keepSelection. 0.
    int selectTrackElements(AnimTrack* track, bool keepSelection, bool includeFirst);

    // The selected object or warp track duplicated with its objects and segments, the copy
    // placed below it. 0; -1 without a timeline or with more than one track selected.
    int duplicateSelectedTrack();
    // Every segment of row (null: of every selected row) deleted. 0.
    int resetTracks(AnimTrack* row);
    // The selected run of segments of each row put in reverse order. 0; -1 (nothing changed)
    // when some row's run does not start and end with segments of one kind.
    int flipSelectedSegments();
    // Row index selected alone with its nodes; 0 for an index outside the rows.
    int selectRowAt(int index);

    // Every track of a freshly opened scene given its nodes as its row shows them, the scene's
    // objects ordered after the tracks. 0; -1 without a timeline.
    int rebuildTimeline();
    // The objects that stand on their own and no track holds go on one new track. 0.
    int addTracksForLooseObjects();
    // The object goes on scene track trackIndex after the scene's object indexB (none: after the
    // last object's subtree; both indices negative: without a reference node). 0.
    int moveObjectToTrack(DAGNode* object, int indexA, int trackIndex, int indexB,
                          bool afterSubtree);
    // The pose under the marker of every track takes its nodes' present placement. 0.
    int storeCurrentPlacementInPoses();
    // Each selected object's origin at the current frame moved to the centre of its bounds in
    // its track; every track recomputed and that result returned.
    int recenterSelectedObjects();
    // The node's group type written into its element records at the current frame.
    void updateGroupTypeInTrack(DAGNode* node);

    // The texts these operations show.
    static constexpr const char* kOneTrackAtATimeAlert =
        "You cannot duplicate more than one Track at a time.\rSelect a single Track and try again.";
    static constexpr const char* kDuplicableTracksAlert =
        "\rOnly Object Tracks and Warp Tracks may be duplicated.";
    static constexpr const char* kFlipRefusedAlert =
        "\rThe selected segments cannot be flipped.\r\rMake sure that the selection starts and "
        "ends with segments of the same type.";
};

// The simulation root of a node: the nearest object from it up through its object ancestors
// that stands on its own (object state flag 8: the flag cluster that owns a flag part), else the
// node itself.
DAGNode* findSimulationRoot(DAGNode* node);
