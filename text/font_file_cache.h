#pragma once
// The bytes of font files, read from disk once while several fonts are made from one file.
//
// Making a font reads its whole file, and a file often serves several fonts in a row: the faces
// of a collection, the code lists of text blocks set in one typeface. The cache keeps the files
// read last (at most kMaxFiles of them, kMaxBytes together) and hands out shared, read-only
// bytes; a file whose size or modification time has changed since is read again. Safe to call
// from several threads.

#include <memory>

#include "core/arrays.h"

namespace tolbrent {

using FontFileBytes = std::shared_ptr<const ByteArray>;

class FontFileCache {
  public:
    static constexpr int kMaxFiles = 8;
    static constexpr long kMaxBytes = 64L << 20;

    // The file's bytes; null when it cannot be read (see readFontFile).
    static FontFileBytes load(const char* path);
    // How many times a file was read from disk since the program started.
    static long diskReads();
    // Forgets every file (the bytes handed out stay valid while they are held).
    static void clear();
};

}  // namespace tolbrent
