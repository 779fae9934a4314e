#include "app/swatches/orvik_object_style_panel.h"

#include <cstdio>
#include <memory>

#include "app/dialogs/value_prompts.h"
#include "app/swatches/orvik_swatch_bin_ui_state.h"
#include "app/ui_strings.h"
#include "core/alert_beep.h"
#include "core/busy_cursor.h"
#include "core/keyboard_state.h"
#include "core/member_types.h"
#include "core/scene_x.h"
#include "core/user_messages.h"
#include "document/scene_naming.h"
#include "document/swatch_style.h"
#include "managers/manager_services.h"
#include "managers/orvik_object_manager.h"
#include "managers/orvik_object_style_manager.h"
#include "materials/material_stack.h"
#include "objects/extrusion/object_x.h"
#include "objects/extrusion/object_x_style.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/graphics/vq_picture.h"

namespace {

constexpr OrvikSwatchBinPanel::MenuItem kObjectStyleBinMenu[] = {
    {182, "Save Object Style", OrvikObjectStylePanel::kSaveObjectStyle},
    {183, "Apply Object Style", OrvikObjectStylePanel::kApplyObjectStyle},
    {184, "Unlink Object Style", OrvikObjectStylePanel::kUnlinkObjectStyle},
    {185, "Remove Object Style", OrvikObjectStylePanel::kRemoveObjectStyle},
    {0, nullptr, 0},
    {186, "Duplicate Object Style", OrvikObjectStylePanel::kDuplicate},
    {187, "Select All Unused", OrvikObjectStylePanel::kSelectUnused},
    {188, "Delete Selected Object Styles", OrvikObjectStylePanel::kDeleteSelected},
    {0, nullptr, 0},
    {180, "Show Names and Notes", OrvikObjectStylePanel::kShowNamesAndNotes},
    {193, "Clear Bin", OrvikObjectStylePanel::kClearBin},
};

// The names-and-notes item's two texts.
constexpr int kShowNamesString = 180, kHideNamesString = 181;

const char* styleBinText(int id, const char* fallback) {
    const char* text = GetUIString(id);
    return text ? text : fallback;
}

// The base a new swatch's name is made unique from, and its prompt.
constexpr const char* kStyleNameBase = "Object Style";
constexpr const char* kStyleNameCaption = "Object Style Name";
constexpr const char* kStyleNamePrompt = "Enter Object Style Name:";

}  // namespace

const OrvikSwatchBinPanel::Design& OrvikObjectStylePanel::objectStyleBinDesign() {
    static const Design design{
        .windowName = "OrvikObjectStylePanel",
        .panelId = kPanelId,
        .library = SwatchKind::objectStyle,
        .cellWidth = 74,
        .cellHeight = 83,
        .oneColumn = false,
        .fields = Fields::whenNamesShown,
        .fieldColumn = 76,
        .swatchKind = SwatchControlView::kObjectStyleKind,
        .firstSwatchId = 11400,
        .firstNameId = 11800,
        .firstNotesId = 12000,
        .paneId = 3,
        .paneKind = SwatchControlView::kObjectStyleKind,
        .deleteButtonId = 4,
        .menuInset = 120,
        .menuWidth = 115,
        .onlyPlaced = false,
        .duplicateValue = kDuplicate,
        .deleteSelectedValue = kDeleteSelected,
        .clearBinValue = kClearBin,
        .title =
            "Object Styles are combinations of materials\rand object controls used to "
            "create templates",
        .description =
            "To apply swatches, drag them\rfrom the bin and drop them onto\robjects in "
            "the 3D Preview window.\r\rSave your own Object Styles by\rapplying "
            "materials, splits and Object\rControl settings to an object, "
            "then\rselecting the object and using the\rSave Object Style command.",
        .menuTitleString = 179,
        .menuTip = "These commands work on selected\rswatches in the Object Styles Bin",
        .menuItems = kObjectStyleBinMenu,
    };
    return design;
}

OrvikObjectStylePanel::OrvikObjectStylePanel(const vqRect& rect, vqWindow* parent,
                                             OrvikObjectStyleManager& styles,
                                             const ManagerSet& managers, ChangeAnnouncer* document)
    : OrvikSwatchBinPanel(rect, parent, objectStyleBinDesign(), styles, managers), styles_(styles) {
    if (document) subscription_.emplace(*document, *this);
}

OrvikObjectStylePanel::~OrvikObjectStylePanel() = default;

// ================================================================================ life cycle

void OrvikObjectStylePanel::refreshPanel() {
    OrvikSwatchBinPanel::refreshPanel();
    redrawSwatches();
}

