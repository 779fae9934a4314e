#pragma once
// Fakes for the tests of shaders, channels, image members and the image cache: the materials
// services with a cache, resources and thumbnails of their own; a picture codec over a tiny file
// format that counts its reads; and a shader that counts its evaluations.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/class_registration.h"
#include "core/command_io.h"
#include "core/errors.h"
#include "materials/image_cache.h"
#include "materials/image_file_codec.h"
#include "materials/material_services.h"
#include "materials/raster_image.h"
#include "materials/shader.h"
#include "platform/bitmap.h"
#include "tests/support/user_messages_recorder.h"

// ------------------------------------------------------------------------- pictures on disk

// The test picture format: "TPIC", width and height (little-endian int32), then width x height
// RGBA bytes, rows from the top of the picture. "HUGE" stands for a picture too large to hold.
class TestPictureCodec : public ImageFileCodec {
  public:
    TestPictureCodec() { registerImageFileCodec(this); }
    ~TestPictureCodec() override { unregisterImageFileCodec(this); }

    bool canRead(const char* path) const override {
        return std::string(path).size() > 5 && std::string(path).substr(std::string(path).size() - 5) == ".tpic";
    }
    int read(RasterImage& image, const char* path) const override {
        ++reads;
        std::ifstream in(path, std::ios::binary);
        char magic[4];
        int32_t wh[2];
        if (!in.read(magic, 4)) return fail("no header");
        if (std::memcmp(magic, "HUGE", 4) == 0) throwAllocationFailure();
        if (std::memcmp(magic, "TPIC", 4) != 0 || !in.read(reinterpret_cast<char*>(wh), 8))
            return fail("not a test picture");
        if (wh[0] <= 0 || wh[1] <= 0 || wh[0] > 4096 || wh[1] > 4096) return fail("bad size");
        std::vector<uint8_t> bytes(size_t(wh[0]) * wh[1] * 4);
        if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size())))
            return fail("truncated");
        image.resetPixels(wh[0], wh[1], RasterImage::kFloatRGBA);
        bool alpha = false;
        for (int y = 0; y < wh[1]; ++y) {
            for (int x = 0; x < wh[0]; ++x) {
                const uint8_t* p = &bytes[(size_t(y) * wh[0] + x) * 4];
                const float px[4] = {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
                if (p[3] != 255) alpha = true;
                image.setPixel(x, wh[1] - 1 - y, px);  // row 0 at the bottom
            }
        }
        image.setHasAlpha(alpha);
        image.setHasTransparency(alpha);
        return 0;
    }
    bool canWrite(const char*) const override { return false; }
    int write(const RasterImage&, const char*, bool, int) const override { return -1; }

    mutable int reads = 0;

  private:
    static int fail(const char* why) {
        setImageFileError(why);
        return -1;
    }
};

