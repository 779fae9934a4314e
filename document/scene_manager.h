#pragma once
// OrvikSceneManager: the one object that holds the open project. It owns the document scene, the
// hidden light-bin scene kept beside it, the image cache and the frame renderer, and keeps the
// settings of the scene-settings block (document/scene_settings_block.h): viewer mode and tool,
// window placements, the version record of the last file read, text-variable batches. Its keyword
// table is the settings block, so its own lines, followed by the scene and the managers' blocks,
// make up a project file and the preferences file.
//
// The managers, panels and the preferences it tells about the document are above this layer:
// it reaches them through SceneManagerServices, whose defaults are those of a program without
// them (tests, tools). UI thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "animation/animation_services.h"
#include "core/a_path.h"
#include "core/a_string.h"
#include "core/change_notices.h"
#include "core/command_enabler.h"
#include "core/ptr_array.h"
#include "core/services.h"
#include "materials/image_file_check.h"
#include "document/editing_state.h"
#include "document/missing_pictures.h"
#include "document/preferences.h"
#include "document/project_file.h"
#include "document/render_progress.h"
#include "document/scene_settings_block.h"
#include "document/swatch_library_services.h"
#include "objects/cameras/camera.h"

class AFile;
class BuiltInScene;
class ImageFile;
class ImageMap;
class CommandEnabler;
class CommandIO;
class GlobalMemBlock;
class ImageCache;
class OrvikSceneRenderer;
class OrvikStyle;
class OrvikSceneManager;
class OrvikTextManager;
class OrvikTrackManager;
class RasterImage;
class RenderItemUnit;
class ProfileI;
class SceneX;
class SwatchLibraryList;

// Told at once, before the document scene stops being the document (replaced, closed or handed
// out) and while it is still alive: whoever keeps a pointer into it (a window's camera, a tool's
// working list) lets go now, not at the next turn of the event loop when the scene may be gone.
// The coalesced "scene replaced" announcement that follows is for redraws.
class SceneReplacementListener {
  public:
    virtual ~SceneReplacementListener() = default;
    virtual void sceneAboutToBeReplaced(SceneX& outgoing) = 0;
};

// What the scene manager asks of the application about the managers that work on its document:
// the managers themselves, the object and camera managers' part in letting go of a document and
// in deleting every object, and the preferences. Files, windows,
// swatch libraries, dialogs and the keyboard have their own interfaces
// (project_file_services.h, window_geometry.h, swatch_library_services.h,
// document_dialogs.h, core/keyboard_state.h); what the panels show they learn from the manager's
// announcements (changes()), and what the render windows show from its renders' (renderProgress()).
// The bodies are what happens without an application.
class SceneManagerServices {
  public:
    virtual ~SceneManagerServices() = default;

    // ---------------------------------------------------------------- managers
    // The application's scene manager, on whose document the free services work and whose
    // renderer draws swatch thumbnails; none (thumbnails are then not rendered).
    virtual OrvikSceneManager* sceneManager() { return nullptr; }
    // The application's track manager; none.
    virtual OrvikTrackManager* trackManager() { return nullptr; }
    // The text manager that keeps the 3D text window's placement; none.
    virtual OrvikTextManager* textManager() { return nullptr; }
    // The application's built-in scene (document/built_in_scene.h), which new documents take
    // their bevel from and the swatch previews their objects and backdrops; none: a program
    // without it, whose documents and previews go without.
    virtual const BuiltInScene* builtInScene() { return nullptr; }

    // ---------------------------------------------------------------- the object manager
    // Letting go of a document: its temporary object deleted, its current object forgotten.
    // Nothing. (Emptying the selection and deleting the selected objects are the object
    // manager's answers to the track manager too: ObjectSelectionServices.)
    virtual void deleteTemporaryObject() {}
    virtual void resetCurrentObject() {}
    // Every object selected (selectAll with true, false, then updateSelection with false); the
    // selection deleted with undo, the tracks it empties going without a question each (the
    // caller asked about deleting everything); its cached object list emptied. Nothing.
    virtual void selectAllObjects() {}
    virtual void deleteObjectSelection() {}
    virtual void clearCachedObjectList() {}
    // The current text-variable batch (TextVariableBatchNumber) put into the scene's text
    // blocks. Nothing.
    virtual void applyTextVariables() {}
    // ---------------------------------------------------------------- the camera manager
    // The main camera recorded in the current view; the named camera views deleted. Nothing.
    virtual void captureCurrentCameraView() {}
    virtual void deleteNamedCameraViews() {}

