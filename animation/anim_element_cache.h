#pragma once
// AnimElementCache: what a segment keeps for one element it animates (a whole object, a camera,
// or a group node standing for a text unit or a fragment group): the element's node and parent
// by interned name, its start transform and the hand adjustment ("tweak") laid over computed
// transforms, the view state of a camera element, the group, animate-by and fragment settings
// pushed onto the object when the segment is applied, and two run-time lists that are never
// saved (the transforms the pose computes and the motion-path points).
//
// The four handles (parent, group, object, camera) are names in the scene's name table: a
// handle "resolves" when a live member bears its name, so a deleted node simply stops resolving
// and a rename is followed.
//
// Block "AnimElementCache": isInherited and isAnimated ("true"/"false"), groupType (HARD, SOFT),
// animateBy (BLOCK ... CHARACTER), animateFragmentsBy (OBJECT, FRAGMENT; only for an object with
// fragments), group, object, camera and parent names (object and camera array indexes for the
// object, camera and parent in preset mode), the start and tweak transforms, the two camera
// views, tweakCameraCacheUsed and reverseArch. Reading: only the exact token "false" is false;
// unknown enumeration texts read as 0 (none); names that name no member are skipped, except in
// preset mode, where an unknown object becomes a placeholder null object and an unknown camera
// the scene's first camera. A written animateFragmentsBy is read back (kept by the reader), and
// a vector that cannot be read whole leaves the transform as it was.
//
// Versions: the owning segment's animation version selects conversions of older data: up to 3
// a start origin of an extruded object is moved by half its style's depth (and the object's own
// origin and translate are cleared); up to 4 the tweak origin is dropped; from 5 on applyTweak
// adds the tweak origin.

#include <cstdint>

#include "animation/animation_services.h"
#include "core/command_enabler.h"
#include "core/name_ref.h"
#include "core/ptr_array.h"
#include "core/transform.h"
#include "core/vectors.h"

class AnimGroup;
class AnimTrackSegment;
class CommandIO;
class DAGNode;
class Scene;
class SceneMember;

using Vector3Array = PtrArray<Vector3>;

class AnimElementCache : public CommandEnabler {
  public:
    static constexpr const char* kClassName = "AnimElementCache";

    enum GroupType : int32_t { kGroupNone = 0, kGroupHard = 1, kGroupSoft = 2 };
    enum AnimateBy : int32_t {
        kAnimateByNone = 0,
        kAnimateByBlock = 1,
        kAnimateByParagraph = 2,
        kAnimateByLine = 3,
        kAnimateByWord = 4,
        kAnimateByCharacter = 5,
    };
    enum AnimateFragmentsBy : int32_t { kFragmentsByObject = 1, kFragmentsByFragment = 2 };

    AnimElementCache(Scene* scene, int versionMajor, int versionMinor);
    // A copy in the same scene (the handles name the same entries).
    AnimElementCache(const AnimElementCache& other);
    // Same scene: versions and handles shared, the settings and the pose transforms copied.
    AnimElementCache& operator=(const AnimElementCache& other);
    ~AnimElementCache() override = default;

    int writeCommands(CommandIO& io) override;
    CommandTable* getCommandTable() override { return classCommandTable<AnimElementCache>(); }
    const char* getClassName() override { return kClassName; }

    // The other may belong to another scene: versions copied, the four names entered in this
    // scene's table by text, then the settings and the pose transforms.
    void assignFrom(const AnimElementCache& other);
    // The settings without the handles, versions or run-time lists.
    void copySettings(const AnimElementCache& other);

    // ---------------------------------------------------------------- handles
    // The handle names the member (empty for null).
    void setGroup(SceneMember* group);
    void setObject(SceneMember* object);
    void setCamera(SceneMember* camera);
    // The parent: the scene root when node is the element's own object; empty for null; else the
    // node, noting whether it is a text-block null. Returns that note.
    bool setParent(DAGNode* node);
    // The same for a caller that has just resolved the element's object (getObject()).
    bool setParent(DAGNode* node, const DAGNode* object);
    DAGNode* getObject() const;
    DAGNode* getCamera() const;
    DAGNode* getGroupNode() const;
    DAGNode* getParentNode() const;
    const NameRef& getObjectRef() const { return object_; }
    const NameRef& getCameraRef() const { return camera_; }
    const NameRef& getGroupRef() const { return group_; }
    const NameRef& getParentRef() const { return parent_; }
    bool getParentIsTextBlock() const { return parentIsTextBlock_; }
    // The node the element moves: its object, else its camera, else its group node; null.
    DAGNode* getElementNode() const;
    // False when the object does not resolve or is no Object; else Object::isTopLevelElement.
    bool isTopLevelElement(bool wholeObjects) const;

    // Re-points the handles after a track's elements were rebuilt on other nodes (oldNodes[i]
    // became newNodes[i], the node of oldGroups[k] is now named newGroupNames[k]); a parent that
    // was the old track node becomes the new track node. Either track node may be null.
    void remapReferences(const DAGNode* oldTrackNode, const DAGNode* newTrackNode,
                         const PtrArray<DAGNode*>& oldNodes, const PtrArray<DAGNode*>& newNodes,
                         const PtrArray<AnimGroup*>& oldGroups, const NameRefArray& newGroupNames);

