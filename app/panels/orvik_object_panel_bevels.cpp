// The Object Controls panel's bevel-edge menus: the outer (46) and hole (50) bevel menus of the
// "Extrude and Bevel Settings" pane list the built-in bevels in their groups, and show a style's
// bevel by the profile's menu name. The custom-edge and user-drawn libraries come with the
// preferences that hold them; until then the menus list the built-in bevels only.

#include <cstring>

#include "app/panels/orvik_object_panel.h"
#include "toolkit/controls/vq_menu.h"

namespace {

struct BuiltInBevelEntry {
    const char* menuName;
    int group;  // index into kBuiltInBevelGroups
};
struct BuiltInBevelRename {
    const char* profileName;
    const char* menuName;
};

const char* const kBuiltInBevelGroups[] = {
    "Bevels", "Inset Face", "Pipes and Half Pipes", "Sharp", "Stacks", "Woodwork",
    "Special Purpose", "Chiseled"};

// The built-in bevels in menu order with their group: item value 1000 + position.
const BuiltInBevelEntry kBuiltInBevelMenu[] = {
    {"Basic, Flat Sides", 0},
    {"Basic, Highlight Edges", 0},
    {"Bevel, Small Front", 0},
    {"Bevel, Small", 0},
    {"Bevel, Medium Front", 0},
    {"Bevel, Medium", 0},
    {"Bevel, Large Front", 0},
    {"Bevel, Large", 0},
    {"Bevel, Flat", 0},
    {"Bevel, Flatter", 0},
    {"Bevel with Point", 0},
    {"Bevel with In-Point", 0},
    {"Bevel with Scoop", 0},
    {"Round Edges, Small", 0},
    {"Round Edges, Large", 0},
    {"Round Edges + 3 Grooves", 0},
    {"Round & Grooved", 0},
    {"Round, Double", 0},
    {"Round, Bumper", 0},
    {"Bevel, Power", 1},
    {"Bevel, Power Grooves", 1},
    {"Circle, Rim", 1},
    {"Halo", 1},
    {"Heart", 1},
    {"Heart, Clipped", 1},
    {"Outline", 1},
    {"Outline, Box", 1},
    {"Outline, Pressed Box", 1},
    {"Outline, Rounded Box", 1},
    {"Round, Bubble Rims", 1},
    {"Round, Butterfly Rims", 1},
    {"Round, Mushroom Cap", 1},
    {"Star, Overhang", 1},
    {"Steps", 1},
    {"Wacko", 1},
    {"Wavey", 1},
    {"Half Pipe, Double", 2},
    {"Half Pipe, Small", 2},
    {"Half Pipe, Medium", 2},
    {"Half Pipe", 2},
    {"Half Pipe, 3 Stripe", 2},
    {"Half Pipe, 5 Stripe", 2},
    {"Half Pipe, Grooved", 2},
    {"Half Pipe, Scooped", 2},
    {"Shallow Half Pipe", 2},
    {"Shallow Half Pipe, Flanged", 2},
    {"Shallow Half Pipe, Scooped", 2},
    {"Pipe, Small", 2},
    {"Pipe, Large", 2},
    {"Pipe, Full", 2},
    {"Pleats, 2", 3},
    {"Pleats, 3", 3},
    {"Pleats, 4", 3},
    {"Pleats, 10", 3},
    {"Point, Small", 3},
    {"Point, Medium", 3},
    {"Point, Wide", 3},
    {"Point, Full", 3},
    {"Scallops, 2 Point", 3},
    {"Scallops, 3 Point", 3},
    {"Star, Overhanging", 3},
    {"Star, Shallow", 3},
    {"Star, Sharp", 3},
    {"Threads", 3},
    {"Fins, Thin", 4},
    {"Fins, Thin Stepped", 4},
    {"Fins, Medium", 4},
    {"Fins, Medium Stepped", 4},
    {"Fins, Large", 4},
    {"Fins, Large Stepped", 4},
    {"Tiers, Beveled", 4},
    {"Tiers, Rounded", 4},
    {"Grooves, Beveled", 5},
    {"Grooves, Small", 5},
    {"Grooves, Large", 5},
    {"Grooves, 3 Inlaid", 5},
    {"Round, Half", 5},
    {"Round, Quarter", 5},
    {"Scoop, Full", 5},
    {"Scoop, Half", 5},
    {"Tongue, Beveled", 5},
    {"Tongue, Small", 5},
    {"Tongue, Large", 5},
    {"Bowl, Crescent", 6},
    {"Bowl, L", 6},
    {"Bowl, T", 6},
    {"Bulb, Holiday", 6},
    {"Bulb, Light", 6},
    {"Constructionist 1", 6},
    {"Constructionist 2", 6},
    {"Corrugated", 6},
    {"Deco 1", 6},
    {"Deco 2", 6},
    {"Flare, Curved", 6},
    {"Flare, Straight", 6},
    {"Shrinkwrap", 6},
    {"Thrashed", 6},
    {"VexCave", 6},
    {"VexCave, Pouting", 6},
    {"Chiseled", 7},
    {"Chiseled, Beveled", 7},
    {"Chiseled, Double", 7},
    {"Chiseled, Small Lip", 7},
    {"Chiseled, Medium Lip", 7},
    {"Chiseled, Large Lip", 7},
    {"Chiseled, Rounded", 7},
    {"Chiseled, Steps", 7},
};

// The built-in profiles whose menu name differs from their profile name; every other
// built-in profile is shown under its own name.
const BuiltInBevelRename kBuiltInBevelRenames[] = {
    {"Bead, Double Edge", "Half Pipe, Double"},
    {"Bead, Medium", "Half Pipe, Medium"},
    {"Bead, Small", "Half Pipe, Small"},
    {"Circle, Shallow", "Shallow Half Pipe"},
    {"Circle, Shallow Flanged", "Shallow Half Pipe, Flanged"},
    {"Circle, Shallow Scooped", "Shallow Half Pipe, Scooped"},
    {"Piping, Small", "Pipe, Small"},
    {"Piping, Large", "Pipe, Large"},
    {"Semicircle", "Half Pipe"},
    {"Semicircle, 4 Stripe", "Half Pipe, 3 Stripe"},
    {"Semicircle, 6 Stripe", "Half Pipe, 5 Stripe"},
    {"Semicircle, Grooved", "Half Pipe, Grooved"},
    {"Semicircle, Scooped", "Half Pipe, Scooped"},
};

}  // namespace

