// The Forces panel: its controls at their fixed places, the forces manager's values shown in them,
// and each change written back, after which every flag of the document simulates again.

#include "app/panels/orvik_forces_panel.h"

#include <cmath>

#include "animation/anim_globals.h"
#include "app/panes/orvik_direction_ball.h"
#include "core/scene_x.h"
#include "document/scene_manager.h"
#include "managers/orvik_forces_manager.h"
#include "objects/flags/flag_cluster.h"
#include "platform/clock.h"
#include "toolkit/controls/vq_caption.h"
#include "toolkit/controls/vq_control_change.h"
#include "toolkit/controls/vq_fill.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/controls/vq_slider.h"
#include "toolkit/window/vq_event.h"

namespace {

// The notice a control sends before a change begins; the forces have no undo to record.
constexpr int kChangeStartsNotice = -12345;
// The menus' values and sliders' widths share one column.
constexpr int kColumnX = 27, kColumnWidth = 135;
// One decimal, trailing zeros dropped: 9.8, 11.
constexpr int kGeneralNumberFormat = 1;
// A typed wind speed may go well past the track's end.
constexpr double kWindSpeedHardMaximum = 253;

constexpr OrvikForcesPanel::DirectionPreset kDirectionPresets[] = {
    {OrvikForcesPanel::kLeft, 5, 95, 85, 5},      {OrvikForcesPanel::kRight, 5, 265, -85, 5},
    {OrvikForcesPanel::kForward, 5, 5, 175, 5},   {OrvikForcesPanel::kBack, 5, 185, -5, 5},
    {OrvikForcesPanel::kUp, 90, 185, -5, 90},     {OrvikForcesPanel::kDown, -90, 185, -5, -90},
};

constexpr const char* kDirectionLabels[] = {"Left", "Right", "Forward", "Back", "Up", "Down"};

vqRect forcesPlace(int x, int y, int width, int height) {
    return vqRect(x, y, x + width, y + height);
}

vqWindowOptions forcesPanelOptions() {
    vqWindowOptions options;
    options.visible = false;
    return options;
}

// The groups' boxes behind the controls: RGB(102, 102, 102).
vqColor forcesGroupColor() {
    return vqColor(102 * 257, 102 * 257, 102 * 257, vqColor::kRGB);
}

std::unique_ptr<vqCaption> forcesCaption(vqWindow* parent, int y, const char* text) {
    return std::make_unique<vqCaption>(forcesPlace(5, y, 100, 15), parent,
                                       vqCaptionOptions{.text = text});
}

std::unique_ptr<vqFill> forcesGroup(vqWindow* parent, int y, int height) {
    return std::make_unique<vqFill>(forcesPlace(15, y, 160, height), parent,
                                    vqFillOptions{.color = forcesGroupColor()});
}

std::unique_ptr<vqSlider> forcesSlider(vqWindow* parent, int id, const char* label, int y,
                                       double minimum, double maximum, double value) {
    return std::make_unique<vqSlider>(forcesPlace(kColumnX, y, kColumnWidth, 28), parent, id,
                                      vqSliderOptions{.label = label,
                                                      .minimum = minimum,
                                                      .maximum = maximum,
                                                      .value = value,
                                                      .decimals = kGeneralNumberFormat,
                                                      .labelStyle = 1,
                                                      .withFields = true});
}

bool isForcesSlider(int id) {
    return id == OrvikForcesPanel::kWindSpeedId || id == OrvikForcesPanel::kWindDirAngleId ||
           id == OrvikForcesPanel::kWindDirElevationId || id == OrvikForcesPanel::kGravityId;
}

}  // namespace

const OrvikForcesPanel::DirectionPreset* OrvikForcesPanel::directionPreset(int item) {
    for (const DirectionPreset& preset : kDirectionPresets)
        if (preset.item == item) return &preset;
    return nullptr;
}

