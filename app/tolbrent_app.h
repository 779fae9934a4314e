#pragma once
// TolbrentApp: the one application object of the program. It owns the interface string table,
// every manager (the scene manager with the preferences), the clipboard scrap, the open render
// windows and the handles of the menus, and every part of the program reaches them through
// getApp() and an accessor named as the field.
//
// Its life is the program's: made before the frame window, initialised while the frame window is
// created (init makes the managers), run (app_run.cpp: the start-up choice and the main loop),
// and deleted after the run. The object's life is also the start-up's: the constructor starts
// the program (app/startup.h: registrations, services, starts) and the destructor stops it after
// the managers are gone, so every service the managers reach while they go still answers.
//
// The services of the start-up reach the managers through getApp(): before init, and with no
// application at all (tests of one subsystem, tools), they answer with their defaults.
//
// The menu command handlers and the menu state are in menu_commands.cpp and menu_state.cpp, the
// run and the start-up choice in app_run.cpp. UI thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "app/commands/command_registry.h"
#include "app/commands/keymap.h"
#include "app/commands/ui_context.h"
#include "app/commands/ui_notices.h"
#include "app/loop_change_delivery.h"
#include "app/services/app_managers.h"
#include "app/shell/render_window_registry.h"
#include "core/a_string.h"
#include "core/command_enabler.h"
#include "core/product_name.h"
#include "document/built_in_scene.h"
#include "document/project_file.h"
#include "document/render_progress.h"

namespace platform {
struct Win;
struct AccelResource;
class Menu;
}  // namespace platform

class CommandIO;
class DocumentChangedMark;
class AppPreviewArrangement;
class EditingPanelsShown;
class OpenedDocumentAnswers;
class ObjectScrap;
class OrvikCameraManager;
class OrvikFlagUnitManager;
class OrvikForcesManager;
class OrvikFrameManager;
class PreferenceSwitches;
class OrvikLightManager;
class OrvikLightingStyleManager;
class OrvikMaterialManager;
class OrvikObjectManager;
class OrvikObjectStyleManager;
class OrvikPrefs;
class OrvikRenderWindow;
class OrvikSceneManager;
class OrvikTextManager;
class PreferencesTextFavourites;
class RenderWindowFollower;
class OrvikTrackManager;
class OutputRenders;
class TimelineModel;
class SceneX;
class vqStringTable;
class vqWindow;

class TolbrentApp : public CommandEnabler, public RenderWindowHost, public UiShell {
  public:
    // The product name the window title, the About and Help windows and the start-up dialog show.
    static constexpr const char* kProductName = kShownProductName;
    static constexpr const char* kSaveChangesQuestion = "\rWould you like to save the current scene?";
    static constexpr const char* kNoHelpMessage = "\rNo Help Available.";

    // Told of each owned object as it is made (made true) and deleted (made false), under the
    // name of its class; see setLifecycleTrace.
    using LifecycleTrace = std::function<void(std::string_view what, bool made)>;

    // Starts the program (app/startup.h), registers the class's keywords, makes the two push-pop
    // scenes and becomes the application getApp() answers.
    TolbrentApp();
    // Deletes the auxiliary windows, the managers, the render windows, in that order, then stops
    // the program; getApp() answers null afterwards when it answered this object.
    ~TolbrentApp() override;
    TolbrentApp(const TolbrentApp&) = delete;
    TolbrentApp& operator=(const TolbrentApp&) = delete;

    // ---------------------------------------------------------------- keyword target
    // Writes nothing: the application has no lines of its own. 0.
    int writeCommands(CommandIO& io) override;
    // The class's table: "begin" and "end".
    CommandTable* getCommandTable() override;
    const char* getClassName() override { return "TolbrentApp"; }
    // The application opens no child blocks of its own: false.
    virtual bool beginChildBlock(const AString& name, CommandIO& io);

    // ---------------------------------------------------------------- auxiliary value and window
    virtual int setAuxValue(int value);
    virtual int getAuxValue();
    // The window is owned from then on and deleted with the application.
    virtual vqWindow* setAuxWindow(vqWindow* window);
    virtual vqWindow* getAuxWindow();

