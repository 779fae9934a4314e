// The decoder process: found beside the tests, given the file and nothing from its name, held to
// its limits, and never trusted: stand-in programs that hang, crash, lie or say too much are
// refused with a reason, and the program carries on.

#include "io/image_decoder_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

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

    // A shell script standing in for the decoder.
    std::string standIn(const std::string& name, const std::string& body) {
        const std::string path = file(name);
        std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
        chmod(path.c_str(), 0755);
        return path;
    }

    // Loads a good picture through the stand-in; the reason it gives.
    std::string refusalThrough(const std::string& program) {
        setImageDecoderProgram(program);
        const std::string picture = fileWith("good.png", pngFile(2, 1, 8, 2, {Bytes(6, 7)}));
        RasterImage image(3, 3, RasterImage::kFloatRGBA);
        testing::internal::CaptureStderr();
        const int result = image.loadFromFile(picture.c_str());
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(result, -1);
        EXPECT_FALSE(image.hasPixels());
        return imageFileError();
    }
};

TEST_F(ImageDecoderProcess, TheDecoderIsFoundBesideTheTests) {
    const std::string program = imageDecoderProgram();
    ASSERT_FALSE(program.empty());
    EXPECT_EQ(access(program.c_str(), X_OK), 0);
    EXPECT_NE(program.find("tolbrent-image-decoder"), std::string::npos);
}

TEST_F(ImageDecoderProcess, TheDecoderGetsTheFileAndOnlyNumbers) {
    const std::string program =
        standIn("recorder", "printf '%s\\n' \"$@\" > \"" + file("arguments") + "\"\ncat > \"" +
                                file("input") + "\"\nexit 3");
    refusalThrough(program);
    std::ifstream arguments(file("arguments"));
    int count = 0;
    for (std::string line; std::getline(arguments, line); ++count) {
        EXPECT_EQ(line.find_first_not_of("0123456789"), std::string::npos) << line;
    }
    EXPECT_EQ(count, 3);
    EXPECT_EQ(readFile(file("input")), readFile(file("good.png")));
}

