#include "app/tolbrent_app.h"

#include <utility>

#include "animation/orvik_track_manager.h"
#include "app/anim_controls/orvik_anim_control_panel.h"
#include "app/command_lists/command_lists.h"
#include "app/opened_document_answers.h"
#include "app/panel_refreshes.h"
#include "app/panels/orvik_3d_panel.h"
#include "app/panels/orvik_light_panel.h"
#include "app/panels/orvik_anim_timeline_panel.h"
#include "app/panels/orvik_material_panel.h"
#include "app/panels/orvik_object_editor_panel.h"
#include "app/panels/orvik_object_panel.h"
#include "app/panels/orvik_object_list_panel.h"
#include "app/panels/orvik_output_panel.h"
#include "app/panels/output_renders.h"
#include "app/preference_switches.h"
#include "app/panels/vq_panel.h"
#include "app/panels/vq_panel_child.h"
#include "app/services/app_managers.h"
#include "app/shell/document_changed_mark.h"
#include "app/shell/frame_manager.h"
#include "app/startup.h"
#include "app/swatches/orvik_light_style_panel.h"
#include "app/swatches/orvik_lighting_style_panel.h"
#include "app/swatches/orvik_material_style_panel.h"
#include "app/swatches/orvik_object_style_panel.h"
#include "app/swatches/orvik_palette_panel.h"
#include "app/ui_strings.h"
#include "core/class_registration.h"
#include "core/command_io.h"
#include "core/diagnostics.h"
#include "core/scene_x.h"
#include "core/timeline_playback.h"
#include "document/object_scrap.h"
#include "app/text/preferences_text_favourites.h"
#include "document/preferences.h"
#include "document/scene_manager.h"
#include "document/undo_snapshots.h"
#include "managers/orvik_camera_manager.h"
#include "managers/orvik_flag_unit_manager.h"
#include "managers/orvik_forces_manager.h"
#include "managers/orvik_light_manager.h"
#include "managers/orvik_lighting_style_manager.h"
#include "managers/orvik_material_manager.h"
#include "managers/orvik_object_manager.h"
#include "managers/orvik_object_style_manager.h"
#include "managers/timeline_model.h"
#include "materials/image_cache.h"
#include "text/orvik_text_manager.h"
#include "toolkit/dialogs/vq_alert.h"
#include "toolkit/dialogs/vq_message.h"
#include "toolkit/strings/vq_string_table.h"
#include "toolkit/window/vq_loops.h"
#include "toolkit/window/vq_window.h"

namespace {

TolbrentApp* theApp = nullptr;

// Block names after "begin" and "end" are read into a buffer of this size.
constexpr int kBlockNameSize = 65;

// The Animation Timeline's panel id, whose playback stops before the program asks anything.
constexpr int kAnimationTimelinePanelId = 2;

// The save question's answers (vqAlert's buttons, first to third).
constexpr int kAnswerYes = 1;
constexpr int kAnswerCancel = 3;

}  // namespace

TolbrentApp* getApp() {
    return theApp;
}

void setApp(TolbrentApp* app) {
    theApp = app;
}

// ---------------------------------------------------------------------------- life

TolbrentApp::TolbrentApp() {
    startedProgram_ = !isTolbrentStarted();
    startTolbrent();
    registerOncePerClass(this, &TolbrentApp::registerKeywords);
    // Two empty scenes kept for the whole run; nothing in the program reads them beyond the
    // accessors.
    hostPushPop_ = std::make_unique<SceneX>("HostPushPop");
    optionsPushPop_ = std::make_unique<SceneX>("OptionsPushPop");
    renderWindows_ = std::make_unique<RenderWindowRegistry>(*this);
    addProgramCommands(commands_);
    keymap_.add(programKeyBindings());
    setApp(this);
}

void TolbrentApp::registerKeywords() {
    registerCommand(this, "begin", +[](CommandIO& io, TolbrentApp& app) {
        return onBeginKeyword(io, &app);
    });
    registerCommand(this, "end", +[](CommandIO& io, TolbrentApp& app) {
        return onEndKeyword(io, &app);
    });
}

