#include "app/panels/orvik_material_panel_ui_state.h"

#include "core/class_registration.h"
#include "core/command_io.h"
#include "core/keyword_fields.h"
#include "core/scene_x.h"
#include "document/scene_manager.h"

namespace {

using MaterialEditorState = OrvikMaterialPanelUIState;

SceneX* documentOfMaterialState() {
    OrvikSceneManager* scenes = sceneManagerServices().sceneManager();
    return scenes ? scenes->getDocumentScene() : nullptr;
}

// The preferences file keeps no material of one project.
bool materialStateWrites(const MaterialEditorState&) {
    SceneX* document = documentOfMaterialState();
    return !(document && document->isWritingPrefs());
}

// "CurrentMaterial" and the name; the document's material of that name is kept from now on.
int readCurrentMaterial(CommandIO& io, MaterialEditorState& state) {
    char name[kMaxFieldText + 1];
    if (io.readToken(name, sizeof name) < 0) return -1;
    state.currentMaterial = name;
    if (SceneX* document = documentOfMaterialState())
        if (SceneMember* material = document->findMember(kMemberTypeMaterial, name))
            material->setPermanent(true);
    return 0;
}

// "ChannelOpen <index> <0 or 1>"; the flags below the index that no line set stay closed.
int readChannelOpen(CommandIO& io, MaterialEditorState& state) {
    int index = 0;
    int open = 0;
    if (io.readOnOff(index) != 0 || io.readOnOff(open) != 0) return -1;
    if (index < 0 || index >= MaterialEditorState::kRowCount) return 0;
    if (state.channelOpen.size() <= size_t(index)) state.channelOpen.resize(size_t(index) + 1);
    state.channelOpen[size_t(index)] = open != 0;
    return 0;
}

int writeChannelOpen(CommandIO& io, MaterialEditorState& state, const char* keyword) {
    if (!materialStateWrites(state)) return 0;
    for (size_t i = 0; i < state.channelOpen.size(); ++i)
        if (io.writeFormatted("%s %d %d\n", keyword, int(i), state.channelOpen[i] ? 1 : 0) != 0)
            return -1;
    return 0;
}

}  // namespace

OrvikMaterialPanelUIState::OrvikMaterialPanelUIState() {
    registerOncePerClass(this, &OrvikMaterialPanelUIState::registerCommands);
}

OrvikMaterialPanelUIState::~OrvikMaterialPanelUIState() = default;

CommandTable* OrvikMaterialPanelUIState::getCommandTable() {
    return classCommandTable<OrvikMaterialPanelUIState>();
}

int OrvikMaterialPanelUIState::writeCommands(CommandIO& io) {
    return writeFields(io, *this);
}

void OrvikMaterialPanelUIState::registerCommands() {
    registerField<&MaterialEditorState::currentMaterial>(this, "CurrentMaterial", &readCurrentMaterial,
                                                 {}, &materialStateWrites);
    registerCommand(this, "ChannelOpen", &readChannelOpen, &writeChannelOpen);
    registerCommand(this, "end", &readBlockEnd);
}