// Writes a test picture whose pixel (x, y), y from the top, is colour(x, y).
inline void writeTestPicture(const std::string& path, int w, int h,
                             const std::function<std::array<uint8_t, 4>(int, int)>& colour) {
    std::ofstream out(path, std::ios::binary);
    out.write("TPIC", 4);
    const int32_t wh[2] = {w, h};
    out.write(reinterpret_cast<const char*>(wh), 8);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const auto c = colour(x, y);
            out.write(reinterpret_cast<const char*>(c.data()), 4);
        }
    }
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// A folder of its own under the build's temporary folder, removed with the object.
class TempFolder {
  public:
    TempFolder() {
        char pattern[] = "/tmp/tolbrent_materials_XXXXXX";
        path_ = mkdtemp(pattern) ? pattern : "/tmp";
    }
    ~TempFolder() { std::system(("rm -rf '" + path_ + "'").c_str()); }
    std::string file(const char* name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

// A movie of width x height frames whose every pixel in frame f (at the movie's time units) is
// grey level f % 256, opaque; it counts the frames drawn.
class TestMovie : public MovieSource {
  public:
    TestMovie(int w, int h, int32_t scale, int64_t units, int* framesDrawn)
        : w_(w), h_(h), scale_(scale), units_(units), framesDrawn_(framesDrawn) {}
    int width() const override { return w_; }
    int height() const override { return h_; }
    int32_t timeScale() const override { return scale_; }
    int64_t durationUnits() const override { return units_; }
    bool hasMoreThanOneFrame() const override { return units_ > 1; }
    bool drawFrame(int64_t t, uint8_t* argb) override {
        if (framesDrawn_) ++*framesDrawn_;
        for (int i = 0; i < w_ * h_; ++i) {
            argb[i * 4] = 255;
            argb[i * 4 + 1] = argb[i * 4 + 2] = argb[i * 4 + 3] = uint8_t(t % 256);
        }
        return true;
    }

  private:
    int w_, h_;
    int32_t scale_;
    int64_t units_;
    int* framesDrawn_;
};

// ------------------------------------------------------------------------- services

// A thumbnail written as its size, then "JPEGThumbnail" with the raw pixel bytes in hexadecimal:
// enough to carry pictures through keyword text in tests. Its messages are the recorder's.
class TestMaterialServices : public MaterialServices, public UserMessagesRecorder {
  public:
    bool pictureResource(int id, platform::Bitmap& picture) override {
        auto found = resources.find(id);
        if (found == resources.end()) return false;
        picture = found->second;
        return true;
    }
    double sceneTimeSeconds() override { return sceneTime; }
    Scene* documentScene() override { return scene; }
    ImageCache* imageCache() override { return cache; }
    void flushChangedTextures() override { ++flushes; }
    bool chooseColor(vqWindow*, const uint8_t initial[3], uint8_t chosen[3]) override {
        std::memcpy(offered, initial, 3);
        if (!accept) return false;
        std::memcpy(chosen, choice, 3);
        return true;
    }
    bool loadPictureFromImageFile(const char* path, int w, int h,
                                  platform::Bitmap& picture) override {
        if (!std::ifstream(path)) return false;
        picture = platform::Bitmap(w, h, 24, true);
        picture.fill(filePictureColour);
        return true;
    }
    int writeThumbnail(CommandIO& io, const platform::Bitmap& picture, bool) override {
        io.writeFormatted("ThumbnailSize %d %d\n", picture.width(), picture.height());
        io.writeFormatted("JPEGThumbnail\n");
        const int n = picture.stride() * picture.height();
        io.writeFormatted("%d\n", 2 * n);
        io.hexEncode(picture.bytes(), n);
        io.writeLine();
        return 0;
    }
    int readThumbnail(CommandIO& io, platform::Bitmap& picture, bool binary) override {
        if (binary) return MaterialServices::readThumbnail(io, picture, binary);
        int count = 0;
        if (io.readOnOff(count) != 0) return -1;
        char c = ' ';
        while (c == ' ') {
            if (io.readBytes(&c, 1) != 0) return -1;
        }
        std::string digits(size_t(count), '0');
        digits[0] = c;
        if (count > 1 && io.readBytes(&digits[1], count - 1) != 0) return -1;
        if (count != 2 * picture.stride() * picture.height()) return -1;
        for (int i = 0; i < count / 2; ++i)
            picture.bytes()[i] = uint8_t(std::stoi(digits.substr(size_t(i) * 2, 2), nullptr, 16));
        return 0;
    }

    std::unique_ptr<MovieSource> openMovie(const char* path) override {
        if (std::string(path).find(".mov") == std::string::npos) return nullptr;
        return std::make_unique<TestMovie>(2, 2, 600, movieUnits, &framesDrawn);
    }
    bool rendererHasGLContexts() override { return rendererContext != nullptr; }
    bool makeRendererContextCurrent() override {
        ++guardSwitches;
        return rendererContext && rendererContext();
    }

    std::map<int, platform::Bitmap> resources;
    double sceneTime = 0.0;
    int64_t movieUnits = 6000;  // ten seconds at 600 units a second
    int framesDrawn = 0;
    std::function<bool()> rendererContext;
    int guardSwitches = 0;
    Scene* scene = nullptr;
    ImageCache* cache = nullptr;
    int flushes = 0;
    bool accept = true;
    uint8_t choice[3] = {0, 0, 0};
    uint8_t offered[3] = {0, 0, 0};
    platform::Rgb filePictureColour{10, 20, 30};
};

// A picture of one colour, for the resources.
inline platform::Bitmap solidPicture(int w, int h, platform::Rgb colour) {
    platform::Bitmap picture(w, h, 24, true);
    picture.fill(colour);
    return picture;
}

// ------------------------------------------------------------------------- shaders

// A shader whose colour is a function of the footprint's first corner; it counts its calls.
class FunctionShader : public Shader {
  public:
    using Colour = std::function<void(double u, double v, bool grey, float out[4])>;

    explicit FunctionShader(Colour colour) : Shader(kKindBase), colour_(std::move(colour)) {
        registerOncePerClass(this, &FunctionShader::registerCommands);
    }
    CommandTable* getCommandTable() override { return classCommandTable<FunctionShader>(); }
    const char* getClassName() override { return "FunctionShader"; }
    bool equalsSettings(const Shader& other) const override { return equalsBase(other); }
    std::unique_ptr<Shader> clone() const override {
        auto copy = std::make_unique<FunctionShader>(colour_);
        copy->assign(*this);
        return copy;
    }
    const char* getTypeName() const override { return "Function"; }
    const char* getDisplayName() const override { return "Function"; }
    const char* getHelpText() const override { return ""; }
    bool hasEditor() const override { return false; }
    bool hasTransparency() const override { return true; }
    void evaluate(float out[4], bool grayscale, double ua, double va, double ub, double vb,
                  double, bool, int, int) const override {
        ++calls;
        lastU = ua;
        lastV = va;
        lastUB = ub;
        lastVB = vb;
        colour_(ua, va, grayscale, out);
    }

    mutable int calls = 0;
    mutable double lastU = 0.0, lastV = 0.0, lastUB = 0.0, lastVB = 0.0;

  private:
    Colour colour_;
};

// A constant colour (grey reading: its red).
inline FunctionShader::Colour constantColour(float r, float g, float b, float a) {
    return [=](double, double, bool grey, float out[4]) {
        if (grey) {
            out[0] = out[1] = out[2] = r;
            out[3] = 1.0f;
        } else {
            out[0] = r;
            out[1] = g;
            out[2] = b;
            out[3] = a;
        }
    };
}

#define EXPECT_COLOUR_NEAR(actual, r, g, b, a, tolerance)        \
    do {                                                          \
        const float* c_ = (actual);                               \
        EXPECT_NEAR(c_[0], (r), (tolerance)) << "red";            \
        EXPECT_NEAR(c_[1], (g), (tolerance)) << "green";          \
        EXPECT_NEAR(c_[2], (b), (tolerance)) << "blue";           \
        EXPECT_NEAR(c_[3], (a), (tolerance)) << "alpha";          \
    } while (0)
