#pragma once
// OrvikToolShelf: the strip of picture buttons above a panel's scene views with which the user
// picks the mode (what a drag moves: camera, objects, light) and the tool (how: tumble, roll,
// track, dolly, scale, select, zoom). The shelf owns the tool state those buttons drive
// (ToolShelfState) and shows it: the current mode and tool buttons are on, the ones the state
// disables are greyed. The views attached to the shelf follow its state.
//
// A panel builds its shelf control by control (createToolModeButton, addGap) in the order they
// are laid out, left to right, 24 by 22 pixels each. A click on a button selects its mode or
// tool; a double click on Zoom frames every attached view on what it shows, and one on Pick or
// Arrow selects every object. UI thread only.

#include <span>
#include <vector>

#include "app/views/tool_modes.h"
#include "toolkit/controls/vq_control.h"

class OrvikCameraManager;
class OrvikMultiSceneView;
class OrvikObjectManager;
class OrvikSceneView;
class vqBackgroundChooser;
class vqControl;
class vqPictureButton;

// The shelf's view controls: how its views draw and what their cameras look at.
namespace shelfcontrols {
// Draft shading on and off (a picture button that turns over at each click).
inline constexpr int kDraftShading = 20;
// The background chooser (colour, picture, its opacity and whether it shows): made with its lock
// button by kBackground, without it by kBackgroundWithoutLock; either way the control's id is
// kBackground.
inline constexpr int kBackground = 25, kBackgroundWithoutLock = 26;
// The camera view menus: standard views, fits and saved views (27 with the saved views, 28
// without).
inline constexpr int kSetCameraView = 27, kChangeCameraView = 28;
// The number of views and the canvas split of the panel's split view holder.
inline constexpr int kMultiView = 30, kCanvasSplit = 31;
// Drags move objects along their own axes.
inline constexpr int kObjectAxes = 32;
// The Object List's preview frames what it shows after each change (a check box).
inline constexpr int kAutoFit = 34;
// The camera view menus' items: ten standard views from kFirstStandardView, in the order
// Front, Back, High Right, High Left, Low Right, Low Left, Right, Left, Top, Bottom.
inline constexpr int kFirstStandardView = 10512, kLastStandardView = 10521;
}  // namespace shelfcontrols

class OrvikToolShelf : public vqControl, private ToolShelfListener {
  public:
    // A shelf button's size, and the bottom edge of the button row.
    static constexpr int kButtonWidth = 24, kButtonHeight = 22, kRowBottom = 29;
    // The shelf's height with its one row.
    static constexpr int kHeight = 34;

    // The native window is made at once; the state is Camera, Tumble, ObjectSelect.
    OrvikToolShelf(const vqRect& rect, vqWindow* parent, int id);
    ~OrvikToolShelf() override;

    // The button of a mode or tool id (0 to 19), or the view control of an id of shelfcontrols;
    // other ids (and an id made already) make nothing. False then.
    bool createToolModeButton(int id);
    // Space after the control made last.
    void addGap(int pixels);
    // The buttons of a panel's shelf, left to right; kGap in the list stands for a space of
    // kGapWidth pixels.
    static constexpr int kGap = -1, kGapWidth = 10;
    void createButtons(std::span<const int> layout);
    // A panel with its shelf along the top: the shelf's rectangle, and what is left below it.
    static vqRect rectAtTopOf(const vqRect& client);
    static vqRect areaBelow(const vqRect& client);
    // A view that follows the shelf (not owned; it leaves the shelf itself).
    void addView(OrvikSceneView* view);
    void removeView(OrvikSceneView* view);
    // The objects a double click on Pick or Arrow selects all of (not owned; null: none).
    void setObjectManager(OrvikObjectManager* manager) { objectManager_ = manager; }
    // The holder whose layout the multi-view menus choose (not owned; null: none).
    void setMultiView(OrvikMultiSceneView* holder) { multiView_ = holder; }
    // The stored views of the camera view menus (not owned; null: menus of standard views only).
    void setCameraManager(OrvikCameraManager* manager);
    // Framing after a camera view puts each object's box in its own axes (frameLocal) or flat
    // (frame2D).
    void setFramingOptions(bool frameLocal, bool frame2D) {
        frameLocal_ = frameLocal;
        frame2D_ = frame2D;
    }

    ToolShelfState& state() { return state_; }
    bool selectMode(int mode);
    bool selectTool(int tool);

    // The button of an id, or null.
    vqPictureButton* findButton(int id) const;
    // The view control of an id, or null.
    vqControl* findViewControl(int id) const;
    // The draft shading button's state: on, the views shade (drawing mode 2), off they draw
    // outlines (0). Setting it sets the views' mode as a click does; false without the button.
    bool isDraftShadingOn() const;
    bool setDraftShading(bool on);
    // The background chooser, or null; after a change made to it from outside, applyBackground
    // gives the views its colour as a change of the chooser does.
    vqBackgroundChooser* backgroundChooser() const;
    void applyBackground();
    // A camera view menu's item chosen (value: the item's; negative: none) for every view:
    // a standard view placed and framed on everything (frameAll) or on the selection, a fit, or
    // a stored view on the main camera.
    virtual void handleViewMenuCommand(int value, bool frameAll);
    void setRect(const vqRect& rect) override;
    bool draw(vqEvent& event) override;
    // A button's command: the event's id is the button's, its value 0 for a click and 1 for a
    // double click. Always false: the parent hears of it as well.
    bool onCommand(vqEvent& event) override;
    bool onControlChange(vqControl& control, const vqControlChange& change) override;

  private:
    // The shelf follows its own state, whoever changes it (a view's keys, a panel's restore).
    void syncToolFromShelf(bool, bool, bool) override { showState(); }
    void setToolTarget(int) override {}
    void setToolMouseMode(int) override {}
    void applyCommand(int id, int value);
    // The buttons show the state: on, off, enabled, disabled.
    void showState();
    bool createViewControl(int id);
    // A view control changed: its id and what it says (a menu's value, a box's state).
    void applyViewCommand(int id, int value);
    void placeCameraView(OrvikSceneView& view, int value, bool frameAll) const;

    struct Button {
        int id;
        vqPictureButton* button;  // a child window, deleted with the shelf
    };
    ToolShelfState state_;
    std::vector<Button> buttons_;
    struct ViewControl {
        int id;
        vqControl* control;  // a child window, deleted with the shelf
    };
    std::vector<ViewControl> viewControls_;
    std::vector<OrvikSceneView*> views_;
    OrvikObjectManager* objectManager_ = nullptr;
    OrvikMultiSceneView* multiView_ = nullptr;
    OrvikCameraManager* cameraManager_ = nullptr;
    bool frameLocal_ = false, frame2D_ = false;
    // Every control in the order made, for the layout, left to right.
    struct Slot {
        vqControl* control;
        int top, width, height;
        int gapAfter = 0;
    };
    std::vector<Slot> slots_;
};
