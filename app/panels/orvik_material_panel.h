#pragma once
// OrvikMaterialPanel: the Material Editor (panel id 6), where the user edits one material at a
// time: the material of one material swatch of the library. The material itself lives in the
// document scene, so every object that uses it changes with it.
//
// The panel shows the swatch's name in an edit field, its thumbnail, the material's style as eight
// check boxes acting as radio buttons, an options and a preview-texture button, and below a
// divider one collapsible row per channel of the material; which rows show depends on the style.
//
// Every edit is written into the material at once and is one undo step: the panel records the
// material before the first change of a gesture (a click, a typed value, or the press of a drag,
// whose steps merge into that one record). After an edit the panel announces what changed: the
// objects that use the material (they re-render in the views) and the swatch libraries (the bins
// and docks redraw its thumbnail). It listens to the document too: when the edited material
// changes under it (an undo or redo, a swatch applied to it) it shows the material again.
//
// The edited swatch (orvik_material_panel_swatch.cpp) belongs to the material library; the panel
// only points at it, and asks the library whether it still lists it before each use, so a swatch
// the library deleted (the libraries emptied with the document) is never touched. Without a
// swatch the panel starts a new material, kept outside the bin until the user saves it there.
// UI thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/panels/vq_panel_child.h"
#include "core/change_notices.h"
#include "managers/manager_services.h"
#include "materials/rgba.h"

class MaterialChannel;
class ObjectScrap;
class MaterialX;
class OrvikMaterialChannel;
class OrvikMaterialManager;
class OrvikMaterialStyle;
class OrvikSceneManager;
class SceneX;
class vqCheckbox;
class vqDivider;
class vqEditField;
class vqMenu;
class OrvikSwatchControl;
class vqPictureButton;

class OrvikMaterialPanel : public vqPanelChild, public ChangeListener {
  public:
    static constexpr int kPanelId = int(PanelId::materialEditor);
    // The panel's size as the frame manager's factory makes it.
    static constexpr int kDefaultWidth = 358, kDefaultHeight = 270;

    // The control ids; the eight style boxes follow kFirstStyleBoxId in the order of kStyleBoxes.
    static constexpr int kNameFieldId = 1, kCommandMenuId = 2, kSwatchControlId = 3,
                         kOptionsButtonId = 4, kPreviewTextureButtonId = 5, kFirstStyleBoxId = 6,
                         kStyleBoxCount = 8;
    // The channel rows: channel i's row has the id kFirstRowId + i.
    static constexpr int kFirstRowId = 100, kRowCount = 10;
    // The items of the Material Commands menu, by value.
    enum MenuCommand : int {
        kNewMaterial = 1,
        kDuplicateMaterial = 2,
        kSaveMaterialToBin = 3,
        kDeleteSelectedShaderBlock = 4,
        kDuplicateSelectedShaderBlock = 5,
        kCopySelection = 6,
        kPasteSelection = 7,
    };
    // The name field's command when it committed its text.
    static constexpr int kNameCommitted = 0;

    // The style boxes: label, the material style it stands for, tool tip and help text.
    struct StyleBox {
        const char* label;
        int style;
        const char* toolTip;
        const char* helpText;
    };
    static const std::array<StyleBox, kStyleBoxCount> kStyleBoxes;

    // The options dialog of the Wireframe, Hidden Line and Fresnel styles and the preview texture
    // dialog are not in the program yet: their buttons stay greyed (the one place that could
    // enable them).
    static constexpr bool kOptionsDialogAvailable = false;
    static constexpr bool kPreviewTextureDialogAvailable = false;

    static constexpr const char* kTitle =
        "This panel is where you create or\rchange materials.";
    static const char* const kDescription;

    struct Managers {
        OrvikSceneManager& scenes;
        OrvikMaterialManager* materials = nullptr;
        // The application's clipboard, which copied shader blocks go to (none: nothing copies).
        ObjectScrap* clipboard = nullptr;
    };
    // A hidden child of parent with every control built; it edits nothing until setEditedSwatch
    // (at the latest when a project is loaded or made). Without a material manager it can start
    // no material and stays empty.
    OrvikMaterialPanel(const vqRect& rect, vqWindow* parent, const Managers& managers);
    ~OrvikMaterialPanel() override;

    // ---------------------------------------------------------------- life cycle
    // After a project was loaded or made: the editor starts it on a new material.
    void updatePanel() override { resetForNewScene(); }
    // Only the swatch's picture is redrawn: the panel shows the material again by itself when
    // the material changes (onChanges).
    void refreshPanel() override { redrawSwatchControl(); }
    void resetForNewScene();
    // The document is about to go: the edited swatch, whose material goes with it, is forgotten
    // and the rows, which show its channels, are hidden until the next document is shown.
    void releaseSceneReferences() override;
    void redrawSwatchControl();
    // The interface state (orvik_material_panel_swatch.cpp): the record takes the edited
    // material's name and the rows' open states (after a load and before a write alike); read
    // back, the editor shows that material (a swatch outside the bin made for it when the
    // library has none; a new material when the document lacks it) and opens or closes the rows.
    void syncUIState(vqUIState* state) override { saveUIState(state); }
    void saveUIState(vqUIState* state) override;
    void restoreUIState(vqUIState* state) override;
    // The edited material changed under the panel (an undo, a redo, a swatch applied to it): it
    // is shown again and its users re-render. The panel's own edits show already. A swatch the
    // editing state asks for (a drop on the editor) is taken first.
    void onChanges(const ChangeSet& changes) override;

