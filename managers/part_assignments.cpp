// Materials and bevel profiles assigned to the parts of the selected objects: the material docks,
// material drops, the Material Splits panel with its profile viewer, the bevel editor view and the
// Object Controls panel's bevel menus all go through these operations.
//
// An extruded object's materials belong to its extrusion style, and they reach the style only
// through the Material Splits panel's editing state: each change shows the style being changed in
// that panel (and the primary style in the Object Drawing panel) for its duration, then both
// panels show what the Material Splits panel showed before. Other objects keep their materials
// themselves, or in the node that owns them (a flag cluster owns its flag's, poles' and caps').
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/scene_x.h"
#include "core/undo_actions.h"
#include "core/user_messages.h"
#include "document/preferences.h"
#include "document/scene_manager.h"
#include "document/undo_snapshots.h"
#include "managers/document_changes.h"
#include "managers/manager_services.h"
#include "managers/orvik_object_manager.h"
#include "managers/orvik_object_style_manager.h"
#include "objects/extrusion/object_x.h"
#include "objects/extrusion/object_x_style.h"
#include "objects/flags/flag_cluster.h"
#include "objects/primitives/object_p.h"
#include "profiles/profile_i.h"
#include "profiles/profile_l.h"
#include "profiles/profile_library.h"
#include "profiles/profile_property.h"

namespace {

// The material question of the docks (string 247), asked when the selected objects differ.
constexpr int kReplaceDockMaterialString = 247;
constexpr const char* kReplaceDockMaterialText =
    "\rReplace the material in dock number %d for all selected objects?";

// The split edit's modes: the front and back face material indexes, the perimeter and hole
// intervals.
constexpr int kSplitFrontIndex = 1;
constexpr int kSplitBackIndex = 2;
constexpr int kSplitPerimeter = 4;
constexpr int kSplitHole = 8;

bool isValidPart(int part) {
    return part >= 0 && part < OrvikObjectManager::kPartIndexLimit;
}

bool isSelectable(const Object* object) {
    return object->hasStateFlag(Object::kStateStandalone);
}

// The node that edits the object's parts: the object itself when it is selectable on its own,
// else its nearest selectable ancestor (the object itself when it has none). With convert, every
// ancestor on the way converts the part index of its child into its own.
Object* findPartOwner(Object* object, int& part, bool convert) {
    Object* current = object;
    while (!isSelectable(current)) {
        Object* up = Object::fromMember(current->getParent());
        if (!up) return current;
        if (convert) part = up->getMemberPartIndex(current, part);
        current = up;
    }
    return current;
}

ObjectXStyle* extrudedStyle(Object* object) {
    if (object->getObjectKind() != Object::kKindExtruded) return nullptr;
    ObjectX* extruded = ObjectX::fromMember(object);
    return extruded ? extruded->getStyle() : nullptr;
}

// The owner sets the material of the object's part on the front: a flag cluster spreads it over
// its members of that part.
void setOwnerPartMaterial(Object& owner, Object& object, int part, const NameRef& material) {
    if (FlagCluster* cluster = FlagCluster::fromMember(&owner)) {
        cluster->setPartMaterialAt(&object, part, material.getName(), Object::kFront);
        return;
    }
    owner.setPartMaterial(part, material.getName(), Object::kFront);
}

// The object-style manager is told that the swatch of the object's style may need updating.
void noteStyleChanged(const OrvikObjectManager& manager, Object& object) {
    if (OrvikObjectStyleManager* styles = manager.managers().objectStyleManager)
        styles->markNeedsUpdate(object.getName());
}

// Shows a style being changed in the Material Splits panel (the primary style in the Object
// Drawing panel) and, when it goes, both panels show the Material Splits panel's previous style.
class ShownStyleScope {
  public:
    ShownStyleScope() : previous_(managerServices().shownPanelStyle(PanelId::materialSplits)) {}
    ~ShownStyleScope() {
        managerServices().showPanelStyle(PanelId::materialSplits, previous_);
        managerServices().showPanelStyle(PanelId::objectDrawing, previous_);
    }
    ShownStyleScope(const ShownStyleScope&) = delete;
    ShownStyleScope& operator=(const ShownStyleScope&) = delete;

