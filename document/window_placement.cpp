// Window placements kept by the scene manager, and the start-up check that offers to bring back
// windows the remembered places leave off the screen. The windows themselves are above the
// document: their rectangles, the screen and the question go through SceneManagerServices.

#include <cstdint>

#include "core/scene_x.h"
#include "core/keyboard_state.h"
#include "core/user_messages.h"
#include "document/document_dialogs.h"
#include "document/scene_manager.h"
#include "document/undo_snapshots.h"
#include "document/window_geometry.h"
#include "text/orvik_text_manager.h"

void OrvikSceneManager::setUndoDepth(int32_t levels) {
    if (SceneX* document = getDocumentScene()) setSceneUndoDepth(*document, levels);
}

void OrvikSceneManager::storeOuterWindowPlacement(int32_t x, int32_t y, int32_t width,
                                                  int32_t height) {
    const int32_t values[4] = {x, y, width, height};
    int32_t* fields[4] = {&outerWindowX, &outerWindowY, &outerWindowWidth, &outerWindowHeight};
    for (int i = 0; i < 4; ++i)
        if (values[i] > kLowestWindowPlacement) *fields[i] = values[i];
    restoreOuterWindow = true;
}

namespace {

// How far a window may leave the screen before it counts as lost: it must keep this much of
// itself on the screen, and its title bar must not rise above the top by more than the slack.
constexpr int32_t kVisibleMargin = 25;
constexpr int32_t kTitleBarSlack = 20;
// Left edges outside this span are taken as placements of a window never shown, not as lost.
constexpr int32_t kPlausibleEdge = 9999;
constexpr int32_t kFragDialogExtent = 100;

bool isPlausibleEdge(int32_t left) {
    return left >= -kPlausibleEdge && left <= kPlausibleEdge;
}

bool isWorkspaceOffscreen(const int32_t (&rect)[4], int32_t screenWidth, int32_t screenHeight) {
    const int32_t left = rect[0], top = rect[1], right = rect[2], bottom = rect[3];
    if (!isPlausibleEdge(left)) return false;
    return left > screenWidth - kVisibleMargin || right < kVisibleMargin ||
           top > screenHeight - kVisibleMargin || top < -kTitleBarSlack ||
           bottom < kVisibleMargin;
}

bool isFragDialogOffscreen(int32_t x, int32_t screenWidth) {
    if (!isPlausibleEdge(x)) return false;
    return x > screenWidth - kVisibleMargin || x + kFragDialogExtent < kVisibleMargin;
}

}  // namespace

void OrvikSceneManager::checkOffscreenWindows() {
    OrvikPrefs& preferences = preferences_;
    int32_t width = 0, height = 0;
    windowGeometry().screenSize(width, height);
    int32_t workspace[4] = {};
    const bool hasWorkspace = windowGeometry().workspaceWindowRect(workspace);
    const bool mayAsk = !offscreenCheckDone && preferences.alertUsersOfOffscreenWindows;

    bool offscreen = false;
    if (mayAsk && hasWorkspace) {
        offscreenCheckDone = true;
        offscreen = isWorkspaceOffscreen(workspace, width, height) ||
                    isFragDialogOffscreen(fragDialogX, width);
    }
    const bool ctrlAlone = (heldKeys() == HeldKeys{.control = true});
    if (!hasWorkspace || !(offscreen || ctrlAlone)) return;
    if (ctrlAlone) {
        resetWindowPlacements(width);
        return;
    }
    const int answer = documentDialogs().askThreeButtonQuestion(
        "\rOne or more windows may be offscreen.\r\rWould you like to Continue, Reset the Window "
        "Sizes, or Stop Showing This Alert?",
        "Continue", "Reset", "Stop Asking", "Offscreen Windows");
    if (answer == 2) {
        resetWindowPlacements(width);
    } else if (answer == 3) {
        preferences.alertUsersOfOffscreenWindows = false;
        showMessage(
            "\rYou can always reset the windows by holding down the Control key while a project "
            "is loading.");
    }
}

void OrvikSceneManager::resetWindowPlacements(int32_t screenWidth) {
    // Both sides of the frame window follow the screen's width: the placement a first start has.
    storeOuterWindowPlacement(20, 20, screenWidth - 40, screenWidth - 40);
    windowGeometry().placeWorkspaceWindow(10, 50, 950, 560);
    if (OrvikTextManager* text = sceneManagerServices().textManager()) {
        text->setTextDialogPos(50, 100);
        text->setTextDialogSize(960, 500);
    }
    setFragDialogPos(50, 100);
}
