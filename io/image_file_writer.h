#pragma once
// Writing one in-memory image to an image file, as image_files.h describes: never in place. The
// picture is written under a temporary name beside the destination and renamed over it only
// when everything succeeded, so a failed save (a full disk, a folder that cannot be written, a
// library that refuses) leaves the previous file as it was.

class RasterImage;

// True when the library writes the format the file name asks for.
bool canWriteImageFileName(const char* path);

// 0, or -1 with the reason given to setImageFileError.
int writeImageFileSafely(const RasterImage& image, const char* path, bool withAlpha, int quality);
