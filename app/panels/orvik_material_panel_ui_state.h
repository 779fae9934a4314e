#pragma once
// OrvikMaterialPanelUIState: what the user left in the Material Editor and expects to find again
// after a workspace or project is opened: the material it showed (by name) and which of its ten
// channel rows stood open. The panel fills it (syncUIState, saveUIState) and reads it back
// (restoreUIState); the frame manager writes it as a keyword block named after the class and
// reads it through the class's keyword table.
//
// The material belongs to one project: the record writes nothing while the preferences file is
// written. A read name that the document holds makes that material permanent at once, so that
// nothing discards it before the editor shows it. UI thread only.

#include <vector>

#include "core/a_string.h"
#include "toolkit/window/vq_ui_state.h"

class OrvikMaterialPanelUIState : public vqUIState {
  public:
    static constexpr const char* kClassName = "OrvikMaterialPanelUIState";
    // The rows a record speaks of: a ChannelOpen line of another index is passed over.
    static constexpr int kRowCount = 10;

    OrvikMaterialPanelUIState();
    ~OrvikMaterialPanelUIState() override;
    // The factory the workspace reader calls for the block keyword.
    static vqUIState* create() { return new OrvikMaterialPanelUIState(); }

    int writeCommands(CommandIO& io) override;
    CommandTable* getCommandTable() override;
    const char* getClassName() override { return kClassName; }

    // ---------------------------------------------------------------- the record's fields
    // The name of the material the editor showed; empty for none.
    AString currentMaterial;
    // Per channel row (index = channel), whether it stood open; as many as were read or taken.
    std::vector<bool> channelOpen;

  private:
    void registerCommands();
};
