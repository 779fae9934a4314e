#pragma once
// AnimPoseSettings: the layout settings every pose carries: how its elements are shuffled,
// distributed over a shape, spread from their centre, displaced at random, moved, scaled and
// rotated when the pose is applied (animation/pose_layout.h). Its three seeds keep a pose's
// random layout the same from one application, run or machine to the next.
//
// Block "AnimPoseSettings": one line per field in the order of the fields below; flags of three
// axes as "1 0 0", numbers, enumerations by name between quotes, moveToCenter as "true" or
// "false" between quotes. No animVersion line is written; one read that is newer than 5.5 fails
// the block after a message to the user. Names the reader does not know fall back: the shape to
// "None" ("Circle" and "Square" are older names of "CircleZ" and "SquareZ"), the axis to "XAxis",
// the side stays as it was. At the end of a block without a distributeParam2b line (an older
// file) an end angle that was not set (-10000 or less) is completed a whole turn from the start
// angle; a block that stores "not set" keeps it, as the layout completes it the same way.
// Numbers are written in their shortest exact text.
//
// Copies: assignment gives a seed that is 0 in the source (asking for a new seed) the tick count
// of the moment, so every pose that took its settings by assignment carries seeds of its own. The
// copy constructor copies as it stands.

#include <array>
#include <cstdint>

#include "core/command_enabler.h"
#include "core/vectors.h"

class CommandIO;

// The layout values of a pose, each declared once with its default: copied, compared, read and
// written from this one list.
struct PoseLayoutSettings {
    // The shapes the elements are distributed over.
    enum DistributeType : int32_t {
        kDistributeNone = 10205,
        kHorizontalLine = 10206,
        kVerticalLine = 10207,
        kCircleX = 10212,
        kCircleY = 10213,
        kCircleZ = 10214,
        kFilledCircleX = 10216,
        kFilledCircleY = 10217,
        kFilledCircleZ = 10218,
        kSquareX = 10220,
        kSquareY = 10221,
        kSquareZ = 10222,
        kFilledSquareX = 10224,
        kFilledSquareY = 10225,
        kFilledSquareZ = 10226,
        kSphereVolume = 10228,
        kSphereShell = 10229,
        kPushOut = 10230,
        kSpreadOnGround = 10231,
        kSpreadOnWall = 10232,
        kCylinder = 10234,
        kDepthLine = 10235,
    };
    // The axis of the shapes that have one.
    enum DistributeAxis : int32_t { kXAxis = 10242, kYAxis = 10243 };
    // The side of the ground and wall scatter; a constrained side tilts about one axis only.
    enum DistributeSide : int32_t {
        kSideTop = 10244,
        kSideTopConstrained = 10245,
        kSideBottom = 10246,
        kSideBottomConstrained = 10247,
        kSideFront = 10248,
        kSideFrontConstrained = 10249,
        kSideBack = 10250,
        kSideBackConstrained = 10251,
        kSideLeft = 10252,
        kSideLeftConstrained = 10253,
        kSideRight = 10254,
        kSideRightConstrained = 10255,
    };
    // distributeParam2b at or below this value is not set.
    static constexpr double kEndAngleUnset = -10000.0;

    bool moveToCenter = false;
    double spread = 0.0;  // percent of each element's distance from the centre
    std::array<bool, 3> spreadXYZ{true, false, false};
    int32_t shuffleSeed = 0;
    // 0 none; n >= 2 within runs of n elements; 1 no change; negative the whole list.
    int32_t shuffleType = 0;
    int32_t distributeSeed = 0;
    int32_t distributeType = kDistributeNone;
    double distributeSize = 50.0;
    double distributeParam1 = 50.0;
    double distributeParam2 = 0.0;
    double distributeParam2b = kEndAngleUnset;
    int32_t distributeMenu1 = kXAxis;
    int32_t distributeMenu2 = kSideFront;
    bool distributeCheck1 = true;
    int32_t randomizeSeed = 0;
    double randomizeDistance = 0.0;
    std::array<bool, 3> randomizeXYZ{true, true, true};
    bool moveXYZ = false;  // kept for the animation panels
    double moveDistance = 0.0;
    Vector3 moveDirection{0.0, 0.0, 0.0};  // kept for the animation panels
    Vector3 moveDirectionVector{0.0, 0.0, -1.0};
    Vector3 localScale{100.0, 100.0, 100.0};   // percent
    Vector3 globalScale{100.0, 100.0, 100.0};  // percent
    Vector3 globalCenterRotation{0.0, 0.0, 0.0};  // degrees
    Vector3 localCenterRotation{0.0, 0.0, 0.0};   // degrees

    bool operator==(const PoseLayoutSettings&) const = default;
};

class AnimPoseSettings : public CommandEnabler, public PoseLayoutSettings {
  public:
    static constexpr const char* kClassName = "AnimPoseSettings";

    AnimPoseSettings();
    AnimPoseSettings(const AnimPoseSettings& other) = default;
    // Copies every field; each seed that is 0 in the source becomes the tick count.
    AnimPoseSettings& operator=(const AnimPoseSettings& other);
    ~AnimPoseSettings() override = default;

    // Every stored field equal.
    bool operator==(const AnimPoseSettings& other) const {
        return PoseLayoutSettings::operator==(other);
    }

    // Every field back to its default.
    void reset();
    // Each seed that is 0 (asking for a new one) becomes the tick count.
    void drawMissingSeeds();

    int writeCommands(CommandIO& io) override;
    CommandTable* getCommandTable() override { return classCommandTable<AnimPoseSettings>(); }
    const char* getClassName() override { return kClassName; }

    PoseLayoutSettings& layout() { return *this; }
    const PoseLayoutSettings& layout() const { return *this; }

    // The names of the codes: the shape ("None" for a code without a name), the side (null for
    // a code without a name).
    static const char* distributeTypeName(int32_t code);
    static int32_t distributeTypeFromName(const char* name);
    static const char* distributeSideName(int32_t code);

  private:
    static void registerKeywords(CommandTable* table);
    static int readEndAngle(CommandIO& io, AnimPoseSettings& settings);
    static int readEnd(CommandIO& io, AnimPoseSettings& settings);

    // While a block is read: whether it held a distributeParam2b line. Only a block without one
    // (an older file) has its end angle completed; one that holds "not set" keeps it so.
    bool endAngleRead_ = false;
};
