#pragma once
// Answering modal interface in tests. A test queues one responder for each dialog it expects; a
// dialog calls the next responder once it is shown, and the responder answers it as a user would
// (keys and clicks through test_input.h, xdotool on a display) or directly (endDialog). A dialog
// that finds no responder where nobody else can answer it (the headless backend, or a display test
// that asked for responders) ends at once with -1 and reports itself, so that the test fails
// instead of blocking. The toolkit's message box takes part only while responders are required:
// otherwise a test answers it where its loop waits (test_input.h's whenIdle), as it always did.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/rgb.h"

namespace platform {
struct Win;
struct FileRequest;
struct ColorRequest;
struct ChooserItem;
}

namespace platform::test {

// How a responder answers a file, folder or colour chooser. Left at LetUser, the chooser waits for
// the input the responder made (xdotool on a display); where nobody else can answer (headless) it
// reports itself and is cancelled.
struct ChooserAnswer {
    enum class How { LetUser, Cancel, Path, Color };
    How how = How::LetUser;
    std::string path;             // How::Path
    int filterIndex = -1;         // How::Path: the type entry chosen; -1 keeps the request's
    std::optional<bool> checkState;  // the chooser's check box at the end; none keeps it
    Rgb color{};                  // How::Color
    // The file chooser's items (FileRequest::items) as they stand: a responder changes them as
    // the user would.
    std::vector<ChooserItem>* items = nullptr;
};

enum class ModalKind { Dialog, FileChooser, FolderChooser, ColorChooser, MessageBox };

struct ModalRequest {
    int dialogId = 0;        // the dialog's template id (0 for the choosers and message boxes)
    // The dialog, shown, its handler's onInit done; the message box's window; null for the
    // choosers.
    Win* dialog = nullptr;
    ModalKind kind = ModalKind::Dialog;
    const FileRequest* file = nullptr;    // file and folder choosers
    const ColorRequest* color = nullptr;  // the colour chooser
    ChooserAnswer* answer = nullptr;      // the choosers: where the responder answers
};
using Responder = std::function<void(const ModalRequest&)>;

// Responders for the choosers (a template dialog given one of them reports a failed expectation
// on stderr and is left to the next answer): choose the path (with the type entry, -1 keeping the
// request's), cancel, or choose the colour.
Responder answerPath(std::string path, int filterIndex = -1);
Responder answerCancel();
Responder answerColor(Rgb color);

// Queues a responder; each answers one dialog, first queued first.
void respond(Responder responder);
int pendingResponders();
void clearResponders();
// On a display, dialogs and message boxes without a responder report themselves instead of
// waiting for a user.
void requireResponders(bool required);
// Called with a description of each dialog nobody answered (null: a message on stderr).
void onUnanswered(std::function<void(const std::string&)> report);

}  // namespace platform::test

namespace platform::detail {
// The choosers' side of the responders: takes the next one (false when none is queued), tells
// whether responders are required, and reports a chooser nobody answered.
bool takeResponder(test::Responder& out);
bool respondersRequired();
void reportUnanswered(const std::string& what);

// A modal window of a layer above (the toolkit's message box), shown and about to wait for its
// answer, while responders are required: the next responder answers it (true). With none queued
// it is reported as `what` and false tells the caller to end it unanswered rather than wait.
// Without the requirement it is left to whoever answers it otherwise (true, no responder taken).
bool offerToResponder(const test::ModalRequest& request, const std::string& what);
}  // namespace platform::detail