template <typename T, typename... Args>
void TolbrentApp::make(std::unique_ptr<T>& field, std::string_view what, Args&&... args) {
    field = std::make_unique<T>(std::forward<Args>(args)...);
    if (trace_) trace_(what, true);
}

template <typename T>
void TolbrentApp::drop(std::unique_ptr<T>& field, std::string_view what) {
    if (!field) return;
    // The field reads null while the object goes, so nothing reaches it through the accessor.
    field.reset();
    if (trace_) trace_(what, false);
}

bool TolbrentApp::init() {
    make(stringTable_, "vqStringTable");
    BuildUIStringTable(stringTable_.get());
    loadBuiltInScene();
    make(sceneManager_, "OrvikSceneManager");
    // The first to hear a document opened, so that every view and panel after it in the same
    // delivery finds the managers brought up to the new document.
    openedDocumentAnswers_ = std::make_unique<OpenedDocumentAnswers>(*sceneManager_, managers_);
    outputRenders_ = std::make_unique<OutputRenders>(*sceneManager_, &commandContext());
    make(cameraManager_, "OrvikCameraManager");
    make(objectManager_, "OrvikObjectManager");
    make(objectStyleManager_, "OrvikObjectStyleManager");
    make(materialManager_, "OrvikMaterialManager");
    make(lightManager_, "OrvikLightManager");
    make(lightingStyleManager_, "OrvikLightingStyleManager");
    make(trackManager_, "OrvikTrackManager");
    timelineModel_ = std::make_unique<TimelineModel>();
    // The timeline shows whichever scene is the document, from open to close.
    timelineModel_->followAnnouncer(&sceneManager_->changes());
    timelineModel_->bindScene(sceneManager_->getDocumentScene());
    make(textManager_, "OrvikTextManager");
    textFavourites_ = std::make_unique<PreferencesTextFavourites>(sceneManager_->preferences());
    textManager_->setTextFavourites(textFavourites_.get());
    make(flagUnitManager_, "OrvikFlagUnitManager", nullptr);
    make(frameManager_, "OrvikFrameManager");
    // The document's announcements reach the interface once per turn of the loop.
    sceneManager_->changes().setDeliveryRequest(&changeDelivery_);
    sceneManager_->addReplacementListener(*frameManager_);
    panelRefreshes_ = std::make_unique<PanelRefreshes>(*frameManager_);
    sceneManager_->changes().subscribe(*panelRefreshes_);
    preferenceSwitches_ = std::make_unique<PreferenceSwitches>(*sceneManager_);
    changedMark_ = std::make_unique<DocumentChangedMark>(*sceneManager_, *renderWindows_);
    make(forcesManager_, "OrvikForcesManager");
    make(scrap_, "ObjectScrap");
    publishManagers();
    // The swatch preview scenes copy their ball, letter and backdrop from the built-in scene and
    // link their pictures into the scene manager's image cache, which the services find only once
    // the managers are published.
    sceneManager_->preferences().createPreviewScenes();
    // Movie files as image sources and the splash belong to the movie support and the About
    // window, which the program does not have yet.
    return true;
}

// The 3D Preview panel takes the place of the placeholder the frame manager made for its id.
void TolbrentApp::adoptScenePreview() {
    constexpr int kPreviewPanelId = Orvik3DPanel::kPanelId;
    vqPanel* holder = frameManager_->getPanelHolder(kPreviewPanelId, true);
    if (!holder) return;
    auto panel = std::make_unique<Orvik3DPanel>(holder, "Orvik3DPanel", *sceneManager_,
                                                trackManager_.get());
    panel->setManagers(cameraManager_.get(), objectManager_.get());
    panel->setSwatchDropManagers({materialManager_.get(), objectStyleManager_.get(),
                                  lightingStyleManager_.get(), objectManager_.get()});
    frameManager_->adoptPanel(kPreviewPanelId, std::move(panel));
}

