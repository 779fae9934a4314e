#pragma once
// Image files through the image library: PNG, Targa, JPEG, JPEG 2000, BMP, TIFF and the other
// formats the library reads and writes, for textures, backgrounds, pictures and rendered frames.
//
// The library is started when the program starts running and stopped when the run ends;
// starting it registers its codec with the in-memory image (materials/image_file_codec.h), so
// RasterImage::loadFromFile, RasterImage::saveToFile and canReadImageFile work from then on.
//
// Reading: the format is told from the file's signature (our own table, image_file_signatures.h),
// else from its name; our own header readers (image_file_headers.h) refuse, before anything is
// decoded, a file cut short, a damaged header, or a picture whose declared size needs more than
// the memory budget (the message names the size). The library then decodes the file in a
// worker process of the decoder program, under memory and time limits (image_decoder_process.h),
// so a file that makes it fail or overrun ends that worker only and is refused with a clear
// reason. Reading gives float RGBA with row 0 at the bottom of the picture: palette pictures
// through their palette and transparency table, 16-bit ones from their colour fields (a 16-bit
// Targa's attribute bit as alpha), 24- and 32-bit ones from their bytes x 1/255, TIFF colours
// multiplied by associated alpha divided back; a 32-bit BMP or Targa whose fourth bytes are all 0
// is opaque. alphaChannel is set for sources with alpha and transparent when an alpha below 1 was
// read. A refused file leaves the image without pixels and the reason in imageFileError.
//
// Writing takes row 0 as the top row of the file, each channel as trunc(v x 255) kept within
// 0..255, at 32 bits with alpha when asked and the format keeps it, at 24 bits otherwise, JPEG at
// the quality asked. The file is written beside the destination under a temporary name and
// renamed over it only when the library, every write, the flush to disk and the close succeeded;
// otherwise the temporary file is removed and the destination keeps what it held. A file the
// user may write in a folder the user may not (no file can be made beside it) is written in
// place: the new bytes encoded whole first, the old ones copied aside into the temporary folder
// and synced before the first write, and put back should a write fail part-way.

#include <cstdint>

// Starts the library, installs its message handlers and registers the codec. Calls nest: each
// start is matched by one stop, and the last stop shuts the library down.
void startImageFiles();
void stopImageFiles();

// The library's format identifier for the file, by signature first and then by name; -1 when
// neither gives a format in 0..34.
int imageFileFormat(const char* path);

// Limits on reading one picture.
struct ImageFileLimits {
    // Bytes one picture may take while it is read: its float pixels (16 bytes a pixel) and the
    // library's decoding of it. By default a quarter of the physical memory, at most 2 GiB.
    int64_t memoryBudget = 0;
    // Seconds the decoding of one file may take.
    int seconds = 60;
};
ImageFileLimits imageFileLimits();
void setImageFileLimits(const ImageFileLimits& limits);
