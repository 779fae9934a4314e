#include "document/warp_presets.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/a_file.h"
#include "core/a_file_io.h"
#include "core/folders.h"
#include "core/global_mem_block.h"
#include "core/mem_cmd_io.h"
#include "core/user_messages.h"
#include "objects/warps/warp_unit.h"
#include "platform/folders.h"

namespace {

constexpr const char* kPresetExtension = ".vlw";
constexpr const char* kSavePresetFailed = "\rError while saving preset. Try a different name.";
constexpr const char* kSaveIndexFailed = "\rError while saving index file.";
// The longest index line read; a longer one continues as the next name.
constexpr int kIndexLineLength = 255;

std::string presetFolderName(const char* prefix) {
    return std::string(prefix ? prefix : "") + " Warp Presets";
}

std::string indexFileName(const char* prefix) {
    return presetFolderName(prefix) + ".idx";
}

APath presetFolder(const char* folder) {
    APath path;
    getAppDataFolder(&path, folder && *folder ? folder : nullptr);
    return path;
}

APath presetFile(const char* folder, const char* prefix, const std::string& fileName) {
    APath path;
    warpPresetPath(folder, prefix, fileName.c_str(), &path);
    return path;
}

std::string presetFileName(const char* name) {
    return std::string(name) + kPresetExtension;
}

// Whether the preset loads into a fresh default record: what earns it a place in a list.
bool presetLoads(const char* folder, const char* prefix, const char* name) {
    WarpUnit scratch;
    return loadWarpPreset(folder, prefix, name, scratch) == 0;
}

}  // namespace

void warpPresetPath(const char* folder, const char* prefix, const char* fileName, APath* out) {
    if (!out) return;
    *out = presetFolder(folder);
    out->append(presetFolderName(prefix).c_str());
    platform::makeFolders(out->c_str());
    out->append(fileName);
}

bool warpPresetExists(const char* folder, const char* prefix, const char* name) {
    const APath path = presetFile(folder, prefix, presetFileName(name));
    AFile file(path);
    if (file.openRead() != 0) return false;
    file.close();
    return true;
}

int loadWarpPreset(const char* folder, const char* prefix, const char* name, WarpUnit& target) {
    const APath path = presetFile(folder, prefix, presetFileName(name));
    AFile file(path);
    if (file.openRead() != 0) return -1;
    AFileIO io(&target);
    io.attachInputFile(&file);
    io.pushTarget(&target);
    // The file holds the record's own lines; an "end WarpUnit" line, were there one, pops the
    // record and ends the read too.
    int result = 0;
    while (result == 0 && io.targetDepth() > 0 && io.hasInput())
        result = io.runOneCommand();
    file.close();
    return result;
}

int saveWarpPreset(const char* folder, const char* prefix, const char* name, WarpUnit& record,
                   bool rewriteIndex, const AStringArray* names) {
    if (name && *name) {
        const APath path = presetFile(folder, prefix, presetFileName(name));
        AFile file(path);
        int result = file.create();
        if (result == 0) {
            AFileIO io(&record);
            io.attachOutputFile(&file);
            result = record.writeCommands(io);
            if (io.flush() != 0 && result == 0) result = -1;
        }
        file.close();
        if (result != 0) {
            showMessage(kSavePresetFailed);
            return result;
        }
    }
    if (rewriteIndex && names) {
        const APath path = presetFile(folder, prefix, indexFileName(prefix));
        AFile index(path);
        const int result = index.create();
        if (result != 0) {
            showMessage(kSaveIndexFailed);
            return result;
        }
        for (int i = 0; i < names->count(); ++i) {
            const std::string line = std::string((*names)[i].c_str()) + "\n";
            if (index.write(line.data(), int(line.size())) <= 0) break;
        }
        index.close();
    }
    return 0;
}

void listWarpPresets(const char* folder, const char* prefix, AStringArray& names) {
    const std::string index = indexFileName(prefix);
    {
        const APath indexPath = presetFile(folder, prefix, index);
        AFile file(indexPath);
        if (file.openRead() == 0) {
            char line[kIndexLineLength + 1];
            while (file.readLine(line, kIndexLineLength) > 0)
                if (presetLoads(folder, prefix, line)) names.append(AString(line));
            file.close();
        }
    }
    APath presets = presetFolder(folder);
    presets.append(presetFolderName(prefix).c_str());
    platform::makeFolders(presets.c_str());
    for (const std::string& entry : listFolderEntryNames(presets)) {
        if (entry.empty() || entry[0] == '.' || entry == index) continue;
        std::string name = entry;
        const size_t extension = std::strlen(kPresetExtension);
        if (name.size() > extension &&
            name.compare(name.size() - extension, extension, kPresetExtension) == 0)
            name.resize(name.size() - extension);
        if (nameListContains(names, name.c_str())) continue;
        if (presetLoads(folder, prefix, name.c_str())) names.append(AString(name.c_str()));
    }
}

bool nameListContains(const AStringArray& names, const char* text) {
    for (int i = 0; i < names.count(); ++i)
        if (std::strcmp(names[i].c_str(), text) == 0) return true;
    return false;
}

int writeWarpUnitToBlock(GlobalMemBlock& block, WarpUnit& layer) {
    MemCmdIO io(&layer);
    if (io.setOutputBlock(&block) != 0) return -1;
    const int result = layer.writeCommands(io);
    if (result != 0) return result;
    return io.finishOutput();
}

int readWarpUnitFromBlock(const GlobalMemBlock& block, WarpUnit& target) {
    MemCmdIO io(&target);
    if (io.setInputBlock(&block) != 0) return -1;
    io.pushTarget(&target);
    while (io.targetDepth() > 0 && io.hasInput()) {
        const int result = io.runOneCommand();
        if (io.hasError()) showMessage(io.errorText());
        if (result == -3) return 0;
        if (result != 0) return result;
    }
    return 0;
}
