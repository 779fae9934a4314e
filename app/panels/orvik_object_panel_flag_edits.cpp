// The Object Controls panel's edits of flags: the four flag panes ("Flag Settings", "Flag Pole",
// "Cloth Settings", "Environmental Settings") on the flag unit of each selected flag, with Quick
// Size and the cloth presets. Each edit marks what the flag must build again and rebuilds it at
// once, so that the views show the new flag at their next drawing.

#include <cmath>
#include <optional>

#include "app/panels/orvik_object_panel.h"
#include "app/panels/orvik_object_panel_controls.h"
#include "core/member_types.h"
#include "managers/orvik_flag_unit_manager.h"
#include "objects/flags/flag_cluster.h"
#include "objects/flags/flag_unit.h"

namespace {

// What each edit makes the flag build again (Object::setUpdateFlag).
constexpr uint32_t kFlagSettingsBits = FlagCluster::kUpdateSettings;
constexpr uint32_t kFlagMotionBits = FlagCluster::kUpdateSettings | FlagCluster::kUpdateCapture;
constexpr uint32_t kFlagLockBits = FlagCluster::kUpdateSettings | FlagCluster::kUpdateRead;
constexpr uint32_t kFlagPoleBits = FlagCluster::kUpdateRead;
constexpr uint32_t kFlagQuickSizeBits = kFlagLockBits | FlagCluster::kUpdateCapture;

uint32_t flagUpdateBitsOf(int id) {
    if (id == 606) return kFlagQuickSizeBits;
    if (id == 607 || id == 608) return kFlagLockBits;
    if (id >= 609 && id <= 611) return kFlagMotionBits;
    if (id >= 612 && id <= 621) return kFlagPoleBits;
    if (id >= 629 && id <= 634) return kFlagMotionBits;
    return kFlagSettingsBits;
}

// A cloth preset: the springs, the weight, the conform steps and the air friction it writes.
struct ClothPreset {
    int value;
    double stretch, bend, shear, mass;
    int accuracySteps;
    double airFriction;
};
constexpr ClothPreset kClothPresets[] = {
    {1, 1.0, 1.0, 1.0, 1.0, 12, 5.0},
    {2, 1.0, 20.0, 1.0, 1.0, 12, 5.0},
    {3, 1.0, 20.0, 20.0, 1.0, 12, 5.0},
    {4, 1.0, 1.0, 50.0, 1.0, 12, 5.0},
};

// The whole part of a value, toward zero, as a whole number that fits.
int32_t wholePart(double value) {
    return int32_t(std::clamp(std::trunc(value), -2.0e9, 2.0e9));
}

// The menus whose choice is the setting.
bool isFlagSettingMenu(int id) {
    return id == 603 || id == 607 || id == 608 || id == 613 || id == 618 || id == 620;
}

}  // namespace

void OrvikObjectPanel::applyFlagSetting(int id, int value, FlagCluster& cluster) {
    FlagUnit& unit = cluster.getFlagUnit();
    if (isFlagSettingMenu(id) || id == 606 || id == 622) {
        if (!objectpanel::menuOffers(*this, id, value)) return;
    }
    applyFlagUnitEdit(id, value, unit);
    cluster.setUpdateFlag(flagUpdateBitsOf(id));
    // The flag is built again now: its members and cloth are what the views draw next.
    cluster.getDynamicGeometry(kQualityPreview, nullptr);
}

