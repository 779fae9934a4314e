// The Object Controls panel's choice of page: the primary selection's kind decides which page
// is shown, under which title, and which header controls go with it; the page is then filled with
// the object's values (orvik_object_panel_fill.cpp).

#include "app/panels/orvik_object_panel.h"

#include <string>

#include "animation/anim_track.h"
#include "app/panels/orvik_object_panel_controls.h"
#include "app/panes/vq_twirly_pane.h"
#include "app/ui_strings.h"
#include "core/member_types.h"
#include "core/scene_x.h"
#include "document/scene_manager.h"
#include "objects/base/object.h"
#include "objects/extrusion/object_x.h"
#include "objects/groups/object_c.h"
#include "objects/primitives/object_p.h"
#include "objects/primitives/primitive_meshes.h"
#include "profiles/profile.h"
#include "profiles/profile_i.h"
#include "profiles/profile_m.h"
#include "text/text_block.h"
#include "toolkit/controls/vq_button.h"
#include "toolkit/controls/vq_caption.h"
#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/controls/vq_picture_button.h"
#include "toolkit/dialogs/vq_message.h"

namespace {

using PageKind = OrvikObjectPanel::PageKind;

// What the user is told about an object this panel has no page for.
constexpr const char* kUnknownObjectMessage =
    "Unknown object type. Please alert support@tolbrent.org";

}  // namespace

// What the header shows for a kind of object beside its name and title.
struct OrvikObjectPanel::PageLook {
    PageKind page;
    int titleString;  // the UI string of the title
    const char* fallbackTitle;
    bool fileButtons;  // Reload and Replace
    bool editText;
    bool fileName;  // the "Filename:" row
};

namespace {

using ObjectPageLook = OrvikObjectPanel::PageLook;

constexpr ObjectPageLook kPrimitiveLook{PageKind::primitive, 37, "3D Primitive", false, false,
                                        false};
constexpr ObjectPageLook kImportedLook{PageKind::imported, 36, "Imported Object", true, false,
                                       true};
constexpr ObjectPageLook kTextLook{PageKind::text, 39, "3D Text", false, true, false};
constexpr ObjectPageLook kVectorLook{PageKind::vector, 35, "Vector Object", true, false, true};
constexpr ObjectPageLook kLatheLook{PageKind::lathe, 40, "3D Lathe Object", false, false, false};
constexpr ObjectPageLook kLayerCyclingLook{PageKind::layerCycling, 38, "Layer Cycling Object",
                                           true, false, true};
constexpr ObjectPageLook kFlagLook{PageKind::flag, 34, "Flag", false, false, false};
// Nulls inside a group: their title depends on the null (showNullObject).
constexpr ObjectPageLook kGroupLook{PageKind::group, 0, "Group Object", false, false, false};

void showIf(vqWindow* window, bool shown) {
    if (shown) {
        window->show();
    } else {
        window->hide();
    }
}

// A selected group stands for its first child; null when the selection holds no object.
Object* primaryObject(SceneX* scene) {
    SceneMember* member = scene ? scene->getSelected(0) : nullptr;
    if (!member) return nullptr;
    if (member->getMemberType() == kMemberTypeGroup) {
        auto* group = dynamic_cast<DAGNode*>(member);
        if (group && group->countChildren(false) > 0) member = group->getChild(0);
    }
    if (!member || member->getMemberType() != kMemberTypeObject) return nullptr;
    return dynamic_cast<Object*>(member);
}

// The title of a null's track when it stands for a camera, light or warp track; null for others.
const char* specialTrackTitle(SceneX& scene, const Object& object) {
    if (!object.isTopLevel()) return nullptr;
    AString name(object.getName());
    name += "_AnimTrack";
    auto* track = dynamic_cast<AnimTrack*>(scene.findMember(kMemberTypeTrack, name.c_str()));
    if (!track) return nullptr;
    switch (track->getTrackType()) {
        case AnimTrack::kCameraTrack:
            return "Camera Track";
        case AnimTrack::kLightTrack:
            return "Light Track";
        case AnimTrack::kWarpTrack:
            return "";
        default:
            return nullptr;
    }
}

// The last part of a path as the caption shows it: at most a path's length.
std::string lastPathPart(const char* path) {
    if (!path || !*path) return "";
    APath whole(path);
    char name[APath::kBufferSize];
    whole.getFileName(name, sizeof name);
    return name;
}

// What the "Filename:" row shows: an imported mesh's file as it is stored, an outline's artwork
// file and the file of the outline a layer cycle shows now, each without its folders.
std::string sourceFileName(const Object& object, PageKind page) {
    if (page == PageKind::imported) {
        const auto* mesh = dynamic_cast<const ObjectP*>(&object);
        return mesh ? mesh->getFilename().c_str() : "";
    }
    const auto* extruded = dynamic_cast<const ObjectX*>(&object);
    Profile* face = extruded ? extruded->getFace() : nullptr;
    if (auto* cycle = dynamic_cast<ProfileM*>(face))
        return lastPathPart(cycle->getCurrentFilename());
    if (auto* outline = dynamic_cast<ProfileI*>(face))
        return lastPathPart(outline->getFilename().c_str());
    return "";
}

}  // namespace

