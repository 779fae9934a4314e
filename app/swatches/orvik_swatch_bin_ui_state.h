#pragma once
// The swatch bins' persisted interface state: the bin's scroll position (the first bin row shown)
// and, in the object-style bin, whether names and notes are shown. One record class per bin, each
// a keyword block named after its class that the workspace reader makes through the class's
// create factory:
//
//     BinScrollPos 3
//     ShowStyleNamesAndNotes 1        (object-style record only)
//     end OrvikObjectStylePanelUIState
//
// A scroll position that cannot be read is kept as -1 (the bin then starts at its top). UI thread
// only.

#include "toolkit/window/vq_ui_state.h"

class OrvikSwatchBinUIState : public vqUIState {
  public:
    int writeCommands(CommandIO& io) override;

    // ---------------------------------------------------------------- the record's fields
    int binScrollPos = 0;
    bool showStyleNamesAndNotes = false;

  protected:
    // The shared keywords registered into the derived class's table ("BinScrollPos", and
    // "ShowStyleNamesAndNotes" when asked), then "end".
    void registerBinKeywords(bool namesAndNotes);
};

class OrvikLightingStylePanelUIState : public OrvikSwatchBinUIState {
  public:
    static constexpr const char* kClassName = "OrvikLightingStylePanelUIState";
    OrvikLightingStylePanelUIState();
    static vqUIState* create() { return new OrvikLightingStylePanelUIState(); }
    CommandTable* getCommandTable() override;
    const char* getClassName() override { return kClassName; }

  private:
    void registerCommands();
};

class OrvikLightStylePanelUIState : public OrvikSwatchBinUIState {
  public:
    static constexpr const char* kClassName = "OrvikLightStylePanelUIState";
    OrvikLightStylePanelUIState();
    static vqUIState* create() { return new OrvikLightStylePanelUIState(); }
    CommandTable* getCommandTable() override;
    const char* getClassName() override { return kClassName; }

  private:
    void registerCommands();
};

class OrvikMaterialStylePanelUIState : public OrvikSwatchBinUIState {
  public:
    static constexpr const char* kClassName = "OrvikMaterialStylePanelUIState";
    OrvikMaterialStylePanelUIState();
    static vqUIState* create() { return new OrvikMaterialStylePanelUIState(); }
    CommandTable* getCommandTable() override;
    const char* getClassName() override { return kClassName; }

  private:
    void registerCommands();
};

class OrvikObjectStylePanelUIState : public OrvikSwatchBinUIState {
  public:
    static constexpr const char* kClassName = "OrvikObjectStylePanelUIState";
    OrvikObjectStylePanelUIState();
    static vqUIState* create() { return new OrvikObjectStylePanelUIState(); }
    CommandTable* getCommandTable() override;
    const char* getClassName() override { return kClassName; }

  private:
    void registerCommands();
};
