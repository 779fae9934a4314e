// The first half of a flag cluster's rebuild: the flag, poles and caps that the flag settings ask
// for made (or resized) as primitives of the scene and placed around the cluster's origin by the
// lock edge, the others destroyed, the cluster's materials pushed to them, and the member list,
// hierarchy and the scene's object order following. The cloth half is flag_cluster_cloth.cpp.

#include <array>
#include <cmath>

#include "core/matrix_ops.h"
#include "core/scene.h"
#include "core/transform.h"
#include "materials/material_stack.h"
#include "objects/base/object_services.h"
#include "objects/flags/flag_cluster.h"
#include "objects/primitives/object_p.h"

struct FlagCluster::Layout {
    Transform savedTransform;
    std::array<ObjectP*, kSlotCount> slots{};
    std::array<bool, kSlotCount> used{};
};

namespace {

// A primitive member's wanted shape: its kind and three values (0 kind: not wanted).
struct MemberShape {
    int32_t kind = 0;
    double values[3] = {0.0, 0.0, 0.0};
};

MemberShape poleShape(int32_t type, double radius, double length) {
    switch (type) {
        case kFlagpoleCylinder:
            return {kPrimitiveCylinder, {radius, length, radius}};
        case kFlagpolePlane:
            return {kPrimitivePlane, {2.0 * radius, length, 2.0 * radius}};
        case kFlagpoleCube:
            return {kPrimitiveCube, {2.0 * radius, length, 2.0 * radius}};
        default:
            return {};
    }
}

MemberShape capShape(int32_t style, double size) {
    switch (style) {
        case kCapBall:
            return {kPrimitiveSphere, {size, size, size}};
        case kCapCube:
            return {kPrimitiveCube, {2.0 * size, 2.0 * size, 2.0 * size}};
        default:
            return {};
    }
}

ObjectP* createShape(Scene* scene, const char* name, const MemberShape& shape) {
    switch (shape.kind) {
        case kPrimitiveCylinder:
            return ObjectP::createCylinderObject(scene, name, shape.values[0], shape.values[1]);
        case kPrimitivePlane:
            return ObjectP::createPlaneObject(scene, name, shape.values[0], shape.values[1], 0);
        case kPrimitiveCube:
            return ObjectP::createCubeObject(scene, name, shape.values[0], shape.values[1],
                                             shape.values[2]);
        case kPrimitiveSphere:
            return ObjectP::createSphereObject(scene, name, shape.values[0]);
        default:
            return nullptr;
    }
}

void destroyMember(ObjectP*& member) {
    if (!member) return;
    deleteSceneMember(member);
    member = nullptr;
}

// A default transform moved by the position, rotated about z when asked (lying poles).
void placeAt(Object& member, const Vector3& position, bool lying) {
    Transform placed("trs", "xyz");
    placed.setTranslate(position);
    if (lying) placed.setRotate({0.0, 0.0, 90.0});
    member.getTransform() = placed;
}

// A value the layout can use: NaN and infinities (damaged settings) count as 0.
double finiteOr0(double value) {
    return std::isfinite(value) ? value : 0.0;
}

// The flag's sizes as the layout uses them (whole units), the pole's radius and length, and the
// flag's centre: beside the locked pole, at the flag position along it.
struct FlagFrame {
    double W = 0.0, H = 0.0, R = 0.0, L = 0.0;
    double x = 0.0, y = 0.0, z = 0.0;
    int edge = 0;
};

FlagFrame flagFrameOf(const FlagUnit& unit) {
    FlagFrame f;
    f.W = std::trunc(finiteOr0(unit.Width));
    f.H = std::trunc(finiteOr0(unit.Height));
    f.R = finiteOr0(unit.FlagpoleRadius);
    f.L = finiteOr0(unit.FlagpoleLength);
    const double P = finiteOr0(unit.flagPosition[1]);
    f.edge = unit.LockEdge;
    const double W = f.W, H = f.H, R = f.R;
    switch (f.edge) {
        case kLockEdgeLeft:
            f.x = W / 2 + R;
            f.y = P;
            break;
        case kLockEdgeRight:
            f.x = -(W / 2 + R);
            f.y = P;
            break;
        case kLockEdgeTop:
            f.x = P;
            f.y = -(H / 2 + R);
            break;
        case kLockEdgeBottom:
            f.x = P;
            f.y = H / 2 + R;
            break;
        case kLockEdgeLeftRight:
            f.y = P;
            break;
        case kLockEdgeTopBottom:
            f.x = P;
            break;
        default:
            break;
    }
    return f;
}

// The poles and caps a layout asks for: each slot's shape and place; an unwanted slot keeps a
// zero kind.
struct WantedMembers {
    std::array<MemberShape, FlagCluster::kSlotCount> shape{};
    std::array<Vector3, FlagCluster::kSlotCount> where{};
};

// A pole beside each locked edge: upright ones at the left and right, lying ones at the top and
// bottom, as long as the pole length, or as the flag's side when every edge is locked.
void wantPoles(const FlagUnit& unit, const FlagFrame& f, WantedMembers& wanted) {
    const double W = f.W, H = f.H, R = f.R, L = f.L, x = f.x, y = f.y, z = f.z;
    const int edge = f.edge;
    const bool all = edge == kLockEdgeAll;
    const bool left = edge == kLockEdgeLeft || edge == kLockEdgeLeftRight || all;
    const bool right = edge == kLockEdgeRight || edge == kLockEdgeLeftRight || all;
    const bool top = edge == kLockEdgeTop || edge == kLockEdgeTopBottom || all;
    const bool bottom = edge == kLockEdgeBottom || edge == kLockEdgeTopBottom || all;
    const double upright = all ? H : L, lying = all ? W : L;
    const bool on[FlagCluster::kPoleCount] = {left, right, top, bottom};
    const Vector3 at[FlagCluster::kPoleCount] = {
        {x - W / 2 - R, y, z}, {x + W / 2 + R, y, z}, {x, y + H / 2 + R, z}, {x, y - H / 2 - R, z}};
    for (int i = 0; i < FlagCluster::kPoleCount; ++i) {
        if (!on[i]) continue;
        wanted.shape[FlagCluster::kSlotPole1 + i] =
            poleShape(unit.FlagpoleType, R, i < 2 ? upright : lying);
        wanted.where[FlagCluster::kSlotPole1 + i] = at[i];
    }
}

// A cap at each end of each locked pole (caps 1 and 2 at the top or left ends, 3 and 4 at the
// bottom or right ends), in the top or bottom style; at the four corners when every edge is
// locked, all in the top style.
void wantCaps(const FlagUnit& unit, const FlagFrame& f, WantedMembers& wanted) {
    const double W = f.W, H = f.H, R = f.R, L = f.L, x = f.x, y = f.y, z = f.z;
    const int edge = f.edge;
    const MemberShape topCap =
        capShape(unit.FlagpoleTopCapStyle, finiteOr0(unit.FlagpoleTopCapScale) * R);
    const MemberShape bottomCap =
        capShape(unit.FlagpoleBottomCapStyle, finiteOr0(unit.FlagpoleBottomCapScale) * R);
    auto want = [&](int cap, const MemberShape& shape, const Vector3& at) {
        wanted.shape[FlagCluster::kSlotCap1 + cap] = shape;
        wanted.where[FlagCluster::kSlotCap1 + cap] = at;
    };
    switch (edge) {
        case kLockEdgeLeft:
        case kLockEdgeRight:
        case kLockEdgeLeftRight:
            if (edge != kLockEdgeRight) {
                want(0, topCap, {x - W / 2 - R, y + L / 2, z});
                want(2, bottomCap, {x - W / 2 - R, y - L / 2, z});
            }
            if (edge != kLockEdgeLeft) {
                want(1, topCap, {x + W / 2 + R, y + L / 2, z});
                want(3, bottomCap, {x + W / 2 + R, y - L / 2, z});
            }
            break;
        case kLockEdgeTop:
        case kLockEdgeBottom:
        case kLockEdgeTopBottom:
            if (edge != kLockEdgeBottom) {
                want(0, topCap, {x - L / 2, y + H / 2 + R, z});
                want(1, bottomCap, {x + L / 2, y + H / 2 + R, z});
            }
            if (edge != kLockEdgeTop) {
                want(2, topCap, {x - L / 2, y - H / 2 - R, z});
                want(3, bottomCap, {x + L / 2, y - H / 2 - R, z});
            }
            break;
        case kLockEdgeAll:
            want(0, topCap, {x - W / 2 - R, y + H / 2 + R, z});
            want(1, topCap, {x + W / 2 + R, y + H / 2 + R, z});
            want(2, topCap, {x - W / 2 - R, y - H / 2 - R, z});
            want(3, topCap, {x + W / 2 + R, y - H / 2 - R, z});
            break;
        default:
            break;
    }
}

using FlagSlotObjects = std::array<ObjectP*, FlagCluster::kSlotCount>;
using FlagSlotsUsed = std::array<bool, FlagCluster::kSlotCount>;

// Each wanted pole and cap: the member there resized, or made anew when it is of another kind or
// missing, and placed; the members no longer wanted are destroyed.
void makeWantedMembers(const FlagCluster& cluster, const WantedMembers& wanted,
                       FlagSlotObjects& slots, FlagSlotsUsed& used) {
    Scene* scene = cluster.getScene();
    for (int slot = FlagCluster::kSlotPole1; slot < FlagCluster::kSlotCount; ++slot) {
        ObjectP*& member = slots[slot];
        const MemberShape& shape = wanted.shape[slot];
        if (shape.kind == 0) continue;
        if (member && member->getPrimitiveType() != shape.kind) destroyMember(member);
        if (member) {
            member->setPrimVal1(shape.values[0]);
            member->setPrimVal2(shape.values[1]);
            member->setPrimVal3(shape.values[2]);
        } else {
            member = createShape(scene, cluster.slotName(slot).c_str(), shape);
        }
        if (!member) continue;
        const bool lying =
            slot == FlagCluster::kSlotPole1 + 2 || slot == FlagCluster::kSlotPole1 + 3;
        placeAt(*member, wanted.where[slot], lying);
        used[slot] = true;
    }
    for (int slot = FlagCluster::kSlotPole1; slot < FlagCluster::kSlotCount; ++slot) {
        if (!used[slot]) destroyMember(slots[slot]);
    }
}

// Hierarchy, selection and materials: each member goes to the cluster and takes the stack of
// its cluster part.
void attachMembers(FlagCluster& cluster, const FlagSlotObjects& slots) {
    const char* clusterName = cluster.getName();
    for (int slot = 0; slot < FlagCluster::kSlotCount; ++slot) {
        ObjectP* member = slots[slot];
        if (!member) continue;
        member->setParentByName(clusterName);
        member->setStateFlag(Object::kStateStandalone, false);
        if (slot == FlagCluster::kSlotFlag) {
            member->setMaterialStack(
                0, cluster.getMaterialStack(FlagCluster::kPartFlag, Object::kFront),
                Object::kFront);
            continue;
        }
        const MaterialStack* stack = cluster.getMaterialStack(
            slot < FlagCluster::kSlotCap1 ? FlagCluster::kPartPoles : FlagCluster::kPartCaps,
            Object::kFront);
        for (int i = 0; i < ObjectP::kPartCount; ++i)
            member->setMaterialStack(i, stack, Object::kFront);
    }
}

}  // namespace