void OrvikObjectPanel::refresh(int) {
    SceneX* scene = documentScene();
    Object* object = primaryObject(scene);
    if (!object) {
        nameField_->setText("");
        nameField_->disable();
        showNoObject(nullptr, nullptr, false);
        return;
    }
    nameField_->enable();
    if (unknownObjectTold_ != object->getName()) unknownObjectTold_.clear();
    switch (object->getObjectKind()) {
        case Object::kKindExtruded: {
            auto* extruded = dynamic_cast<ObjectX*>(object);
            Profile* face = extruded ? extruded->getFace() : nullptr;
            // Without a face there is nothing to show: the panel keeps what it shows.
            if (!face) return;
            if (face->getProfileKind() == Profile::kKindCycle) {
                showObjectPage(*object, kLayerCyclingLook);
            } else if (face->getProfileKind() == Profile::kKindText) {
                showObjectPage(*object, kTextLook);
            } else {
                showObjectPage(*object, extruded->isLathe() ? kLatheLook : kVectorLook);
            }
            return;
        }
        case Object::kKindPrimitive: {
            auto* primitive = dynamic_cast<ObjectP*>(object);
            if (!primitive) return;
            if (const char* title = specialTrackTitle(*scene, *object)) {
                // A warp track's null keeps the name the field shows.
                showNoObject(object, title, *title == '\0');
            } else if (primitive->getPrimitiveType() == kPrimitiveCustom) {
                showObjectPage(*object, kImportedLook);
            } else if (primitive->isTextBlockNull()) {
                showObjectPage(*object, kTextLook);
            } else if (primitive->getPrimitiveType() == kPrimitiveNull ||
                       primitive->getPrimitiveType() == kPrimitiveGroupNull) {
                showNullObject(*primitive);
            } else {
                showObjectPage(*object, kPrimitiveLook);
            }
            return;
        }
        case Object::kKindCluster: {
            auto* cluster = dynamic_cast<ObjectC*>(object);
            if (cluster && cluster->getClusterType() == ObjectC::kClusterFlag) {
                showObjectPage(*object, kFlagLook);
                return;
            }
            break;
        }
        default:
            break;
    }
    // An object of a kind this panel has no page for leaves the panel as it was. The user is told
    // once: every refresh while it stays selected would tell again.
    if (unknownObjectTold_ == object->getName()) return;
    unknownObjectTold_ = object->getName();
    vqMessage(kUnknownObjectMessage, getParent());
}

void OrvikObjectPanel::showObjectPage(const Object& object, const PageLook& look,
                                      const char* title) {
    nameField_->setText(object.getName());
    if (!title) title = look.titleString ? GetUIString(look.titleString) : nullptr;
    titleCaption_->setText(title ? title : look.fallbackTitle);
    const auto* node = dynamic_cast<const DAGNode*>(&object);
    showIf(selectChildrenButton_, node && node->countChildren(false) > 0);
    selectChildrenButton_->enable();
    showIf(reloadButton_, look.fileButtons);
    showIf(replaceButton_, look.fileButtons);
    showIf(editTextButton_, look.editText);
    convertToOutlinesButton_->hide();
    showIf(fileNameLabel_, look.fileName);
    fileNameCaption_->setText(look.fileName ? sourceFileName(object, look.page).c_str() : "");
    showPage(page(look.page), true);
    fillShownPage(object, look.page);
    // The children of a linked text block move with its null: they are not selected apart.
    if (object.isTextBlockNull()) {
        if (const TextBlock* block = getObjectTextBlock(const_cast<Object*>(&object)))
            objectpanel::enableIf(selectChildrenButton_, block->IsLinked != TextBlock::kLinked);
    }
}

void OrvikObjectPanel::showNullObject(const ObjectP& null) {
    const char* title = null.isTopLevel()                                   ? "Object Track"
                        : null.isTextBlockNull()                            ? "Text Block Object"
                        : null.getPrimitiveType() == kPrimitiveGroupNull    ? "Group Object"
                                                                            : "Null Object";
    // A null directly under the root stands for its track: there are no settings to show.
    if (null.isTopLevel()) {
        showNoObject(&null, title, false);
        return;
    }
    showObjectPage(null, kGroupLook, title);
}

void OrvikObjectPanel::showNoObject(const Object* object, const char* title, bool keepName) {
    if (!keepName) nameField_->setText(object ? object->getName() : "");
    titleCaption_->setText(title ? title : "");
    for (vqWindow* control :
         {static_cast<vqWindow*>(selectChildrenButton_), static_cast<vqWindow*>(reloadButton_),
          static_cast<vqWindow*>(replaceButton_), static_cast<vqWindow*>(editTextButton_),
          static_cast<vqWindow*>(convertToOutlinesButton_),
          static_cast<vqWindow*>(fileNameLabel_)})
        control->hide();
    fileNameCaption_->setText("");
    showNoPage();
}

// ---------------------------------------------------------------------------- time

Object* OrvikObjectPanel::shownObject() const {
    Object* object = primaryObject(documentScene());
    if (object && object->isTextBlockNull()) return firstTextBlockCharacter(*object);
    return object;
}

// Playback moves the time at every frame: only the transform fields follow, and only while the
// Info pane shows them (opening it fills them again).
void OrvikObjectPanel::onTimeChanged() {
    if (!currentPage_ || currentPage_->isEmpty() || !(*currentPage_)[0]->isOpen()) return;
    if (Object* shown = shownObject()) fillTransformFields(*shown);
}

// The views and the timeline move objects without a refresh of the panel: the selection's
// transform is shown again then.
void OrvikObjectPanel::onChanges(const ChangeSet& changes) {
    if (changes.hasAny({ChangeKind::transform, ChangeKind::currentFrame})) onTimeChanged();
    // The bevel libraries are the preferences': a bevel drawn, custom edges read again.
    if (changes.has(ChangeKind::preferences)) refreshEdgeMenus(false, false);
}