    // The preferences of the scene manager above; without one, a record of the defaults kept
    // here (not an operation: the scene manager owns them).
    OrvikPrefs& preferences();

  private:
    std::unique_ptr<OrvikPrefs> withoutManager_;
};

inline SceneManagerServices& sceneManagerServices() {
    return Service<SceneManagerServices>::get();
}

class OrvikSceneManager : public CommandEnabler {
  public:
    // Viewer modes and tools of the 3D view's mouse.
    static constexpr int kViewerModeCamera = 0;
    static constexpr int kViewerModeObject = 1;
    static constexpr int kViewerModeLight = 3;
    static constexpr int kViewerToolTumble = 4;

    // Every setting at its default, the image cache and the renderer made, shadows on, the
    // program's own version in the version record. Allocation failure throws.
    OrvikSceneManager();
    // The document (its undo history cleared), the renderer, then the image cache.
    ~OrvikSceneManager() override;
    OrvikSceneManager(const OrvikSceneManager&) = delete;
    OrvikSceneManager& operator=(const OrvikSceneManager&) = delete;

    int writeCommands(CommandIO& io) override;
    CommandTable* getCommandTable() override;
    const char* getClassName() override { return "OrvikSceneManager"; }

    // ---------------------------------------------------------------- the document
    SceneX* getDocumentScene() const { return documentScene_.get(); }
    SceneX* getLightBinScene() const { return lightBinScene_.get(); }
    // Takes a new document scene and its light-bin scene (either may be null), deleting the ones
    // held before. The open and new-document operations use it.
    void setDocument(std::unique_ptr<SceneX> document, std::unique_ptr<SceneX> lightBin);
    // Hands the document scene and its light-bin scene to the caller; the manager holds none.
    std::pair<std::unique_ptr<SceneX>, std::unique_ptr<SceneX>> takeDocument();
    // Prepares the reserved scenes beside the document: the light-bin scene, and the reserved
    // members a document read from a file may lack.
    void prepareReservedScenes();
    // A new document under the name, holding the default members (the document held before, if
    // any, closed first), with the render settings a new document starts with.
    void startNewDocument(const char* name);
    // Lets every manager and panel go of the document, then deletes it and its light-bin scene.
    // Without a document only the temporary object and the textures are seen to.
    void closeDocument(bool clearSwatchLists, bool releaseTextures);
    // The document scene evaluated at the frame (-1: its current frame) as the program shows it,
    // with its track manager's switches. Nothing without a document or without the program's
    // track manager: a document opened only to be rendered is evaluated frame by frame by the
    // render, and is otherwise left as it was read.
    void evaluateDocumentAt(double frame, bool force = true);
    // The document's image map "defaultBGImageMap" becomes the renderer's background image
    // (marked permanent), or the link is emptied when there is none.
    void relinkDefaultBackgroundImage();