int FlagCluster::rebuildGeometry(int quality) {
    objectServices().setCurrentFlag(nullptr, nullptr);
    const bool newSimulation = hasUpdateFlag(kUpdateSettings) || !simulation_;
    if (newSimulation) setUpdateFlag(kUpdateCapture);
    Layout layout;
    layout.savedTransform = getTransform();
    getTransform() = Transform("trs", "xyz");
    layOutMembers(quality, newSimulation, layout);
    placeMembers(quality, layout);

    const Matrix4 inverseClusterMatrix = invertMatrix(layout.savedTransform.getMatrix());
    ObjectC::rebuildGeometry(quality);
    if (hasUpdateFlag(kUpdateCapture)) recordMotion();
    copyClothToFlag(quality, inverseClusterMatrix);
    clearUpdateFlag(kUpdateCapture);
    ObjectC::setUpdateFlag(kUpdateBounds);
    if (ObjectP* flag = getFlagObject()) {
        const uint32_t stamp = flag->getChangeStamp();
        flag->setChangeStamp(stamp == UINT32_MAX ? 1 : stamp + 1);
    }
    getTransform() = layout.savedTransform;
    advanceChangeStamp();
    objectServices().setCurrentFlag(flagUnit_.get(), simulation_.get());
    return 0;
}

