#include "animation/animation_presets.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "core/folders.h"
#include "platform/folders.h"

namespace {

// Names the menus leave out: empty, hidden ('.') or set aside by the user ('(').
bool isOffered(const char* name) { return name[0] != '\0' && name[0] != '.' && name[0] != '('; }

struct FolderEntry {
    std::string name;
    std::string path;
    bool operator<(const FolderEntry& other) const { return name < other.name; }
};

// The folder's offered entries, sorted by name, in two lists: sub-folders and files.
void listFolder(const APath& folder, std::vector<FolderEntry>& folders,
                std::vector<FolderEntry>& files) {
    for (const std::string& name : listFolderEntryNames(folder)) {
        if (!isOffered(name.c_str())) continue;
        APath entry(folder);
        entry.appendName(name.c_str());
        FolderEntry item{name, entry.c_str()};
        (platform::isFolder(item.path) ? folders : files).push_back(std::move(item));
    }
    std::sort(folders.begin(), folders.end());
    std::sort(files.begin(), files.end());
}

void addEntry(PresetMenuEntries& out, std::string name, std::string path) {
    out.names.push_back(std::move(name));
    out.paths.push_back(std::move(path));
}

}  // namespace

APath getAnimPresetPath(const char* kindFolder, const char* name) {
    // The presets are the user's data, not documents: they live in the program's XDG data folder.
    APath path((platform::appDataFolder() + "/" + kAnimPresetsFolderName).c_str());
    if (kindFolder) path.append(kindFolder);
    if (name) path.append(name);
    return path;
}

PresetMenuEntries listPresetEntries(const char* kindFolder, bool categoriesOnly) {
    PresetMenuEntries out;
    const APath folder = getAnimPresetPath(kindFolder, nullptr);
    platform::makeFolders(folder.c_str());
    std::vector<FolderEntry> categories;
    std::vector<FolderEntry> loose;
    listFolder(folder, categories, loose);
    for (const FolderEntry& category : categories) {
        if (categoriesOnly) {
            addEntry(out, category.name, category.path);
            continue;
        }
        std::vector<FolderEntry> nested;
        std::vector<FolderEntry> presets;
        listFolder(APath(category.path.c_str()), nested, presets);
        for (const FolderEntry& preset : presets)
            addEntry(out, category.name + "/" + preset.name, preset.path);
    }
    if (!categoriesOnly) {
        for (const FolderEntry& preset : loose)
            addEntry(out, preset.name, preset.path);
    }
    return out;
}

PresetMenuEntries listPresetEntriesInPlace(const char* kindFolder) {
    PresetMenuEntries grouped = listPresetEntries(kindFolder, false);
    // Each entry's place is the name of what lies in the kind folder: its category, or itself.
    std::vector<size_t> order(grouped.names.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    const auto placeOf = [&grouped](size_t i) {
        const std::string& name = grouped.names[i];
        return name.substr(0, name.find('/'));
    };
    // Stable: a category's presets keep their own order.
    std::stable_sort(order.begin(), order.end(),
                     [&placeOf](size_t a, size_t b) { return placeOf(a) < placeOf(b); });
    PresetMenuEntries out;
    for (size_t i : order)
        addEntry(out, std::move(grouped.names[i]), std::move(grouped.paths[i]));
    return out;
}
