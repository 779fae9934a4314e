// The final render of OutputRenders (output_renders.h): the request that starts or stops one, the
// choice of the output, the frame loop and the render window that shows it.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "animation/anim_globals.h"
#include "animation/orvik_track_manager.h"
#include "app/commands/ui_context.h"
#include "app/commands/ui_notices.h"
#include "app/panels/output_renders.h"
#include "app/shell/frame_manager.h"
#include "core/a_path.h"
#include "core/change_notices.h"
#include "core/alert_beep.h"
#include "core/file_kind.h"
#include "core/progress.h"
#include "core/scene_x.h"
#include "core/user_messages.h"
#include "document/document_dialogs.h"
#include "document/project_file.h"
#include "document/render_log.h"
#include "document/render_output.h"
#include "document/render_to_file.h"
#include "document/render_progress.h"
#include "document/scene_manager.h"
#include "materials/raster_image.h"
#include "platform/clock.h"
#include "platform/movie/compression_settings.h"
#include "platform/movie/movie_availability.h"
#include "profiles/animated_profile_frame.h"
#include "render/render_setups.h"
#include "render/scene_renderer.h"
#include "core/timeline_playback.h"

namespace {

constexpr const char* kSaveRenderingPrompt = "Save Rendering to File";
constexpr const char* kUnableToWriteMessage = "\rUnable to write to:\r  %s\r\rPlease try again.";
// The two beeps at the end of a render to files are this far apart.
constexpr int kEndBeepGapMs = 300;

std::string formatWithName(const char* pattern, const std::string& name) {
    char text[APath::kBufferSize + 256];
    std::snprintf(text, sizeof text, pattern, name.c_str());
    return text;
}

// The kinds the save dialog offers, in its order: the movie first when the movie writer is
// present, then the image sequences.
std::vector<int> offeredOutputKinds() {
    std::vector<int> kinds;
    if (platform::movie::available()) kinds.push_back(kFileKindQuickTime);
    for (int kind : {kFileKindPng, kFileKindTarga, kFileKindJpeg, kFileKindJpeg2000, kFileKindBmp,
                     kFileKindTiff})
        kinds.push_back(kind);
    return kinds;
}

// Whether a file can be made in the folder: a probe file made and removed again, so that a
// read-only folder is refused before any frame is rendered.
bool folderTakesFiles(const std::string& folder) {
    std::string probe = (folder.empty() ? std::string(".") : folder) + "/.render_probe_XXXXXX";
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// The workspace window's title: the project's name, "Untitled" before it has one.
std::string projectWindowTitle(const UiContext* context) {
    vqWindow* workspace = context ? context->workspace() : nullptr;
    const char* name = workspace ? workspace->getName() : nullptr;
    return name && *name ? name : OrvikFrameManager::kUntitledWorkspaceName;
}

void tellPanels(const UiContext* context, UiNotice::Kind kind) {
    if (context && context->notices) context->notices->announce(UiNotice{.kind = kind});
}

// One Render Frame or Render Movie.
class OutputRender {
  public:
    OutputRender(OrvikSceneManager& scenes, const UiContext* context, ProgressCaption& caption,
                 bool singleFrame, bool& rendering, std::string& lastTarget,
                 MovieDoneNote& doneNote)
        : scenes_(scenes),
          context_(context),
          caption_(caption),
          singleFrame_(singleFrame),
          rendering_(rendering),
          lastTarget_(lastTarget),
          doneNote_(doneNote),
          tracks_(sceneManagerServices().trackManager() ? sceneManagerServices().trackManager()
                                                        : &ownTracks_) {}

    void run();

  private:
    // Render Movie: the dialog, the names and the output. False when nothing is to be rendered.
    bool chooseOutput();
    // The frames; false when a write failed (the output has removed what it had begun).
    bool renderFrames(int first, int last);
    // How the render's frames are to be shown (its windows numbered after the output's name).
    RenderStart renderStart() const;
    // The frame told with its title, and counted in the caption from the second. False when the
    // render is to stop.
    bool showFrame(std::shared_ptr<RasterImage> image, int frame, int first, int last,
                   uint32_t milliseconds);
    bool keepGoing() const { return rendering_ && !reportProgress(0, 0); }
    static bool escapeDown() { return userMessages().isEscapeKeyDown(); }

    // What the frames change while they render (the main view's drawing, the caption, the
    // render told as running), put back when the loop ends, also by an exception: the render is
    // told ended (its window closes, unless it is Render Frame's or the user closed it) and the
    // scene returns to its frame.
    class FrameLoopState {
      public:
        FrameLoopState(OutputRender& render, int returnFrame)
            : render_(render),
              returnFrame_(returnFrame),
              caption_(render.caption_.text().substr(0, kCaptionKept)) {
            tellPanels(render_.context_, UiNotice::Kind::outputFramesBegin);
            render_.run_.emplace(render_.scenes_.renderProgress(), render_.renderStart());
        }
        ~FrameLoopState() {
            if (!render_.ranToItsEnd_) render_.run_->noteStopped();
            render_.run_.reset();
            tellPanels(render_.context_, UiNotice::Kind::outputFramesEnd);
            render_.caption_.show(caption_);
            render_.tracks_->goToTime(returnFrame_, true, false, true);
        }
        FrameLoopState(const FrameLoopState&) = delete;
        FrameLoopState& operator=(const FrameLoopState&) = delete;

      private:
        // The caption as the render found it, in its 255 characters.
        static constexpr size_t kCaptionKept = 255;

        OutputRender& render_;
        const int returnFrame_;
        const std::string caption_;
    };

    OrvikSceneManager& scenes_;
    const UiContext* context_;
    ProgressCaption& caption_;
    const bool singleFrame_;
    bool& rendering_;
    std::string& lastTarget_;
    MovieDoneNote& doneNote_;
    OrvikTrackManager ownTracks_;  // without the application's: one of our own
    OrvikTrackManager* tracks_;
    std::string outName_;
    std::string base_;  // an image sequence's folder and base name
    int kind_ = 0;
    std::unique_ptr<RenderOutput> output_;
    std::optional<RenderRun> run_;  // while the frames render
    int framesShown_ = 0;
    RenderedFrames done_;
    int framesWritten_ = 0;
    // Every frame of the range rendered, none stopped on the way.
    bool ranToItsEnd_ = false;
};

void OutputRender::run() {
    SceneX* scene = scenes_.getDocumentScene();
    AnimGlobals* globals = getAnimGlobals(scene);
    if (!globals) return;
    tracks_->resetSnapshot();

    if (singleFrame_) outName_ = projectWindowTitle(context_);
    else if (!chooseOutput()) return;
    const uint32_t start = platform::tickCount();

    const int returnFrame = int(globals->getCurrFrame());
    int first = returnFrame, last = returnFrame;
    if (!singleFrame_) {
        first = globals->getFrameStart();
        last = globals->getFrameEnd();
        // A work area reaching past the project renders only the project's frames within it.
        if (scenes_.getRenderer().params.renderWhat == 1) {
            first = std::max(first, globals->getWorkFrameStart());
            last = std::min(last, globals->getWorkFrameEnd());
        }
    }

    bool wrote = true;
    {
        EscapeKeyProgress escape;
        ProgressSession session(&EscapeKeyProgress::callback, &escape);
        // Put back before the session ends, which forgets why the render stopped.
        FrameLoopState held(*this, returnFrame);
        wrote = renderFrames(first, last);
    }
    if (singleFrame_ || !wrote) return;

    if (output_->finish() != 0) return;
    alertBeep();
    std::this_thread::sleep_for(std::chrono::milliseconds(kEndBeepGapMs));
    alertBeep();
    if (scenes_.preferences().saveRenderLogs)
        writeRenderLog(output_->logName().c_str(), platform::tickCount() - start, done_);
    doneNote_.show(MovieDoneNote::text(fileNameOfPath(output_->logName().c_str()).c_str(),
                                       ranToItsEnd_, framesWritten_,
                                       std::max(0, last - first + 1)));
}

bool OutputRender::chooseOutput() {
    outName_ = titleWithoutExtension(projectWindowTitle(context_));
    DocumentDialogs::SaveChoice choice;
    choice.kinds = offeredOutputKinds();
    choice.prompt = kSaveRenderingPrompt;
    choice.proposedName = lastTarget_.empty() ? outName_ : fileNameOfPath(lastTarget_.c_str()).c_str();
    if (!documentDialogs().chooseFileToSave(choice) || choice.path.empty()) return false;
    lastTarget_ = choice.path;
    kind_ = outputKindOfChosenPath(choice.path, choice.kinds, choice.chosenKind);

    ViewRenderParams& settings = scenes_.getRenderer().params;
    const int width = int(settings.outputWidth), height = int(settings.outputHeight);
    if (kind_ == kFileKindQuickTime) {
        // The movie runs at the project's rate, and keeps an alpha channel when the output has
        // one.
        platform::movie::CompressionSettings compression;
        compression.depth = settings.flattenOnBackground ? 24 : 32;
        const AnimGlobals* globals = getAnimGlobals(scenes_.getDocumentScene());
        const double fps = globals ? globals->getFramesPerSecond() : 0.0;
        if (fps > 0.0) compression.frameRate = int32_t(fps * 65536.0 + 0.5);
        const std::vector<uint8_t> bytes = compression.toBytes();
        int result = 0;
        output_ = makeMovieOutput(choice.path.c_str(), 0, width, height, bytes.data(),
                                  int(bytes.size()), result);
        if (!output_) return false;
        outName_ = fileNameOfPath(movieTargetPath(choice.path.c_str(), 0).c_str()).c_str();
        return true;
    }
    const std::string folder = folderOf(choice.path);
    outName_ = sequenceBaseName(fileNameOfPath(choice.path.c_str()).c_str());
    base_ = folder.empty() ? outName_ : folder + "/" + outName_;
    if (!folderTakesFiles(folder)) {
        const std::string firstFile = sequenceFramePath(base_.c_str(), 0, 0, kind_);
        showMessage(formatWithName(kUnableToWriteMessage,
                                   fileNameOfPath(firstFile.c_str()).c_str())
                        .c_str());
        return false;
    }
    const ColorF& b = settings.backgroundColor;
    const float background[4] = {b[0], b[1], b[2], b[3]};
    output_ = makeImageSequenceOutput(base_.c_str(), 0, kind_, background);
    return true;
}

bool OutputRender::renderFrames(int first, int last) {
    SceneX* scene = scenes_.getDocumentScene();
    const AnimGlobals* globals = getAnimGlobals(scene);
    const int sceneStart = globals ? globals->getFrameStart() : 0;
    OrvikSceneRenderer& renderer = scenes_.getRenderer();
    setCancelState(false, 0);

    for (int f = first; f <= last && rendering_; ++f) {
        ViewRenderParams params = renderer.params;
        params.cameraName = kMainCameraName;
        render_setups::setupOutputRenderParams(params, int(renderer.params.outputWidth),
                                               int(renderer.params.outputHeight),
                                               renderer.params.pixelAspect);
        tracks_->goToTime(f, true, false, true);
        if (!rendering_ || escapeDown()) return true;
        setAnimatedProfileFrame(scene, f - sceneStart);

        int32_t milliseconds = 0;
        // A frame that cannot be rendered (no memory) raises; FrameLoopState puts the program
        // back as it unwinds.
        std::shared_ptr<RasterImage> image = renderer.renderFrame(scene, params, &milliseconds);
        done_.add(f, uint32_t(milliseconds));
        if (!keepGoing() || !image) return true;
        if (!showFrame(image, f, first, last, uint32_t(milliseconds)) || escapeDown()) return true;

        if (output_) {
            const int written = output_->writeFrame(*image, f);
            if (written == 0) ++framesWritten_;
            if (written != 0 && output_->failureEndsRender()) return false;
            if (written != 0) {
                // An image that cannot be written (a full disk) ends the render: every later
                // frame would fail alike, and the user would take the sequence for complete.
                const std::string failed = sequenceFramePath(base_.c_str(), 0, f, kind_);
                showMessage(formatWithName(kUnableToWriteMessage,
                                           fileNameOfPath(failed.c_str()).c_str())
                                .c_str());
                return true;
            }
        }
        if (!keepGoing()) return true;
    }
    ranToItsEnd_ = rendering_;
    return true;
}

RenderStart OutputRender::renderStart() const {
    const ViewRenderParams& settings = scenes_.getRenderer().params;
    RenderStart start;
    start.width = int(settings.outputWidth);
    start.height = int(settings.outputHeight);
    start.showAlpha = settings.flattenOnBackground == 0;
    renderWindowBackground(scenes_, start.background);
    start.windowStays = singleFrame_;
    start.numberedName = outName_;
    return start;
}

bool OutputRender::showFrame(std::shared_ptr<RasterImage> image, int frame, int first, int last,
                             uint32_t milliseconds) {
    RenderTitle title;
    title.displayName = outName_;
    title.frameIndex = frame - first + 1;
    title.frameSpan = last - first + 1;
    title.milliseconds = milliseconds;
    RenderedFrame ready;
    ready.image = std::move(image);
    ready.title = renderWindowTitle(title);
    ready.milliseconds = milliseconds;
    ready.number = title.frameIndex;
    ready.count = title.frameSpan;
    const bool firstShown = framesShown_++ == 0;
    // The caption counts from the second frame: the first is counted in its window's title.
    if (!firstShown) caption_.show(renderProgressCaption(ready.number, ready.count));
    run_->frameReady(ready);
    return firstShown || keepGoing();
}

}  // namespace

OutputRenders::OutputRenders(OrvikSceneManager& scenes, const UiContext* context,
                             ProgressCaption& caption)
    : scenes_(scenes), context_(context), caption_(caption), doneNote_(scenes.changes(), caption) {}

void OutputRenders::request(Kind kind, bool testRender) {
    // The offline camera holds the views and keeps the main camera where it is; a render is of
    // the scene's own camera, so the mode is off while it runs.
    const bool offline = scenes_.viewOffline;
    scenes_.viewOffline = false;
    timelinePlayback().stop();

    if (running_) {
        // A request while a render runs (its messages are handled between frames) is its Stop:
        // the render ends after the frame in progress.
        keepRendering_ = false;
        if (kind == Kind::movie) lastMovieStopTick_ = platform::tickCount();
    } else if (kind == Kind::frame) {
        render(kind);
    } else {
        const bool justStopped = lastMovieStopTick_ &&
                                 platform::tickCount() - *lastMovieStopTick_ <= kRestartDelayMs;
        if (!justStopped && !testRender) render(kind);
    }

    if (offline) scenes_.viewOffline = true;
}

void OutputRenders::render(Kind kind) {
    running_ = kind;
    keepRendering_ = true;
    // The last movie's note belongs to it: the caption this render finds and gives back is
    // without it.
    doneNote_.clear();
    if (watcher_) watcher_->renderStarted(kind);
    SceneX* scene = scenes_.getDocumentScene();
    const AnimGlobals* globals = getAnimGlobals(scene);
    const double savedTime = globals ? globals->getCurrFrame() : 0.0;
    OutputRender(scenes_, context_, caption_, kind == Kind::frame, keepRendering_, lastTarget_,
                 doneNote_)
        .run();

    // The end of every render, also of one that stopped before its first frame.
    if (globals) {
        OrvikTrackManager* tracks = sceneManagerServices().trackManager();
        OrvikTrackManager own;
        (tracks ? tracks : &own)->goToTime(savedTime, true, false, true);
        if (scene) scene->announce(ChangeKind::currentFrame);
    }
    running_.reset();
    keepRendering_ = false;
    if (watcher_) watcher_->renderEnded();
}
