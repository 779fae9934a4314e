#pragma once
// ViewToolState: the mouse-tool state of one 3D view. It turns a press, the drag steps that follow
// and the release into camera, object and light moves, and an arrow key into a small step of the
// same tools. Which tool is in force is given by two codes the tool shelf sets: the target (what
// is moved: objects, the light, the camera) and the mouse mode (how: tumble, roll, track, dolly,
// zoom, selection, scale, split). The codes in force at the press choose the tool for the whole
// press.
//
// The light is turned here, by the light-direction tool. The camera and object tools and the
// release (click and rubber-band selection, the tweaks handed to the track manager) are steps of
// ViewToolSteps, which this state calls with the step its dispatch table chose: the view tools
// (view_tools.h) unless another set is given.
//
// Undo: a drag records one undo step, at its first step that moves anything: the light tool its
// light; the camera tools every track and the camera; the object tools every track and the
// members the drag moves. A press on the scene's first camera while its track is locked beeps and
// moves nothing.
//
// The state keeps pointers into the document scene (the camera, the light, the working list);
// its owner hands it the current camera before each press and calls dropSceneReferences before
// the scene goes.

#include <array>
#include <memory>
#include <vector>

#include "app/views/light_direction_tool.h"
#include "app/views/tool_modes.h"
#include "app/views/viewer_helpers.h"
#include "core/a_string.h"
#include "core/vectors.h"

class Camera;
class Object;
class OrvikObjectManager;
class OrvikSceneManager;
class OrvikTrackManager;
class Scene;
class SceneMember;
class ViewRenderParams;
class ViewToolState;

// The steps of the camera tools, the object tools and the release, chosen by the dispatch.
class ViewToolSteps {
  public:
    enum class Tool { tumble, roll, track, dolly, scale };
    virtual ~ViewToolSteps() = default;
    virtual void cameraPress(ViewToolState& state, Tool tool) = 0;
    // inUnits: the step is in degrees or world units rather than pixels (the keyboard step).
    virtual void cameraDrag(ViewToolState& state, Tool tool, bool inUnits) = 0;
    virtual void objectPress(ViewToolState& state, Tool tool) = 0;
    // moveOrigin: Track and Dolly move the members' transform origins; inUnits: the step is in
    // world units, degrees, radians or scale steps rather than pixels (the keyboard step).
    virtual void objectDrag(ViewToolState& state, Tool tool, bool moveOrigin, bool inUnits) = 0;
    // The press ends: a click selects, a drag hands its moves to the track manager as tweaks.
    virtual void release(ViewToolState& state, bool selectTrackRow) = 0;
};

class ViewToolState {
  public:
    // params: the view's render parameters (null: the scene renderer's own block, read from the
    // scene manager when there is one). setMode: Set mode at the time the view was made.
    ViewToolState(ViewRenderParams* params, Camera* camera, const ViewportRect& viewport,
                  bool setMode);
    ~ViewToolState();
    ViewToolState(const ViewToolState&) = delete;
    ViewToolState& operator=(const ViewToolState&) = delete;

    // The managers the state asks (either may be null): the document's tracks and camera lock,
    // the offline camera; the steps of the camera and object tools (not owned).
    void setManagers(OrvikSceneManager* scenes, OrvikTrackManager* tracks);
    // The selection's whole texts (a release with selectTrackRow) come from the object manager.
    void setObjectManager(OrvikObjectManager* objects) { objects_ = objects; }
    // Null gives the view tools back.
    void setSteps(ViewToolSteps* steps);

    // ---------------------------------------------------------------- set-up and accessors
    void init(Camera* camera, const ViewportRect& viewport);
    // The viewport always; the camera only when one is given (null changes only the viewport).
    void setCameraAndViewport(Camera* camera, const ViewportRect& viewport);
    Camera* getCamera() const { return camera_; }
    const ViewportRect& getViewport() const { return viewport_; }
    // The aspect of the picture the camera draws into the viewport (0: the viewport's own). A
    // picture fits the viewport by its narrower side and shows more of the scene the other way,
    // so the tools measure the pointer's motion against the picture, not the whole viewport.
    void setPictureAspect(double aspect) { pictureAspect_ = aspect; }
    double getPictureAspect() const { return pictureAspect_; }
    int getTarget() const { return target_; }
    // The light target also sets Tumble.
    void setTarget(int target);
    int getMouseMode() const { return mouseMode_; }
    void setMouseMode(int mode) { mouseMode_ = mode; }
    void setLocalAxes(int on);
    int getLocalAxes() const { return localAxes_; }
    bool isOrbitLocked() const { return orbitLocked_; }
    void setOrbitLocked(bool locked) { orbitLocked_ = locked; }
    // The light the light-direction tool turns: the scene's light at the index (0 outside).
    void selectLight(int index);
    LightDirectionTool& lightTool() { return *lightTool_; }
    // The object under the view point (window pixels), or null.
    Object* pickAt(double x, double y);
    // Picks and rubber bands choose only among these from now on.
    void setPickFilter(const std::vector<SceneMember*>& members);

