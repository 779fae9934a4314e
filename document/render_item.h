#pragma once
// RenderItemUnit: one entry of the batch render queue. A saved project to render, where to put
// the result and in which form (a file kind of core/file_kind.h), which text-variable batch to
// use, and how the last render went. The queue keeps its list in its "Batch Render List" file as a
// sequence of RenderItemUnit blocks; projects accept the blocks at their top level too.
//
// The block's lines, in order: Selected, RenderStatus, CompletedRenderStatus, ProjectPath,
// OutputPath, OutputType, OutputChunk, VariableIndex. "OutputChunk n" is followed directly by the
// chunk's n raw bytes (a movie item's compression settings) and an empty line.
//
// Reading a block's "end" line hands the item to the batch render panel through
// SceneManagerServices::addRenderQueueRow, which keeps a copy of it: the item read stays with
// whoever made it for the reader (the receiver the application gives the project reader, or the
// queue's own file reader), so no item changes owner inside a keyword handler.

#include <cstdint>
#include <memory>

#include "core/a_path.h"
#include "core/command_enabler.h"

class CommandIO;

class RenderItemUnit : public CommandEnabler {
  public:
    static constexpr const char* kClassName = "RenderItemUnit";

    // Status codes, for RenderStatus and CompletedRenderStatus.
    enum Status : int32_t {
        NotRendered = 0,
        NotQueued = 1,
        RenderedOK = 2,
        RenderedError = 3,
        RenderedPartial = 4,
        Rendering = 5,
    };
    // Tokens longer than this are cut when read (paths, status and type names).
    static constexpr int kMaxTokenLength = 1023;

    RenderItemUnit();
    RenderItemUnit(const RenderItemUnit& other);
    RenderItemUnit& operator=(const RenderItemUnit& other);
    ~RenderItemUnit() override;

    // The defaults: not selected, NotRendered, NotQueued, no paths, a movie when the program can
    // write movies (else PNG), no chunk, batch 1.
    void setDefaults();

    int writeCommands(CommandIO& io) override;
    CommandTable* getCommandTable() override { return classCommandTable<RenderItemUnit>(); }
    const char* getClassName() override { return kClassName; }

    // With withFrame: the file-name suffix of the kind for the frame ("_0012.tga"), or without a
    // frame when it is negative ("_0000.tga"; movies ".mov" and ".avi" whatever the frame).
    // Without withFrame: the kind's short name ("TGA"). Kinds outside the table count as MOV.
    // The text lives in a buffer of the calling thread that the next call overwrites.
    static const char* getOutputSuffix(int kind, bool withFrame, int frame);
    // The kind of a short name, matched exactly (case counts); anything else is MOV (3).
    static int parseOutputType(const char* text);
    // The keyword of a status code ("NotRendered" for an unknown code), and the code of a
    // keyword (NotRendered for an unknown one).
    static const char* getStatusName(int status);
    static int parseStatus(const char* text);

    // The output chunk: a copy of the bytes is kept (none for a size of 0 or less).
    void setOutputChunk(const void* bytes, int size);
    const uint8_t* getOutputChunk() const { return outputChunk_.get(); }
    int getOutputChunkSize() const { return outputChunkSize_; }

    bool Selected = false;
    int32_t RenderStatus = NotRendered;
    int32_t CompletedRenderStatus = NotQueued;
    APath ProjectPath;
    APath OutputPath;  // without the extension
    int32_t OutputType = 10;
    int32_t VariableIndex = 1;  // the text-variable batch, all batches when negative

  private:
    void registerKeywords();

    std::unique_ptr<uint8_t[]> outputChunk_;
    int outputChunkSize_ = 0;
};
