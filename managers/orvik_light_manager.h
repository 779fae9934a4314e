#pragma once
// OrvikLightManager: the library of light swatches. Each swatch names one light of the scene
// manager's hidden light-bin scene, which the swatch owns: removing the swatch from the library
// deletes its light. The placed swatches fill the Light Swatches bin, five to a row.
//
// Library files: the whole light-bin scene as one "begin SceneX" block, then a block per placed
// swatch. Loading one never asks about clashing names: every incoming light whose name the
// light-bin scene holds already gets a new one, and the loaded swatches are placed below the
// rows in use.
//
// The Light Editor joins in drops through the document's editing state: its holder swatch (the
// light being edited), which a double click or a drop onto the editor's control changes, and
// which a drop from the editor lists in the bin. Without the editor there is no holder.
// UI thread only.

#include <memory>

#include "managers/swatch_library_manager.h"

class AFile;
class LightX;
class OrvikLightStyle;
class SceneMember;

class OrvikLightManager : public SwatchLibraryManager {
  public:
    static constexpr const char* kClassName = "OrvikLightManager";
    static constexpr int kColumns = 5;

    OrvikLightManager();
    ~OrvikLightManager() override;

    CommandTable* getCommandTable() override { return classCommandTable<OrvikLightManager>(); }
    const char* getClassName() override { return kClassName; }

    // Writes the light-bin scene and the placed swatches into the open file. 0, or -1 when there
    // is no light-bin scene or the file could not be written.
    int exportLibrary(AFile& file);
    // Merges a light library file into the library (replaceAll: the whole library, lights and
    // files, removed first). Nothing is asked: clashing lights are renamed.
    void loadLibrary(AFile& file, bool replaceAll);
    // Every swatch object deleted, lights and files untouched (the scene manager opening a
    // project lets go of the light-bin scene itself).
    void discardSwatches();
    // A new swatch for a light (copied into the light-bin scene when it lives elsewhere), listed
    // at the cell (-2: the first free one). The listed record of its name when the list already
    // holds one.
    OrvikLightStyle* createSwatchForLight(LightX& light, int row, int column);
    // A new swatch holding a copy of the swatch's light, listed at the first free cell
    // (placeInBin) or unplaced.
    OrvikLightStyle* createSwatchFrom(OrvikLightStyle& swatch, bool placeInBin);
    // Drops and double clicks among light swatch controls, the Light Editor's included.
    int handleSwatchDrop(SwatchControlView& source, SwatchControlView* target,
                         int dropFlag = 0) override;
    // The clash callback of a load: "Rename new" for this and every later clash (16 + 4).
    static int renameNewAlways(SceneMember* existing, SceneMember* incoming);
    // Called by the scene manager after a project was loaded; the light library needs nothing.
    void onProjectLoaded() {}

  protected:
    int controlKind() const override { return SwatchControlView::kLightKind; }
    const char* recordClassName() const override;
    std::unique_ptr<OrvikStyle> newReadingRecord(SceneX* scene) override;
    PanelId swatchPanel() const override { return PanelId::lightSwatches; }
    std::unique_ptr<OrvikStyle> copyDroppedSwatch(OrvikStyle& dragged) override;
    void applySwatch(OrvikStyle& swatch, int dropFlag) override;
    // The Light Editor's holder of the light it edits.
    const OrvikStyle* editorHeldSwatch() const override;
    void beforeRemovingSwatch(OrvikStyle& swatch) override;
    void redrawSwatchPanels() override;

  private:
    void registerCommands();
    // The incoming swatches of a read library listed for the lights the copy brought into the
    // light-bin scene, below the rows in use before the load.
    void listIncomingSwatches(SceneX& libraryScene, SwatchList& incoming, SceneX& lightBin,
                              int oldRowCount);
    // The drop's parts (see the .cpp).
    int reorderDrop(OrvikStyle& dragged, OrvikStyle& target);
    bool dropOnEmptyCell(OrvikStyle& dragged, SwatchControlView& source,
                         SwatchControlView& target, OrvikStyle*& made);
    void applyToEditedLight(OrvikStyle& dragged);
    // The Light Editor's holder swatch (null without the editor or a document).
    static OrvikLightStyle* editedLightHolder();
};
