#pragma once
// AnimTrack: the scene member (type 12) that animates one node of the scene over time. It owns
// its segments, poses and transitions in frame order, names the node it belongs to (trackNode, a
// null object the track manager makes for it) and the element nodes its segments move, keeps the
// track's display states (visibility, solo, lock) and kind (object, camera, light, warp), whether
// its elements are one list for the whole track or chosen per segment, and a warp track's own
// warp with the run-time warp values that go-to-time keeps on it.
//
// Segment list: a segment covers the whole frames frameStart .. frameStart + duration - 1; the
// list stays in ascending frameStart order, gaps are allowed, and every lookup takes the first
// segment in list order that covers a frame. insertSegment clips a new segment at the next one
// and splits or shortens a segment that the new range falls into; what is left of a segment
// after the new range keeps the segment's former last frame, and a range that is exactly an
// existing segment gives a new segment of duration 0 placed before it, which the row code
// removes. A range that starts inside a segment and reaches past it is clipped away to an empty
// segment, never to a negative length.
//
// Block "AnimTrack": name, trackType, vis, solo, lock, animType (each by its name, nothing for a
// value without one), trackNode, one associatedObject line per element, then one "AnimPose" or
// "AnimTransition" block per segment. The stored vis, solo and lock values are written, not the
// node's flags; cameras, the warp and the run-time warp fields are not written. Reading a segment
// block without "animVersion" leaves it at version 3.0. The node effects of vis, solo and lock
// apply only once trackNode resolves, so the writer's order sets the stored values alone.
//
// Evaluation and element lists (anim_track_evaluation.cpp, anim_track_elements.cpp): the
// "segments in force" at a time are, for a per_segment track, the one segment at the time
// (looked up backward, else the first); for a per_track track every segment. The "elements at a
// time" are collectElements (time).

#include <cstdint>
#include <memory>

#include "core/bounds3d.h"
#include "core/matrix4.h"
#include "core/name_ref.h"
#include "core/object_serial.h"
#include "core/ptr_array.h"
#include "core/scene_member.h"
#include "core/transform.h"
#include "core/vectors.h"

class AnimPose;
class AnimTrackSegment;
class CommandIO;
class DAGNode;
class FragmentationParams;
class WarpInstance;

class AnimTrack : public SceneMember {
  public:
    static constexpr const char* kClassName = "AnimTrack";
    // What rename appends to the track's own name when its node takes the new name.
    static constexpr const char* kNameSuffix = "_AnimTrack";

    enum TrackType : int32_t { kObjectTrack = 0, kCameraTrack = 1, kLightTrack = 2, kWarpTrack = 3 };
    enum AnimType : int32_t { kPerTrack = 1, kPerSegment = 2 };
    // The display states: vis 0 on, 1 off; solo 0 on, 1 off, 2 ghost; lock 0 on (locked), 1 off.
    enum State : int32_t { kStateOn = 0, kStateOff = 1, kStateGhost = 2 };
    // The kinds insertSegment makes.
    enum SegmentKind : int { kPoseKind = 0, kTransitionKind = 1 };

    // An empty track of the type: no node, no elements, no segments, visible, not soloed,
    // unlocked, per_track.
    AnimTrack(Scene* scene, const char* name, int trackType);
    // A track of another (or the same) scene rebuilt in scene under name: the states, the names
    // and lists re-entered by name in this scene, the segments copied, a warp of its own when the
    // source has one.
    AnimTrack(Scene* scene, const char* name, const AnimTrack& source);
    // The same for scene merging: the member part copied into the target under the copy mode.
    AnimTrack(Scene* target, const AnimTrack& source, int copyMode);
    // Deletes the warp; re-parents the members of the segments' groups under the root and deletes
    // the group nodes (one per distinct node, last gathered first); deletes the segments, last
    // first. While the scene itself is being torn down the scene deletes the group nodes.
    ~AnimTrack() override;
    // Replaces this track's contents by the other's (the own name stays): the other's warp copied
    // (this track's kept when the other has none), the states, the names re-entered in this scene
    // and every segment recreated.
    AnimTrack& operator=(const AnimTrack& other);

