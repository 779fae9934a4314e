#pragma once
// AnimPathAction: the procedural motion a pose or a transition lays over its elements during a
// window of its time: turning about an axis, tumbling at random rates, following the path's
// direction, facing the camera, wandering off the path and back, rolling or crawling like a
// title. Each segment holds one. The action turns an element, its progress and the owner's
// per-element state into a transform (evaluate; evaluateLegacy for data of animation version 3
// or less, whose look older projects keep).
//
// Two settings, two results. In pose mode (no element state given) the result is the action's
// own transform for the element: the identity turned and moved by the action. In transition mode
// the result is the element's transform on the path (the source) with the action's rotation and
// offset in place of its own, easing into the end pose over the last part of the path.
//
// Block "AnimPathAction": actionType (by name), blendingRange, randomSeed, startTime, endTime,
// amount1 ... amount7, useCommonCenter (1/0), faceValue (by name). No animVersion line is
// written; one read that is newer than 5.5 fails the block after a message to the user. Times and
// amounts are kept in single precision as read; a block with only amount2 ... amount4 gives the
// same values to amount5 ... amount7 (single-valued ranges). Unknown names read as "None" and
// "Front"; codes without a name are written so.
//
// Random values: every element draws from the program's one stream restarted with randomSeed +
// element index + 1, so each element has values of its own that are the same at every frame.

#include <cstdint>

#include "core/command_enabler.h"
#include "core/transform.h"
#include "core/vectors.h"

class CommandIO;
class Scene;

// The angle brought into [0, 360) by whole turns; 0 stays 0.
double wrapAngle360(double angle);
// The same for each of three angles.
Vector3 wrapAngles360(const Vector3& angles);
// Each angle of a moved by a whole turn toward b's when the two are more than half a turn apart.
Vector3 turnAnglesToward(const Vector3& a, const Vector3& b);

// The stored settings of an action, each declared once with its default: copied and compared from
// this one list.
struct PathActionSettings {
    // "Pose" types are offered for poses, the others for transitions; each is evaluated in
    // either setting.
    enum ActionType : int32_t {
        kNone = 10156,
        kPitch = 10157,
        kSpin = 10158,
        kTwirl = 10159,
        kFreeTumble = 10160,
        kFollow2D = 10161,
        kFollow3D = 10162,
        kFollow3DTwirl = 10163,
        kFaceCamera = 10164,
        kPathWander = 10178,
        kPathFreeWander = 10179,
        kPathFreeWanderTumble = 10180,
        kPathFreeWanderTumble2 = 10181,
        kPoseNone = 10282,
        kPoseTitleRollUp = 10283,
        kPoseTitleRollDown = 10284,
        kPoseTitleCrawlRight = 10285,
        kPoseTitleCrawlLeft = 10286,
        kPosePitch = 10287,
        kPoseSpin = 10288,
        kPoseTwirl = 10289,
        kPoseFreeTumble = 10290,
        kPoseWander = 10291,
        kPoseFreeWander = 10292,
        kPoseFreeWanderTumble = 10293,
        kPoseFreeWanderTumble2 = 10294,
    };
    // Which face of the element looks along the followed direction.
    enum Face : int32_t {
        kFaceFront = 10172,
        kFaceBack = 10173,
        kFaceTop = 10174,
        kFaceBottom = 10175,
        kFaceLeft = 10176,
        kFaceRight = 10177,
    };

    double blendingRange = 0.25;  // fraction of the window blended in and out (at most 0.49)
    int32_t actionType = kNone;
    int32_t randomSeed = 0;
    double startTime = 0.0;  // percent of the segment
    double endTime = 100.0;  // percent of the segment
    double amount1 = 0.0, amount2 = 0.0, amount3 = 0.0, amount4 = 0.0;
    double amount5 = 0.0, amount6 = 0.0, amount7 = 0.0;
    bool useCommonCenter = false;
    int32_t faceValue = kFaceFront;

    bool operator==(const PathActionSettings&) const = default;
};

class AnimPathAction : public CommandEnabler, public PathActionSettings {
  public:
    static constexpr const char* kClassName = "AnimPathAction";

    // What a transition keeps for each element between evaluations: the rotations the settling
    // blends from and to (degrees), the follow rotation stored when the element was prepared,
    // and whether the settling values were taken (cleared when the transition is prepared).
    struct ElementState {
        Vector3 settleFrom{0.0, 0.0, 0.0};
        Vector3 followStart{0.0, 0.0, 0.0};
        Vector3 settleTo{0.0, 0.0, 0.0};
        bool settleTaken = false;
    };

    // The inputs of one evaluation. Pointers are optional; a missing state means pose mode.
    struct Inputs {
        Scene* scene = nullptr;  // whose first camera FaceCamera turns toward
        double U = 0.0;          // the element's progress along its path, 0 to 1
        double A = 0.0;          // the action's progress, 0 before its window and 1 after it
        int elementIndex = 0;
        // Rotations about the common centre are applied (the owner asks for them).
        bool centreMode = false;
        // The centre is taken relative to the reference's origin plus translate.
        bool centreRelative = false;
        const Transform* reference = nullptr;
        const Transform* source = nullptr;  // the element's transform before the action
        const Transform* startTransform = nullptr;
        const Transform* endTransform = nullptr;
        // Given by transitions only: the path frame at the element and two path directions.
        const Transform* frameTransform = nullptr;
        const Vector3* dirA = nullptr;
        const Vector3* dirB = nullptr;
        ElementState* state = nullptr;
        // Receives 1 when the pose must apply the rotation about the common centre.
        int* result = nullptr;
    };

    AnimPathAction();
    AnimPathAction(const AnimPathAction& other) = default;
    // Copies the settings (not actionCenter); the seed only when the other's is not 0, and a
    // resulting seed of 1 (asking for a new one) becomes the tick count.
    AnimPathAction& operator=(const AnimPathAction& other);
    ~AnimPathAction() override = default;

    // Every stored setting equal (actionCenter is not stored).
    bool operator==(const AnimPathAction& other) const {
        return PathActionSettings::operator==(other);
    }

    // The defaults: no action, blending 0.25, window 0 to 100, amounts 0, front face.
    void resetToDefaults();

    int writeCommands(CommandIO& io) override;
    CommandTable* getCommandTable() override { return classCommandTable<AnimPathAction>(); }
    const char* getClassName() override { return kClassName; }

    static const char* actionTypeName(int32_t code);  // "None" for a code without a name
    static int32_t actionTypeFromName(const char* name);
    static const char* faceName(int32_t code);  // "Front" for a code without a name

    // The element's transform under the action into out (see the header comment).
    void evaluate(Transform& out, const Inputs& in) const;
    // The same by the older rules: in.U is the one progress t standing for both U and A.
    void evaluateLegacy(Transform& out, const Inputs& in) const;

    // The rotation (degrees, order "xyz") that turns an element so that its chosen face
    // follows the path: the frame's axes built from the two directions, rearranged for the face,
    // and a roll of roll x rollRate degrees about z.
    Vector3 computeFacingRotation(const Transform& current, const Transform& frame,
                                  const Vector3& dirA, const Vector3& dirB, double roll,
                                  double rollRate) const;

    PathActionSettings& settings() { return *this; }
    const PathActionSettings& settings() const { return *this; }

    // The point rotations turn about in common-centre mode; set by the owner, not saved.
    Vector3 actionCenter{0.0, 0.0, 0.0};

  private:
    void evaluateWith(Transform& out, const Inputs& in, bool legacy) const;
    static void registerKeywords(CommandTable* table);
};
