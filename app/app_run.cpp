// The application's run: the guarded workspace run, the start-up choice that prepares the
// document, the main loop on the workspace window and the tidying after it.
//
// The run's guard (runGuardedByKind, app/run_guard.h) is the one place that catches: an exception
// raised from the start-up choice to the end of the main loop (a command handler's included)
// ends the run there, reported by its kind, with the offer to save (core/errors.h).

#include <memory>
#include <string>

#include "app/dialogs/orvik_startup_dialog.h"
#include "app/frame_window.h"
#include "app/run_guard.h"
#include "app/shell/frame_manager.h"
#include "app/tolbrent_app.h"
#include "core/scene_x.h"
#include "core/transform.h"
#include "document/preferences.h"
#include "document/project_file.h"
#include "document/scene_manager.h"
#include "document/swatch_library.h"
#include "managers/orvik_camera_manager.h"
#include "managers/orvik_object_manager.h"
#include "materials/material_services.h"
#include "objects/cameras/light.h"
#include "toolkit/window/vq_loops.h"
#include "toolkit/window/vq_window.h"

namespace {

// The start-up choices.
constexpr int kChoiceNewScene = 1;
constexpr int kChoiceOpenProject = 2;
constexpr int kChoiceFirstNewWithObject = 3;
constexpr int kChoiceLastNewWithObject = 11;
constexpr int kChoiceRecentProject = 12;
constexpr int kChoiceQuit = 13;

// The standard view the main camera takes after a start-up object was made.
constexpr int kStartupObjectView = 5;

// A new untitled project as the start-up choices open it.
ProjectOpenOptions newProjectOptions() {
    return TolbrentApp::projectOpenOptions(false);
}

// The new project a start-up object is made in: the swatch folders scanned as at start-up.
ProjectOpenOptions projectForObjectOptions() {
    ProjectOpenOptions options = newProjectOptions();
    options.skipStartupSwatchScan = false;
    options.loadSwatchLibraries = true;
    return options;
}

// Every light of the document after the first becomes directional, at the origin.
void makeLaterLightsDirectional(SceneX& document) {
    const int count = document.getMemberCount(kMemberTypeLight);
    for (int i = 1; i < count; ++i) {
        LightX* light = LightX::fromMember(document.getMember(kMemberTypeLight, i));
        if (!light) continue;
        light->setType(ShadingLight::kDirectional);
        light->getTransform().setTranslate({0.0, 0.0, 0.0});
    }
}

}  // namespace

// ---------------------------------------------------------------------------- the run

void TolbrentApp::openAtStart(const char* projectPath, bool newScene) {
    if (!projectPath && !newScene) return;
    // The panels the run makes take the document when they hear of its replacement, and the
    // frame window paints before they exist: without the wait that paint would deliver the news
    // to no panel (the Material Editor would start without its first material).
    changeDelivery_.waitForWorkspace(true);
    if (projectPath) {
        openCommandLineFile(projectPath);
    } else if (sceneManager_) {
        sceneManager_->openProject(nullptr, projectOpenOptions(false));
    }
}

int TolbrentApp::run() {
    // The image library runs for the whole program already (the start-up's image files).
    return runGuardedByKind([this] { return runWorkspace() ? 0 : -1; },
                            [this](const char* text) { reportError(text, true); });
}

bool TolbrentApp::runWorkspace() {
    // Nothing runs before init has made the managers.
    if (!sceneManager_ || !frameManager_) return false;
    int choice = -1;
    int value = -1;
    int recentIndex = -1;
    // A project opened from the command line is the document already; otherwise the start-up
    // dialog asks, and makes a new untitled document meanwhile.
    if (!documentScene()) {
        choice = showStartupDialog(&value, nullptr, nullptr, &recentIndex, false);
        if (choice == kChoiceQuit) return true;
    }
    if (SceneX* document = documentScene()) makeLaterLightsDirectional(*document);

    frameManager_->createFrameWindow(false, false);
    frameManager_->makePanels();
    if (SceneX* document = documentScene())
        renderWindows_->renameProjectInTitles("", document->getSceneName());
    // Refreshing the tracks, panels and views after the document change comes with the panels.
    // A choice that failed leaves the document the scene manager made: the workspace goes on.
    applyStartupChoice(choice, value, recentIndex);
    // The Material Editor takes its first material when the document's replacement is delivered,
    // after this load: it has no swatch in the library for the load to empty.
    if (choice == -1) loadAllSwatchLibraries(*sceneManager_, true);
    // The panels listen: what the start announced may reach them.
    changeDelivery_.waitForWorkspace(false);

    frameManager_->restoreUIStates();
    frameManager_->showFrameWindow();
    vqWindow* workspace = workspaceWindow();
    if (workspace) {
        workspace->setKeyboardFocus(workspace);
        workspace->show();
    }
    vqRunMainLoop(workspace);
    setApp(this);
    closeWorkspace();
    return true;
}