    // What changed in the document, for the views, panels, menus and the shell to listen to
    // (core/change_notices.h). The document scene announces through it while it is the document;
    // the manager itself announces a document replaced or closed ("scene replaced"), the
    // preferences and the swatch libraries. The application delivers once per turn of its loop.
    ChangeAnnouncer& changes() { return changes_; }
    // A document opened (ChangeKind::documentOpened), told at once, inside the open, to those
    // that bring what they keep of a document up to it before its segments are prepared (the
    // program's managers). Only that notice goes through it: everything else the open announced
    // waits in changes() for the next delivery, which reaches the panels made after the open
    // too (a project opened from the command line is read before the workspace has panels).
    ChangeAnnouncer& openings() { return openings_; }
    // What the user edits in the editing panels (document/editing_state.h): the managers read
    // and change it, the panels show it; its changes are announced through changes().
    EditingState& editingState() { return editingState_; }
    // What the document's final renders tell as they go (render_progress.h), and whether one is
    // stepping the document through its frames.
    RenderProgress& renderProgress() { return renderProgress_; }
    const RenderProgress& renderProgress() const { return renderProgress_; }
    // The user's preferences the manager keeps for the program's run: the Preferences record in
    // effect, with the favourites and libraries. Read the values here; put new ones into effect
    // through applyPreferences, which those who show a preference (the tool tips, the sliders,
    // the recent files) hear.
    OrvikPrefs& preferences() { return preferences_; }
    const OrvikPrefs& preferences() const { return preferences_; }
    // The record's values become the preferences (the recent projects with them), the
    // program-wide variables that follow them are set (the ray bounce limit, the hard shading
    // angle of new objects), and ChangeKind::preferences is announced once. The renderer and the
    // document are left as they are: a new document reads what it takes from the preferences
    // when it is made.
    void applyPreferences(const Preferences& values);

    // The record the settings block's preference lines write into while a file is read. A read
    // of a project file puts the lines into a copy of the preferences and applies it when the
    // lines end, when they changed it (one announcement, however many lines); a reader that
    // wants the values itself (the preferences file, which applies them only when the whole file
    // read) gives its own record for the scope's life. Outside a read a line applies at once.
    bool isReadingPreferences() const { return preferencesRead_ != nullptr; }
    Preferences& preferencesBeingRead() { return preferencesRead_ ? *preferencesRead_ : preferences_; }
    class ReadingPreferencesInto {
      public:
        ReadingPreferencesInto(OrvikSceneManager& manager, Preferences& record)
            : manager_(manager), before_(manager.preferencesRead_) {
            manager_.preferencesRead_ = &record;
        }
        ~ReadingPreferencesInto() { manager_.preferencesRead_ = before_; }
        ReadingPreferencesInto(const ReadingPreferencesInto&) = delete;
        ReadingPreferencesInto& operator=(const ReadingPreferencesInto&) = delete;

      private:
        OrvikSceneManager& manager_;
        Preferences* before_;
    };
    // The listeners told before the document scene goes (not owned; adding one twice has no
    // further effect). One removed while the others are told is not called.
    void addReplacementListener(SceneReplacementListener& listener);
    void removeReplacementListener(SceneReplacementListener& listener);

    ImageCache& getImageCache() const { return *imageCache_; }
    OrvikSceneRenderer& getRenderer() const { return *renderer_; }

    // ---------------------------------------------------------------- small accessors
    void setViewerMode(int32_t mode) { viewerMode = mode; }
    void setViewerTool(int32_t tool) { viewerTool = tool; }
    void setObjectAxisMode(bool on) { objectAxisMode = on; }
    // The Animation Controls panel's control set: false Easy, true Advanced.
    void setAdvancedAnimControls(bool on) { advancedAnimationWindow = on; }
    bool getAdvancedAnimControls() const { return advancedAnimationWindow; }
    void setFragDialogPos(int32_t x, int32_t y) {
        fragDialogX = x;
        fragDialogY = y;
    }
    void getFragDialogPos(int32_t& x, int32_t& y) const {
        x = fragDialogX;
        y = fragDialogY;
    }
    int getTextVariableBatchCount() const { return int(textVariableBatches.size()); }
    // Saves the material, object-style, light and lighting-style libraries in that order under
    // the busy cursor, stopping at the first that fails: 0, or that failure's code.
    int saveAllSwatchLibraries();
    // True when an element equals the text exactly (case and length).
    static bool isStringInArray(const std::vector<AString>& array, const char* text);

    // ---------------------------------------------------------------- text-variable batches
    // (text_variables.cpp) The batches rebuilt from the text-variable file: one batch per line
    // that the line rule accepts (document/text_variables.h), empty lines skipped. 0; -1 when a
    // file is named and cannot be opened (no batches then). A line longer than
    // kMaxTextVariableLine adds no batch and is reported to the user by its number.
    int readTextVariableFile();
    // The fields of a batch: a negative index gives the current one (TextVariableBatchNumber,
    // 1-based, kept within the batches), an index past the end the last; with no batches an
    // empty list.
    const std::vector<AString>& getTextVariableBatch(int index) const;