    // ---------------------------------------------------------------- transforms
    // The transform of the element's node, or a shared identity when none resolves.
    Transform& getNodeTransform() const;
    const Transform& getStartTransform() const { return settings_.startTransform; }
    const Transform& getTweakTransform() const { return settings_.tweakTransform; }
    // Copies t and empties the pose transforms.
    void setStartTransform(const Transform& t);
    void setTweakTransform(const Transform& t) { settings_.tweakTransform = t; }
    void appendPoseTransform(const Transform& t) { poseTransforms_.append(t); }
    void clearPoseTransforms() { poseTransforms_.setCount(0); }
    // The first pose transform, or the start transform when there is none.
    const Transform& getFirstPoseTransform() const;
    // The last pose transform, or null.
    const Transform* getLastPoseTransform() const;
    // Pose transform i, or null outside.
    const Transform* getPoseTransform(int i) const;
    const TransformArray& getPoseTransforms() const { return poseTransforms_; }
    // The tweak laid on t (origin only from version 5), and taken off again (a tweak scale with
    // a component below 1e-5 in size leaves the scale alone); both return t.
    Transform& applyTweak(Transform& t) const;
    Transform& removeTweak(Transform& t) const;
    // The state of the element's node as vectors: a camera's eye, target, (distance, 0, 0),
    // (tumble left-right, 0, 0), (tumble up-down, 0, 0), (roll, 0, 0); an object's origin,
    // translate, rotate and scale. applyState puts such a list back (too few vectors: nothing).
    void captureState(Vector3Array& out) const;
    void applyState(const Vector3Array& in) const;
    // The node transform's origin becomes the other's start origin.
    void copyStartOriginToNode(const AnimElementCache& other) const;

    // ---------------------------------------------------------------- settings on the scene
    // Pushes the settings onto the element's object (animate-by on a text block, else the
    // fragment mode and group type; the animated flag) and returns the transform the segment
    // applies: the start transform for a negative index or no pose transforms, else pose
    // transform min(index, count - 1).
    const Transform& applyToNode(int index) const;
    // The transform applyToNode returns, without pushing the settings.
    const Transform& segmentTransform(int index) const;
    // The object's animate-fragments flag on for FRAGMENT, off otherwise.
    void applyFragmentMode() const;

    bool getIsInherited() const { return settings_.isInherited; }
    void setIsInherited(bool on) { settings_.isInherited = on; }
    bool getIsAnimated() const { return settings_.isAnimated; }
    void setIsAnimated(bool on) { settings_.isAnimated = on; }
    // Copies isAnimated; true when it changed.
    bool takeIsAnimated(const AnimElementCache& other);
    int getGroupType() const { return settings_.groupType; }
    void setGroupType(int type) { settings_.groupType = type; }
    int getAnimateBy() const { return settings_.animateBy; }
    void setAnimateBy(int unit) { settings_.animateBy = unit; }
    int getAnimateFragmentsBy() const { return settings_.animateFragmentsBy; }
    void setAnimateFragmentsBy(int mode) { settings_.animateFragmentsBy = mode; }
    bool getReverseArch() const { return settings_.reverseArch; }
    void setReverseArch(bool on) { settings_.reverseArch = on; }
    const CameraView& getCameraCache() const { return settings_.cameraCache; }
    void setCameraCache(const CameraView& view) { settings_.cameraCache = view; }
    const CameraView& getTweakCameraCache() const { return settings_.tweakCameraCache; }
    void setTweakCameraCache(const CameraView& view) { settings_.tweakCameraCache = view; }
    bool getTweakCameraCacheUsed() const { return settings_.tweakCameraCacheUsed; }
    void setTweakCameraCacheUsed(bool on) { settings_.tweakCameraCacheUsed = on; }
    int getVersionMajor() const { return versionMajor_; }
    int getVersionMinor() const { return versionMinor_; }
    void setVersion(int major, int minor) {
        versionMajor_ = major;
        versionMinor_ = minor;
    }
    Scene* getScene() const { return scene_; }

    // ---------------------------------------------------------------- motion path
    const Vector3& appendMotionPathPoint(const Vector3& p);
    const Vector3* getMotionPathPoint(int i) const;
    void clearMotionPath() { motionPathPoints_.setCount(0); }
    const Vector3Array& getMotionPathPoints() const { return motionPathPoints_; }

    // Keyword handlers with a state of their own.
    static int readStartOrigin(CommandIO& io, AnimElementCache& cache);
    static int readTweakOrigin(CommandIO& io, AnimElementCache& cache);
    static int readObject(CommandIO& io, AnimElementCache& cache);
    static int readCamera(CommandIO& io, AnimElementCache& cache);
    static int readGroup(CommandIO& io, AnimElementCache& cache);
    static int readParent(CommandIO& io, AnimElementCache& cache);

  private:
    friend struct ElementCacheKeywords;

    // The stored settings, each declared once with its default: copied from this one list
    // (copySettings).
    // The flags and units every frame pushes onto the element's object come first, in one cache
    // line with the handles before them.
    struct ElementSettings {
        bool isInherited = true;
        bool isAnimated = true;
        bool tweakCameraCacheUsed = false;
        bool reverseArch = false;
        int32_t groupType = kGroupNone;
        int32_t animateBy = kAnimateByNone;
        int32_t animateFragmentsBy = kFragmentsByFragment;
        Transform startTransform;
        CameraView cameraCache;
        CameraView tweakCameraCache;
        Transform tweakTransform;
    };

    static void registerKeywordsOnce();

    // The handles a list that follows another list reads (object, parent) come first, beside the
    // vtable: matching long lists reads the records' first line and little more.
    Scene* scene_;
    NameRef object_;
    NameRef parent_;
    bool parentIsTextBlock_ = false;
    int32_t versionMajor_;
    int32_t versionMinor_;
    NameRef group_;
    NameRef camera_;
    ElementSettings settings_;
    TransformArray poseTransforms_;
    Vector3Array motionPathPoints_;
};

// a's origin, translate and rotate less b's; a's scale divided by b's when every component of
// b's scale is at least 1e-5 in size (else unchanged). Returns a.
Transform& subtractTransform(Transform& a, const Transform& b);
