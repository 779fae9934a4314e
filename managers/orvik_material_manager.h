#pragma once
// OrvikMaterialManager: the material library. Its swatches (OrvikMaterialStyle) name materials of
// the document scene; the placed ones fill the Material Swatches bin five to a row, the unplaced
// ones are the library's records of materials the Material Editor, the Material Docks or the
// objects use. On the shared swatch machinery (managers/swatch_library_manager.h) the manager
// writes and merges material library files, removes swatches while keeping those the editor and
// the docks show, offers to keep the editor's material when the editor lets go of it, and gives
// the operations through which the drops of material swatches (between the bin, the docks and the
// editor, and onto objects in the 3D views) change the library, the docks and the objects; which
// drop does what is the interface's rule.
//
// What the panels it works with edit is the document's editing state (document/editing_state.h):
// the Material Editor's edited swatch, the swatches the Material Docks show, whether each is
// open; the manager reads and changes it and the panels follow. Without the panels: no edited
// swatch, no docks. A dock material is the first front material of one of the six
// parts of the primary selected object (OrvikObjectManager::getPrimaryPartMaterialName).
// UI thread only.

#include <cstdint>
#include <memory>

#include "document/editing_state.h"
#include "managers/swatch_library_manager.h"

class AFile;
class MaterialX;
class OrvikMaterialStyle;
class SceneMember;

class OrvikMaterialManager : public SwatchLibraryManager {
  public:
    static constexpr const char* kClassName = "OrvikMaterialManager";
    static constexpr int kColumns = 5;
    // The window ids of the swatch controls: the six docks (part = id - kFirstDockId) and the
    // Material Swatches bin's cells (cell i = id - kFirstBinCellId).
    static constexpr int kFirstDockId = 10801;
    static constexpr int kDockCount = 6;
    static constexpr int kFirstBinCellId = 11200;
    // The interface strings of the two questions the manager asks.
    static constexpr int kKeepEditedMaterialText = 244;
    static constexpr int kCopyPlacedSwatchText = 245;

    // An empty library of five columns, no library scene.
    OrvikMaterialManager();
    ~OrvikMaterialManager() override;

    CommandTable* getCommandTable() override { return classCommandTable<OrvikMaterialManager>(); }
    const char* getClassName() override { return kClassName; }

    // ---- library files
    // Writes the placed swatches whose materials exist, with copies of their materials in a
    // library scene "MaterialLib".
    void exportLibrary(AFile& file);
    // Merges a material library file into the library (replaceAll: every swatch removed first,
    // files and all). Incoming swatches keep their columns and go below the rows in use; a name
    // that clashes asks the conflict question once for the whole load.
    void loadLibrary(AFile& file, bool replaceAll);
    // The clash callback of the load's member copy: the conflict question asked once per load,
    // its answer as a clash code that holds for every later clash of the copy.
    int askMaterialNameConflict(SceneMember* existing, SceneMember* incoming);

    // ---- the library
    // Removes swatches (only the marked ones with onlyMarked; their files too with deleteFiles),
    // from the last to the first. A swatch the editor edits or whose material a dock shows is
    // kept, unplaced; without the Material Docks panel every visited swatch is kept so. Then the
    // document's unused members are purged, so removed swatches' materials go unless objects use
    // them.
    void removeSwatches(bool onlyMarked, bool deleteFiles) override;
    // A new unplaced swatch of a document material (a listed swatch of its name makes way); null
    // when the list does not take it.
    OrvikMaterialStyle* addSwatchForMaterial(MaterialX& material);
    // A copy of the swatch (its material copied under a new name in its owner scene), listed at
    // the first free cell with placeInBin, else unplaced. A listed swatch that bears the copy's
    // name (its own material gone) takes the copy's material and is the one returned. Null only
    // when the material could not be copied.
    OrvikMaterialStyle* createSwatchFrom(OrvikMaterialStyle& swatch, bool placeInBin);
    // When a swatch of the swatch's name is placed in the bin, the user is asked whether to copy
    // it: "Yes" gives a new, unlisted copy (the caller's); otherwise the swatch itself.
    OrvikMaterialStyle* copyIfAlreadyInBin(OrvikMaterialStyle& swatch);
    // The editor lets go of an unplaced swatch whose material nothing uses: the user is asked
    // whether to keep it; "Yes" places it at the first free cell and saves its file. True when
    // it was kept so.
    bool offerToKeepEditedMaterial(OrvikMaterialStyle& swatch);
    // Marks exactly the swatches whose materials nothing uses (not the editor's, not the docks').
    void selectUnusedSwatches();
    // The first swatch whose material is that member (same name table and entry), or null.
    OrvikMaterialStyle* findSwatchForMember(const MaterialX& material) const;