int TolbrentApp::closeWorkspace() {
    Service<MaterialServices>::get().flushChangedTextures();
    frameManager_->storeWindowLocation(nullptr);
    frameManager_->hideFrameWindow();
    frameManager_->destroyPanels();
    return 0;
}

// ---------------------------------------------------------------------------- start-up choice

int TolbrentApp::showStartupDialog(int* value, int* initial, AString* title, int* recentIndex,
                                   bool apply) {
    (void)initial;
    if (!sceneManager_) return kChoiceQuit;
    // A document exists while the dialog is shown: a new untitled project, which also reads the
    // preferences and with them the recent projects the dialog offers. The choice replaces it with
    // its own, so it gives back the untitled name it took: that document is "Untitled" too.
    const int32_t untitledBefore = sceneManager_->untitledCounter;
    ProjectOpenOptions options = newProjectOptions();
    options.refreshViews = false;
    options.skipStartupSwatchScan = false;
    options.releaseTextures = true;
    sceneManager_->openProject(nullptr, options);
    sceneManager_->untitledCounter = untitledBefore;

    const std::string caption = title && title->c_str()[0] ? title->c_str() : kProductName;
    vqRect rect(0, 0, OrvikStartupDialog::kWidth, OrvikStartupDialog::kHeightStandalone);
    auto dialog = std::make_unique<OrvikStartupDialog>(rect, caption.c_str(), sceneManager_.get());
    dialog->show();
    dialog->setKeyboardFocus(dialog.get());
    vqRunModalLoop(dialog.get());
    dialog->hide();
    const int choice = dialog->getChoice();
    if (value) *value = dialog->getValue();
    if (recentIndex) *recentIndex = dialog->getRecentIndex();
    dialog.reset();

    if (apply) applyStartupChoice(choice, value ? *value : 0, recentIndex ? *recentIndex : 0);
    return choice;
}

int TolbrentApp::applyStartupChoice(int choice, int value, int recentIndex) {
    if (!sceneManager_) return -1;
    if (choice == kChoiceRecentProject) {
        OrvikPrefs* prefs = preferences();
        if (prefs && recentIndex >= 0 && recentIndex < prefs->getRecentCount()) {
            // A copy: the open rebuilds the recent list from the preferences file.
            const std::string path = prefs->getRecentPath(recentIndex);
            currentFile = ProjectFileChoice::at(path.c_str());
            return sceneManager_->openProject(path.c_str(), newProjectOptions());
        }
        choice = kChoiceNewScene;
    }
    // A new project has no file yet: a save must ask for one rather than write over the file of
    // the project it replaced.
    if (choice == kChoiceNewScene) {
        currentFile = ProjectFileChoice{};
        return sceneManager_->openProject(nullptr, newProjectOptions());
    }
    if (choice == kChoiceOpenProject) {
        sceneManager_->openProjectWithDialog(currentFile, false);
        return 0;
    }
    if (choice < kChoiceFirstNewWithObject || choice > kChoiceLastNewWithObject) return -1;

    currentFile = ProjectFileChoice{};
    const int status = sceneManager_->openProject(nullptr, projectForObjectOptions());
    // Without its new project there is nothing to make the object in.
    if (status != 0) return status;
    SceneX* document = documentScene();
    int result = -1;
    switch (choice) {
        case 3:
        case 11:
            result = objectManager_->importIllustratorObject(false, false, nullptr, false);
            break;
        case 4:
            result = objectManager_->importIllustratorObject(false, true, nullptr, false);
            break;
        case 5:
            result = objectManager_->importObjectFile(nullptr, nullptr, nullptr, false);
            break;
        case 6:
            objectManager_->createTextObject(nullptr, nullptr, false, 0, false);
            result = 0;
            break;
        case 7:
            result = objectManager_->createFlagObject(nullptr, true, false, 10.0);
            break;
        case 8:
            result = objectManager_->createPrimitiveObject(document, true, value, false, true);
            break;
        case 9:
        case 10: {
            const bool lathe = choice == 9;
            ObjectX* made = objectManager_->createExtrudedObject(lathe, nullptr, true, false, true,
                                                                 false, false, 0.0, 0.0);
            result = made ? 0 : -1;
            break;
        }
        default:
            break;
    }
    if (result == 0) cameraManager_->setStandardView(kStartupObjectView, false);
    return result;
}