void OrvikObjectStylePanel::saveUIState(vqUIState* state) {
    OrvikSwatchBinPanel::saveUIState(state);
    if (auto* record = dynamic_cast<OrvikSwatchBinUIState*>(state))
        record->showStyleNamesAndNotes = namesAndNotes_;
}

void OrvikObjectStylePanel::restoreUIState(vqUIState* state) {
    OrvikSwatchBinPanel::restoreUIState(state);
    if (auto* record = dynamic_cast<OrvikSwatchBinUIState*>(state))
        namesAndNotes_ = record->showStyleNamesAndNotes;
    relabelMenu();
}

void OrvikObjectStylePanel::relabelMenu() {
    vqMenu* menu = commandMenu();
    if (!menu || menu->itemCount() <= kNamesAndNotesItem) return;
    menu->setItemText(kNamesAndNotesItem,
                      namesAndNotes_ ? styleBinText(kHideNamesString, "Hide Names and Notes")
                                     : styleBinText(kShowNamesString, "Show Names and Notes"));
}

// ================================================================================ commands

void OrvikObjectStylePanel::onMenuCommand(int value) {
    switch (value) {
        case kShowNamesAndNotes:
            toggleNamesAndNotes();
            break;
        case kSaveObjectStyle:
            saveObjectStyle(!keyboardState().controlDown());
            break;
        case kApplyObjectStyle:
            applyObjectStyle(keyboardState().altDown());
            break;
        case kUnlinkObjectStyle:
            unlinkObjectStyles();
            break;
        case kRemoveObjectStyle:
            removeObjectStyles();
            break;
        case kSelectUnused:
            selectAllUnused(keyboardState().shiftDown());
            break;
        default:
            OrvikSwatchBinPanel::onMenuCommand(value);
            break;
    }
}

void OrvikObjectStylePanel::toggleNamesAndNotes() {
    namesAndNotes_ = !namesAndNotes_;
    rebuildSwatchBin(true, false);
    relabelMenu();
}

OrvikObjectStyle* OrvikObjectStylePanel::swatchAt(int k) const {
    OrvikSwatchControl* control = swatchControlAt(k);
    return control ? dynamic_cast<OrvikObjectStyle*>(control->shownSwatch()) : nullptr;
}

void OrvikObjectStylePanel::rerender(OrvikObjectStyle& swatch, int width, int height) {
    swatch.renderThumbnail(width, height);
    redrawSwatchRow(&swatch);
}

bool OrvikObjectStylePanel::askStyleName(char* name) {
    char asked[kPromptTextSize] = {};
    std::snprintf(asked, sizeof asked, "%s", name);
    for (;;) {
        if (!askForString(getWindowedHost(), kStyleNameCaption, kStyleNamePrompt, asked, asked))
            return false;
        // The check may offer a name of its own; refused, the question comes again with it.
        if (validateNewName(asked, kRenameKindObjectStyle)) {
            std::snprintf(name, kPromptTextSize, "%s", asked);
            return true;
        }
    }
}

void OrvikObjectStylePanel::saveObjectStyle(bool useDefaultScene) {
    OrvikObjectManager* objects = managers().objectManager;
    Object* primary = objects ? objects->primary() : nullptr;
    ObjectX* extruded = ObjectX::fromMember(primary);
    ObjectXStyle* style = extruded && !extruded->isLathe() ? objects->primaryStyle() : nullptr;
    SceneX* document = documentScene();
    if (!style || !document) {
        showMessage(kNoStyleToSave);
        return;
    }
    if (OrvikObjectStyle* existing = styles_.findSwatchByName(style->getName())) {
        existing->renderThumbnail(kThumbnailWidth, kThumbnailHeight);
        existing->setNeedsUpdate(false);
        redrawSwatchRow(existing);
        saveLibrary(existing, false);
        return;
    }
    char name[kPromptTextSize] = {};
    makeUniqueSceneName(document, kStyleNameBase, name);
    if (!askStyleName(name)) return;
    auto swatch = std::make_unique<OrvikObjectStyle>(document, *style, useDefaultScene, kCopyShare);
    // The swatch's name is its style's: the style is renamed with it.
    swatch->setName(name, sizeof name);
    SwatchList& list = library().swatches();
    OrvikObjectStyle* made = swatch.get();
    if (!list.add(made, SwatchList::kFirstFree, SwatchList::kFirstFree)) return;
    swatch.release();
    list.selectSwatch(made, false);
    rebuildSwatchBin(true, false);
    saveLibrary(made, false);
}

