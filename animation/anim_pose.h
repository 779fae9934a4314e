#pragma once
// AnimPose: the segment of a track that holds its elements in one arrangement: each element's
// captured start transform, the hand adjustment (tweak) laid over it, the layout settings that
// arrange the elements, a procedural path action over a window of the pose, and a visibility
// ramp; or, for a warp track's poses, the warp's settings.
//
// Block "AnimPose": the segment's shared lines and child blocks (anim_track_segment.h); then the
// WarpInstance block when the pose carries a warp, and nothing more; otherwise "startCenter x y
// z", "startBounds xmin ymin zmin  xmax ymax zmax" and the AnimPoseSettings, AnimPathAction and
// AnimVis blocks. Reading also takes the older "animateTextBy" line (discarded); a child block of
// any other class, or an "end" naming another class, fails the block.
//
// Evaluation: evaluateAt puts every element node at the pose's arrangement at a time: the start
// (or the arranged) transform, the path action's motion within its window, the tweak, and the
// visibility ramp on the element's objects.

#include <memory>

#include "animation/anim_path_action.h"
#include "animation/anim_pose_settings.h"
#include "animation/anim_track_segment.h"
#include "animation/anim_vis.h"
#include "core/bounds3d.h"
#include "core/vectors.h"
#include "objects/warps/warp_instance.h"

// The nodes an element's handles name, looked up once for a whole evaluation.
struct PoseElementNodes;

class AnimPose : public AnimTrackSegment {
  public:
    static constexpr const char* kClassName = "AnimPose";

    // A pose of the scene for a track of the type (0 object, 1 camera, 2 light, 3 warp); the
    // creator sets its frames.
    explicit AnimPose(Scene* scene, int trackType = 0);
    ~AnimPose() override;

    int writeCommands(CommandIO& io) override;
    CommandTable* getCommandTable() override { return classCommandTable<AnimPose>(); }
    const char* getClassName() override { return kClassName; }

    bool isTransition() const override { return false; }
    WarpInstance* getAttachedBlock() override { return warp_.get(); }
    // Makes the pose's warp when it has none and copies every setting of the given one.
    void ensureWarp(const WarpInstance& warp) override;
    // True when some element's tweak is not the identity (beyond 1e-5 in any element).
    bool hasTweaks() const override;
    int evaluateAt(double time, bool startOnly, bool withTweak) override;
    // When marked changed: every element back at its start, the animated elements shuffled by
    // the settings, laid out (arrangeElements), each arranged element's result kept as its pose
    // transform and shown with its tweak; the mark cleared. A camera pose keeps its camera's
    // transform. The arguments are not used. 0 (anim_pose_application.cpp).
    int applyToScene(const PtrArray<AnimTrackSegment*>& segments, int index, int flag) override;
    // The nodes' transforms (or the given ones) become their elements' starts, or with asTweaks
    // the differences to the pose's own result at the frame (clamped into the pose); a camera
    // pose records its camera's view as its hand adjustment. 0.
    int recordTransforms(int frame, const PtrArray<DAGNode*>& nodes,
                         const TransformArray* transforms, bool asTweaks) override;
    int setupFrom(int mode, const AnimTrackSegment& source) override;
    int rebuildElementCaches(const AnimTrackSegment& source) override;

    // ---------------------------------------------------------------- copies
    // Modes 1 and 3 copy a pose of the same scene (copyFrom), any other a pose of another scene
    // (copyFromScene); the pose is then marked for update. 0.
    int setupFrom(int mode, const AnimPose& source);
    // The settings of the source, new groups and caches copied from its (within the scene), not
    // selected or current; marked for update. 0.
    int rebuildElementCaches(const AnimPose& source);
    // Copies within one scene: the settings, frames, groups (default names) and caches.
    void copyFrom(const AnimPose& other);
    // The same from a pose of another scene: groups named after the other's nodes, caches
    // entered by name in this scene.
    void copyFromScene(const AnimPose& other);
    // The description, marks, start centre and bounds, the three blocks, the parent, the
    // fragmentation settings and (when the other has one) the warp.
    void copyPoseSettings(const AnimPose& other);
    // A paste of the other's content onto this pose of the timeline: its description, its three
    // blocks, its fragmentation and warp settings, and, when both move the same nodes, the
    // elements' arrangement with the start centre and bounds. The frames, the marks, the parent
    // and the elements stay this pose's; marked for update.
    void pasteFrom(const AnimPose& other);
    // The lists become copies of the other segment's (anim_track_segment.h, copyElementLists).
    void copyElementStructure(const AnimTrackSegment& other);
    // Makes the warp when missing and copies the source's shared settings (unless keepShared)
    // and always its four working extents; the per-pose values stay.
    void setWarpSettings(const WarpInstance& source, bool keepShared);