void TolbrentApp::adoptOutputPanel() {
    constexpr int kOutputPanelId = OrvikOutputPanel::kPanelId;
    vqPanel* holder = frameManager_->getPanelHolder(kOutputPanelId, true);
    if (!holder) return;
    frameManager_->adoptPanel(kOutputPanelId,
                              std::make_unique<OrvikOutputPanel>(holder, *sceneManager_));
}

void TolbrentApp::adoptTimelinePanel() {
    constexpr int kTimelinePanelId = OrvikAnimTimelinePanel::kPanelId;
    vqPanel* holder = frameManager_->getPanelHolder(kTimelinePanelId, true);
    if (!holder) return;
    auto panel = std::make_unique<OrvikAnimTimelinePanel>(holder, trackManager_.get());
    panel->showTracks(*timelineModel_, &sceneManager_->changes());
    frameManager_->adoptPanel(kTimelinePanelId, std::move(panel));
}

void TolbrentApp::adoptAnimControlPanel() {
    using Panel = OrvikAnimControlPanel;
    vqPanel* holder = frameManager_->getPanelHolder(Panel::kPanelId, true);
    if (!holder) return;
    auto panel = std::make_unique<Panel>(vqRect(0, 0, Panel::kContentWidth, Panel::kContentHeight),
                                         holder, *sceneManager_, trackManager_.get());
    panel->setContentWidth(Panel::kContentWidth, false);
    panel->setContentHeight(Panel::kContentHeight, false);
    frameManager_->adoptPanel(Panel::kPanelId, std::move(panel));
}

void TolbrentApp::adoptObjectControls() {
    constexpr int kObjectControlsId = OrvikObjectPanel::kPanelId;
    vqPanel* holder = frameManager_->getPanelHolder(kObjectControlsId, true);
    if (!holder) return;
    auto panel = std::make_unique<OrvikObjectPanel>(
        vqRect(0, 0, OrvikObjectPanel::kDefaultWidth, OrvikObjectPanel::kDefaultHeight), holder,
        sceneManager_.get());
    panel->setManagers({objectManager_.get(), trackManager_.get(), objectStyleManager_.get()});
    frameManager_->adoptPanel(kObjectControlsId, std::move(panel));
}

// The Object List takes the place of the placeholder the frame manager made for its id.
void TolbrentApp::adoptObjectList() {
    constexpr int kObjectListPanelId = OrvikObjectListPanel::kPanelId;
    vqPanel* holder = frameManager_->getPanelHolder(kObjectListPanelId, true);
    if (!holder) return;
    frameManager_->adoptPanel(
        kObjectListPanelId,
        std::make_unique<OrvikObjectListPanel>(
            holder, OrvikObjectListPanel::Managers{*sceneManager_, trackManager_.get(),
                                                   objectManager_.get()}));
}

// Each bin takes the place of its placeholder at the content size of its table entry.
void TolbrentApp::adoptSwatchPanels() {
    const AppManagers* managers = &managers_;
    const vqRect binRect(0, 0, 316, 415);
    if (vqPanel* holder = frameManager_->getPanelHolder(OrvikObjectStylePanel::kPanelId, true))
        frameManager_->adoptPanel(OrvikObjectStylePanel::kPanelId,
                                  std::make_unique<OrvikObjectStylePanel>(
                                      binRect, holder, *objectStyleManager_, *managers,
                                      &sceneManager_->changes()));
    if (vqPanel* holder = frameManager_->getPanelHolder(OrvikMaterialStylePanel::kPanelId, true))
        frameManager_->adoptPanel(OrvikMaterialStylePanel::kPanelId,
                                  std::make_unique<OrvikMaterialStylePanel>(
                                      binRect, holder, *materialManager_, *managers));
    if (vqPanel* holder = frameManager_->getPanelHolder(OrvikLightStylePanel::kPanelId, true))
        frameManager_->adoptPanel(OrvikLightStylePanel::kPanelId,
                                  std::make_unique<OrvikLightStylePanel>(
                                      binRect, holder, *lightManager_, *managers));
    if (vqPanel* holder = frameManager_->getPanelHolder(OrvikLightingStylePanel::kPanelId, true))
        frameManager_->adoptPanel(OrvikLightingStylePanel::kPanelId,
                                  std::make_unique<OrvikLightingStylePanel>(
                                      binRect, holder, *lightingStyleManager_, *managers));
}

