#pragma once
// What the choosers (file_chooser.h, color_chooser.h) share: the state of a running chooser, the
// display's side that shows one, and the run that waits for an answer from the display or a test
// responder.

#include <memory>
#include <string>
#include <vector>

#include "platform/rgb.h"
#include "platform/ui/file_chooser.h"
#include "platform/ui/test_modal.h"

namespace platform {

struct ColorRequest;

namespace detail {

// Filled by whoever answers: the display's dialog (in the loop's wait) or a responder.
struct ChooserSession {
    bool closed = false;
    bool accepted = false;
    std::string path;
    int filterIndex = 0;
    bool checkState = false;
    std::vector<ChooserItem> items;
    Rgb color{};
};

// The path a file chooser's answer stands for: the save chooser's default extension added, or the
// selected type's extension put in place.
std::string finishedPath(const FileRequest& request, const std::string& path, int filterIndex);

// Paints a file chooser's preview area: its background, then the request's paint.
void paintPreview(const ChooserPreview& preview, Canvas& canvas);

// A chooser shown on the display; going away takes it off the screen.
class ShownChooser {
  public:
    virtual ~ShownChooser() = default;
};

// The GTK dialogs; null when the layer runs on no GTK display.
std::unique_ptr<ShownChooser> showGtkFileChooser(const FileRequest& request,
                                                 ChooserSession& session);
std::unique_ptr<ShownChooser> showGtkColorChooser(const ColorRequest& request,
                                                  ChooserSession& session);

// Asks the next responder, then, unless it answered, waits in the nested loop for the shown
// chooser. `what` names the chooser in reports. Keeps the owner's top-level window disabled
// meanwhile. On return the session is closed; accepted tells whether something was chosen.
void runChooser(test::ModalRequest request, Win* owner, ShownChooser* shown,
                ChooserSession& session, const std::string& what);

}  // namespace detail
}  // namespace platform
