// The decoder program: found beside the tests, given files open and nothing from their names,
// its workers confined, decoding file after file until one is damaged, held to their limits
// (those that hang, crash or take too much memory are refused with a reason, and the next file
// decodes in a fresh worker), started again when it has gone; its answers are never trusted
// unread.

#include "io/image_decoder_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "core/diagnostics.h"
#include "io/decoder/decoded_bitmap.h"
#include "tests/io/image_files_fixture.h"

namespace {

using namespace testimages;

class ImageDecoderProcess : public ImageFilesTest {
  protected:
    void TearDown() override {
        setImageDecoderProgram("");
        ImageFilesTest::TearDown();
    }

    // Decodes what comes through a pipe nobody writes to: the worker waits for the file's bytes
    // until it is stopped. The reason it ended.
    static std::string refusalOfWaitingWorker(int seconds,
                                              const std::function<void(int)>& prepare = {}) {
        int ends[2];
        EXPECT_EQ(pipe(ends), 0);
        DecoderLimits limits;
        limits.memoryBytes = int64_t(512) << 20;
        limits.seconds = seconds;
        DecoderOverlap overlap;
        overlap.prepare = prepare;
        DecodedPicture picture;
        std::string why;
        EXPECT_FALSE(decodeInDecoderProcess(ends[0], 13, limits, &picture, &why, overlap));
        close(ends[0]);
        close(ends[1]);
        return why;
    }

    // Waits until the worker has its descriptors in place and sleeps in its read of the pipe.
    static void waitUntilWaiting(int worker) {
        const std::string proc = "/proc/" + std::to_string(worker);
        for (int i = 0; i < 500; ++i) {
            char target[64] = {};
            const bool piped = readlink((proc + "/fd/0").c_str(), target, sizeof target - 1) > 0 &&
                               std::string(target).rfind("pipe:", 0) == 0;
            const Bytes stat = readFile(proc + "/stat");
            const std::string text(stat.begin(), stat.end());
            const size_t state = text.rfind(") ");
            if (piped && state != std::string::npos && text[state + 2] == 'S') return;
            usleep(10000);
        }
    }

    // Decodes the file as the library's format number (13 PNG, 0 BMP) with room to spare; whether
    // it decoded, and by which worker.
    static bool decodes(const std::string& path, int format, int* worker) {
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        EXPECT_GE(fd, 0) << path;
        DecoderLimits limits;
        limits.memoryBytes = int64_t(1) << 30;
        limits.seconds = 30;
        DecoderOverlap overlap;
        overlap.prepare = [worker](int process) { *worker = process; };
        DecodedPicture picture;
        std::string why;
        const bool answered =
            decodeInDecoderProcess(fd, format, limits, &picture, &why, overlap);
        close(fd);
        EXPECT_TRUE(answered) << why;
        return answered && picture.report.status == DecodeReport::kDecoded;
    }

    // The target of one of a process's descriptors ("" when it has none there).
    static std::string descriptorTarget(int process, int fd) {
        char target[256] = {};
        const std::string link = "/proc/" + std::to_string(process) + "/fd/" + std::to_string(fd);
        return readlink(link.c_str(), target, sizeof target - 1) > 0 ? target : "";
    }

