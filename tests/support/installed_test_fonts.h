#pragma once
// The installed fonts the font list tests are written against: the faces of fonts-dejavu-core,
// fonts-liberation2 and fonts-urw-base35, seen through the font configuration every test program
// is pinned to (tests/support/pinned_fonts.h), so that results do not depend on what else the
// machine has installed; and temporary configurations of a test's own folders.
//
// Needs testDataFolder() and the platform_fonts library.

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/fonts/installed_fonts.h"
#include "tests/support/font_file_bytes.h"
#include "tests/support/pinned_fonts.h"

namespace testfonts {

// Points fontconfig at the pinned configuration again (after a test used another one).
inline void usePinnedConfiguration() {
    setenv("FONTCONFIG_FILE", pinnedFontConfiguration().c_str(), 1);
    platform::fonts::reload();
}

constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu";
constexpr const char* kLiberation = "/usr/share/fonts/truetype/liberation2";
constexpr const char* kUrwOpenType = "/usr/share/fonts/opentype/urw-base35";
constexpr const char* kUrwType1 = "/usr/share/fonts/type1/urw-base35";

// The packages among the three whose fonts are missing ("" when all are there).
inline std::string missingFontPackages() {
    namespace fs = std::filesystem;
    std::string missing;
    auto need = [&](const std::string& file, const char* package) {
        if (!fs::exists(file)) missing += std::string(missing.empty() ? "" : ", ") + package;
    };
    // (Paths joined by the filesystem library: GCC 12 warns falsely on these string sums.)
    need((fs::path(kDejaVu) / "DejaVuSans.ttf").string(), "fonts-dejavu-core");
    need((fs::path(kLiberation) / "LiberationSans-Regular.ttf").string(), "fonts-liberation2");
    need((fs::path(kUrwOpenType) / "NimbusSans-Regular.otf").string(), "fonts-urw-base35");
    need((fs::path(kUrwType1) / "NimbusSans-Regular.t1").string(), "fonts-urw-base35");
    return missing;
}

// A TrueType collection of whole sfnt files: the "ttcf" header, then each font with its table
// offsets moved to where the font now starts.
inline std::vector<uint8_t> fontCollection(const std::vector<std::vector<uint8_t>>& fonts) {
    auto put32 = [](std::vector<uint8_t>& out, uint32_t v) {
        for (int k = 0; k < 4; ++k)
            out.push_back(uint8_t(v >> (24 - 8 * k)));
    };
    std::vector<uint8_t> out = {'t', 't', 'c', 'f'};
    put32(out, 0x00010000);
    put32(out, uint32_t(fonts.size()));
    size_t start = 12 + 4 * fonts.size();
    std::vector<size_t> starts;
    for (const auto& font : fonts) {
        starts.push_back(start);
        put32(out, uint32_t(start));
        start += (font.size() + 3) & ~size_t(3);
    }
    for (size_t f = 0; f < fonts.size(); ++f) {
        std::vector<uint8_t> font = fonts[f];
        const int tables = (font[4] << 8) | font[5];
        for (int i = 0; i < tables; ++i) {
            uint8_t* e = font.data() + 12 + 16 * i + 8;
            const uint32_t offset =
                ((uint32_t(e[0]) << 24) | (e[1] << 16) | (e[2] << 8) | e[3]) + uint32_t(starts[f]);
            for (int k = 0; k < 4; ++k)
                e[k] = uint8_t(offset >> (24 - 8 * k));
        }
        font.resize((font.size() + 3) & ~size_t(3), 0);
        out.insert(out.end(), font.begin(), font.end());
    }
    return out;
}

// A fontconfig configuration of the given folders only, in a temporary folder that also holds the
// font cache; made current at once. The pinned configuration comes back when it goes.
class TemporaryFontConfiguration {
  public:
    TemporaryFontConfiguration() {
        std::string pattern =
            std::filesystem::temp_directory_path().string() + "/tolbrent-fonts-XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (mkdtemp(name.data())) root_ = name.data();
        std::filesystem::create_directories(fontFolder());
    }
    ~TemporaryFontConfiguration() {
        usePinnedConfiguration();
        std::error_code error;
        if (!root_.empty()) std::filesystem::remove_all(root_, error);
    }
    TemporaryFontConfiguration(const TemporaryFontConfiguration&) = delete;
    TemporaryFontConfiguration& operator=(const TemporaryFontConfiguration&) = delete;

    // A folder of its own for fonts the test writes.
    std::string fontFolder() const { return root_ + "/fonts"; }

    // Writes the configuration of these folders (the own font folder always included) and makes
    // it current.
    void use(const std::vector<std::string>& folders) {
        std::ofstream conf(root_ + "/fonts.conf");
        conf << "<?xml version=\"1.0\"?>\n<fontconfig>\n";
        for (const std::string& folder : folders)
            conf << "  <dir>" << folder << "</dir>\n";
        conf << "  <dir>" << fontFolder() << "</dir>\n";
        conf << "  <cachedir>" << root_ << "/cache</cachedir>\n</fontconfig>\n";
        conf.close();
        setenv("FONTCONFIG_FILE", (root_ + "/fonts.conf").c_str(), 1);
        platform::fonts::reload();
    }

  private:
    std::string root_;
};

}  // namespace testfonts

#define REQUIRE_TEST_FONT_PACKAGES()                                            \
    do {                                                                        \
        const std::string missingPackages = testfonts::missingFontPackages();   \
        if (!missingPackages.empty())                                           \
            GTEST_SKIP() << "font packages not installed: " << missingPackages; \
    } while (0)
