#include "app/panels/orvik_3d_panel_ui_state.h"

#include "app/views/tool_modes.h"
#include "core/class_registration.h"
#include "core/command_io.h"
#include "core/keyword_fields.h"
#include "core/scene_x.h"
#include "document/preferences.h"
#include "document/scene_manager.h"
#include "toolkit/graphics/vq_thumbnail_keywords.h"

namespace {

using State = Orvik3DPanelUIState;

constexpr const char* kCameraKeywords[State::kCameraSlotCount] = {
    "OneCamera",   "TwoVertCamera1", "TwoVertCamera2", "TwoHorizCamera1", "TwoHorizCamera2",
    "FourCamera1", "FourCamera2",    "FourCamera3",    "FourCamera4"};

// The preferences file keeps the panel's settings but not the picture of one project.
bool writesBackgroundImage(const State&) {
    OrvikSceneManager* scenes = sceneManagerServices().sceneManager();
    SceneX* document = scenes ? scenes->getDocumentScene() : nullptr;
    return !(document && document->isWritingPrefs());
}

// A tool keyword; a word that names no tool reads as Tumble.
template <int State::*Field>
void registerToolField(State* state, const char* keyword) {
    registerCommand(
        state, keyword,
        +[](CommandIO& io, State& s) {
            char word[kMaxFieldText + 1];
            if (io.readToken(word, sizeof word) < 0) return -1;
            s.*Field = ToolNameToId(word);
            return 0;
        },
        +[](CommandIO& io, State& s, const char* kw) {
            return writeField(io, kw, ToolIdToName(s.*Field));
        });
}

template <int Slot>
void registerCameraSlot(State* state) {
    registerCommand(
        state, kCameraKeywords[Slot],
        +[](CommandIO& io, State& s) { return readField(io, s.cameras[Slot]); },
        +[](CommandIO& io, State& s, const char* kw) { return writeField(io, kw, s.cameras[Slot]); });
}

template <int... Slots>
void registerCameraSlots(State* state, std::integer_sequence<int, Slots...>) {
    (registerCameraSlot<Slots>(state), ...);
}

// A new size always drops the picture held, even when the line then cannot be read.
int readThumbnailSizeLine(CommandIO& io, State& s) {
    s.thumbnail.reset();
    return readThumbnailSize(io, s.thumbnail);
}

// The binary form unless the text form is asked for, by the stream or by the SaveMode setting.
int writeThumbnail(CommandIO& io, State& s, const char*) {
    if (!s.thumbnail || !writesBackgroundImage(s)) return 0;
    const bool asText = io.thumbnailsAsText() || sceneManagerServices().preferences().saveMode;
    return s.thumbnail->writeThumbnail(io, !asText);
}

// At least one view.
int readViewsActive(CommandIO& io, State& s) {
    int value = 0;
    if (io.readOnOff(value) != 0) return -1;
    s.viewsActive = value < 1 ? 1 : value;
    return 0;
}

}  // namespace

State::CameraSlots Orvik3DPanelUIState::defaultCameras() {
    return {AString("dflt_cam"),  AString("dflt_cam"), AString("|CamTop"),
            AString("|CamTop"),   AString("dflt_cam"), AString("|CamTop"),
            AString("dflt_cam"),  AString("|CamFront"), AString("|CamRight")};
}

int Orvik3DPanelUIState::slotOfView(int layout, int view) {
    if (view < 1) return -1;
    switch (layout) {
        case kOneView:
            return view == 1 ? kOneCamera : -1;
        case kTwoVertical:
            return view <= 2 ? kTwoVertCamera1 + view - 1 : -1;
        case kTwoHorizontal:
            return view <= 2 ? kTwoHorizCamera1 + view - 1 : -1;
        case kFourViews:
            return view <= 4 ? kFourCamera1 + view - 1 : -1;
        default:
            return -1;
    }
}

Orvik3DPanelUIState::Orvik3DPanelUIState() {
    registerOncePerClass(this, &Orvik3DPanelUIState::registerCommands);
}

Orvik3DPanelUIState::~Orvik3DPanelUIState() = default;

CommandTable* Orvik3DPanelUIState::getCommandTable() {
    return classCommandTable<Orvik3DPanelUIState>();
}

int Orvik3DPanelUIState::writeCommands(CommandIO& io) {
    return writeFields(io, *this);
}

// Registered in the written order; the reader takes the lines in any order.
void Orvik3DPanelUIState::registerCommands() {
    registerToolField<&State::mode>(this, "Mode");
    registerToolField<&State::tool>(this, "Tool");
    registerToolField<&State::subTool>(this, "SubTool");
    registerField<&State::viewQuality>(this, "ViewQuality");
    registerField<&State::backgroundColor>(this, "BackgroundColor");
    registerField<&State::backgroundOpacity>(this, "BackgroundOpacity");
    registerField<&State::backgroundImage>(this, "BackgroundImage", {}, &writesBackgroundImage);
    registerCommand(this, "ThumbnailSize", &readThumbnailSizeLine, &writeThumbnail);
    registerCommand(this, "JPEGThumbnail", +[](CommandIO& io, State& s) {
        return readThumbnailData(io, s.thumbnail, false);
    });
    registerCommand(this, "JPEGBinaryThumbnail", +[](CommandIO& io, State& s) {
        return readThumbnailData(io, s.thumbnail, true);
    });
    registerFlag<&State::backgroundImageOn>(this, "BackgroundImageOn");
    registerFlag<&State::backgroundImageLocked>(this, "BackgroundImageLocked");
    registerFlag<&State::objectAxisMode>(this, "ObjectAxisMode");
    registerFlag<&State::simulationOn>(this, "SimulationOn");
    registerCommand(this, "ViewsActive", &readViewsActive,
                    +[](CommandIO& io, State& s, const char* kw) {
                        return writeField(io, kw, s.viewsActive);
                    });
    registerField<&State::viewsHorizPercent>(this, "ViewsHorizPercent");
    registerField<&State::viewsVertPercent>(this, "ViewsVertPercent");
    registerCameraSlots(this, std::make_integer_sequence<int, kCameraSlotCount>{});
    registerFlag<&State::showFloor>(this, "ShowFloor");
    registerFlag<&State::alphaCheckers>(this, "AlphaCheckers");
    registerFlag<&State::gridActionSafe>(this, "GridActionSafe");
    registerFlag<&State::gridTitleSafe>(this, "GridTitleSafe");
    registerFlag<&State::gridLowerThird>(this, "GridLowerThird");
    registerFlag<&State::gridUpperThird>(this, "GridUpperThird");
    registerFlag<&State::grid12Field>(this, "Grid12Field");
    registerFlag<&State::grid4x3Inside16x9>(this, "Grid4x3Inside16x9");
    registerCommand(this, "end", &readBlockEnd);
}
