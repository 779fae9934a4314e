#pragma once
// Image-file codecs: the narrow door through which in-memory images are read from and written to
// files.
//
// The image library sits in the import and export layer, above this one. That layer registers its
// codec here when the program starts running (and removes it when the run ends); RasterImage
// reads and writes files only through the registry, so materials never links the image library.
// Codecs are registered before images are read and not changed while images are read or written
// on other threads.
//
// Every entry point refuses a file name longer than kLongestImageFilePath bytes with a clear
// reason (a longer name cannot be opened on this system), and a codec that raises an exception
// (allocation failure included) fails the read or write instead of letting it escape.

#include <cstddef>

class RasterImage;

// The longest file name, in bytes, that the entry points accept.
constexpr size_t kLongestImageFilePath = 4095;

class ImageFileCodec {
  public:
    virtual ~ImageFileCodec() = default;
    // True when the codec can read the file (its format found by signature, else by name).
    virtual bool canRead(const char* path) const = 0;
    // Reads the file into the image: float RGBA, row 0 at the bottom of the picture, alphaChannel
    // set for sources with alpha, transparent when an alpha below 1 was read. 0, or -1 with the
    // image left without pixels and the reason given to setImageFileError.
    virtual int read(RasterImage& image, const char* path) const = 0;
    // True when the codec writes the format the file name asks for.
    virtual bool canWrite(const char* path) const = 0;
    // Writes the image, row 0 as the top row of the file, with alpha when asked and the format
    // keeps it; quality (1 to 100) is the JPEG quality. A failed write leaves what the file held
    // before. 0, or -1 with the reason given to setImageFileError.
    virtual int write(const RasterImage& image, const char* path, bool withAlpha,
                      int quality) const = 0;
};

// Adds a codec (not owned) after those registered before; the first that accepts a file serves.
void registerImageFileCodec(const ImageFileCodec* codec);
void unregisterImageFileCodec(const ImageFileCodec* codec);

// True for names ending in ".mov", ".MOV" or ".Mov" (movies are opened by the movie layer), and
// for files a registered codec can read.
bool canReadImageFile(const char* path);

// Reads through the first codec that can read the file. 0, or -1 (no pixels; see imageFileError).
int readImageFile(RasterImage& image, const char* path);
// Writes through the first codec that writes the file name's format (quality: see the codec).
// 0, or -1.
int writeImageFile(const RasterImage& image, const char* path, bool withAlpha, int quality = 100);

// Why the last read or write on this thread failed ("" after a success).
const char* imageFileError();
// Codecs report their failures here (the text is copied, cut at 511 bytes).
void setImageFileError(const char* text);
