#include "objects/extrusion/object_x_style_ports.h"

#include "profiles/input_profile2.h"

bool ObjectXStyle::FlattenedProfileSettings::differs(const Settings& other) const {
    const auto* o = dynamic_cast<const FlattenedProfileSettings*>(&other);
    if (!o) return true;
    return !(chordTolerance == o->chordTolerance) || !(angleTolerance == o->angleTolerance) ||
           applyPointModification != o->applyPointModification || applyMirror != o->applyMirror ||
           orientUpward != o->orientUpward;
}

bool ObjectXStyle::FlattenedProfilePort::compute(const Settings* settings) {
    ++computeCount_;
    const FlattenedProfileSettings defaults;
    const auto* given = dynamic_cast<const FlattenedProfileSettings*>(settings);
    const FlattenedProfileSettings& s = given ? *given : defaults;

    const InputProfile2* outline =
        input_.getSourcePort() ? input_.fetchAs<InputProfile2>() : nullptr;
    if (!outline) {
        // The profile may have been made or renamed since the last link: the flattening goes on
        // with it at once.
        static_cast<ObjectXStyle*>(getOwner())->connectPorts();
        if (input_.getSourcePort()) outline = input_.fetchAs<InputProfile2>();
    }
    result_.clear();
    // No outline is an answer, not a failure: kept until a profile appears under the linked
    // name or the link changes, so that what reads it is not rebuilt on every request.
    hasOutline_ = outline != nullptr;
    if (!outline) return true;
    // Flattening applies the point modification and the mirroring to the outline it runs on.
    InputProfile2 work = *outline;
    if (s.orientUpward) work.orientCompositesUpward();
    if (work.flattenWithTolerance(s.applyPointModification != 0, s.applyMirror != 0,
                                  s.chordTolerance, s.angleTolerance, result_) != 0)
        return false;
    result_.updateContourLengths();
    return true;
}
