#include "io/model_file_formats.h"

#include <strings.h>

#include <cstring>
#include <utility>

#include "core/diagnostics.h"
#include "io/c4d_export.h"
#include "io/c4d_import.h"
#include "io/dxf_export.h"
#include "io/dxf_import.h"
#include "io/fact_export.h"
#include "io/fact_import.h"
#include "io/lwo_export.h"
#include "io/lwo_import.h"
#include "io/obj_export.h"
#include "io/obj_import.h"
#include "io/three_ds_export.h"
#include "io/three_ds_import.h"
#include "objects/primitives/object_p.h"

namespace {

int exportOBJ(const char* path, PtrArray<Object*> objects, const ModelExportOptions& options) {
    return exportOBJFile(path, std::move(objects), options.quality, options.bake, options.lineEnd);
}

int exportC4D(const char* path, PtrArray<Object*> objects, const ModelExportOptions& options) {
    return exportC4DFile(path, std::move(objects), options.hardShadingAngle, options.quality);
}

int exportDXF(const char* path, PtrArray<Object*> objects, const ModelExportOptions& options) {
    return exportDXFFile(path, std::move(objects), options.bake, options.quality, options.lineEnd);
}

int exportFact(const char* path, PtrArray<Object*> objects, const ModelExportOptions& options) {
    return writeFactFile(path, std::move(objects), options.quality);
}

int exportLwo(const char* path, PtrArray<Object*> objects, const ModelExportOptions& options) {
    return writeLwoFile(path, std::move(objects), options.hardShadingAngle, options.bake,
                        options.quality);
}

int export3DS(const char* path, PtrArray<Object*> objects, const ModelExportOptions& options) {
    return export3DSFile(path, std::move(objects), options.quality, options.bake);
}

// One line per format the program reads or writes.
const ModelFileFormat kFormats[] = {
    {"Maya/Wavefront Models (*.obj)", ".obj", ObjectP::kFileObj, &importOBJFile, &exportOBJ},
    {"3D Studio Models (*.3ds)", ".3ds", ObjectP::kFile3ds, &import3DSFile, &export3DS},
    {"Lightwave Models (*.lwo)", ".lwo", ObjectP::kFileLwo, &importLwoFile, &exportLwo},
    {"ElectricImage Models (*.fac)", ".fac", ObjectP::kFileFact, &importFactFile, &exportFact},
    {"Cinema 4D Models (*.c4d)", ".c4d", ObjectP::kFileC4D, &importC4DFile, &exportC4D},
    {"Autocad Models (*.dxf)", ".dxf", ObjectP::kFileDxf, &importDXFFile, &exportDXF},
};

const char* extensionOf(const char* path) {
    if (!path) return nullptr;
    const char* dot = std::strrchr(path, '.');
    const char* slash = std::strrchr(path, '/');
    return (dot && (!slash || dot > slash)) ? dot : nullptr;
}

}  // namespace

std::span<const ModelFileFormat> modelFileFormats() {
    return kFormats;
}

const ModelFileFormat* findModelFileFormat(const char* path) {
    const char* extension = extensionOf(path);
    if (!extension) return nullptr;
    for (const ModelFileFormat& format : kFormats) {
        if (strcasecmp(format.extension, extension) == 0) return &format;
    }
    return nullptr;
}

const ModelFileFormat* findModelFileFormatByType(int fileTypeCode) {
    for (const ModelFileFormat& format : kFormats) {
        if (format.fileTypeCode == fileTypeCode) return &format;
    }
    return nullptr;
}

std::vector<ModelFileFilter> modelFileFilters(bool forExport) {
    std::vector<ModelFileFilter> filters;
    std::string all;
    for (const ModelFileFormat& format : kFormats) {
        if (!(forExport ? format.exporter != nullptr : format.importer != nullptr)) continue;
        const std::string pattern = std::string("*") + format.extension;
        filters.push_back({format.description, pattern});
        all += (all.empty() ? "" : ";") + pattern;
    }
    if (!forExport && !filters.empty()) filters.insert(filters.begin(), {"All formats", all});
    return filters;
}

int importModelFile(const char* path, DAGNode* parent, PtrArray<Object*>& created) {
    const ModelFileFormat* format = findModelFileFormat(path);
    if (!format || !format->importer) {
        diagnostic("No model reader for '%s'.\n", path ? path : "");
        return -1;
    }
    return format->importer(path, parent, created);
}

int exportModelFile(const char* path, PtrArray<Object*> objects,
                    const ModelExportOptions& options) {
    const ModelFileFormat* format = findModelFileFormat(path);
    if (!format || !format->exporter) {
        diagnostic("No model writer for '%s'.\n", path ? path : "");
        return -1;
    }
    return format->exporter(path, std::move(objects), options);
}