    // ---------------------------------------------------------------- menus (menu_state.cpp)
    virtual bool initMenus();
    virtual bool updateMenus(int item, int);

    // ---------------------------------------------------------------- life
    // Makes the string table and every manager in their order; true. Allocation
    // failure throws and is not caught here.
    virtual bool init();

    // ---------------------------------------------------------------- run (app_run.cpp)
    // The document the run starts with, opened before it: the project named on the command line
    // (its path as given), else with newScene a new untitled one; nothing without either (the
    // start-up dialog asks). Its announcements wait for the workspace's panels.
    void openAtStart(const char* projectPath, bool newScene);
    // The guarded workspace run: 0 when it ended normally, -1 when it could not run (no
    // managers), 100 after an error that escaped it (reported by the run's guard).
    virtual int run();
    // A start-up choice carried out on the document: 0 on success, -1 for a choice outside 1 to
    // 12 or a failed object creation, otherwise the scene manager's status.
    virtual int applyStartupChoice(int choice, int value, int recentIndex);
    // One workspace run, from the start-up choice to the end of the main loop; true when the
    // main loop ended normally.
    virtual bool runWorkspace();
    // Tidies after the main loop: the workspace window stored, hidden and destroyed. 0.
    virtual int closeWorkspace();

    // ---------------------------------------------------------------- small operations
    // Shows the message unless the scene manager is quiet (or missing), then with askToSave
    // offers to save the document.
    virtual void reportError(const char* message, bool askToSave);
    // True when the document may now be discarded or replaced: it had no changes, the user
    // declined to save, or the save succeeded.
    bool askSaveChanges() override;
    // The start-up dialog, modally; its choice.
    virtual int showStartupDialog(int* value, int* initial, AString* title, int* recentIndex,
                                  bool apply);
    // Saves the document under the current file; 0 on success.
    virtual int saveProject();
    // File > New and Clear Scene: the save question, then the preferences written and a new,
    // empty project in place of the document, with no current file. False (nothing changed)
    // when the user cancelled or the save failed.
    bool startNewProject() override;
    // How the application opens a project, or starts a new one: views refreshed, the swatch
    // folders' start-up scan skipped, no swatch libraries loaded, quietly; the textures of the
    // project replaced are released when asked (the menus and the command line ask, the start-up
    // choices do not).
    static ProjectOpenOptions projectOpenOptions(bool releaseTextures);
    // Ends the main loop, after the save question when ask is set; false when the user cancelled.
    virtual bool quit(bool ask);
    void showAbout() override;
    void showHelp() override;

    // Stops the animation timeline's playback when it runs.
    void stopPlaybackIfPlaying();

    // ---------------------------------------------------------------- keyword handlers
    // "begin <class>": a child block the target accepts, or the scene manager's block ("begin
    // OrvikSceneManager"), whose lines then go to the scene manager. 0, or -1 for another name.
    static int onBeginKeyword(CommandIO& io, CommandEnabler* target);
    // "end <class>": pops the target when the name is its class name. 0, or -1.
    static int onEndKeyword(CommandIO& io, CommandEnabler* target);

    // ---------------------------------------------------------------- commands
    // (menu_commands.cpp) The program's commands, filled at construction; menus, keys, panel
    // buttons and tests run them by id or by menu item.
    CommandRegistry& commands() { return commands_; }
    // The program's key bindings, filled at construction with the commands.
    const Keymap& keymap() const { return keymap_; }
    // The frame window's bindings as the accelerator table the main loop translates.
    const platform::AccelResource* frameAccelerators() {
        return keymap_.frameAccelerators(commands_);
    }
    // The context the commands run in, brought up to date (the document, the managers, the
    // window holding the keyboard focus) before it is returned; the panels that run commands
    // keep a pointer to it.
    UiContext& commandContext();
    // The managers' record the context and the managers read (empty before init and after the
    // managers go).
    const AppManagers& managerRecord() const { return managers_; }
    // The command of the menu item or accelerator id run in the context: false when no command
    // has that item (the frame window then hands the id on), true otherwise, whether or not the
    // command could run.
    bool runMenuCommand(int id);
    // The render window the File menu's Save Picture acts on: the window holding the keyboard
    // focus (its windowed host), as for Close, when it is a listed render window; null
    // otherwise.
    OrvikRenderWindow* activeRenderWindow();
    // UiShell: what only the application does for a command.
    ProjectFileChoice& projectFile() override { return currentFile; }
    int openProjectFile(const char* path) override;
    int& lastPictureKindIndex() override { return lastPictureKindIndex_; }
    void refreshMenus() override { updateMenus(-1, 0); }

