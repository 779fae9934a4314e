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
#include <vector>

#include "animation/animation_services.h"
#include "core/a_path.h"
#include "core/a_string.h"
#include "core/command_enabler.h"
#include "core/ptr_array.h"
#include "core/services.h"
#include "document/scene_settings_block.h"

class CommandIO;
class ImageCache;
class OrvikSceneRenderer;
class OrvikTextManager;
class OrvikTrackManager;
class SceneX;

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
    // The blocks that follow the settings: the text favourites as TextAttr blocks (preferences
    // mode), the named camera views, the forces manager's and the frame manager's blocks (the
    // frame manager captures its layout first). 0 or -1; none are written: 0.
    virtual int writeTextFavourites(CommandIO& /*io*/) { return 0; }
    virtual int writeNamedCameraViews(CommandIO& /*io*/) { return 0; }
    virtual int writeForcesManager(CommandIO& /*io*/) { return 0; }
    virtual int writeFrameManager(CommandIO& /*io*/) { return 0; }

    // ---------------------------------------------------------------- preferences and switches
    // The preferences object's values; the interface's own set without one.
    virtual ScenePreferences& preferences() { return preferences_; }
    // The toolkit's copies of the real-time sliders and tool-tips switches. Nothing.
    virtual void setRealtimeSliders(bool /*on*/) {}
    virtual void setShowToolTips(bool /*on*/) {}
    // Whether Alt and Shift are both held down (while the manager is made). False.
    virtual bool altAndShiftHeld() { return false; }

  private:
    ScenePreferences preferences_;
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

    // ---------------------------------------------------------------- undo and redo
    // (undo_commands.cpp) One step back or forward in the document's undo history under the busy
    // cursor, then the views refreshed for what the step restored; with nothing to undo or redo
    // (or undo off, or no document) only the alert beep sounds.
    void undo();
    void redo();
    // Tells the panels and managers (UndoServices) what a restore returned: a member type code,
    // 12 for the whole scene or tracks, -1 for nothing.
    void refreshAfterUndo(int code);

    // ---------------------------------------------------------------- settings (the block's)
    int32_t untitledCounter = 0;
    bool imageCheckQuiet = false;
    bool imageCheckOff = false;
    bool restoreOuterWindow = false;
    bool offscreenCheckDone = false;
    bool readingPrefs = false;
    bool olderFile = false;  // stays set once set
    CameraView savedView;
    CameraView alternateView;
    bool alternateViewOn = false;
    bool alternateViewStored = false;
    int32_t viewerMode = kViewerModeCamera;
    int32_t viewerTool = kViewerToolTumble;
    bool objectAxisMode = false;
    bool multiThreadedRendering = true;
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
    std::unique_ptr<ImageCache> imageCache_;
    std::unique_ptr<SceneX> documentScene_;
    std::unique_ptr<SceneX> lightBinScene_;
    std::unique_ptr<OrvikSceneRenderer> renderer_;
};