const char* OrvikObjectPanel::builtInBevelMenuName(const char* profileName) {
    if (!profileName) return "";
    for (const BuiltInBevelRename& rename : kBuiltInBevelRenames) {
        if (std::strcmp(rename.profileName, profileName) == 0) return rename.menuName;
    }
    return profileName;
}

// Each group is a sub-menu of its own, a hidden menu with the bevel menu's id so that a choice in
// it reaches the panel as the bevel menu's.
void OrvikObjectPanel::fillEdgeMenu(vqMenu& menu) {
    menu.clear();
    vqRect rect;
    menu.getRect(rect);
    vqMenu* group = nullptr;
    int groupIndex = -1;
    const int count = int(std::size(kBuiltInBevelMenu));
    for (int position = 0; position < count; ++position) {
        const BuiltInBevelEntry& entry = kBuiltInBevelMenu[position];
        if (entry.group != groupIndex) {
            if (group) menu.addSubmenuItem(kBuiltInBevelGroups[groupIndex], group);
            group = new vqMenu(rect, this, menu.getId());
            group->hide();
            groupIndex = entry.group;
        }
        group->addItem(entry.menuName, kFirstBuiltInBevelValue + position);
    }
    if (group) menu.addSubmenuItem(kBuiltInBevelGroups[groupIndex], group);
}

// The menus are filled the first time their page is shown; a rebuild asked for while no page with
// them is current waits for the next page that has them.
void OrvikObjectPanel::updateEdgeMenus(bool rebuild) {
    auto* outer = dynamic_cast<vqMenu*>(findControl(kPerimEdgeMenuId));
    if (!outer) {
        if (rebuild) edgeMenusPending_ = true;
        return;
    }
    auto* hole = dynamic_cast<vqMenu*>(findControl(kHoleEdgeMenuId));
    const bool all = rebuild || edgeMenusPending_;
    edgeMenusPending_ = false;
    for (vqMenu* menu : {outer, hole}) {
        if (menu && (all || menu->itemCount() == 0)) fillEdgeMenu(*menu);
    }
}

// A bevel in no list shows its name as the menu's title; a library name "file:layer" shows the
// layer part.
void OrvikObjectPanel::showBevelInMenu(vqMenu& menu, const char* profileName) {
    const char* name = profileName ? profileName : "";
    if (menu.selectItemByText(builtInBevelMenuName(name), false, false) != -1) {
        menu.setTitle("", true, false);
        return;
    }
    const char* colon = std::strchr(name, ':');
    menu.setTitle(colon && colon[1] != '\0' ? colon + 1 : name, true, false);
}
