// The profile view's reading of the split gestures' state.

#include "managers/profile_edit_state.h"

#include "objects/extrusion/object_x_style.h"
#include "profiles/composite_curve2.h"
#include "profiles/curve2.h"
#include "profiles/input_profile2.h"
#include "profiles/profile.h"
#include "profiles/profile_geometry.h"

namespace {

// Per contour, the fractions of its anchors along the flattened contour (both run from the
// composite's lower end).
std::vector<std::vector<double>> anchorFractions(Profile* profile, ProfileGeometry* geometry) {
    std::vector<std::vector<double>> fractions;
    InputProfile2* outline = profile ? profile->getOutline() : nullptr;
    if (!outline || !geometry) return fractions;
    for (int c = 0; c < outline->getCompositeCount() && c < geometry->getContourCount(); ++c) {
        std::vector<double>& list = fractions.emplace_back();
        CompositeCurve2 composite;
        if (!upwardComposite(profile, c, composite)) continue;
        for (int k = 0; k < composite.getCurveCount(); ++k) {
            const Curve2* curve = composite.getCurve(k);
            for (int j = 0; curve && j < curve->getPointCount(); ++j)
                if (curve->getPointRecord(j)->isAnchor())
                    list.push_back(geometry->fractionAtPoint(c, curve->getPoint(j)));
        }
    }
    return fractions;
}

}  // namespace

ProfileViewState ProfileEditState::viewState(bool showAnchors) const {
    ProfileViewState view;
    view.style = style_;
    view.layout = ProfileViewLayout::materialSplits;
    view.zoom = flattenTolerance_;
    view.minimumY = frontMarkerY_;
    view.maximumY = backMarkerY_;
    if (showAnchors) view.flags |= ProfileViewState::kShowAnchors;
    if (flags_ & (kPerimSplitsShown | kHoleSplitsShown))
        view.flags |= ProfileViewState::kShowIntervals;
    const bool movingSplit = pressed_ && mode_ == kSplitEditing && dragState_ == kMovingSplit;
    const bool carrying = mode_ == kMaterialAssignment && (flags_ & kMaterialPress);
    if (movingSplit) view.flags |= ProfileViewState::kDraggingIntervalEnd;
    if (carrying) view.flags |= ProfileViewState::kDraggingMaterial;
    view.side = side_;
    view.contour = hitKey_;
    view.interval = intervalIndex_;
    view.dragMode = markerKind_;
    view.draggedMaterial = carrying ? assignMaterial_ : ProfileViewState::kNoMaterial;
    // The taken boundary's arrow stands on the edge (marker_, as drawn) pointing away from the
    // outline; a carried material follows the pointer itself.
    view.cursor = movingSplit ? marker_ : pointer_;
    const Vector2 outward{-edgeNormal_[0], -edgeNormal_[1]};
    view.dragDirection = side_ == kPerimeter ? Vector2{-outward[0], outward[1]} : outward;
    view.dragFraction = hitT_;
    if (style_) {
        view.perimBreaks = anchorFractions(profileOf(kPerimeter), geometryOf(kPerimeter));
        view.holeBreaks = anchorFractions(profileOf(kHole), geometryOf(kHole));
    }
    return view;
}

void ProfileEditState::setVerticalRange(double front, double back) {
    frontMarkerY_ = front;
    backMarkerY_ = back;
}
