#pragma once
// OrvikOutputPanel: the Output panel (panel id 0), where the user sets up final rendering: the
// output size and its resolution preset, pixel aspect, alpha channel, anti-aliasing, renderer,
// render range and field rendering, the text substitution file and batch number, and motion
// blur. It owns no setting: the output settings live in the scene manager's renderer, motion blur
// in the document scene's animation globals (the renderer keeps a copy in step), the text
// substitution file and batch in the scene manager. Each control's change is written there at
// once and the panel then shows the model again; the panel also shows the model again when a
// document is opened or made, after an undo and when the preferences change (through its
// refreshes).
//
// The controls are laid out in one of three arrangements chosen by the panel's size: a long row,
// two columns, or one narrow column; the panel reports the size its arrangement needs so that its
// holder scrolls when it is smaller.
//
// The Render Frame and Render Movie buttons run the File menu's commands of those names
// (OutputRenders does the render) through the command context the panel is given; while a render
// runs the pressed button reads "Stop". UI thread only.

#include <cstdint>
#include <memory>

#include "app/panels/output_renders.h"
#include "app/panels/vq_panel_child.h"
#include "managers/manager_services.h"

class AnimGlobals;
class OrvikSceneManager;
class OrvikSceneRenderer;
struct UiContext;
class vqButton;
class vqCapEd;
class vqCaption;
class vqCheckbox;
class vqEditField;
class vqFill;
class vqMenu;
class vqSlider;

class OrvikOutputPanel : public vqPanelChild, private OutputRenders::Watcher {
  public:
    static constexpr int kPanelId = int(PanelId::output);
    // The control ids.
    static constexpr int kWidthId = 1, kHeightId = 2, kPresetId = 4, kAlphaId = 5,
                         kPixelAspectId = 6, kAntiAliasId = 7, kRendererId = 8,
                         kRenderRangeId = 9, kRenderMovieId = 10, kRenderFrameId = 11,
                         kTextFileId = 13, kBatchId = 14, kMotionBlurId = 15, kShutterId = 16;
    static constexpr const char* kTitle = "This is where you control the final rendering";
    static const char* const kDescription;
    // The buttons render (renderAvailable is the one place that could grey them).
    static constexpr bool renderAvailable = true;
    // The three arrangements of the controls.
    enum class Arrangement { row, twoColumns, oneColumn };

    // A hidden child of parent, created at once and showing the scene manager's settings.
    OrvikOutputPanel(vqWindow* parent, OrvikSceneManager& scenes);
    ~OrvikOutputPanel() override;

    // ---------------------------------------------------------------- life cycle
    // Both show the model again (a new document, a refresh by kind alike).
    void updatePanel() override { refreshFromDocument(); }
    void refreshPanel() override { refreshFromDocument(); }
    // Every control shows the model; the renderer's motion-blur copy is put in step with the
    // scene's animation globals.
    void refreshFromDocument();
    // The preset menu shows the preset of the renderer's size and pixel aspect, else "Custom".
    void selectMatchingPreset();
    // The preset of the value (1 to 19) into the renderer's size and pixel aspect; "Custom" only
    // selects the matching preset.
    void applyResolutionPreset(int value);
    // The file button, batch field and count caption show the scene manager's state.
    void updateTextSubstitutionControls();
    // Asks for a pass count (1 to 40) over the panel; true with the typed count in passes.
    bool askMotionBlurPasses(int& passes);

    // ---------------------------------------------------------------- rendering
    // The context the Render Frame and Render Movie buttons run their commands in (null: none,
    // the buttons do nothing); it must outlive the panel. The panel labels the buttons as its
    // renders start and end.
    void setCommandContext(UiContext* context) override;

    // ---------------------------------------------------------------- commands
    // The panel's one entry for its setting controls' changes (orvik_output_panel_commands.cpp),
    // as onControlChange hands them on, the change's id naming the control: a field's committed
    // text (std::string) or Tab (vqTabOut, which also moves the focus on), a box's state (bool),
    // a menu's choice (vqMenuChoice; kCustomPreset for "Custom"), the shutter's angle (double; a
    // drag's press records the undo state of the whole drag). True when a setting of the
    // renderer was written and shown (size, preset, alpha, pixel aspect, anti-aliasing, method,
    // range); false for a refused size, for the settings of the scene and scene manager, and for
    // a change of a type its control does not report.
    bool takeChange(const vqControlChange& change);

