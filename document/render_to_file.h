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

// The movie a batch writes: the output path, "_<batch>" when batch > 0, then ".mov" unless the
// name already ends in ".mov" (exactly so: "movie.MOV" becomes "movie.MOV.mov").
std::string movieTargetPath(const char* outputPath, int batch);

// The file of frame `frame` of an image sequence of the kind (core/file_kind.h):
// "<output>_<frame:04>" or "<output>_<batch>_<frame:04>", with the kind's extension.
std::string sequenceFramePath(const char* outputPath, int batch, int frame, int kind);

// The name a sequence shows for a frame: the output's file name, "_<batch>" when batch > 0, and
// the kind's suffix for the frame ("_0012.png"); frame -1 gives the placeholder "_0000.png".
std::string sequenceDisplayName(const char* outputPath, int batch, int frame, int kind);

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
