#pragma once
// OrvikLightPanel: the Light Editor (panel id 9), where the user edits the document's lights one
// at a time: on or off, colour, intensity, shadow casting, shadow darkness and softness, and, by
// dragging in the lighting viewer, the light's direction. Its "All Lights" group sets the
// renderer's shadow and ambient-occlusion settings, which apply to every light.
//
// The lights are the document scene's, in the order of its light list; entry 0 is always listed
// as "Ambient". A light named "Ambient" is the ambient light: it cannot be turned in the viewer
// and has no shadow controls.
//
// The panel keeps the edited light by its index in the light list and looks the light up there
// whenever it needs it, so a light deleted or a document replaced behind its back is never
// touched. A preview swatch record (OrvikLightStyle) refers to the edited light and is shown in
// the editor's swatch control; the panel puts it into the document's editing state, where the
// light manager finds it for drops on the editor.
//
// Each edit of a light is one undo step: a click, a menu choice or a typed value records the
// light before it changes it; a slider drag records it once, at its press. The light then
// announces the change, which the 3D views, the viewer and this panel follow. Render settings
// record no undo, as the Output panel's do not. The layout is fixed. UI thread only.

#include <memory>

#include "app/panels/vq_panel_child.h"
#include "document/scene_manager.h"
#include "managers/manager_services.h"

class LightX;
class OrvikLightingViewer;
class OrvikLightManager;
class OrvikLightStyle;
class OrvikSceneRenderer;
class OrvikSwatchControl;
class vqCaption;
class vqCheckbox;
class vqColorControl;
class vqDropper;
class vqFill;
class vqMenu;
class vqSlider;

class OrvikLightPanel : public vqPanelChild, public SceneReplacementListener {
  public:
    static constexpr int kPanelId = int(PanelId::lightEditor);
    // The control ids.
    static constexpr int kLightListId = 1, kCommandsId = 2, kSwatchId = 3, kOnId = 4,
                         kColorId = 6, kDropperId = 7, kIntensityId = 8, kShadowsId = 9,
                         kDarknessId = 11, kSoftnessId = 12, kDisableShadowsId = 13,
                         kTransparentShadowsId = 14, kRayTraceId = 15, kShadowRaysId = 16,
                         kOcclusionId = 17, kOcclusionQualityId = 18, kOcclusionRaysId = 19,
                         kOcclusionDistanceId = 20, kOcclusionDarknessId = 21;
    // The light list's entries carry this plus the light's index.
    static constexpr int kLightEntryBase = 10605;
    // The commands menu's one item.
    static constexpr int kSaveToBinItem = 1;
    // The name that makes a light the ambient light.
    static constexpr const char* kAmbientName = "Ambient";
    // The viewer's place.
    static constexpr int kViewerLeft = 29, kViewerTop = 137, kViewerWidth = 118,
                         kViewerHeight = 120;
    // The panel's own size.
    static constexpr int kContentWidth = 370, kContentHeight = 400;
    static const char* const kTitle;
    static const char* const kDescription;

    // A child of parent, created at once and showing the scene manager's document; the light
    // manager (null: none) takes "Save Light To Bin".
    OrvikLightPanel(const vqRect& rect, vqWindow* parent, OrvikSceneManager& scenes,
                    OrvikLightManager* lights);
    ~OrvikLightPanel() override;

    // ---------------------------------------------------------------- life cycle
    // After a project load or a new document: the viewer's camera set up again, a full refresh,
    // light 1 edited.
    void updatePanel() override { resetForNewScene(); }
    void refreshPanel() override { refresh(0); }
    void resetForNewScene();
    // Mode 0 refills the list and the All Lights group and shows the edited light again; mode 1
    // (only the main camera changed) re-aims the viewer. Every mode redraws the viewer.
    void refresh(int mode);
    // The document is about to be replaced: the preview swatch and the viewer's hold on the
    // scene go first.
    void sceneAboutToBeReplaced(SceneX& outgoing) override;
    void releaseSceneReferences() override;

    // ---------------------------------------------------------------- the edited light
    // The light of the index becomes the edited light (nothing for an index outside the list).
    void selectLight(int index);
    // Shows the light's settings and makes the preview swatch for it; a light that is not one of
    // the document's lights is not shown.
    void showLight(LightX* light);
    // Relabels the list: "Ambient", then "Light <i>" with " (ON, Shadows)", " (ON)" or " (OFF)";
    // an entry is bold when its light casts shadows and italic when it is off.
    void updateLightLabels();
    // Deletes the preview swatch record (the document is about to be reset).
    void releasePreviewSwatch();
    int getCurrentLightIndex() const { return currentIndex_; }
    // The edited light, looked up by index; null when the document has no such light.
    LightX* getCurrentLight() const;
    OrvikLightStyle* getPreviewSwatch() const { return previewSwatch_.get(); }
    // Shows the preview swatch; a light swatch dropped on it goes to the light manager, which
    // applies it to the edited light.
    OrvikSwatchControl* getSwatchControl() const { return swatchControl_.get(); }
    OrvikLightingViewer* getLightingViewer() const { return viewer_.get(); }

