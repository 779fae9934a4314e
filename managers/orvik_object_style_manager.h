#pragma once
// OrvikObjectStyleManager: the object-style library. Each swatch (OrvikObjectStyle) names an
// extrusion style of the document scene, whose bevel profiles and materials come with it; the
// placed swatches fill the Object Style Swatches bin, one to a row. The manager writes and reads
// object-style library files, removes swatches, and carries out drops and double clicks on
// object-style swatch controls (a double click applies the style to the selected objects).
// UI thread only.

#include <set>
#include <string>

#include "managers/swatch_library_manager.h"

class ObjectXStyle;
class OrvikObjectStyle;

class OrvikObjectStyleManager : public SwatchLibraryManager {
  public:
    static constexpr const char* kClassName = "OrvikObjectStyleManager";
    // The name of the scene an export writes the styles in.
    static constexpr const char* kLibrarySceneName = "ObjectStyleLib";

    OrvikObjectStyleManager();
    ~OrvikObjectStyleManager() override;

    CommandTable* getCommandTable() override {
        return classCommandTable<OrvikObjectStyleManager>();
    }
    const char* getClassName() override { return kClassName; }

    // Writes every swatch's extrusion style (placed or not) into a library scene, then the
    // placed swatches. 0, or -1 when the file could not be written.
    int exportLibrary(AFile& file);
    // Merges an object-style library file into the document scene and the library (replaceAll:
    // the library emptied first, its files deleted). Clashing styles and materials are asked about
    // once each per load; clashing bevel profiles are replaced, other members renamed.
    void loadLibrary(AFile& file, bool replaceAll);
    // The clash callback of a load's member copy (document/member_copier.h): the clash code for
    // an existing member and the incoming one of its name.
    int askStyleNameConflict(SceneMember* existing, SceneMember* incoming);

    // removeSwatches (the base's course) also clears the document's undo history and purges its
    // unused members after the visit, so the styles of removed swatches go unless objects use
    // them.
    // The first swatch, in list order, whose name equals the text byte for byte; null when none.
    OrvikObjectStyle* findSwatchByName(const char* name) const;
    // Exactly the swatches whose extrusion styles no object uses are marked, in list order (the
    // first primary, the others added). A placed swatch keeps its style permanent, which counts
    // as used: the question is whether anything else uses it, and the mark is put back after.
    void selectUnusedSwatches();
    // After an edit of the named object's extrusion or material settings: the swatch of the
    // object's extrusion style is marked as needing an update. Nothing when the document has no
    // object of that name or no swatch names its style.
    void markNeedsUpdate(const char* objectName);

    // Reordering in the one-column bin, a double click (applies the style) and a drop onto an
    // empty cell. Dropping a swatch onto its own control is handled (1) without a change.
    int handleSwatchDrop(SwatchControlView& source, SwatchControlView* target,
                         int dropFlag) override;
    void redrawSwatchPanels() override;

  protected:
    int controlKind() const override { return SwatchControlView::kObjectStyleKind; }
    const char* recordClassName() const override;
    std::unique_ptr<OrvikStyle> newReadingRecord(SceneX* scene) override;
    PanelId swatchPanel() const override { return PanelId::objectStyleSwatches; }
    std::unique_ptr<OrvikStyle> copyDroppedSwatch(OrvikStyle& dragged) override;
    void applySwatch(OrvikStyle& swatch, int dropFlag) override;
    void afterRemovingSwatches() override;
    void reorderForDrop(OrvikStyle& dragged, OrvikStyle& target) override;

  private:
    void registerCommands();
    // The incoming swatches merged after the copy of their members: each under its document
    // style's name, at the old swatch's cell when it replaces one, else below the rows in use.
    void mergeIncoming(SwatchList& incoming, SceneX& libraryScene, int rowsBefore);

    // The answers of the load under way, one per question, and the incoming styles the user
    // chose to ignore during it.
    ConflictAnswer styleAnswer_ = ConflictAnswer::none;
    ConflictAnswer materialAnswer_ = ConflictAnswer::none;
    std::set<std::string> ignoredStyles_;
};