    // The material goes on the part of the style through the panel's editing state.
    void applyPartMaterial(ObjectXStyle& style, ObjectXStyle* primaryStyle, int part,
                           const NameRef& material) {
        ManagerServices& services = managerServices();
        services.showPanelStyle(PanelId::materialSplits, &style);
        services.showPanelStyle(PanelId::objectDrawing, primaryStyle);
        services.applyEditStatePartMaterial(part, material);
    }

  private:
    ObjectXStyle* previous_;
};

// The selected units' extrusion styles, each once.
std::vector<ObjectXStyle*> collectSelectedStyles(OrvikObjectManager& manager) {
    std::vector<ObjectXStyle*> styles;
    int cursor = 0;
    while (ObjectXStyle* style = manager.nextSelectedObjectStyle(cursor))
        if (std::find(styles.begin(), styles.end(), style) == styles.end()) styles.push_back(style);
    return styles;
}

// The same for every selected object whose style is among the changed ones.
void noteStylesChanged(OrvikObjectManager& manager, const std::vector<ObjectXStyle*>& changed) {
    if (changed.empty()) return;
    for (Object* object : manager.collectSelectedObjects()) {
        ObjectXStyle* style = extrudedStyle(object);
        if (style && std::find(changed.begin(), changed.end(), style) != changed.end())
            noteStyleChanged(manager, *object);
    }
}

void addOnce(std::vector<SceneMember*>& set, SceneMember* member) {
    if (member && std::find(set.begin(), set.end(), member) == set.end()) set.push_back(member);
}

// The undo state of a material change over the objects: the objects, the owners that keep their
// materials (with a flag cluster's members, over which it spreads a part's material), and the
// styles that keep the extruded objects' materials.
void recordMaterialUndo(const std::vector<Object*>& objects, const UndoAction& action) {
    std::vector<SceneMember*> set;
    for (Object* object : objects) {
        int part = 0;
        Object* owner = findPartOwner(object, part, false);
        addOnce(set, object);
        addOnce(set, owner);
        if (FlagCluster::fromMember(owner)) {
            for (int i = 0; i < owner->countChildren(false); ++i)
                addOnce(set, owner->getChild(i));
        }
        addOnce(set, extrudedStyle(owner));
    }
    // As snapshots: a style restored from a plain copy would come back as a second member.
    recordUndo(set, true, action);
}

// Whether the objects that carry materials differ in them from the first one (nulls carry none).
bool materialsDiffer(const std::vector<Object*>& objects) {
    Object* reference = nullptr;
    for (Object* object : objects) {
        if (object->isNullObject()) continue;
        if (!reference) {
            reference = object;
        } else if (!object->isEquivalentTo(1, *reference)) {
            return true;
        }
    }
    return false;
}

bool confirmDockReplacement(int part) {
    const char* format = managerServices().uiString(kReplaceDockMaterialString);
    if (!format) format = kReplaceDockMaterialText;
    char text[512];
    std::snprintf(text, sizeof text, format, part + 1);
    return userMessages().askQuestion(text, "Yes", "No", nullptr) == 1;
}

// Every property record of the style's perimeter (or holes), by key from 0 up to the first
// missing one.
template <typename Visit>
void forEachProperty(ObjectXStyle& style, bool perimeter, Visit visit) {
    for (int key = 0;; ++key) {
        ProfilePropertyPart* record =
            perimeter ? style.findPerimProperty(key) : style.findHoleProperty(key);
        if (!record) return;
        visit(*record);
    }
}

int profileCount(const SceneX* library) {
    return library ? getProfileCount(*library) : 0;
}

// The scene's profile of the name, else a copy of the entry made into it under the name.
Profile* findOrCopyProfile(SceneX& scene, ProfileI& entry, const std::string& wanted) {
    const char* name = wanted.empty() ? entry.getName() : wanted.c_str();
    if (Profile* found = findProfile(scene, name)) return found;
    auto* copy = new ProfileI(&scene, name, entry);
    copy->refresh();
    return copy;
}

// The built-in library's profile of the index in the scene: found by the entry's name, or a new
// library profile of that entry.
Profile* findOrMakeLibraryProfile(SceneX& scene, int index) {
    Profile* entry = getLibraryProfile(index);
    if (!entry) return nullptr;
    if (Profile* found = findProfile(scene, entry->getName())) return found;
    auto* profile = new ProfileL(&scene, entry->getName());
    profile->setLibIdx(index);
    profile->loadFromLibrary();
    return profile;
}

}  // namespace

