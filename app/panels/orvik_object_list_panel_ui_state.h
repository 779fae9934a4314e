#pragma once
// OrvikObjectListPanelUIState: what the user set up in the Object List panel and expects to find
// again after a project or workspace is opened: the preview's height, the shelf's mode and tool,
// the preview's draw quality and auto-fit, and the eight View Sets. The panel fills it
// (saveUIState) and reads it back (restoreUIState); the frame manager writes it as a keyword
// block named after the class and reads it through the class's keyword table.
//
// The View Sets are written after the other fields, each as "ViewSet <index>" followed by its own
// block, and are left out while the preferences file is written: they name the members of one
// project. UI thread only.

#include <vector>

#include "app/panels/orvik_view_set_flat.h"
#include "toolkit/window/vq_ui_state.h"

class OrvikObjectListPanelUIState : public vqUIState {
  public:
    static constexpr const char* kClassName = "OrvikObjectListPanelUIState";
    // The number of View Set buttons, and of the sets a record holds once one is read or taken.
    static constexpr int kViewSetCount = 8;

    OrvikObjectListPanelUIState();
    ~OrvikObjectListPanelUIState() override;
    // The factory the workspace reader calls for the block keyword.
    static vqUIState* create() { return new OrvikObjectListPanelUIState(); }

    int writeCommands(CommandIO& io) override;
    CommandTable* getCommandTable() override;
    const char* getClassName() override { return kClassName; }

    // Every View Set emptied; their number stays.
    void clearViewSets();

    // ---------------------------------------------------------------- the record's fields
    int previewHeight = 185;
    int mode = 0;  // Camera
    int tool = 4;  // Tumble
    int viewQuality = 2;
    bool autoFit = true;
    std::vector<OrvikViewSetFlat> viewSets;

  private:
    void registerCommands();
};
