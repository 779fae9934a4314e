// Saving never loses the file it replaces: a save that fails (a full disk, a file grown past the
// size allowed, a folder that cannot be written) leaves the previous file as it was and nothing
// beside it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/io/image_files_fixture.h"
#include "tests/support/child_process.h"

namespace {

using namespace testimages;
namespace fs = std::filesystem;

using ImageSaving = ImageFilesTest;

const char* const kExtensions[] = {"png", "tga", "jpg", "bmp", "tif"};

// A picture of noise, which no format compresses much.
std::unique_ptr<RasterImage> noise(int width, int height) {
    auto image = std::make_unique<RasterImage>(width, height, RasterImage::kFloatRGBA);
    uint32_t seed = 99;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Pixel p;
            for (float& v : p) {
                seed = seed * 1103515245u + 12345u;
                v = float(seed >> 24) / 255.0f;
            }
            image->setPixel(x, y, p.data());
        }
    }
    return image;
}

std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

using childprocess::inChildProcess;

// Saves a large picture over an old file of each kind in the folder, where every save must fail;
// what went wrong, or "".
std::string failedSavesKeepOldFiles(const std::string& folder) {
    const auto large = noise(300, 300);
    std::string problems;
    for (const char* extension : kExtensions) {
        const std::string path = folder + "/old." + extension;
        const Bytes before = readFile(path);
        const std::vector<std::string> namesBefore = namesIn(folder);
        if (large->saveToFile(path.c_str(), false) != -1) {
            problems += std::string(extension) + ": the save reported success\n";
        } else if (std::string(imageFileError()).empty()) {
            problems += std::string(extension) + ": no reason given\n";
        }
        if (readFile(path) != before) problems += std::string(extension) + ": the old file changed\n";
        if (namesIn(folder) != namesBefore) {
            problems += std::string(extension) + ": files were left beside it\n";
        }
    }
    return problems;
}

// Old files of every kind, a small picture each; what went wrong, or "".
std::string writeOldFiles(const std::string& folder) {
    const auto small = noise(24, 24);
    std::string problems;
    for (const char* extension : kExtensions) {
        const std::string path = folder + "/old." + extension;
        if (small->saveToFile(path.c_str(), false) != 0) problems += imageFileError();
    }
    return problems;
}

