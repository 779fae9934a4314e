#pragma once
// A private folder tree for one test, with every folder the program looks up redirected into it:
// HOME, XDG_DATA_HOME, XDG_CONFIG_HOME and TOLBRENT_RESOURCES point below the test's root, and
// XDG_DOCUMENTS_DIR and TMPDIR are cleared. The variables come back and the tree goes when the
// object goes, so tests never touch the real home folder.

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

class TestFolders {
  public:
    TestFolders() {
        std::string pattern =
            std::filesystem::temp_directory_path().string() + "/tolbrent-test-XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (mkdtemp(name.data())) root_ = name.data();
        redirect("HOME", root_ + "/home");
        redirect("XDG_DATA_HOME", root_ + "/home/.local/share");
        redirect("XDG_CONFIG_HOME", root_ + "/home/.config");
        redirect("TOLBRENT_RESOURCES", root_ + "/resources");
        redirect("XDG_DOCUMENTS_DIR", "");
        redirect("TMPDIR", "");
        std::filesystem::create_directories(root_ + "/home");
    }

    ~TestFolders() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second.first) {
                setenv(it->first.c_str(), it->second.second.c_str(), 1);
            } else {
                unsetenv(it->first.c_str());
            }
        }
        if (!root_.empty()) {
            // Tests may leave folders without permissions behind; give them back first.
            std::error_code error;
            for (auto& entry : std::filesystem::recursive_directory_iterator(
                     root_, std::filesystem::directory_options::skip_permission_denied, error)) {
                if (entry.is_directory(error) && !entry.is_symlink(error)) {
                    chmod(entry.path().c_str(), 0700);
                }
            }
            chmod(root_.c_str(), 0700);
            std::filesystem::remove_all(root_, error);
        }
    }

    TestFolders(const TestFolders&) = delete;
    TestFolders& operator=(const TestFolders&) = delete;

    const std::string& root() const { return root_; }
    std::string path(const std::string& relative) const { return root_ + "/" + relative; }

    // Sets (or, for "", clears) an environment variable until the object goes.
    void redirect(const std::string& name, const std::string& value) {
        bool known = false;
        for (auto& entry : saved_)
            known = known || entry.first == name;
        if (!known) {
            const char* old = getenv(name.c_str());
            saved_.push_back({name, {old != nullptr, old ? old : ""}});
        }
        if (value.empty()) {
            unsetenv(name.c_str());
        } else {
            setenv(name.c_str(), value.c_str(), 1);
        }
    }

    // Writes a file, making its folders.
    static void writeFile(const std::string& path, const std::string& bytes) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
    }

    static std::string readFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    static bool exists(const std::string& path) {
        struct stat info {};
        return lstat(path.c_str(), &info) == 0;
    }

    // Permission tests mean nothing to a superuser, who reads and writes everything.
    static bool permissionsApply() { return geteuid() != 0; }

  private:
    std::string root_;
    std::vector<std::pair<std::string, std::pair<bool, std::string>>> saved_;
};