int OrvikObjectManager::mapPartIndexToOwner(DAGNode* node, int part) {
    Object* object = Object::fromMember(node);
    if (!object || isSelectable(object)) return part;
    for (Object* child = object; Object* up = Object::fromMember(child->getParent());
         child = up) {
        if (isSelectable(up)) return up->getMemberPartIndex(child, part);
    }
    return part;
}

bool OrvikObjectManager::applyMaterialToObjectPart(Object* object, int part,
                                                   const NameRef& material) {
    if (!object || !isValidPart(part)) return false;
    Object* owner = findPartOwner(object, part, true);
    if (ObjectXStyle* style = extrudedStyle(owner)) {
        recordUndoForMember(style, true, undoactions::kApplyMaterial);
        ShownStyleScope shown;
        shown.applyPartMaterial(*style, primaryStyle_, part, material);
        noteStyleChanged(*this, *owner);
    } else {
        recordMaterialUndo({object}, undoactions::kApplyMaterial);
        setOwnerPartMaterial(*owner, *object, part, material);
    }
    owner->syncMaterialStacks();
    owner->setUpdateFlag(Object::kUpdateShading);
    owner->announceChange(ChangeKind::appearance);
    return true;
}

void OrvikObjectManager::recordSelectionMaterialUndo() {
    recordMaterialUndo(collectSelectedObjects(), undoactions::kApplyMaterial);
}

bool OrvikObjectManager::applyMaterialToSelectedParts(int part, const NameRef& material,
                                                      bool recordUndoFirst, bool ask) {
    if (!isValidPart(part)) return false;
    const std::vector<Object*> selected = collectSelectedObjects();
    if (ask && materialsDiffer(selected) && !confirmDockReplacement(part)) {
        // The docks show the selection's materials again, which stay as they were.
        announceDocumentChange(ChangeKind::selection);
        return false;
    }
    if (recordUndoFirst) recordMaterialUndo(selected, undoactions::kApplyMaterial);

    ShownStyleScope shown;
    for (Object* object : selected) {
        int ownerPart = part;
        Object* owner = findPartOwner(object, ownerPart, false);
        if (ObjectXStyle* style = extrudedStyle(owner)) {
            shown.applyPartMaterial(*style, primaryStyle_, part, material);
            owner->syncMaterialStacks();
            noteStyleChanged(*this, *owner);
        } else if (owner->getObjectKind() == Object::kKindPrimitive ||
                   owner->getObjectKind() == Object::kKindCluster) {
            setOwnerPartMaterial(*owner, *object, part, material);
        }
        owner->setUpdateFlag(Object::kUpdateShading);
        owner->announceChange(ChangeKind::appearance);
    }
    return !selected.empty();
}

