#pragma once
// What the renderers ask of the layers above them (the services pattern is in core/services.h):
// for the OpenGL set-up, the toolkit's window counters and the program's bitmap resources; for
// the OpenGL drawing, the preferences it reads and the track manager's solo state; for the
// sampling renders, the scene taken to its frame, the multi-threading setting and where a pass
// that cannot render says why. The defaults are those of a program without a toolkit,
// resources, tracks or document. Progress and cancelling are not services: every renderer
// reports to the program-wide callback and polls the cancel flag of core/progress.h.

#include <vector>

#include "core/services.h"

class AnimTrack;
class AnimTrackSegment;
class DAGNode;
class Object;
class SceneX;

// A timeline row as the motion paths see it: its track's state, and the segments whose
// motion-path switch is on, in the row's order.
struct MotionPathRow {
    AnimTrack* track = nullptr;
    bool hidden = false;
    bool soloed = false;
    std::vector<AnimTrackSegment*> segments;
};

// A float RGBA image, top row first, four floats per pixel.
struct FloatImage {
    int width = 0;
    int height = 0;
    std::vector<float> rgba;
};

class RenderServices {
  public:
    virtual ~RenderServices() = default;
    // A hidden OpenGL window was made or destroyed: the toolkit's created-window and
    // destroyed-window counters count these too. Nothing.
    virtual void hiddenWindowCreated() {}
    virtual void hiddenWindowDestroyed() {}
    // A bitmap resource of the program as a float image: white, with the alpha taken from the
    // bitmap's red channel. False when there is no such resource: none without resources.
    virtual bool resourceAlphaImage(int /*resourceId*/, FloatImage& /*image*/) { return false; }

    // ---------------------------------------------------------------- the OpenGL drawing
    // The user's largest preview texture (the preferences' preview texture width and height) for
    // materials that set no size of their own. 256 by 256.
    virtual void previewTextureSize(int& width, int& height) { width = height = 256; }
    // Whether the application has its track manager, whose solo and shown answers then count.
    // False.
    virtual bool hasTrackManager() { return false; }
    // Whether a track is soloed; anyGhost receives whether one is ghosted. False and false.
    virtual bool anyTrackSoloed(bool& anyGhost) {
        anyGhost = false;
        return false;
    }
    // Whether the node's track shows it at the current time. True.
    virtual bool isNodeShown(DAGNode& /*node*/) { return true; }
    // The solo state of the node's track (1 the normal solo state, which ghosts what is not
    // soloed). 0.
    virtual int nodeSoloState(DAGNode& /*node*/) { return 0; }
    // A drag in the Animation Timeline panel's controls is under way (the views then leave out
    // their ground grid). False.
    virtual bool timelineDragging() { return false; }
    // The built-in library's object of the name ("sphere", "lightIcon"), whose meshes the
    // lighting preview draws; null without the library or such an object.
    virtual Object* builtInObject(const char* /*name*/) { return nullptr; }
    // The views are offline (the camera commands set it, output rendering clears it while it
    // runs): the views show the offline banner. False.
    virtual bool viewsOffline() { return false; }
    // The scene's current frame, which attached simulations are brought to. 0.
    virtual double sceneCurrentFrame() { return 0.0; }
    // The scene's frames per second. 30.
    virtual double sceneFramesPerSecond() { return 30.0; }
    // Moves the scene to the frame, with the track manager: every track evaluated there (also
    // when the frame is the current one) and the scene time the materials read set to match.
    // Asked only when hasTrackManager. Nothing.
    virtual void goToSceneFrame(double /*frame*/) {}
    // Makes the frame the scene's current one without evaluating the tracks. Nothing.
    virtual void setSceneCurrentFrame(double /*frame*/) {}
    // The timeline's rows with the segments whose motion paths are switched on. None.
    virtual void motionPathRows(std::vector<MotionPathRow>& /*out*/) {}
    // Switches the motion paths off, as the Animation Timeline panel's command does. Nothing.
    virtual void hideMotionPaths() {}

    // ---------------------------------------------------------------- the sampling renders
    // The scene evaluated again at its current frame (the track manager's go-to-time with
    // force), before a pass's pixel loops. Nothing.
    virtual void reevaluateSceneAtCurrentFrame(SceneX& /*scene*/) {}
    // The scene manager's "MultiThreadedRendering" setting: on.
    virtual bool multiThreadedRendering() { return true; }
    // A pass that could not render says why (no camera, a size beyond what a pass can hold).
    // Nothing.
    virtual void renderFailed(const char* /*message*/) {}
};

inline RenderServices& renderServices() {
    return Service<RenderServices>::get();
}
