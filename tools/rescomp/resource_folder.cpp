#include "tools/rescomp/resource_folder.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "tools/rescomp/dib.h"
#include "tools/rescomp/png_image.h"
#include "tools/rescomp/resource_text.h"

namespace rescomp {

namespace fs = std::filesystem;

namespace {

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ResourceError(path.string() + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The files of a subfolder with the given extension, by id; a missing subfolder has none.
std::map<int, fs::path> filesById(const fs::path& folder, const std::string& extension,
                                  const std::vector<std::string>& alsoAllowed = {}) {
    std::map<int, fs::path> out;
    if (!fs::exists(folder)) return out;
    if (!fs::is_directory(folder)) throw ResourceError(folder.string() + ": not a folder");
    std::vector<fs::path> entries;
    for (const auto& e : fs::directory_iterator(folder))
        entries.push_back(e.path());
    std::sort(entries.begin(), entries.end());
    for (const fs::path& p : entries) {
        std::string name = p.filename().string();
        if (std::find(alsoAllowed.begin(), alsoAllowed.end(), name) != alsoAllowed.end()) continue;
        if (p.extension() != extension || !fs::is_regular_file(p)) {
            throw ResourceError(p.string() + ": expected only <id>" + extension + " files here");
        }
        int id = idFromFileName(name);
        if (id < 0) throw ResourceError(p.string() + ": the name does not start with an id");
        auto [it, added] = out.emplace(id, p);
        if (!added) {
            throw ResourceError(p.string() + ": id " + std::to_string(id) + " is also used by " +
                                it->second.filename().string());
        }
    }
    return out;
}

}  // namespace

int idFromFileName(const std::string& fileName) {
    int id = 0;
    auto [ptr, ec] = std::from_chars(fileName.data(), fileName.data() + fileName.size(), id);
    if (ec != std::errc() || ptr == fileName.data() || id <= 0) return -1;
    if (ptr == fileName.data() + fileName.size() || (*ptr != '-' && *ptr != '.')) return -1;
    return id;
}

ResourceSet loadResourceFolder(const std::string& folderName) {
    fs::path folder(folderName);
    if (!fs::is_directory(folder)) throw ResourceError(folderName + ": not a folder");
    // The folder is also the `resources` library: its build file and header sit beside the data.
    static const char* known[] = {"strings.txt", "menus",     "accelerators",   "dialogs",
                                  "bitmaps",     "icons",     "cursors",        "README.md",
                                  "CMakeLists.txt", "product_resources.h"};
    for (const auto& e : fs::directory_iterator(folder)) {
        std::string name = e.path().filename().string();
        if (std::find(std::begin(known), std::end(known), name) == std::end(known)) {
            throw ResourceError(e.path().string() + ": not a kind of resource");
        }
    }

    ResourceSet set;
    fs::path strings = folder / "strings.txt";
    if (fs::exists(strings)) set.strings = parseStrings(readText(strings), strings.string());

    for (const auto& [id, path] : filesById(folder / "menus", ".menu")) {
        set.menus.push_back(parseMenu(readText(path), id, path.string()));
    }
    for (const auto& [id, path] : filesById(folder / "accelerators", ".acc")) {
        set.accels.push_back(parseAccelerators(readText(path), id, path.string()));
    }
    for (const auto& [id, path] : filesById(folder / "dialogs", ".dlg")) {
        set.dialogs.push_back(parseDialog(readText(path), id, path.string()));
    }
    for (const auto& [id, path] : filesById(folder / "bitmaps", ".png")) {
        Image image = readPng(path.string());
        set.bitmaps.push_back({id, packDib(image, path.string())});
    }
    for (const auto& [id, path] : filesById(folder / "icons", ".png")) {
        Image image = readPng(path.string());
        image.id = id;
        set.icons.push_back(std::move(image));
    }

    auto cursorFiles = filesById(folder / "cursors", ".png", {"cursors.txt"});
    fs::path hotspotFile = folder / "cursors" / "cursors.txt";
    std::map<int, Hotspot> hotspots;
    if (fs::exists(hotspotFile)) {
        for (const Hotspot& h : parseHotspots(readText(hotspotFile), hotspotFile.string())) {
            if (!hotspots.emplace(h.id, h).second) {
                throw ResourceError(hotspotFile.string() + ": cursor " + std::to_string(h.id) +
                                    " appears twice");
            }
            if (!cursorFiles.count(h.id)) {
                throw ResourceError(hotspotFile.string() + ": no picture for cursor " +
                                    std::to_string(h.id));
            }
        }
    }
    for (const auto& [id, path] : cursorFiles) {
        auto h = hotspots.find(id);
        if (h == hotspots.end()) {
            throw ResourceError(path.string() + ": cursors.txt gives no hotspot for it");
        }
        Cursor c;
        c.image = readPng(path.string());
        c.image.id = id;
        c.hotX = h->second.x;
        c.hotY = h->second.y;
        if (c.hotX >= c.image.width || c.hotY >= c.image.height) {
            throw ResourceError(hotspotFile.string() + ": the hotspot of cursor " +
                                std::to_string(id) + " lies outside its picture");
        }
        set.cursors.push_back(std::move(c));
    }
    return set;
}

}  // namespace rescomp
