#pragma once
// AnimTransition: the segment of a track that moves the elements from the arrangement of the
// pose before it to the arrangement of the pose after it, over the transition's frames. Its
// motion settings are embedded blocks: the shape of the elements' paths (AnimPath), the order and
// timing in which they set off (AnimSequenceParams), the smoothing through the poses around it
// (AnimSmoothingParams), a procedural action on the way (AnimPathAction) and a visibility ramp
// (AnimVis); plus the launch order (written, so a random or selection-based order survives
// saving) and the automatic smoothing switch.
//
// A transition is meaningful only between two poses. applyToScene prepares it from them while it
// is marked changed (anim_transition_preparation.cpp): for every element where it starts and
// ends, when it sets off and arrives, along which path and in which order. evaluateAt then moves
// the elements to their state at a frame (anim_transition_evaluation.cpp) from that prepared
// state alone: any frame gives the same transforms however it was reached (in order, backwards,
// by a jump). The one state the evaluation keeps, the path action's settling values, is taken at
// a fixed progress of each element by a priming pass, whatever frame comes first.
//
// Block "AnimTransition": the segment's shared lines and child blocks (anim_track_segment.h),
// the AnimPath block, one "launchOrder n" line per entry, "doAutoSmooth 1/0", the
// AnimSmoothingParams and AnimSequenceParams blocks, then, unless the transition carries a warp
// of its own, the AnimPathAction and AnimVis blocks. Reading also takes the pose's
// "animateTextBy" line (ignored). A block met twice is read twice into the one record.
//
// On a warp track (the previous pose carries a warp) a transition with automatic smoothing moves
// the warp's settings instead (anim_warp_transition.cpp): its preparation copies the two poses'
// warps and lays a smoothing path through each numeric setting, and stays marked, so that it
// follows edits of the poses' warps at once; its evaluation sets the current warp at a frame.
//
// Bad input: a transition of no frames does nothing; one without a pose on each side is not
// prepared (-1) and, never prepared, is left alone when evaluated; elements that are in only one
// of the two poses come from (or go to) their own place; settings that are not finite numbers act
// as their defaults, so no frame gives a transform that is not finite.

#include <cstdint>
#include <memory>

#include "animation/anim_path.h"
#include "animation/anim_path_action.h"
#include "animation/anim_sequence_params.h"
#include "animation/anim_smoothing_params.h"
#include "animation/anim_track_segment.h"
#include "animation/anim_vis.h"
#include "animation/smoothing_path.h"
#include "core/ptr_array.h"
#include "core/transform.h"
#include "objects/warps/warp_instance.h"
#include "profiles/curve2.h"

class AnimTransition : public AnimTrackSegment {
  public:
    static constexpr const char* kClassName = "AnimTransition";

    // What the preparation keeps for one element (never written).
    struct ElementRun {
        double launchStart = 0.0;  // fractions of the transition at which it sets off
        double launchEnd = 1.0;    // and arrives
        Transform startTransform;
        Transform endTransform;
        // The rotation that turns the path's axis onto the line from start to end, with a uniform
        // scale of the distance (pathFrame) or without it (pathRotation).
        Transform pathFrame;
        Transform pathRotation;
        bool ownPath = false;                 // it travels a path of its own
        int32_t pathIndex = -1;               // its rank among those, in evaluation order
        AnimPathAction::ElementState action;  // the path action's stores
        bool primed = false;                  // the stores were taken at the priming point
    };

    // The four progress values of an element at a frame, each 0 to 1: T of the whole
    // transition, U the element's eased progress along its own journey, A of the path action
    // and V of the visibility ramp (both windows of U).
    struct Progress {
        double T = 0.0;
        double U = 0.0;
        double A = 0.0;
        double V = 0.0;
    };

    // A transition of the scene for a track of the type (0 object, 1 camera, 2 light, 3 warp); the
    // creator sets its frames.
    explicit AnimTransition(Scene* scene, int trackType = 0);
    ~AnimTransition() override;

    int writeCommands(CommandIO& io) override;
    CommandTable* getCommandTable() override { return classCommandTable<AnimTransition>(); }
    const char* getClassName() override { return kClassName; }

    bool isTransition() const override { return true; }
    // The warp at the current frame (a prepared transition of a warp track only), else null.
    WarpInstance* getAttachedBlock() override { return currentWarp_.get(); }
    void ensureWarp(const WarpInstance&) override {}
    // Prepares the transition from the poses around it (segments[index - 1] and
    // segments[index + 1]) when it is marked changed. 0, or -1 at either end of the list or next
    // to another transition (the run-time state is then kept as it was).
    int applyToScene(const PtrArray<AnimTrackSegment*>& segments, int index, int flag) override;
    // Moves the elements to their state at the frame (fractions for motion blur); startOnly puts
    // every element at its start transform, withTweak adds the tweaks then. 0.
    int evaluateAt(double frame, bool startOnly, bool withTweak) override;
    // A copy of the source (a transition; else -1), then marked changed; the mode is not used.
    int setupFrom(int mode, const AnimTrackSegment& source) override;
    // The groups, elements and motion settings of the source (a transition; else -1), keeping
    // this transition's frames; not selected, marked changed.
    int rebuildElementCaches(const AnimTrackSegment& source) override;

