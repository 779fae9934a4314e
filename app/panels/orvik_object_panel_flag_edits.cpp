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

// The settings a menu's choice, a check box or a number is written to as it is, by id.
struct FlagChoiceSetting {
    int id;
    int32_t FlagSettings::*field;
};
constexpr FlagChoiceSetting kFlagChoiceSettings[] = {
    {603, &FlagSettings::MeshType},
    {607, &FlagSettings::LockEdge},
    {608, &FlagSettings::LockPoints},
    {613, &FlagSettings::FlagpoleType},
    {618, &FlagSettings::FlagpoleTopCapStyle},
    {620, &FlagSettings::FlagpoleBottomCapStyle},
};
struct FlagSwitchSetting {
    int id;
    uint8_t FlagSettings::*field;
};
constexpr FlagSwitchSetting kFlagSwitchSettings[] = {
    {612, &FlagSettings::ShowFlagpole},
    {617, &FlagSettings::ShowFlagpoleCap},
    {632, &FlagSettings::UseLocalForces},
    {634, &FlagSettings::LoopOn},
};
// A number times factor, or its whole part.
struct FlagNumberSetting {
    int id;
    double FlagSettings::*field;
    double factor = 1.0;
    bool whole = false;
};
constexpr FlagNumberSetting kFlagNumberSettings[] = {
    {601, &FlagSettings::Width, 1.0, true},
    {602, &FlagSettings::Height, 1.0, true},
    {614, &FlagSettings::FlagpoleLength},
    {615, &FlagSettings::FlagpoleRadius},
    {619, &FlagSettings::FlagpoleTopCapScale, 0.01},
    {621, &FlagSettings::FlagpoleBottomCapScale, 0.01},
    {623, &FlagSettings::Stretch},
    {624, &FlagSettings::Bend},
    {625, &FlagSettings::Shear},
    {626, &FlagSettings::Mass},
    {628, &FlagSettings::AirFriction},
    {630, &FlagSettings::SloMo, 0.01},
    {631, &FlagSettings::WindVariation},
    {638, &FlagSettings::Flatten},
    {640, &FlagSettings::EdgeMassPercent},
};
struct FlagCountSetting {
    int id;
    int32_t FlagSettings::*field;
};
constexpr FlagCountSetting kFlagCountSettings[] = {
    {604, &FlagSettings::Nu},
    {605, &FlagSettings::Nv},
    {627, &FlagSettings::AccuracySteps},
    {635, &FlagSettings::LoopAnchor},
    {636, &FlagSettings::LoopRepeat},
    {637, &FlagSettings::LoopBlend},
};

bool isFlagSettingMenu(int id) {
    for (const FlagChoiceSetting& setting : kFlagChoiceSettings) {
        if (setting.id == id) return true;
    }
    return false;
}

}  // namespace

void OrvikObjectPanel::applyFlagSetting(int id, int value, FlagCluster& cluster) {
    FlagUnit& unit = cluster.getFlagUnit();
    if (isFlagSettingMenu(id) || id == 606 || id == 622) {
        if (!objectpanel::menuOffers(*this, id, value)) return;
    }
    applyFlagUnitEdit(id, value, unit);
    cluster.flagSettingsChanged(flagUpdateBitsOf(id));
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
        applyClothPreset(value, unit);
        return;
    }
    for (const FlagChoiceSetting& setting : kFlagChoiceSettings) {
        if (setting.id == id) {
            unit.*setting.field = value;
            return;
        }
    }
    if (const std::optional<bool> on = objectpanel::boxChecked(*this, id)) {
        if (id == 633) unit.SelfCollision = *on ? kSelfCollisionFast : kSelfCollisionNone;
        for (const FlagSwitchSetting& setting : kFlagSwitchSettings) {
            if (setting.id == id) unit.*setting.field = *on ? 1 : 0;
        }
        return;
    }
    std::optional<double> v = objectpanel::sliderValue(*this, id);
    if (!v) v = objectpanel::fieldNumber(*this, id);
    if (v) applyFlagNumber(id, *v, unit);
}

void OrvikObjectPanel::applyFlagNumber(int id, double v, FlagUnit& unit) {
    for (const FlagNumberSetting& setting : kFlagNumberSettings) {
        if (setting.id == id) {
            unit.*setting.field = setting.whole ? wholePart(v) : v * setting.factor;
            return;
        }
    }
    for (const FlagCountSetting& setting : kFlagCountSettings) {
        if (setting.id == id) {
            unit.*setting.field = wholePart(v);
            return;
        }
    }
    if (id >= 609 && id <= 611) {
        unit.FlagNudge[size_t(id - 609)] = v;
    } else if (id == 616) {
        unit.flagPosition = {0.0, v, 0.0};
    } else if (id == 629) {
        unit.PreRollTime = v;
        unit.PreRollFrames = wholePart(v * unit.frameRate);
    } else if (id == 639) {
        unit.ScaleX = wholePart(v);
        unit.ScaleY = wholePart(v);
    }
}

// The preset's springs, weight, steps and friction, each shown in its field.
void OrvikObjectPanel::applyClothPreset(int value, FlagUnit& unit) {
    for (const ClothPreset& preset : kClothPresets) {
        if (preset.value != value) continue;
        unit.Stretch = preset.stretch;
        unit.Bend = preset.bend;
        unit.Shear = preset.shear;
        unit.Mass = preset.mass;
        unit.AccuracySteps = preset.accuracySteps;
        unit.AirFriction = preset.airFriction;
        const double shown[] = {
            preset.stretch,    preset.bend, preset.shear, preset.mass, double(preset.accuracySteps),
            preset.airFriction};
        for (int i = 0; i < 6; ++i) {
            if (vqEditField* field = objectpanel::fieldOnPage(*this, 623 + i))
                field->setFloat(shown[i]);
        }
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