void FlagCluster::layOutMembers(int /*quality*/, bool newSimulation, Layout& layout) {
    for (int slot = 0; slot < kSlotCount; ++slot)
        layout.slots[slot] = findSlotObject(slot);
    const FlagUnit& unit = *flagUnit_;
    const FlagFrame frame = flagFrameOf(unit);

    // The flag: a plane of the flag's size, made anew when its kind or mesh type changed.
    ObjectP*& flag = layout.slots[kSlotFlag];
    if (flag &&
        (flag->getPrimitiveType() != kPrimitivePlane || flag->getMeshType() != unit.MeshType))
        destroyMember(flag);
    if (!flag)
        flag = ObjectP::createPlaneObject(getScene(), slotName(kSlotFlag).c_str(), frame.W, frame.H,
                                          unit.MeshType);
    layout.used[kSlotFlag] = true;
    ensureSimulation(newSimulation, flag);
    placeAt(*flag, {frame.x, frame.y, frame.z}, false);

    WantedMembers wanted;
    if (unit.ShowFlagpole && unit.FlagpoleType != kFlagpoleNone) wantPoles(unit, frame, wanted);
    if (unit.ShowFlagpoleCap) wantCaps(unit, frame, wanted);
    makeWantedMembers(*this, wanted, layout.slots, layout.used);
    attachMembers(*this, layout.slots);

    getMembers().clear();
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (layout.slots[slot]) addMember(layout.slots[slot]->getName());
    }
    clearUpdateFlag(kUpdateSettings | kUpdateFlagMesh | kUpdateRead);
}

// The members follow the cluster in the object array, in list order, wherever they stood: each
// goes right after the one placed before it. Counting from a position taken once would move the
// cluster among its members on every rebuild (a member taken out from before the cluster shifts
// it), and with it the cluster's block among theirs in every file the scene writes.
void FlagCluster::placeMembers(int quality, Layout& layout) {
    Scene* scene = getScene();
    if (!scene) return;
    const bool listed = scene->indexOfMember(this, kMemberTypeObject) >= 0;
    SceneMember* before = this;
    for (ObjectP* member : layout.slots) {
        if (!member) continue;
        member->setSmoothnessPreview(getSmoothnessPreview());
        member->setSmoothnessRender(getSmoothnessRender());
        member->rebuildGeometry(quality);
        if (listed) {
            scene->insertMember(member, kMemberTypeObject,
                                scene->indexOfMember(before, kMemberTypeObject));
            before = member;
        }
        member->setParentByName(getName());
    }
}
