#include "app/panels/orvik_material_panel.h"

#include <algorithm>

#include "app/materials_ui/orvik_material_channel.h"
#include "app/swatches/orvik_swatch_control.h"
#include "app/ui_strings.h"
#include "document/scene_manager.h"
#include "document/swatch_library.h"
#include "document/swatch_style.h"
#include "managers/document_changes.h"
#include "managers/orvik_material_manager.h"
#include "materials/material_services.h"
#include "materials/material_x.h"
#include "toolkit/controls/vq_checkbox.h"
#include "toolkit/controls/vq_divider.h"
#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/controls/vq_picture_button.h"
#include "toolkit/window/vq_event.h"

namespace {

vqWindowOptions materialPanelOptions() {
    vqWindowOptions options;
    options.visible = false;
    return options;
}

// The header's controls, (x, y, width, height) in the panel.
struct MaterialPanelPlace {
    int x, y, w, h;
    vqRect rect() const { return vqRect(x, y, x + w, y + h); }
};
constexpr MaterialPanelPlace kNameFieldPlace{11, 5, 176, 18};
constexpr MaterialPanelPlace kCommandMenuPlace{190, 5, 145, 17};
constexpr MaterialPanelPlace kSwatchControlPlace{11, 32, 60, 60};
constexpr MaterialPanelPlace kOptionsButtonPlace{74, 32, 14, 14};
constexpr MaterialPanelPlace kPreviewTextureButtonPlace{74, 46, 14, 14};
constexpr MaterialPanelPlace kDividerPlace{5, 99, 353, 2};
// The style boxes: two columns of four.
constexpr int kStyleBoxLeft[2] = {114, 227};
constexpr int kStyleBoxTop[4] = {32, 47, 62, 77};
constexpr int kStyleBoxWidth = 112, kStyleBoxHeight = 14;

// The options and preview-texture buttons' pictures.
constexpr int kOptionsPicture = 20638, kOptionsDisabledPicture = 20639;
constexpr int kPreviewTexturePicture = 20640;

// The Material Commands menu's texts: the interface strings, and the literals beside them for a
// program without its string table.
constexpr int kCommandMenuTitleText = 214, kNewMaterialText = 215, kDuplicateMaterialText = 216,
              kSaveMaterialToBinText = 217;

const char* materialUiText(int id, const char* literal) {
    const char* text = GetUIString(id);
    return text ? text : literal;
}

}  // namespace

const char* const OrvikMaterialPanel::kDescription =
    "Double click a swatch to load\rit into the Material Editor.\r\rA red highlight around the "
    "swatch\rmeans that swatch is selected.\r\rTo apply swatches, drag and\rdrop them onto "
    "objects or into\rthe Material Docks.\r\rDragging a swatch onto an object\rapplies a copy of "
    "the material\rto that object. Option/Alt dragging a\rswatch applies the original.";

const std::array<OrvikMaterialPanel::StyleBox, OrvikMaterialPanel::kStyleBoxCount>
    OrvikMaterialPanel::kStyleBoxes = {{
        {"Standard Color", MaterialX::kStandard,
         "Uses photographic-style shading to\rcreate real-looking objects",
         "The most common type of 3D look.\r\rObjects react to light and shadows."},
        {"Absolute Color", MaterialX::kAbsolute,
         "Disregards lights and renders color\rat full brightness",
         "Used for the pictures on TVs.\r\rUsed for making 3D objects look\r2-dimensional."},
        {"Cartoon Color", MaterialX::kCartoon,
         "Only uses 3 levels of shading to\rsimulate cartoons",
         "Works best with only one light\rin the scene.\r\rBase shading is two colors.\r"
         "Specular is the third."},
        {"Fresnel", MaterialX::kFresnel,
         "Use two sets of values to create\ra material which does not behave\rthe same way in "
         "all directions.",
         "The first set of values is seen\rwhen you look straight at the surface,\rthe second "
         "set at a glancing angle.\r\rGood for water, glass and\rmetallic paints."},
        {"Wireframe", MaterialX::kWireframe, "Turns the object into lines.",
         "The button next to the ball sets the\rwire thickness and whether the wires\rrespond to "
         "lights.\r\rMore lines come from an object's\rMeshing or a primitive's Smoothness."},
        {"Hidden Line", MaterialX::kHiddenLine,
         "Similar to Wireframe but you only see the lines\ron the side of the object facing the "
         "camera",
         "The button next to the ball sets the\rwire thickness, whether the wires\rrespond to "
         "lights, and a color that\rfills the space between the lines.\r\rMore lines come from "
         "an object's\rMeshing or a primitive's Smoothness."},
        {"Matte Color", MaterialX::kMatte, "Creates a mask out of any object",
         "Can create 'holes' in movies to be\rused for wipes and transition effects.\r\rA matte "
         "object will also make anything\rdisappear that goes behind it."},
        {"Shadow Catcher", MaterialX::kShadowCatcher,
         "Create objects that won't be seen, but\rwill catch shadows from other objects",
         "To catch 3D shadows on a video:\r1. Load the video as the background.\r2. Add a plane "
         "where the ground is.\r3. Give the plane this material.\r4. Place the lights so the "
         "shadows fall\r   on the plane.\r5. Render with the background's alpha."},
    }};