    // ---------------------------------------------------------------- member operations
    int writeCommands(CommandIO& io) override;
    CommandTable* getCommandTable() override { return classCommandTable<AnimTrack>(); }
    const char* getClassName() override { return kClassName; }
    int getMemberType() const override { return kMemberTypeTrack; }
    bool isEqual(const SceneMember&) override { return true; }
    // The track's mark; a per_segment track's segments also mark their element nodes.
    void markInUse() override;
    // The track's number among every object numbered in this run (core/object_serial.h): a
    // timeline row knows the track it shows by its address and this number, so that a track
    // made where a deleted one stood (an undo's) is not taken for it.
    uint64_t getSerial() const { return serial_.value(); }
    // The selection of the track and of its segments, and which segment is current: the
    // timeline's state, which copies carry and the keyword text leaves out.
    void appendUnwrittenState(std::string& out) const override;

    // ---------------------------------------------------------------- display states
    // Each setter stores the value and, when trackNode resolves, pushes it onto the node; each
    // getter prefers the node (its flags with ancestors).
    void setVisState(int value);
    int getVisState() const;
    void setSoloState(int value);
    int getSoloState() const;
    void setLockState(int value);
    int getLockState() const;
    // The stored values, as written.
    int getStoredVis() const { return vis_; }
    int getStoredSolo() const { return solo_; }
    int getStoredLock() const { return lock_; }

    // ---------------------------------------------------------------- names and simple fields
    int getTrackType() const { return trackType_; }
    void setTrackType(int type) { trackType_ = type; }
    int getAnimType() const { return animType_; }
    void setAnimType(int type) { animType_ = type; }
    bool isPerSegment() const { return animType_ == kPerSegment; }
    // The member trackNode resolves to, as a node; null.
    DAGNode* getTrackNode() const;
    const NameRef& getTrackNodeRef() const { return trackNode_; }
    // trackNode becomes the handle's name interned in this track's scene ("" for an empty one).
    void setTrackNode(const NameRef& name);
    void setTrackNode(const DAGNode* node);
    // The name of the node, else the track's own name.
    const char* getDisplayName() const;
    // With a node: the node takes the name and the track the name followed by kNameSuffix;
    // without one the track takes the name.
    void rename(const char* newName);
    const NameRefArray& getAssociatedObjects() const { return associatedObjects_; }
    const NameRefArray& getCameraNames() const { return cameras_; }
    // The track's own warp (owned), or null; setWarpInstance takes ownership.
    WarpInstance* getWarpInstance() const { return warpInstance_.get(); }
    void setWarpInstance(std::unique_ptr<WarpInstance> warp);
    bool isSelected() const { return selected_; }
    void setSelected(bool on) { selected_ = on; }
    // The first segment's version; 0 without segments.
    int getVersionMajor() const;
    int getVersionMinor() const;
    // The first segment's fragmentation switch; false without segments.
    bool isFragmentationEnabled() const;
    // Every segment takes a copy of the settings.
    void setFragmentationParams(const FragmentationParams& params);

    // Run-time values of a warp track, written by go-to-time; never written nor copied.
    Bounds3D& getWarpBounds() { return warpBounds_; }
    Transform& getWarpObjectTransform() { return warpObjectTransform_; }
    Matrix4Array& getElementWarpMatrices() { return elementWarpMatrices_; }