    // ---------------------------------------------------------------- copies
    // The description, marks, frames, groups, elements and motion settings of the other.
    AnimTransition& copyFrom(const AnimTransition& other);
    // A paste of the other's content onto this transition of the timeline: its motion settings
    // (the launch order fitted to these elements) and, when both move the same nodes, the
    // elements' states. The frames, the marks and the parent stay; marked for update.
    void pasteFrom(const AnimTransition& other);
    // The motion settings, the launch order fitted to this transition's elements, the parent and
    // the fragmentation settings.
    void copyMotionSettings(const AnimTransition& other);

    // ---------------------------------------------------------------- settings
    const AnimPath& getPath() const { return path_; }
    AnimPath& getPath() { return path_; }
    const AnimSequenceParams& getSequenceParams() const { return sequencing_; }
    AnimSequenceParams& getSequenceParams() { return sequencing_; }
    const AnimSmoothingParams& getSmoothingParams() const { return smoothing_; }
    AnimSmoothingParams& getSmoothingParams() { return smoothing_; }
    const AnimPathAction& getPathAction() const { return pathAction_; }
    AnimPathAction& getPathAction() { return pathAction_; }
    const AnimVis& getVis() const { return vis_; }
    AnimVis& getVis() { return vis_; }
    // Copies of the given blocks (the caller marks the transition changed).
    void setPath(const AnimPath& path) { path_ = path; }
    void setSequenceParams(const AnimSequenceParams& s) { sequencing_ = s; }
    void setSmoothingParams(const AnimSmoothingParams& s) { smoothing_ = s; }
    void setPathAction(const AnimPathAction& action) { pathAction_ = action; }
    void setVis(const AnimVis& vis) { vis_ = vis; }
    bool getDoAutoSmooth() const { return doAutoSmooth_; }
    void setDoAutoSmooth(bool on) { doAutoSmooth_ = on; }
    // The element indexes in the order they set off.
    const PtrArray<int32_t>& getLaunchOrder() const { return launchOrder_; }
    void setLaunchOrder(const PtrArray<int32_t>& order) { launchOrder_ = order; }
    // The motion settings to their defaults, no launch order, no reversed arches.
    void resetMotionSettings();
    // No launch order: the next preparation computes it afresh.
    void clearLaunchOrder();
    void reverseLaunchOrder();
    // Flips the arch of the elements whose objects are among the members; true when any flipped.
    bool toggleReverseArch(const PtrArray<SceneMember*>& members);

    // ---------------------------------------------------------------- preparation pieces
    // Refills the launch order by the launch type (launch_sequencing.cpp).
    void computeLaunchOrder();
    // Rebuilds the ease curve from the sequencing's easing (launch_sequencing.cpp).
    void buildEaseCurve();
    // True when the element is carried by an ancestor that is a top-level element (and not of a
    // soft group), so it has no motion of its own.
    static bool movesWithAncestor(const AnimElementCache& cache);
    // Builds the smoothing paths from the poses around the transition at index
    // (anim_transition_smoothing.cpp).
    void computeAutoSmoothing(const PtrArray<AnimTrackSegment*>& segments, int index);

    // ---------------------------------------------------------------- evaluation pieces
    // Element e's transform at the frame into out (usually its node's own); withVis sets the
    // visibility ramp on its objects.
    void evaluateElement(Transform& out, double frame, AnimElementCache& cache, int e,
                         bool startOnly, bool withTweak, bool withVis);
    // Element e's progress values at the frame; with fromProgress, progress.U is the input (an
    // eased progress) and the frame is not used.
    void computeElementTiming(double frame, int e, Progress& progress, bool fromProgress) const;
    // Element e's point on its path at eased progress U, in the frame pathFrame maps onto the
    // line from its start to its end (or, with automatic smoothing, its point on its translate
    // path); dirA and dirB receive the path's two directions there.
    Transform computePathTransform(int e, double U, Vector3& dirA, Vector3& dirB,
                                   bool plainDirections, bool reversed) const;

    // ---------------------------------------------------------------- warp form
    // Sets the current warp to the warp at the frame (anim_warp_transition.cpp). 0.
    int evaluateWarp(double frame);
    // The copies of the previous and next poses' warps (null until a warp preparation).
    const WarpInstance* getFromWarp() const { return fromWarp_.get(); }
    const WarpInstance* getToWarp() const { return toWarp_.get(); }

    // ---------------------------------------------------------------- run-time state (read)
    // True once a preparation filled the per-element state.
    bool isPrepared() const { return evaluationOrder_.count() > 0 && runs_.count() > 0; }
    const PtrArray<ElementRun>& getElementRuns() const { return runs_; }
    const PtrArray<int32_t>& getEvaluationOrder() const { return evaluationOrder_; }
    const PtrArray<AnimPath>& getElementPaths() const { return elementPaths_; }
    const PtrArray<SmoothingPathList>& getSmoothingPaths() const { return smoothingPaths_; }
    int getMovingCount() const { return movingCount_; }
    double getPathTangentWeight() const { return pathTangentWeight_; }
    const Curve2& getEaseCurve() const { return easeCurve_; }
    // Whether the ease curve shapes the timing (some start or end ease).
    bool usesEaseCurve() const;

