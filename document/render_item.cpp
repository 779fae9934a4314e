#include "document/render_item.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/class_registration.h"
#include "core/command_io.h"
#include "core/file_kind.h"
#include "core/keyword_fields.h"
#include "document/project_file_services.h"
#include "document/scene_manager.h"
#include "toolkit/window/vq_shell_services.h"

namespace {

using Item = RenderItemUnit;

constexpr const char* kStatusNames[] = {"NotRendered",   "NotQueued",       "RenderedOK",
                                        "RenderedError", "RenderedPartial", "Rendering"};
constexpr int kStatusCount = int(sizeof kStatusNames / sizeof kStatusNames[0]);

// The output kinds with their short names and suffixes; the first entry also serves every kind
// outside the table.
struct OutputKind {
    int kind;
    const char* name;
    const char* extension;
    bool sequence;  // an image per frame, numbered
};
constexpr OutputKind kOutputKinds[] = {
    {kFileKindQuickTime, "MOV", ".mov", false}, {kFileKindAvi, "AVI", ".avi", false},
    {kFileKindPhotoshop, "PSD", ".psd", true},  {kFileKindTarga, "TGA", ".tga", true},
    {kFileKindJpeg, "JPG", ".jpg", true},       {kFileKindBmp, "BMP", ".bmp", true},
    {kFileKindPng, "PNG", ".png", true},        {kFileKindJpeg2000, "JP2", ".jp2", true},
    {kFileKindTiff, "TIF", ".tif", true},
};

const OutputKind& outputKind(int kind) {
    for (const OutputKind& k : kOutputKinds)
        if (k.kind == kind) return k;
    return kOutputKinds[0];
}

// A chunk larger than this is read in steps, so that a damaged size cannot make the reader ask
// for more memory than the input holds.
constexpr int kChunkReadStep = 1 << 16;

// ------------------------------------------------------------------------------ keyword lines

int readToken(CommandIO& io, char* buffer, int size) {
    return io.readToken(buffer, size) >= 0 ? 0 : -1;
}

int readStatusWord(CommandIO& io, int32_t& status) {
    char token[Item::kMaxTokenLength + 1];
    if (readToken(io, token, sizeof token) != 0) return -1;
    status = Item::parseStatus(token);
    return 0;
}

int readStatus(CommandIO& io, Item& item) {
    if (readStatusWord(io, item.RenderStatus) != 0) return -1;
    // A finished render's status is also the completed one.
    if (item.RenderStatus == Item::RenderedOK || item.RenderStatus == Item::RenderedError ||
        item.RenderStatus == Item::RenderedPartial)
        item.CompletedRenderStatus = item.RenderStatus;
    return 0;
}
int writeStatus(CommandIO& io, Item& item, const char* keyword) {
    return io.writeFormatted("%s %s\n", keyword, Item::getStatusName(item.RenderStatus));
}

int readCompletedStatus(CommandIO& io, Item& item) {
    return readStatusWord(io, item.CompletedRenderStatus);
}
int writeCompletedStatus(CommandIO& io, Item& item, const char* keyword) {
    return io.writeFormatted("%s %s\n", keyword, Item::getStatusName(item.CompletedRenderStatus));
}

// Paths written on another system keep their backslashes; they are read in '/' form.
int readPath(CommandIO& io, APath& path) {
    char token[Item::kMaxTokenLength + 1];
    if (readToken(io, token, sizeof token) != 0) return -1;
    path.setPath(token, true);
    return 0;
}
int readProjectPath(CommandIO& io, Item& item) {
    return readPath(io, item.ProjectPath);
}
int readOutputPath(CommandIO& io, Item& item) {
    return readPath(io, item.OutputPath);
}

int readOutputType(CommandIO& io, Item& item) {
    char token[Item::kMaxTokenLength + 1];
    if (readToken(io, token, sizeof token) != 0) return -1;
    item.OutputType = Item::parseOutputType(token);
    return 0;
}
int writeOutputType(CommandIO& io, Item& item, const char* keyword) {
    return io.writeFormatted("%s %s\n", keyword, outputKind(item.OutputType).name);
}

// "OutputChunk n", the n raw bytes straight after the line, then an empty line.
int readOutputChunk(CommandIO& io, Item& item) {
    item.setOutputChunk(nullptr, 0);
    int32_t size = 0;
    if (readField(io, size) != 0) return -1;
    if (size < 1) return 0;
    std::vector<uint8_t> bytes;
    while (int(bytes.size()) < size) {
        const int step = std::min(kChunkReadStep, size - int(bytes.size()));
        const size_t at = bytes.size();
        bytes.resize(at + size_t(step));
        if (io.readBytes(bytes.data() + at, step) != 0) {
            io.recordError("Scene error: the output chunk of a render item ends early.");
            return -1;
        }
    }
    item.setOutputChunk(bytes.data(), size);
    return 0;
}
int writeOutputChunk(CommandIO& io, Item& item, const char* keyword) {
    const int size = item.getOutputChunkSize();
    if (io.writeFormatted("%s %d\n", keyword, size) != 0) return -1;
    if (size > 0 && io.writeBytes(item.getOutputChunk(), size) != 0) return -1;
    return io.writeBytes("\n", 1);
}

// "end RenderItemUnit": the item is done and goes to the queue.
int readItemEnd(CommandIO& io, Item& item) {
    char name[65];
    if (io.readToken(name, sizeof name) < 0 || std::strcmp(name, Item::kClassName) != 0)
        return -1;
    io.popTarget();
    projectFileServices().addRenderQueueRow(item);
    return 0;
}

}  // namespace

