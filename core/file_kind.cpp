#include "core/file_kind.h"

#include "core/diagnostics.h"

#include <cstdio>

namespace {

struct FileKindEntry {
    int kind;
    const char* extension;  // output kinds only
    const char* description;
    const char* pattern;
};

constexpr FileKindEntry kFileKinds[] = {
    {kFileKindImages, nullptr, "Image Files",
     "*.png;*.tga;*.jpg;*.jpeg;*.jp2;*.bmp;*.tif;*.tiff;*.psd;*.gif"},
    {kFileKindQuickTime, ".mov", "Quicktime Movie", "*.mov"},
    {kFileKindAvi, ".avi", "AVI Movie", "*.avi"},
    {kFileKindPhotoshop, ".psd", "Photoshop", "*.psd"},
    {kFileKindPict, ".pct", "PICT", "*.pct"},
    {kFileKindTarga, ".tga", "Targa", "*.tga"},
    {kFileKindJpeg, ".jpg", "JPEG", "*.jpg;*.jpeg"},
    {kFileKindBmp, ".bmp", "BMP", "*.bmp"},
    {kFileKindPng, ".png", "PNG", "*.png"},
    {kFileKindJpeg2000, ".jp2", "JPEG 2000", "*.jp2"},
    {kFileKindGif, ".gif", "GIF", "*.gif"},
    {kFileKindTiff, ".tif", "TIFF", "*.tif"},
    {kFileKindIllustrator, nullptr, "Illustrator File (.ai)", "*.ai"},
    // The product's shown name (core/product_name.h).
    {kFileKindProjectVqp, nullptr, "Tolbrent Project (.vqp)", "*.vqp"},
    {kFileKindProjectVqa, nullptr, "Tolbrent Project (.vqa)", "*.vqa"},
    {kFileKindProjects, nullptr, "Tolbrent Projects", "*.vqp;*.vqa"},
    {kFileKindText, nullptr, "Text File (.txt)", "*.txt"},
    {kFileKindAllFiles, nullptr, "All Files (*.*)", "*.*"},
};

const FileKindEntry* findKind(int kind) {
    for (const FileKindEntry& entry : kFileKinds) {
        if (entry.kind == kind) return &entry;
    }
    return nullptr;
}

}  // namespace

const char* fileKindExtension(int kind) {
    const FileKindEntry* entry = findKind(kind);
    return entry ? entry->extension : nullptr;
}

bool fileKindHasAlpha(int kind) {
    return kind == kFileKindTarga || kind == kFileKindPng || kind == kFileKindTiff;
}

const char* fileTypeDescription(int kind, bool sequence) {
    thread_local char text[128];
    const FileKindEntry* entry = findKind(kind);
    if (!entry) {
        diagnostic("fileTypeDescription: unknown file kind %d\n", kind);
        text[0] = '\0';
        return text;
    }
    std::snprintf(text, sizeof text, "%s%s", entry->description, sequence ? " Sequence" : "");
    return text;
}

const char* fileTypePattern(int kind) {
    const FileKindEntry* entry = findKind(kind);
    return entry ? entry->pattern : "";
}
