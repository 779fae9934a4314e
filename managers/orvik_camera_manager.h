#pragma once
// OrvikCameraManager: the document's main camera as the user sees it in the 3D views: standard
// views, lens presets, named saved views (OrvikCameraView) and the reserved current view that
// always holds the camera as last set. UI thread only.

class Camera;

// The document scene's main camera (camera 0); null without a scene manager, a document scene or
// a camera.
Camera* getCurrentSceneCamera();

class OrvikCameraManager {
  public:
    OrvikCameraManager();
    ~OrvikCameraManager();
    OrvikCameraManager(const OrvikCameraManager&) = delete;
    OrvikCameraManager& operator=(const OrvikCameraManager&) = delete;

    // Standard views 0..10 and saved views from 11; lens presets 0..6. A null camera is the main
    // camera.
    void setStandardView(int index, bool recordUndo, Camera* camera = nullptr, bool frame = false);
    void setLensPreset(int preset, bool recordUndo, Camera* camera = nullptr);
};
