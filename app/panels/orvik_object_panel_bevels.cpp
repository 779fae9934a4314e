// The Object Controls panel's bevel-edge menus: the outer (46) and hole (50) bevel menus of the
// "Extrude and Bevel Settings" pane list the custom edges and the user-drawn bevels of the
// preferences' libraries, then the built-in bevels in their groups, and show a style's bevel by
// the profile's menu name. The document's copies of library bevels take the library's outlines
// again whenever the menus are built, and once for each document.

#include <cstring>
#include <string>

#include "app/panels/orvik_object_panel.h"
#include "core/member_types.h"
#include "core/scene_x.h"
#include "document/preferences.h"
#include "document/scene_manager.h"
#include "objects/extrusion/object_x.h"
#include "objects/extrusion/object_x_style.h"
#include "profiles/profile_i.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/dialogs/vq_alert.h"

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

// The built-in bevel profiles in the order of the built-in library: the bevel menus' list index
// of a built-in bevel counts in this order.
const char* const kBuiltInBevelProfileNames[] = {
    "Basic, Flat Sides",
    "Basic, Highlight Edges",
    "Bead, Double Edge",
    "Bead, Medium",
    "Bead, Small",
    "Bevel, Small Front",
    "Bevel, Small",
    "Bevel, Medium Front",
    "Bevel, Medium",
    "Bevel, Large Front",
    "Bevel, Large",
    "Bevel, Power",
    "Bevel, Power Grooves",
    "Bevel, Flat",
    "Bevel, Flatter",
    "Bevel with In-Point",
    "Bevel with Point",
    "Bevel with Scoop",
    "Bowl, Crescent",
    "Bowl, L",
    "Bowl, T",
    "Bulb, Holiday",
    "Bulb, Light",
    "Chiseled",
    "Chiseled, Beveled",
    "Chiseled, Double",
    "Chiseled, Small Lip",
    "Chiseled, Medium Lip",
    "Chiseled, Large Lip",
    "Chiseled, Rounded",
    "Chiseled, Steps",
    "Circle, Rim",
    "Circle, Shallow",
    "Circle, Shallow Flanged",
    "Circle, Shallow Scooped",
    "Constructionist 1",
    "Constructionist 2",
    "Corrugated",
    "Deco 1",
    "Deco 2",
    "Fins, Thin",
    "Fins, Thin Stepped",
    "Fins, Medium",
    "Fins, Medium Stepped",
    "Fins, Large",
    "Fins, Large Stepped",
    "Flare, Curved",
    "Flare, Straight",
    "Grooves, Beveled",
    "Grooves, Small",
    "Grooves, Large",
    "Grooves, 3 Inlaid",
    "Halo",
    "Heart",
    "Heart, Clipped",
    "Outline",
    "Outline, Box",
    "Outline, Pressed Box",
    "Outline, Rounded Box",
    "Pipe, Full",
    "Piping, Small",
    "Piping, Large",
    "Pleats, 2",
    "Pleats, 3",
    "Pleats, 4",
    "Pleats, 10",
    "Point, Small",
    "Point, Medium",
    "Point, Wide",
    "Point, Full",
    "Round & Grooved",
    "Round Edges, Small",
    "Round Edges, Large",
    "Round Edges + 3 Grooves",
    "Round, Bubble Rims",
    "Round, Bumper",
    "Round, Butterfly Rims",
    "Round, Double",
    "Round, Half",
    "Round, Mushroom Cap",
    "Round, Quarter",
    "Scallops, 2 Point",
    "Scallops, 3 Point",
    "Scoop, Full",
    "Scoop, Half",
    "Semicircle",
    "Semicircle, 4 Stripe",
    "Semicircle, 6 Stripe",
    "Semicircle, Grooved",
    "Semicircle, Scooped",
    "Shrinkwrap",
    "Star, Overhang",
    "Star, Overhanging",
    "Star, Shallow",
    "Star, Sharp",
    "Steps",
    "Thrashed",
    "Threads",
    "Tiers, Beveled",
    "Tiers, Rounded",
    "Tongue, Beveled",
    "Tongue, Small",
    "Tongue, Large",
    "VexCave",
    "VexCave, Pouting",
    "Wacko",
    "Wavey",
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

constexpr const char* kDeleteUserBevelQuestion =
    "Are you sure you want to delete the user-drawn bevel:\r%s";

int bevelLibraryCount(const SceneX* library) {
    return library ? library->getMemberCount(kMemberTypeProfile) : 0;
}

ProfileI* bevelLibraryProfile(const SceneX* library, int index) {
    return dynamic_cast<ProfileI*>(library->getMember(kMemberTypeProfile, index));
}

// The label a custom edge is listed under and its document copy named by: its artwork file and
// layer.
std::string customEdgeLabel(const ProfileI& profile) {
    return formatIllustratorSourceLabel(profile);
}

// Each of the document's stored outlines named like a library bevel (by the label the library
// gives it) takes that bevel's outline, file and layer again.
template <class Label>
void refreshDocumentBevelCopies(SceneX& document, const SceneX* library, Label label) {
    const int count = bevelLibraryCount(library);
    if (count == 0) return;
    for (int i = 0; i < document.getMemberCount(kMemberTypeProfile); ++i) {
        auto* copy = dynamic_cast<ProfileI*>(document.getMember(kMemberTypeProfile, i));
        if (!copy) continue;
        for (int k = 0; k < count; ++k) {
            ProfileI* entry = bevelLibraryProfile(library, k);
            if (!entry || label(*entry) != copy->getName()) continue;
            *copy = *entry;
            copy->refresh();
            copy->announceChange(ChangeKind::appearance);
            break;
        }
    }
}

}  // namespace

