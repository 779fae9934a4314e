// The Object Controls panel's edits of the extrusion styles of the selected extruded objects: the
// "Extrude and Bevel Settings" pane (depth, the two bevels and their scales, the edge offset, the
// spike removal, what the holes take from the perimeter and which parts are built) and the
// "Lathe Settings" pane (the axis, the angles and the end caps). Each style is edited once,
// however many selected objects share it.

#include <algorithm>

#include "app/panels/orvik_object_panel.h"
#include "app/panels/orvik_object_panel_controls.h"
#include "core/member_types.h"
#include "core/scene_x.h"
#include "document/preferences.h"
#include "document/scene_manager.h"
#include "managers/orvik_object_manager.h"
#include "objects/extrusion/object_x_style.h"
#include "profiles/profile.h"
#include "toolkit/controls/vq_direction_knob.h"
#include "toolkit/controls/vq_menu.h"

namespace {

constexpr double kFullTurn = 360.0;

// The part bit of a part switch (56 to 59).
uint16_t partBitOf(int id) {
    const uint16_t bits[] = {ObjectXStyle::kFrontPart, ObjectXStyle::kBackPart,
                             ObjectXStyle::kPerimPart, ObjectXStyle::kHolePart};
    return bits[id - 56];
}

int libraryProfileCount(SceneX* library) {
    return library ? library->getMemberCount(kMemberTypeProfile) : 0;
}

// The menu's title cleared: it shows the item chosen.
void showChosenItem(vqMenu* menu) {
    if (menu) menu->setTitle("", true, false);
}

}  // namespace

void OrvikObjectPanel::applyStyleEdit(int id, int value, ObjectXStyle& style, CommandState& state) {
    if (id == kPerimEdgeMenuId || id == kHoleEdgeMenuId) {
        chooseBevel(id, value, style, state);
        return;
    }
    if (id == 49) {
        followPerimeterProfile(style);
        return;
    }
    if (id == 51 || id == 52 || id >= 56) {
        const std::optional<bool> checked = objectpanel::boxChecked(*this, id);
        if (!checked) return;
        if (id == 51) {
            style.setTrackProperties(*checked);
            style.updatePortSettings();
        } else if (id == 52) {
            // The hole's scale follows the perimeter's while checked.
            style.setTrackXScale(*checked);
            auto* holeScale = objectpanel::controlOnPage<vqSlider>(*this, 53);
            if (holeScale && *checked) holeScale->setValueRaw(style.perimXScale * 100.0);
            objectpanel::enableIf(holeScale, !*checked);
        } else {
            style.setPartFlag(*checked, partBitOf(id));
        }
        return;
    }
    const std::optional<double> v = objectpanel::sliderValue(*this, id);
    if (!v) return;
    switch (id) {
        case 47: {
            style.setPerimXScale(*v / 100.0);
            if (objectpanel::boxChecked(*this, 52).value_or(false)) {
                style.setHoleXScale(*v / 100.0);
                if (auto* holeScale = objectpanel::controlOnPage<vqSlider>(*this, 53))
                    holeScale->setValueRaw(*v);
            }
            return;
        }
        case 48:
            style.setFrontFaceOffset(*v);
            return;
        case 53:
            style.setHoleXScale(*v / 100.0);
            return;
        case 54:
            style.setDepth(*v);
            return;
        case 55:
            style.setSpikeAngle(*v);
            return;
        default:
            return;
    }
}

