// The editors' selection of the extruded object's face curves.

#include "objects/extrusion/object_x.h"
#include "profiles/composite_curve2.h"
#include "profiles/input_profile2.h"
#include "profiles/profile.h"

namespace {

InputProfile2* faceOutline(const ObjectX& object) {
    Profile* face = object.getFace();
    return face ? face->getOutline() : nullptr;
}

}  // namespace

void ObjectX::selectAllFaceCurves() {
    InputProfile2* outline = faceOutline(*this);
    if (!outline) return;
    // A parametric shape is edited by its handles, not its points.
    Curve2PointPtrArray selectedPoints;
    for (int i = 0; i < outline->getCompositeCount(); ++i) {
        CompositeCurve2* composite = outline->getComposite(i);
        composite->selected = 1;
        if (!composite->isParametric()) composite->selectAllPoints(&selectedPoints, true);
    }
}

void ObjectX::invertFaceCurveSelection(int invert) {
    InputProfile2* outline = faceOutline(*this);
    if (!outline || outline->getCompositeCount() == 0) return;
    bool anySelected = false;
    for (int i = 0; i < outline->getCompositeCount(); ++i) {
        CompositeCurve2* composite = outline->getComposite(i);
        if (composite->selected) {
            anySelected = true;
            if (invert) composite->deselectAllPoints();
        } else if (invert) {
            composite->selected = 1;
            composite->selectAllPoints(nullptr, true);
        }
    }
    // Something stays selected to edit, except on a lathe, whose face is not what is drawn.
    if (!invert && !anySelected && !isLathe()) outline->getComposite(0)->selected = 1;
}
