#pragma once
// Rendering a render-queue item to files (OrvikSceneManager::renderItemToFile): the names of
// what a render writes and the title its render window shows. The render itself is in
// render_to_file.cpp; its outputs (a movie, an image sequence) in render_output.h.
//
// Batches: a project with text-variable batches renders once per chosen batch, and every name
// then carries the batch number ("name_2.mov", "name_2_0012.png"); a project without batches
// renders once (batch 0) under names without one.

#include <cstdint>
#include <string>
#include <vector>

class OrvikSceneManager;

// The movie a batch writes: the output path, "_<batch>" when batch > 0, then ".mov" unless the
// name already ends in ".mov" (exactly so: "movie.MOV" becomes "movie.MOV.mov").
std::string movieTargetPath(const char* outputPath, int batch);

// The file of frame `frame` of an image sequence of the kind (core/file_kind.h):
// "<output>_<frame:04>" or "<output>_<batch>_<frame:04>", with the kind's extension.
std::string sequenceFramePath(const char* outputPath, int batch, int frame, int kind);

// The name a sequence shows for a frame: the output's file name, "_<batch>" when batch > 0, and
// the kind's suffix for the frame ("_0012.png"); frame -1 gives the placeholder "_0000.png".
std::string sequenceDisplayName(const char* outputPath, int batch, int frame, int kind);

// ---- the names of a render started from the Output panel

// A project title without its three-letter extension ("ball.vqa" gives "ball"); other titles
// whole. A render to file names its frames and windows after it.
std::string titleWithoutExtension(const std::string& title);
// The base of an image sequence's file names from the file name the user chose: the name without
// an extension of three or four letters ("shot.png", "shot.tiff" give "shot"); other names whole
// ("shot.final", "shot.p4g"), the kind's extension following the frame number.
std::string sequenceBaseName(const std::string& chosenFileName);
// The output kind of a chosen path: the offered kind whose patterns its extension matches (any
// case), so that a typed "frames.png" writes PNG files whichever entry the dialog had selected;
// else the kind the dialog chose.
int outputKindOfChosenPath(const std::string& path, const std::vector<int>& offeredKinds,
                           int dialogKind);
// The title of a render window's first frame: "<name> - Render <number> - <time>", numbered one
// past the windows already open, at most 255 characters.
std::string firstFrameWindowTitle(const std::string& name, int windowNumber,
                                  uint32_t milliseconds);

// The colour (R, G, B, A) a render window shows behind a frame: the render's background colour,
// or clear when a background picture fills the frame.
void renderWindowBackground(const OrvikSceneManager& manager, float (&background)[4]);

// The render window's title, at most 255 characters: "<name> - Frame n of t - <time>", with
// " - Text Batch b" (one batch rendered) or " - Text Batch b of last" (several) after the name
// when the project has batches (batch > 0), then " (press ESCAPE to abort)".
struct RenderTitle {
    std::string displayName;
    int batch = 0;           // 0: the project has no batches
    int lastBatch = 0;       // the last batch rendered
    bool severalBatches = false;
    int frameIndex = 0;      // the frame less the first frame of the range
    int frameSpan = 0;       // the last frame less the first
    uint32_t milliseconds = 0;
};
std::string renderWindowTitle(const RenderTitle& title);
// The progress caption of an Output panel render from its second frame:
// "Rendering <frame> of <count> (press ESCAPE to abort)", the frame counted from 1.
std::string renderProgressCaption(int frameNumber, int frameCount);
