#pragma once
// OrvikPalettePanel: the Material Docks panel (panel id 7). It shows the materials of the parts of
// the selected object, one numbered dock per part: dock n (a swatch control with a green number
// badge n beside it) shows the first front material of part n - 1. Putting a swatch into a dock
// (a drop, which the material manager carries out) applies its material to that part of every
// selected object, asking first when the selected objects differ; an empty dock stands for
// "defaultMtl". The docks show the material library's own records, so a swatch selected in a dock
// is selected in the Material Swatches bin too. Swap Materials exchanges the materials of the
// primary and secondary selected docks; Delete Selected Materials gives their parts "defaultMtl".
// Each command is one undo step.
//
// How many docks show depends on the object: six for extruded, lathed and swept objects, clusters,
// imported meshes and fragmented primitives, fewer for the simpler primitives, none for a null.
// Below the docks stands the collapsible Material pane, which edits the selected dock's texture
// mapping (orvik_palette_panel_mapping.cpp, on dock_texture_mapping.h): the mapping style, the
// texture transform and the tiling, written into every part of every selected object that
// wears the dock's material; it shows while a dock is selected.
//
// The material manager gives the docks swatches in the document's editing state (its dock
// materials, while the panel says there the docks are open); the panel shows what it is given.
// UI thread only.

#include <array>
#include <memory>
#include <vector>

#include "app/panels/vq_panel_child.h"
#include "app/swatches/dock_texture_mapping.h"
#include "app/swatches/orvik_swatch_control.h"
#include "core/change_notices.h"
#include "managers/manager_services.h"

class MaterialStack;
class NameRef;
class Object;
class OrvikMaterialManager;
class OrvikMaterialStyle;
class OrvikObjectManager;
class SceneX;
class vqCaption;
class vqDivider;
class vqFill;
class vqMenu;
class vqPictureButton;
class vqTwirlyPane;

class EditingState;

class OrvikPalettePanel : public vqPanelChild, public ChangeListener {
  public:
    static constexpr int kPanelId = int(PanelId::materialDocks);
    static constexpr int kDockCount = 6;
    // The control ids: the menu, the delete button, the Material pane, the docks' swatches and
    // their badges.
    static constexpr int kMenuId = 1, kDeleteButtonId = 3, kMappingPaneId = 5;
    static constexpr int kFirstDockId = 10801, kFirstBadgeId = 10807;
    // The menu's values.
    static constexpr int kSwapMaterials = 3, kDeleteSelectedMaterials = 4;
    // The drag kind a badge carries onto the Material Splits panel's profile viewer.
    static constexpr int kBadgeDragKind = 2;
    static constexpr int kEmptyDockPicture = 28101;
    static constexpr const char* kDefaultMaterialName = "defaultMtl";
    static constexpr const char* kTitle = "Show all materials applied to an object";
    static const char* const kDescription;
    static constexpr const char* kSwapRefused =
        "\rPrimary and secondary materials must be selected in the palette for swapping.";

    // A hidden child of parent; the managers must outlive it.
    OrvikPalettePanel(const vqRect& rect, vqWindow* parent, OrvikMaterialManager& materials,
                      OrvikObjectManager& objects);
    ~OrvikPalettePanel() override;

    // ---------------------------------------------------------------- life cycle
    void updatePanel() override {}
    // The docks reloaded from the material target's parts, their selection shown, the target's
    // name shown.
    void refreshPanel() override;
    void setRect(const vqRect& rect) override;
    bool onControlChange(vqControl& control, const vqControlChange& change) override;
    bool onKeyDown(vqEvent& event) override;
    // A click on the panel's background: no material swatch selected.
    bool onMouseDown(vqEvent& event) override;
    // A dock given a swatch in the editing state shows it.
    void onChanges(const ChangeSet& changes) override;

