#pragma once
// The standard ports of a profile and the settings of its flattenings.
//
// "Profile" holds the outline: it has no inputs, its computation does nothing, and its stamp is
// the profile's change stamp. Each flattened-profile port flattens the outline it fetches through
// its "Profile" input with its own settings, on a copy (the member's outline is never changed by
// flattening). Each bounds port measures the contours of the flattening it fetches through its
// "FlattenedProfile" input.

#include <cstdint>

#include "core/output_port.h"
#include "geometry/bounds2d.h"
#include "profiles/input_profile2.h"
#include "profiles/profile.h"
#include "profiles/profile_geometry.h"

// The parameters of one flattening. A record made by the default constructor holds the defaults
// of the Preview and Render ports.
struct Profile::FlattenedProfileSettings : public Settings {
    FlattenedProfileSettings() = default;

    // True when any field differs; doubles compare exactly, so a NaN always differs.
    bool differs(const Settings& other) const override;
    Settings* clone() const override { return new FlattenedProfileSettings(*this); }

    double chordTolerance = 1.5;  // largest distance of a curve from its chords (tolerance mode)
    double angleLimit = 30.0;     // degrees: a turn below it is a smooth join, else a corner
    uint8_t applyPointModification = 1;
    uint8_t applyMirror = 0;
    uint8_t orientUpward = 0;      // reverse composites whose last anchor lies below their first
    double minContourArea = 0.0;   // tolerance mode: smaller contours of 3 or more points go
    uint8_t fixedSegmentMode = 0;  // segmentCount segments per curve instead of the tolerance
    int32_t segmentCount = 0;
    uint8_t smoothJoinFlag = 0;    // fixed-segment mode: a smooth join takes the mean normal
    uint8_t addBoundsMarkers = 0;  // two loose points at the corners of the anchors' box
};

class Profile::ProfilePort : public OutputPort {
  public:
    ProfilePort(const char* name, SceneMember* owner) : OutputPort(name, owner) {}

    bool compute(const Settings* /*settings*/) override { return true; }
    void* getResult() override { return &outline_; }
    // The outline is the port's content, not a cache: nothing is dropped.
    void clearResult() override {}

    // The outline, for editing in place (followed by markDirty) and for reading.
    InputProfile2& outline() { return outline_; }
    const InputProfile2& outline() const { return outline_; }
    // Copies the outline in and takes a new stamp.
    void setOutline(const InputProfile2& outline);

  private:
    InputProfile2 outline_;
};

class Profile::FlattenedProfilePort : public OutputPort {
  public:
    FlattenedProfilePort(const char* name, SceneMember* owner)
        : OutputPort(name, owner), input_("Profile", this) {}

    // Flattens the outline fetched through the input with the settings (the defaults of
    // FlattenedProfileSettings without any). False without a source or outline.
    bool compute(const Settings* settings) override;
    void* getResult() override { return &geometry_; }
    void clearResult() override { geometry_.clear(); }

    PortInput& input() { return input_; }
    const ProfileGeometry& geometry() const { return geometry_; }
    // The number of flattenings this port has made.
    int getComputeCount() const { return computeCount_; }

  private:
    ProfileGeometry geometry_;
    PortInput input_;
    int computeCount_ = 0;
};

class Profile::BoundsPort : public OutputPort {
  public:
    BoundsPort(const char* name, SceneMember* owner)
        : OutputPort(name, owner), input_("FlattenedProfile", this) {}

    // The union of the contours' bounds of the flattening fetched through the input; without
    // one the empty box is kept and the computation fails.
    bool compute(const Settings* settings) override;
    // The four doubles x min, x max, y min, y max.
    void* getResult() override { return &box_; }
    void clearResult() override { box_ = Bounds2D(); }

    PortInput& input() { return input_; }
    const Bounds2D& box() const { return box_; }
    int getComputeCount() const { return computeCount_; }

  private:
    Bounds2D box_;
    PortInput input_;
    int computeCount_ = 0;
};
