#pragma once
// What a final render tells as it goes, for whoever shows it: a render began (the size of its
// frames, how they are shown), a frame is ready (its picture and the title it goes under), the
// render ended (to the last frame or stopped). The render only tells: it opens no window, pumps
// no message and holds nothing of the interface, so a render without an interface (a render
// queue, a test) renders and writes its frames just the same with nobody listening. The program
// listens to show each frame in a render window and to hold its preview meanwhile.
//
// Stopping a render is not told here: the render polls the progress facility (core/progress.h)
// between its steps, which Escape and a closed render window raise.
//
// The document owns one RenderProgress (OrvikSceneManager::renderProgress); while a render runs
// it says so (isRenderingOutput), which the timeline reads to leave alone the frames the render
// steps the document through. Everything runs on the interface thread.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class RasterImage;

struct RenderStart {
    // The frames' size in pixels.
    int width = 0;
    int height = 0;
    // Whether the frames keep an alpha channel, to be shown over the background.
    bool showAlpha = false;
    // The colour (R, G, B, A) shown behind a frame.
    float background[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    // A single frame for the user to keep: its window stays open after the render.
    bool windowStays = false;
    // The name a window numbered among the program's render windows takes at the first frame
    // ("<name> - Render <n> - <time>"); empty: the first frame's title as any other's.
    std::string numberedName;
};

struct RenderedFrame {
    // The picture, shared with the render, which writes it to its output next.
    std::shared_ptr<const RasterImage> image;
    // The title the frame is shown under ("... - Frame n of t - <time> (press ESCAPE to abort)").
    std::string title;
    // How long the frame took.
    uint32_t milliseconds = 0;
    // The frame among the render's frames, from 1, and how many it renders.
    int number = 0;
    int count = 0;
};

struct RenderEnd {
    // The render stopped before its last frame (asked to, or a frame failed).
    bool stopped = false;
};

class RenderProgressListener {
  public:
    virtual void renderBegan(const RenderStart& /*start*/) {}
    virtual void frameReady(const RenderedFrame& /*frame*/) {}
    virtual void renderEnded(const RenderEnd& /*end*/) {}

  protected:
    ~RenderProgressListener() = default;
};

class RenderProgress {
  public:
    RenderProgress() = default;
    RenderProgress(const RenderProgress&) = delete;
    RenderProgress& operator=(const RenderProgress&) = delete;

    // Listeners hear in the order they started listening; one that listens already is not added
    // again.
    void listen(RenderProgressListener& listener);
    void stopListening(RenderProgressListener& listener);

    // A render is stepping the document through its frames.
    bool isRenderingOutput() const { return running_ > 0; }

  private:
    friend class RenderRun;
    int running_ = 0;
    std::vector<RenderProgressListener*> listeners_;
};

// One render's telling, for the life of the scope: made, the render has begun; gone, also by an
// exception, it has ended. A render run inside another tells its own, and the document counts
// as rendering until the outer one ends.
class RenderRun {
  public:
    RenderRun(RenderProgress& progress, const RenderStart& start);
    ~RenderRun();
    RenderRun(const RenderRun&) = delete;
    RenderRun& operator=(const RenderRun&) = delete;

    void frameReady(const RenderedFrame& frame);
    // The end, when it comes, is told as a stop.
    void noteStopped() { end_.stopped = true; }

  private:
    RenderProgress& progress_;
    RenderEnd end_;
};

// A listener heard for the life of the scope.
class ScopedRenderProgressListening {
  public:
    ScopedRenderProgressListening(RenderProgress& progress, RenderProgressListener& listener)
        : progress_(progress), listener_(listener) {
        progress_.listen(listener_);
    }
    ~ScopedRenderProgressListening() { progress_.stopListening(listener_); }
    ScopedRenderProgressListening(const ScopedRenderProgressListening&) = delete;
    ScopedRenderProgressListening& operator=(const ScopedRenderProgressListening&) = delete;

  private:
    RenderProgress& progress_;
    RenderProgressListener& listener_;
};