    // ---------------------------------------------------------------- commands
    // Each control's change, as it reports it, edits what the control stands for.
    bool onControlChange(vqControl& control, const vqControlChange& change) override;
    // The light list's and the commands menu's choices sent as commands (the value: the chosen
    // entry's). Always false.
    bool onCommand(vqEvent& event) override;
    bool draw(vqEvent& event) override;
    // The layout is fixed.
    bool onResize(vqEvent&) override { return true; }

    // ---------------------------------------------------------------- ray menus
    // Items 1 to 7 are 1, 4, 16, 36, 64, 144 and 256 rays; any other item 36.
    static int rayCountOfItem(int item);
    // The item of a ray count; a count of no item (36 included) is item 4, "36 rays".
    static int itemOfRayCount(int count);

    // ---------------------------------------------------------------- the controls
    vqMenu* getLightList() const { return lightList_.get(); }
    vqMenu* getCommandsMenu() const { return commandsMenu_.get(); }
    vqCheckbox* getOnBox() const { return onBox_.get(); }
    vqColorControl* getColorControl() const { return colorControl_.get(); }
    vqDropper* getDropper() const { return dropper_.get(); }
    vqSlider* getIntensitySlider() const { return intensitySlider_.get(); }
    vqCheckbox* getShadowsBox() const { return shadowsBox_.get(); }
    vqSlider* getDarknessSlider() const { return darknessSlider_.get(); }
    vqSlider* getSoftnessSlider() const { return softnessSlider_.get(); }
    vqCheckbox* getDisableShadowsBox() const { return disableShadowsBox_.get(); }
    vqCheckbox* getTransparentShadowsBox() const { return transparentBox_.get(); }
    vqCheckbox* getRayTraceBox() const { return rayTraceBox_.get(); }
    vqMenu* getShadowRaysMenu() const { return shadowRaysMenu_.get(); }
    vqCheckbox* getOcclusionBox() const { return occlusionBox_.get(); }
    vqMenu* getOcclusionQualityMenu() const { return occlusionQualityMenu_.get(); }
    vqMenu* getOcclusionRaysMenu() const { return occlusionRaysMenu_.get(); }
    vqSlider* getOcclusionDistanceSlider() const { return occlusionDistanceSlider_.get(); }
    vqSlider* getOcclusionDarknessSlider() const { return occlusionDarknessSlider_.get(); }

  private:
    // Construction (orvik_light_panel_layout.cpp).
    void createLightControls();
    void createAllLightsControls();
    void createViewer();

    // Showing the model.
    void fillLightList();
    void showShadowSettings();
    void showOcclusionSettings();
    void showLightValues(const LightX& light);
    void enableOcclusionControls(bool on);
    void enableShadowSliders(bool on);
    void makePreviewSwatch(LightX& light);
    OrvikSceneRenderer& renderer() const;
    SceneX* documentScene() const { return scenes_.getDocumentScene(); }
    // The index of the light in the document's light list; -1 when it is none of them.
    int indexOfLight(const LightX* light) const;

    // The edits (orvik_light_panel_commands.cpp).
    // A choice of the light list (an entry's value) or the commands menu.
    void takeMenuChoice(int id, int value);
    void editLight(const vqControlChange& change);
    void editRenderSetting(const vqControlChange& change);
    void takeLightColor(LightX& light);
    // The light's state before an edit, one undo step.
    void recordLightUndo(LightX& light);
    void saveLightToBin();
    // After an edit of the light (announced by its setters): the swatch marked stale, the panel
    // shown again.
    void afterLightEdit();
    void announceRenderSettings();

    OrvikSceneManager& scenes_;
    OrvikLightManager* lights_;
    int currentIndex_ = 1;
    std::unique_ptr<OrvikLightStyle> previewSwatch_;

    std::unique_ptr<vqMenu> lightList_, commandsMenu_;
    std::unique_ptr<OrvikSwatchControl> swatchControl_;
    std::unique_ptr<vqCheckbox> onBox_;
    std::unique_ptr<vqCaption> colorCaption_;
    std::unique_ptr<vqColorControl> colorControl_;
    std::unique_ptr<vqDropper> dropper_;
    std::unique_ptr<vqSlider> intensitySlider_;
    std::unique_ptr<vqCheckbox> shadowsBox_;
    std::unique_ptr<vqSlider> darknessSlider_, softnessSlider_;
    std::unique_ptr<vqFill> shadowFill_;
    std::unique_ptr<vqCaption> allLightsCaption_;
    std::unique_ptr<vqCheckbox> disableShadowsBox_, transparentBox_, rayTraceBox_;
    std::unique_ptr<vqMenu> shadowRaysMenu_;
    std::unique_ptr<vqCheckbox> occlusionBox_;
    std::unique_ptr<vqMenu> occlusionQualityMenu_, occlusionRaysMenu_;
    std::unique_ptr<vqSlider> occlusionDistanceSlider_, occlusionDarknessSlider_;
    std::unique_ptr<OrvikLightingViewer> viewer_;
};