    // ---------------------------------------------------------------- the edited swatch
    // (orvik_material_panel_swatch.cpp) The swatch becomes the edited one; null starts a new
    // material from the document's "defaultMtl". A temporary swatch (outside the bin) that the
    // editor lets go of is dropped, after asking whether to keep it when it was changed and no
    // object uses it.
    void setEditedSwatch(OrvikMaterialStyle* swatch);
    // The swatch being edited, when the library still lists it; null otherwise.
    OrvikMaterialStyle* editedSwatch() const;
    // The edited swatch's material, or null.
    MaterialX* editedMaterial() const;
    // The edited material is one the editor made that no edit has changed yet.
    bool isUntouchedNewMaterial() const { return untouchedNewMaterial_; }
    // With updateName, the name field shows the edited swatch's name. Always true.
    bool refreshSwatchName(bool updateName);

    // ---------------------------------------------------------------- showing the material
    // Every control in line with the edited swatch: the style box checked, the options button,
    // the rows of the style, the name.
    void showEditedMaterial();
    // (orvik_material_panel_rows.cpp) The shown rows loaded from the material: their values,
    // their layers, their open heights.
    void loadRowsFromMaterial();
    // The rows of the style, stacked from y 105 (7 pixels below an open row or above one, else
    // 2); the content height follows. The bottom of the stack.
    int layoutRows(bool relayoutHost);
    // Channel i's row written back into channel i of the edited material: its layers, its
    // on/off box and its values; false without a material.
    bool applyRow(int index);
    // The style box that shows a material style (Standard for any unknown style).
    static int styleBoxIdFor(int style);

    // ---------------------------------------------------------------- commands
    // (orvik_material_panel_commands.cpp) A control's change, taken as it comes: the committed
    // name, the menu's choice, a style box's state, a row's notice (its start records the
    // material for undo).
    bool onControlChange(vqControl& control, const vqControlChange& change) override;
    // The same commands sent by id, the event's value standing for the change: 0 (kNameCommitted)
    // the name committed, the menu item's value, a row's notice. False.
    bool onCommand(vqEvent& event) override;
    // The Material Commands menu's item of the value.
    void onMaterialCommand(int value);
    // The same, chosen in the menu: the menu goes back to its title and the libraries are told.
    void takeMenuCommand(int value);
    // After each step of an edit of the edited material: its thumbnail rendered again and the
    // libraries' panels told; the material is no untouched new one any more. (The library file
    // is written once the gesture is over.)
    void publishMaterialChange();
    // The rows stay where they are: the layout is the panel's own.
    bool onResize(vqEvent&) override {
        layoutRows(false);
        return true;
    }
    // A click on the background deselects every swatch of the library.
    bool onMouseDown(vqEvent& event) override;

    // ---------------------------------------------------------------- selection and clipboard
    // (orvik_material_panel_selection.cpp) What the rows hold selected: the first row with a
    // selection decides.
    enum SelectionKind : int {
        kNothingSelected = 0,
        kChannelSelected = 1,
        kBlockSelected = 2,
        kShaderSelected = 3,
    };
    int getSelectionKind() const;
    // A press in a 3D view deselects every row: the Edit commands go to the scene's objects.
    void onUiNotice(const UiNotice& notice) override;
    // Whether the clipboard holds what the selection takes (a stack for a channel, a block for a
    // block, a shader for a shader); the selection kind into *kind when given.
    bool canPaste(int* kind);
    // The Material Commands menu's shader items enabled as the selection and clipboard allow.
    void updateCommandMenu();
    void deselectAllShaderBlocks();
    // Each true when it took the command (the Edit menu asks the editor before the objects).
    // copy: the selected channel's stack, block or shader onto the clipboard. cut: never cut,
    // only beeps while something is selected. pasteSelection: the clipboard into the selection,
    // one undo step. duplicate: the selected block copied in after itself. deleteSelection (the
    // Delete key): the selected block deleted, a beep for another selection.
    bool copy() override;
    bool cut() override;
    bool paste(bool asDuplicate, bool onNewLayer) override;
    bool duplicate() override;
    bool canCopy() override { return getSelectionKind() != kNothingSelected; }
    bool canPaste() override { return canPaste(nullptr); }
    bool pasteSelection();
    bool deleteSelectedShaderBlock();
    bool duplicateSelectedShaderBlock();
    bool deleteSelection();
    bool deleteOwnSelection() override { return deleteSelection(); }

