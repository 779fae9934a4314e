#pragma once
// AnimTrackSegment: the base of the two kinds of segment a track holds in frame order, the pose
// (a held arrangement) and the transition (the motion from one pose to the next). It keeps what
// both share: the frame range, the node that is the parent of the track's node while the segment
// is in force (with a matrix and a flag), a free description, the version of the animation data,
// the fragmentation settings in force, the segment's groups and one element cache per animated
// element. It writes the shared part of the segment's block, reads the shared keywords, copies
// segments (within a scene and across scenes), reports itself as text and records the motion
// paths the preview draws.
//
// The shared lines: animVersion "5.0", frameStart and frameEnd (whole numbers; the last frame is
// frameStart + duration - 1), parentNode "<name>" 1/0, parentMatrix (four rows), description,
// then the FragmentationParams block, one AnimGroup block per group and one AnimElementCache
// block per element cache. A subclass writes these first (writeCommands here), then its own
// lines; it registers the shared keywords (registerSharedKeywords) and hands "begin" lines of
// the shared child blocks to readSharedChildBlock.
//
// Versions: a block newer than 5.5 is refused with a message and fails the load. The minor
// version is read to the nearest tenth (a "5.6" read as 5.5999... is still 5.6).
//
// needsUpdate marks a segment whose run-time state must be rebuilt from its settings: reading
// frameStart or frameEnd, every child block read and the editing commands set it.

#include <cstdint>
#include <string>

#include "core/arrays.h"

#include "animation/anim_element_cache.h"
#include "animation/anim_group.h"
#include "animation/anim_version.h"
#include "animation/fragmentation_params.h"
#include "core/command_enabler.h"
#include "core/matrix4.h"
#include "core/name_ref.h"
#include "core/object_serial.h"
#include "core/ptr_array.h"

class AFile;
class CommandIO;
class DAGNode;
class Scene;
class WarpInstance;

class AnimTrackSegment : public CommandEnabler {
  public:
    static constexpr int kVersionMajor = 5;
    static constexpr int kVersionMinor = 0;
    static constexpr int kDescriptionSize = 256;
    // The message shown when a block is newer than this program reads.
    static constexpr const char* kIncompatibleMessage = kAnimIncompatibleMessage;
    // Frame-elements above which motion-path recording shows the busy cursor and polls Escape.
    static constexpr int kLongRun = 2000;

    // A segment of the scene for a track of the given type (0 object, 1 camera, 2 light, 3
    // warp); frameStart and duration are set by the creator.
    AnimTrackSegment(Scene* scene, int trackType);
    // Deletes the groups and the element caches.
    ~AnimTrackSegment() override;
    AnimTrackSegment(const AnimTrackSegment&) = delete;
    AnimTrackSegment& operator=(const AnimTrackSegment&) = delete;

    int writeCommands(CommandIO& io) override;
    const char* getClassName() override { return "AnimTrackSegment"; }
    // The segment's number among every object numbered in this run (core/object_serial.h): a
    // timeline bar knows its segment by its address and this number.
    uint64_t getSerial() const { return serial_.value(); }

    // ---------------------------------------------------------------- what the kinds answer
    virtual bool isTransition() const = 0;
    // The pose's warp, or the transition's first warp; null when none.
    virtual WarpInstance* getAttachedBlock() = 0;
    // A pose takes a copy of the warp (making its own when it has none); a transition nothing.
    virtual void ensureWarp(const WarpInstance& warp) = 0;
    // True when some element cache carries a hand adjustment; the base has none.
    virtual bool hasTweaks() const { return false; }
    // Moves every element node to the segment's arrangement at the time (a frame, fractions for
    // motion blur); startOnly puts the start transforms, withTweak lays the tweaks on. 0.
    virtual int evaluateAt(double time, bool startOnly, bool withTweak) = 0;
    // Rebuilds the segment's run-time state (a pose's arrangement, a transition's paths and
    // launch windows) from its settings and its neighbours, when it is marked changed, and
    // clears the mark. segments is the owning track's list and index the segment's place in it;
    // flag is not used by either kind. 0; -1 when a transition has no pose on one side.
    virtual int applyToScene(const PtrArray<AnimTrackSegment*>& segments, int index, int flag) = 0;
    // Records transforms the user gave the nodes by hand at the frame: a pose stores them as its
    // elements' starts or, with asTweaks, as tweaks over its own result; transforms (one per
    // node) may be null, the nodes' own transforms are then taken. The base records nothing. 0.
    virtual int recordTransforms(int frame, const PtrArray<DAGNode*>& nodes,
                                 const TransformArray* transforms, bool asTweaks);
    // Becomes a copy of a segment of the same kind (mode: how a pose copies, same scene or
    // another) and is marked changed. 0; -1 for a source of the other kind.
    virtual int setupFrom(int mode, const AnimTrackSegment& source) = 0;
    // Takes the settings, groups and elements of a segment of the same kind, keeping its own
    // frames; not selected, marked changed. 0; -1 for a source of the other kind.
    virtual int rebuildElementCaches(const AnimTrackSegment& source) = 0;

