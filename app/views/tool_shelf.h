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

#include <vector>

#include "app/views/tool_modes.h"
#include "toolkit/controls/vq_control.h"

class OrvikObjectManager;
class OrvikSceneView;
class vqPictureButton;

class OrvikToolShelf : public vqControl {
  public:
    // A shelf button's size, and the bottom edge of the button row.
    static constexpr int kButtonWidth = 24, kButtonHeight = 22, kRowBottom = 29;
    // The shelf's height with its one row.
    static constexpr int kHeight = 34;

    // The native window is made at once; the state is Camera, Tumble, ObjectSelect.
    OrvikToolShelf(const vqRect& rect, vqWindow* parent, int id);
    ~OrvikToolShelf() override;

    // The button of a mode or tool id (0 to 19); other ids make nothing. False then.
    bool createToolModeButton(int id);
    // Space after the control made last.
    void addGap(int pixels);
    // A view that follows the shelf (not owned; it leaves the shelf itself).
    void addView(OrvikSceneView* view);
    void removeView(OrvikSceneView* view);
    // The objects a double click on Pick or Arrow selects all of (not owned; null: none).
    void setObjectManager(OrvikObjectManager* manager) { objectManager_ = manager; }

    ToolShelfState& state() { return state_; }
    bool selectMode(int mode);
    bool selectTool(int tool);

    // The button of an id, or null.
    vqPictureButton* findButton(int id) const;
    void setRect(const vqRect& rect) override;
    bool draw(vqEvent& event) override;
    // A button's command: the event's id is the button's, its value 0 for a click and 1 for a
    // double click. Always false: the parent hears of it as well.
    bool onCommand(vqEvent& event) override;
    bool onControlChange(vqControl& control, const vqControlChange& change) override;

  private:
    void applyCommand(int id, int value);
    // The buttons show the state: on, off, enabled, disabled.
    void showState();

    struct Button {
        int id;
        vqPictureButton* button;  // a child window, deleted with the shelf
        int gapAfter = 0;
    };
    ToolShelfState state_;
    std::vector<Button> buttons_;
    std::vector<OrvikSceneView*> views_;
    OrvikObjectManager* objectManager_ = nullptr;
};
