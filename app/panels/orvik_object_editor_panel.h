#pragma once
// OrvikObjectEditorPanel: the Object Drawing panel (panel id 14), where the user draws and edits
// the flat vector paths that extruded, lathed and text objects are made of. Along the top a tool
// shelf; below it a split view holder whose pane is the vector canvas (OrvikSceneViewVector),
// which shows the outline of the selected extruded object. The panel draws nothing itself: it
// builds and lays out those parts, binds them to the document scene, passes on what the rest of
// the program asks of them and moves their settings to and from its UI-state record.
//
// The shelf has buttons for the Arrow, Track and Zoom; the drawing tools without pictures of
// their own yet are chosen by key (with the panel or its canvas holding the keyboard):
//   a  Arrow, points        v  Arrow, paths        o  Arrow, whole outlines
//   p  Pen (again: its next sub-tool)    n  Pencil     c  Corner (again: its next)
//   s  Shape (again: its next)    x  Split    h  Track  z  Zoom (Alt: out)
// (the canvas itself takes F, + and -, its edit keys and its own tool letters, and switches to a
// temporary tool while a key is held over it: app/views/vector_temporary_tools.h).
//
// The bevel profile editor (OrvikSceneViewProfile, id 3) floats over the canvas's lower right
// corner in the holder's inset layout, where the record's inset fractions put it, while the
// object the selection brings has a bevel; otherwise the canvas fills the holder alone.
//
// Life cycle, through vqPanelChild's operations: updatePanel is the reset for a new document (the
// canvas's cameras made when missing and the canvas bound again), refreshPanel the refresh by
// kind (1: only laid out and redrawn; any other: the canvas follows the selection), syncUIState
// the reset of a record after a load, saveUIState the capture into the record and restoreUIState
// its application. UI thread only.

#include <memory>

#include "app/panels/orvik_object_editor_panel_ui_state.h"
#include "app/panels/vq_panel_child.h"
#include "managers/manager_services.h"

class OrvikMultiSceneView;
class OrvikSceneManager;
class OrvikSceneViewProfile;
class OrvikSceneViewVector;
class OrvikToolShelf;
class SceneX;
class ToolShelfState;

class OrvikObjectEditorPanel : public vqPanelChild {
  public:
    static constexpr int kPanelId = int(PanelId::objectDrawing);
    // The control ids of the panel's parts.
    static constexpr int kToolShelfId = 1, kCanvasId = 2, kEdgeViewId = 3, kMultiViewId = 4;
    // The cameras the canvas and the edge view stand for, made in the document scene on demand.
    static constexpr const char* kCanvasCamera = "|VectorCanvasCam";
    static constexpr const char* kEdgeCamera = "|VectorEdgeCam";
    // The panel's header texts.
    static constexpr const char* kTitle =
        "This is where you draw vector paths\rto create 3D objects";
    static const char* const kDescription;

    // A hidden child of parent, created at once, with its shelf and canvas; the tool is the
    // Arrow with PointSelect. Bound to the scene manager's document when there is one.
    OrvikObjectEditorPanel(vqWindow* parent, OrvikSceneManager& scenes);
    ~OrvikObjectEditorPanel() override;

    // ---------------------------------------------------------------- life cycle
    void updatePanel() override;
    // The canvas laid out again and following the selection.
    void refreshPanel() override;
    // The lighter refresh: the canvas's cameras made again where the document lacks them and
    // the views laid out, the shown object kept.
    void refreshLayout();
    void syncUIState(vqUIState* state) override;
    void saveUIState(vqUIState* state) override;
    void restoreUIState(vqUIState* state) override;

    // The canvas draws new objects through the context's object manager.
    void setCommandContext(UiContext* context) override;

    // ---------------------------------------------------------------- services
    // Makes the canvas's and the edge view's cameras in the document scene when they are missing
    // (existing ones are left as they are) and binds the canvas to the document again.
    void attachToScene();
    // After the object manager changed the selection: the canvas shows the selected outline.
    void onObjectSelectionChanged();

    // ---------------------------------------------------------------- window
    // The shelf takes the top, the holder the rest.
    void setRect(const vqRect& rect) override;
    // The panel handles no control command itself: its controls talk to the canvas and shelf.
    bool onCommand(vqEvent&) override { return false; }
    bool onKeyDown(vqEvent& event) override;

    OrvikSceneViewVector* getCanvas() const { return canvas_.get(); }
    OrvikSceneViewProfile* getEdgeView() const { return edgeView_.get(); }
    OrvikToolShelf* getToolShelf() const { return shelf_.get(); }
    OrvikMultiSceneView* getMultiView() const { return multiView_.get(); }
    ToolShelfState& getToolState();
    // Chooses a tool with its sub-tool (-1: the one it had); false when the shelf refuses it.
    bool selectTool(int tool, int subTool);
    // A tool's key: the tool with the sub-tool it had, or, with the tool chosen already, its next
    // sub-tool (app/views/tool_key_steps.h); false when the shelf refuses the tool.
    bool selectToolStepping(int tool);

  private:
    void createShelf();
    void placeParts();

    OrvikSceneManager& scenes_;
    std::unique_ptr<OrvikToolShelf> shelf_;
    std::unique_ptr<OrvikMultiSceneView> multiView_;
    std::unique_ptr<OrvikSceneViewVector> canvas_;
    std::unique_ptr<OrvikSceneViewProfile> edgeView_;
};
