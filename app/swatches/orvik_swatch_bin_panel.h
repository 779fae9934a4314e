#pragma once
// OrvikSwatchBinPanel: what the four swatch bins share (Material Swatches, panel 8; Object Style
// Swatches, 5; Light Swatches, 10; Lighting Style Swatches, 11): a scrolling bin of one swatch
// control per swatch of the library, in library order, with a command menu and a delete button
// above it. The library is a manager's SwatchList: the panel owns its controls, never the
// swatches, and lays its rows out again from the list whenever it is refreshed (the swatches
// announcement reaches it through the application's panel refreshes).
//
// A click on a swatch selects it (Shift: adds it to the selection or takes it out); a double click
// or a drop is the swatch control's, which hands it to the library's manager. In the bins that
// show a name field and a notes field beside each swatch the user renames the swatch there and
// edits its description; both are written to the swatch folder at once.
//
// Each bin is this class with the values its Design gives (cell size, ids, texts, whether it has
// fields), and its own command menu and commands (onMenuCommand); the commands all bins share
// (duplicate, delete the selection, clear the bin) are here. The persisted state is the bin's
// scroll position (OrvikSwatchBinUIState). UI thread only.

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/panels/vq_panel_child.h"
#include "app/swatches/orvik_swatch_control.h"
#include "document/swatch_library_services.h"
#include "managers/manager_set.h"

class OrvikPane;
class OrvikStyle;
class SwatchLibraryManager;
class vqEditField;
class vqFill;
class vqMenu;
class vqPictureButton;
class vqScrollbar;

class OrvikSwatchBinPanel : public vqPanelChild, public SwatchBinScroller {
  public:
    // Whether a bin shows the name and notes fields beside its swatches.
    enum class Fields { none, always, whenNamesShown };
    // An item of the command menu: its text (the interface string of the id, else the text),
    // and its value; value 0 is a separator.
    struct MenuItem {
        int stringId;
        const char* text;
        int value;
    };
    // What one bin is made of.
    struct Design {
        const char* windowName;
        int panelId;
        SwatchKind library;
        int cellWidth, cellHeight;
        // One swatch to a row (the lighting-style bin), else as many columns as fit (one while
        // the fields show).
        bool oneColumn;
        Fields fields;
        // The field column's left edge, from the cell's.
        int fieldColumn;
        // The swatch controls' drag kind, and the first control, name field and notes field ids.
        int swatchKind;
        int firstSwatchId, firstNameId, firstNotesId;
        int paneId, paneKind;
        int deleteButtonId;
        // The command menu: its left edge from the panel's right edge, and its width.
        int menuInset, menuWidth;
        // Only the swatches with a cell are shown (the material bin).
        bool onlyPlaced;
        // The values of the commands every bin shares in its menu: duplicating the selection,
        // deleting it (also what the delete button and the keys send) and clearing the bin.
        int duplicateValue;
        int deleteSelectedValue;
        int clearBinValue;
        const char* title;
        const char* description;
        int menuTitleString;
        const char* menuTip;
        std::span<const MenuItem> menuItems;
    };

    static constexpr int kMenuId = 1, kScrollBarId = 2;
    static constexpr int kHeaderHeight = 25;
    static constexpr int kScrollBarWidth = 16;
    static constexpr int kDeleteButtonPicture = 20828;
    // A resting drag scrolls the bin a line at most this often.
    static constexpr uint32_t kAutoScrollMs = 100;
    static constexpr const char* kDeleteQuestion =
        "Are you sure you want to delete the selected\rswatch(es)? This will also delete them from "
        "the disk.\r\rThis cannot be undone.";

    // The library is the design's own of the managers (it must exist); the others are reached
    // through the record for as long as the panel lives.
    OrvikSwatchBinPanel(const vqRect& rect, vqWindow* parent, const Design& design,
                        SwatchLibraryManager& library, const ManagerSet& managers);
    ~OrvikSwatchBinPanel() override;

    // ---------------------------------------------------------------- life cycle
    // A new document: every row goes, then the bin is laid out from the library again.
    void updatePanel() override;
    // The rows rebuilt when the number shown changed, else moved.
    void refreshPanel() override;
    void setRect(const vqRect& rect) override;
    bool onMouseWheel(float dx, float dy) override;
    // Backspace and Delete: the delete-selected command; any other key goes on to the parent.
    bool onKeyDown(vqEvent& event) override;
    bool onControlChange(vqControl& control, const vqControlChange& change) override;
    void saveUIState(vqUIState* state) override;
    void restoreUIState(vqUIState* state) override;
    void autoScrollBin(int kind, int binRow, int y) override;

