#pragma once
// The table of model file formats: which reader and which writer serve a file, chosen by its
// extension (ignoring case, as the file dialogs do), and the filter entries the import and export
// dialogs offer. A format the program reads or writes is one line of the table
// (model_file_formats.cpp); entries without a reader or writer are known to the dialogs' lists
// only where they are served.

#include <span>
#include <string>
#include <vector>

#include "core/ptr_array.h"

class DAGNode;
class Object;

// What the export command passes every writer; each writer takes what its format uses.
struct ModelExportOptions {
    int quality = 1;                 // 1 Best (Render), 0 Draft (Preview)
    bool bake = true;                // world-space positions
    double hardShadingAngle = 40.0;  // degrees
    const char* lineEnd = "\r\n";
    bool operator==(const ModelExportOptions&) const = default;
};

// Reads the file into new objects under the parent, appended to `created`. 0, or -1 when the
// file cannot be read at all.
using ModelImporter = int (*)(const char* path, DAGNode* parent, PtrArray<Object*>& created);
// Writes the objects (the list is the writer's own). 0, or -1.
using ModelExporter = int (*)(const char* path, PtrArray<Object*> objects,
                              const ModelExportOptions& options);

struct ModelFileFormat {
    const char* description;  // the dialogs' entry, "Maya/Wavefront Models (*.obj)"
    const char* extension;    // ".obj"
    int fileTypeCode;         // the imported object's file type (ObjectP::FileType)
    ModelImporter importer;   // null when the program does not read the format
    ModelExporter exporter;   // null when the program does not write it
};

// Every format of the table, in the dialogs' order.
std::span<const ModelFileFormat> modelFileFormats();

// The format of the file name's extension, or null.
const ModelFileFormat* findModelFileFormat(const char* path);
// The format of an imported object's file type code, or null.
const ModelFileFormat* findModelFileFormatByType(int fileTypeCode);

// One entry of a file dialog's type list.
struct ModelFileFilter {
    std::string description;
    std::string pattern;  // "*.obj", several joined by ';'
    bool operator==(const ModelFileFilter&) const = default;
};

// The entries for the formats the program reads (forExport false), led by one entry of all of
// them, or writes (forExport true), one per format.
std::vector<ModelFileFilter> modelFileFilters(bool forExport);

// Reads through the format of the file's extension. -1 when no format reads it.
int importModelFile(const char* path, DAGNode* parent, PtrArray<Object*>& created);
// Writes through the format of the file's extension. -1 when no format writes it.
int exportModelFile(const char* path, PtrArray<Object*> objects, const ModelExportOptions& options);