    // ---------------------------------------------------------------- settings
    const AnimPoseSettings& getPoseSettings() const { return poseSettings_; }
    AnimPoseSettings& getPoseSettings() { return poseSettings_; }
    const AnimPathAction& getPathAction() const { return pathAction_; }
    AnimPathAction& getPathAction() { return pathAction_; }
    const AnimVis& getVis() const { return vis_; }
    AnimVis& getVis() { return vis_; }
    void setPoseSettings(const AnimPoseSettings& settings) { poseSettings_ = settings; }
    void setPathAction(const AnimPathAction& action) { pathAction_ = action; }
    void setVis(const AnimVis& vis) { vis_ = vis; }
    // The ramp and the layout settings to their defaults, and the warp when there is one.
    void resetLayoutBlocks();
    const Vector3& getStartCenter() const { return startCenter_; }
    void setStartCenter(const Vector3& c) { startCenter_ = c; }
    const Bounds3D& getStartBounds() const { return startBounds_; }
    void setStartBounds(const Bounds3D& b) { startBounds_ = b; }
    const Vector3& getLayoutCenter() const { return layoutCenter_; }
    void setLayoutCenter(const Vector3& c) { layoutCenter_ = c; }
    // Arranges the element nodes (in layout order) by the layout settings and sets the layout
    // centre and the path action's centre (pose_layout.h; anim_pose_layout.cpp).
    void arrangeElements(const PtrArray<DAGNode*>& nodes);

    // ---------------------------------------------------------------- capturing the scene
    // Every element starts where its node stands now (cameras keep their view); the start centre
    // is the centre of the element objects; the ramp, layout settings and warp are reset.
    void captureStart();
    // The same, a text-block null starting at the identity and no camera view kept; each element
    // holds its start as its one arranged transform.
    void captureStartResetText();
    // Every element node at the identity; each element starts at the identity about the centre
    // of its object's own box.
    void resetToNeutral();
    // Text characters' starts become their tweaks, their starts the identity.
    void moveTextStartsToTweaks();
    // Records a transform for node's element: as its tweak, or as its start (and with resetTweak
    // an identity tweak); with placeGroup the first group holding node is placed anew.
    void setElementTransform(DAGNode* node, const Transform& t, bool asStart, bool placeGroup,
                             bool asTweak, bool resetTweak);

    // The transform of one element at a time into out (usually the element node's own):
    // startOnly gives the start transform, withTweak lays the tweak on, withVis sets the ramp's
    // visibility on the element's objects; index is the element's place in the list.
    void evaluateElement(Transform& out, double time, AnimElementCache& cache, int index,
                         bool startOnly, bool withTweak, bool withVis);
    // The pose's progress at a time: 0 to 1 over its frames (1 for a pose of one frame).
    double progressAt(double time) const;

    static int readBegin(CommandIO& io, AnimPose& pose);
    static int writeStartBounds(CommandIO& io, AnimPose& pose, const char* keyword);
    static void registerKeywords(CommandTable* table);
    static int readAnimateTextBy(CommandIO& io, AnimPose& pose);
    static int readStartCenter(CommandIO& io, AnimPose& pose);
    static int readStartBounds(CommandIO& io, AnimPose& pose);

  private:
    // evaluateElement over the element's nodes looked up before (evaluateAt looks them up once
    // for all its elements).
    void evaluateResolved(Transform& out, double time, AnimElementCache& cache, int index,
                          const PoseElementNodes& nodes, bool startOnly, bool withTweak,
                          bool withVis);
    void resetCaptureBlocks();
    void deleteLists();
    // The groups and caches of the other, made anew here: by name across scenes or shared.
    void copyListsFrom(const AnimPose& other, bool acrossScenes);

    Vector3 startCenter_{0.0, 0.0, 0.0};
    Bounds3D startBounds_;
    AnimPoseSettings poseSettings_;
    AnimPathAction pathAction_;
    AnimVis vis_;
    std::unique_ptr<WarpInstance> warp_;
    Vector3 layoutCenter_{0.0, 0.0, 0.0};
};
