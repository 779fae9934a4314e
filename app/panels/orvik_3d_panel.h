#pragma once
// Orvik3DPanel: the 3D Preview panel (panel id 1), where the user places objects, lights and
// cameras and looks at the scene through the OpenGL draft preview. Along the top a tool shelf with
// the camera and object tools; below it a split view holder with four scene views, of which the
// layout shows one, two or four; along the bottom the split menu (the layout), the guides menu
// (floor and overlay grids) and the Render Test control.
//
// The panel keeps a camera name for every view of every layout (the camera slots): switching the
// layout stores the cameras the old layout showed and points the new layout's views at theirs.
// Views are pointed at cameras by the nine standard camera choices; a name that is none of them
// shows the main camera.
//
// Life cycle, through vqPanelChild's operations: updatePanel is the reset for a new document
// (the views are bound to the new document scene and the layout is kept), refreshPanel the
// refresh by kind (0 full, 1 the lighter update panels ask of each other, 2 the path display
// only), syncUIState the reset of a record after a load, saveUIState the capture into the record
// and restoreUIState its application. The views let go of the scene themselves when the scene
// manager says the document is about to be replaced.
//
// The panel's controls run the program's commands (app/command_lists/preview_3d_commands.cpp)
// with the panel as their focus: the layout, the draft shading, the background picture and the
// Render Test, which renders the current frame through a view's camera into that view. The
// shelf's own buttons and chooser take their clicks themselves; the panel then carries what they
// show into the render settings. UI thread only.

#include <memory>
#include <vector>

#include "app/panels/orvik_3d_panel_ui_state.h"
#include "app/panels/vq_panel_child.h"
#include "app/views/swatch_drops.h"
#include "app/views/tool_modes.h"
#include "managers/manager_services.h"

class OrvikCameraManager;
class OrvikMultiSceneView;
class OrvikObjectManager;
class OrvikSceneManager;
class OrvikSceneView;
class OrvikToolShelf;
class OrvikTrackManager;
class vqBackgroundChooser;
class vqButton;
class vqFill;
class vqMenu;

class Orvik3DPanel : public vqPanelChild {
  public:
    static constexpr int kPanelId = int(PanelId::preview3D);
    // The control ids of the panel's parts; the views follow kSceneViewId.
    static constexpr int kToolShelfId = 1, kSplitMenuId = 3, kGuidesMenuId = 4, kRenderTestId = 6,
                         kViewHolderId = 7, kSceneViewId = 8;
    static constexpr int kViewCount = 4;
    // The panel's header texts.
    static constexpr const char* kTitle =
        "This is where you get your 3D scene ready for rendering";
    static const char* const kDescription;
    // The guides menu's items by index (2 is a separator).
    static constexpr int kFloorItem = 0, kAlphaCheckersItem = 1, kActionSafeItem = 3,
                         kTitleSafeItem = 4, kLowerThirdItem = 5, kUpperThirdItem = 6,
                         k12FieldItem = 7, k4x3Inside16x9Item = 8;
    // The message for a background picture that cannot be read.
    static constexpr const char* kUnreadableBackground =
        "\rUnable to open this image.\r\rPlease select another image.";

    // A hidden child of parent, created at once, bound to the scene manager's document.
    Orvik3DPanel(vqWindow* parent, const char* name, OrvikSceneManager& scenes,
                 OrvikTrackManager* tracks);
    ~Orvik3DPanel() override;

    // The user views and the select-all of the shelf (not owned; null: none).
    void setManagers(OrvikCameraManager* cameras, OrvikObjectManager* objects);
    // Where swatches dropped on the views go.
    void setSwatchDropManagers(const SwatchDropManagers& managers);

    // ---------------------------------------------------------------- camera choices
    // The choice 1 to 9 of a standard camera name; 1 (the main camera) for any other name.
    static int cameraChoiceOfName(const char* name);
    // "Main Camera", "User Camera 1" ... "Bottom Camera"; "" outside 1 to 9.
    static const char* cameraChoiceLabel(int choice);

    // ---------------------------------------------------------------- life cycle
    void updatePanel() override;
    void refreshPanel() override;
    void syncUIState(vqUIState* state) override;
    void saveUIState(vqUIState* state) override;
    void restoreUIState(vqUIState* state) override;
    // Binds the views to the document scene and lays the panel out (also at construction).
    void attachToScene();
    // The record's draw quality, background, floor and guides into the scene renderer's settings.
    void applyStateToRenderSettings(const Orvik3DPanelUIState& state);

    // ---------------------------------------------------------------- services
    // The first of views 1 to 4 (hidden ones too) looking through "dflt_cam"; null when none is.
    OrvikSceneView* findMainCameraView() const;
    // The split menu's value, 1 to 4; setting it changes the layout as the menu does.
    int getViewLayout() const;
    void setViewLayout(int layout);
    double getViewsHorizPercent() const;
    double getViewsVertPercent() const;
    void setViewsHorizPercent(double fraction);
    void setViewsVertPercent(double fraction);
    // The camera name of view n (1 to 4).
    const AString& getViewCameraName(int n) const;
    // Points view n at the choice of the name when the layout shows it, or with force when it is
    // hidden; the camera slots stay as they are.
    void setViewCamera(int n, const char* name, bool force);
    // The clip distances of the main and user cameras; near <= 0 is 0.1, far <= 0 is 30000, and
    // near never passes far.
    void setCameraClipPlanes(double nearClip, double farClip);
    // Every view renders again at its next paint.
    void redrawViews();
    // The light every view's light tool turns: the document's light of the index (light 0 for
    // an index outside the list).
    void setLightToolLight(int index);
    // The Light Editor's choice of light is the light tools' too; the main camera's view rests
    // while an output render's frames render.
    void onUiNotice(const UiNotice& notice) override;
    // The Render Test menu's items: the label of each shown view's camera.
    void rebuildRenderTestControl();

