#include "app/panels/orvik_object_editor_panel_ui_state.h"

#include <cstring>

#include "app/panels/panel_ui_state_keywords.h"
#include "core/class_registration.h"
#include "core/command_io.h"
#include "core/keyword_fields.h"

namespace {

using EditorState = OrvikObjectEditorPanelUIState;

// "LastSubTool <index> <tool keyword>". Entries a file skips are 0 (the shelf grows its own list
// of remembered sub-tools with 0 as well), so that what was read is written back the same.
int readLastSubTool(CommandIO& io, EditorState& s) {
    int index = 0;
    if (io.readOnOff(index) != 0) return -1;
    char word[kMaxFieldText + 1];
    if (io.readToken(word, sizeof word) < 0) return -1;
    if (index < 0 || index >= EditorState::kMaxLastSubTools) return -1;
    if (size_t(index) >= s.lastSubTools.size()) s.lastSubTools.resize(size_t(index) + 1, 0);
    s.lastSubTools[size_t(index)] = ToolNameToId(word);
    return 0;
}

int writeLastSubTools(CommandIO& io, EditorState& s, const char* keyword) {
    for (size_t i = 0; i < s.lastSubTools.size(); ++i) {
        io.formatLine("%s %d %s\n", keyword, int(i),
                      QuotedText(ToolIdToName(s.lastSubTools[i])).c_str());
        if (io.writeLine() != 0) return -1;
    }
    return 0;
}

// Four triples: origin, translate, rotate and scale.
int readImageTransform(CommandIO& io, EditorState& s) {
    Vector3 origin, translate, rotate, scale;
    if (io.readVector3(origin) != 0 || io.readVector3(translate) != 0 ||
        io.readVector3(rotate) != 0 || io.readVector3(scale) != 0)
        return -1;
    Transform& t = s.backgroundImageTransform;
    t.setOrigin(origin);
    t.setTranslate(translate);
    t.setRotate(rotate);
    t.setScale(scale);
    return 0;
}

int writeImageTransform(CommandIO& io, EditorState& s, const char* keyword) {
    if (!writesProjectBackground()) return 0;
    const Transform& t = s.backgroundImageTransform;
    io.formatLine("%s\n", keyword);
    for (const Vector3& v : {t.getOrigin(), t.getTranslate(), t.getRotate(), t.getScale()}) {
        io.appendLine("\t");
        appendNumbers(io, v.data(), 3);
        io.appendLine("\n");
    }
    return io.writeLine();
}

// A name that is no scheme leaves the scheme as it was.
int readColorScheme(CommandIO& io, EditorState& s) {
    char word[kMaxFieldText + 1];
    if (io.readToken(word, sizeof word) < 0) return -1;
    if (const int scheme = EditorState::schemeOfName(word)) s.colorScheme = scheme;
    return 0;
}

int writeColorScheme(CommandIO& io, EditorState& s, const char* keyword) {
    io.formatLine("%s %s\n", keyword, EditorState::schemeName(s.colorScheme));
    return io.writeLine();
}

}  // namespace

OrvikObjectEditorPanelUIState::OrvikObjectEditorPanelUIState() {
    registerOncePerClass(this, &OrvikObjectEditorPanelUIState::registerCommands);
}

OrvikObjectEditorPanelUIState::~OrvikObjectEditorPanelUIState() = default;

CommandTable* OrvikObjectEditorPanelUIState::getCommandTable() {
    return classCommandTable<OrvikObjectEditorPanelUIState>();
}

int OrvikObjectEditorPanelUIState::writeCommands(CommandIO& io) {
    return writeFields(io, *this);
}

const char* OrvikObjectEditorPanelUIState::schemeName(int scheme) {
    switch (scheme) {
        case kSchemeLight:
            return "Light";
        case kSchemeDark:
            return "Dark";
        default:
            return "Default";
    }
}

int OrvikObjectEditorPanelUIState::schemeOfName(const char* name) {
    for (int scheme : {kSchemeDefault, kSchemeLight, kSchemeDark})
        if (std::strcmp(name, schemeName(scheme)) == 0) return scheme;
    return 0;
}

// Registered in the written order; the reader takes the lines in any order. The lines of the
// project's background picture are left out while the preferences file is written.
void OrvikObjectEditorPanelUIState::registerCommands() {
    using S = EditorState;
    registerToolField<&S::mode>(this, "Mode");
    registerToolField<&S::tool>(this, "Tool");
    registerToolField<&S::subTool>(this, "SubTool");
    registerCommand(this, "LastSubTool", &readLastSubTool, &writeLastSubTools);
    registerField<&S::viewQuality>(this, "ViewQuality");
    registerField<&S::backgroundColor>(this, "BackgroundColor");
    registerField<&S::backgroundOpacity>(this, "BackgroundOpacity");
    registerField<&S::backgroundImage>(this, "BackgroundImage", {}, &writesProjectBackgroundOf<S>);
    registerBackgroundThumbnail<&S::thumbnail>(this);
    registerFlag<&S::backgroundImageOn>(this, "BackgroundImageOn", FlagForm::digit,
                                        &writesProjectBackgroundOf<S>);
    registerFlag<&S::backgroundImageLocked>(this, "BackgroundImageLocked", FlagForm::digit,
                                            &writesProjectBackgroundOf<S>);
    registerCommand(this, "BackgroundImageTransform", &readImageTransform, &writeImageTransform);
    registerCommand(this, "ColorScheme", &readColorScheme, &writeColorScheme);
    registerField<&S::selectedOpacity>(this, "ColorSchemeSelectedOpacity");
    registerField<&S::unselectedOpacity>(this, "ColorSchemeUnselectedOpacity");
    registerField<&S::insetLeft>(this, "InsetViewLeft");
    registerField<&S::insetRight>(this, "InsetViewRight");
    registerField<&S::insetTop>(this, "InsetViewTop");
    registerField<&S::insetBottom>(this, "InsetViewBottom");
    registerCommand(this, "end", &readBlockEnd);
}