double OrvikForcesPanel::windAngleOfBallTurn(double second) {
    double angle = 180.0 - second;
    // A turn that is no number would never come into range.
    if (!std::isfinite(angle)) return 0.0;
    // Whole turns off until the angle is at most 180, or added until it is at least -180: both
    // ends stay as they are.
    if (angle > 180.0) angle -= 360.0 * std::ceil((angle - 180.0) / 360.0);
    if (angle < -180.0) angle += 360.0 * std::ceil((-180.0 - angle) / 360.0);
    return angle;
}

OrvikForcesPanel::OrvikForcesPanel(const vqRect& rect, vqWindow* parent,
                                   OrvikForcesManager& forces, OrvikSceneManager& scenes)
    : vqPanelChild(rect, parent, "OrvikForcesPanel", forcesPanelOptions()),
      forces_(forces),
      scenes_(scenes) {
    create();
    setTitle("Forces");
    createControls();
    updateFromForces();
}

OrvikForcesPanel::~OrvikForcesPanel() {
    hide();
}

void OrvikForcesPanel::createControls() {
    windSpeedCaption_ = forcesCaption(this, 5, "Wind Speed");
    windSpeedMenu_ = std::make_unique<vqMenu>(forcesPlace(kColumnX, 30, kColumnWidth, 16), this,
                                              kWindSpeedMenuId);
    windSpeedMenu_->addItem(OrvikForcesManager::presetLabel(OrvikForcesManager::kConstantWindPreset),
                            OrvikForcesManager::kConstantWindPreset);
    windSpeedMenu_->addSeparator();
    for (int preset = OrvikForcesManager::kFirstGustPreset;
         preset <= OrvikForcesManager::kLastGustPreset; ++preset)
        windSpeedMenu_->addItem(OrvikForcesManager::presetLabel(preset), preset);
    windSpeed_ = forcesSlider(this, kWindSpeedId, "Wind Speed", 55, 0, 20, 11);
    windSpeed_->setHardMaximum(kWindSpeedHardMaximum);
    windSpeedGroup_ = forcesGroup(this, 20, 70);

    windDirectionCaption_ = forcesCaption(this, 100, "Wind Direction");
    windDirectionMenu_ = std::make_unique<vqMenu>(forcesPlace(kColumnX, 125, kColumnWidth, 16),
                                                  this, kWindDirectionMenuId);
    for (int item = kLeft; item <= kDown; ++item)
        windDirectionMenu_->addItem(kDirectionLabels[item - kLeft], item);
    ball_ = std::make_unique<OrvikDirectionBall>(
        forcesPlace(70, 145, OrvikDirectionBall::kSize, OrvikDirectionBall::kSize), this,
        kDirectionBallId, vqDirectionOptions{.label = "", .h = 0, .v = 0, .sphere = true});
    windDirAngle_ = forcesSlider(this, kWindDirAngleId, "Wind Dir Angle", 205, -180, 180, 0);
    windDirElevation_ =
        forcesSlider(this, kWindDirElevationId, "Wind Dir Elevation", 240, -90, 90, 0);
    windDirectionGroup_ = forcesGroup(this, 115, 165);

    gravityCaption_ = forcesCaption(this, 285, "Gravity");
    gravity_ = forcesSlider(this, kGravityId, "Gravity", 310, 0, 15, 9.8);
    gravityGroup_ = forcesGroup(this, 300, 50);

    // Tab goes through the sliders' fields top to bottom.
    for (vqSlider* slider : {windSpeed_.get(), windDirAngle_.get(), windDirElevation_.get(),
                             gravity_.get()})
        addControl(slider);
}

// ---------------------------------------------------------------------------- showing the forces

void OrvikForcesPanel::updateFromForces() {
    windSpeedMenu_->selectItemById(forces_.CurrentWindSpeedPreset);
    // A gust series drives the wind: the steady speed is kept but cannot be set meanwhile.
    if (forces_.gustFrames.empty()) windSpeed_->enable();
    else windSpeed_->disable();
    windSpeed_->showValue(forces_.windSpeedAtFrame(-1));
    // The direction menu only sets presets: it never shows one as chosen.
    windDirectionMenu_->setTitle("Presets", false, false);
    ball_->setAngles(forces_.WindDirElevation, 180.0 - forces_.WindDirAngle);
    windDirAngle_->showValue(-forces_.WindDirAngle);
    windDirElevation_->showValue(forces_.WindDirElevation);
    gravity_->showValue(forces_.Gravity);
}