    static int readBegin(CommandIO& io, AnimTransition& transition);
    static int readAnimateTextBy(CommandIO& io, AnimTransition& transition);
    static int readLaunchOrder(CommandIO& io, AnimTransition& transition);
    static int writeLaunchOrder(CommandIO& io, AnimTransition& transition, const char* keyword);
    // "begin": the shared child blocks, then the AnimPath block.
    static int writeLeadingBlocks(CommandIO& io, AnimTransition& transition, const char* keyword);
    static int readDoAutoSmooth(CommandIO& io, AnimTransition& transition);

  private:
    static void registerKeywords(CommandTable* table);
    void deleteLists();
    void copyListsFrom(const AnimTransition& other);

    // The warp form of the preparation (anim_warp_transition.cpp).
    int prepareWarp(const PtrArray<AnimTrackSegment*>& segments, int index);
    // Preparation steps (anim_transition_preparation.cpp).
    void resizeRunState();
    void takeStartTransforms(AnimTrackSegment& previous);
    void takeEndTransforms(AnimTrackSegment& next);
    void computeOrders();
    void prepareElement(int slot, int e);
    void prepareFacingStores(int e);
    // Launch windows (launch_sequencing.cpp).
    void computeLaunchWindow(int slot, int e);
    void applyGapsAndClumps(int slot, int e, double& clumpLeader, int& clumpCount);

    // Evaluation steps (anim_transition_evaluation.cpp).
    // What the evaluation asks of an element's nodes, found once per frame.
    struct ElementNodes {
        DAGNode* object = nullptr;
        DAGNode* camera = nullptr;
        bool topLevel = false;  // a top-level element (not counting whole objects)
        bool carried = false;   // carried by an ancestor: no motion of its own
    };
    ElementNodes resolveNodes(const AnimElementCache& cache) const;
    void evaluateResolved(Transform& out, double frame, AnimElementCache& cache, int e,
                          const ElementNodes& nodes, bool startOnly, bool withTweak, bool withVis);
    // The progress at which an element's path action takes its settling values.
    double primingPoint() const;
    Progress primingProgress(int e) const;
    // The element's transform at the progress values (the path, the blend, the action and the
    // pivot), recording the action's settling values when they are due.
    Transform elementAt(int e, AnimElementCache& cache, const ElementNodes& nodes,
                        const Progress& progress);
    // Takes element e's settling values at the priming point, whatever frame comes first.
    void primeElement(int e);
    void primeElements();
    // The phases of evaluateAt: every element's settings onto its object and its nodes resolved;
    // the elements moved in launch order; and the pass that turns them about a common centre
    // (the fragments of one object about their object's pieces, found by findFragmentCentres).
    void prepareFrameNodes();
    void moveElements(double frame, bool startOnly, bool withTweak);
    void findFragmentCentres(PtrArray<Vector3>& centres, PtrArray<int32_t>& indexes);
    void turnAboutCommonCentres(double frame, bool forced);
    // Whether the evaluation turns elements about a common centre in a pass of its own: always
    // for the turning types with the common centre on, and for fragments when their overlap
    // forces it (forced).
    bool forcesFragmentCentres() const;
    bool runsCommonCentrePass(bool centreOn, bool forced) const;
    // Element e's point on its path (computePathTransform's translate).
    Vector3 pathPoint(int e, double U, Vector3& dirA, Vector3& dirB, bool plainDirections,
                      bool reversed) const;
    // The path action on element e's transform R (in place), drawing the values of actionIndex.
    void runPathAction(Transform& R, int e, int actionIndex, const Progress& progress,
                       bool centreMode, const Vector3* dirA, const Vector3* dirB);
    // The path action about the common centre on top of the element's transform N.
    void applyCommonCentre(Transform& N, int e, int actionIndex, const Progress& progress);

    Curve2 easeCurve_{Curve2::Bezier};
    bool doAutoSmooth_ = false;
    AnimSmoothingParams smoothing_;
    PtrArray<SmoothingPathList> smoothingPaths_{0, 10};
    std::unique_ptr<WarpInstance> currentWarp_;
    std::unique_ptr<WarpInstance> fromWarp_;
    std::unique_ptr<WarpInstance> toWarp_;
    AnimPath path_;
    AnimSequenceParams sequencing_;
    AnimPathAction pathAction_;
    AnimVis vis_;
    PtrArray<int32_t> launchOrder_{0, 10};
    double pathTangentWeight_ = 1.0;
    int32_t movingCount_ = 0;
    int32_t ownPathCount_ = 0;  // elements with a path of their own
    PtrArray<AnimPath> elementPaths_{0, 10};
    PtrArray<int32_t> evaluationOrder_{0, 10};
    PtrArray<ElementRun> runs_{0, 10};
    // The elements' nodes at the frame being evaluated; rebuilt by every evaluation.
    PtrArray<ElementNodes> frameNodes_{0, 10};
};