// ---------------------------------------------------------------------------- construction

OrvikMaterialPanel::OrvikMaterialPanel(const vqRect& rect, vqWindow* parent,
                                       const Managers& managers)
    : vqPanelChild(rect, parent, "OrvikMaterialPanel", materialPanelOptions()),
      scenes_(managers.scenes),
      materials_(managers.materials),
      clipboard_(managers.clipboard),
      subscription_(managers.scenes.changes(), *this) {
    create();
    setTitle(kTitle);
    setDescription(kDescription);
    createHeader();
    createStyleBoxes();
    divider_ = std::make_unique<vqDivider>(
        kDividerPlace.rect(), this,
        vqDividerOptions{.color = vqColor(0x6666, 0x6666, 0x6666, vqColor::kRGB)});
    createRows();
    layoutRows(false);
    scenes_.editingState().setOpen(EditingPanel::materialEditor, true);
}

OrvikMaterialPanel::~OrvikMaterialPanel() {
    // The library may still list the edited swatch: it stays the library's.
    subscription_.reset();
    EditingState& editing = scenes_.editingState();
    editing.setOpen(EditingPanel::materialEditor, false);
    editing.setEditedMaterial(nullptr);
}

void OrvikMaterialPanel::createHeader() {
    nameField_ = std::make_unique<vqEditField>(kNameFieldPlace.rect(), this, kNameFieldId);
    commandMenu_ = std::make_unique<vqMenu>(kCommandMenuPlace.rect(), this, kCommandMenuId);
    fillCommandMenu();

    // A material dropped on the edited swatch replaces it: the library decides what the editor
    // takes.
    swatchControl_ = std::make_unique<OrvikSwatchControl>(
        kSwatchControlPlace.rect(), this, kSwatchControlId,
        OrvikSwatchControlOptions{.kind = SwatchControlView::kMaterialKind,
                                  .showMarkFrames = true,
                                  .replaceable = true,
                                  .insertable = false,
                                  .markerAtLeft = true,
                                  .editsSwatch = true,
                                  .manager = materials_});

    optionsButton_ =
        std::make_unique<vqPictureButton>(kOptionsButtonPlace.rect(), this, kOptionsButtonId);
    optionsButton_->setNormalPicture(kOptionsPicture);
    optionsButton_->setOnPicture(kOptionsPicture);
    optionsButton_->setDisabledPicture(kOptionsDisabledPicture);
    optionsButton_->setToolTip("Set options for this Material Style", false);
    optionsButton_->setHelpText(
        "There are options for Fresnel, Wireframe and\rHidden Line material types.", false);
    optionsButton_->disable();

    previewTextureButton_ = std::make_unique<vqPictureButton>(kPreviewTextureButtonPlace.rect(),
                                                              this, kPreviewTextureButtonId);
    previewTextureButton_->setNormalPicture(kPreviewTexturePicture);
    previewTextureButton_->setOnPicture(kPreviewTexturePicture);
    previewTextureButton_->setToolTip(
        "Set the size of the texture buffer for\rpreviewing this texture.", false);
    if (!kPreviewTextureDialogAvailable) previewTextureButton_->disable();
}

