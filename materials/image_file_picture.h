#pragma once
// The small picture of an image file that choosers, prompts and image maps show: the file read
// through the registered codecs (so, in the program, decoded by the confined decoder), its area
// resampled to the picture's size and drawn as 24-bit colour, transparent parts over black.

namespace platform {
class Bitmap;
}

// Makes picture a width x height 24-bit picture of the file, top row first. False, picture left
// as it was, when the size is below 1 each way or the file cannot be read as an image.
bool readImageFilePicture(const char* path, int width, int height, platform::Bitmap& picture);
