#pragma once
// Image files through the image library: PNG, Targa, JPEG, JPEG 2000, BMP, TIFF and the other
// formats the library reads and writes, for textures, backgrounds, pictures and rendered frames.
//
// The library is started when the program starts running and stopped when the run ends;
// starting it registers its codec with the in-memory image (materials/image_file_codec.h), so
// RasterImage::loadFromFile, RasterImage::saveToFile and canReadImageFile work from then on.
//
// Reading gives float RGBA with row 0 at the bottom of the picture: 8-bit pictures through their
// palette (grey ramps give grey), 16-bit ones from their 5- or 6-bit colour fields, 24- and 32-bit
// ones from their bytes x 1/255; alphaChannel is set for 32-bit sources and transparent when an
// alpha below 1 was read. Files that are missing, cut short, mislabelled beyond recognition, not
// plain 8-, 16-, 24- or 32-bit bitmaps, or too large for this machine's memory are refused with a
// clear reason (imageFileError) and leave the image without pixels.
//
// Writing takes row 0 as the top row of the file, each channel as trunc(v x 255) kept within
// 0..255, at 32 bits with alpha when asked and the format keeps alpha, at 24 bits otherwise.

// Starts the library, installs its message handlers and registers the codec. Calls nest: each
// start is matched by one stop, and the last stop shuts the library down.
void startImageFiles();
void stopImageFiles();

// The library's format identifier for the file, by signature first and then by name; -1 when
// neither gives a format in 0..34.
int imageFileFormat(const char* path);