    // ---------------------------------------------------------------- gestures
    void mouseDown(double x, double y, bool shift, bool ctrl, bool alt);
    void mouseDrag(double x, double y, bool shift, bool ctrl, bool moveOrigin, bool alt,
                   bool inUnits);
    void mouseUp(bool selectTrackRow);
    // One keyboard step: direction 0 left, 1 right, 2 up, 3 down; shift the large step.
    void nudge(int direction, bool shift);
    // The press in progress ends without its release, and every pointer into the scene (camera,
    // light, working list) is forgotten: the scene is about to go.
    void dropSceneReferences();

    // ---------------------------------------------------------------- what the steps read
    bool isPressed() const { return pressTarget_ >= 0 && pressMode_ >= 0; }
    int getPressTarget() const { return pressTarget_; }
    int getPressMode() const { return pressMode_; }
    const std::array<double, 2>& getPressPoint() const { return pressPoint_; }
    const std::array<double, 2>& getCurrentPoint() const { return currentPoint_; }
    bool hasMoved() const { return moved_; }
    bool isShiftDown() const { return shiftDown_; }
    bool isCtrlDown() const { return ctrlDown_; }
    bool isAltDown() const { return altDown_; }
    bool isSetMode() const { return setMode_; }
    const std::vector<SceneMember*>& getWorkList() const { return workList_; }
    const std::array<Vector3, 3>& getCameraAxes() const { return cameraAxes_; }
    ViewRenderParams* getRenderParams() const { return renderParams_; }
    bool objectsMoved() const { return objectsMoved_; }
    bool cameraMoved() const { return cameraMoved_; }
    double getMinDistance() const { return minDistance_; }
    double getMinOrthoWidth() const { return minOrthoWidth_; }
    bool isPickFilterOn() const { return pickFilterOn_; }
    // The members of the pick filter the scene still has, in the filter's order.
    std::vector<SceneMember*> getPickFilter(const Scene& scene) const;
    OrvikSceneManager* getSceneManager() const { return scenes_; }
    OrvikTrackManager* getTrackManager() const { return tracks_; }
    OrvikObjectManager* getObjectManager() const { return objects_; }
    // The main camera may not move while its track is locked (unless the views show the offline
    // camera); its tools beep instead.
    bool isCameraTrackLocked() const;
    // The centre the object tools turn and scale about, set by their press.
    Vector3 pivot{};

  private:
    void bindLight();
    void buildWorkList();
    void pressStep(int target, int mode, bool ctrl);
    void moveStep(double x, double y, bool ctrl, bool moveOrigin, bool inUnits);
    void dragStep(int target, int mode, bool ctrl, bool moveOrigin, bool inUnits);
    void snapMotion(double& x, double& y, int mode, bool ctrl) const;
    void recordDragUndo(bool camera);

    ViewRenderParams* renderParams_ = nullptr;
    Camera* camera_ = nullptr;
    ViewportRect viewport_;
    double pictureAspect_ = 0;
    bool setMode_ = false;
    OrvikSceneManager* scenes_ = nullptr;
    OrvikTrackManager* tracks_ = nullptr;
    OrvikObjectManager* objects_ = nullptr;
    std::unique_ptr<ViewToolSteps> viewTools_;
    ViewToolSteps* steps_ = nullptr;
    std::unique_ptr<LightDirectionTool> lightTool_;

    std::array<double, 2> pressPoint_{};
    std::array<double, 2> currentPoint_{};
    bool moved_ = false;
    bool shiftDown_ = false, altDown_ = false, ctrlDown_ = false;
    int target_ = viewtool::kTargetCamera;
    int mouseMode_ = viewtool::kTrackMode;
    int pressTarget_ = -1;
    int pressMode_ = -1;
    double minDistance_ = 1.0;
    double minOrthoWidth_ = 2.0;
    int localAxes_ = 0;
    std::array<Vector3, 3> cameraAxes_{};
    bool orbitLocked_ = false;
    std::vector<SceneMember*> workList_;
    // By name: the filter is kept while the view has no rows to rebuild it from, and the members
    // it was made of may go meanwhile (an undo, a text rebuilt), or come back as new members.
    std::vector<AString> pickFilter_;
    bool pickFilterOn_ = false;
    bool objectsMoved_ = false;
    bool cameraMoved_ = false;
};