    // ---------------------------------------------------------------- settings
    // Version 5.0, no description, not marked, no parent (zero matrix, flag on), empty lists
    // (their records are not deleted: for a segment whose lists are empty).
    void reset();
    Scene* getScene() const { return scene_; }
    int getTrackType() const { return trackType_; }
    bool getNeedsUpdate() const { return needsUpdate_; }
    void setNeedsUpdate(bool on) { needsUpdate_ = on; }
    int getFrameStart() const { return frameStart_; }
    void setFrameStart(int frame) { frameStart_ = frame; }
    int getDuration() const { return duration_; }
    void setDuration(int frames) { duration_ = frames; }
    // The last frame: frameStart + duration - 1.
    int getFrameEnd() const;
    const char* getDescription() const { return description_; }
    // At most 255 characters; each character that is not printable becomes '_' and each double
    // quote a single quote, so the text can always be written between double quotes.
    void setDescription(const char* text);
    const NameRef& getParentNode() const { return parentNode_; }
    const Matrix4& getParentMatrix() const { return parentMatrix_; }
    bool getParentFlag() const { return parentFlag_; }
    // The parent becomes the name the handle names (in this scene's table; empty for null).
    void setParent(const NameRef* parent, const Matrix4& matrix, bool flag);
    void copyParentFrom(const AnimTrackSegment& other);
    int getVersionMajor() const { return versionMajor_; }
    int getVersionMinor() const { return versionMinor_; }
    // The version of the data; a track's reader sets 3.0 before the block, so that a block
    // without an "animVersion" line reads as the oldest data.
    void setVersion(int major, int minor) {
        versionMajor_ = major;
        versionMinor_ = minor;
    }
    bool isSelected() const { return selected_; }
    void setSelected(bool on) { selected_ = on; }
    bool isCurrent() const { return current_; }
    void setCurrent(bool on) { current_ = on; }
    FragmentationParams& getFragmentationParams() { return fragmentationParams_; }
    const FragmentationParams& getFragmentationParams() const { return fragmentationParams_; }

    // ---------------------------------------------------------------- groups and caches
    PtrArray<AnimGroup*>& getGroups() { return groups_; }
    const PtrArray<AnimGroup*>& getGroups() const { return groups_; }
    PtrArray<AnimElementCache*>& getElementCaches() { return elementCaches_; }
    // Whether the other segment's elements move the same nodes, in the same order.
    bool movesSameNodesAs(const AnimTrackSegment& other) const;
    // Each element takes the state of the other's at its index (movesSameNodesAs first).
    void copyElementStatesFrom(const AnimTrackSegment& other);
    const PtrArray<AnimElementCache*>& getElementCaches() const { return elementCaches_; }
    // A new group of the name ("__grp" for none), soft, appended.
    AnimGroup* addGroup(const char* name = nullptr);
    // A new element cache of the segment's scene and version, appended.
    AnimElementCache* addElementCache();
    // The group whose node is node; null.
    AnimGroup* findGroupOfNode(const DAGNode* node) const;
    // The element cache whose object is node; null.
    AnimElementCache* findCacheOfObject(const DAGNode* node) const;
    // Makes the group node of every group whose node does not resolve.
    void ensureGroupNodes();
    // out becomes the names of the groups' nodes, in order.
    void collectGroupNames(AStringArray& out) const;
    // Sets isInherited on the cache and, through its group, on the caches of the group's
    // members, and so on down.
    void setIsInheritedRecursive(AnimElementCache& cache, bool value);

    // ---------------------------------------------------------------- the element list
    // (segment_element_caches.cpp). Elements are compared by the members their object handles
    // resolve to; lookups answer null (the index out-pointer left alone) when nothing is found.

