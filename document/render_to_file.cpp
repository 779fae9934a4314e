// OrvikSceneManager::renderItemToFile: a render-queue item rendered without the user's attention,
// batch by batch and frame by frame, into a movie or an image sequence, each batch told as a
// render and each frame as it is ready (render_progress.h), for the program to show in a render
// window; the naming rules of its files and the titles of its window.

#include "document/render_to_file.h"

#include <strings.h>

#include <cctype>
#include <cstdio>
#include <memory>
#include <string>

#include "animation/anim_globals.h"
#include "animation/anim_track.h"
#include "animation/anim_track_segment.h"
#include "animation/current_scene_animation.h"
#include "animation/orvik_track_manager.h"
#include "animation/scene_evaluation.h"
#include "core/a_path.h"
#include "core/file_kind.h"
#include "core/progress.h"
#include "core/scene_x.h"
#include "core/user_messages.h"
#include "document/project_file.h"
#include "document/project_file_services.h"
#include "document/render_item.h"
#include "document/render_log.h"
#include "document/render_output.h"
#include "document/render_progress.h"
#include "document/scene_manager.h"
#include "materials/raster_image.h"
#include "platform/clock.h"
#include "profiles/animated_profile_frame.h"
#include "render/render_setups.h"
#include "render/scene_renderer.h"

// ------------------------------------------------------------------------------ names and titles

namespace {

std::string fileNameOf(const char* path) {
    return fileNameOfPath(path).c_str();
}

std::string batchPart(int batch) {
    return batch > 0 ? "_" + std::to_string(batch) : std::string();
}

}  // namespace

std::string movieTargetPath(const char* outputPath, int batch) {
    std::string target = std::string(outputPath) + batchPart(batch);
    const std::string name = fileNameOf(target.c_str());
    const bool hasMov = name.size() >= 4 && name.compare(name.size() - 4, 4, ".mov") == 0;
    return hasMov ? target : target + ".mov";
}

std::string sequenceFramePath(const char* outputPath, int batch, int frame, int kind) {
    char number[32];
    std::snprintf(number, sizeof number, "_%04d", frame);
    APath path(outputPath);
    path.setFileName((fileNameOf(outputPath) + batchPart(batch) + number).c_str());
    path.setKindExtension(kind);
    return path.c_str();
}

std::string sequenceDisplayName(const char* outputPath, int batch, int frame, int kind) {
    return fileNameOf(outputPath) + batchPart(batch) +
           RenderItemUnit::getOutputSuffix(kind, true, frame);
}

