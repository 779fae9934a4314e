#pragma once
// OrvikForcesPanel: the Forces panel (panel id 13), where the user sets the wind and the gravity
// the flags are simulated under. It keeps no settings of its own: every value lives in the forces
// manager, which the project file saves; the panel shows those values, writes each change into
// them at once and marks every flag of the document for a new simulation, so that the views show
// the cloth under the new forces. These settings have no undo.
//
// The wind direction is shown three ways that must agree: the ball (elevation, then its turn,
// which is 180 - WindDirAngle), the "Wind Dir Angle" slider (-WindDirAngle) and the "Wind Dir
// Elevation" slider (WindDirElevation). The direction menu only sets a preset direction and keeps
// showing its title. The layout is fixed. UI thread only.

#include <memory>

#include "app/panels/vq_panel_child.h"
#include "managers/manager_services.h"

class OrvikDirectionBall;
class OrvikForcesManager;
class OrvikSceneManager;
class vqCaption;
class vqFill;
class vqMenu;
class vqSlider;

class OrvikForcesPanel : public vqPanelChild {
  public:
    static constexpr int kPanelId = int(PanelId::forces);
    static constexpr int kWidth = 180, kHeight = 360;
    // The control ids.
    static constexpr int kWindSpeedMenuId = 1, kWindSpeedId = 2, kWindDirectionMenuId = 3,
                         kDirectionBallId = 4, kWindDirAngleId = 5, kWindDirElevationId = 6,
                         kGravityId = 7;
    // The direction menu's items, by value.
    enum WindDirection : int { kLeft = 1, kRight, kForward, kBack, kUp, kDown };

    // What a preset direction sets: the ball's angles and the manager's.
    struct DirectionPreset {
        int item;
        double ballFirst, ballSecond;
        double windDirAngle, windDirElevation;
    };
    // The preset of a direction menu item; null for any other value.
    static const DirectionPreset* directionPreset(int item);
    // WindDirAngle for the ball's second angle: 180 - second, brought into -180 ... 180.
    static double windAngleOfBallTurn(double second);

    // A hidden child of parent with its 13 controls, showing the forces. The scene manager's
    // document is the scene whose flags re-simulate and whose frame range and rate a gust preset
    // is generated over.
    OrvikForcesPanel(const vqRect& rect, vqWindow* parent, OrvikForcesManager& forces,
                     OrvikSceneManager& scenes);
    ~OrvikForcesPanel() override;

    // ---------------------------------------------------------------- life cycle
    void updatePanel() override { resetForNewScene(); }
    void refreshPanel() override { refresh(0); }
    // After a project load: the loaded forces shown.
    void resetForNewScene() { refresh(0); }
    // Every mode shows the manager's values again.
    void refresh(int /*mode*/) { updateFromForces(); }
    void updateFromForces();

    // ---------------------------------------------------------------- edits
    // A control's change written into the manager (a slider's press only announces a drag and
    // changes nothing; a field's text that is no number shows the setting again).
    bool onControlChange(vqControl& control, const vqControlChange& change) override;
    // The same edits sent by id: a menu's item value, or for the ball and the sliders the value
    // 0 to take what the control shows. The start-of-change notice (-12345) is ignored. True.
    bool onCommand(vqEvent& event) override;
    // The layout is fixed.
    bool onResize(vqEvent&) override { return true; }

    // ---------------------------------------------------------------- the controls
    vqMenu* getWindSpeedMenu() const { return windSpeedMenu_.get(); }
    vqSlider* getWindSpeedSlider() const { return windSpeed_.get(); }
    vqMenu* getWindDirectionMenu() const { return windDirectionMenu_.get(); }
    OrvikDirectionBall* getDirectionBall() const { return ball_.get(); }
    vqSlider* getWindDirAngleSlider() const { return windDirAngle_.get(); }
    vqSlider* getWindDirElevationSlider() const { return windDirElevation_.get(); }
    vqSlider* getGravitySlider() const { return gravity_.get(); }

  private:
    void createControls();
    // The edit of the control id; value is a menu's chosen item.
    void takeEdit(int id, int value);
    void chooseWindSpeedPreset(int preset);
    void chooseWindDirection(int item);
    void takeBallDirection();
    void takeDirectionSliders(int id);
    // Every flag of the document marked to simulate again, and the panel shown again.
    void afterForcesChange();

    OrvikForcesManager& forces_;
    OrvikSceneManager& scenes_;

    std::unique_ptr<vqCaption> windSpeedCaption_, windDirectionCaption_, gravityCaption_;
    std::unique_ptr<vqMenu> windSpeedMenu_, windDirectionMenu_;
    std::unique_ptr<vqSlider> windSpeed_, windDirAngle_, windDirElevation_, gravity_;
    std::unique_ptr<OrvikDirectionBall> ball_;
    std::unique_ptr<vqFill> windSpeedGroup_, windDirectionGroup_, gravityGroup_;
};
