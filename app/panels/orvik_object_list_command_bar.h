#pragma once
// OrvikObjectListCommandBar: the row of buttons along the bottom of the Object List's layer list
// with which the user makes objects (a null, a lathe object, a primitive from a menu, a 3D text
// block), brings them in from files (artwork, 3D objects) and groups, ungroups and deletes the
// selected ones. It lies over the strip the list keeps free for it, below the rows and left of
// the scroll bar, buttons from right to left in a fixed order.
//
// Each button runs its command through the program's registry by id (the context of the panel
// it is in, with the bar as the focus), as the menus do; a button whose command cannot run is
// greyed (refreshAvailability). The creating buttons are the Object menu's commands; Delete,
// Group and Ungroup are the layer list's (app/command_lists/object_list_commands.cpp). Every
// command goes through the object manager, which records its own undo step first, so each click
// is one undo step. Ctrl held while clicking puts a new object on a new track. After a command
// the bar tells its owner (the panel) through the callback, which brings the list and the preview
// up to date; the document's announcements do the rest.
//
// Group wraps the selected rows (below their tracks' rows, all on one track) in a new group null
// under the first one's parent; Ungroup lifts the selected groups' rows one level and deletes
// the group nulls left empty (orvik_object_list_grouping.cpp). Both move rows as a drop does.
// The lathe-vector conversion, which the object manager does not offer yet, is not shown.
// UI thread only.

#include <functional>
#include <memory>
#include <vector>

#include "toolkit/controls/vq_control.h"

struct UiContext;
class OrvikLayerList;
class OrvikObjectManager;
class OrvikTrackManager;
class SceneX;
class vqMenu;
class vqPictureButton;

class OrvikObjectListCommandBar : public vqControl {
  public:
    // The ids the bar's controls report under (the list's own ids).
    static constexpr int kCreateLathe = 1000003, kCreateNull = 1000004, kPrimitiveMenu = 1000005,
                         kCreateText = 1000006, kOpenArtwork = 1000008, kImportObject = 1000009,
                         kDelete = 1000012, kGroup = 1000013, kUngroup = 1000014;
    // The strip's height and each button's width.
    static constexpr int kHeight = 22, kButtonWidth = 24;
    // The delete command's values: ask first, or delete at once (what other commands send).
    static constexpr int kAskFirst = 0, kNoQuestion = 1;
    static constexpr const char* kDeleteQuestion = "\rWould you like to delete the current selection?";
    static constexpr const char* kNoTrackMessage = "\rSelect a Track Layer and try again.";
    static constexpr const char* kNothingSelectedMessage =
        "No objects are selected.\r\rSelect some objects and try again.";
    static constexpr const char* kDifferentTracksMessage =
        "You cannot group objects on different tracks.";

    struct Services {
        OrvikObjectManager* objects = nullptr;
        OrvikTrackManager* tracks = nullptr;
        // The document's scene at the time of a command (null: none).
        std::function<SceneX*()> scene;
        // Told after a command changed the scene (the panel brings itself up to date).
        std::function<void()> changed;
    };

    // The buttons are made at once, in the bar's order; the list is the bar's parent window.
    OrvikObjectListCommandBar(const vqRect& rect, OrvikLayerList& list, Services services);
    ~OrvikObjectListCommandBar() override;

    void getTypeName(char* out) const override;
    // Places the buttons from the right end, kButtonWidth apart.
    void setRect(const vqRect& rect) override;
    bool draw(vqEvent& event) override;
    bool onControlChange(vqControl& control, const vqControlChange& change) override;

    // What a click on the control of the id does (value: the menu's choice, or the delete
    // command's kAskFirst / kNoQuestion); ctrl puts new objects on a new track. True when the id
    // is one of the bar's; a command that cannot run beeps.
    bool runCommand(int id, int value, bool ctrl);
    // The command id of a click on the control of the id with the value (the primitive menu's
    // choice); null for none.
    static const char* commandOfControl(int id, int value);
    // Each button enabled or greyed as its command can run now; without a context all are grey.
    void refreshAvailability();

    // ---- the click under way, for the commands it runs
    // Ctrl was held: a new object goes on a new track.
    bool asksNewTrack() const { return clickWithCtrl_; }
    // The selected rows deleted after the question (none after kNoQuestion); nothing selected
    // beeps.
    void deleteSelection();
    void groupSelection();
    void ungroupSelection();
    bool hasSelectedVisibleRow() const;

    // The control of an id, or null.
    vqControl* findControl(int id) const;

  private:
    struct Slot {
        int id;
        vqControl* control;  // a child window, deleted with the bar
    };
    void addButton(int id, int normalPicture, int pressedPicture, const char* toolTip,
                   const char* helpText);
    void addPrimitiveMenu();
    // (orvik_object_list_grouping.cpp)
    void finishRegrouping(SceneX& scene);
    // The context of the panel the bar is in, with the bar as its focus; false without one.
    bool contextHere(UiContext& here) const;

    OrvikLayerList& list_;
    Services services_;
    std::vector<Slot> slots_;
    bool clickWithCtrl_ = false;
    int clickDeleteValue_ = kAskFirst;
};