    // ---------------------------------------------------------------- commands
    // What the commands of the panel do (the panel's controls run them through the registry).
    // Draft shading: the views and the render settings shade (mode 2) or draw outlines (0).
    bool isDraftShading() const;
    void setDraftShading(bool on);
    // The background picture: read first, so that a file that cannot be read leaves the
    // background as it was and tells the user (false). Then the chooser holds it, shown, and the
    // document's background map and the views follow.
    bool loadBackgroundImage(const char* path);
    // The file dialog, then loadBackgroundImage; false when cancelled or refused.
    bool chooseBackgroundImage();
    // The chooser emptied: no picture behind the views or in the render settings.
    void clearBackground();
    bool hasBackgroundImage() const;
    // The picture of the document's background map while the render settings show the map;
    // null otherwise.
    const char* documentBackgroundPath() const;
    // The shelf's shading button and background chooser into the render settings and the
    // document's background map, as they now stand.
    void applyShelfSettings();
    // The view the Render Test control renders: view 1 while one view shows, otherwise the
    // view chosen in the Render Test menu; 0 when none is.
    int renderTestView() const;
    // The current frame rendered into view n (1 to 4) as its still; false when nothing was
    // rendered (a view the layout does not show, an empty view, a failed frame).
    bool renderTest(int n);
    const Orvik3DPanelUIState::CameraSlots& cameraSlots() const { return slots_; }

    // ---------------------------------------------------------------- window
    // The shelf, the separator, the views and the bottom row, as the panel's size places them.
    void setRect(const vqRect& rect) override;
    bool onControlChange(vqControl& control, const vqControlChange& change) override;
    // The digits, and the views' keys while none of them has the focus (for the active view).
    bool onKeyDown(vqEvent& event) override;

    // View index 0 to 3 (view 1 to 4).
    OrvikSceneView* getView(int index) const;
    // The panel's views run their keys' commands in the panel's context too.
    void setCommandContext(UiContext* context) override;
    OrvikMultiSceneView* getViewHolder() const { return holder_.get(); }
    OrvikToolShelf* getToolShelf() const { return shelf_.get(); }
    vqMenu* getSplitMenu() const { return splitMenu_.get(); }
    vqMenu* getGuidesMenu() const { return guidesMenu_.get(); }
    vqMenu* getRenderTestMenu() const { return renderTestMenu_.get(); }
    vqButton* getRenderTestButton() const { return renderTestButton_.get(); }
    ToolShelfState& getToolState();

  private:
    // Runs a command of the panel's control with the panel as its focus; false when none ran.
    bool runOwnCommand(const char* id);
    // The chooser's well forgets a file it cannot read (and says so); only Shift+click is the
    // user clearing the picture, so after a refusal the well takes the document's picture back.
    void keepBackgroundAfterRefusal();
    // The chooser's file, when it is another than the document's map shows: true when it reads
    // as a picture; otherwise the user is told and the chooser takes the map's file back.
    bool acceptChoosersFile();
    void createShelf();
    void createBottomRow();
    void createViews(OrvikSceneManager& scenes, OrvikTrackManager* tracks);
    void placeParts();
    OrvikSceneView& activeView() const;
    // The layout chosen in the split menu: the shown cameras stored, the new layout's shown.
    void changeLayout(int layout);
    void storeShownCameras();
    void showLayoutCameras(int layout);
    void pointView(int n, const char* name);
    void captureGuides(Orvik3DPanelUIState& state) const;
    void applyGuidesToRenderSettings(const Orvik3DPanelUIState& state);
    // Every view takes the display settings of the scene renderer (quality, background, floor,
    // guides, path display) and paints again.
    void syncViews();
    void applyGuides(const Orvik3DPanelUIState& state);
    // The guides menu checks what the scene renderer shows (before any record is applied).
    void showGuidesOfRenderSettings();
    void applySelection(const Orvik3DPanelUIState& state);
    // The shading button and the background chooser show the render settings and the
    // document's background picture (a new document, a record applied).
    void showRenderSettingsOnShelf();

    // The shelf's mode and tool are the viewer's, which a saved project keeps: the scene
    // manager takes every change, whoever makes it (a button, a view's keys, a restored state).
    class ViewerToolFollower : public ToolShelfListener {
      public:
        ViewerToolFollower(OrvikSceneManager& scenes, ToolShelfState& shelf);
        ~ViewerToolFollower() override;
        ViewerToolFollower(const ViewerToolFollower&) = delete;
        ViewerToolFollower& operator=(const ViewerToolFollower&) = delete;
        void syncToolFromShelf(bool, bool, bool) override;
        void setToolTarget(int) override {}
        void setToolMouseMode(int) override {}

      private:
        OrvikSceneManager& scenes_;
        ToolShelfState& shelf_;
    };

    OrvikSceneManager& scenes_;
    OrvikTrackManager* tracks_;
    std::unique_ptr<OrvikToolShelf> shelf_;
    std::unique_ptr<ViewerToolFollower> viewerTools_;
    std::unique_ptr<OrvikMultiSceneView> holder_;
    std::vector<std::unique_ptr<OrvikSceneView>> views_;
    // Child windows, deleted with the panel.
    std::unique_ptr<vqFill> separator_;
    std::unique_ptr<vqMenu> splitMenu_, guidesMenu_;
    std::unique_ptr<vqButton> renderTestButton_;
    std::unique_ptr<vqMenu> renderTestMenu_;
    Orvik3DPanelUIState::CameraSlots slots_ = Orvik3DPanelUIState::defaultCameras();
};
