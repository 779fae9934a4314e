#include "app/panels/movie_done_note.h"

std::string MovieDoneNote::text(const std::string& name, bool ranToItsEnd, int written, int total) {
    if (ranToItsEnd) return "Movie done: " + name;
    return "Movie stopped after " + std::to_string(written) + " of " + std::to_string(total) +
           " frames: " + name;
}

void MovieDoneNote::show(const std::string& text) {
    clear();
    covered_ = caption_.text();
    shown_ = text;
    caption_.show(text);
}

void MovieDoneNote::clear() {
    if (shown_.empty()) return;
    if (caption_.text() == shown_) caption_.show(covered_);
    shown_.clear();
    covered_.clear();
}

void MovieDoneNote::onChanges(const ChangeSet& changes) {
    if (changes.hasAny({ChangeKind::documentState, ChangeKind::sceneReplaced})) clear();
}
