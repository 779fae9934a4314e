#include "app/panels/orvik_anim_timeline_panel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "animation/anim_globals.h"
#include "animation/current_scene_animation.h"
#include "app/commands/keymap.h"
#include "app/layers/orvik_layer_list.h"
#include "app/panels/timeline_panel_playback.h"
#include "app/panels/timeline_preset_kind.h"
#include "app/timeline/timeline_multi_track.h"
#include "platform/ui/key.h"
#include "toolkit/controls/vq_button.h"
#include "toolkit/controls/vq_caption.h"
#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/controls/vq_picture_button.h"
#include "toolkit/controls/vq_timeline.h"
#include "toolkit/window/vq_event.h"
#include "toolkit/window/vq_window_proc.h"

namespace {

vqWindowOptions timelinePanelOptions() {
    vqWindowOptions options;
    options.visible = false;
    return options;
}

// One transport button: its command, its place in the transport row, its idle pictures (the
// normal and hover picture, then the on and pressed one) and its tooltip.
struct TransportButtonSpec {
    int id;
    int x;
    int idlePicture;
    int onPicture;
    const char* tip;
    const char* help;
};
constexpr int kTransportTop = 37, kTransportWidth = 36, kTransportHeight = 22;
constexpr TransportButtonSpec kTransportButtons[] = {
    {OrvikAnimTimelinePanel::kFirstFrameId, 200, 1029, 1030, "Jump To First Frame", nullptr},
    {OrvikAnimTimelinePanel::kPreviousFrameId, 236, 1039, 1065, "Previous Frame", nullptr},
    {OrvikAnimTimelinePanel::kPlayWorkAreaId, 272, 1040, 1041, "Play Work Area",
     "Use the Green and Red markers on the\rTimeline to set the work area."},
    {OrvikAnimTimelinePanel::kPlayId, 308, 1042, 1031, "Play / Stop",
     "Plays to end of Timeline.\r\rIgnores Green and Red\rworkspace markers."},
    {OrvikAnimTimelinePanel::kNextFrameId, 344, 1032, 1033, "Next Frame", nullptr},
    {OrvikAnimTimelinePanel::kLastFrameId, 380, 1034, 1035, "Jump To Last Frame", nullptr},
    {OrvikAnimTimelinePanel::kLoopId, 429, 1036, 1037, "Loop animation with no pause.", nullptr},
    {OrvikAnimTimelinePanel::kLoopWithPauseId, 465, 1050, 1043,
     "Loop animation. Pause between loops.", nullptr},
};

// The frame-rate menu: the display choice, a separator, then the rates (the second selection
// group, from index 3 on).
struct FrameRateItem {
    const char* text;  // null: the separator
    int value;
};
constexpr FrameRateItem kFrameRateItems[] = {
    {"Show Time Code", OrvikAnimTimelinePanel::kShowTimecodeItem},
    {"Show Frames", OrvikAnimTimelinePanel::kShowFramesItem},
    {nullptr, 0},
    {"15 FPS", OrvikAnimTimelinePanel::kRate15Item},
    {"24 FPS", OrvikAnimTimelinePanel::kRate24Item},
    {"25 FPS", OrvikAnimTimelinePanel::kRate25Item},
    {"29.97 FPS", OrvikAnimTimelinePanel::kRate2997Item},
    {"30 FPS", OrvikAnimTimelinePanel::kRate30Item},
    {"Custom...", OrvikAnimTimelinePanel::kCustomRateItem},
};
constexpr int kFrameRateGroupBoundary = 3;
constexpr int kShowTimecodeIndex = 0, kShowFramesIndex = 1, kRate30Index = 7, kCustomRateIndex = 8;

// The ruler's place inside the timeline area, and the time field's.
constexpr int kRulerLeft = 196, kRulerRightInset = 11, kRulerHeight = 24, kRulerGap = 5;
constexpr int kTimeFieldLeft = 85, kTimeFieldTop = 2, kTimeFieldWidth = 90, kTimeFieldHeight = 22;
// The transport row ends above this; the timeline area starts here.
constexpr int kTimelineAreaTop = 68;
// The smallest timeline area, and the width whose right-hand controls narrower panels keep.
constexpr int kTimelineMinWidth = 350, kPanelMinHeight = 143, kRowMinWidth = 975;

int clampToInt(long long value) {
    return int(std::clamp<long long>(value, std::numeric_limits<int>::min(),
                                     std::numeric_limits<int>::max()));
}

}  // namespace