    // ---------------------------------------------------------------- the segment list
    int getSegmentCount() const { return segments_.count(); }
    // Segment i; null outside the list.
    AnimTrackSegment* getSegment(int i) const;
    const PtrArray<AnimTrackSegment*>& getSegments() const { return segments_; }
    int indexOfSegment(const AnimTrackSegment* segment) const;
    // The segment at a frame: the first segment when the frame is before it (whatever the rest
    // says); the first covering segment that is not exclude; stopped in a gap (or inside an
    // excluded segment) the next segment that is not exclude, or with searchBackward the nearest
    // earlier one that ends before the frame; past the end, backward only, the last one that is
    // not exclude and ends before the frame. outIndex (when given) receives its index or -1.
    AnimTrackSegment* findSegmentAtFrame(int frame, bool searchBackward, int* outIndex = nullptr,
                                         const AnimTrackSegment* exclude = nullptr) const;
    // The same for a time in frames (truncated toward zero; NaN gives frame 0).
    AnimTrackSegment* findSegmentAtTime(double time, bool searchBackward,
                                        int* outIndex = nullptr) const;
    // The first segment that covers the frame; null with index -1.
    AnimTrackSegment* getSegmentCovering(int frame, int* outIndex = nullptr) const;
    // The pose in force at a frame: null without segments; the first segment before it; the
    // last when nothing covers the frame; else the covering segment, or the one before it when
    // that is a transition.
    AnimTrackSegment* getPoseAtFrame(int frame) const;
    // A new pose or transition of this scene and track appended.
    void appendPose();
    void appendTransition();
    // Inserts a new segment (kind 0 pose, 1 transition) over the frames, as the file comment
    // says; its elements come from the neighbours or from the node lists. Returns its index;
    // outSplit and outSplitIndex receive the second half of a split segment (null and -1
    // otherwise). -1 for a kind other than 0 or 1.
    int insertSegment(const PtrArray<DAGNode*>& objects, const PtrArray<DAGNode*>& cameras,
                      int kind, int startFrame, int endFrame, AnimTrackSegment** outSplit = nullptr,
                      int* outSplitIndex = nullptr);
    // Deletes segment i and closes the gap; nothing for an index outside the list.
    void removeSegmentAt(int i);
    // Takes segment i out of the list without deleting it (the caller owns it); null outside.
    AnimTrackSegment* takeSegmentAt(int i);
    // Inserts an owned segment at index i (clamped into the list).
    void insertSegmentAt(AnimTrackSegment* segment, int i);

    // ---------------------------------------------------------------- evaluation
    // (anim_track_evaluation.cpp) Moves the track's nodes to the time: the segment at the time
    // (backward, else the first) evaluated with the elements under the track's node; a hidden or
    // missing node moves nothing. With parentPass only the node follows the segment's parent
    // node. 0.
    int evaluateAtTime(double time, bool startOnly, bool withTweak, bool parentPass);
    // -1 brings every segment up to date (poses, then transitions between up-to-date poses);
    // a valid index marks that one segment and applies it. 0.
    int updateSegments(int index);
    // The pivot of the elements at the time: their world box's centre, mean rotation and mean
    // scale, as a matrix into out; returns out.
    Matrix4& computeElementsPivot(Matrix4& out, double time);

