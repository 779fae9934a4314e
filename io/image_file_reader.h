#pragma once
// Reading one image file into an in-memory image, as image_files.h describes: the file opened
// once by its full name, its format and header checked here, its pixels decoded by a worker of
// the decoder program and converted here.

#include "io/image_files.h"

class RasterImage;

// 0, or -1 with the image left without pixels and the reason given to setImageFileError (and said
// on the error stream).
int readImageFileWithLimits(RasterImage& image, const char* path, const ImageFileLimits& limits);

// Gives "'path': why" to setImageFileError; returns -1.
int imageFileFailure(const char* path, const char* why);