void OrvikObjectStylePanel::applyObjectStyle(bool alt) {
    auto* swatch = dynamic_cast<OrvikObjectStyle*>(library().swatches().firstSelected());
    if (!swatch) {
        showMessage(kNoStyleToApply);
        return;
    }
    OrvikObjectManager* objects = managers().objectManager;
    if (!objects) return;
    if (objects->applyObjectStyleToSelection(nullptr, swatch, {}, alt, nullptr))
        objects->updateSelection(false);
}

void OrvikObjectStylePanel::unlinkObjectStyles() {
    OrvikObjectManager* objects = managers().objectManager;
    if (!objects) return;
    objects->copySelectionStyles();
    SceneX* document = documentScene();
    if (document && document->getSelectionCount() > 0) alertBeep();
}

void OrvikObjectStylePanel::removeObjectStyles() {
    OrvikObjectManager* objects = managers().objectManager;
    if (!objects) return;
    objects->resetSelectionStyles();
    SceneX* document = documentScene();
    if (!document || document->getSelectionCount() == 0) return;
    PtrArray<Object*> selected(0, 10);
    for (int i = 0; i < document->getSelectionCount(); ++i)
        if (Object* object = Object::fromMember(document->getSelected(i))) selected.append(object);
    objects->rebuildFragments(selected, false);
    alertBeep();
}

void OrvikObjectStylePanel::selectAllUnused(bool rebuildAsked) {
    if (rebuildAsked && userMessages().askQuestion(kRebuildQuestion, "Yes", "No", nullptr) == 1) {
        BusyCursor cursor(true, true);
        for (int k = 0; k < rowCount(); ++k) {
            cursor.advance();
            if (OrvikObjectStyle* swatch = swatchAt(k))
                swatch->renderThumbnail(kNewThumbnailWidth, kNewThumbnailHeight);
        }
        saveLibrary(nullptr, false);
        rebuildSwatchBin(true, false);
        return;
    }
    styles_.selectUnusedSwatches();
    redrawSwatches();
}

// ================================================================================ thumbnails

void OrvikObjectStylePanel::refreshStyleThumbnail(const ObjectXStyle* style) {
    if (!style) return;
    for (int k = 0; k < rowCount(); ++k) {
        OrvikObjectStyle* swatch = swatchAt(k);
        if (!swatch || swatch->getStyleMember() != style) continue;
        rerender(*swatch, kThumbnailWidth, kThumbnailHeight);
        saveLibrary(swatch, false);
        return;
    }
}

namespace {

// The back faces' materials are not what the thumbnail shows.
bool frontUsesMaterial(ObjectXStyle& style, const SceneMember* material) {
    for (int part = 0; part < OrvikObjectManager::kPartIndexLimit; ++part) {
        const MaterialStack* stack = style.getMaterialStack(part, Object::kFront);
        if (stack && stack->usesMaterial(material)) return true;
    }
    return false;
}

}  // namespace

void OrvikObjectStylePanel::refreshSwatchesUsingMaterial(const SceneMember* material) {
    if (!material) return;
    for (int k = 0; k < rowCount(); ++k) {
        OrvikObjectStyle* swatch = swatchAt(k);
        ObjectXStyle* style = swatch ? swatch->getStyleMember() : nullptr;
        if (!style || !frontUsesMaterial(*style, material)) continue;
        rerender(*swatch, kThumbnailWidth, kThumbnailHeight);
        saveLibrary(swatch, false);
    }
}

// A notice's member is compared by address only: it may be gone by now.
bool OrvikObjectStylePanel::concernsStyle(const SceneMember* member, ObjectXStyle& style) const {
    if (!member) return false;
    if (member == &style || frontUsesMaterial(style, member)) return true;
    SceneX* document = documentScene();
    if (!document || style.getScene() != document) return false;
    for (int i = 0; i < document->getMemberCount(kMemberTypeObject); ++i) {
        SceneMember* object = document->getMember(kMemberTypeObject, i);
        if (object != member) continue;
        ObjectX* extruded = ObjectX::fromMember(object);
        return extruded && extruded->getStyle() == &style;
    }
    return false;
}

void OrvikObjectStylePanel::onChanges(const ChangeSet& changes) {
    if (!changes.has(ChangeKind::appearance)) return;
    for (int k = 0; k < rowCount(); ++k) {
        OrvikObjectStyle* swatch = swatchAt(k);
        ObjectXStyle* style = swatch ? swatch->getStyleMember() : nullptr;
        if (!style) continue;
        bool touched = false;
        for (const ChangeNotice& notice : changes) {
            if (notice.kind != ChangeKind::appearance) continue;
            touched = concernsStyle(notice.member, *style);
            if (touched) break;
        }
        if (touched) {
            rerender(*swatch, kThumbnailWidth, kThumbnailHeight);
            saveLibrary(swatch, false);
        }
    }
}
