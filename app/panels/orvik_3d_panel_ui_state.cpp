#include "app/panels/orvik_3d_panel_ui_state.h"

#include "app/panels/panel_ui_state_keywords.h"
#include "core/class_registration.h"
#include "core/command_io.h"
#include "core/keyword_fields.h"

namespace {

using State = Orvik3DPanelUIState;

constexpr const char* kCameraKeywords[State::kCameraSlotCount] = {
    "OneCamera",   "TwoVertCamera1", "TwoVertCamera2", "TwoHorizCamera1", "TwoHorizCamera2",
    "FourCamera1", "FourCamera2",    "FourCamera3",    "FourCamera4"};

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
    // The preferences file keeps the panel's settings but not the picture of one project.
    registerField<&State::backgroundImage>(this, "BackgroundImage", {},
                                           &writesProjectBackgroundOf<State>);
    registerBackgroundThumbnail<&State::thumbnail>(this);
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