    // ---------------------------------------------------------------- window
    void setRect(const vqRect& rect) override;
    bool onControlChange(vqControl& control, const vqControlChange& change) override;
    // The arrangement of a client size, and the one now in use.
    static Arrangement arrangementFor(double width, double height);
    Arrangement arrangement() const { return arrangement_; }

    vqEditField* getWidthField() const { return widthField_.get(); }
    vqEditField* getHeightField() const { return heightField_.get(); }
    vqMenu* getPresetMenu() const { return presetMenu_.get(); }
    vqCheckbox* getAlphaCheckbox() const { return alphaBox_.get(); }
    vqMenu* getPixelAspectMenu() const { return pixelAspectMenu_.get(); }
    vqMenu* getAntiAliasMenu() const { return antiAliasMenu_.get(); }
    vqMenu* getRendererMenu() const { return rendererMenu_.get(); }
    vqMenu* getRenderRangeMenu() const { return rangeMenu_.get(); }
    vqButton* getRenderFrameButton() const { return renderFrameButton_.get(); }
    vqButton* getRenderMovieButton() const { return renderMovieButton_.get(); }
    vqButton* getTextFileButton() const { return textFileButton_.get(); }
    vqCapEd* getBatchField() const { return batchField_.get(); }
    vqCaption* getBatchCountCaption() const { return batchCount_.get(); }
    vqMenu* getMotionBlurMenu() const { return motionBlurMenu_.get(); }
    vqSlider* getShutterSlider() const { return shutterSlider_.get(); }

  private:
    void createSizeControls();
    void createQualityMenus();
    void createRenderControls();
    void createTextSubstitutionControls();
    void createMotionBlurControls();
    // Places every control for the client size and reports the content size.
    void layOut();
    void showSize();
    void showMotionBlur();

    // A menu's choice written into the renderer.
    void takeMenuChoice(int id, int value);
    void editShutter(const vqControlChange& change);
    // Both buttons with their own labels, but the one given (if any) reading "Stop".
    void labelRenderButtons(vqButton* stopButton);
    void renderStarted(OutputRenders::Kind kind) override;
    void renderEnded() override;

    // The writes of each control's change (orvik_output_panel_edits.cpp), read from the
    // controls. False when the value was refused (the model unchanged).
    bool takeSize(bool width, bool tabbed);
    void takeRenderRange();
    void chooseTextFile();
    void takeBatchNumber();
    void takeMotionBlurChoice(int chosen);
    void takeShutter(double degrees);
    // The animation globals' state before a motion-blur edit, for undo.
    void recordMotionBlurUndo();
    // The views and panels that show render settings are told of the change.
    void announceRenderSettings();
    void announceAnimationSettings();
    OrvikSceneRenderer& renderer() const;
    AnimGlobals* animGlobals() const;

    OrvikSceneManager& scenes_;
    // The renders the panel watches (those of its command context).
    OutputRenders* renders_ = nullptr;
    // The size field whose last commit was refused (0: none): the Tab that follows the commit
    // leaves the focus in it.
    int refusedSizeField_ = 0;
    Arrangement arrangement_ = Arrangement::twoColumns;
    // Child windows, deleted with the panel.
    std::unique_ptr<vqCaption> widthCaption_, heightCaption_;
    std::unique_ptr<vqEditField> widthField_, heightField_;
    std::unique_ptr<vqMenu> presetMenu_;
    std::unique_ptr<vqCheckbox> alphaBox_;
    std::unique_ptr<vqMenu> pixelAspectMenu_, antiAliasMenu_, rendererMenu_, rangeMenu_;
    std::unique_ptr<vqButton> renderFrameButton_, renderMovieButton_;
    std::unique_ptr<vqFill> upperSeparator_;
    std::unique_ptr<vqCaption> textCaption_;
    std::unique_ptr<vqButton> textFileButton_;
    std::unique_ptr<vqCapEd> batchField_;
    std::unique_ptr<vqCaption> batchCount_;
    std::unique_ptr<vqFill> lowerSeparator_;
    std::unique_ptr<vqMenu> motionBlurMenu_;
    std::unique_ptr<vqSlider> shutterSlider_;
};
