#include "app/panels/orvik_object_list_panel_ui_state.h"

#include <algorithm>
#include <cstring>

#include "app/views/tool_modes.h"
#include "core/class_registration.h"
#include "core/command_io.h"
#include "core/keyword_fields.h"
#include "core/scene_x.h"
#include "document/scene_manager.h"

namespace {

using ListState = OrvikObjectListPanelUIState;

// The block names after "begin" are read into a buffer of this size (at most 63 characters).
constexpr int kViewSetTokenSize = 64;

// The preferences file keeps the panel's settings but not the View Sets of one project.
bool objectListWritesViewSets() {
    OrvikSceneManager* scenes = sceneManagerServices().sceneManager();
    SceneX* document = scenes ? scenes->getDocumentScene() : nullptr;
    return !(document && document->isWritingPrefs());
}

// A tool keyword; a word that names no tool reads as Tumble.
template <int ListState::*Field>
void registerObjectListToolField(ListState* state, const char* keyword) {
    registerCommand(
        state, keyword,
        +[](CommandIO& io, ListState& s) {
            char word[kMaxFieldText + 1];
            if (io.readToken(word, sizeof word) < 0) return -1;
            s.*Field = ToolNameToId(word);
            return 0;
        },
        +[](CommandIO& io, ListState& s, const char* kw) {
            return writeField(io, kw, ToolIdToName(s.*Field));
        });
}

// "ViewSet <index>" and the "begin OrvikViewSetFlat" that opens the set's block: the set's own
// keywords read the lines up to its "end". An index past the sets held makes room for the eight
// buttons' sets (and for the index itself, so that no line is lost).
int readObjectListViewSet(CommandIO& io, ListState& state) {
    int index = 0;
    if (io.readOnOff(index) != 0 || index < 0) return -1;
    char begin[kViewSetTokenSize];
    char className[kViewSetTokenSize];
    if (io.readToken(begin, sizeof begin) < 0 || io.readToken(className, sizeof className) < 0)
        return -1;
    if (std::strcmp(begin, "begin") != 0 ||
        std::strcmp(className, OrvikViewSetFlat::kClassName) != 0)
        return -1;
    if (int(state.viewSets.size()) <= index)
        state.viewSets.resize(size_t(std::max(index + 1, ListState::kViewSetCount)));
    OrvikViewSetFlat& set = state.viewSets[size_t(index)];
    set.clear();
    return io.pushTarget(&set) == 0 ? 0 : -1;
}

int writeObjectListViewSets(CommandIO& io, ListState& state, const char* keyword) {
    if (!objectListWritesViewSets()) return 0;
    for (size_t i = 0; i < state.viewSets.size(); ++i) {
        if (io.writeFormatted("%s %d\n", keyword, int(i)) != 0) return -1;
        if (writeBlock(&state.viewSets[i], io) != 0) return -1;
    }
    return 0;
}

}  // namespace

OrvikObjectListPanelUIState::OrvikObjectListPanelUIState() {
    registerOncePerClass(this, &OrvikObjectListPanelUIState::registerCommands);
}

OrvikObjectListPanelUIState::~OrvikObjectListPanelUIState() = default;

CommandTable* OrvikObjectListPanelUIState::getCommandTable() {
    return classCommandTable<OrvikObjectListPanelUIState>();
}

int OrvikObjectListPanelUIState::writeCommands(CommandIO& io) {
    return writeFields(io, *this);
}

void OrvikObjectListPanelUIState::clearViewSets() {
    for (OrvikViewSetFlat& set : viewSets) set.clear();
}

// Registered in the written order (AutoFit before ViewQuality, as the block has always been
// written); the reader takes the lines in any order.
void OrvikObjectListPanelUIState::registerCommands() {
    registerField<&ListState::previewHeight>(this, "PreviewHeight");
    registerObjectListToolField<&ListState::mode>(this, "Mode");
    registerObjectListToolField<&ListState::tool>(this, "Tool");
    registerFlag<&ListState::autoFit>(this, "AutoFit");
    registerField<&ListState::viewQuality>(this, "ViewQuality");
    registerCommand(this, "ViewSet", &readObjectListViewSet, &writeObjectListViewSets);
    registerCommand(this, "end", &readBlockEnd);
}