// A choice in a bevel menu: reloading the custom edges and deleting a user-drawn bevel are
// actions that end the edit; any other item names a bevel of the one list of the menus (custom
// edges, user-drawn bevels, then the built-in library), which the style takes. A bevel that no
// profile answers for changes no profile.
void OrvikObjectPanel::chooseBevel(int id, int value, ObjectXStyle& style, CommandState& state) {
    const bool perimeter = id == kPerimEdgeMenuId;
    auto* menu = objectpanel::controlOnPage<vqMenu>(*this, id);
    OrvikPrefs* prefs = scenes_ ? &scenes_->preferences() : nullptr;
    if (value == kReloadCustomEdgesValue) {
        if (prefs) prefs->loadCustomEdges();
        updateEdgeMenus(false);
        state.perObject = false;
        return;
    }
    if (value >= kFirstDeleteBevelValue - 1) {
        deleteUserDrawnBevel(value - kFirstDeleteBevelValue);
        // The outer menu's library is written at once; the hole menu's waits for the next
        // writing of the preferences.
        if (perimeter && prefs) prefs->saveUserDrawnBevels();
        state.perObject = false;
        if (menu) sendCommand(id, menu->getSelectedValue());
        return;
    }
    int index = value - 1;
    if (value >= kFirstBuiltInBevelValue) {
        char text[vqMenu::kMaxItemText + 1] = {};
        const int position =
            menu && menu->getTextByValue(value, text) ? builtInBevelIndexOfName(text) : -1;
        const int libraries = prefs ? libraryProfileCount(prefs->getUserDrawnBevelScene()) +
                                          libraryProfileCount(prefs->getCustomEdgeScene())
                                    : 0;
        index = position < 0 ? -1 : position + libraries;
    }
    Profile* profile = managers_.objects && index >= 0
                           ? managers_.objects->getBevelProfile(documentScene(), index)
                           : nullptr;
    if (profile && perimeter) {
        style.setPerimProfile(profile->getName());
        style.syncPerimProperties();
    } else if (profile) {
        style.setHoleProfile(profile->getName());
        style.syncHoleProperties();
    }
    showChosenItem(menu);
    if (!perimeter || !objectpanel::boxChecked(*this, 49).value_or(false)) return;
    // The holes follow the perimeter: their menu shows the same bevel.
    auto* hole = objectpanel::controlOnPage<vqMenu>(*this, kHoleEdgeMenuId);
    const char* name = style.getPerimProfileRef().getName();
    if (hole && name) {
        hole->selectItemByText(value >= kFirstBuiltInBevelValue ? builtInBevelMenuName(name) : name,
                               false, false);
        showChosenItem(hole);
    }
}

// "Use Same Profile for Hole Bevels": the holes take the perimeter's bevel (their menu shows it
// and is disabled), or a bevel of their own again; "Use Same Materials" is only offered while
// they follow.
void OrvikObjectPanel::followPerimeterProfile(ObjectXStyle& style) {
    const std::optional<bool> checked = objectpanel::boxChecked(*this, 49);
    if (!checked) return;
    auto* hole = objectpanel::controlOnPage<vqMenu>(*this, kHoleEdgeMenuId);
    auto* sameMaterials = objectpanel::controlOnPage<vqCheckbox>(*this, 51);
    if (*checked) {
        style.setTrackProfile(true);
        style.setHoleProfile(style.getPerimProfileRef().getName());
        if (hole) {
            hole->selectItemByText(builtInBevelMenuName(style.getPerimProfileRef().getName()),
                                   false, false);
            hole->disable();
        }
        objectpanel::enableIf(sameMaterials, true);
    } else {
        objectpanel::enableIf(hole, true);
        style.setTrackProfile(false);
        if (sameMaterials) {
            sameMaterials->uncheck();
            sameMaterials->disable();
        }
    }
    style.setTrackProperties(sameMaterials && sameMaterials->isChecked());
    style.updatePortSettings();
}

// The front (top) end of a lathe object is its tail cap, the back (bottom) end its head cap.
void OrvikObjectPanel::applyLatheSetting(int id, int value, ObjectXStyle& style) {
    if ((id == 701 || id == 703 || id == 705) && !objectpanel::menuOffers(*this, id, value)) return;
    switch (id) {
        case 701:
            style.setBuildAxis(value);
            return;
        case 702:
            if (auto* knob = objectpanel::controlOnPage<vqDirectionKnob>(*this, id)) {
                // The knob keeps whole turns; a revolution is at most one, from straight up on.
                const double start = std::clamp(knob->getValue1(), 0.0, kFullTurn);
                const double end = std::clamp(knob->getValue2(), 0.0, kFullTurn);
                if (start != knob->getValue1() || end != knob->getValue2()) {
                    knob->setValue1(start);
                    knob->setValue2(end);
                    knob->updateEditFields();
                }
                style.setBuildAngleStart(start);
                style.setBuildAngleEnd(end);
            }
            return;
        case 703:
            style.setTailCapType(value);
            return;
        case 705:
            style.setHeadCapType(value);
            return;
        default:
            break;
    }
    if (const std::optional<double> size = objectpanel::sliderValue(*this, id)) {
        if (id == 704) {
            style.setTailCapScale(*size);
        } else {
            style.setHeadCapScale(*size);
        }
    }
}
