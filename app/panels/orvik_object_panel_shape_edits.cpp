// The Object Controls panel's edits of shapes: the "Primitive Settings" pane on each selected
// primitive (its kind, three sizes and six faces; a new kind converts the sizes so that the object
// keeps about its extent) and the "Layer Cycling Settings" pane on the layer cycles that are the
// faces of the selected extruded objects.

#include <climits>
#include <optional>

#include "animation/orvik_track_manager.h"
#include "app/panels/orvik_object_panel.h"
#include "app/panels/orvik_object_panel_controls.h"
#include "objects/primitives/object_p.h"
#include "objects/primitives/primitive_meshes.h"
#include "profiles/animated_profile_frame.h"
#include "profiles/profile_m.h"

namespace {

// ---- the sizes a new kind of primitive takes from the old one

// One step: size `target` (1 to 3) := factor × size `source` as it is at that step, so that later
// steps see earlier ones and the coupling of the new kind.
struct PrimitiveSizeStep {
    int target = 0;  // 0: no more steps
    double factor = 1.0;
    int source = 1;
};
// The kinds a conversion goes to and comes from, as bits 1 << kind.
struct PrimitiveSizeConversion {
    unsigned toKinds;
    unsigned fromKinds;
    PrimitiveSizeStep steps[4];
};

constexpr unsigned kinds(std::initializer_list<int> list) {
    unsigned bits = 0;
    for (int kind : list)
        bits |= 1u << kind;
    return bits;
}

constexpr PrimitiveSizeStep set1(double factor, int source) {
    return {1, factor, source};
}
constexpr PrimitiveSizeStep set2(double factor, int source) {
    return {2, factor, source};
}
constexpr PrimitiveSizeStep set3(double factor, int source) {
    return {3, factor, source};
}

// Pairs of kinds not listed convert nothing.
const PrimitiveSizeConversion kPrimitiveSizeConversions[] = {
    {kinds({1}), kinds({2, 3, 4, 5, 9, 10}), {set1(0.5, 1)}},
    {kinds({1}), kinds({8}), {set1(1, 1)}},
    {kinds({2, 3}), kinds({1}), {set1(2, 1), set2(1, 1)}},
    {kinds({2, 3}), kinds({5}), {set2(1, 1)}},
    {kinds({2, 3}), kinds({6, 7}), {set1(2, 1), set2(1, 2)}},
    {kinds({2, 3}), kinds({8}), {set1(2, 1), set2(2, 2)}},
    {kinds({4}), kinds({1}), {set1(2, 1), set2(1, 1), set3(1, 1)}},
    {kinds({4}), kinds({2, 3, 9, 10}), {set3(1, 1)}},
    {kinds({4}), kinds({5}), {set2(1, 1)}},
    {kinds({4}), kinds({6, 7}), {set1(2, 1), set3(1, 1)}},
    {kinds({4}), kinds({8}), {set1(2, 1), set3(2, 2), set2(1, 1)}},
    {kinds({5}), kinds({1}), {set1(2, 1), set2(1, 1), set3(1, 1), set2(0.05, 2)}},
    {kinds({5}), kinds({2, 3, 9, 10}), {set3(1, 1), set2(0.05, 2)}},
    {kinds({5}), kinds({4}), {set2(0.05, 1)}},
    {kinds({5}), kinds({6, 7}), {set1(2, 1), set3(1, 1), set2(0.05, 2)}},
    {kinds({5}), kinds({8}), {set1(2, 1), set3(2, 2), set2(1, 1), set2(0.05, 2)}},
    {kinds({6, 7}), kinds({1}), {set2(2, 1)}},
    {kinds({6, 7}), kinds({2, 3}), {set1(0.5, 1)}},
    {kinds({6, 7}), kinds({4}), {set1(0.5, 3)}},
    {kinds({6, 7}), kinds({5}), {set1(0.5, 3), set2(2, 1)}},
    {kinds({6, 7}), kinds({8}), {set1(1, 1), set2(2, 1)}},
    {kinds({6, 7}), kinds({9, 10}), {set1(0.5, 1), set2(1, 2)}},
    {kinds({8}), kinds({1, 6, 7}), {set1(1, 1), set2(1, 1), set3(0.25, 1)}},
    {kinds({8}), kinds({2, 3}), {set1(0.5, 1), set2(0.5, 2), set3(0.25, 1)}},
    {kinds({8}), kinds({4, 5}), {set1(0.5, 1), set2(0.5, 3), set3(0.25, 1)}},
    {kinds({8}), kinds({9, 10}), {set1(0.5, 1), set2(1, 1), set3(0.25, 1)}},
    {kinds({9, 10}), kinds({1, 6, 7, 8}), {set1(2, 1), set2(1, 1)}},
    {kinds({9, 10}), kinds({2, 3}), {set1(1, 1)}},
    {kinds({9, 10}), kinds({5}), {set2(1, 1)}},
};

double primitiveSize(const ObjectP& primitive, int which) {
    return which == 1   ? primitive.getPrimVal1()
           : which == 2 ? primitive.getPrimVal2()
                        : primitive.getPrimVal3();
}

void setPrimitiveSize(ObjectP& primitive, int which, double value) {
    if (which == 1) {
        primitive.setPrimVal1(value);
    } else if (which == 2) {
        primitive.setPrimVal2(value);
    } else {
        primitive.setPrimVal3(value);
    }
}

void convertPrimitiveSizes(ObjectP& primitive, int from, int to) {
    if (from < kPrimitiveSphere || from > kPrimitivePyramid4) return;
    for (const PrimitiveSizeConversion& conversion : kPrimitiveSizeConversions) {
        if (!(conversion.toKinds & (1u << to)) || !(conversion.fromKinds & (1u << from))) continue;
        for (const PrimitiveSizeStep& step : conversion.steps) {
            if (step.target == 0) break;
            setPrimitiveSize(primitive, step.target,
                             step.factor * primitiveSize(primitive, step.source));
        }
        return;
    }
}

// The face switch (0 to 5 from "Face 1") of a kind: a cube's and a slab's switches are ordered
// front, back, top, bottom, right, left, their faces front, top, left, back, bottom, right.
int faceIndexOf(int kind, int face) {
    constexpr int kBoxFaces[] = {0, 3, 1, 4, 5, 2};
    return kind == kPrimitiveCube || kind == kPrimitiveSlab ? kBoxFaces[face] : face;
}

}  // namespace

