#include "app/swatches/orvik_swatch_bin_ui_state.h"

#include "core/class_registration.h"
#include "core/command_io.h"
#include "core/keyword_fields.h"

namespace {

// "BinScrollPos": an integer or on/off; a value that cannot be read is kept as -1.
int readBinScrollPos(CommandIO& io, OrvikSwatchBinUIState& record) {
    int32_t value = 0;
    record.binScrollPos = readField(io, value) == 0 ? value : -1;
    return 0;
}

}  // namespace

int OrvikSwatchBinUIState::writeCommands(CommandIO& io) {
    return writeFields(io, *this);
}

void OrvikSwatchBinUIState::registerBinKeywords(bool namesAndNotes) {
    using Record = OrvikSwatchBinUIState;
    registerField<&Record::binScrollPos>(this, "BinScrollPos", &readBinScrollPos);
    if (namesAndNotes)
        registerFlag<&Record::showStyleNamesAndNotes>(this, "ShowStyleNamesAndNotes");
    registerCommand(this, "end", &readBlockEnd);
}

OrvikLightingStylePanelUIState::OrvikLightingStylePanelUIState() {
    registerOncePerClass(this, &OrvikLightingStylePanelUIState::registerCommands);
}

void OrvikLightingStylePanelUIState::registerCommands() {
    registerBinKeywords(false);
}

CommandTable* OrvikLightingStylePanelUIState::getCommandTable() {
    return classCommandTable<OrvikLightingStylePanelUIState>();
}

OrvikLightStylePanelUIState::OrvikLightStylePanelUIState() {
    registerOncePerClass(this, &OrvikLightStylePanelUIState::registerCommands);
}

void OrvikLightStylePanelUIState::registerCommands() {
    registerBinKeywords(false);
}

CommandTable* OrvikLightStylePanelUIState::getCommandTable() {
    return classCommandTable<OrvikLightStylePanelUIState>();
}

OrvikMaterialStylePanelUIState::OrvikMaterialStylePanelUIState() {
    registerOncePerClass(this, &OrvikMaterialStylePanelUIState::registerCommands);
}

void OrvikMaterialStylePanelUIState::registerCommands() {
    registerBinKeywords(false);
}

CommandTable* OrvikMaterialStylePanelUIState::getCommandTable() {
    return classCommandTable<OrvikMaterialStylePanelUIState>();
}

OrvikObjectStylePanelUIState::OrvikObjectStylePanelUIState() {
    registerOncePerClass(this, &OrvikObjectStylePanelUIState::registerCommands);
}

void OrvikObjectStylePanelUIState::registerCommands() {
    registerBinKeywords(true);
}

CommandTable* OrvikObjectStylePanelUIState::getCommandTable() {
    return classCommandTable<OrvikObjectStylePanelUIState>();
}