const char* OrvikObjectPanel::builtInBevelMenuName(const char* profileName) {
    if (!profileName) return "";
    for (const BuiltInBevelRename& rename : kBuiltInBevelRenames) {
        if (std::strcmp(rename.profileName, profileName) == 0) return rename.menuName;
    }
    return profileName;
}

int OrvikObjectPanel::builtInBevelIndexOfName(const char* menuName) {
    if (!menuName) return -1;
    const int count = int(std::size(kBuiltInBevelProfileNames));
    for (int i = 0; i < count; ++i) {
        if (std::strcmp(builtInBevelMenuName(kBuiltInBevelProfileNames[i]), menuName) == 0)
            return i;
    }
    return -1;
}

// Each group is a sub-menu of its own, a hidden menu with the bevel menu's id so that a choice in
// it reaches the panel as the bevel menu's. The libraries' sub-menus come only when they hold a
// bevel: the custom edges (values from 1), the user-drawn bevels (values after them) and, last,
// the user-drawn bevels again to delete one (values from kFirstDeleteBevelValue).
void OrvikObjectPanel::fillEdgeMenu(vqMenu& menu) {
    menu.clear();
    vqRect rect;
    menu.getRect(rect);
    auto makeSubmenu = [&] {
        auto* submenu = new vqMenu(rect, this, menu.getId());
        submenu->hide();
        return submenu;
    };
    const SceneX* customEdges = scenes_ ? scenes_->preferences().getCustomEdgeScene() : nullptr;
    const SceneX* drawnBevels = scenes_ ? scenes_->preferences().getUserDrawnBevelScene() : nullptr;
    const int customCount = bevelLibraryCount(customEdges);
    const int drawnCount = bevelLibraryCount(drawnBevels);
    if (customCount > 0) {
        vqMenu* custom = makeSubmenu();
        custom->addItem("Reload Custom Edges", kReloadCustomEdgesValue);
        custom->setItemFlags(kReloadCustomEdgesValue, false, true, false);
        custom->addSeparator();
        for (int i = 0; i < customCount; ++i) {
            if (ProfileI* edge = bevelLibraryProfile(customEdges, i))
                custom->addItem(customEdgeLabel(*edge).c_str(), 1 + i);
        }
        menu.addSubmenuItem("Custom Edges", custom);
    }
    if (drawnCount > 0) {
        vqMenu* drawn = makeSubmenu();
        for (int i = 0; i < drawnCount; ++i) {
            if (ProfileI* bevel = bevelLibraryProfile(drawnBevels, i))
                drawn->addItem(bevel->getLayer(), customCount + 1 + i);
        }
        menu.addSubmenuItem("User-Drawn Bevels", drawn);
    }
    vqMenu* group = nullptr;
    int groupIndex = -1;
    const int count = int(std::size(kBuiltInBevelMenu));
    for (int position = 0; position < count; ++position) {
        const BuiltInBevelEntry& entry = kBuiltInBevelMenu[position];
        if (entry.group != groupIndex) {
            if (group) menu.addSubmenuItem(kBuiltInBevelGroups[groupIndex], group);
            group = makeSubmenu();
            groupIndex = entry.group;
        }
        group->addItem(entry.menuName, kFirstBuiltInBevelValue + position);
    }
    if (group) menu.addSubmenuItem(kBuiltInBevelGroups[groupIndex], group);
    if (drawnCount == 0) return;
    menu.addSeparator();
    vqMenu* deletions = makeSubmenu();
    for (int i = 0; i < drawnCount; ++i) {
        if (ProfileI* bevel = bevelLibraryProfile(drawnBevels, i))
            deletions->addItem(bevel->getLayer(), kFirstDeleteBevelValue + i);
    }
    menu.addSubmenuItem("Delete User-Drawn Bevel", deletions);
}