const char* const OrvikAnimTimelinePanel::kDescription =
    "Double click in the timeline to create Poses.\r\rA Transition is automatically created\r"
    "between two Poses.\r\rOnce a Pose or Transition is created, click\ron the bar in the "
    "timeline, then adjust the\rcontrols in the Animation Controls panel to\rmake your "
    "animation.\r\rClick the TRY button to choose a preset\ranimation at random.";

// ---------------------------------------------------------------------------- construction

OrvikAnimTimelinePanel::OrvikAnimTimelinePanel(vqWindow* parent, OrvikTrackManager* tracks)
    : vqPanelChild(vqRect(0, 0, kRowMinWidth, kPanelMinHeight), parent, "AnimWin",
                   timelinePanelOptions()),
      tracks_(tracks) {
    create();
    setTitle(kTitle);
    setDescription(kDescription);
    createTransport();
    createTimeFields();
    createFrameRateMenu();
    hostTrackNames();
    createSegmentButtons();
    createTrackCommandsMenu();
    createPresetControls();
    layoutControls(true);
    playback_ = std::make_unique<TimelinePanelPlayback>(*this);
    updateFromScene(false);
}

OrvikAnimTimelinePanel::~OrvikAnimTimelinePanel() = default;

void OrvikAnimTimelinePanel::getTypeName(char* out) const {
    std::strcpy(out, "OrvikAnimTimelinePanel");
}

void OrvikAnimTimelinePanel::createTransport() {
    std::unique_ptr<vqPictureButton>* const slots[] = {
        &firstFrameButton_, &previousFrameButton_, &playWorkAreaButton_, &playButton_,
        &nextFrameButton_,  &lastFrameButton_,     &loopButton_,         &loopWithPauseButton_};
    int slot = 0;
    for (const TransportButtonSpec& spec : kTransportButtons) {
        auto button = std::make_unique<vqPictureButton>(
            vqRect(spec.x, kTransportTop, spec.x + kTransportWidth, kTransportTop + kTransportHeight),
            this, spec.id);
        button->setNormalPicture(spec.idlePicture);
        button->setHoverPicture(spec.idlePicture);
        button->setOnPicture(spec.onPicture);
        button->setPressedPicture(spec.onPicture);
        button->setToolTip(spec.tip, true);
        if (spec.help) button->setHelpText(spec.help, true);
        *slots[slot++] = std::move(button);
    }
    loopButton_->setOn();
}

void OrvikAnimTimelinePanel::createTimeFields() {
    vqCaptionOptions caption;
    caption.text = "Start";
    startCaption_ = std::make_unique<vqCaption>(vqRect(0, 0, 28, 15), this, caption);
    caption.text = "Duration";
    durationCaption_ = std::make_unique<vqCaption>(vqRect(0, 0, 50, 15), this, caption);
    startField_ = std::make_unique<vqEditField>(vqRect(0, 0, 70, 17), this, kStartFieldId);
    startField_->setToolTip("Set the start time for\rthe animation timeline.", true);
    durationField_ = std::make_unique<vqEditField>(vqRect(0, 0, 70, 17), this, kDurationFieldId);
    durationField_->setToolTip("Set the duration of the\ranimation timeline.", true);
    // Tab goes from the start to the duration.
    addControl(startField_.get());
    addControl(durationField_.get());

    timeField_ = std::make_unique<vqEditField>(vqRect(0, 0, kTimeFieldWidth, kTimeFieldHeight),
                                               this, kTimeFieldId);
    vqTimelineOptions ruler;
    ruler.label = "Time";
    ruler.endFrame = ruler.workEnd = ruler.visibleEnd = 300;
    ruler_ = std::make_unique<vqTimeline>(vqRect(0, 0, kTimelineMinWidth, kRulerHeight), this,
                                          kRulerId, ruler);
}

