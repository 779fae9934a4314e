#pragma once
// Answering modal interface in tests. A test queues one responder for each dialog it expects; a
// dialog calls the next responder once it is shown, and the responder answers it as a user would
// (keys and clicks through test_input.h, xdotool on a display) or directly (endDialog). A dialog
// that finds no responder where nobody else can answer it (the headless backend, or a display test
// that asked for responders) ends at once with -1 and reports itself, so that the test fails
// instead of blocking.

#include <functional>
#include <string>

namespace platform {
struct Win;
}

namespace platform::test {

struct ModalRequest {
    int dialogId = 0;        // the dialog's template id
    Win* dialog = nullptr;   // shown, its handler's onInit done
};
using Responder = std::function<void(const ModalRequest&)>;

// Queues a responder; each answers one dialog, first queued first.
void respond(Responder responder);
int pendingResponders();
void clearResponders();
// On a display, dialogs without a responder report themselves instead of waiting for a user.
void requireResponders(bool required);
// Called with a description of each dialog nobody answered (null: a message on stderr).
void onUnanswered(std::function<void(const std::string&)> report);

}  // namespace platform::test