void TolbrentApp::adoptMaterialDocks() {
    vqPanel* holder = frameManager_->getPanelHolder(OrvikPalettePanel::kPanelId, true);
    if (!holder) return;
    frameManager_->adoptPanel(OrvikPalettePanel::kPanelId,
                              std::make_unique<OrvikPalettePanel>(vqRect(0, 0, 302, 160), holder,
                                                                  *materialManager_,
                                                                  *objectManager_));
}

void TolbrentApp::adoptMaterialEditor() {
    using Panel = OrvikMaterialPanel;
    vqPanel* holder = frameManager_->getPanelHolder(Panel::kPanelId, true);
    if (!holder) return;
    frameManager_->adoptPanel(
        Panel::kPanelId,
        std::make_unique<Panel>(vqRect(0, 0, Panel::kDefaultWidth, Panel::kDefaultHeight), holder,
                                Panel::Managers{*sceneManager_, materialManager_.get(),
                                                scrap_.get()}));
}

// The Object Drawing panel takes the place of the placeholder the frame manager made for its id.
void TolbrentApp::adoptObjectDrawing() {
    constexpr int kObjectDrawingPanelId = OrvikObjectEditorPanel::kPanelId;
    vqPanel* holder = frameManager_->getPanelHolder(kObjectDrawingPanelId, true);
    if (!holder) return;
    frameManager_->adoptPanel(kObjectDrawingPanelId,
                              std::make_unique<OrvikObjectEditorPanel>(holder, *sceneManager_));
}

void TolbrentApp::adoptLightEditor() {
    using Panel = OrvikLightPanel;
    vqPanel* holder = frameManager_->getPanelHolder(Panel::kPanelId, true);
    if (!holder) return;
    auto panel = std::make_unique<Panel>(vqRect(0, 0, Panel::kContentWidth, Panel::kContentHeight),
                                         holder, *sceneManager_, lightManager_.get());
    panel->setContentWidth(Panel::kContentWidth, false);
    panel->setContentHeight(Panel::kContentHeight, false);
    frameManager_->adoptPanel(Panel::kPanelId, std::move(panel));
}

void TolbrentApp::giveCommandContextToPanels() {
    UiContext& context = commandContext();
    for (int id = 0; id < OrvikFrameManager::kPanelIdCount; ++id) {
        if (vqPanelChild* panel = frameManager_->getPanel(id)) panel->setCommandContext(&context);
    }
}

// The built-in scene comes before anything that builds a scene from it: the preview scenes and
// the new document take its profiles (a new document's style is bevelled by "Bevel, Medium"),
// the swatch thumbnails its pictures. Installed, it is the profile library every scene's library
// profiles read their outlines from. A scene that cannot be read is said once; the program then
// runs with unbevelled styles.
void TolbrentApp::loadBuiltInScene() {
    if (builtInScene_.getScene() == nullptr && builtInScene_.initResources() != 0) {
        diagnostic("The built-in scene could not be read: %s\n", builtInScene_.getLoadError());
        return;
    }
    if (!installedProfileLibrary_)
        installedProfileLibrary_ = std::make_unique<ScopedService<ProfileLibrary>>(builtInScene_);
}