    // ---------------------------------------------------------------- the controls
    vqEditField* getNameField() const { return nameField_.get(); }
    vqMenu* getCommandMenu() const { return commandMenu_.get(); }
    OrvikSwatchControl* getSwatchControl() const { return swatchControl_.get(); }
    vqPictureButton* getOptionsButton() const { return optionsButton_.get(); }
    vqPictureButton* getPreviewTextureButton() const { return previewTextureButton_.get(); }
    vqCheckbox* getStyleBox(int index) const { return styleBoxes_[size_t(index)].get(); }
    vqDivider* getDivider() const { return divider_.get(); }
    // Channel i's row (null outside 0 to 9), and the rows the style shows, in display order.
    OrvikMaterialChannel* getRow(int index) const;
    const std::vector<OrvikMaterialChannel*>& getVisibleRows() const { return visibleRows_; }

    // What the panel put into a row's value controls when it loaded the row: the sliders' values
    // in the order of the row's sliders (a two-handled slider's pair in turn), the rays menu's
    // count, the base colour.
    struct RowShown {
        static constexpr int kMaxSliderValues = 5;
        std::array<double, kMaxSliderValues> sliders{};
        int rays = 0;
        Rgba color;
    };

  private:
    void createHeader();
    void createStyleBoxes();
    void fillCommandMenu();
    // The style boxes show exactly the style; the options button follows it.
    void showStyle(int style);

    // ---- rows (orvik_material_panel_rows.cpp)
    void createRows();
    void showRowsOfStyle(int style);
    void hideRows();
    void showVisibleRows();
    void loadRowValues(int index, const MaterialChannel& channel);

    // ---- selection
    // The first row (channel index) the test holds for; -1 when none does.
    int firstRowWhere(bool (*test)(OrvikMaterialChannel&)) const;
    // One undo step: the edit of the row (true when it changed the row's entries, which are then
    // written back), the row shown again from its channel with the block at selectAfter (when
    // there is one) selected.
    void pasteIntoRow(int index, const std::function<bool(OrvikMaterialChannel&)>& edit,
                      int selectAfter = -1);

    // ---- commands
    // The material recorded before an edit (merged into the drag's record while one runs).
    void recordMaterialUndo(int controlId);
    void endMaterialDrag(int controlId);
    void chooseStyle(int style);
    void onRowChange(int id, const vqControlChange& change);
    void onRowCommand(int index, int value);
    // The row written back, and the material's users and panels told; layersChanged: the row's
    // stack of layers has other entries.
    void applyEditedRow(int index, bool layersChanged);
    // A change of the material is over: the drag's undo record closed, the library saved.
    void finishGesture(int controlId);
    void renameEditedSwatch();
    void selectEditedSwatchInLibrary(bool extend);
    void duplicateEditedMaterial();
    void saveEditedMaterialToBin();
    // Every object that uses the material renders again; with restack it takes its material
    // stacks again too, which builds its mesh anew.
    void refreshUsersOfMaterial(MaterialX& material, bool restack);
    // The edited swatch's library file and index written.
    void saveEditedSwatch();
    // The panel changed the edited material itself: the change it hears of next is its own.
    void noteOwnEdit();

    // ---- the edited swatch
    // Holds the swatch as the edited one and says so in the document's editing state.
    void holdSwatch(OrvikMaterialStyle* swatch);
    // Takes the swatch the editing state asks for when it is another than the edited one.
    void followEditingState();
    void startNewMaterial();
    void finishChoosing(OrvikMaterialStyle* toRemove);
    // Whether the library lists the swatch (compared by address only).
    bool isListed(const OrvikMaterialStyle* swatch) const;
    SceneX* documentScene() const;

    OrvikSceneManager& scenes_;
    OrvikMaterialManager* materials_;
    ObjectScrap* clipboard_;
    // The library's, known by its serial too: a record the library made later at the same address
    // is another swatch.
    OrvikMaterialStyle* editedSwatch_ = nullptr;
    uint64_t editedSerial_ = 0;
    bool untouchedNewMaterial_ = true;
    // Set while a row reports a step of a drag: the swatch's thumbnail renders as a draft.
    bool draftThumbnail_ = false;
    // The undo counts of the document after the panel's last own edit: a change of the edited
    // material announced while they still hold is the panel's own, which it shows already.
    struct OwnEdit {
        bool pending = false;
        int undoCount = 0;
        int redoCount = 0;
    } ownEdit_;

    std::unique_ptr<vqEditField> nameField_;
    std::unique_ptr<vqMenu> commandMenu_;
    // Shows the edited swatch, framed red while it is selected in the library. A material swatch
    // dropped on it goes to the material library, which hands it back as the edited swatch (or,
    // dragged with Alt, applies it to the selected objects).
    std::unique_ptr<OrvikSwatchControl> swatchControl_;
    std::unique_ptr<vqPictureButton> optionsButton_;
    std::unique_ptr<vqPictureButton> previewTextureButton_;
    std::array<std::unique_ptr<vqCheckbox>, kStyleBoxCount> styleBoxes_;
    std::unique_ptr<vqDivider> divider_;
    std::array<std::unique_ptr<OrvikMaterialChannel>, kRowCount> channelRows_;
    std::array<RowShown, kRowCount> rowsShown_;
    // The rows the style shows, in display order (the panel's rows).
    std::vector<OrvikMaterialChannel*> visibleRows_;
    ScopedChangeSubscription subscription_;
};