void OrvikAnimTimelinePanel::createFrameRateMenu() {
    frameRateMenu_ = std::make_unique<vqMenu>(vqRect(0, 0, 120, 17), this, kFrameRateMenuId);
    for (const FrameRateItem& item : kFrameRateItems) {
        if (item.text) frameRateMenu_->addItem(item.text, item.value);
        else frameRateMenu_->addSeparator();
    }
    frameRateMenu_->setGroupBoundary(kFrameRateGroupBoundary);
    frameRateMenu_->selectIndex(kShowTimecodeIndex);
    frameRateMenu_->selectIndex(kRate30Index);
    frameRateMenu_->setToolTip("Choose the Timebase in Frames Per Second", true);
}

vqPictureButton* OrvikAnimTimelinePanel::getTransportButton(int id) const {
    switch (id) {
        case kFirstFrameId: return firstFrameButton_.get();
        case kPreviousFrameId: return previousFrameButton_.get();
        case kPlayWorkAreaId: return playWorkAreaButton_.get();
        case kPlayId: return playButton_.get();
        case kNextFrameId: return nextFrameButton_.get();
        case kLastFrameId: return lastFrameButton_.get();
        case kLoopId: return loopButton_.get();
        case kLoopWithPauseId: return loopWithPauseButton_.get();
        default: return nullptr;
    }
}

bool OrvikAnimTimelinePanel::isLooping() const {
    return loopButton_->isOn() || loopWithPauseButton_->isOn();
}

// ---------------------------------------------------------------------------- layout

TimelinePanelLayout OrvikAnimTimelinePanel::layoutFor(int width, int height) {
    TimelinePanelLayout layout;
    // The right-hand controls hang from the row's right end, which never comes nearer than a
    // 975-pixel panel's: they would otherwise run over the transport buttons.
    const int row = std::max(width, kRowMinWidth);
    layout.frameRateMenu = {row - 130, 37, 120, 17};
    layout.startCaption = {row - 360, 39, 28, 15};
    layout.startField = {row - 330, 37, 70, 17};
    layout.durationCaption = {row - 253, 39, 50, 15};
    layout.durationField = {row - 209, 37, 70, 17};

    const int areaWidth = std::max(width, kTimelineMinWidth);
    const int areaHeight = std::max(height, kPanelMinHeight) - kTimelineAreaTop;
    layout.timelineArea = {0, kTimelineAreaTop, areaWidth, areaHeight};
    layout.timeField = {kTimeFieldLeft, kTimelineAreaTop + kTimeFieldTop, kTimeFieldWidth,
                        kTimeFieldHeight};
    layout.ruler = {kRulerLeft, kTimelineAreaTop, areaWidth - kRulerLeft - kRulerRightInset,
                    kRulerHeight};
    const int rowsTop = kRulerHeight + kRulerGap;
    layout.rows = {0, kTimelineAreaTop + rowsTop, areaWidth, std::max(0, areaHeight - rowsTop)};
    layout.trackNames = {0, layout.rows.y, kRulerLeft, layout.rows.height};
    layout.contentHeight = kPanelMinHeight;
    return layout;
}

void OrvikAnimTimelinePanel::setRect(const vqRect& rect) {
    vqPanelChild::setRect(rect);
    layoutControls(false);
}


bool OrvikAnimTimelinePanel::onResize(vqEvent&) {
    layoutControls(false);
    return false;
}

int OrvikAnimTimelinePanel::layoutControls(bool) {
    if (getParent()) setContentHeight(kPanelMinHeight, false);
    vqRect client;
    getClientRect(client);
    const TimelinePanelLayout layout = layoutFor(client.width(), client.height());
    const auto place = [](vqWindow* window, const TimelinePanelLayout::Place& at) {
        if (window) window->setRect(vqRect(at.x, at.y, at.x + at.width, at.y + at.height));
    };
    place(frameRateMenu_.get(), layout.frameRateMenu);
    place(startCaption_.get(), layout.startCaption);
    place(startField_.get(), layout.startField);
    place(durationCaption_.get(), layout.durationCaption);
    place(durationField_.get(), layout.durationField);
    place(timeField_.get(), layout.timeField);
    place(ruler_.get(), layout.ruler);
    placeTrackNames(layout);
    if (tracksControl_) {
        place(tracksControl_.get(), layout.rows);
        tracksControl_->layoutControls();
    }
    return 0;
}