    // The first group of which node is a member / whose group node is node.
    static AnimGroup* findGroupContaining(const PtrArray<AnimGroup*>& groups, const DAGNode* node,
                                          int* index = nullptr);
    static AnimGroup* findGroupByNode(const PtrArray<AnimGroup*>& groups, const DAGNode* node,
                                      int* index = nullptr);
    // The cache whose group handle / object handle resolves to node.
    static AnimElementCache* findCacheByGroup(const PtrArray<AnimElementCache*>& caches,
                                              const DAGNode* node, int* index = nullptr);
    static AnimElementCache* findCacheByObject(const PtrArray<AnimElementCache*>& caches,
                                               const DAGNode* node, int* index = nullptr);

    // The parent of cache index; -1 for an index outside the list.
    virtual int setElementParent(int index, DAGNode* node);
    // The list follows the other's element for element: caches of elements the other lacks are
    // deleted, the rest reordered, missing ones made from the other's; each takes the other's
    // parent.
    virtual void matchElementCaches(const AnimTrackSegment& other);
    // The caches become new ones for the nodes (object or camera nodes).
    virtual int setObjectElements(const PtrArray<DAGNode*>& nodes);
    virtual int setCameraElements(const PtrArray<DAGNode*>& nodes);
    // Fill list (emptied first when nodes is not; the records go with it when it is the
    // segment's own list) with one new cache per node: its object (or camera), its parent, its
    // current transform as start.
    int makeObjectCaches(const PtrArray<DAGNode*>& nodes, PtrArray<AnimElementCache*>& list);
    int makeCameraCaches(const PtrArray<DAGNode*>& nodes, PtrArray<AnimElementCache*>& list);
    // The lists become copies of the other's (handles resolved to members; no tweaks or camera
    // views), and the general form from any source lists into any target lists (the records of
    // the segment's own lists are deleted first).
    void copyElementsFrom(const AnimTrackSegment& other);
    void copyElementLists(const PtrArray<AnimElementCache*>& sourceCaches,
                          const PtrArray<AnimGroup*>& sourceGroups,
                          PtrArray<AnimElementCache*>& targetCaches,
                          PtrArray<AnimGroup*>& targetGroups);
    // An element for node near anchor's (after its whole subtree with after); the index of the
    // element, or of the one node already had.
    int addElement(DAGNode* node, DAGNode* anchor, bool after, bool copyTweak);
    // Takes cache from out and inserts it at to (counted in the shortened list).
    void moveElementCache(int from, int to);
    // The element of node moves to to (appended when to is past the end).
    void moveElementOfNode(DAGNode* node, int to);
    // Drops the nodes from the groups (keeping their parents) and deletes their elements; an
    // element whose parent was one of them takes that node's own parent.
    void removeElements(const PtrArray<DAGNode*>& nodes);
    // The elements of node's children are replaced by fresh ones right after node's element.
    void expandElement(DAGNode* node);
    // Puts every element object under its recorded parent (the root when it has none).
    void applyElementParents(const PtrArray<AnimElementCache*>& caches);
    // out becomes the list less the caches whose elements are not top-level elements (their pose
    // transforms emptied); returns out.
    PtrArray<AnimElementCache*>& getTopLevelCaches(PtrArray<AnimElementCache*>& out);
    void clearElementWarps();
    void setAllInherited();
    void setElementAnimated(DAGNode* node, bool flag);
    // The element of node takes the object's group type.
    void setElementGroupType(DAGNode* node);
    // In every segment, the element of node animates by fragment when the object animates its
    // fragments, else by object.
    static void setAnimateFragmentsForNode(DAGNode* node,
                                           const PtrArray<AnimTrackSegment*>& segments);
    // The start origin of node's element becomes origin; the elements of children take node as
    // parent. 0.
    int setElementOriginAndChildren(DAGNode* node, const Vector3& origin,
                                    const NameRefArray& children);
    // The start transform of node's element becomes the node's transform. 0.
    int setElementStartFromNode(DAGNode* node);
    // Every element starts at its object's transform, without tweak.
    void adoptNodeTransforms();
    // Evaluated at the first frame, then every element node put at its start transform.
    void applyStartTransforms();
    // Every tweak becomes the identity; the caches take version 5.0.
    void resetTweaks();
    // Data before version 4: the start origins of extruded objects lose their whole z into the
    // translate; the segment takes version 5.0.
    void convertOldOrigins();
    void markElementNodesInUse();
    // out becomes the element objects that have fragments and animate them; returns out.
    PtrArray<DAGNode*>& collectFragmentAnimatedObjects(PtrArray<DAGNode*>& out) const;
    // Where node goes when nodes move to a new track (see the source); parent receives its parent.
    DAGNode* resolveElementAndParent(DAGNode* node, DAGNode*& parent, bool useFirst) const;
    // The settings of a preset's elements laid onto this segment's top-level elements, keeping
    // their animate-by, start transforms and tweak origins.
    void applyPresetSegment(const AnimTrackSegment& preset);
    // out becomes the nodes in the order the preset's elements name them by index ("0", "1"...),
    // then the others in index order.
    void matchPresetNodes(int count, PtrArray<DAGNode*>& out, const PtrArray<DAGNode*>& nodes) const;
    // The centre of the nodes in the frame of the first node's top-level ancestor; with
    // matricesB, both arrays receive each node's matrix in that frame (several nodes only).
    Vector3 computeCenter(Scene* scene, const PtrArray<DAGNode*>& nodes, Matrix4Array* matricesA,
                          Matrix4Array* matricesB) const;

