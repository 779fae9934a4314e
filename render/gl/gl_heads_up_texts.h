#pragma once
// The heads-up texts over an interactive OpenGL view: up to five lines in screen space, inside
// the view's letterbox pads. Top left, the title (the caller's title text, else the playing
// notice, else the view's name, else the selection's name) and below it the caller's custom
// line; bottom left, with the wind display, the time, the frame and the wind speed. The texts
// take a dark grey over a light background and white over a dark one.

#include "core/a_string.h"

class Scene;
class ViewRenderParams;

struct HeadsUpLines {
    AString title, custom, time, frame, wind;
    bool isEmpty() const {
        return title.isEmpty() && custom.isEmpty() && time.isEmpty() && frame.isEmpty() &&
               wind.isEmpty();
    }
};

// The lines the parameters ask for; each empty when not asked for.
HeadsUpLines headsUpLines(const ViewRenderParams& params);

// The lines drawn with the label font; with every line empty no GL state is touched.
void drawHeadsUpTexts(Scene* scene, const ViewRenderParams& params);
