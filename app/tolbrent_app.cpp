#include "app/tolbrent_app.h"

#include <utility>

#include "animation/orvik_track_manager.h"
#include "app/command_lists/command_lists.h"
#include "app/command_lists/program_panels.h"
#include "app/opened_document_answers.h"
#include "app/panels/orvik_anim_timeline_panel.h"
#include "app/panels/output_renders.h"
#include "app/render_windows/render_window_follower.h"
#include "app/shell/document_saving.h"
#include "app/preference_switches.h"
#include "app/panels/vq_panel_child.h"
#include "app/services/app_managers.h"
#include "app/services/app_preview_arrangement.h"
#include "app/shell/document_changed_mark.h"
#include "app/shell/editing_panels_shown.h"
#include "app/shell/frame_manager.h"
#include "app/startup.h"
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
constexpr int kAnimationTimelinePanelId = int(PanelId::animationTimeline);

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
    renderWindowFollower_ = std::make_unique<RenderWindowFollower>(
        *renderWindows_, &changeDelivery_, [this] { return workspaceWindow(); });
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
    renderWindowsFollowing_.emplace(sceneManager_->renderProgress(), *renderWindowFollower_);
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
    make(frameManager_, "OrvikFrameManager", programPanels());
    // The panels run their commands and hear the document through the application's context.
    frameManager_->setPanelContext(&commandContext());
    previewArrangement_ = std::make_unique<AppPreviewArrangement>(*frameManager_);
    frameManager_->setPreviewArrangement(previewArrangement_.get());
    // The Material Splits panel's profile editing state stands from the start, panel or not: part
    // materials reach the extruded objects' styles through it.
    sceneManager_->editingState().startWithProfileEditing();
    // The document's announcements reach the interface once per turn of the loop.
    sceneManager_->changes().setDeliveryRequest(&changeDelivery_);
    sceneManager_->addReplacementListener(*frameManager_);
    preferenceSwitches_ = std::make_unique<PreferenceSwitches>(*sceneManager_);
    changedMark_ = std::make_unique<DocumentChangedMark>(*sceneManager_, *renderWindows_);
    panelsShown_ = std::make_unique<EditingPanelsShown>(*sceneManager_, *frameManager_);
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
    record->timelineModel = timelineModel_.get();
    record->scrap = scrap_.get();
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
    }
    preferenceSwitches_.reset();
    changedMark_.reset();
    panelsShown_.reset();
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
    renderWindowsFollowing_.reset();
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
    return saveDocument(*sceneManager_, currentFile, false, renderWindows_.get());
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