void OrvikObjectPanel::applyPrimitiveSetting(int id, int value, ObjectP& primitive) {
    if (id == 301) {
        if (value < kPrimitiveSphere || value > kPrimitivePyramid4 ||
            !objectpanel::menuOffers(*this, id, value))
            return;
        const int from = primitive.getPrimitiveType();
        primitive.setPrimitiveType(value);
        convertPrimitiveSizes(primitive, from, value);
    } else if (id <= 304) {
        const std::optional<double> size = objectpanel::sliderValue(*this, id);
        if (!size) return;
        setPrimitiveSize(primitive, id - 301, *size);
    } else {
        const std::optional<bool> on = objectpanel::boxChecked(*this, id);
        if (!on) return;
        primitive.setFaceOn(faceIndexOf(primitive.getPrimitiveType(), id - 305), *on ? 1 : 0);
    }
    primitive.setUpdateFlag(Object::kUpdateShading);
    primitive.applyProportions();
    // The sizes' setters leave the geometry ports to their caller.
    primitive.updatePortSettings();
}

// A start frame outside the cycle's frames is refused by the cycle; a frame count below one is
// refused here.
void OrvikObjectPanel::applyLayerCyclingSetting(int id, int value, ProfileM& profile) {
    switch (id) {
        case 201:
            if (const std::optional<double> start = objectpanel::fieldNumber(*this, id);
                start && *start >= 1 && *start <= double(INT_MAX))
                profile.setStartFrame(int(*start) - 1);
            break;
        case 202:
            if (const std::optional<double> count = objectpanel::fieldNumber(*this, id);
                count && *count >= 1 && *count <= double(INT_MAX))
                setAnimatedProfileFrameCount(int(*count));
            break;
        case 203:
            if (const std::optional<bool> on = objectpanel::boxChecked(*this, id))
                profile.setShowBeforeStart(*on ? 1 : 0);
            break;
        case 204:
            if (objectpanel::menuOffers(*this, id, value)) profile.setChangeCounter(value);
            break;
        case 205:
            if (objectpanel::menuOffers(*this, id, value)) profile.setCycleOption(value);
            break;
        default:
            if (const std::optional<double> seed = objectpanel::fieldNumber(*this, id);
                seed && *seed >= double(INT_MIN) && *seed <= double(INT_MAX))
                profile.setRandomSeed(int(*seed));
            break;
    }
    if (managers_.tracks) managers_.tracks->goToTime(-1, true, false, true);
}