void TolbrentApp::publishManagers() {
    AppManagers* record = &managers_;
    record->preferences = preferences();
    record->sceneManager = sceneManager_.get();
    record->builtInScene = &builtInScene_;
    record->cameraManager = cameraManager_.get();
    record->objectManager = objectManager_.get();
    record->objectStyleManager = objectStyleManager_.get();
    record->materialManager = materialManager_.get();
    record->lightManager = lightManager_.get();
    record->lightingStyleManager = lightingStyleManager_.get();
    record->textManager = textManager_.get();
    record->trackManager = trackManager_.get();
    record->flagUnitManager = flagUnitManager_.get();
    record->forcesManager = forcesManager_.get();
    record->frameManager = frameManager_.get();
    record->workspaceWindow = [this] { return workspaceWindow(); };
    record->frameWindow = [this] { return frameWindow; };
    record->commandContextOf = [this] { return &commandContext(); };
    record->renderWindows = renderWindows_.get();
    record->outputRenders = outputRenders_.get();
    record->changeDelivery = &changeDelivery_;
    // The managers that work with others find them in the same record.
    objectManager_->connectManagers(*record);
    objectStyleManager_->connectManagers(*record);
    materialManager_->connectManagers(*record);
    lightManager_->connectManagers(*record);
    lightingStyleManager_->connectManagers(*record);
    // The started program's services answer from the same managers.
    if (AppManagers* services = startedAppManagers()) *services = *record;
}

void TolbrentApp::deleteManagers() {
    // The services answer as without an application from here on.
    if (AppManagers* record = startedAppManagers()) *record = AppManagers{};
    managers_ = AppManagers{};
    if (sceneManager_) {
        ImageCache& cache = sceneManager_->getImageCache();
        cache.releaseGLTextures();
        cache.clearExternalMaps(false, false, true);
    }
    if (sceneManager_) {
        sceneManager_->changes().setDeliveryRequest(nullptr);
        if (frameManager_) sceneManager_->removeReplacementListener(*frameManager_);
        if (panelRefreshes_) sceneManager_->changes().unsubscribe(*panelRefreshes_);
    }
    panelRefreshes_.reset();
    preferenceSwitches_.reset();
    changedMark_.reset();
    openedDocumentAnswers_.reset();
    // The timeline's rows use the model, the track manager and the announcer: they go first.
    if (frameManager_) {
        if (auto* timeline = dynamic_cast<OrvikAnimTimelinePanel*>(
                frameManager_->getPanel(kAnimationTimelinePanelId)))
            timeline->hideTracks();
    }
    // It listens to the document's announcer, which goes with the scene manager.
    timelineModel_.reset();
    drop(trackManager_, "OrvikTrackManager");
    drop(textManager_, "OrvikTextManager");
    textFavourites_.reset();
    drop(flagUnitManager_, "OrvikFlagUnitManager");
    drop(lightManager_, "OrvikLightManager");
    drop(lightingStyleManager_, "OrvikLightingStyleManager");
    drop(materialManager_, "OrvikMaterialManager");
    drop(objectStyleManager_, "OrvikObjectStyleManager");
    drop(objectManager_, "OrvikObjectManager");
    drop(cameraManager_, "OrvikCameraManager");
    drop(frameManager_, "OrvikFrameManager");
    outputRenders_.reset();
    drop(forcesManager_, "OrvikForcesManager");
    drop(sceneManager_, "OrvikSceneManager");
    drop(stringTable_, "vqStringTable");
    drop(scrap_, "ObjectScrap");
}

TolbrentApp::~TolbrentApp() {
    secondAuxWindow_.reset();
    auxWindow_.reset();
    deleteManagers();
    renderWindows_.reset();
    // The menus are the window layer's, gone with the frame window.
    hostPushPop_.reset();
    optionsPushPop_.reset();
    if (theApp == this) setApp(nullptr);
    if (startedProgram_) stopTolbrent();
}

// ---------------------------------------------------------------------------- keyword target

int TolbrentApp::writeCommands(CommandIO&) {
    return 0;
}

CommandTable* TolbrentApp::getCommandTable() {
    return classCommandTable<TolbrentApp>();
}

bool TolbrentApp::beginChildBlock(const AString&, CommandIO&) {
    return false;
}

