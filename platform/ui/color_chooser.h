#pragma once
// The display's colour chooser, run modally over a window of the layer.
//
// On an X display it is GTK's colour dialog with the sixteen custom colours as a palette, waited
// for through the layer's nested loop. Without a display the next test responder (test_modal.h)
// answers with a colour or a cancel; a chooser nobody answers reports itself and is cancelled.
// Colours the user adds in the dialog are not written back to the custom colours.

#include <optional>

#include "platform/rect.h"
#include "platform/rgb.h"

namespace platform {

struct Win;

struct ColorRequest {
    Win* owner = nullptr;  // its top-level window owns the chooser; null: none
    Rgb initial{};
    const Rgb* custom = nullptr;    // 16 colours shown as a palette; null: none
    bool fullOpen = false;          // start with the editor shown
    std::optional<Point> position;  // screen position of the chooser; none: the display's choice
};

// The chosen colour, nothing when cancelled.
std::optional<Rgb> chooseColor(const ColorRequest& request);

}  // namespace platform