    // ---------------------------------------------------------------- undo and redo
    // (undo_commands.cpp) One step back or forward in the document's undo history under the busy
    // cursor, announcing what the step changed, then the model work the restored state implies
    // (UndoServices); with nothing to undo or redo (or undo off, or no document) only the alert
    // beep sounds.
    void undo();
    void redo();

    // ---------------------------------------------------------------- project files
    // (document/project_file_*.cpp) Opens the project at the path, or a new document for none:
    // 0 when it is now the document, else the failure's code (see project_file.h).
    int openProject(const char* path, const ProjectOpenOptions& options);
    // Reads a project (or the preferences file) from the open file; closes it. 0, or the failing
    // line's result.
    int readProjectFile(AFile& file, const ProjectReadOptions& options);
    // Reads a project from the block at the offset. 0, or the failing line's result.
    int readProjectFromMemory(const GlobalMemBlock& block, int64_t offset, bool refreshViews,
                              bool checkImages, bool postLoad);
    // (project_file_memory.cpp) Writes the project into the block from the offset on, as a file
    // would hold it (wholeProject) or the document scene's block alone, closed by the line
    // "**EndOfStream**" and cut to the bytes written plus one; usedSize receives the block's size.
    // Without includeObjects the copy leaves out the objects, tracks and text blocks (the open
    // scene keeps them). Pictures go in binary form. The block holds at most
    // kProjectMemoryLimit bytes. 0, or the writer's non-zero result.
    int writeProjectToMemory(GlobalMemBlock& block, int64_t offset, int64_t& usedSize,
                             bool saveSwatchLibraries, bool wholeProject, bool includeObjects);
    // writeProjectToMemory into a fresh block of at most kProjectMemoryLimit bytes, with the
    // message "Failure saving current scene. We may have run out of memory." when it fails (the
    // block is then freed).
    bool keepProjectInMemory(GlobalMemBlock& block);
    // The steps after a document has been read or made. The document's own work (undo depth,
    // the older tracks' origins, the segments prepared, the scene placed at its frame) is done
    // here; what the interface keeps of a document it brings up to date when it hears
    // ChangeKind::documentOpened through openings(), delivered at once, before the segments are
    // prepared: the text blocks linked and the timeline rows made by the answers are what the
    // preparation and the placement work on. The same notice waits in changes() for the views
    // and panels, with the rest of what the open announced.
    void afterDocumentLoaded(bool refreshViews, bool newDocument, bool quiet);
    // How the last document announced as opened came: a new document or a project read, whether
    // the views are to follow it (refresh-views), whether quietly.
    struct DocumentOpening {
        bool newDocument = false;
        bool refreshViews = false;
        bool quiet = false;
        bool operator==(const DocumentOpening&) const = default;
    };
    const DocumentOpening& lastOpening() const { return lastOpening_; }
    // Writes the project into the open file. 0, or -1 when the output failed. A save keeps the
    // undo history; unless keepUndo is set (a copy is written), a project saved marks the
    // history's saved point (the document stands as its file holds it) and goes to the front of
    // the recent projects.
    int saveToFile(AFile& file, bool keepUndo);
    // Writes the project to the path through a file beside it renamed into place, so the file
    // that was there stays whole when the save fails. 0, or kProjectSaveFailed (message shown).
    // keepUndo as for saveToFile.
    int saveProjectToPath(const char* path, bool keepUndo);
    // A copy of the project written to the path as saveProjectToPath writes it, the undo history
    // and the recent projects untouched and nothing shown: 0, or kProjectSaveFailed.
    int writeProjectCopy(const char* path);
    // (collect_files.cpp) Collect Files on the open project's file: saves the project, asks for a folder, copies every file
    // the scene uses (pictures, the image shaders' pictures of the objects' materials, the
    // text-variable file) into its "Tolbrent Files" folder, writes a copy of the project there
    // that refers to the copies, and opens the saved project again. 0 when the collection ended
    // (also when the copy of the project could not be written, which is reported); -1 when the
    // project was never saved, the folder was not chosen, or a file could not be copied.
    int collectFiles(ProjectFileChoice& projectFile);
    // The render settings a new document of the open starts with (beyond startNewDocument's): a
    // 640 x 480 frame, render method 1, the alpha mask, OpenGL mode 2, shadows, the preferences'
    // ground plane.
    void applyNewDocumentRenderSettings();
    // Save As: asks for the file (always when alwaysAsk or keepUndo, or when fileChoice has no
    // name) with the ".vqa" type, then saves under the chosen path, ".vqa" appended by the name
    // rule; fileChoice then holds the saved path. 0, kProjectSaveCancelled, or the save's failure.
    int saveProjectAs(ProjectFileChoice& fileChoice, bool alwaysAsk, bool keepUndo);
    // Asks for a project file and opens it; fileChoice receives the path chosen. True when a file
    // was chosen and opened.
    bool openProjectWithDialog(ProjectFileChoice& fileChoice, bool loadSwatchLibraries);
    // The next name of the untitled counter: "Untitled", then "Untitled 1", "Untitled 2"...
    AString nextUntitledName();