    // ---------------------------------------------------------------- the docks
    // The object whose materials the docks show: the first selected object, or for the null of
    // a text block the first extruded object of the block; null when nothing is selected.
    Object* materialTarget() const;
    // How many docks the object shows (0 for none).
    static int dockCountFor(const Object* object);
    void refreshDocks();
    // The docks redrawn; the selected dock found again.
    void refreshDockSelection();
    void showSelectionName();
    // The swatch (null: empty) into the part's dock, then the dock applied.
    void setPartMaterial(int part, OrvikMaterialStyle* swatch);
    // The dock's material (or "defaultMtl") on that part of every selected object, as the material
    // manager gives a dock a swatch.
    void applyDock(int part);
    void applyDockById(int controlId) { applyDock(controlId - kFirstDockId); }
    // Whether a part of the target wears the material of the name.
    bool isMaterialInDocks(const NameRef& name) const;
    // A material was edited: the docks that show it are redrawn.
    void onMaterialChanged(const NameRef& name);
    // The palette commands, each one undo step.
    void swapMaterials();
    void deleteSelectedMaterials();

    // ---------------------------------------------------------------- the Material pane
    // The mapping pane's controls.
    static constexpr int kThumbnailId = 6, kMappingMenuId = 7, kTransformId = 8,
                         kTilingMenuId = 9, kTilingXId = 10, kTilingYId = 11;
    static constexpr const char* kSpreadQuestion =
        "\rWould you like to spread this mapping across all selected objects?";
    // The pane filled from the stack's first layer and shown, titled with the name; hidden for
    // a stack without layers.
    void showStackMapping(const MaterialStack& stack, const char* name);
    // The pane's settings, the tiling counts held to at least 1 (the fields show it).
    DockMappingSettings paneMapping();
    // Whether the spread question was answered "Yes".
    virtual bool askSpreadMapping();
    // A change of a pane control (ids 7 to 11) after its undo step: a mapping style applied to
    // the selection, then the pane's settings stored into the dock material's layers of every
    // selected object. True when the control was the pane's.
    bool onMappingChange(vqControl& control, const vqControlChange& change);
    vqTwirlyPane* mappingPane() const { return mappingPane_.get(); }

    // ---------------------------------------------------------------- state, for tests
    OrvikSwatchControl* dock(int part) const { return docks_[size_t(part)].get(); }
    vqPictureButton* badge(int part) const { return badges_[size_t(part)].get(); }
    vqMenu* commandMenu() const { return menu_.get(); }
    vqPictureButton* deleteButton() const { return deleteButton_.get(); }
    vqCaption* nameCaption() const { return nameCaption_.get(); }
    int selectedDock() const { return selectedDock_; }
    int shownDockCount() const { return shownDocks_; }

  private:
    void buildDocks();
    void buildMappingPane();
    // The selected objects, in selection order.
    std::vector<Object*> selectedObjects();
    // The pane's fields enabled unless the tiling is None, and the tiling menu's title.
    void showTilingState();
    void layOut();
    void onPaletteCommand(int value);
    // The swatch a dock shows, as a material swatch.
    OrvikMaterialStyle* dockSwatch(int part) const;

    OrvikMaterialManager& materials_;
    OrvikObjectManager& objects_;
    std::unique_ptr<vqPictureButton> deleteButton_;
    std::unique_ptr<vqCaption> nameCaption_;
    std::unique_ptr<vqMenu> menu_;
    std::unique_ptr<vqFill> separator_;
    std::array<std::unique_ptr<OrvikSwatchControl>, kDockCount> docks_;
    std::array<std::unique_ptr<vqPictureButton>, kDockCount> badges_;
    std::unique_ptr<vqDivider> divider_;
    std::unique_ptr<vqTwirlyPane> mappingPane_;
    int selectedDock_ = -1;
    int shownDocks_ = 0;
    // The document's editing state and the subscription to its changes (none without a
    // document).
    EditingState* editing_ = nullptr;
    std::unique_ptr<ScopedChangeSubscription> subscription_;
};