    // ---------------------------------------------------------------- element lists
    // (anim_track_elements.cpp)
    // out becomes the nodes of associatedObjects (wholeTrack or per_track; null where a name
    // resolves to nothing), or for per_segment the nodes of the element caches of the segment at
    // the time (all segments for a negative time), each once. Returns out.
    PtrArray<DAGNode*>& collectElements(PtrArray<DAGNode*>& out, double time,
                                        bool wholeTrack = false) const;
    // True for the track's node (index -1) and for the elements at the time (their index).
    bool containsNode(const DAGNode* node, int* outIndex, double time) const;
    // The node's place among the elements at the time; -1 when absent or null.
    int indexOfElement(const DAGNode* node, double time) const;
    void setAssociatedObjects(const PtrArray<DAGNode*>& nodes);
    // Inserts the names not yet listed: after afterNode (or its listed subtree with
    // afterSubtree), in front of it without, appended without a listed afterNode.
    void addAssociatedObjects(const PtrArray<DAGNode*>& nodes, const DAGNode* afterNode,
                              bool afterSubtree);
    // The node's name goes to the front when the first entry is not it.
    void keepTrackNodeFirst();
    void removeAssociatedObjectAt(int i);
    void setCameras(const PtrArray<DAGNode*>& nodes);
    // out becomes the node of each camera name (null where none); returns out.
    PtrArray<DAGNode*>& getCameras(PtrArray<DAGNode*>& out) const;
    // The nodes leave every segment's groups and caches and the element list.
    void removeNodes(const PtrArray<DAGNode*>& nodes);
    // The group node's children follow it in the element list and in every segment.
    void expandGroupNode(DAGNode* groupNode);
    // The segments in force at the time into out; returns out.
    PtrArray<AnimTrackSegment*>& segmentsInForce(PtrArray<AnimTrackSegment*>& out,
                                                 double time) const;
    void setElementParentAtTime(int index, DAGNode* parent, double time);
    // The element's index at the time, or the last segment's result; the index when negative.
    int setElementParentForNode(DAGNode* node, DAGNode* parent, double time);
    // On the segment at the time (backward), or on every segment for a time of exactly -1.
    void setElementAnimatedAtTime(DAGNode* node, double time, bool flag);
    void setElementGroupTypeAtTime(DAGNode* node, double time);
    // The text block's animate-by mode reaches the segments in force; the element list follows
    // the first of them.
    void applyTextAnimateBy(DAGNode* node, double time, bool rebuild);
    void setAnimateFragmentsForNode(DAGNode* node, double time);
    // Every segment's caches follow those of the segment at the time; so does the element list.
    void matchSegmentsToSegmentAt(double time);
    // Re-centres an element's origin in the segments in force (with children: evaluated at each
    // segment's pose frame around it). 0.
    int setElementOrigin(DAGNode* object, Vector3& outOrigin, const NameRefArray* children,
                         double time);
    // Group changes propagate forward from the segment after index (from segment 1 for -1),
    // stopping at the first segment that does not change. 0.
    int inheritGroupsAfter(int index);
    void removeEmptyGroups();
    // The warp reaches the track's own warp, every pose, and every transition through its
    // application; the track must own a warp.
    void applyWarpInstance(const WarpInstance& warp, bool keepShared);
    bool hasPoseWithTweaks() const;
    // True when the track's node or one of its elements among the nodes has a tweak in some pose.
    bool hasTweaks(const PtrArray<DAGNode*>& nodes) const;
    // True (and every segment marked for update) when some segment's parent node is the other
    // track's node or one of its elements.
    bool dependsOnTrack(const AnimTrack& other);
    // Update flag 32 on every element over all times.
    void markElementsDirty() const;
    // The source's segments' settings with old nodes replaced by the new ones at the same
    // places; the groups are made anew in this scene.
    void copyFromOtherTrack(AnimTrack& source, const PtrArray<DAGNode*>& oldNodes,
                            const PtrArray<DAGNode*>& newNodes);

    // Keyword handlers.
    static int readBegin(CommandIO& io, AnimTrack& track);
    static int readTrackType(CommandIO& io, AnimTrack& track);
    static int readTrackNodeLine(CommandIO& io, AnimTrack& track);
    static int readAssociatedObject(CommandIO& io, AnimTrack& track);
    static int readStateWord(CommandIO& io, bool ghostAllowed);
    static int readVis(CommandIO& io, AnimTrack& track);
    static int readSolo(CommandIO& io, AnimTrack& track);
    static int readLock(CommandIO& io, AnimTrack& track);
    static int readAnimType(CommandIO& io, AnimTrack& track);

  private:
    void registerCommands();
    void initRunTime();
    // The track's node by name, announced when it is another.
    void setTrackNodeName(const char* name);
    // The fields of the other, as operator= copies them.
    void copyContents(const AnimTrack& other, bool copyWarp);
    void deleteSegments();
    // A new pose or transition of this scene and track (owned by the caller).
    AnimTrackSegment* makeSegment(bool transition) const;
    // Whole frame of a time: truncated toward zero, NaN and out-of-range values clamped.
    static int frameOf(double time);
    NameHashTable* nameTable() const;

    ObjectSerial serial_;
    NameRef trackNode_;
    NameRefArray associatedObjects_{0, 10};
    NameRefArray cameras_{0, 10};
    std::unique_ptr<WarpInstance> warpInstance_;
    PtrArray<AnimTrackSegment*> segments_{0, 10};
    int32_t trackType_ = kObjectTrack;
    bool selected_ = false;
    int32_t vis_ = kStateOn;
    int32_t solo_ = kStateOff;
    int32_t lock_ = kStateOff;
    int32_t animType_ = kPerTrack;
    Bounds3D warpBounds_;
    Transform warpObjectTransform_{"trs", "xyz"};
    Matrix4Array elementWarpMatrices_{0, 10};
};

// The track of a member, or null.
AnimTrack* asTrack(SceneMember* member);

// Registers "AnimTrack" with the scene's member factory.
void registerAnimTrackClass();
