#pragma once
// What the animation records need of the subsystems beside and above them: the view state of
// cameras, the animate-by unit of text blocks and the depth of an extruded object's style
// (messages and the Escape key are the program's, core/user_messages.h). Each operation's body is
// what the records do while nothing is installed (tests, tools): no camera, no text block, no
// extrusion style.
// The start-up installs the application's implementation (core/services.h).

#include "core/arrays.h"
#include "core/services.h"
#include "core/vectors.h"

class DAGNode;
class FlagUnit;
class Object;
class Scene;
class SceneMember;
class SceneX;

// The view state of a camera as the animation keeps it: eye, target, orbit distance, the two
// tumble angles and the roll (degrees).
struct CameraView {
    Vector3 eye{0.0, 0.0, 100.0};
    Vector3 target{0.0, 0.0, 0.0};
    double distance = 100.0;
    double tumbleLeftRight = 0.0;
    double tumbleUpDown = 0.0;
    double roll = 0.0;

    bool operator==(const CameraView&) const = default;
};

class AnimationServices {
  public:
    virtual ~AnimationServices() = default;
    // The view of a camera member; false (out unchanged) when the member is no camera.
    virtual bool getCameraView(SceneMember* /*camera*/, CameraView& /*out*/) { return false; }
    // Moves a camera member to the view; false when the member is no camera.
    virtual bool setCameraView(SceneMember* /*camera*/, const CameraView& /*view*/) {
        return false;
    }
    // Sets the animate-by unit (1 block ... 5 character) of the scene's text block whose text is
    // the given name; false when the scene has no such block.
    virtual bool setTextBlockAnimateBy(Scene* /*scene*/, const char* /*name*/, int /*unit*/) {
        return false;
    }
    // The depth of the extrusion style of an extruded object; false for any other member or an
    // object without a style.
    virtual bool getExtrusionDepth(SceneMember* /*object*/, double& /*depth*/) { return false; }

    // ---------------------------------------------------------------- the track manager's
    // neighbours: the document, the scene renderer and the flag units. What the manager changes
    // it announces through the scene (animation/track_change_notices.h); the panels listen.
    // The document scene, whose animation the track manager moves and edits: none.
    virtual SceneX* currentScene() { return nullptr; }
    // The scene manager holds the camera (preset insertion, movie output): no.
    virtual bool isCameraHeld() { return false; }
    // The scene renderer renders final output (a render to file is under way): no.
    virtual bool isRenderingFinalOutput() { return false; }
    // The flag-unit manager's current unit: none.
    virtual FlagUnit* currentFlagUnit() { return nullptr; }
    // The scene renderer takes the current flag unit's force records of the frame: nothing.
    virtual void setRendererFlagScalar(double /*value*/) {}
    virtual void setRendererFlagVector(const Vector3& /*value*/) {}
    // ---- what the track manager's removals and refreshes ask of the object manager
    // (orvik_track_manager_removal.cpp, orvik_track_manager_refresh.cpp); emptying the selection
    // and deleting the selected objects are asked of ObjectSelectionServices
    // (animation/object_selection_services.h), the keyboard of KeyboardState.
    // The object manager builds the objects' fragments again: nothing without it.
    virtual void rebuildFragments(const PtrArray<Object*>& /*objects*/) {}
    // The scene renderer's warp guides become the segments (pairs of points, one colour per
    // point), replacing the earlier ones: nothing.
    virtual void setWarpGuides(const Vector3Array& /*points*/, const ColorFArray& /*colors*/) {}
    // The scene renderer's guide colours: 1 limit lines, 2 bend and fold lines, 3 centre crosses.
    virtual ColorF getWarpGuideColor(int which) {
        if (which == 1) return {1.0f, 1.0f, 0.0f, 1.0f};
        if (which == 2) return {0.0f, 1.0f, 1.0f, 1.0f};
        return {1.0f, 0.0f, 1.0f, 1.0f};
    }

    // ---------------------------------------------------------------- selection sync, track
    // duplication and timeline rebuild (orvik_track_manager_sync.cpp,
    // orvik_track_manager_duplication.cpp, orvik_track_manager_rebuild.cpp)
    // The document records an undo state of the whole scene, named after the action, before a
    // track command changes it: nothing.
    virtual void recordSceneUndo(const struct UndoAction& /*action*/) {}
    // The object manager copies the selected nodes (those listed: the track's objects) onto a new
    // object track named from baseName, which becomes the scene's last track: false without it,
    // and nothing is copied.
    virtual bool duplicateObjectsToNewTrack(const char* /*baseName*/,
                                            const PtrArray<DAGNode*>& /*nodes*/) {
        return false;
    }
    // The Object List panel lists the node as a layer of its own: no (there is no panel).
    virtual bool objectListHasLayerFor(DAGNode* /*node*/) { return false; }
};

inline AnimationServices& animationServices() {
    return Service<AnimationServices>::get();
}
