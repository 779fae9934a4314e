#include "app/panels/movie_done_note.h"

#include "document/render_window_services.h"

std::string MovieDoneNote::text(const std::string& name, bool ranToItsEnd, int written, int total) {
    if (ranToItsEnd) return "Movie done: " + name;
    return "Movie stopped after " + std::to_string(written) + " of " + std::to_string(total) +
           " frames: " + name;
}

void MovieDoneNote::show(const std::string& text) {
    clear();
    covered_ = renderWindowServices().progressCaption();
    shown_ = text;
    renderWindowServices().setProgressCaption(text);
}

void MovieDoneNote::clear() {
    if (shown_.empty()) return;
    if (renderWindowServices().progressCaption() == shown_)
        renderWindowServices().setProgressCaption(covered_);
    shown_.clear();
    covered_.clear();
}

void MovieDoneNote::onChanges(const ChangeSet& changes) {
    if (changes.hasAny({ChangeKind::documentState, ChangeKind::sceneReplaced})) clear();
}
