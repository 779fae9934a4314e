// The file types written into the user's own data folder at start-up: where they go, the running
// program in the desktop entry, the icons as PNG files made from the compiled-in resources.

#include "app/shell/user_desktop_files.h"

#include <cairo.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/folders.h"
#include "platform/ui/resources.h"
#include "resources/product_resources.h"
#include "tests/support/test_folders.h"
#include "tests/test_folders.h"

namespace {

const std::string kUserDesktopSourceIcons =
    testDataFolder() + "/../../resources/icons";

// The product's resources for the life of the object.
class InstalledResources {
  public:
    InstalledResources() : previous_(platform::Resources::install(&productResources())) {}
    ~InstalledResources() { platform::Resources::install(previous_); }
    InstalledResources(const InstalledResources&) = delete;
    InstalledResources& operator=(const InstalledResources&) = delete;

  private:
    const platform::ResourceTables* previous_;
};

// How far two PNG files' premultiplied pixels stray: the largest channel difference, or -1 when
// either cannot be read or their sizes differ.
int largestPixelDifference(const std::string& a, const std::string& b) {
    cairo_surface_t* sa = cairo_image_surface_create_from_png(a.c_str());
    cairo_surface_t* sb = cairo_image_surface_create_from_png(b.c_str());
    int worst = -1;
    if (cairo_surface_status(sa) == CAIRO_STATUS_SUCCESS &&
        cairo_surface_status(sb) == CAIRO_STATUS_SUCCESS &&
        cairo_image_surface_get_width(sa) == cairo_image_surface_get_width(sb) &&
        cairo_image_surface_get_height(sa) == cairo_image_surface_get_height(sb)) {
        worst = 0;
        const int w = cairo_image_surface_get_width(sa), h = cairo_image_surface_get_height(sa);
        for (int y = 0; y < h; ++y) {
            const auto* ra =
                cairo_image_surface_get_data(sa) + y * cairo_image_surface_get_stride(sa);
            const auto* rb =
                cairo_image_surface_get_data(sb) + y * cairo_image_surface_get_stride(sb);
            for (int i = 0; i < w * 4; ++i)
                worst = std::max(worst, std::abs(int(ra[i]) - int(rb[i])));
        }
    }
    cairo_surface_destroy(sa);
    cairo_surface_destroy(sb);
    return worst;
}

TEST(UserDesktopFiles, GoIntoTheUsersDataFolderForTheRunningProgram) {
    TestFolders folders;
    InstalledResources resources;
    const std::string share = folders.path("home/.local/share");
    std::string why;
    ASSERT_TRUE(writeUserDesktopFiles(&why)) << why;
    EXPECT_EQ(TestFolders::readFile(share + "/applications/tolbrent.desktop"),
              desktopEntryText(platform::executablePath()));
    EXPECT_EQ(TestFolders::readFile(share + "/mime/packages/tolbrent.xml"), mimePackageText());
    // Nothing of the files written beside their places is left behind.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(share)) {
        EXPECT_EQ(entry.path().filename().string().rfind(".tolbrent-", 0), std::string::npos)
            << entry.path();
    }
    // Written again over what is there, as at every start.
    EXPECT_TRUE(writeUserDesktopFiles(&why)) << why;
}

TEST(UserDesktopFiles, IconsAreThePicturesOfTheCompiledInResources) {
    TestFolders folders;
    InstalledResources resources;
    ASSERT_TRUE(writeUserDesktopFiles());
    const std::string icons = folders.path("home/.local/share/icons/hicolor/48x48");
    struct Row {
        std::string written;
        const char* source;
    };
    const Row rows[] = {
        {icons + "/apps/tolbrent.png", "209-program.png"},
        {icons + "/mimetypes/application-x-tolbrent-dravolenter-project.png",
         "220-project-vqa.png"},
        {icons + "/mimetypes/application-x-tolbrent-material-swatch.png", "224-material.png"},
        {icons + "/mimetypes/application-x-tolbrent-object-icon.png", "226-object.png"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.source);
        // Premultiplying and back rounds a channel by at most one step each way.
        const int worst =
            largestPixelDifference(row.written, kUserDesktopSourceIcons + "/" + row.source);
        EXPECT_GE(worst, 0) << "unreadable or of another size";
        EXPECT_LE(worst, 2);
    }
}

TEST(UserDesktopFiles, AFolderThatCannotBeWrittenIsAnsweredNotThrown) {
    TestFolders folders;
    InstalledResources resources;
    TestFolders::writeFile(folders.path("file"), "not a folder");
    folders.redirect("XDG_DATA_HOME", folders.path("file/share"));
    std::string why;
    EXPECT_FALSE(writeUserDesktopFiles(&why));
    EXPECT_NE(why.find("cannot write"), std::string::npos) << why;
}

TEST(UserDesktopFiles, AnIconResourceThatIsMissingWritesNoFile) {
    TestFolders folders;
    InstalledResources resources;
    const std::string path = folders.path("icon.png");
    EXPECT_FALSE(iconResourcesAsPng()(99999, path));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(iconResourcesAsPng()(209, path));
    EXPECT_LE(largestPixelDifference(path, kUserDesktopSourceIcons + "/209-program.png"), 2);
    EXPECT_GE(largestPixelDifference(path, kUserDesktopSourceIcons + "/209-program.png"), 0);
}

}  // namespace
