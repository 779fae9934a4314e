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
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "animation/animation_services.h"
#include "core/a_path.h"
#include "core/a_string.h"
#include "core/command_enabler.h"
#include "core/ptr_array.h"
#include "core/services.h"
#include "materials/image_file_check.h"
#include "document/missing_pictures.h"
#include "document/preferences.h"
#include "document/project_file.h"
#include "document/scene_settings_block.h"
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
class vqFileSpec;

// The four swatch libraries, in the order they are saved.
enum class SwatchKind : uint8_t { material, objectStyle, light, lightingStyle };

// What the scene manager asks of the application: the managers and panels it tells to let go of
// a document, the preferences and managers whose values and blocks the settings block carries,
// and the interface switches of the toolkit. The bodies are what happens without an application.
class SceneManagerServices {
  public:
    virtual ~SceneManagerServices() = default;

    // ---------------------------------------------------------------- letting go of a document
    // The object manager: its temporary object deleted, its selection cleared, the objects
    // selected in the scene deleted (null scene: none), its current object forgotten. Nothing.
    virtual void deleteTemporaryObject() {}
    virtual void clearObjectSelection() {}
    virtual void deleteSelectedObjects(SceneX* /*scene*/) {}
    virtual void resetCurrentObject() {}
    // A swatch manager's list emptied, its swatches deleted. Nothing.
    virtual void emptySwatchList(SwatchKind /*kind*/) {}
    // The panels that show the libraries: the frame manager's refresh, the material editor
    // forgetting its swatch, the style bin rebuilt, the light editor's copy deleted, the
    // lighting-style swatches refreshed. Nothing.
    virtual void refreshFramePanels() {}
    virtual void forgetEditedMaterial() {}
    virtual void rebuildObjectStyleBin() {}
    virtual void deleteEditedLight() {}
    virtual void refreshLightingStyles() {}
    // The camera manager's named camera views deleted. Nothing.
    virtual void deleteNamedCameraViews() {}
    // The object drawing and object list panels drop their references. Nothing.
    virtual void dropPanelReferences() {}

    // ---------------------------------------------------------------- managers
    // The application's track manager; none.
    virtual OrvikTrackManager* trackManager() { return nullptr; }
    // The text manager that keeps the 3D text window's placement; none.
    virtual OrvikTextManager* textManager() { return nullptr; }
    // A swatch library saved in full: 0, or its failure code. 0.
    virtual int saveSwatchLibrary(SwatchKind /*kind*/) { return 0; }
    // The blocks that follow the settings: the named camera views, the forces manager's and the
    // frame manager's blocks (the frame manager captures its layout first). 0 or -1; none are
    // written: 0.
    virtual int writeNamedCameraViews(CommandIO& /*io*/) { return 0; }
    virtual int writeForcesManager(CommandIO& /*io*/) { return 0; }
    virtual int writeFrameManager(CommandIO& /*io*/) { return 0; }

    // ---------------------------------------------------------------- preferences and switches
    // The preferences object; the interface's own without one.
    virtual OrvikPrefs& preferences() { return preferences_; }
    // The toolkit's copies of the real-time sliders and tool-tips switches. Nothing.
    virtual void setRealtimeSliders(bool /*on*/) {}
    virtual void setShowToolTips(bool /*on*/) {}
    // Whether Alt and Shift are both held down (while the manager is made). False.
    virtual bool altAndShiftHeld() { return false; }

