#pragma once
// OrvikObjectStylePanel: the Object Style Swatches panel (panel id 5), the bin of the object-style
// library. An object style stands for an extrusion style with its bevels and materials; dragged
// onto a title in the 3D Preview, or double-clicked with objects selected, it is applied to them
// (one undo step). The menu saves the primary selection's style as a swatch, applies, unlinks and
// removes styles on the selected objects, duplicates and deletes swatches, selects the styles no
// object uses (with Shift: renders every thumbnail again), clears the bin, and shows or hides the
// swatches' names and notes (one swatch to a row with its fields, else a grid).
//
// The thumbnails follow the styles: an announced change of a style (or of a material one uses,
// on the front) renders that style's swatch again and saves it; refreshStyleThumbnail and
// refreshSwatchesUsingMaterial do the same when asked.

#include <optional>

#include "app/swatches/orvik_swatch_bin_panel.h"
#include "core/change_notices.h"
#include "managers/manager_services.h"

class MaterialX;
class ObjectXStyle;
class OrvikObjectStyle;
class OrvikObjectStyleManager;

class OrvikObjectStylePanel : public OrvikSwatchBinPanel, public ChangeListener {
  public:
    static constexpr int kPanelId = int(PanelId::objectStyleSwatches);
    // The menu's values, and the index of the names-and-notes item.
    static constexpr int kShowNamesAndNotes = 10310, kSaveObjectStyle = 10311,
                         kApplyObjectStyle = 10312, kUnlinkObjectStyle = 10313,
                         kRemoveObjectStyle = 10314, kDuplicate = 10315, kSelectUnused = 10316,
                         kDeleteSelected = 10317, kClearBin = 10322;
    static constexpr int kNamesAndNotesItem = 9;
    // The thumbnail sizes: a refreshed swatch's, and a new one's (as the constructor renders).
    static constexpr int kThumbnailWidth = 74, kThumbnailHeight = 83;
    static constexpr int kNewThumbnailWidth = 64, kNewThumbnailHeight = 73;
    static constexpr const char* kNoStyleToSave =
        "\rThe primary selection does not contain an Object Style. Select a single Vector Object "
        "or a single 3D Text character and try again.";
    static constexpr const char* kNoStyleToApply =
        "\rThis object does not contain an Object Style. Select a Vector Object or 3D Text and "
        "try again.";
    static constexpr const char* kRebuildQuestion = "\rRebuild all Object Style swatches?";

    // Subscribed to the document's announcements (when given) for as long as it lives.
    OrvikObjectStylePanel(const vqRect& rect, vqWindow* parent, OrvikObjectStyleManager& styles,
                          const ManagerSet& managers, ChangeAnnouncer* document);
    ~OrvikObjectStylePanel() override;

    void refreshPanel() override;
    void saveUIState(vqUIState* state) override;
    void restoreUIState(vqUIState* state) override;
    void onChanges(const ChangeSet& changes) override;

    void onMenuCommand(int value) override;
    void toggleNamesAndNotes();
    // The primary selection's extrusion style kept as a swatch (an existing swatch of it brought
    // up to date instead); useDefaultScene: its thumbnail shows the default scene.
    void saveObjectStyle(bool useDefaultScene);
    // The selected swatch on the selected objects; alt: the style itself rather than a copy.
    void applyObjectStyle(bool alt);
    void unlinkObjectStyles();
    void removeObjectStyles();
    void selectAllUnused(bool rebuildAsked);

    // The swatch of the style re-rendered, redrawn and saved (other swatches untouched).
    void refreshStyleThumbnail(const ObjectXStyle* style);
    // Every swatch whose style's front uses the material, the same.
    void refreshSwatchesUsingMaterial(const SceneMember* material);

    bool namesAndNotesShown() const { return namesAndNotes_; }

    static const Design& objectStyleBinDesign();

  protected:
    bool fieldsShown() const override { return namesAndNotes_; }
    void relabelMenu() override;

  private:
    OrvikObjectStyle* swatchAt(int k) const;
    // Asks the new swatch's name; false when the user gives up.
    bool askStyleName(char* name);
    void rerender(OrvikObjectStyle& swatch, int width, int height);
    // Whether an appearance notice about the member touches the style (the style, a material of
    // its front, or an object of the document that wears it).
    bool concernsStyle(const SceneMember* member, ObjectXStyle& style) const;

    OrvikObjectStyleManager& styles_;
    bool namesAndNotes_ = false;
    std::optional<ScopedChangeSubscription> subscription_;
};