int TolbrentApp::onBeginKeyword(CommandIO& io, CommandEnabler* target) {
    char name[kBlockNameSize];
    if (io.readToken(name, sizeof name) < 0) return -1;
    auto* app = dynamic_cast<TolbrentApp*>(target);
    if (!app) return -1;
    if (app->beginChildBlock(AString(name), io)) return 0;
    if (AString(name) == "OrvikSceneManager" && app->sceneManager())
        return io.pushTarget(app->sceneManager()) == 0 ? 0 : -1;
    return -1;
}

int TolbrentApp::onEndKeyword(CommandIO& io, CommandEnabler* target) {
    char name[kBlockNameSize];
    if (io.readToken(name, sizeof name) < 0 || !target) return -1;
    if (AString(name) != target->getClassName()) return -1;
    io.popTarget();
    return 0;
}

// ---------------------------------------------------------------------------- auxiliary fields

int TolbrentApp::setAuxValue(int value) {
    auxValue_ = value;
    return value;
}

int TolbrentApp::getAuxValue() {
    return auxValue_;
}

vqWindow* TolbrentApp::setAuxWindow(vqWindow* window) {
    if (auxWindow_.get() != window) auxWindow_.reset(window);
    return window;
}

vqWindow* TolbrentApp::getAuxWindow() {
    return auxWindow_.get();
}

// ---------------------------------------------------------------------------- accessors

OrvikPrefs* TolbrentApp::preferences() const {
    return sceneManager_ ? &sceneManager_->preferences() : nullptr;
}

SceneX* TolbrentApp::documentScene() const {
    return sceneManager_ ? sceneManager_->getDocumentScene() : nullptr;
}

vqWindow* TolbrentApp::workspaceWindow() {
    return frameManager_ ? frameManager_->getFrameWindow() : nullptr;
}

// ---------------------------------------------------------------------------- small operations

bool TolbrentApp::askSaveChanges() {
    SceneX* document = documentScene();
    // Undo and redo back to the save leave nothing to save.
    if (!document || !sceneDiffersFromSave(*document)) return true;
    const int answer =
        vqAlert(workspaceWindow(), kSaveChangesQuestion, "Yes", "No", "Cancel", 0, "");
    if (answer == kAnswerCancel) return false;
    if (answer == kAnswerYes) return saveProject() == 0;
    // No, or an alert that was refused: the document may go.
    return true;
}

void TolbrentApp::reportError(const char* message, bool askToSave) {
    if (sceneManager_ && !sceneManager_->imageCheckQuiet) vqMessage(message, workspaceWindow());
    if (askToSave) askSaveChanges();
}

int TolbrentApp::saveProject() {
    if (!sceneManager_) return -1;
    return sceneManager_->saveProjectAs(currentFile, false, false);
}

bool TolbrentApp::quit(bool ask) {
    stopPlaybackIfPlaying();
    if (ask && !askSaveChanges()) return false;
    vqEndLoop();
    return true;
}

void TolbrentApp::showAbout() {
    stopPlaybackIfPlaying();
    // The About window is still to come: its name and version in the message box meanwhile.
    AString text("\r");
    text += kProductName;
    text += " ";
    text += TOLBRENT_VERSION;
    vqMessage(text.c_str(), workspaceWindow());
    if (vqWindow* workspace = workspaceWindow()) workspace->setKeyboardFocus(workspace);
}

void TolbrentApp::showHelp() {
    // No help window can be made (the help pages are still to come).
    vqMessage(kNoHelpMessage, workspaceWindow());
}

void TolbrentApp::stopPlaybackIfPlaying() {
    // The playback belongs to the Animation Timeline panel, which answers the program's
    // TimelinePlayback while it exists: only then can anything play.
    if (!frameManager_ || !workspaceWindow()) return;
    if (!frameManager_->getPanel(kAnimationTimelinePanelId)) return;
    timelinePlayback().stop();
}

ProjectOpenOptions TolbrentApp::projectOpenOptions(bool releaseTextures) {
    return ProjectOpenOptions{.refreshViews = true,
                              .skipStartupSwatchScan = true,
                              .loadSwatchLibraries = false,
                              .releaseTextures = releaseTextures,
                              .quiet = true};
}