    // ---------------------------------------------------------------- render to file
    // (document/render_to_file.cpp) Renders a render-queue item: opens its project (which stays
    // the document), renders the frame range once per chosen text-variable batch and writes a
    // movie or an image sequence per batch, with a render log when the preferences ask for one.
    // keepRendering, owned by the queue, may be null; the render stops when it reads 0. 0 when
    // every batch finished; -1 when the output cannot be written (message shown); -3 when the
    // project did not open or the render was stopped; else the image writer's result for the
    // last frame of a sequence.
    int renderItemToFile(const RenderItemUnit& item, const uint8_t* keepRendering);

    // ---------------------------------------------------------------- document services
    // (scene_manager_services.cpp, missing_pictures.cpp)
    // Checks the scene's image files (checkSceneImageFiles in scene_manager_services.h) under
    // this manager's quiet and off flags; refresh first drops the document's shader textures.
    int checkSceneImageFiles(SceneX* scene, ImageLocator locate, bool* missing, bool ask,
                             int unused, bool refresh);
    // Purges the document's unused members and releases the cached textures of the image files
    // and materials nothing uses any more.
    void releaseUnusedTextures();
    // Deletes every object of the document through the object manager and gives the document
    // the default seven-light rig.
    void deleteAllObjects();
    // The document's camera at index 0; null without a document or camera.
    CameraX* getFirstCamera() const;
    // The alternate camera view of the tool shelf's toggle. Entering keeps the camera's view and
    // shows the alternate view (from the second time on: the first time only marks it stored);
    // leaving, once one was stored, keeps the alternate view and restores the kept one.
    void enterAlternateView(Camera& camera);
    void leaveAlternateView(Camera& camera);
    void storeAlternateView(Camera& camera);
    void applyAlternateView(Camera& camera);
    // The document's background picture: the image map "defaultBGImageMap" pointed at the path
    // (made when missing, kept permanent), or, for a null path, let go of (no longer permanent,
    // the renderer shows none). Nothing without a document.
    void setDefaultBackgroundImage(const char* path, const platform::Bitmap* thumbnail,
                                   bool keepStartTime);
    ImageMap* getDefaultBackgroundImageMap() const;
    const char* getDefaultBackgroundImagePath() const;
    platform::Bitmap* getDefaultBackgroundThumbnail() const;
    PtrArray<void*>& getLayerMapList() { return layerMapList; }
    PtrArray<void*>& getExternalTrackerList() { return externalTrackerList; }
    // The question offered for a swatch whose pictures are missing: 1 Repair (the listed files
    // looked for again, the user asked), 2 Delete, 3 Cancel; the material and object-style
    // libraries are saved whatever the answer. kindText: "Material" or "Object Style".
    int askRepairMissingMaps(const std::vector<ImageFile*>& missingFiles, const char* kindText);
    // The project file being opened, while it is read: its pictures are looked for beside it
    // before the application knows it as the current project.
    APath projectBeingRead;
    // The missing-picture search of this manager's checks, with the folders it learnt from
    // pictures located by hand while the manager lives.
    MissingPictureSearch& missingPictures() { return missingPictures_; }
    // ---------------------------------------------------------------- preferences and windows
    // (document/window_placement.cpp) The document's undo depth (no document: nothing).
    void setUndoDepth(int32_t levels);
    // The window placements kept: each value only above kLowestWindowPlacement (a value at or
    // below it leaves the stored one), the restore flag set.
    static constexpr int32_t kLowestWindowPlacement = -10000;
    void storeOuterWindowPlacement(int32_t x, int32_t y, int32_t width, int32_t height);
    // At start-up: asks about windows the remembered places leave off the screen and offers to
    // reset them (Ctrl held alone resets at once). Runs once until a project is opened again.
    void checkOffscreenWindows();
    // The frame window, the workspace, the 3D text window and the fragmentation dialog put back
    // where a new installation has them, on a screen of that width.
    void resetWindowPlacements(int32_t screenWidth);