    // ---- what the material panels' drops do (their rules are the interface's)
    // Drops among the material panels' controls are decided by the interface, which calls the
    // operations below: the library's common course of a drop does not hold for materials.
    int handleSwatchDrop(SwatchControlView& source, SwatchControlView* target,
                         int dropFlag) override;
    // The dock of the part (0 to 5) shows the swatch and the selected objects' part takes its
    // material (null: an empty dock, the part gets "defaultMtl"). Nothing while the docks are
    // closed.
    void giveDockSwatch(int part, OrvikMaterialStyle* swatch);
    // The selection's material undo step, before a dock's swatch changes its part: an extruded
    // object keeps its parts' materials in its style, which the step holds too.
    void recordDockUndo();
    // The Material Editor's swatch takes the basic settings of the swatch (nothing without an
    // edited swatch, or for the edited swatch itself).
    void giveEditedSwatchBasicsOf(OrvikMaterialStyle& swatch);
    // The swatch moves (or, not yet listed, is listed) into the placed target's cell, the placed
    // swatches from the target on one cell forward; the bin is packed, announced and saved.
    void placeInFrontOf(OrvikMaterialStyle& swatch, OrvikStyle& target);
    // A swatch made for a drop listed at the cell (see listNewSwatch): the record the list holds
    // for it, or null when it took nothing (nor for a swatch without its material).
    OrvikMaterialStyle* listAt(std::unique_ptr<OrvikMaterialStyle> made, int row, int column);

    // The material a swatch dropped on an object gives, in the document for the length of the
    // drop: with keep the swatch's own material; else a copy under a name of its own (a listed
    // swatch bearing that name makes way), which stays in the document, permanent, when the drop
    // ends.
    class DroppedMaterial {
      public:
        DroppedMaterial(OrvikMaterialManager& manager, OrvikMaterialStyle& swatch, bool keep);
        ~DroppedMaterial();
        DroppedMaterial(const DroppedMaterial&) = delete;
        DroppedMaterial& operator=(const DroppedMaterial&) = delete;
        const char* name() const { return name_; }

      private:
        std::unique_ptr<OrvikMaterialStyle> copy_;
        char name_[256];
    };

  protected:
    int controlKind() const override { return SwatchControlView::kMaterialKind; }
    const char* recordClassName() const override;
    std::unique_ptr<OrvikStyle> newReadingRecord(SceneX* scene) override;
    PanelId swatchPanel() const override { return PanelId::materialSwatches; }
    std::unique_ptr<OrvikStyle> copyDroppedSwatch(OrvikStyle& dragged) override;
    void applySwatch(OrvikStyle& swatch, int dropFlag) override;
    // The Material Editor's swatch (listed too, outside the bin, while the editor has it).
    const OrvikStyle* editorHeldSwatch() const override;

  private:
    void registerCommands();

    // The Material Editor's swatch (null without the editor or a swatch).
    OrvikMaterialStyle* editedSwatch() const;
    // Whether the editing panel is open (the document's editing state says so).
    static bool isOpen(EditingPanel panel);
    // The editor is to take the swatch (the editing state says so; the editor follows).
    static void editSwatch(OrvikMaterialStyle* swatch);
    // Whether the material is one the docks show (only asked when the docks exist).
    bool isDockMaterial(const MaterialX* material) const;
    // The placed swatch (a clash of the load) that an incoming swatch is merged over.
    void mergeIncomingSwatches(SwatchList& incoming, SceneX& libraryScene, int oldRows,
                               bool ignoreNew);
    // The Material Docks, Material Editor and Material Swatches panels redrawn.
    static void redrawMaterialPanels();

    // The answer of the load under way, asked once and given again for every later clash.
    ConflictAnswer loadConflictAnswer_ = ConflictAnswer::none;
};
