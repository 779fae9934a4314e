#include "managers/orvik_gradient_manager.h"

#include <cstring>
#include <string>

#include "core/a_file.h"
#include "core/a_file_io.h"
#include "core/a_path.h"
#include "core/class_registration.h"
#include "core/command_io.h"
#include "core/keyword_fields.h"
#include "core/user_messages.h"
#include "document/library_paths.h"
#include "document/preset_style.h"
#include "materials/gradient_unit.h"
#include "platform/folders.h"

namespace {

// The path of a file in the preset folder, the folder made first when it is missing.
APath presetFolderPath(const char* folder, const char* fileName) {
    APath path;
    makeLibraryPath(folder, nullptr, nullptr, &path);
    if (path.c_str()[0] != '\0') platform::makeFolders(path.c_str());
    makeLibraryPath(folder, nullptr, fileName, &path);
    return path;
}

}  // namespace

OrvikGradientManager::OrvikGradientManager() {
    registerOncePerClass(this, &OrvikGradientManager::registerCommands);
}

void OrvikGradientManager::registerCommands() {
    registerCommand(this, "Version", &OrvikGradientManager::readVersion);
    registerCommand(this, "begin", &OrvikGradientManager::readBegin);
}

int OrvikGradientManager::writeCommands(CommandIO& io) {
    writeField(io, "Version", kVersionBanner);
    return gradientUnit_ ? writeBlock(gradientUnit_, io) : 0;
}

int OrvikGradientManager::readVersion(CommandIO& io, OrvikGradientManager&) {
    char banner[257];
    if (io.readToken(banner, sizeof banner) < 0 || std::strcmp(banner, kVersionBanner) != 0) {
        showMessage(kVersionError);
        return -2;
    }
    return 0;
}

int OrvikGradientManager::readBegin(CommandIO& io, OrvikGradientManager& manager) {
    char name[65];
    if (io.readToken(name, sizeof name) < 0) return -1;
    if (std::strcmp(name, "GradientUnit") != 0 || !manager.gradientUnit_) return -1;
    return io.pushTarget(manager.gradientUnit_);
}

bool OrvikGradientManager::reportProgress(int done, int total, int* code) {
    if (!progress_) return false;
    if (cancelled_) return true;
    int asked = 0;
    if (progress_(done, total, &asked)) {
        cancelled_ = true;
        cancelCode_ = asked;
        if (code) *code = asked;
    }
    return cancelled_;
}

int OrvikGradientManager::loadPreset(const char* folder, const char* name,
                                     OrvikPresetStyle* preset) {
    if (!preset || !name) return -1;
    const std::string fileName = std::string(name) + kPresetExtension;
    APath path;
    makeLibraryPath(folder, nullptr, fileName.c_str(), &path);
    preset->setName(kNotLoadedName);
    AFileIO io(preset);
    if (io.openInputFile(path) != 0) return -1;
    io.pushTarget(preset);
    const int depth = io.targetDepth();
    while (io.hasInput() && io.targetDepth() >= depth) {
        const int result = io.runOneCommand();
        if (result == -3) break;
        if (result != 0) return result;
    }
    // A file that set no name is no preset.
    return std::strcmp(preset->getName(), kNotLoadedName) == 0 ? -1 : 0;
}

int OrvikGradientManager::savePreset(const char* folder, const char* name, CommandEnabler* record,
                                     bool writeIndexToo,
                                     const std::vector<OrvikPresetStyle*>* presets) {
    if (record && name && name[0] != '\0') {
        const std::string fileName = std::string(name) + kPresetExtension;
        if (int(fileName.size()) > kMaxFileName) {
            showMessage(kPresetSaveError);
            return -1;
        }
        const APath path = presetFolderPath(folder, fileName.c_str());
        AFile file(path);
        if (file.create() != 0) {
            showMessage(kPresetSaveError);
            return -1;
        }
        int result = 0;
        {
            AFileIO io(record);
            // Preset files keep their thumbnail in the binary form.
            io.setThumbnailsAsText(false);
            io.attachOutputFile(&file);
            result = record->writeCommands(io);
            if (io.flush() != 0 && result == 0) result = -1;
        }
        file.close();
        if (result != 0) {
            showMessage(kPresetSaveError);
            return result;
        }
    }
    if (writeIndexToo && presets) return writeIndex(folder, *presets);
    return 0;
}

int OrvikGradientManager::writeIndex(const char* folder,
                                     const std::vector<OrvikPresetStyle*>& presets) {
    const APath path = presetFolderPath(folder, kIndexFileName);
    AFile index(path);
    if (index.create() != 0) {
        showMessage(kIndexSaveError);
        return -1;
    }
    for (const OrvikPresetStyle* preset : presets) {
        const std::string line = std::string(preset ? preset->getName() : "") + "\n";
        if (index.write(line.data(), int(line.size())) < 1) break;
    }
    index.close();
    return 0;
}

int OrvikGradientManager::writeObjectToFile(CommandEnabler* object, AFile* file) {
    if (!object || !file) return -1;
    AFileIO io(object);
    io.attachOutputFile(file);
    const int result = object->writeCommands(io);
    const int flushed = io.flush();
    return result != 0 ? result : flushed;
}
