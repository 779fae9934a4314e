#include "document/library_paths.h"

#include <string>

#include "core/a_path.h"
#include "core/folders.h"
#include "platform/folders.h"

void makeLibraryPath(const char* folder, const char* subfolder, const char* fileName, APath* out) {
    if (!out) return;
    APath data;
    getDocumentsFolder(&data, kProductName, nullptr, true);
    if (!platform::isFolder(data.c_str())) return;
    APath result;
    data.copyAndAppend(&result, folder);
    if (subfolder) {
        // A subfolder that cannot be made (its folder is missing too) is not an error here: the
        // caller finds out when it opens the file.
        result.createFolder(subfolder);
        result.append(subfolder);
    }
    *out = result;
    out->appendName(fileName);
}
