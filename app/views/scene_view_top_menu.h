#pragma once
// OrvikSceneViewTopMenu: the bar across the top of a scene view in a split view holder, with three
// pop-up menus that act on the camera the view looks through: the camera menu switches the view
// to one of the nine standard cameras, the lens menu puts that camera on a lens preset or a typed
// focal length, and the view menu snaps it to a standard or saved view, fits it, saves it as a new
// view or sets the picture behind it. The fixed cameras (Front to Bottom) have no lens or view
// choice: both menus hide while the view looks through one.
//
// Every choice is a command of the program's registry (view.camera.*, view.lens.*,
// view.standard.*, ...; app/command_lists/camera_bar_commands.cpp) run with the bar's view as the
// focus, in the context of the panel the bar is in; only a saved view, whose items come and go
// with the camera manager's list, is applied by name here. Without a context the menus show but
// choose nothing. UI thread only.

#include <memory>

#include "core/a_string.h"
#include "toolkit/controls/vq_control.h"

class OrvikSceneView;
class vqMenu;

class OrvikSceneViewTopMenu : public vqControl {
  public:
    static constexpr int kHeight = 27;
    // The menus' ids; their places do not follow the bar's width.
    static constexpr int kCameraMenuId = 1, kLensMenuId = 2, kViewMenuId = 3;
    // The lens menu's values: the seven presets from kFirstLensValue (preset 0, Orthographic),
    // then the typed focal length.
    static constexpr int kFirstLensValue = 10503, kOtherLensValue = 10510;
    // The bar's own view-menu items after the camera manager's.
    static constexpr int kBackgroundImageValue = 10540, kNoBackgroundImageValue = 10541;

    // A visible child of parent over the view (not owned), made at once, working on the named
    // camera.
    OrvikSceneViewTopMenu(const vqRect& rect, vqWindow* parent, const char* cameraName,
                          OrvikSceneView& view);
    ~OrvikSceneViewTopMenu() override;

    void getTypeName(char* out) const override;
    bool draw(vqEvent& event) override;
    bool onControlChange(vqControl& control, const vqControlChange& change) override;

    // Replaces the camera name and fills the view menu again (the saved views may have changed
    // since it was filled).
    void setCameraName(const char* name);
    const AString& getCameraName() const { return cameraName_; }
    // The bar follows the view onto standard camera 1..9 (the view calls it after switching);
    // other numbers keep the camera and only show its lens again.
    void selectCamera(int which);
    bool hasCameraMenu() const { return cameraMenu_ != nullptr; }
    // Runs the choice of a menu as the user's pick of that item does; false for a value the menu
    // does not act on (negative values, a sub-menu entry) or another id.
    bool choose(int menuId, int value);

    // The command a menu's value runs; null for values of no command (saved views, others).
    static const char* commandForChoice(int menuId, int value);

    vqMenu& cameraMenu() const { return *cameraMenu_; }
    vqMenu& lensMenu() const { return *lensMenu_; }
    vqMenu& viewMenu() const { return *viewMenu_; }

  private:
    // The lens menu shows a camera's lens-type text: a preset number ("0" to "6") selects and
    // names its item, "#<mm>" titles the menu with the focal length.
    void showLens(const char* lensType);
    void showCurrentLens();
    void fillViewMenu();
    bool runCommand(const char* id);

    AString cameraName_;
    OrvikSceneView& view_;
    std::unique_ptr<vqMenu> cameraMenu_, lensMenu_, viewMenu_;
};
