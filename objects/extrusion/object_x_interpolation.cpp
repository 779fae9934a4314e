// The extruded object's side of element interpolation: its stacks are its style's.

#include "geometry/packed_obj_db.h"
#include "objects/base/element_interp.h"
#include "objects/extrusion/object_x.h"
#include "objects/extrusion/object_x_ports.h"
#include "objects/extrusion/object_x_style.h"

namespace {

ObjectXStyle* styleOf(const ElementInterpResult& result) {
    auto* object = dynamic_cast<ObjectX*>(result.object);
    return object ? object->getStyle() : nullptr;
}

bool isMeshElement(const PackedObjDB* mesh, int element) {
    return mesh && element >= 0 && element < mesh->elements.count();
}

}  // namespace

int ObjectX::evaluateElementInterp(ElementHit& hit, ElementSample& sample) {
    if (!elementInterpResult_) return -1;
    return evaluateElementSample(*elementInterpResult_, hit, sample);
}

int ObjectX::evaluateElementSample(const ElementInterpResult& result, ElementHit& hit,
                                   ElementSample& sample) {
    MaterialStack* stack = getElementMaterialStack(result, hit.element, hit.backSide == 0, true);
    return fillElementSample(result, hit, stack, ElementSampleRules{}, sample);
}

MaterialStack* ObjectX::getElementMaterialStack(const ElementInterpResult& result, int element,
                                                bool front, bool working) {
    ObjectXStyle* style = styleOf(result);
    if (!style) return nullptr;
    MaterialStackArray* stacks = working ? chooseSideStacks(&style->getWorkingStacks(kFront),
                                                            &style->getWorkingStacks(kBack), front)
                                         : chooseSideStacks(&style->getSavedStacks(kFront),
                                                            &style->getSavedStacks(kBack), front);
    if (stacks->count() == 0) return nullptr;
    // An element beyond the mesh (or no mesh at all) is shaded with the first part's stack.
    return stackAtPart(stacks, getInterpElementPart(result, element));
}

int ObjectX::getInterpElementPart(const ElementInterpResult& result, int element) {
    return isMeshElement(result.geometry, element)
               ? elementPartIndex(result.geometry, element, true)
               : 0;
}

int ObjectX::getElementPartIndex(int element, bool front, int quality) {
    return elementPartIndex(fetchDynamicGeometry(quality), element, front);
}

MaterialStack* ObjectX::getElementMaterial(int element, bool front, int quality) {
    ObjectXStyle* style = getStyle();
    if (!style) return nullptr;
    MaterialStackArray& stacks = style->getSavedStacks(front ? kFront : kBack);
    if (stacks.count() == 0) return nullptr;
    return stackAtPart(&stacks, getElementPartIndex(element, front, quality));
}
