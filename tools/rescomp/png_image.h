#pragma once
// Reading and writing PNG files through FreeImage.

#include <string>

#include "tools/rescomp/resource_model.h"

namespace rescomp {

// The picture of a PNG file as straight-alpha RGBA (any bit depth or palette the file uses).
Image readPng(const std::string& path);

// Writes RGBA as a PNG (used to make test files). False when it cannot.
bool writePng(const Image& image, const std::string& path);

}  // namespace rescomp