    // ---------------------------------------------------------------- grouping
    // (element_grouping.cpp). Text animated by block, paragraph, line or word gets a null per
    // unit under its text-block null, standing as an element of every segment of the track;
    // chosen nodes are gathered into groups that move as one element.

    // The text block's animate-by unit reaches textNull's element in every segment; with rebuild
    // the unit nulls are made anew (the first segment makes them, the others copy its elements)
    // and the former ones deleted. Nothing unless textNull stands for a text block.
    static void applyTextAnimateBy(DAGNode* textNull, const PtrArray<AnimTrackSegment*>& segments,
                                   bool rebuild);
    // The decomposition of one segment: the former unit nulls are dissolved (and, in the first
    // segment, listed in nullsToDelete), then one unit null and element per unit is made (first)
    // or copied from unitCaches, which the first segment fills.
    void buildTextUnitGroups(DAGNode* textNull, PtrArray<AnimElementCache*>& unitCaches,
                             PtrArray<DAGNode*>& nullsToDelete, bool first);
    // Makes the group of that name from the nodes (object nodes, and the object children of
    // group nodes), hard or soft, with an element of its own; an existing group is placed anew; a
    // lone group node is retyped.
    void groupNodes(Scene* scene, const char* name, const PtrArray<DAGNode*>& nodes, bool hard);
    // Every group node placed at its members' centre again, and every start recaptured.
    void replaceGroupNodes();
    // The elements of the nodes start from the nodes' transforms as they stand.
    void recaptureStarts(const PtrArray<DAGNode*>& nodes);
    // The groups of the group nodes are placed at their members' centres and their elements
    // start there.
    void recenterGroups(const PtrArray<DAGNode*>& groupNodes);
    // The nodes leave every group and join the group of groupNode.
    void addNodesToGroup(DAGNode* groupNode, const PtrArray<DAGNode*>& nodes);
    // The groups follow those of the previous segment for the inheriting elements; true when
    // anything changed.
    bool inheritGroupsFrom(const AnimTrackSegment& previous);
    // Whether a member of the group has an inheriting element here that no group of this
    // segment holds.
    bool hasInheritedUngroupedMembers(const AnimGroup& group) const;
    // This segment's group of the same node, and its element, are deleted.
    void removeGroupWithCache(const AnimGroup* group);
    // Groups without members from segment from on are removed there; a group node no segment
    // names any more is deleted from the scene (this is segments[from]).
    void removeEmptyGroups(const PtrArray<AnimTrackSegment*>& segments, int from);
    // The group nodes of the first groups holding the nodes / the members of the groups of the
    // group nodes, each appended once.
    void collectGroupsOfNodes(PtrArray<DAGNode*>& out, const PtrArray<DAGNode*>& nodes) const;
    void collectMembersOfGroups(const PtrArray<DAGNode*>& groupNodes,
                                PtrArray<DAGNode*>& out) const;