// A mount namespace of this process's own, where it may mount file systems: directly with the
// right to, else inside a user namespace of its own that maps this user to its root.
bool ownMountNamespace() {
    if (unshare(CLONE_NEWNS) == 0) return true;
    const uid_t uid = geteuid();
    const gid_t gid = getegid();
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    auto put = [](const char* path, const std::string& text) {
        const int fd = open(path, O_WRONLY);
        const bool written = fd >= 0 && write(fd, text.data(), text.size()) == ssize_t(text.size());
        if (fd >= 0) close(fd);
        return written;
    };
    return put("/proc/self/setgroups", "deny") &&
           put("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") &&
           put("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
}

TEST_F(ImageSaving, AFullDiskKeepsTheOldFile) {
    // A small file system of our own, filled up.
    const std::string said = inChildProcess([this]() -> std::string {
        const std::string mountPoint = file("small-disk");
        mkdir(mountPoint.c_str(), 0700);
        if (!ownMountNamespace()) return "skip";
        mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr);
        if (mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=256k") != 0) return "skip";
        std::string problems = writeOldFiles(mountPoint);
        const int filler = open((mountPoint + "/filler").c_str(), O_WRONLY | O_CREAT, 0600);
        const std::vector<char> block(4096, 'f');
        while (write(filler, block.data(), block.size()) > 0) {
        }
        close(filler);
        problems += failedSavesKeepOldFiles(mountPoint);
        // Read-only, the same.
        if (mount(nullptr, mountPoint.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0) {
            problems += failedSavesKeepOldFiles(mountPoint);
        }
        return problems;
    });
    if (said == "skip") GTEST_SKIP() << "no small file system can be mounted here";
    EXPECT_EQ(said, "");
}

TEST_F(ImageSaving, AFileGrownPastTheAllowedSizeKeepsTheOldFile) {
    ASSERT_EQ(writeOldFiles(folder_), "");
    // Writes past 20 KB fail here, as on a disk that fills while the file is written.
    const std::string said = inChildProcess([this] {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{20000, 20000};
        setrlimit(RLIMIT_FSIZE, &limit);
        return failedSavesKeepOldFiles(folder_);
    });
    EXPECT_EQ(said, "");
}

TEST_F(ImageSaving, FoldersThatCannotBeWritten) {
    const auto picture = noise(8, 8);
    fileWith("not-a-folder", Bytes{1});
    EXPECT_EQ(picture->saveToFile(file("not-a-folder/x.png").c_str(), false), -1);
    EXPECT_NE(std::string(imageFileError()).find("Not a directory"), std::string::npos);
    if (geteuid() != 0) {
        // Neither the folder nor the files may be written.
        ASSERT_EQ(writeOldFiles(folder_), "");
        for (const char* extension : kExtensions)
            chmod(file(std::string("old.") + extension).c_str(), 0444);
        chmod(folder_.c_str(), 0555);
        EXPECT_EQ(failedSavesKeepOldFiles(folder_), "");
        chmod(folder_.c_str(), 0755);
    }
}

// Runs the check as a user who may not write the test's folder: this user when it is not the
// superuser (the folder is made read-only), else the unprivileged user "nobody". The temporary
// folder is one of the test's own that this user may write.
std::string asUserWithoutTheFolder(const std::string& folder, const std::string& temporary,
                                   const std::function<std::string()>& check) {
    chmod(folder.c_str(), 0555);
    const std::string said = inChildProcess([&]() -> std::string {
        if (!childprocess::becomeUserBoundByPermissions()) return "skip";
        setenv("TMPDIR", temporary.c_str(), 1);
        return check();
    });
    chmod(folder.c_str(), 0755);
    return said;
}

// A file the user may write, in a folder the user may not: no file can be made beside it, so the
// save writes the file itself (same file, same permissions), with the old bytes kept aside
// meanwhile and put back when a write fails part-way.
TEST_F(ImageSaving, WritableFilesInFoldersThatCannotBeWrittenAreWrittenInPlace) {
    ASSERT_EQ(writeOldFiles(folder_), "");
    std::vector<ino_t> files;
    for (const char* extension : kExtensions) {
        const std::string path = file(std::string("old.") + extension);
        chmod(path.c_str(), 0666);
        struct stat info {};
        stat(path.c_str(), &info);
        files.push_back(info.st_ino);
    }
    const std::string temporary = file("temporary");
    mkdir(temporary.c_str(), 0777);
    chmod(temporary.c_str(), 0777);
    const std::vector<std::string> names = namesIn(folder_);
    const auto large = noise(300, 300);
    std::string said = asUserWithoutTheFolder(folder_, temporary, [&] {
        std::string problems;
        for (const char* extension : kExtensions) {
            if (large->saveToFile((folder_ + "/old." + extension).c_str(), false) != 0) {
                problems += std::string(extension) + ": " + imageFileError() + "\n";
            }
        }
        return problems;
    });
    if (said == "skip") GTEST_SKIP() << "the test cannot run as another user here";
    EXPECT_EQ(said, "");
    // The same files, holding the new picture; nothing beside them or in the temporary folder.
    for (size_t i = 0; i < std::size(kExtensions); ++i) {
        const std::string extension = kExtensions[i];
        SCOPED_TRACE(extension);
        const std::string path = file("old." + extension);
        struct stat info {};
        stat(path.c_str(), &info);
        EXPECT_EQ(info.st_ino, files[i]);
        EXPECT_EQ(info.st_mode & 07777, 0666u);
        RasterImage back;
        ASSERT_EQ(back.loadFromFile(path.c_str()), 0) << imageFileError();
        EXPECT_EQ(back.getWidth(), 300);
        if (extension == "jpg") continue;
        // Row 0 is written as the top row and read as the bottom one.
        const Pixel got = pixelAt(back, 7, 9), sent = pixelAt(*large, 7, 300 - 1 - 9);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(got[c], sent[c], 1.5 / 255.0) << c;
    }
    EXPECT_EQ(namesIn(folder_), names);
    EXPECT_TRUE(namesIn(temporary).empty());

    // Writes past 20 KB fail: the save fails part-way, the old bytes are put back, and the copy
    // kept aside meanwhile goes.
    ASSERT_EQ(writeOldFiles(folder_), "");
    said = asUserWithoutTheFolder(folder_, temporary, [&] {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{20000, 20000};
        setrlimit(RLIMIT_FSIZE, &limit);
        return failedSavesKeepOldFiles(folder_);
    });
    EXPECT_EQ(said, "");
    EXPECT_TRUE(namesIn(temporary).empty());
}

TEST_F(ImageSaving, ReplacedFilesKeepTheirPermissionsAndLinks) {
    const auto picture = noise(8, 8);
    const std::string path = file("kept.png");
    ASSERT_EQ(picture->saveToFile(path.c_str(), false), 0);
    chmod(path.c_str(), 0640);
    ASSERT_EQ(picture->saveToFile(path.c_str(), true), 0);
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);

    // A new file gets the usual permissions, not those of a private temporary file.
    const mode_t mask = umask(022);
    ASSERT_EQ(picture->saveToFile(file("new.png").c_str(), false), 0);
    umask(mask);
    ASSERT_EQ(stat(file("new.png").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0644u);

    // Through a link, the file it leads to is replaced and the link stays.
    fs::create_symlink(path, file("link.png"));
    ASSERT_EQ(noise(5, 3)->saveToFile(file("link.png").c_str(), false), 0);
    EXPECT_TRUE(fs::is_symlink(file("link.png")));
    RasterImage back;
    ASSERT_EQ(back.loadFromFile(path.c_str()), 0);
    EXPECT_EQ(back.getWidth(), 5);
    EXPECT_EQ(namesIn(folder_), (std::vector<std::string>{"kept.png", "link.png", "new.png"}));
}

TEST_F(ImageSaving, JpegQualityIsHonoured) {
    // Grey waves, all detail in the brightness the format keeps at full size: the file's size and
    // its faithfulness follow the quality.
    const int w = 96, h = 64;
    RasterImage source(w, h, RasterImage::kFloatRGBA);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float v = float(0.5 + 0.3 * std::sin(x * 0.7) * std::cos(y * 0.45));
            const Pixel p = {v, v, v, 1.0f};
            source.setPixel(x, y, p.data());
        }
    }
    auto errorAt = [&](int quality, uintmax_t* size) {
        const std::string path = file("q" + std::to_string(quality) + ".jpg");
        EXPECT_EQ(source.saveToFile(path.c_str(), false, quality), 0);
        *size = fs::file_size(path);
        RasterImage back;
        EXPECT_EQ(back.loadFromFile(path.c_str()), 0);
        double sum = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int i = 0; i < 3; ++i)
                    sum += std::fabs(pixelAt(back, x, h - 1 - y)[i] - pixelAt(source, x, y)[i]);
        return sum / (w * h * 3);
    };
    uintmax_t low = 0, high = 0;
    const double lowError = errorAt(10, &low);
    const double highError = errorAt(95, &high);
    EXPECT_LT(low * 2, high);
    EXPECT_LT(highError * 2, lowError);
}

}  // namespace