    // ---------------------------------------------------------------- project files
    // The keyboard: Ctrl and Shift held without Alt (while a document is opened). False.
    virtual bool ctrlAndShiftWithoutAlt() { return false; }
    // The startup file beside the program and the preferences file; "" when there is none (the
    // open then skips it).
    virtual std::string startupFilePath() { return {}; }
    virtual std::string preferencesFilePath() { return {}; }
    // The preferences written to their file. Nothing.
    virtual void savePreferences() {}
    // The receiver of a top-level block of a class other than SceneX (ProjectBlock): a new text
    // favourite, camera view record, swatch record owned by `owner`, render-queue item, or the
    // forces or frame manager. Owned by the application. Null: the program has no receiver and
    // the block is passed over.
    virtual CommandEnabler* projectBlockReceiver(ProjectBlock /*kind*/, SceneX* /*owner*/) {
        return nullptr;
    }
    // Before a document is opened: the flag-unit manager's selection fields cleared, the frame
    // manager's stored frame trees discarded, the track manager's tweak alert re-armed. Nothing.
    virtual void prepareForOpen() {}
    // The frame manager's three workspace libraries loaded. Nothing.
    virtual void loadWorkspaceLibraries() {}
    // The swatch folders scanned for new swatches; the swatch libraries loaded; the project's
    // swatches merged with the library folders. Nothing.
    virtual void scanSwatchFolders() {}
    virtual void loadSwatchLibraries() {}
    virtual void mergeProjectSwatches() {}
    // The frame window moved to the stored outer placement; the workspace shown maximized. Nothing.
    virtual void restoreWindowPlacement(const OrvikSceneManager& /*manager*/) {}
    // The frame window's rectangle (left, top, right, bottom) and whether the workspace window is
    // shown maximized. False: there is no frame window.
    virtual bool frameWindowRect(int32_t (& /*rect*/)[4], bool& /*workspaceMaximized*/) {
        return false;
    }
    // The OpenGL state reset. Nothing.
    virtual void resetGLState() {}
    // After a load: the track manager's consistency passes, name caches and timeline, the text
    // objects brought up to date, the camera manager's current view (refreshViews), the
    // workspace laid out and the panels' states reset (refreshViews, not quiet). Nothing.
    virtual void updateManagersAfterLoad(bool /*refreshViews*/, bool /*newDocument*/,
                                         bool /*quiet*/) {}
    // The tracks of a project of an older major version converted. Nothing.
    virtual void convertOlderTracks() {}
    // The workspace window given the keyboard focus; the scene manager's panels redrawn. Nothing.
    virtual void focusWorkspace() {}
    virtual void refreshPanels() {}
    // After an open: the document windows named, for a new document the standard view 5 chosen,
    // the text manager refreshed, and (not quiet) the panels and the workspace refreshed. Nothing.
    virtual void documentOpened(const char* /*name*/, bool /*newDocument*/, bool /*quiet*/) {}
    // The frame manager's layout state stored before a save; the document windows renamed after
    // Save As. Nothing.
    virtual void storeLayoutState() {}
    virtual void renameDocumentWindows(const char* /*formerName*/, const char* /*newName*/) {}

