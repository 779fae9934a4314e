#include "animation/animation_presets.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/folders.h"
#include "platform/folders.h"

namespace {

// Names the menus leave out: empty, hidden ('.') or set aside by the user ('(').
bool isOffered(const std::string& name) {
    return !name.empty() && name[0] != '.' && name[0] != '(';
}

// Whether the entry opens as a file: a preset is anything the reader could open.
bool opensAsFile(const char* path) {
    if (platform::isFolder(path)) return false;
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    close(fd);
    return true;
}

void append(std::vector<std::string>* list, const std::string& text) {
    if (list) list->push_back(text);
}

// The listing of listPresetEntries: items as they are added, a sub-menu's named after it.
class FlatPresetMenu : public AnimatorPresetMenu {
  public:
    FlatPresetMenu(std::vector<std::string>& names, std::string prefix)
        : names_(names), prefix_(std::move(prefix)) {}
    void addItem(const std::string& text, int) override { names_.push_back(prefix_ + text); }
    void addSeparator() override {}
    AnimatorPresetMenu& addSubmenu(const std::string& name) override {
        submenus_.push_back(std::make_unique<FlatPresetMenu>(names_, prefix_ + name + "/"));
        return *submenus_.back();
    }

  private:
    std::vector<std::string>& names_;
    std::string prefix_;
    std::vector<std::unique_ptr<FlatPresetMenu>> submenus_;
};

}  // namespace

APath makeAnimatorPresetPath(const char* folder, const char* file) {
    // The presets are the user's data, not documents: they live in the program's XDG data folder.
    APath path((platform::appDataFolder() + "/" + kAnimPresetsFolderName).c_str());
    if (folder) path.append(folder);
    if (file) path.append(file);
    return path;
}

void walkAnimatorPresetFolder(const APath& folder, std::vector<std::string>* texts,
                              AnimatorPresetMenu* menu, int& counter,
                              std::vector<std::string>* paths, bool categoriesOnly, int depth) {
    if (depth > 1) return;
    std::vector<std::string> names = listFolderEntryNames(folder);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        if (!isOffered(name)) continue;
        APath entry(folder);
        entry.appendName(name.c_str());
        const bool isFolder = platform::isFolder(entry.c_str());
        if (!isFolder && !opensAsFile(entry.c_str())) continue;
        // An item of the menu, and its text and path.
        const auto list = [&] {
            if (menu) menu->addItem(name, counter++);
            append(texts, name);
            append(paths, entry.c_str());
        };
        if (!isFolder) {
            if (!categoriesOnly) list();
        } else if (menu && categoriesOnly) {
            list();
            walkAnimatorPresetFolder(entry, texts, nullptr, counter, paths, true, depth + 1);
        } else {
            AnimatorPresetMenu* submenu = menu ? &menu->addSubmenu(name) : nullptr;
            walkAnimatorPresetFolder(entry, texts, submenu, counter, paths, categoriesOnly,
                                     depth + 1);
        }
    }
}

bool fillAnimatorPresetMenu(const char* kindFolder, std::vector<std::string>* texts,
                            AnimatorPresetMenu* menu, int firstValue,
                            std::vector<std::string>* paths, bool categoriesOnly) {
    if (texts) texts->clear();
    if (paths) paths->clear();
    int counter = firstValue;
    if (categoriesOnly && menu) {
        menu->addItem(kAddCategoryItem, counter++);
        menu->addSeparator();
    }
    const APath folder = makeAnimatorPresetPath(kindFolder, nullptr);
    platform::makeFolders(folder.c_str());
    // The first texts and paths belong to "Add Category...": a new category goes into the kind
    // folder.
    if (categoriesOnly) {
        append(paths, folder.c_str());
        append(texts, folder.c_str());
    }
    walkAnimatorPresetFolder(folder, texts, menu, counter, paths, categoriesOnly, 0);
    return true;
}

PresetMenuEntries listPresetEntries(const char* kindFolder, bool categoriesOnly) {
    PresetMenuEntries out;
    const APath folder = makeAnimatorPresetPath(kindFolder, nullptr);
    platform::makeFolders(folder.c_str());
    FlatPresetMenu listing(out.names, "");
    int counter = 0;
    walkAnimatorPresetFolder(folder, nullptr, &listing, counter, &out.paths, categoriesOnly, 0);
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
    for (size_t i : order) {
        out.names.push_back(std::move(grouped.names[i]));
        out.paths.push_back(std::move(grouped.paths[i]));
    }
    return out;
}