    // A run-length BMP of about 1 KB whose bitmap takes width x height bytes in the library.
    std::string runLengthBmp(int32_t width, int32_t height) {
        Bytes runs;
        for (int i = 0; i < 100; ++i)
            runs.insert(runs.end(), {255, 1, 0, 0});
        runs.insert(runs.end(), {0, 1});
        return fileWith("runs.bmp", bmpFile(width, height, 8, runs, 1, Bytes(1024, 0)));
    }
};

TEST_F(ImageDecoderProcess, TheDecoderIsFoundBesideTheTestsAndNamesNoFile) {
    const std::string program = imageDecoderProgram();
    ASSERT_FALSE(program.empty());
    EXPECT_EQ(access(program.c_str(), X_OK), 0);
    EXPECT_NE(program.find("tolbrent-image-decoder"), std::string::npos);
    RasterImage image;
    ASSERT_EQ(image.loadFromFile(fileWith("a.png", pngFile(1, 1, 8, 0, {Bytes{9}})).c_str()), 0);
    // It runs with no file's name on its command line: files come to it open.
    const Bytes commandLine = readFile("/proc/" + std::to_string(imageDecoderProcess()) +
                                       "/cmdline");
    EXPECT_EQ(std::string(commandLine.begin(), commandLine.end()),
              program + std::string(1, '\0') + "--serve" + std::string(1, '\0'));
}

TEST_F(ImageDecoderProcess, WorkersThatHangOrCrashAreStopped) {
    RasterImage image;
    ASSERT_EQ(image.loadFromFile(fileWith("a.png", pngFile(1, 1, 8, 0, {Bytes{9}})).c_str()), 0);
    const int decoder = imageDecoderProcess();

    // After each worker that is stopped, the next file decodes in another one.
    const std::string next = fileWith("next.png", pngFile(1, 1, 8, 0, {Bytes{9}}));
    int stopped = -1;
    auto nextFileDecodesElsewhere = [&] {
        int worker = -1;
        EXPECT_TRUE(decodes(next, 13, &worker));
        EXPECT_NE(worker, stopped);
    };

    const auto start = std::chrono::steady_clock::now();
    std::string why = refusalOfWaitingWorker(1, [&](int worker) { stopped = worker; });
    EXPECT_NE(why.find("too long"), std::string::npos) << why;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    nextFileDecodesElsewhere();

    // A worker that faults (under AddressSanitizer, the sanitizer reports it and exits instead).
    why = refusalOfWaitingWorker(30, [&](int worker) {
        stopped = worker;
        waitUntilWaiting(worker);
        kill(worker, SIGSEGV);
    });
    EXPECT_NE(why.find(kAddressSanitizerBuild ? "DEADLYSIGNAL" : "signal 11"), std::string::npos)
        << why;
    nextFileDecodesElsewhere();
    why = refusalOfWaitingWorker(30, [&](int worker) {
        stopped = worker;
        waitUntilWaiting(worker);
        kill(worker, SIGKILL);
    });
    EXPECT_NE(why.find("signal 9"), std::string::npos) << why;
    nextFileDecodesElsewhere();
    // Only the workers ended.
    EXPECT_EQ(imageDecoderProcess(), decoder);
}

TEST_F(ImageDecoderProcess, AWorkerDecodesFileAfterFileUntilOneIsDamaged) {
    const std::string good = fileWith("good.png", pngFile(2, 2, 8, 0, {Bytes{1, 2}, Bytes{3, 4}}));
    const std::string jpeg = file("plain.jpg");
    ASSERT_EQ(RasterImage(5, 3, RasterImage::kFloatRGBA).saveToFile(jpeg.c_str(), false), 0);
    const std::string damaged = fileWith("damaged.png", Bytes(300, 0x5a));
    const std::string bmp = fileWith("plain.bmp", bmpFile(1, 1, 24, Bytes{1, 2, 3, 0}));
    // Each step: the file and its format, whether it decodes, whether the worker that decoded
    // the step before takes it too. A damaged file ends its worker, and so does a file of a kind
    // whose reader is less trusted than libpng's and libjpeg's: the file after it gets a fresh
    // worker.
    constexpr int kPng = 13, kJpeg = 2, kBmp = 0;
    struct Step {
        const std::string& path;
        int format;
        bool decodes;
        bool sameWorker;
    };
    const Step steps[] = {{good, kPng, true, false},   {jpeg, kJpeg, true, true},
                          {good, kPng, true, true},     {damaged, kPng, false, true},
                          {good, kPng, true, false},    {bmp, kBmp, true, true},
                          {jpeg, kJpeg, true, false},   {good, kPng, true, true}};
    int previous = -1;
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        int worker = -1;
        EXPECT_EQ(decodes(steps[i].path, steps[i].format, &worker), steps[i].decodes);
        ASSERT_GT(worker, 0);
        if (i > 0) {
            EXPECT_EQ(worker == previous, steps[i].sameWorker);
        }
        previous = worker;
        // A worker that stays for the next file holds none of the caller's descriptors between
        // files, and it runs confined to its few system calls.
        if (i + 1 == std::size(steps) || !steps[i + 1].sameWorker) continue;
        for (int fd = 0; fd < 4; ++fd)
            EXPECT_EQ(descriptorTarget(worker, fd), "/dev/null") << fd;
        const Bytes status = readFile("/proc/" + std::to_string(worker) + "/status");
        const std::string text(status.begin(), status.end());
        EXPECT_NE(text.find("Seccomp:\t2\n"), std::string::npos) << text;
        EXPECT_NE(text.find("NoNewPrivs:\t1\n"), std::string::npos);
    }
}