    // ---------------------------------------------------------------- naming, document services
    // and the missing-picture search (scene_naming.h, scene_manager_services.h,
    // missing_pictures.h)
    // The application's scene manager, on whose document the free services work and whose
    // renderer draws swatch thumbnails; none (thumbnails are then not rendered).
    virtual OrvikSceneManager* sceneManager() { return nullptr; }
    // The application's built-in scene (document/built_in_scene.h), which new documents take
    // their bevel from and the swatch previews their objects and backdrops; none: a program
    // without it, whose documents and previews go without.
    virtual const BuiltInScene* builtInScene() { return nullptr; }
    // The path of the open project (the application's current document file); "" when the
    // document was never saved or there is none.
    virtual std::string currentProjectPath() { return {}; }
    // The "User Preferences" dialog run modally over the disabled frame window, then the 3D
    // Preview panel redrawn. Nothing: there is no dialog.
    virtual void showPreferencesDialog() {}
    // The object manager: every object selected (selectAll with true, false, then updateSelection
    // with false); the selection deleted (deleteSelection with 1, 0, 1); its cached object list
    // emptied. Nothing.
    virtual void selectAllObjects() {}
    virtual void deleteObjectSelection() {}
    virtual void clearCachedObjectList() {}
    // The camera manager records the main camera in its current view. Nothing.
    virtual void captureCurrentCameraView() {}
    // The panel of the title ("Object Style Swatches", "3D Preview"...) redrawn with the argument
    // when it exists. Nothing.
    virtual void redrawPanel(const char* /*title*/, int /*argument*/) {}
    // ---- The batch render queue (document/render_item.h)
    // A render-queue item whose block was read: the batch render panel adds a row for a copy of
    // it (the item read stays with whoever made it for the reader). Nothing: no panel.
    virtual void addRenderQueueRow(const RenderItemUnit& /*item*/) {}
    // ---------------------------------------------------------------- preferences and windows
    // The artwork reader run on a file into the scene (layer mode, every layer): the profiles it
    // made there. None.
    virtual std::vector<ProfileI*> importArtworkProfiles(const char* /*path*/, SceneX& /*scene*/) {
        return {};
    }
    // The screen's width and height; false without a screen.
    virtual bool screenSize(int32_t& /*width*/, int32_t& /*height*/) { return false; }
    // The workspace window's screen rectangle (left, top, right, bottom); false when there is no
    // workspace window.
    virtual bool workspaceWindowRect(int32_t (& /*rect*/)[4]) { return false; }
    // The workspace window put at (x, y) with that client size, then sent a resize. Nothing.
    virtual void placeWorkspaceWindow(int32_t /*x*/, int32_t /*y*/, int32_t /*width*/,
                                      int32_t /*height*/) {}
    // Ctrl held down without Alt and Shift. False.
    virtual bool ctrlWithoutAltAndShift() { return false; }
    // The three-button question over the workspace window: 1, 2 or 3 for the button pressed.
    // Without a window the first button is the answer.
    virtual int askThreeButtonQuestion(const char* /*text*/, const char* /*button1*/,
                                       const char* /*button2*/, const char* /*button3*/,
                                       const char* /*title*/) {
        return 1;
    }

    // ---------------------------------------------------------------- swatch libraries
    // The library list of a kind. addSwatch hands the record over at a bin position (-2 and -2:
    // the first free one) and answers true when the list keeps it, the list deleting it from then
    // on; false without a list, and the record stays with whoever made it. findSwatch: the
    // record of that name, or null. removeSwatch: taken out of the list and deleted. Nothing.
    virtual bool addSwatch(SwatchKind /*kind*/, OrvikStyle* /*swatch*/, int /*row*/,
                           int /*column*/) {
        return false;
    }
    virtual OrvikStyle* findSwatch(SwatchKind /*kind*/, const char* /*name*/) { return nullptr; }
    virtual void removeSwatch(SwatchKind /*kind*/, OrvikStyle* /*swatch*/) {}