// ---------------------------------------------------------------------------- edits

bool OrvikForcesPanel::onControlChange(vqControl& control, const vqControlChange& change) {
    if (vqPanelChild::onControlChange(control, change)) return true;
    const int id = change.id;
    if (const vqMenuChoice* choice = change.get<vqMenuChoice>()) {
        takeEdit(id, choice->value);
        return true;
    }
    if (isForcesSlider(id)) {
        const double* value = change.get<double>();
        if (!value || change.phase == vqChangePhase::begins) return true;
        // A field's text read as no number: the slider shows the setting again.
        if (!std::isfinite(*value)) {
            updateFromForces();
            return true;
        }
        takeEdit(id, 0);
        return true;
    }
    if (id == kDirectionBallId && change.holds<Vector2>()) {
        if (change.phase != vqChangePhase::begins) takeEdit(id, 0);
        return true;
    }
    return false;
}

bool OrvikForcesPanel::onCommand(vqEvent& event) {
    if (vqPanelChild::onCommand(event)) return true;
    if (event.type != kEventCommand) return true;
    const int value = event.commandValue();
    if (value == kChangeStartsNotice) return true;
    takeEdit(event.id, value == kEventNoValue ? 0 : value);
    return true;
}

void OrvikForcesPanel::takeEdit(int id, int value) {
    switch (id) {
        case kWindSpeedMenuId:
            chooseWindSpeedPreset(value);
            break;
        case kWindSpeedId:
            forces_.WindSpeed = windSpeed_->getValue();
            break;
        case kWindDirectionMenuId:
            chooseWindDirection(value);
            break;
        case kDirectionBallId:
            takeBallDirection();
            break;
        case kWindDirAngleId:
        case kWindDirElevationId:
            takeDirectionSliders(id);
            break;
        case kGravityId:
            forces_.Gravity = gravity_->getValue();
            break;
        default:
            return;
    }
    afterForcesChange();
}

void OrvikForcesPanel::chooseWindSpeedPreset(int preset) {
    // Each choice is a fresh series of gusts, even of the preset already chosen.
    forces_.WindGeneratorSeed = platform::tickCount();
    int frameEnd = 0;
    double framesPerSecond = AnimGlobals::kDefaultFramesPerSecond;
    if (SceneX* scene = scenes_.getDocumentScene()) {
        if (auto* globals = dynamic_cast<AnimGlobals*>(scene->getAnimGlobals())) {
            frameEnd = globals->getFrameEnd();
            framesPerSecond = globals->getFramesPerSecond();
        }
    }
    forces_.regenerateGusts(preset, frameEnd, framesPerSecond);
}

void OrvikForcesPanel::chooseWindDirection(int item) {
    const DirectionPreset* preset = directionPreset(item);
    if (!preset) return;
    ball_->setAngles(preset->ballFirst, preset->ballSecond);
    takeBallDirection();
}

void OrvikForcesPanel::takeBallDirection() {
    double first = 0, second = 0;
    ball_->getAngles(&first, &second);
    const double angle = windAngleOfBallTurn(second);
    forces_.WindDirAngle = angle;
    forces_.WindDirElevation = first;
}

void OrvikForcesPanel::takeDirectionSliders(int id) {
    const double angle = windDirAngle_->getValue();
    const double elevation = windDirElevation_->getValue();
    if (id == kWindDirAngleId) forces_.WindDirAngle = -angle;
    else forces_.WindDirElevation = elevation;
}

void OrvikForcesPanel::afterForcesChange() {
    // The flags announce their change themselves, which the views redraw for.
    if (SceneX* scene = scenes_.getDocumentScene()) invalidateClusterSimulations(*scene);
    updateFromForces();
}