// ---------------------------------------------------------------------------- time text

std::string OrvikAnimTimelinePanel::timeText(int frame, bool asFrames) {
    if (asFrames) return std::to_string(frame);
    char text[AnimGlobals::kTimecodeBufferSize];
    formatSceneTimecode(frame, text, true);
    return text;
}

int OrvikAnimTimelinePanel::parseTimeText(const char* text, bool asFrames) {
    if (!text) return 0;
    if (!asFrames) return parseSceneTimecode(text);
    // A number as the field reads it: leading blanks, a sign and digits; anything else ends it.
    return clampToInt(std::strtoll(text, nullptr, 10));
}

// ---------------------------------------------------------------------------- showing the scene

void OrvikAnimTimelinePanel::updateFromScene(bool full) {
    showFrameRate();
    const bool asFrames = getSceneDisplayAsFrames();
    ruler_->setCurrentFrame(int(getSceneCurrentFrame()));
    ruler_->setShowFrameNumbers(asFrames);
    ruler_->setFrameRate(getSceneFramesPerSecond());
    ruler_->setStartFrame(getSceneFrameStart());
    ruler_->setEndFrame(getSceneFrameEnd());
    ruler_->setVisibleStart(getSceneVisibleFrameStart());
    ruler_->setVisibleEnd(getSceneVisibleFrameEnd());
    ruler_->setWorkStart(getSceneWorkFrameStart());
    ruler_->setWorkEnd(getSceneWorkFrameEnd());
    ruler_->redraw();
    showTimeValues();
    if (tracksControl_) tracksControl_->resyncRows(full);
    rebuildTrackCommandsMenu();
    if (full) setTime(int(getSceneCurrentFrame()), false);
}

void OrvikAnimTimelinePanel::showFrameRate() {
    frameRateMenu_->selectIndex(getSceneDisplayAsFrames() ? kShowFramesIndex
                                                          : kShowTimecodeIndex);
    // The rate is stored as a float: 29.97 is recognised within 0.01, the others exactly.
    const double rate = getSceneFramesPerSecond();
    int index = kCustomRateIndex;
    for (int i = kFrameRateGroupBoundary; i < kCustomRateIndex; ++i) {
        const double listed = listedFrameRate(kFrameRateItems[i].value);
        const bool near2997 = listed == 29.97 && std::fabs(rate - listed) < 0.01;
        if (rate == listed || near2997) {
            index = i;
            break;
        }
    }
    frameRateMenu_->selectIndex(index);
    char title[32];
    if (index == kCustomRateIndex) std::snprintf(title, sizeof title, "%.2f FPS", rate);
    else std::snprintf(title, sizeof title, "%s", kFrameRateItems[index].text);
    frameRateMenu_->setTitle(title, true, false);
}

void OrvikAnimTimelinePanel::showTimeValues() {
    const bool asFrames = getSceneDisplayAsFrames();
    const int start = getSceneFrameStart();
    timeField_->setText(timeText(ruler_->getCurrentFrame(), asFrames).c_str());
    startField_->setText(timeText(start, asFrames).c_str());
    durationField_->setText(timeText(getSceneFrameEnd() - start, asFrames).c_str());
    timeField_->redraw();
}

// ---------------------------------------------------------------------------- keys

// The time's keys are the keymap's rows for the timeline (Home, Ctrl with the arrows); the
// rest (the plain arrows, which the selected segment will take once the rows exist) go on to the
// workspace.
bool OrvikAnimTimelinePanel::onKeyDown(vqEvent& event) {
    if (!runBoundKey(commandContext(), KeyContext::timeline, event, this))
        vqPanelChild::onKeyDown(event);
    return false;
}
