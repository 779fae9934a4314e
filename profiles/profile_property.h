#pragma once
// ProfileProperty: the materials along a bevel profile. An extrusion style keeps one for its
// perimeter profile and one for its hole profile: for every part of the profile (keyed by the
// part's number) a partition of the part's length, from 0 at its start to 1 at its end, into
// consecutive intervals, each naming the material used along it. The bevel-profile editor moves,
// splits and merges the boundaries between intervals; the style writes the intervals in its block
// and compares them to tell whether two styles differ.
//
// Block "ProfileProperty": one line "mtlInterval <partKey> <start> <end> <mtlIndex>" per
// interval, parts in list order and intervals in order. Reading the lines of a part in that order
// rebuilds the written partition.

#include <cstdint>

#include "core/command_enabler.h"
#include "core/ptr_array.h"

struct MtlInterval {
    MtlInterval() = default;
    MtlInterval(double s, double e, int32_t mtl) : start(s), end(e), mtlIndex(mtl) {}
    void set(double s, double e, int32_t mtl) {
        start = s;
        end = e;
        mtlIndex = mtl;
    }
    bool operator==(const MtlInterval&) const = default;

    double start = 0.0;  // along the part, 0 to 1
    double end = 1.0;
    int32_t mtlIndex = 0;  // the material used along the interval
};

using MtlIntervalArray = PtrArray<MtlInterval>;

// The intervals of one part of the profile. In a part's list the intervals are consecutive: each
// one's end is the next one's start, the first starts at 0 and the last ends at 1.
struct ProfilePropertyPart {
    static constexpr int kIntervalGrowthStep = 8;
    // Shortest interval a dragged boundary may leave.
    static constexpr double kMinIntervalLength = 0.003;
    // How near two interval ends must be to count as the same place when lines are read.
    static constexpr double kReadTolerance = 0.001;

    // The key -1 and no intervals.
    ProfilePropertyPart();
    ProfilePropertyPart(int32_t key, const MtlIntervalArray& list);

    // The list becomes the single interval (0, 1, 0).
    void resetIntervals();
    // The index of the first interval, other than the last, whose end equals t exactly; -1.
    int findBoundaryAt(double t) const;
    // Whether the boundary after interval i (or, for i < 0, a new boundary) may be placed at t.
    // A dragged boundary is refused closer than kMinIntervalLength to the ends of its two
    // intervals, and t is then set back to the boundary's current place.
    bool canPlaceBoundary(int i, double& t) const;
    // Splits the interval that holds t strictly inside into two with its material. 0, or -1.
    int splitAt(double t);
    // Moves the boundary after interval i to t when t lies within intervals i and i + 1;
    // otherwise the two merge (taking mtlIndex when it is 0 or more) and the interval holding t
    // is split there. 0, or -1 when i is not a boundary.
    int moveBoundary(int i, double t, int32_t mtlIndex);
    // Removes the boundary after interval i: the two intervals become one, with the second's
    // material when takeNext >= 0. -1 when i is not a boundary, or when the two materials differ
    // and takeNext < 0; 0.
    int removeBoundary(int i, int32_t takeNext);
    // Merges an interval read from a stored line into the list (see the implementation).
    void addInterval(const MtlInterval& interval);

    // Three values the bevel-profile editor keeps with a part while it edits (which boundary is
    // highlighted or dragged; -1 when none). Carried with the part and never saved.
    int32_t highlight[3] = {-1, -1, -1};
    int32_t partKey = -1;
    MtlIntervalArray intervals;
};

class ProfileProperty : public CommandEnabler {
  public:
    static constexpr int kPartGrowthStep = 4;

    ProfileProperty();
    ProfileProperty(const ProfileProperty& other);
    ProfileProperty& operator=(const ProfileProperty& other);
    ~ProfileProperty() override = default;

    int writeCommands(CommandIO& io) override;
    CommandTable* getCommandTable() override;
    const char* getClassName() override { return "ProfileProperty"; }

    int getPartCount() const { return parts_.count(); }
    ProfilePropertyPart* getPart(int i) {
        return i >= 0 && i < parts_.count() ? &parts_[i] : nullptr;
    }
    // The part with the key, or null.
    ProfilePropertyPart* findPart(int32_t partKey);
    // Appends a part with the key and the single interval (0, 1, 0); -1 when the key exists.
    int addPart(int32_t partKey);
    // One part, key 0, with the single interval (0, 1, 0).
    void reset();
    // True when both have as many parts and, part by part, as many intervals whose starts and
    // ends each differ by at most 0.001 (keys and materials are not compared).
    bool isEquivalent(const ProfileProperty& other) const;

  private:
    void registerKeywords();

    PtrArray<ProfilePropertyPart> parts_;
};