namespace {

bool endsInLetters(const std::string& name, size_t letters) {
    if (name.size() <= letters + 1 || name[name.size() - letters - 1] != '.') return false;
    for (size_t i = name.size() - letters; i < name.size(); ++i)
        if (!std::isalpha(static_cast<unsigned char>(name[i]))) return false;
    return true;
}

// The patterns of a kind ("*.jpg;*.jpeg") hold the extension (".jpg"), any case.
bool kindPatternsHold(int kind, const std::string& extension) {
    const std::string patterns = fileTypePattern(kind);
    size_t start = 0;
    while (start < patterns.size()) {
        size_t end = patterns.find(';', start);
        if (end == std::string::npos) end = patterns.size();
        const std::string pattern = patterns.substr(start, end - start);
        if (pattern.size() == extension.size() + 1 && pattern[0] == '*' &&
            strcasecmp(pattern.c_str() + 1, extension.c_str()) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

std::string titleWithoutExtension(const std::string& title) {
    if (title.size() > 4 && title[title.size() - 4] == '.') return title.substr(0, title.size() - 4);
    return title;
}

std::string sequenceBaseName(const std::string& chosenFileName) {
    for (size_t letters : {size_t(3), size_t(4)})
        if (endsInLetters(chosenFileName, letters))
            return chosenFileName.substr(0, chosenFileName.size() - letters - 1);
    return chosenFileName;
}

int outputKindOfChosenPath(const std::string& path, const std::vector<int>& offeredKinds,
                           int dialogKind) {
    const std::string name = fileNameOf(path.c_str());
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) return dialogKind;
    const std::string extension = name.substr(dot);
    for (int kind : offeredKinds)
        if (kindPatternsHold(kind, extension)) return kind;
    return dialogKind;
}

std::string firstFrameWindowTitle(const std::string& name, int windowNumber,
                                  uint32_t milliseconds) {
    char text[256];  // the window's title buffer: longer titles are cut
    std::snprintf(text, sizeof text, "%s - Render %d - %s", name.c_str(), windowNumber,
                  formatDuration(milliseconds).c_str());
    return text;
}

void renderWindowBackground(const OrvikSceneManager& manager, float (&background)[4]) {
    const ViewRenderParams& settings = manager.getRenderer().params;
    for (int c = 0; c < 4; ++c)
        background[c] = settings.backgroundColor[c];
    if (settings.useBackgroundImage && manager.getDefaultBackgroundImageMap())
        background[0] = background[1] = background[2] = background[3] = 0.0f;
}

namespace {
constexpr const char* kEscapeToAbort = " (press ESCAPE to abort)";
}  // namespace

std::string renderWindowTitle(const RenderTitle& t) {
    const std::string time = formatDuration(t.milliseconds);
    const char* name = t.displayName.c_str();
    char text[256];  // the window's title buffer: longer titles are cut
    if (t.batch <= 0) {
        std::snprintf(text, sizeof text, "%s - Frame %d of %d - %s", name, t.frameIndex,
                      t.frameSpan, time.c_str());
    } else if (!t.severalBatches) {
        std::snprintf(text, sizeof text, "%s - Text Batch %d - Frame %d of %d - %s", name, t.batch,
                      t.frameIndex, t.frameSpan, time.c_str());
    } else {
        std::snprintf(text, sizeof text, "%s - Text Batch %d of %d - Frame %d of %d - %s", name,
                      t.batch, t.lastBatch, t.frameIndex, t.frameSpan, time.c_str());
    }
    std::string title = text;
    title += kEscapeToAbort;
    if (title.size() > 255) title.resize(255);
    return title;
}

std::string renderProgressCaption(int frameNumber, int frameCount) {
    return "Rendering " + std::to_string(frameNumber) + " of " + std::to_string(frameCount) +
           kEscapeToAbort;
}

// ------------------------------------------------------------------------------ the render

namespace {

// The image kinds a queue item names; every other kind is written as a movie, as the queue names
// it (AVI included: the movie writer writes QuickTime movies).
bool isMovieKind(int kind) {
    switch (kind) {
        case kFileKindPhotoshop:
        case kFileKindTarga:
        case kFileKindJpeg:
        case kFileKindBmp:
        case kFileKindPng:
        case kFileKindJpeg2000:
        case kFileKindTiff:
            return false;
        default:
            return true;
    }
}

// One call of renderItemToFile.
class ItemRender {
  public:
    ItemRender(OrvikSceneManager& manager, const RenderItemUnit& item,
               const uint8_t* keepRendering)
        : manager_(manager),
          item_(item),
          keep_(keepRendering),
          app_(sceneManagerServices()),
          tracks_(app_.trackManager() ? app_.trackManager() : &ownTracks_) {}

    int run();

  private:
    // A batch: 0 when it ran (stopped or not), or the code that ends the whole render.
    int renderBatch(int batch);
    // The frames of a batch into the output; false when a write failure ends the render.
    bool renderFrames(int batch, RenderOutput& output, int& fatal);
    RenderStart batchStart() const;
    void recomputeAllTracks();
    bool queueSaysStop() const { return keep_ && *keep_ == 0; }
    static bool escapeDown() { return userMessages().isEscapeKeyDown(); }
    void stopHere() { stop_ = true; }
    // Leaving the frame loop on a stop: the frames written so far are kept.
    bool stopped() {
        stop_ = true;
        return true;
    }

    OrvikSceneManager& manager_;
    const RenderItemUnit& item_;
    const uint8_t* keep_;
    SceneManagerServices& app_;
    OrvikTrackManager ownTracks_;  // without the application's: one of our own
    OrvikTrackManager* tracks_;
    int firstBatch_ = 0;
    int lastBatch_ = 0;
    bool hasBatches_ = false;
    int width_ = 0;
    int height_ = 0;
    RenderRun* run_ = nullptr;  // the batch's telling, while its frames render
    bool stop_ = false;
    int result_ = 0;
    RenderedFrames done_;
};

int ItemRender::run() {
    tracks_->resetSnapshot();
    ProjectOpenOptions open;
    open.refreshViews = true;
    open.skipStartupSwatchScan = true;
    open.loadSwatchLibraries = false;
    open.releaseTextures = true;
    open.quiet = true;
    if (manager_.openProject(item_.ProjectPath.c_str(), open) != 0) return -3;
    if (!manager_.getDocumentScene()) return -3;
    projectFileServices().setCurrentProjectPath(item_.ProjectPath.c_str());
    recomputeAllTracks();

    const int count = manager_.getTextVariableBatchCount();
    hasBatches_ = count > 0;
    firstBatch_ = !hasBatches_ ? 0 : item_.VariableIndex < 0 ? 1 : item_.VariableIndex;
    lastBatch_ = !hasBatches_ ? 0 : item_.VariableIndex < 0 ? count : item_.VariableIndex;
    stop_ = false;

    // Escape held is heard by every poll of the render, in frames and between them.
    EscapeKeyProgress escape;
    ProgressSession session(&EscapeKeyProgress::callback, &escape);
    for (int batch = firstBatch_; batch <= lastBatch_ && !stop_; ++batch) {
        const int fatal = renderBatch(batch);
        if (fatal != 0) return fatal;
    }
    if (reportProgress(0, 0) || stop_) return -3;
    return result_;
}

void ItemRender::recomputeAllTracks() {
    const SceneX* scene = manager_.getDocumentScene();
    for (int t = 0; t < getTrackCount(scene); ++t) {
        AnimTrack* track = getTrack(scene, t);
        if (!track) continue;
        for (int s = 0; s < track->getSegmentCount(); ++s)
            track->getSegment(s)->setNeedsUpdate(true);
        track->updateSegments(-1);
    }
}

int ItemRender::renderBatch(int batch) {
    done_ = RenderedFrames{};
    const uint32_t start = platform::tickCount();
    if (queueSaysStop()) stopHere();
    if (batch > 0) {
        manager_.textVariableBatchNumber = batch;
        app_.applyTextVariables();
    }
    ViewRenderParams& settings = manager_.getRenderer().params;
    width_ = int(settings.frameWidth);
    height_ = int(settings.frameHeight);

    std::unique_ptr<RenderOutput> output;
    const int kind = item_.OutputType;
    if (isMovieKind(kind)) {
        int result = 0;
        output = makeMovieOutput(item_.OutputPath.c_str(), batch, width_, height_,
                                 item_.getOutputChunk(), item_.getOutputChunkSize(), result);
        if (!output) return result;
        // A movie without alpha is flattened on the background as it is rendered.
        settings.flattenOnBackground = output->keepsAlpha() ? 0 : 1;
    } else {
        const ColorF& b = settings.backgroundColor;
        const float background[4] = {b[0], b[1], b[2], b[3]};
        output = makeImageSequenceOutput(item_.OutputPath.c_str(), batch, kind, background);
    }

    SceneX* scene = manager_.getDocumentScene();
    const AnimGlobals* globals = getAnimGlobals(scene);
    const double remembered = globals ? int(globals->getCurrFrame()) : 0;

    int fatal = 0;
    bool wrote = true;
    {
        RenderRun run(manager_.renderProgress(), batchStart());
        run_ = &run;
        wrote = renderFrames(batch, *output, fatal);
        if (stop_ || !wrote) run.noteStopped();
        run_ = nullptr;
    }

    // Put back the frame the render changed for its frames: the object list and the views show
    // the frame the render left the scene at.
    if (scene) evaluateSceneAt(*scene, remembered, tracks_->evaluationOptions());
    if (scene) scene->announce(ChangeKind::currentFrame);
    if (!wrote) return fatal;  // the output removed what it had begun

    const int finished = output->finish();
    if (finished != 0) return finished;
    const uint32_t elapsed = platform::tickCount() - start;
    if (app_.preferences().saveRenderLogs)
        writeRenderLog(output->logName().c_str(), elapsed, done_);
    return 0;
}

bool ItemRender::renderFrames(int batch, RenderOutput& output, int& fatal) {
    SceneX* scene = manager_.getDocumentScene();
    const AnimGlobals* globals = getAnimGlobals(scene);
    if (!globals) return true;
    const bool workArea = manager_.getRenderer().params.renderWhat == 1;
    const int first = workArea ? globals->getWorkFrameStart() : globals->getFrameStart();
    const int last = workArea ? globals->getWorkFrameEnd() : globals->getFrameEnd();
    const int sceneStart = globals->getFrameStart();
    OrvikSceneRenderer& renderer = manager_.getRenderer();

    for (int f = first; f <= last;) {
        if (queueSaysStop()) stopHere();
        setCancelState(false, 0);
        ViewRenderParams params = renderer.params;
        params.cameraName = kMainCameraName;
        render_setups::setupOutputRenderParams(params, width_, height_,
                                               renderer.params.pixelAspect);
        evaluateSceneAt(*scene, f, tracks_->evaluationOptions());
        if (stop_ || escapeDown()) return stopped();
        setAnimatedProfileFrame(scene, f - sceneStart);

        int32_t milliseconds = 0;
        std::shared_ptr<RasterImage> image = renderer.renderFrame(scene, params, &milliseconds);
        done_.add(f, uint32_t(milliseconds));
        if (reportProgress(0, 0) || stop_ || !image) return stopped();

        RenderTitle title;
        title.displayName = output.displayName(f);
        title.batch = hasBatches_ ? batch : 0;
        title.lastBatch = lastBatch_;
        title.severalBatches = lastBatch_ > firstBatch_;
        title.frameIndex = f - first;
        title.frameSpan = last - first;
        title.milliseconds = uint32_t(milliseconds);
        RenderedFrame ready;
        ready.image = image;
        ready.title = renderWindowTitle(title);
        ready.milliseconds = uint32_t(milliseconds);
        ready.number = f - first + 1;
        ready.count = last - first + 1;
        run_->frameReady(ready);
        if (reportProgress(0, 0) || stop_ || escapeDown()) return stopped();

        const int written = output.writeFrame(*image, f);
        if (written != 0 && output.failureEndsRender()) {
            fatal = written;
            return false;
        }
        result_ = written;
        ++f;
        if (queueSaysStop() || reportProgress(0, 0)) return stopped();
    }
    return true;
}

RenderStart ItemRender::batchStart() const {
    RenderStart start;
    start.width = width_;
    start.height = height_;
    start.showAlpha = manager_.getRenderer().params.flattenOnBackground == 0;
    renderWindowBackground(manager_, start.background);
    return start;
}

}  // namespace

int OrvikSceneManager::renderItemToFile(const RenderItemUnit& item, const uint8_t* keepRendering) {
    return ItemRender(*this, item, keepRendering).run();
}
