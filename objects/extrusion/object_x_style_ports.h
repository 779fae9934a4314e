#pragma once
// The six flattened-profile ports of an extrusion style: for the perimeter and the hole profile at
// each quality (Preview2D, Preview, Render), the profile's outline flattened with the tolerances
// its reader asked for. Each port reads the outline through its "Profile" input, linked to the
// "Profile" port of the profile member the style names, so a change of the outline (a new stamp)
// or of the settings recomputes it.

#include <cstdint>

#include "core/output_port.h"
#include "objects/extrusion/object_x_style.h"
#include "profiles/profile_geometry.h"

struct ObjectXStyle::FlattenedProfileSettings : public Settings {
    FlattenedProfileSettings() = default;
    FlattenedProfileSettings(double chord, double angle, uint8_t pointModification, uint8_t mirror,
                             uint8_t upward)
        : chordTolerance(chord),
          angleTolerance(angle),
          applyPointModification(pointModification),
          applyMirror(mirror),
          orientUpward(upward) {}

    // Any field differing (doubles exactly, so a NaN always differs).
    bool differs(const Settings& other) const override;
    Settings* clone() const override { return new FlattenedProfileSettings(*this); }

    double chordTolerance = 1.5;
    double angleTolerance = 30.0;  // degrees
    uint8_t applyPointModification = 1;
    uint8_t applyMirror = 0;
    uint8_t orientUpward = 1;  // open outlines start at their lower end
};

class ObjectXStyle::FlattenedProfilePort : public OutputPort {
  public:
    static constexpr const char* kInputName = "Profile";

    FlattenedProfilePort(const char* name, ObjectXStyle* owner)
        : OutputPort(name, owner), input_(kInputName, this) {}

    // Flattens the outline fetched through the input on a copy. Without a source the owner's
    // ports are linked again (the profile may have appeared since); when there is still none the
    // result is null until the link or its source changes.
    bool compute(const Settings* settings) override;
    void* getResult() override { return hasOutline_ ? &result_ : nullptr; }
    void clearResult() override {}
    PortInput& input() { return input_; }
    const ProfileGeometry& result() const { return result_; }
    int getComputeCount() const { return computeCount_; }
    // A new stamp without computing: readers computed before it recompute. A port that has not
    // computed its result yet stays due to compute.
    void markChanged() {
        if (!isDirty()) markComputed();
    }

  private:
    ProfileGeometry result_;
    bool hasOutline_ = false;
    PortInput input_;
    int computeCount_ = 0;
};

// The port names, by role (ObjectXStyle::kPerimeter, kHole) and quality.
const char* flattenedStylePortName(int role, int quality);
