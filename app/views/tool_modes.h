#pragma once
// The tool state of a panel's tool shelf, as a model: the mode (what a drag moves), the tool (how
// it moves it) and the sub-tool (the variant of a drawing tool), each an id with a keyword that
// the panel state stores; which sub-tool each tool had when it was last left; and the codes the
// state hands to a view's mouse-tool state.
//
// Ids are plain integers in three ranges: 0 to 3 modes, 4 to 19 tools, 40 to 64 sub-tools. Ids 20
// to 39 are the shelf's other controls and never tool state.
//
// The shelf's buttons are represented here by their records (id, enabled, on, the tool a sub-tool
// button belongs to): the state changes look buttons up by id, skip those that are missing or
// disabled, and switch the others on and off as the buttons will show them. The views that
// follow the shelf are ToolShelfListener.

#include <cstddef>
#include <vector>

namespace toolids {
// Modes.
inline constexpr int kCameraMode = 0, kObjectMode = 1, kSetMode = 2, kLightMode = 3;
// Tools.
inline constexpr int kTumble = 4, kRoll = 5, kTrack = 6, kHand = 7, kDolly = 8, kZoom = 9,
                     kZoomOut = 10, kScale = 11, kPick = 12, kArrow = 13, kPen = 14, kPencil = 15,
                     kCorner = 16, kShape = 17, kText = 18, kSplit = 19;
// Sub-tools.
inline constexpr int kObjectSelect = 40, kCurveSelect = 41, kPointSelect = 42, kPenSub = 43,
                     kPenAdd = 44, kPenAuto = 47, kPencilSub = 48, kPencilMagnet = 49,
                     kBevelCorner = 50, kRoundCorner = 51, kRoundCorner2 = 52, kTextBlockSub = 62,
                     kTextOutline = 63, kSplitSub = 64;
inline constexpr int kPenSubtract = 45, kPenConvert = 46;
// The Shape tool's shapes.
inline constexpr int kSquareShape = 53, kRectangleShape = 54, kRoundedRectangleShape = 55,
                     kCircleShape = 56, kEllipseShape = 57, kPolygonShape = 58, kStarShape = 59,
                     kPlusShape = 60, kGearShape = 61;
inline constexpr int kFirstMode = 0, kLastMode = 3;
inline constexpr int kFirstTool = 4, kLastTool = 19, kLastCameraTool = 12;
inline constexpr int kFirstSubTool = 40, kLastSubTool = 64;
}  // namespace toolids

// Targets and mouse modes of the mouse-tool state (ViewToolState).
namespace viewtool {
inline constexpr int kTargetObjects = 0, kTargetLight = 1, kTargetCamera = 2;
inline constexpr int kTumbleMode = 0, kRollMode = 1, kTrackMode = 2, kDollyMode = 3, kZoomMode = 4,
                     kSelectionMode = 5, kScaleMode = 6, kSplitMode = 7;
}  // namespace viewtool

// The keyword of an id; "" for ids without one (20 to 39, 61, outside 0 to 64).
const char* ToolIdToName(int id);
// The id of a keyword, compared exactly; Tumble (4) for a text that is no keyword, "" included.
int ToolNameToId(const char* name);
// Camera mode moves the camera (2), Light mode the light (1), Object and Set mode objects (0).
int modeToTarget(int mode);
// Tumble 0, Roll 1, Track and Hand 2, Dolly 3, Zoom and ZoomOut 4, Scale 6, Split 7, else 5.
int toolToMouseMode(int tool);
// The cursor resource of a tool (4 to 11 and 19 by the tool, the others by the sub-tool); -1 for
// the system arrow.
int cursorForTool(int tool, int subTool);

// Classifications of a (tool, sub-tool) pair.
bool isCameraTool(int tool);
bool isPointTool(int tool, int subTool);
bool isCurveTool(int tool, int subTool);
bool isObjectTool(int tool, int subTool);

// A view that follows a shelf: it copies the tool pair and takes the mode and tool as its target
// and mouse mode.
class ToolShelfListener {
  public:
    virtual ~ToolShelfListener() = default;
    // editLevelChanged: the point, path or object level of the pair changed (the vector view
    // rebuilds its selection editing); fetch: copy the shelf's pair; applyCursor: show its
    // cursor.
    virtual void syncToolFromShelf(bool editLevelChanged, bool fetch, bool applyCursor) = 0;
    virtual void setToolTarget(int target) = 0;
    virtual void setToolMouseMode(int mouseMode) = 0;
};

class ToolShelfState {
  public:
    // A shelf button as the state changes see it.
    struct Control {
        int id = -1;
        bool enabled = true;
        bool on = false;
        int parentTool = -1;  // a sub-tool button: the id of its tool's button
    };

    // Camera mode, Tumble and ObjectSelect.
    ToolShelfState() = default;

    // The buttons, in creation order. A sub-tool button goes on the sub-tool list as well.
    void addControl(int id);
    void addSubToolControl(int id, int parentTool);
    Control* findControl(int id);
    Control* findSubToolControl(int id);
    // False when there is no such control or it is enabled already.
    bool enableControl(int id);
    void disableControl(int id);
    // Whether the shelf lays out a row of sub-tool buttons under the current tool.
    void setShowsSubTools(bool shows) { showsSubTools_ = shows; }

    // Views follow in attachment order; a null view is ignored. Not owned.
    void addView(ToolShelfListener* view);
    void removeView(ToolShelfListener* view);

    int getMode() const { return mode_; }
    int getTool() const { return tool_; }
    int getSubTool() const { return subTool_; }
    // A negative argument stands for the current value.
    bool isPointToolNow(int tool = -1, int subTool = -1) const;
    // False in Light mode and with Zoom or ZoomOut.
    bool allowsDoubleClickEdit() const;
    // The cursor of the pair (negative: current), what the shelf shows over its views.
    int cursorFor(int tool = -1, int subTool = -1) const;

    // The state changes. Each returns whether the state changed (false: a missing or disabled
    // control, or an id out of its range; nothing changed then).
    bool selectMode(int mode);
    // subTool -1 asks for the tool's remembered sub-tool.
    bool selectTool(int tool, int subTool, bool notify);
    bool selectSubTool(int subTool, bool notify);
    // The remembered sub-tool of the control at an index of the control list (grown with 0s).
    void setRememberedSubTool(size_t index, int subTool);
    int getRememberedSubTool(size_t index) const;
    // How many controls have a remembered sub-tool entry (-1 for nothing remembered).
    size_t getRememberedSubToolCount() const { return rememberedSubTools_.size(); }

  private:
    struct EditLevel {
        bool point, curve, object;
        bool operator==(const EditLevel&) const = default;
    };
    EditLevel editLevel() const;
    int controlIndex(int id) const;
    void enableCameraToolsFor(int mode);
    void setToolOn(int tool);
    void setSubToolOn(int subTool);

    int mode_ = toolids::kCameraMode;
    int tool_ = toolids::kTumble;
    int subTool_ = toolids::kObjectSelect;
    bool showsSubTools_ = false;
    std::vector<Control> controls_;
    std::vector<size_t> subToolControls_;  // indexes into controls_
    std::vector<int> rememberedSubTools_;  // one per control, -1 when nothing is remembered
    std::vector<ToolShelfListener*> views_;
};