    // ---------------------------------------------------------------- accessors
    // Null before init (and the push-pop scenes never).
    SceneX* hostPushPopScene() const { return hostPushPop_.get(); }
    SceneX* optionsPushPopScene() const { return optionsPushPop_.get(); }
    vqStringTable* stringTable() const { return stringTable_.get(); }
    // The scene manager's preferences; null before init.
    OrvikPrefs* preferences() const;
    OrvikSceneManager* sceneManager() const { return sceneManager_.get(); }
    OrvikCameraManager* cameraManager() const { return cameraManager_.get(); }
    OrvikObjectManager* objectManager() const { return objectManager_.get(); }
    OrvikObjectStyleManager* objectStyleManager() const { return objectStyleManager_.get(); }
    OrvikMaterialManager* materialManager() const { return materialManager_.get(); }
    OrvikLightManager* lightManager() const { return lightManager_.get(); }
    OrvikLightingStyleManager* lightingStyleManager() const { return lightingStyleManager_.get(); }
    OrvikTrackManager* trackManager() const { return trackManager_.get(); }
    // The document's timeline in frames, for the timeline panel to observe: bound to the
    // document scene when it opens (setAnimationScene), following it when it is replaced.
    TimelineModel* timelineModel() const { return timelineModel_.get(); }
    OrvikTextManager* textManager() const { return textManager_.get(); }
    OrvikFlagUnitManager* flagUnitManager() const { return flagUnitManager_.get(); }
    OrvikFrameManager* frameManager() const { return frameManager_.get(); }
    OrvikForcesManager* forcesManager() const { return forcesManager_.get(); }
    ObjectScrap* scrap() const { return scrap_.get(); }
    RenderWindowRegistry& renderWindows() { return *renderWindows_; }
    // What shows the document's renders in render windows (render_window_follower.h).
    RenderWindowFollower& renderWindowFollower() { return *renderWindowFollower_; }
    // The program's built-in scene, loaded by init and kept for the application's life; while
    // loaded it is the installed profile library.
    BuiltInScene& builtInScene() { return builtInScene_; }

    // The document scene of the scene manager; null before init or without a document.
    SceneX* documentScene() const;

    // The workspace window (the frame manager's); null while there is none.
    vqWindow* workspaceWindow() override;

    // Who is told of each owned object made and deleted; set before init to see every one.
    void setLifecycleTrace(LifecycleTrace trace) { trace_ = std::move(trace); }

    // ---------------------------------------------------------------- the frame window's fields
    // Set by the frame window (entry point and window creation); the menus are the window layer's
    // (platform::MenuBar owns the bar and its submenus), so none is destroyed here.
    platform::Win* frameWindow = nullptr;
    platform::Win* mdiClient = nullptr;
    const platform::AccelResource* accelerators = nullptr;
    platform::Menu* menuBar = nullptr;
    platform::Menu* fileMenu = nullptr;
    platform::Menu* editMenu = nullptr;
    platform::Menu* objectMenu = nullptr;
    platform::Menu* windowMenu = nullptr;
    platform::Menu* panelMenu = nullptr;
    platform::Menu* recentMenu = nullptr;
    // The project file of the document; empty for a new project.
    ProjectFileChoice currentFile;