// Sliders and fields are read from the page; menus give the chosen value.
void OrvikObjectPanel::applyFlagUnitEdit(int id, int value, FlagUnit& unit) {
    if (id == 606) {
        applyQuickSize(value, unit);
        return;
    }
    if (id == 622) {
        for (const ClothPreset& preset : kClothPresets) {
            if (preset.value != value) continue;
            const double shown[] = {preset.stretch,
                                    preset.bend,
                                    preset.shear,
                                    preset.mass,
                                    double(preset.accuracySteps),
                                    preset.airFriction};
            unit.Stretch = preset.stretch;
            unit.Bend = preset.bend;
            unit.Shear = preset.shear;
            unit.Mass = preset.mass;
            unit.AccuracySteps = preset.accuracySteps;
            unit.AirFriction = preset.airFriction;
            for (int i = 0; i < 6; ++i) {
                if (vqEditField* field = objectpanel::fieldOnPage(*this, 623 + i))
                    field->setFloat(shown[i]);
            }
        }
        return;
    }
    switch (id) {
        case 603:
            unit.MeshType = value;
            return;
        case 607:
            unit.LockEdge = value;
            return;
        case 608:
            unit.LockPoints = value;
            return;
        case 613:
            unit.FlagpoleType = value;
            return;
        case 618:
            unit.FlagpoleTopCapStyle = value;
            return;
        case 620:
            unit.FlagpoleBottomCapStyle = value;
            return;
        default:
            break;
    }
    if (const std::optional<bool> on = objectpanel::boxChecked(*this, id)) {
        switch (id) {
            case 612:
                unit.ShowFlagpole = *on ? 1 : 0;
                break;
            case 617:
                unit.ShowFlagpoleCap = *on ? 1 : 0;
                break;
            case 632:
                unit.UseLocalForces = *on ? 1 : 0;
                break;
            case 633:
                unit.SelfCollision = *on ? kSelfCollisionFast : kSelfCollisionNone;
                break;
            case 634:
                unit.LoopOn = *on ? 1 : 0;
                break;
            default:
                break;
        }
        return;
    }
    std::optional<double> v = objectpanel::sliderValue(*this, id);
    if (!v) v = objectpanel::fieldNumber(*this, id);
    if (!v) return;
    switch (id) {
        case 601:
            unit.Width = wholePart(*v);
            break;
        case 602:
            unit.Height = wholePart(*v);
            break;
        case 604:
            unit.Nu = wholePart(*v);
            break;
        case 605:
            unit.Nv = wholePart(*v);
            break;
        case 609:
        case 610:
        case 611:
            unit.FlagNudge[size_t(id - 609)] = *v;
            break;
        case 614:
            unit.FlagpoleLength = *v;
            break;
        case 615:
            unit.FlagpoleRadius = *v;
            break;
        case 616:
            unit.flagPosition = {0.0, *v, 0.0};
            break;
        case 619:
            unit.FlagpoleTopCapScale = *v * 0.01;
            break;
        case 621:
            unit.FlagpoleBottomCapScale = *v * 0.01;
            break;
        case 623:
            unit.Stretch = *v;
            break;
        case 624:
            unit.Bend = *v;
            break;
        case 625:
            unit.Shear = *v;
            break;
        case 626:
            unit.Mass = *v;
            break;
        case 627:
            unit.AccuracySteps = wholePart(*v);
            break;
        case 628:
            unit.AirFriction = *v;
            break;
        case 629:
            unit.PreRollTime = *v;
            unit.PreRollFrames = wholePart(*v * unit.frameRate);
            break;
        case 630:
            unit.SloMo = *v * 0.01;
            break;
        case 631:
            unit.WindVariation = *v;
            break;
        case 635:
            unit.LoopAnchor = wholePart(*v);
            break;
        case 636:
            unit.LoopRepeat = wholePart(*v);
            break;
        case 637:
            unit.LoopBlend = wholePart(*v);
            break;
        case 638:
            unit.Flatten = *v;
            break;
        case 639:
            unit.ScaleX = wholePart(*v);
            unit.ScaleY = wholePart(*v);
            break;
        case 640:
            unit.EdgeMassPercent = *v;
            break;
        default:
            break;
    }
}

// The flag fitted to its pole by the size chosen and the locked edge, its sizes whole, the
// alignment nudge back to none and the flag's place on a vertical pole at the pole's middle; the
// menu shows its title again, as an action does.
void OrvikObjectPanel::applyQuickSize(int value, FlagUnit& unit) {
    double width = std::trunc(unit.Width);
    double height = std::trunc(unit.Height);
    double radius = unit.FlagpoleRadius;
    Vector3 nudge{0.0, 0.0, 0.0};
    OrvikFlagUnitManager::quickSizeFlag(value, unit.LockEdge, width, height, unit.FlagpoleLength,
                                        radius, nudge);
    unit.Width = wholePart(width);
    unit.Height = wholePart(height);
    unit.FlagpoleRadius = radius;
    unit.FlagNudge = nudge;
    const bool verticalPole = unit.LockEdge == kLockEdgeLeft || unit.LockEdge == kLockEdgeRight ||
                              unit.LockEdge == kLockEdgeLeftRight;
    const double along = verticalPole ? unit.FlagpoleLength * 0.5 : 0.0;
    unit.flagPosition = {0.0, along, 0.0};
    const double sliders[][2] = {{601, width}, {602, height}, {615, radius}, {616, along}};
    for (const auto& [sliderId, shown] : sliders) {
        if (auto* slider = objectpanel::controlOnPage<vqSlider>(*this, int(sliderId)))
            slider->setValueRaw(shown);
    }
    for (int axis = 0; axis < 3; ++axis) {
        if (vqEditField* field = objectpanel::fieldOnPage(*this, 609 + axis))
            field->setFloat(nudge[size_t(axis)]);
    }
    if (auto* menu = objectpanel::controlOnPage<vqMenu>(*this, 606))
        menu->setTitle("Quick Size", false, false);
}