TEST_F(ImageDecoderProcess, ManyFilesShareOneWorkerAndAKilledOneIsReplaced) {
    // One-pixel grey pictures, each of its own level: the level that comes back, and the worker.
    auto levelDecoded = [this](uint8_t level, int* worker) {
        const std::string path =
            fileWith("grey" + std::to_string(level) + ".png", pngFile(1, 1, 8, 0, {Bytes{level}}));
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        DecoderLimits limits;
        limits.memoryBytes = int64_t(1) << 30;
        DecoderOverlap overlap;
        overlap.prepare = [worker](int process) { *worker = process; };
        DecodedPicture picture;
        std::string why;
        const bool answered = decodeInDecoderProcess(fd, 13, limits, &picture, &why, overlap);
        close(fd);
        EXPECT_TRUE(answered) << why;
        return answered && picture.report.status == DecodeReport::kDecoded
                   ? int(picture.report.bitmap.palette[picture.pixels()[0]][0])
                   : -1;
    };
    // Forty files, one worker; then that worker is killed between files, and the files after
    // it share the one that replaces it.
    int first = -1;
    for (int i = 0; i < 40; ++i) {
        int worker = -1;
        EXPECT_EQ(levelDecoded(uint8_t(i * 5), &worker), i * 5);
        if (i == 0) first = worker;
        EXPECT_EQ(worker, first) << i;
    }
    ASSERT_GT(first, 0);
    ASSERT_EQ(kill(first, SIGKILL), 0);
    int replacement = -1;
    for (int i = 0; i < 10; ++i) {
        int worker = -1;
        EXPECT_EQ(levelDecoded(uint8_t(250 - i), &worker), 250 - i);
        EXPECT_NE(worker, first);
        if (i == 0) replacement = worker;
        EXPECT_EQ(worker, replacement) << i;
    }
}