    // ---------------------------------------------------------------- copies
    // Copies a just-made segment from another (scene, marks, frames, parent, fragmentation,
    // description, groups and caches re-entered in this scene); trackType and the version stay.
    AnimTrackSegment& assign(const AnimTrackSegment& other);
    // After a track was copied from another scene under new names: description, parent and
    // fragmentation from the source, then the groups and caches re-pointed (old node i became
    // new node i, the node of old group k is now named newGroupNames[k]), and the source's warp
    // copied when both segments carry one.
    void copyFromOtherScene(const DAGNode* sourceTrackNode, const DAGNode* targetTrackNode,
                            AnimTrackSegment& source, const PtrArray<DAGNode*>& oldNodes,
                            const PtrArray<DAGNode*>& newNodes,
                            const PtrArray<AnimGroup*>& oldGroups,
                            const NameRefArray& newGroupNames);

    // ---------------------------------------------------------------- reports and paths
    // The plain-text report of the segment and its elements (elements without an object left
    // out), into the text or the file.
    void dump(std::string& out) const;
    void dump(AFile& file) const;
    // Records one motion-path point per flagged element at the frame (the element node's origin
    // in the world); at the first frame without keepPaths the paths flagged in clearFlags are
    // emptied first. A long run shows the busy cursor and can be cancelled with Escape, which
    // empties every path and returns false. The flag lists hold one entry per element cache;
    // missing entries count as not set.
    bool recordMotionPaths(int frame, const PtrArray<uint8_t>& recordFlags,
                           const PtrArray<uint8_t>& clearFlags, bool keepPaths);
    void clearMotionPaths();
    // True without element caches, else when cache index has a motion-path point (false for an
    // index outside the list).
    bool hasMotionPath(int index) const;

    // ---------------------------------------------------------------- keywords
    // Registers the shared keywords (animVersion, frameStart, frameEnd, parentNode,
    // parentMatrix, description, end) in a subclass's table, with its "begin" handler, whose place
    // in the written list writes the shared child blocks (writeBegin, when given, writes them with
    // writeChildBlocks and the subclass's blocks that come before its keywords); the subclass's own
    // written keywords follow them.
    template <typename Segment>
    static void registerSharedKeywords(
        CommandTable* table, int (*readBegin)(CommandIO&, Segment&),
        int (*writeBegin)(CommandIO&, Segment&, const char*) = &writeSharedChildBlocks<Segment>) {
        registerSharedLines(table);
        registerCommand(table, "begin", readBegin, writeBegin);
    }
    // For a subclass's "begin" handler: when className is one of the shared child blocks
    // (FragmentationParams, AnimGroup, AnimElementCache) the record is made or taken, pushed as
    // the stream's target, needsUpdate set, and the push's result returned (0); otherwise 1
    // (not a shared block; nothing done).
    int readSharedChildBlock(CommandIO& io, const char* className);

    static int readAnimVersion(CommandIO& io, AnimTrackSegment& segment);
    static int readFrameStart(CommandIO& io, AnimTrackSegment& segment);
    static int readFrameEnd(CommandIO& io, AnimTrackSegment& segment);
    static int readParentNode(CommandIO& io, AnimTrackSegment& segment);
    static int readParentMatrix(CommandIO& io, AnimTrackSegment& segment);
    static int readDescription(CommandIO& io, AnimTrackSegment& segment);

    // The FragmentationParams block, one block per group and one per element cache.
    int writeChildBlocks(CommandIO& io);

    // The default writer of registerSharedKeywords: the shared child blocks. Public because the
    // default argument naming it is instantiated where a subclass registers its keywords.
    template <typename Segment>
    static int writeSharedChildBlocks(CommandIO& io, Segment& segment, const char*) {
        return static_cast<AnimTrackSegment&>(segment).writeChildBlocks(io);
    }

  private:
    static void registerSharedLines(CommandTable* table);

    ObjectSerial serial_;

    // A new cache of the segment's scene and version for an object node: its start transform,
    // animated, inheriting, and the text block's animate-by for a text-block null.
    AnimElementCache* makeNodeCache(DAGNode* node);

  protected:
    bool needsUpdate_ = false;
    Scene* scene_;
    int32_t frameStart_ = 0;
    int32_t duration_ = 1;
    int32_t trackType_;
    char description_[kDescriptionSize] = {};
    NameRef parentNode_;
    Matrix4 parentMatrix_;
    bool parentFlag_ = true;
    FragmentationParams fragmentationParams_;
    PtrArray<AnimGroup*> groups_{0, 10};
    PtrArray<AnimElementCache*> elementCaches_{0, 10};
    bool selected_ = false;
    bool current_ = false;
    int32_t versionMajor_ = kVersionMajor;
    int32_t versionMinor_ = kVersionMinor;
};