  private:
    void registerKeywords();
    // Makes one owned object and tells the trace.
    template <typename T, typename... Args>
    void make(std::unique_ptr<T>& field, std::string_view what, Args&&... args);
    // Hands the managers made to the services' record (app/services/app_managers.h).
    void publishManagers();
    // Deletes one owned object, when set, and tells the trace.
    template <typename T>
    void drop(std::unique_ptr<T>& field, std::string_view what);
    void deleteManagers();
    void loadBuiltInScene();

    LifecycleTrace trace_;
    std::unique_ptr<SceneX> hostPushPop_;
    std::unique_ptr<SceneX> optionsPushPop_;
    std::unique_ptr<vqWindow> auxWindow_;
    std::unique_ptr<vqWindow> secondAuxWindow_;
    int auxValue_ = 0;

    std::unique_ptr<vqStringTable> stringTable_;
    // What the panels tell each other; declared before the frame manager, whose panels listen.
    UiNotices uiNotices_;
    // Declared before the scene manager, whose announcer asks it for each delivery.
    LoopChangeDelivery changeDelivery_;
    std::unique_ptr<OrvikSceneManager> sceneManager_;
    std::unique_ptr<OrvikCameraManager> cameraManager_;
    std::unique_ptr<OrvikObjectManager> objectManager_;
    std::unique_ptr<OrvikObjectStyleManager> objectStyleManager_;
    std::unique_ptr<OrvikMaterialManager> materialManager_;
    std::unique_ptr<OrvikLightManager> lightManager_;
    std::unique_ptr<OrvikLightingStyleManager> lightingStyleManager_;
    std::unique_ptr<OrvikTrackManager> trackManager_;
    std::unique_ptr<TimelineModel> timelineModel_;
    std::unique_ptr<OrvikTextManager> textManager_;
    // The text manager lists the user's text favourites first, read from the preferences.
    std::unique_ptr<PreferencesTextFavourites> textFavourites_;
    std::unique_ptr<OrvikFlagUnitManager> flagUnitManager_;
    // What the workspace layouts keep of the 3D preview; it outlives the frame manager.
    std::unique_ptr<AppPreviewArrangement> previewArrangement_;
    std::unique_ptr<OrvikFrameManager> frameManager_;
    // The tool tips as the preferences say, while the scene manager exists.
    std::unique_ptr<PreferenceSwitches> preferenceSwitches_;
    // The workspace title's changed mark, while the scene manager exists.
    std::unique_ptr<DocumentChangedMark> changedMark_;
    // The editing panels brought forward when the document's editing state asks for them.
    std::unique_ptr<EditingPanelsShown> panelsShown_;
    std::unique_ptr<OpenedDocumentAnswers> openedDocumentAnswers_;
    std::unique_ptr<OrvikForcesManager> forcesManager_;
    std::unique_ptr<ObjectScrap> scrap_;

    // Declared before the registry, whose windows call it back until they go with it.
    std::unique_ptr<RenderWindowFollower> renderWindowFollower_;
    std::unique_ptr<RenderWindowRegistry> renderWindows_;
    // The follower hears the scene manager's renders while both exist.
    std::optional<ScopedRenderProgressListening> renderWindowsFollowing_;
    // Made with the scene manager, dropped before it (its Output panel watches it).
    std::unique_ptr<OutputRenders> outputRenders_;
    CommandRegistry commands_;
    Keymap keymap_;
    // The managers' record the application's own context and the managers read, filled once
    // they are made whether or not a started program's services also read them (its record is
    // a copy).
    AppManagers managers_;
    UiContext commandContext_;
    // The position of the kind chosen at the last Save Picture in its dialog's list, offered
    // first at the next (0 at first and after a cancel).
    int lastPictureKindIndex_ = 0;
    BuiltInScene builtInScene_;
    // Declared after the scene, so it is put back before the scene goes.
    std::unique_ptr<ScopedService<ProfileLibrary>> installedProfileLibrary_;
    // Whether this object started the program (a program started before it is left running).
    bool startedProgram_ = false;
};

// The application; null before it is made and after it is deleted.
TolbrentApp* getApp();
void setApp(TolbrentApp* app);