// The menus are filled the first time their page is shown; a rebuild asked for while no page with
// them is current waits for the next page that has them.
void OrvikObjectPanel::updateEdgeMenus(bool rebuild, bool allStyles) {
    auto* outer = dynamic_cast<vqMenu*>(findControl(kPerimEdgeMenuId));
    if (!outer) {
        if (rebuild) edgeMenusPending_ = true;
        return;
    }
    auto* hole = dynamic_cast<vqMenu*>(findControl(kHoleEdgeMenuId));
    const bool all = rebuild || edgeMenusPending_;
    edgeMenusPending_ = false;
    bool built = false;
    for (vqMenu* menu : {outer, hole}) {
        if (menu && (all || menu->itemCount() == 0)) {
            fillEdgeMenu(*menu);
            built = true;
        }
    }
    // Copying the outlines again makes every object that uses them build its geometry again:
    // only when the libraries may have changed, or for a document not yet brought up to date.
    if (built || !bevelCopiesCurrent_) updateDocumentBevelCopies();
    if (allStyles) {
        if (SceneX* document = documentScene()) {
            for (int i = 0; i < document->getMemberCount(kMemberTypeObjectXStyle); ++i) {
                if (auto* style = dynamic_cast<ObjectXStyle*>(
                        document->getMember(kMemberTypeObjectXStyle, i)))
                    selectStyleBevels(*style);
            }
        }
    }
    // The style shown last is the one the menus show.
    ObjectX* shown = ObjectX::fromMember(shownObject());
    if (ObjectXStyle* style = shown ? shown->getStyle() : nullptr) selectStyleBevels(*style);
}

void OrvikObjectPanel::updateDocumentBevelCopies() {
    SceneX* document = documentScene();
    if (!document || !scenes_) return;
    bevelCopiesCurrent_ = true;
    OrvikPrefs& prefs = scenes_->preferences();
    refreshDocumentBevelCopies(*document, prefs.getUserDrawnBevelScene(),
                               [](const ProfileI& entry) { return std::string(entry.getLayer()); });
    refreshDocumentBevelCopies(*document, prefs.getCustomEdgeScene(), customEdgeLabel);
}

// The menus' titles stay as they are; a drawn bevel is turned the way bevels are drawn.
void OrvikObjectPanel::selectStyleBevels(ObjectXStyle& style) {
    auto* outer = dynamic_cast<vqMenu*>(findControl(kPerimEdgeMenuId));
    auto* hole = dynamic_cast<vqMenu*>(findControl(kHoleEdgeMenuId));
    if (!outer || !hole) return;
    Profile* perimeter = style.getPerimProfile();
    outer->selectItemByText(builtInBevelMenuName(style.getPerimProfileRef().getName()), false,
                            false);
    if (auto* drawn = dynamic_cast<ProfileI*>(perimeter)) drawn->orientAsBevel();
    const NameRef& holeName =
        style.getTrackProfile() ? style.getPerimProfileRef() : style.getHoleProfileRef();
    hole->selectItemByText(builtInBevelMenuName(holeName.getName()), false, false);
    auto* holeProfile = dynamic_cast<ProfileI*>(style.getHoleProfile());
    if (!style.getTrackProfile() && holeProfile && holeProfile != perimeter)
        holeProfile->orientAsBevel();
}

void OrvikObjectPanel::refreshEdgeMenus(bool reloadCustomEdges, bool allStyles) {
    if (reloadCustomEdges && scenes_) scenes_->preferences().loadCustomEdges();
    bevelCopiesCurrent_ = false;
    updateEdgeMenus(!reloadCustomEdges, allStyles);
}

// The library is changed in memory only: the caller writes it.
void OrvikObjectPanel::deleteUserDrawnBevel(int index) {
    SceneX* library = scenes_ ? scenes_->preferences().getUserDrawnBevelScene() : nullptr;
    if (!library || index < 0 || index >= bevelLibraryCount(library)) return;
    SceneMember* bevel = library->getMember(kMemberTypeProfile, index);
    std::string question(kDeleteUserBevelQuestion);
    question.replace(question.find("%s"), 2, bevel->getName());
    if (vqAlert(getParent(), question.c_str(), "Yes", "No", nullptr, 0, "") == kAlertButton1)
        delete bevel;
    updateEdgeMenus(true, true);
    if (SceneX* document = documentScene()) document->purgeUnusedMembers(1, true);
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