TEST_F(ImageDecoderProcess, StandInsThatMisbehaveAreRefused) {
    // An answer that claims a decoded picture with no pixels behind it.
    DecodeReport lie;
    lie.status = DecodeReport::kDecoded;
    lie.bitmap.width = lie.bitmap.height = 100;
    lie.bitmap.bitsPerPixel = 32;
    lie.bitmap.pitch = 400;
    writeFile(file("lie.bin"), encodeDecodeReport(lie));

    const ImageFileLimits saved = imageFileLimits();
    ImageFileLimits quick = saved;
    quick.seconds = 1;
    setImageFileLimits(quick);
    struct Case {
        const char* what;
        std::string body;
        const char* reason;
    };
    const Case cases[] = {
        {"hangs", "exec sleep 30", "too long"},
        {"crashes", "echo 'a report of what went wrong' >&2\nkill -SEGV $$", "signal 11"},
        {"ends quietly", "exit 3", "exit status 3"},
        {"answers nothing", "exit 0", "without an answer"},
        {"answers garbage", "printf garbage", "malformed"},
        {"answers at length", "exec head -c 100000 /dev/zero", "malformed"},
        {"lies about its pixels", "cat \"" + file("lie.bin") + "\"", "malformed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto start = std::chrono::steady_clock::now();
        const std::string why = refusalThrough(standIn("stand-in", c.body));
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    }
    // What a crashing decoder said comes with the reason.
    EXPECT_NE(refusalThrough(standIn("crash", cases[1].body)).find("what went wrong"),
              std::string::npos);
    setImageFileLimits(saved);

    setImageDecoderProgram(file("no-such-program"));
    EXPECT_NE(refusalThrough(file("no-such-program")).find("cannot start"), std::string::npos);
}

TEST_F(ImageDecoderProcess, ItsResidentMemoryIsWatched) {
    // A stand-in that doubles a string until it is stopped.
    setImageDecoderProgram(standIn(
        "grows", "exec awk 'BEGIN { s = \"xxxxxxxxxxxxxxxx\"; while (1) s = s s }'"));
    const std::string path = fileWith("good.png", pngFile(2, 1, 8, 2, {Bytes(6, 7)}));
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    DecoderLimits limits;
    limits.memoryBytes = 32 << 20;
    limits.seconds = 20;
    DecodedPicture picture;
    std::string why;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(decodeInDecoderProcess(fd, 13, limits, &picture, &why));
    EXPECT_NE(why.find("more memory"), std::string::npos) << why;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    close(fd);
}

TEST_F(ImageDecoderProcess, TheDecoderKeepsToItsAddressSpace) {
    if (kAddressSanitizerBuild) {
        GTEST_SKIP() << "AddressSanitizer's shadow memory cannot live under an address-space "
                        "limit; the resident-memory watch is tested with a stand-in";
    }
    // A 1 KB run-length BMP of 6000 x 6000: the library's bitmap alone takes 36 MB.
    Bytes runs;
    for (int i = 0; i < 100; ++i)
        runs.insert(runs.end(), {255, 1, 0, 0});
    runs.insert(runs.end(), {0, 1});
    const std::string path = fileWith("runs.bmp", bmpFile(6000, 6000, 8, runs, 1, Bytes(1024, 0)));
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    for (int64_t megabytes : {40, 200}) {
        DecoderLimits limits;
        limits.memoryBytes = megabytes << 20;
        DecodedPicture picture;
        std::string why;
        ASSERT_TRUE(decodeInDecoderProcess(fd, 0, limits, &picture, &why)) << why;
        EXPECT_EQ(picture.report.status == DecodeReport::kDecoded, megabytes == 200)
            << megabytes << " MB: " << picture.report.message;
    }
    close(fd);
}

TEST_F(ImageDecoderProcess, ReadsOnSeveralThreadsAtOnce) {
    std::vector<std::string> paths;
    for (int i = 0; i < 4; ++i) {
        paths.push_back(fileWith("picture" + std::to_string(i) + ".png",
                                 pngFile(3, 1, 8, 2, {Bytes(9, uint8_t(40 * i))})));
    }
    std::vector<int> failures(paths.size(), 0);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < paths.size(); ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 3; ++round) {
                RasterImage image;
                if (image.loadFromFile(paths[t].c_str()) != 0 ||
                    pixelAt(image, 2, 0)[1] != float(40 * t / 255.0)) {
                    ++failures[t];
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (size_t t = 0; t < paths.size(); ++t)
        EXPECT_EQ(failures[t], 0) << t;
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

TEST(DecodeRequest, OnlyPlainNumbersAreArguments) {
    DecodeRequest request;
    request.format = 13;
    request.memoryLimit = 123456789;
    request.seconds = 60;
    std::vector<std::string> arguments = request.arguments();
    arguments.insert(arguments.begin(), "decoder");
    std::vector<const char*> argv;
    for (const std::string& a : arguments)
        argv.push_back(a.c_str());
    DecodeRequest back;
    ASSERT_TRUE(DecodeRequest::parse(int(argv.size()), argv.data(), &back));
    EXPECT_EQ(back.format, 13);
    EXPECT_EQ(back.memoryLimit, 123456789);
    EXPECT_EQ(back.seconds, 60);

    const std::vector<std::vector<const char*>> refused = {
        {"decoder", "13", "100"},
        {"decoder", "13", "100", "60", "extra"},
        {"decoder", "-1", "100", "60"},
        {"decoder", "13", "1e9", "60"},
        {"decoder", "13", "", "60"},
        {"decoder", "13", "99999999999999999999", "60"},
        {"decoder", "/etc/passwd", "100", "60"},
    };
    for (const auto& args : refused) {
        EXPECT_FALSE(DecodeRequest::parse(int(args.size()), args.data(), &back)) << args[1];
    }
}

}  // namespace