TEST_F(ImageDecoderProcess, PixelsComeBackWhetherReadOrMapped) {
    // Grey pictures of 8 bits a pixel: a small one's rows are read, a large one's mapped.
    for (const uint32_t side : {5u, 700u}) {
        SCOPED_TRACE(side);
        std::vector<Bytes> rows(side, Bytes(side));
        for (uint32_t y = 0; y < side; ++y) {
            for (uint32_t x = 0; x < side; ++x)
                rows[y][x] = uint8_t(x * 7 + y * 13);
        }
        const int fd = open(fileWith("grey.png", pngFile(side, side, 8, 0, rows)).c_str(),
                            O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        DecoderLimits limits;
        limits.memoryBytes = int64_t(1) << 30;
        DecodedPicture picture;
        std::string why;
        ASSERT_TRUE(decodeInDecoderProcess(fd, 13, limits, &picture, &why)) << why;
        close(fd);
        const DecodedBitmap& bitmap = picture.report.bitmap;
        ASSERT_EQ(picture.report.status, DecodeReport::kDecoded);
        ASSERT_EQ(bitmap.bitsPerPixel, 8u);
        ASSERT_EQ(bitmap.height, side);
        // Rows come bottom-up; the grey palette maps each index to its own level.
        int wrong = 0;
        for (uint32_t y = 0; y < side; ++y) {
            const uint8_t* row = picture.pixels() + size_t(side - 1 - y) * bitmap.pitch;
            for (uint32_t x = 0; x < side; ++x)
                wrong += bitmap.palette[row[x]][0] != rows[y][x];
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(ImageDecoderProcess, WorkersKeepToTheirMemory) {
    // The library's bitmap takes width x height bytes: 4 MB fits in 1 GB, 128 MB not in 32 MB.
    struct Case {
        int32_t width, height;
        int64_t megabytes;
        bool decodes;
    };
    for (const Case& c : {Case{2000, 2000, 1024, true}, Case{16000, 8000, 32, false}}) {
        SCOPED_TRACE(c.megabytes);
        const int fd = open(runLengthBmp(c.width, c.height).c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        DecoderLimits limits;
        limits.memoryBytes = c.megabytes << 20;
        DecodedPicture picture;
        std::string why;
        const bool answered = decodeInDecoderProcess(fd, 0, limits, &picture, &why);
        close(fd);
        const bool decoded = answered && picture.report.status == DecodeReport::kDecoded;
        EXPECT_EQ(decoded, c.decodes) << why << picture.report.message;
        if (!decoded) {
            // Refused by the library (its allocation failed) or stopped by the decoder program.
            const std::string reason = answered ? picture.report.message : why;
            EXPECT_NE(reason.find("memory"), std::string::npos) << reason;
        }
    }
}

TEST_F(ImageDecoderProcess, TheDecoderIsStartedAgainWhenItHasGone) {
    const std::string path = fileWith("a.png", pngFile(1, 1, 8, 0, {Bytes{9}}));
    RasterImage image;
    ASSERT_EQ(image.loadFromFile(path.c_str()), 0);
    const int decoder = imageDecoderProcess();
    ASSERT_GT(decoder, 0);
    kill(decoder, SIGKILL);
    ASSERT_EQ(image.loadFromFile(path.c_str()), 0) << imageFileError();
    EXPECT_NE(imageDecoderProcess(), decoder);

    // A program that is not the decoder, and one that is not there: refusals, not waits.
    for (const char* program : {"/bin/true", "/nonexistent/decoder"}) {
        setImageDecoderProgram(program);
        DiagnosticsRecorder quiet;
        EXPECT_EQ(image.loadFromFile(path.c_str()), -1) << program;
        EXPECT_STRNE(imageFileError(), "");
    }
    setImageDecoderProgram("");
    EXPECT_EQ(image.loadFromFile(path.c_str()), 0) << imageFileError();
}

// Threads read at once, and every other file is a BMP, after which a worker leaves: workers end
// while the decoder program hears others' requests, and a worker that took its file and left in
// one turn of the program's loop must not see its file offered to a second worker, whose report
// would land in the same pipe ("the answer is malformed").
TEST_F(ImageDecoderProcess, ReadsOnSeveralThreadsAtOnce) {
    constexpr int kThreads = 8;
    std::vector<std::string> paths;
    for (int i = 0; i < kThreads; ++i) {
        paths.push_back(i % 2 == 0 ? fileWith("picture" + std::to_string(i) + ".png",
                                              pngFile(3, 1, 8, 2, {Bytes(9, uint8_t(40 * i))}))
                                   : fileWith("picture" + std::to_string(i) + ".bmp",
                                              bmpFile(1, 1, 24, Bytes{1, 2, 3, 0})));
    }
    std::vector<std::string> failures(paths.size());
    std::vector<std::thread> threads;
    for (size_t t = 0; t < paths.size(); ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 6; ++round) {
                RasterImage image;
                if (image.loadFromFile(paths[t].c_str()) != 0) {
                    failures[t] += std::string(imageFileError()) + "; ";
                } else if (t % 2 == 0 && pixelAt(image, 2, 0)[1] != float(40 * t / 255.0)) {
                    failures[t] += "wrong pixels; ";
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (size_t t = 0; t < paths.size(); ++t)
        EXPECT_EQ(failures[t], "") << paths[t];
}

TEST(DecodeReport, RecordsReadBackAndDamagedOnesAreRefused) {
    DecodeReport report;
    report.status = DecodeReport::kDecoded;
    report.bitmap.width = 3;
    report.bitmap.height = 2;
    report.bitmap.bitsPerPixel = 8;
    report.bitmap.pitch = 4;
    report.bitmap.paletteCount = 2;
    report.bitmap.paletteHasAlpha = true;
    report.bitmap.palette[1][3] = 77;
    report.message = "fine";
    const Bytes record = encodeDecodeReport(report);
    DecodeReport back;
    ASSERT_TRUE(parseDecodeReport(record.data(), record.size(), &back));
    EXPECT_EQ(back.bitmap.width, 3u);
    EXPECT_EQ(back.bitmap.palette[1][3], 77);
    EXPECT_TRUE(back.bitmap.paletteHasAlpha);
    EXPECT_EQ(back.message, "fine");

    // Offsets of fields in the record: magic 0, version 4, status 8, width 12, height 16,
    // bits 20, pitch 24, palette count 48; the message's length just before the message.
    auto changed = [&record](size_t at, uint8_t value) {
        Bytes copy = record;
        copy[at] = value;
        return copy;
    };
    const size_t lengthAt = record.size() - 4 - 4;
    struct Case {
        const char* what;
        Bytes bytes;
    };
    const Case cases[] = {
        {"another magic", changed(0, 'X')},
        {"another version", changed(4, 9)},
        {"an unknown status", changed(8, 7)},
        {"no width", changed(12, 0)},
        {"7 bits a pixel", changed(20, 7)},
        {"rows too short for their pixels", changed(24, 2)},
        {"a palette picture without a palette", changed(48, 0)},
        {"a message longer than sent", changed(lengthAt, 200)},
        {"cut short", Bytes(record.begin(), record.end() - 1)},
        {"a byte too many", [&] {
             Bytes longer = record;
             longer.push_back(0);
             return longer;
         }()},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(parseDecodeReport(c.bytes.data(), c.bytes.size(), &back)) << c.what;
    }
}

TEST(DecodeRequest, RecordsReadBackAndOthersAreRefused) {
    DecodeRequest request;
    request.format = 13;
    request.memoryLimit = int64_t(5) << 32;
    request.seconds = 60;
    const Bytes record = request.encode();
    DecodeRequest back;
    ASSERT_TRUE(DecodeRequest::parse(record.data(), record.size(), &back));
    EXPECT_EQ(back.format, 13);
    EXPECT_EQ(back.memoryLimit, int64_t(5) << 32);
    EXPECT_EQ(back.seconds, 60);

    auto changed = [&record](size_t at, uint8_t value) {
        Bytes copy = record;
        copy[at] = value;
        return copy;
    };
    const std::vector<std::pair<const char*, Bytes>> refused = {
        {"another magic", changed(0, 'X')},
        {"an unknown format", changed(5, 0x10)},
        {"an absurd memory limit", changed(15, 0x40)},
        {"absurdly many seconds", changed(18, 0x10)},
        {"cut short", Bytes(record.begin(), record.end() - 1)},
    };
    for (const auto& [what, bytes] : refused) {
        EXPECT_FALSE(DecodeRequest::parse(bytes.data(), bytes.size(), &back)) << what;
    }
}

}  // namespace