    // ---------------------------------------------------------------- settings (the block's)
    int32_t untitledCounter = 0;
    bool imageCheckQuiet = false;
    bool imageCheckOff = false;
    bool restoreOuterWindow = false;
    bool offscreenCheckDone = false;
    // The tweak warning (an object placed by hand becomes a tweak of the pose under the time
    // marker) was shown since the project was opened or started: the commands and drags that
    // warn show it once, and act without it afterwards. openProject clears it.
    bool tweakWarningShown = false;
    bool readingPrefs = false;
    bool olderFile = false;  // stays set once set
    CameraCache savedView;
    CameraCache alternateView;
    bool alternateViewOn = false;
    bool alternateViewStored = false;
    // The views show the offline banner; set and cleared through the camera manager.
    bool viewOffline = false;
    int32_t viewerMode = kViewerModeCamera;
    int32_t viewerTool = kViewerToolTumble;
    bool objectAxisMode = false;
    bool multiThreadedRendering = true;
    // The block's settings that live nowhere else: the reflectivity blending the shading reads
    // (through MaterialServices), the timeline sync and the gradient editor's place.
    ProgramSwitches switches;
    VersionRecord version;  // of the last file read
    bool legacyBanner = false;
    AString legacyBannerText;
    bool advancedAnimationWindow = false;
    int32_t outerWindowX = 0;
    int32_t outerWindowY = 0;
    int32_t outerWindowWidth = 0;
    int32_t outerWindowHeight = 0;
    int32_t fragDialogX = 0;
    int32_t fragDialogY = 0;
    bool innerWindowMaximized = false;
    AString textDialogLastFontUsed;  // the 3D text window's last font, carried for the text manager
    APath textVariableFile;
    int32_t textVariableBatchNumber = 1;
    std::vector<std::vector<AString>> textVariableBatches;
    // Handed out to the layer-map and external-tracker menus; nothing adds entries.
    PtrArray<void*> layerMapList;
    PtrArray<void*> externalTrackerList;

  private:
    // Before the scenes, so that it outlives the members that announce while they go.
    ChangeAnnouncer changes_;
    ChangeAnnouncer openings_;
    RenderProgress renderProgress_;
    DocumentOpening lastOpening_;
    OrvikPrefs preferences_;
    Preferences* preferencesRead_ = nullptr;  // see preferencesBeingRead
    // Runs a read's lines with the preference lines going into a copy of the preferences, then
    // applies the copy; a record given by ReadingPreferencesInto is used as it is instead.
    int readingPreferences(const std::function<int()>& readLines);
    std::vector<SceneReplacementListener*> replacementListeners_;
    EditingState editingState_{changes_};
    // Tells the listeners the document scene is going (nothing without one).
    void tellDocumentGoing();
    MissingPictureSearch missingPictures_{this};
    std::unique_ptr<ImageCache> imageCache_;
    std::unique_ptr<SceneX> documentScene_;
    std::unique_ptr<SceneX> lightBinScene_;
    std::unique_ptr<OrvikSceneRenderer> renderer_;
};