    // ---------------------------------------------------------------- the bin
    // Lays the bin out: the fixed parts placed, the scroll range from the rows, the rows made
    // anew (force, or another number of swatches shown) or moved.
    void rebuildSwatchBin(bool redraw, bool force);
    void redrawSwatches();
    // The row showing the swatch redrawn (every row for null).
    void redrawSwatchRow(const OrvikStyle* swatch);

    // ---------------------------------------------------------------- commands
    // The command menu's item values: each bin takes its own and hands the rest here, where
    // the design's shared values run (Alt clears every library).
    virtual void onMenuCommand(int value);
    // Shared by every bin: a copy of each selected swatch at the end of the bin, each saved.
    void duplicateSelected();
    // After the deletion question: the selected swatches and their files removed.
    void deleteSelected();
    // After the deletion question: every swatch of the library and its file removed; with
    // everyLibrary the three other libraries too.
    void clearBin(bool everyLibrary);
    // The bin's empty part clicked: no swatch selected.
    void deselectAll();
    // Swatches of the bin's kind dropped on its empty part: the selected ones move to the end.
    void moveSelectedToBinEnd();

    // ---------------------------------------------------------------- state, for tests
    const Design& design() const { return design_; }
    SwatchLibraryManager& library() const { return library_; }
    int rowCount() const { return int(swatchControls_.size()); }
    OrvikSwatchControl* swatchControlAt(int k) const;
    vqEditField* nameFieldAt(int k) const;
    vqEditField* notesFieldAt(int k) const;
    vqMenu* commandMenu() const { return menu_.get(); }
    vqScrollbar* scrollBar() const { return scrollBar_.get(); }
    vqPictureButton* deleteButton() const { return deleteButton_.get(); }
    OrvikPane* pane() const { return pane_.get(); }
    int visibleRows() const { return visibleRows_; }
    int visibleBinHeight() const { return visibleBinHeight_; }
    int columnCount() const { return columns_; }

  protected:
    // Whether the fields show now (the object-style bin: while names and notes are shown).
    virtual bool fieldsShown() const { return design_.fields == Fields::always; }
    // What a click on a row changed, after the selection: the material bin also has the docks
    // and the editor show it.
    virtual void afterRowClick() {}
    const ManagerSet& managers() const { return managers_; }
    // The deletion question; true for "Yes".
    bool confirmDeletion();
    // The kind's library saved: the swatch's file (every placed swatch's for null) and the index,
    // or the index alone.
    void saveLibrary(OrvikStyle* swatch, bool indexOnly);
    // The menu's items whose text follows the panel's state (the names-and-notes item).
    virtual void relabelMenu() {}

  private:
    void buildFixedParts(const vqRect& rect);
    void placeFixedParts(int width, int height);
    int shownSwatchCount() const;
    // The scroll range and value for the rows; the rows visible and the bin's height kept.
    void updateScrollRange(int rows, int binHeight);
    void deleteRows();
    void layOutRows(bool recreate, bool redraw);
    void makeRow(const vqRect& cell, int k, OrvikStyle& swatch, int binRow, int binColumn);
    void placeFields(int k, const vqRect& cell, OrvikStyle& swatch);
    // The row k a control belongs to (its swatch control, name field or notes field); -1.
    int rowOf(const vqControl& control) const;
    void onRowChange(int k, vqControl& control, const vqControlChange& change);
    void renameFromField(OrvikStyle& swatch, vqEditField& field, const std::string& typed);
    void describeFromField(OrvikStyle& swatch, const std::string& typed);
    void onScroll(const vqScrollStep& step);

    Design design_;
    SwatchLibraryManager& library_;
    const ManagerSet& managers_;
    std::unique_ptr<vqPictureButton> deleteButton_;
    std::unique_ptr<vqMenu> menu_;
    std::unique_ptr<vqFill> separator_;
    std::unique_ptr<vqScrollbar> scrollBar_;
    std::unique_ptr<OrvikPane> pane_;
    std::vector<std::unique_ptr<OrvikSwatchControl>> swatchControls_;
    std::vector<std::unique_ptr<vqEditField>> nameFields_;
    std::vector<std::unique_ptr<vqEditField>> notesFields_;
    int visibleRows_ = 0;
    int visibleBinHeight_ = 0;
    int columns_ = 1;
    uint32_t lastAutoScroll_ = 0;
};
