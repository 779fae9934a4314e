// The Animation Controls panel's life, its command routing and its refresh entry. The controls
// themselves are made by the frame and the pages (anim_control_frame.cpp, anim_pose_pages.cpp);
// what each command does is the handlers' (the other orvik_anim_control_panel_*.cpp files).

#include "app/anim_controls/orvik_anim_control_panel.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "app/anim_controls/anim_segment_times.h"
#include "app/anim_controls/orvik_anim_controls.h"
#include "document/scene_manager.h"
#include "platform/ui/input.h"
#include "platform/ui/key.h"
#include "toolkit/controls/vq_checkbox.h"
#include "toolkit/controls/vq_control.h"
#include "toolkit/window/vq_event.h"

const char* const OrvikAnimControlPanel::kTitle =
    "This panel contains all of the controls for\rposing and moving objects, and warping\robjects.";
const char* const OrvikAnimControlPanel::kDescription =
    "Setting Camera poses must be done in the\r3D preview window.\r\rObjects can be posed by "
    "dragging them in\rthe 3D preview window, but that's called\rtweaking and we recommend "
    "against that.";

namespace {

// A closed range of command ids.
struct AnimIdRange {
    int first;
    int last;
};

// The ids each handler takes. Every id is in at most one list.
constexpr AnimIdRange kModeAndTimeIds[] = {{1, 2}, {10069, 10069}, {10071, 10071}};
constexpr AnimIdRange kPoseIds[] = {
    {10073, 10074}, {10076, 10076}, {10078, 10078}, {10092, 10092}, {10190, 10194}, {10196, 10196},
    {10204, 10204}, {10208, 10210}, {10236, 10241}, {10256, 10259}, {10261, 10267}, {10269, 10269},
    {10275, 10276}, {10278, 10281}, {10295, 10304}, {10309, 10320}, {10330, 10331}, {10348, 10366}};
constexpr AnimIdRange kTransitionIds[] = {
    {10075, 10075}, {10077, 10077}, {10107, 10109}, {10124, 10125}, {10128, 10128}, {10131, 10131},
    {10133, 10134}, {10136, 10143}, {10145, 10148}, {10151, 10151}, {10154, 10155}, {10165, 10171},
    {10182, 10182}, {10184, 10184}, {10189, 10189}, {10321, 10322}, {10332, 10333}};
constexpr AnimIdRange kEasyControlIds[] = {
    {10110, 10110}, {10126, 10126}, {10129, 10129}, {10132, 10132}, {10135, 10135},
    {10144, 10144}, {10149, 10149}, {10195, 10195}, {10197, 10197}, {10260, 10260},
    {10268, 10268}, {10270, 10274}, {10277, 10277}, {10343, 10347}};
constexpr AnimIdRange kCameraTransitionIds[] = {
    {10127, 10127}, {10130, 10130}, {10150, 10150}, {10152, 10152}};

template <std::size_t N>
bool idInRanges(int id, const AnimIdRange (&ranges)[N]) {
    return std::any_of(std::begin(ranges), std::end(ranges),
                       [id](const AnimIdRange& r) { return id >= r.first && id <= r.last; });
}

}  // namespace

OrvikAnimControlPanel::OrvikAnimControlPanel(const vqRect& rect, vqWindow* parent,
                                             OrvikSceneManager& scenes, OrvikTrackManager* tracks)
    : vqPanelChild(rect, parent, kWindowName, vqWindowOptions{.visible = false}),
      scenes_(scenes),
      tracks_(tracks) {
    create();
    setTitle(kTitle);
    setDescription(kDescription);
    // The frame first: the pages go into its groups.
    frame_.build(*this);
    objectPose_.build(*this);
    warpPose_.build(*this);
    cameraPose_.build(*this);
    objectTransition_.build(*this);
    cameraTransition_.build(*this);
    fillPresetMenus();
    showControlSetInBoxes();
    if (frame_.advancedPane) frame_.advancedPane->show();
    layOutSegmentPanes();
}

OrvikAnimControlPanel::~OrvikAnimControlPanel() {
    // The controls go before the groups that hold them: the reverse of the order of making.
    while (!ownedWindows_.empty())
        ownedWindows_.pop_back();
}

void OrvikAnimControlPanel::getTypeName(char* out) const {
    std::strcpy(out, "OrvikAnimControlPanel");
}

AnimCommandHandler OrvikAnimControlPanel::handlerFor(int id) {
    if (idInRanges(id, kModeAndTimeIds)) return AnimCommandHandler::modeAndTime;
    if (idInRanges(id, kPoseIds)) return AnimCommandHandler::pose;
    if (idInRanges(id, kTransitionIds)) return AnimCommandHandler::transition;
    if (idInRanges(id, kEasyControlIds)) return AnimCommandHandler::easyControl;
    if (idInRanges(id, kCameraTransitionIds)) return AnimCommandHandler::cameraTransition;
    return AnimCommandHandler::parent;
}

