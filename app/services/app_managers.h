#pragma once
// The application's managers as the service implementations see them: a record the start-up
// hands each implementation, which the application fills when it has made its managers and
// empties before it deletes them. Every field is null (and the workspace unasked) before that
// and after: the implementations then answer as the interfaces' defaults do.

#include <functional>

#include "document/swatch_library_services.h"
#include "managers/manager_set.h"

class BuiltInScene;
class LoopChangeDelivery;
class ObjectScrap;
class OrvikFrameManager;
class OutputRenders;
class RenderWindowRegistry;
class OrvikPrefs;
class OrvikSceneManager;
class OrvikTextManager;
class OrvikTrackManager;
class TimelineModel;
class vqWindow;
struct UiContext;
namespace platform {
struct Win;
}

// The managers' own record (managers/manager_set.h: the ones the managers hand each other) and
// what only the application's services reach.
struct AppManagers : ManagerSet {
    OrvikPrefs* preferences = nullptr;
    OrvikSceneManager* sceneManager = nullptr;
    const BuiltInScene* builtInScene = nullptr;
    OrvikTextManager* textManager = nullptr;
    OrvikTrackManager* trackManager = nullptr;
    OrvikFrameManager* frameManager = nullptr;
    RenderWindowRegistry* renderWindows = nullptr;
    // The document's final renders, whoever asks for them.
    OutputRenders* outputRenders = nullptr;
    // The loop's delivery of the document's change notices.
    LoopChangeDelivery* changeDelivery = nullptr;
    // The document's timeline in frames, which the timeline panel shows.
    TimelineModel* timelineModel = nullptr;
    // The application's clipboard of copied members and shader blocks.
    ObjectScrap* scrap = nullptr;
    // The workspace window of the run under way (made and destroyed with each run): null
    // between runs.
    std::function<vqWindow*()> workspaceWindow;
    vqWindow* workspace() const { return workspaceWindow ? workspaceWindow() : nullptr; }
    // The program's frame window (set by the window's creation): null while there is none.
    std::function<platform::Win*()> frameWindow;
    platform::Win* frame() const { return frameWindow ? frameWindow() : nullptr; }
    // The application's command context (its registry, its keymap), which the windows it opens
    // outside the panels run their keys' commands in: null while there is none.
    std::function<UiContext*()> commandContextOf;
    UiContext* commandContext() const { return commandContextOf ? commandContextOf() : nullptr; }
};
