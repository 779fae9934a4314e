#pragma once
// OrvikMaterialManager: the material library. Its swatches (OrvikMaterialStyle) name materials of
// the document scene; the placed ones fill the Material Swatches bin five to a row, the unplaced
// ones are the library's records of materials the Material Editor, the Material Docks or the
// objects use. On the shared swatch machinery (managers/swatch_library_manager.h) the manager
// writes and merges material library files, removes swatches while keeping those the editor and
// the docks show, offers to keep the editor's material when the editor lets go of it, and carries
// out the drops of material swatches between the bin, the docks and the editor and onto objects
// in the 3D views.
//
// What the panels it works with edit is the document's editing state (document/editing_state.h):
// the Material Editor's edited swatch, the swatches the Material Docks show, whether each is
// open; the manager reads and changes it, the panels follow, and a drop that hands the editor a
// swatch asks there for the editor to be shown. Without the panels: no edited swatch, no docks. A dock material is the first front material of one of the six
// parts of the primary selected object (OrvikObjectManager::getPrimaryPartMaterialName).
// UI thread only.

#include <cstdint>

#include "document/editing_state.h"
#include "managers/swatch_library_manager.h"

class AFile;
class Camera;
class MaterialX;
class NameRefArray;
class OrvikMaterialStyle;
class SceneMember;
class ViewRenderParams;
class vqPoint;
class vqRect;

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

    // ---- drops
    // A material swatch dropped at a point of a 3D view of the rectangle's size, seen through the
    // camera (null: the document's "dflt_cam"): the object part under the point takes the
    // material; a part of a selected object gives the material to that part of every selected
    // object. Unless keep is set the material goes into the document under a name of its own
    // first. pickList (may be null) limits the objects the pick considers.
    void applyDroppedMaterial(const ViewRenderParams& params, OrvikMaterialStyle& swatch,
                              const vqRect& viewRect, const vqPoint& dropPoint, bool keep,
                              Camera* camera, const NameRefArray* pickList);
    // A drop among material swatch controls (bin cells, docks, the editor's control), or a double
    // click (no target). 1 when handled, 0 when refused.
    int handleSwatchDrop(SwatchControlView& source, SwatchControlView* target,
                         int dropFlag) override;
    // The dock of the part (0 to 5) shows the swatch and the selected objects' part takes its
    // material (null: an empty dock, the part gets "defaultMtl"). Nothing while the docks are
    // closed.
    void giveDockSwatch(int part, OrvikMaterialStyle* swatch);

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

    // ---- the cases of a drop (handleSwatchDrop)
    struct Drop;
    void recordDockUndo();
    bool reorderInBin(Drop& drop);
    void dropOntoDock(Drop& drop);
    void dropOntoEditor(Drop& drop);
    void dropFromEditorOntoDock(Drop& drop);
    void dropFromEditorOntoBin(Drop& drop);
    void dropFromBinOntoDock(Drop& drop);
    void dropOntoBinCell(Drop& drop);
    // The swatch copyIfAlreadyInBin chose, listed at the drop's target cell: the dragged swatch
    // itself moves there, a copy is listed there. The listed record of the copy, or null when
    // the dragged swatch moved or nothing could be listed.
    OrvikMaterialStyle* placeChosenAtTarget(Drop& drop, OrvikMaterialStyle* chosen);

    // The answer of the load under way, asked once and given again for every later clash.
    ConflictAnswer loadConflictAnswer_ = ConflictAnswer::none;
};
