// The vector view's Text tool: a click where nothing is hit places a new text block there and
// opens the 3D text window on it, whose characters become the block's objects (the object
// manager's text window, one undo step); a press on a path or on the selection frame hands the
// gesture to the Arrow, so that the text just made can be moved without changing tools.

#include "app/views/orvik_scene_view_vector.h"
#include "core/alert_beep.h"
#include "managers/orvik_object_manager.h"

void OrvikSceneViewVector::textTool(vqEvent& event, int phase, int subTool, bool shift, bool ctrl,
                                    bool alt) {
    applyCursor();
    const bool onSelection = hit_.curve || hit_.part != frameparts::kNone;
    if (phase == 0) {
        if (!getShownObject() && subTool != toolids::kTextBlockSub) {
            alertBeep();
            return;
        }
        if (onSelection) arrowTool(event, 0, toolids::kObjectSelect, shift, ctrl, alt);
        return;
    }
    if (onSelection) {
        arrowTool(event, phase, toolids::kObjectSelect, shift, ctrl, alt);
        return;
    }
    // A drag that touched nothing places nothing.
    if (phase == 1 || moved_ || subTool != toolids::kTextBlockSub) return;
    OrvikObjectManager* objects = objectManager();
    if (!objects) return;
    const double origin[3] = {pressWorld_[0], pressWorld_[1], 0.0};
    objects->createTextObject(nullptr, origin, false, 0, false);
    rebuildEditState(true);
    setKeyboardFocus(this);
}
