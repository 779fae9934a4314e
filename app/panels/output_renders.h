#pragma once
// OutputRenders: the document's final renders, Render Frame and Render Movie, whoever asks for
// them (the File menu, its keys, the Output panel's buttons). Render Frame puts the current frame
// into a new render window that stays open; Render Movie asks where to write and renders the
// project's range (or its work area) frame by frame into a render window, writing every frame into
// a movie or as one file of a numbered image sequence, then leaves the render log.
//
// The whole render runs on the interface thread: between frames the render window's messages are
// handled, and a second request (the Stop the Output panel's pressed button reads meanwhile),
// Escape, the progress cancel flag and the render window closed by the user each end it after the
// frame in progress. Frames already written stay: a movie is finished with them, each image file
// is whole (the image writer puts it in place by renaming), and nothing half-written is ever left
// under a final name.
//
// Each render tells its frames through the document's render progress (document/
// render_progress.h), which the program answers with a render window that follows them. From its
// second frame a render counts its frames in the progress caption (app/shell/progress_caption.h),
// and gives the caption back as it found it when its frames end; a Render Movie that wrote its
// output then says there that the movie is done (MovieDoneNote), since its render window has
// closed.
//
// The application owns one for the document's scene manager (AppManagers::outputRenders), in its
// context: the movie is named after the workspace's title, and the panels hear when the frames
// begin and end (the main view does not draw the scene meanwhile). What it keeps between renders
// (the last movie target, when a movie was last stopped, the note) is its own.
// UI thread only.

#include <cstdint>
#include <optional>
#include <string>

#include "app/panels/movie_done_note.h"
#include "app/shell/progress_caption.h"

class OrvikSceneManager;
struct UiContext;

class OutputRenders {
  public:
    enum class Kind { frame, movie };
    // Told when a render begins and when it has ended (the Output panel labels its buttons).
    class Watcher {
      public:
        virtual void renderStarted(Kind kind) = 0;
        virtual void renderEnded() = 0;

      protected:
        ~Watcher() = default;
    };

    // Render Movie asked for again this soon after it stopped a render is ignored (milliseconds).
    static constexpr uint32_t kRestartDelayMs = 3000;

    // Without a context the output is named "Untitled" and no panel hears of the frames; the
    // context and the caption must outlive the object.
    explicit OutputRenders(OrvikSceneManager& scenes, const UiContext* context = nullptr,
                           ProgressCaption& caption = frameWindowCaption());
    OutputRenders(const OutputRenders&) = delete;
    OutputRenders& operator=(const OutputRenders&) = delete;

    // Render Frame or Render Movie: starts that render and returns when it has ended, or, asked
    // while a render runs (between its frames), stops it after the frame in progress. A test
    // render (Ctrl+Shift on Render Movie) is the 3D Preview's Render Test: here it only stops a
    // render under way, and starts no movie nobody asked for.
    void request(Kind kind, bool testRender = false);
    // The render running, if any.
    std::optional<Kind> running() const { return running_; }
    bool isRendering() const { return running_.has_value(); }

    // The one watcher (null: none); it must stop watching before it goes.
    void watch(Watcher* watcher) { watcher_ = watcher; }
    Watcher* watcher() const { return watcher_; }
    // The note the last Render Movie left in the progress caption; empty when it has gone.
    const std::string& doneNote() const { return doneNote_.shown(); }

  private:
    // The render itself, to its end (orvik_output_panel_render.cpp), then the scene back at its
    // frame and the watcher told.
    void render(Kind kind);

    OrvikSceneManager& scenes_;
    const UiContext* context_;
    ProgressCaption& caption_;
    std::optional<Kind> running_;
    // Cleared by a request while rendering: the render stops after its frame.
    bool keepRendering_ = false;
    // When Render Movie last stopped a render (none: it has not); see kRestartDelayMs.
    std::optional<uint32_t> lastMovieStopTick_;
    // The last file Render Movie chose: the next save dialog proposes its name.
    std::string lastTarget_;
    MovieDoneNote doneNote_;
    Watcher* watcher_ = nullptr;
};