bool OrvikAnimControlPanel::onCommand(vqEvent& event) {
    if (event.type != kEventCommand) return vqPanelChild::onCommand(event);
    vqControlChange sent;
    sent.value = event.commandValue();
    sent.id = event.id;
    return takeChange(sent, event.shiftDown);
}

bool OrvikAnimControlPanel::takeChange(const vqControlChange& change, bool shiftDown) {
    const std::optional<int> value = commandValueOf(change);
    if (!value) return false;
    AnimCommandHandler handler = handlerFor(change.id);
    if (handler == AnimCommandHandler::parent && !getParent()) handler = AnimCommandHandler::dropped;
    // Recorded before the handler runs: a handler may route further changes (the camera page's
    // sliders go on under their object page twin's id), which then follow in the log.
    commandLog_.record({change.id, *value, opensEdit(change), handler});
    switch (handler) {
        case AnimCommandHandler::modeAndTime:
            return onModeAndTimeCommand(change);
        case AnimCommandHandler::pose:
            return onPoseCommand(change, shiftDown);
        case AnimCommandHandler::transition:
            return onTransitionCommand(change, shiftDown);
        case AnimCommandHandler::easyControl:
            return onEasyControlCommand(change);
        case AnimCommandHandler::cameraTransition:
            return onCameraTransitionCommand(change, shiftDown);
        case AnimCommandHandler::parent:
            getParent()->sendCommand(change.id, *value);
            return false;
        case AnimCommandHandler::dropped:
            return false;
    }
    return false;
}

std::optional<int> OrvikAnimControlPanel::commandValueOf(const vqControlChange& change) {
    if (const vqClick* click = change.get<vqClick>())
        return click->count == 1 ? std::optional<int>(0) : std::nullopt;
    if (change.holds<vqHover>() || change.holds<vqTabOut>()) return std::nullopt;
    // A check box's command carries 0: its handler reads the box.
    if (change.holds<bool>()) return 0;
    if (const int* number = change.get<int>()) return *number;
    if (const double* number = change.get<double>()) {
        // The handlers read a slider's exact value from the control; the command carries it
        // rounded, clamped to what an int holds.
        if (!std::isfinite(*number)) return 0;
        return int(std::lround(std::clamp(*number, -2.0e9, 2.0e9)));
    }
    if (const vqMenuChoice* choice = change.get<vqMenuChoice>()) return choice->value;
    // A pair, a triple, a text: the handler reads the control.
    return 0;
}

bool OrvikAnimControlPanel::opensEdit(const vqControlChange& change) {
    return change.phase == vqChangePhase::begins ||
           (change.phase == vqChangePhase::single && !change.holds<vqMenuChoice>() &&
            !change.holds<vqClick>() && !change.holds<int>());
}

bool OrvikAnimControlPanel::onControlChange(vqControl& control, const vqControlChange& change) {
    if (vqPanelChild::onControlChange(control, change)) return true;
    const bool shift = platform::isKeyDown(platform::Key::Shift);
    if (isForwardBackwardDoubleClick(change)) {
        vqControlChange backwards = change;
        backwards.value = 1;
        takeChange(backwards, shift);
        return true;
    }
    if (!commandValueOf(change)) return false;
    takeChange(change, shift);
    return true;
}

bool OrvikAnimControlPanel::onResize(vqEvent&) {
    layOutSegmentPanes();
    return false;
}

void OrvikAnimControlPanel::initialize() {}

bool OrvikAnimControlPanel::isAdvancedSet() const {
    return scenes_.getAdvancedAnimControls();
}

void OrvikAnimControlPanel::showControlSetInBoxes() {
    const bool advanced = isAdvancedSet();
    if (auto* easy = findControlAs<vqCheckbox>(kEasyBoxId))
        advanced ? easy->uncheck() : easy->check();
    if (auto* full = findControlAs<vqCheckbox>(kAdvancedBoxId))
        advanced ? full->check() : full->uncheck();
}

void OrvikAnimControlPanel::refreshContents(int) {
    showControlSetInBoxes();
    fillParentMenus();
    showSegmentTimes();
    refreshFromSelection(-1);
    relayoutHolder();
}

bool OrvikAnimControlPanel::onModeAndTimeCommand(const vqControlChange& change) {
    if (change.id == kEasyBoxId || change.id == kAdvancedBoxId) {
        scenes_.setAdvancedAnimControls(change.id == kAdvancedBoxId);
        showControlSetInBoxes();
        refreshFromSelection(-1);
        relayoutHolder();
        return false;
    }
    // A typed Start or End: the field's commit is its change.
    if (tracks_) animsegmenttimes::applyTypedFrame(*this, *tracks_, change.id);
    return false;
}

vqWindow* OrvikAnimControlPanel::findControl(int id) const {
    for (const std::unique_ptr<vqWindow>& window : ownedWindows_)
        if (window->getId() == id) return window.get();
    return nullptr;
}