    // ---------------------------------------------------------------- render to file
    // (document/render_to_file.h) The render window of a render to file, made at its first
    // frame: showing the image (shared with the render, which writes it) under the title, with
    // the alpha display flag and the background colour (R, G, B, A); registered with the
    // application, fitted to the image, shown and focused, the workspace redrawn and the menus
    // refreshed. Its id, or 0 for none: the render then goes on unseen.
    virtual int openRenderWindow(const char* /*title*/,
                                 std::shared_ptr<const RasterImage> /*image*/,
                                 bool /*showAlpha*/, const float (& /*background*/)[4]) {
        return 0;
    }
    // The window's title replaced; the window shows the image and redraws. Nothing.
    virtual void setRenderWindowTitle(int /*window*/, const char* /*title*/) {}
    virtual void setRenderWindowImage(int /*window*/,
                                      std::shared_ptr<const RasterImage> /*image*/) {}
    // The window unregistered and deleted (not called for a window the user closed, which
    // raises kCancelRenderWindowClosed and goes by itself). Nothing.
    virtual void closeRenderWindow(int /*window*/) {}
    // The window messages waiting handled (paint, resize, close, keys). Nothing.
    virtual void pumpPendingMessages() {}
    // The 3D preview's main camera view: its live redraw cleared while frames are rendered, and
    // set again (the panel redrawn first) afterwards. Nothing.
    virtual void setPreviewLiveRedraw(bool /*on*/) {}
    // The renderer's output-rendering flag, under which a change of time leaves the timeline
    // panels alone: set to the value, the former value returned. No panels: false.
    virtual bool setRenderingOutput(bool /*on*/) { return false; }
    // The object list: every object's preview geometry refreshed, then the list. Nothing.
    virtual void refreshObjectList() {}
    // The object manager puts the current text-variable batch (TextVariableBatchNumber) into
    // the scene's text blocks. Nothing.
    virtual void applyTextVariables() {}
    // The application's current document file becomes the path. Nothing.
    virtual void setCurrentProjectPath(const char* /*path*/) {}
    // ---------------------------------------------------------------- swatch library files
    // (document/swatch_library.h) The library list of a kind, which its folder is loaded into and
    // saved from; null without the managers (nothing is then loaded or saved).
    virtual SwatchLibraryList* swatchLibraryList(SwatchKind /*kind*/) { return nullptr; }
    // The kind's panel after its library was loaded: the Material Editor shows its swatch's name
    // again, the three bins are rebuilt. Nothing.
    virtual void refreshSwatchPanel(SwatchKind /*kind*/) {}
    // Shift held down (a project's swatches are then not merged). False.
    virtual bool shiftHeld() { return false; }

  private:
    OrvikPrefs preferences_;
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
    // The document's image map "defaultBGImageMap" becomes the renderer's background image
    // (marked permanent), or the link is emptied when there is none.
    void relinkDefaultBackgroundImage();

    ImageCache& getImageCache() const { return *imageCache_; }
    OrvikSceneRenderer& getRenderer() const { return *renderer_; }

    // ---------------------------------------------------------------- small accessors
    void setViewerMode(int32_t mode) { viewerMode = mode; }
    void setViewerTool(int32_t tool) { viewerTool = tool; }
    void setObjectAxisMode(bool on) { objectAxisMode = on; }
    void setAnimationWindowAdvanced(bool on) { advancedAnimationWindow = on; }
    bool isAnimationWindowAdvanced() const { return advancedAnimationWindow; }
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
    // The steps after a document has been read or made.
    void afterDocumentLoaded(bool refreshViews, bool newDocument, bool quiet);
    // Writes the project into the open file. 0, or -1 when the output failed.
    int saveToFile(AFile& file, bool keepUndo);
    // Writes the project to the path through a file beside it renamed into place, so the file
    // that was there stays whole when the save fails. 0, or kProjectSaveFailed (message shown).
    int saveProjectToPath(const char* path, bool keepUndo);
    // The render settings a new document of the open starts with (beyond startNewDocument's): a
    // 640 x 480 frame, render method 1, the alpha mask, OpenGL mode 2, shadows, the preferences'
    // ground plane.
    void applyNewDocumentRenderSettings();
    // Save As: asks for the file (always when alwaysAsk or keepUndo, or when fileChoice has no
    // name) with the ".vqa" type, then saves under the chosen path, ".vqa" appended by the name
    // rule; fileChoice then holds the saved path. 0, kProjectSaveCancelled, or the save's failure.
    int saveProjectAs(vqFileSpec& fileChoice, bool alwaysAsk, bool keepUndo);
    // Asks for a project file and opens it; fileChoice receives the path chosen. True when a file
    // was chosen and opened.
    bool openProjectWithDialog(vqFileSpec& fileChoice, bool loadSwatchLibraries);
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
    MissingPictureSearch missingPictures_{this};
    std::unique_ptr<ImageCache> imageCache_;
    std::unique_ptr<SceneX> documentScene_;
    std::unique_ptr<SceneX> lightBinScene_;
    std::unique_ptr<OrvikSceneRenderer> renderer_;
};