RenderItemUnit::RenderItemUnit() {
    registerOncePerClass(this, &RenderItemUnit::registerKeywords);
    setDefaults();
}

RenderItemUnit::RenderItemUnit(const RenderItemUnit& other) : CommandEnabler() {
    registerOncePerClass(this, &RenderItemUnit::registerKeywords);
    *this = other;
}

RenderItemUnit& RenderItemUnit::operator=(const RenderItemUnit& other) {
    if (this == &other) return *this;
    Selected = other.Selected;
    RenderStatus = other.RenderStatus;
    CompletedRenderStatus = other.CompletedRenderStatus;
    ProjectPath = other.ProjectPath;
    OutputPath = other.OutputPath;
    OutputType = other.OutputType;
    VariableIndex = other.VariableIndex;
    setOutputChunk(other.outputChunk_.get(), other.outputChunkSize_);
    return *this;
}

RenderItemUnit::~RenderItemUnit() = default;

void RenderItemUnit::setDefaults() {
    Selected = false;
    RenderStatus = NotRendered;
    CompletedRenderStatus = NotQueued;
    ProjectPath = APath();
    OutputPath = APath();
    OutputType = vqShell().moviesAvailable() ? kFileKindQuickTime : kFileKindPng;
    setOutputChunk(nullptr, 0);
    VariableIndex = 1;
}

void RenderItemUnit::registerKeywords() {
    registerFlag<&Item::Selected>(this, "Selected");
    registerCommand(this, "RenderStatus", &readStatus, &writeStatus);
    registerCommand(this, "CompletedRenderStatus", &readCompletedStatus, &writeCompletedStatus);
    registerField<&Item::ProjectPath>(this, "ProjectPath", &readProjectPath);
    registerField<&Item::OutputPath>(this, "OutputPath", &readOutputPath);
    registerCommand(this, "OutputType", &readOutputType, &writeOutputType);
    registerCommand(this, "OutputChunk", &readOutputChunk, &writeOutputChunk);
    registerField<&Item::VariableIndex>(this, "VariableIndex");
    registerCommand(this, "end", &readItemEnd);
}

int RenderItemUnit::writeCommands(CommandIO& io) {
    return writeFields(io, *this);
}

void RenderItemUnit::setOutputChunk(const void* bytes, int size) {
    if (bytes == nullptr || size <= 0) {
        outputChunk_.reset();
        outputChunkSize_ = 0;
        return;
    }
    auto copy = std::make_unique<uint8_t[]>(size_t(size));
    std::memcpy(copy.get(), bytes, size_t(size));
    outputChunk_ = std::move(copy);
    outputChunkSize_ = size;
}

// ------------------------------------------------------------------------------ tables

const char* RenderItemUnit::getOutputSuffix(int kind, bool withFrame, int frame) {
    const OutputKind& k = outputKind(kind);
    if (!withFrame) return k.name;
    if (!k.sequence) return k.extension;
    thread_local char suffix[32];
    std::snprintf(suffix, sizeof suffix, "_%04d%s", frame < 0 ? 0 : frame, k.extension);
    return suffix;
}

int RenderItemUnit::parseOutputType(const char* text) {
    for (const OutputKind& k : kOutputKinds)
        if (text != nullptr && std::strcmp(text, k.name) == 0) return k.kind;
    return kFileKindQuickTime;
}

const char* RenderItemUnit::getStatusName(int status) {
    return status >= 0 && status < kStatusCount ? kStatusNames[status] : kStatusNames[NotRendered];
}

int RenderItemUnit::parseStatus(const char* text) {
    for (int i = 0; i < kStatusCount; ++i)
        if (text != nullptr && std::strcmp(text, kStatusNames[i]) == 0) return i;
    return NotRendered;
}