void OrvikObjectManager::applyMaterialSplitEdit(int key, int mode, bool recordUndoFirst,
                                                int value) {
    ManagerServices& services = managerServices();
    if (!services.hasPanel(PanelId::materialSplits) || !services.hasProfileEditState() ||
        !primary_ || !primaryStyle_)
        return;
    // The edited intervals are copied first: the primary style is among those that take them.
    MtlIntervalArray intervals;
    if (mode == kSplitPerimeter || mode == kSplitHole) {
        ProfilePropertyPart* edited =
            key >= 0 ? services.findEditedInterval(mode == kSplitPerimeter, key) : nullptr;
        if (!edited) return;
        intervals = edited->intervals;
    } else if (mode != kSplitFrontIndex && mode != kSplitBackIndex) {
        return;
    }
    if (recordUndoFirst) recordUndoForSelectedStyles(undoactions::kMaterialSplits);

    const int32_t front = primaryStyle_->getFrontMtlIdx();
    const int32_t back = primaryStyle_->getBackMtlIdx();
    std::vector<ObjectXStyle*> changed;
    for (ObjectXStyle* style : collectSelectedStyles(*this)) {
        if (mode == kSplitFrontIndex) {
            style->setFrontMtlIdx(front);
        } else if (mode == kSplitBackIndex) {
            style->setBackMtlIdx(back);
        } else {
            const bool perimeter = mode == kSplitPerimeter;
            ProfilePropertyPart* record =
                perimeter ? style->findPerimProperty(key) : style->findHoleProperty(key);
            if (!record) continue;
            record->highlight[0] = value;
            if (perimeter) {
                style->setPerimProperty(key, intervals);
            } else {
                style->setHoleProperty(key, intervals);
            }
        }
        changed.push_back(style);
    }
    noteStylesChanged(*this, changed);
}

void OrvikObjectManager::resetMaterialSplitsOfSelection() {
    if (!primaryStyle_) return;
    recordUndoForSelectedStyles(undoactions::kResetMaterialSplits);
    const std::vector<ObjectXStyle*> styles = collectSelectedStyles(*this);
    for (ObjectXStyle* style : styles) {
        auto reset = [](ProfilePropertyPart& record) { record.resetIntervals(); };
        forEachProperty(*style, true, reset);
        if (!style->getTrackProperties()) forEachProperty(*style, false, reset);
        style->markProfilePortsChanged(ObjectXStyle::kPerimeter);
        style->markProfilePortsChanged(ObjectXStyle::kHole);
        style->updatePortSettings();
    }
    noteStylesChanged(*this, styles);
}

void OrvikObjectManager::resetMaterialsOfSelection() {
    if (!primary_) return;
    const std::vector<Object*> selected = collectSelectedObjects();
    recordMaterialUndo(selected, undoactions::kResetMaterials);
    for (Object* object : selected) {
        object->resetMaterials();
        if (extrudedStyle(object)) noteStyleChanged(*this, *object);
    }
}

const NameRef* OrvikObjectManager::getPrimaryPartMaterialName(int part) {
    Object* primary = getPrimaryObject();
    if (!primary || !isValidPart(part)) return nullptr;
    MaterialStack* stack = primary->getMaterialStack(part, Object::kFront);
    SceneMember* first = stack ? stack->getFirstMaterial() : nullptr;
    return first ? &first->getNameRef() : nullptr;
}

Profile* OrvikObjectManager::getBevelProfile(SceneX* scene, int index) {
    if (!scene || index < 0) return nullptr;
    OrvikPrefs& prefs = sceneManagerServices().preferences();
    const int customCount = profileCount(prefs.getCustomEdgeScene());
    const int userCount = profileCount(prefs.getUserDrawnBevelScene());
    if (ProfileI* entry = getUserBevelEntry(index))
        return findOrCopyProfile(*scene, *entry, entry->getLayer());
    if (index < customCount) {
        auto* entry = dynamic_cast<ProfileI*>(getProfile(*prefs.getCustomEdgeScene(), index));
        return entry ? findOrCopyProfile(*scene, *entry, formatIllustratorSourceLabel(*entry))
                     : nullptr;
    }
    return findOrMakeLibraryProfile(*scene, index - customCount - userCount);
}

ProfileI* OrvikObjectManager::getUserBevelEntry(int index) {
    OrvikPrefs& prefs = sceneManagerServices().preferences();
    SceneX* library = prefs.getUserDrawnBevelScene();
    if (!library) return nullptr;
    const int userIndex = index - profileCount(prefs.getCustomEdgeScene());
    if (userIndex < 0 || userIndex >= getProfileCount(*library)) return nullptr;
    return dynamic_cast<ProfileI*>(getProfile(*library, userIndex));
}
