#pragma once
// UiContext: what a command (and, later, a panel) works on, handed to it rather than fetched: the
// document, the managers, the workspace and its panels, the registry to run another command, the
// notices the panels tell each other, the window holding the keyboard focus, and the
// application's own operations. The application keeps
// one and brings `focus` up to date before each key press and menu; a test builds its own over the
// real objects. A field is null where the program has no such thing (no document, no workspace,
// a test without the application), and the commands that need it cannot run then.
//
// UI thread only.

class CommandRegistry;
class Keymap;
class ObjectScrap;
class UiNotices;
class OrvikFrameManager;
class OrvikObjectManager;
class OrvikPrefs;
class OrvikSceneManager;
class OrvikTrackManager;
class RenderWindowRegistry;
struct ProjectFileChoice;
class OutputRenders;
class ObjectScrap;
class SceneX;
class SceneMember;
class vqWindow;
struct AppManagers;
template <typename T>
class PtrArray;

// What only the application does for a command: its save question and the project's file, the
// start of a new project, the About and Help windows. The application object is the one
// implementation.
class UiShell {
  public:
    virtual ~UiShell() = default;
    // True when the document may now be discarded or replaced (no changes, the user declined to
    // save, or the save succeeded).
    virtual bool askSaveChanges() = 0;
    // The save question, then a new empty project in place of the document; false when the user
    // cancelled or the save failed.
    virtual bool startNewProject() = 0;
    // The project file of the document; empty for a new project.
    virtual ProjectFileChoice& projectFile() = 0;
    // Opens the project at the path in place of the document, as the menus open one (views
    // refreshed, quietly, the replaced project's textures released): the scene manager's status.
    virtual int openProjectFile(const char* path) = 0;
    virtual void showAbout() = 0;
    virtual void showHelp() = 0;
    // The menus brought up to date now rather than when one opens (the Panel menu's check
    // marks after a panel toggled).
    virtual void refreshMenus() = 0;
    // The place, in Save Picture's list of kinds, of the kind chosen last (offered first next).
    virtual int& lastPictureKindIndex() = 0;
};

struct UiContext {
    OrvikSceneManager* document = nullptr;  // the document (scene manager); null: none
    const AppManagers* managers = nullptr;  // the managers record (app/services/app_managers.h)
    OrvikFrameManager* frames = nullptr;    // the workspace and its panels
    CommandRegistry* commands = nullptr;    // to run another command
    const Keymap* keys = nullptr;           // which command a key runs where
    UiNotices* notices = nullptr;           // what one panel tells the others (ui_notices.h)
    vqWindow* focus = nullptr;              // the window holding the keyboard focus, if any
    UiShell* shell = nullptr;               // the application's own operations

    // ---- conveniences, each null (or empty) where the context has no such thing
    // The document scene.
    SceneX* scene() const;
    // The selected members of the document scene; an empty list without one.
    const PtrArray<SceneMember*>& selection() const;
    OrvikObjectManager* objects() const;
    OrvikTrackManager* tracks() const;
    OrvikPrefs* preferences() const;
    RenderWindowRegistry* renderWindows() const;
    OutputRenders* outputRenders() const;
    // The program's clipboard of copied objects, curves and segments.
    ObjectScrap* clipboard() const;
    // The workspace window of the run under way.
    vqWindow* workspace() const;
    // The window of the keyboard focus as the window holding it natively (its windowed host).
    vqWindow* focusHost() const;
};
