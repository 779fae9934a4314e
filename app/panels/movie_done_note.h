#pragma once
// What a Render Movie leaves for the user to read once it has ended: its render window closes with
// the last frame, so the progress caption its frames were counted in (app/shell/
// progress_caption.h) says that the movie is done and what it is called, or
// that it stopped, after how many frames. The note stays until the next render begins or the
// project is edited, opened or made anew, and then gives back the caption it covered; a caption
// someone else has set since is left alone. UI thread only.

#include <string>

#include "app/shell/progress_caption.h"
#include "core/change_notices.h"

class MovieDoneNote : public ChangeListener {
  public:
    MovieDoneNote(ChangeAnnouncer& changes, ProgressCaption& caption)
        : caption_(caption), subscription_(changes, *this) {}
    MovieDoneNote(const MovieDoneNote&) = delete;
    MovieDoneNote& operator=(const MovieDoneNote&) = delete;

    // "Movie done: <name>" after a render that ran to its end, else "Movie stopped after <written>
    // of <total> frames: <name>".
    static std::string text(const std::string& name, bool ranToItsEnd, int written, int total);

    void show(const std::string& text);
    // Takes the note away, the caption as it was before, when the caption still shows it.
    void clear();
    const std::string& shown() const { return shown_; }

    // An edit (what undo offers changed), or another project: the note has had its day.
    void onChanges(const ChangeSet& changes) override;

  private:
    ProgressCaption& caption_;
    std::string shown_;
    std::string covered_;
    ScopedChangeSubscription subscription_;
};
