#include "platform/folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace platform {

namespace {

// An environment value that is set and not empty, or null.
const char* envValue(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

std::string parentOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// The value of XDG_DOCUMENTS_DIR in a user-dirs.dirs file, or "" when the file does not set it.
// Lines look like XDG_DOCUMENTS_DIR="$HOME/Documents"; the value is "$HOME/..." or absolute.
std::string documentsFromUserDirs(const std::string& file, const std::string& home) {
    std::ifstream in(file);
    std::string line;
    std::string found;
    while (std::getline(in, line)) {
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        static const std::string key = "XDG_DOCUMENTS_DIR=";
        if (line.compare(start, key.size(), key) != 0) continue;
        std::string value = line.substr(start + key.size());
        // Quoted value with shell-style backslash escapes.
        if (!value.empty() && value[0] == '"') {
            std::string unquoted;
            for (size_t i = 1; i < value.size() && value[i] != '"'; ++i) {
                if (value[i] == '\\' && i + 1 < value.size()) ++i;
                unquoted += value[i];
            }
            value = unquoted;
        } else {
            size_t end = value.find_first_of(" \t");
            if (end != std::string::npos) value.resize(end);
        }
        if (value.compare(0, 5, "$HOME") == 0 && (value.size() == 5 || value[5] == '/')) {
            value = home + value.substr(5);
        } else if (value.empty() || value[0] != '/') {
            continue;  // anything else is not a valid entry
        }
        found = value;  // the last valid line wins, as when the file is sourced
    }
    return found;
}

// Where a program run from its build tree finds its data: the build tree's "resources" folder
// when the build made one, else the source tree's.
std::string buildTreeResources(const std::string& exe) {
#if defined(TOLBRENT_BINARY_DIR) && defined(TOLBRENT_SOURCE_DIR)
    std::string binary = TOLBRENT_BINARY_DIR;
    if (exe.compare(0, binary.size() + 1, binary + "/") == 0) {
        if (isFolder(binary + "/resources")) return binary + "/resources";
        std::string source = std::string(TOLBRENT_SOURCE_DIR) + "/resources";
        if (isFolder(source)) return source;
    }
#else
    (void)exe;
#endif
    return std::string();
}

}  // namespace

std::string homeFolder() {
    if (const char* home = envValue("HOME")) return withoutTrailingSlashes(home);
    if (const passwd* entry = getpwuid(getuid())) {
        if (entry->pw_dir && *entry->pw_dir) return withoutTrailingSlashes(entry->pw_dir);
    }
    return "/";
}

std::string userDataFolder() {
    // Relative values are invalid by the base-directory rules and are ignored.
    const char* data = envValue("XDG_DATA_HOME");
    if (data && data[0] == '/') return withoutTrailingSlashes(data);
    return homeFolder() + "/.local/share";
}

std::string appDataFolder() {
    return userDataFolder() + "/tolbrent";
}

std::string documentsFolder() {
    std::string home = homeFolder();
    const char* config = envValue("XDG_CONFIG_HOME");
    std::string configFolder =
        config && config[0] == '/' ? withoutTrailingSlashes(config) : home + "/.config";
    std::string fromFile = documentsFromUserDirs(configFolder + "/user-dirs.dirs", home);
    if (!fromFile.empty()) return withoutTrailingSlashes(fromFile);
    const char* fromEnv = envValue("XDG_DOCUMENTS_DIR");
    if (fromEnv && fromEnv[0] == '/') return withoutTrailingSlashes(fromEnv);
    return home + "/Documents";
}

std::string executablePath() {
    static const std::string path = [] {
        std::vector<char> buffer(4096);
        for (;;) {
            ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
            if (n < 0) return std::string();
            if (size_t(n) < buffer.size()) return std::string(buffer.data(), size_t(n));
            buffer.resize(buffer.size() * 2);
        }
    }();
    return path;
}

std::string executableFolder() {
    std::string exe = executablePath();
    return exe.empty() ? std::string(".") : parentOf(exe);
}

std::string programDataFolder() {
    if (const char* resources = envValue("TOLBRENT_RESOURCES")) {
        return withoutTrailingSlashes(resources);
    }
    static const std::string found = [] {
        std::string beside = executableFolder() + "/resources";
        if (isFolder(beside)) return beside;
        // An installed program: bin/tolbrent with its data in share/tolbrent.
        std::string installed = parentOf(executableFolder()) + "/share/tolbrent";
        if (isFolder(installed)) return installed;
        std::string fromBuild = buildTreeResources(executablePath());
        return fromBuild.empty() ? beside : fromBuild;
    }();
    return found;
}

std::string withoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

bool isFolder(const std::string& path) {
    struct stat info {};
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool makeFolders(const std::string& path) {
    if (path.empty()) return false;
    if (isFolder(path)) return true;
    std::string parent = parentOf(withoutTrailingSlashes(path));
    if (parent != path && !isFolder(parent) && !makeFolders(parent)) return false;
    if (mkdir(path.c_str(), 0777) == 0) return true;
    return errno == EEXIST && isFolder(path);
}

}  // namespace platform