void OrvikMaterialPanel::fillCommandMenu() {
    vqMenu& menu = *commandMenu_;
    menu.addItem(materialUiText(kNewMaterialText, "New Material"), kNewMaterial);
    menu.addItem(materialUiText(kDuplicateMaterialText, "Duplicate Material"), kDuplicateMaterial);
    menu.addItem(materialUiText(kSaveMaterialToBinText, "Save Material To Bin"),
                 kSaveMaterialToBin);
    menu.addSeparator();
    menu.addItem("Delete Selected Shader Block", kDeleteSelectedShaderBlock);
    menu.addItem("Duplicate Selected Shader Block", kDuplicateSelectedShaderBlock);
    menu.addItem("Copy Selection", kCopySelection);
    menu.addItem("Paste Selection", kPasteSelection);
    menu.setTitle(materialUiText(kCommandMenuTitleText, "Material Commands"), false, false);
    menu.selectIndex(0);
    menu.setToolTip("These commands apply to the material\rloaded into this panel ", false);
}

void OrvikMaterialPanel::createStyleBoxes() {
    for (int i = 0; i < kStyleBoxCount; ++i) {
        const int x = kStyleBoxLeft[i / 4];
        const int y = kStyleBoxTop[i % 4];
        const StyleBox& box = kStyleBoxes[size_t(i)];
        auto made = std::make_unique<vqCheckbox>(
            vqRect(x, y, x + kStyleBoxWidth, y + kStyleBoxHeight), this, kFirstStyleBoxId + i,
            vqCheckboxOptions{.label = box.label});
        made->setToolTip(box.toolTip, false);
        made->setHelpText(box.helpText, false);
        styleBoxes_[size_t(i)] = std::move(made);
    }
    showStyle(MaterialX::kStandard);
}

// ---------------------------------------------------------------------------- showing

int OrvikMaterialPanel::styleBoxIdFor(int style) {
    for (int i = 0; i < kStyleBoxCount; ++i)
        if (kStyleBoxes[size_t(i)].style == style) return kFirstStyleBoxId + i;
    return kFirstStyleBoxId;  // Standard Color
}

void OrvikMaterialPanel::showStyle(int style) {
    const int checked = styleBoxIdFor(style);
    for (int i = 0; i < kStyleBoxCount; ++i) {
        vqCheckbox& box = *styleBoxes_[size_t(i)];
        if (kFirstStyleBoxId + i == checked) box.check();
        else box.uncheck();
    }
    const bool hasOptions = style == MaterialX::kWireframe || style == MaterialX::kHiddenLine ||
                            style == MaterialX::kFresnel;
    if (hasOptions && kOptionsDialogAvailable) optionsButton_->enable();
    else optionsButton_->disable();
}

void OrvikMaterialPanel::showEditedMaterial() {
    OrvikMaterialStyle* swatch = editedSwatch();
    if (!swatch) return;
    const int style = swatch->getMaterialStyle();
    showStyle(style);
    showRowsOfStyle(style);
    nameField_->setText(swatch->getName());
    nameField_->setToolTip("Edit the name of your object", false);
    nameField_->redraw();
    loadRowsFromMaterial();
    showVisibleRows();
    redrawSwatchControl();
    // The document's textures follow the material's new state.
    Service<MaterialServices>::get().flushChangedTextures();
}

void OrvikMaterialPanel::redrawSwatchControl() {
    // The control draws the swatch's thumbnail, mark and name itself.
    swatchControl_->setSwatch(editedSwatch(), false);
    swatchControl_->refresh();
}

bool OrvikMaterialPanel::onMouseDown(vqEvent&) {
    if (materials_) materials_->swatches().selectSwatch(nullptr, false);
    redrawSwatchControl();
    // The bins and the docks show the marks.
    announceLibraryChange(ChangeKind::swatches);
    return false;
}
