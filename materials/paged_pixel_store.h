#pragma once
// PagedPixelStore: the pixels of a very large image kept in tiles in a temporary file, with a
// fixed number of tiles in memory.
//
// An image made with a memory budget below the size of its pixels is paged: it is cut into tiles
// (50 x 50 pixels), tile i lying at i x tileBytes in the file and pixel (tx, ty) of a tile at
// (ty x tileWidth + tx) x bytesPerPixel inside it. At most maxResident tiles are in memory; the
// least recently used one is replaced, and written back only when it was changed. A tile never
// used is served as zeros without reading the file. The image's pixel accessors (PixelBuffer)
// send every access here and clamp coordinates first, so the store is only asked for pixels
// inside the image.
//
// The temporary file is created safely (a fresh name made and opened in one step, readable only by
// this user) and removed when the store goes. A store is used from one thread at a time: every
// access changes the tile table and the file position.

#include <cstdint>
#include <memory>
#include <string>

#include "core/a_file.h"
#include "core/a_path.h"
#include "core/arrays.h"
#include "platform/temp_file.h"

class PagedPixelStore {
  public:
    struct Tile {
        uint8_t* block = nullptr;  // the tile's pixels while resident
        int slot = -1;             // position in the resident list, -1 when not resident
        bool dirty = false;        // changed since it was brought in
        int64_t lastUse = 0;       // stamp of the last access, 0 = never used
    };

    // Creates the store and its temporary file in tempFolder (empty: the system's temporary
    // folder), with every tile zero. When the file cannot be created or filled the store is not
    // usable (isUsable false; see there). Allocation failure raises AllocationFailure.
    PagedPixelStore(const std::string& tempFolder, int width, int height, int tileWidth,
                    int tileHeight, int bytesPerPixel, int maxResident);
    ~PagedPixelStore();
    PagedPixelStore(const PagedPixelStore&) = delete;
    PagedPixelStore& operator=(const PagedPixelStore&) = delete;

    // False when the temporary file could not be created or filled: no tile can then be written
    // back, so the owner must not rely on the store.
    bool isUsable() const { return usable_; }
    const APath& tempPath() const { return tempPath_; }

    // Tile index and byte offset inside the tile of pixel (x, y); returns 0.
    int locate(int x, int y, int* tileIndex, int* byteOffset) const;

    // The tile with its block in memory, or null when the file access it needed failed.
    Tile* getTile(int index);

    // Address of the pixel in its resident tile, or null when the tile cannot be had. The address
    // holds until the next access to the store.
    uint8_t* pixelAddress(int x, int y);

    // Copies bytesPerPixel bytes into the pixel and marks its tile changed. 0, or -1 (nothing
    // written) when the tile cannot be had.
    int writePixel(int x, int y, const void* bytes);

    // Copies the pixels of the rectangle [x0, x1] x [y0, y1] (inclusive) row by row into out.
    // 0, or -1 when a tile cannot be had.
    int readRect(int x0, int y0, int x1, int y1, void* out);
    // Copies bytes into the rectangle row by row, marking tiles changed; a tile that cannot be had
    // is skipped. 0, or -1 when some tile was skipped.
    int writeRect(int x0, int y0, int x1, int y1, const void* bytes);

    int width() const { return width_; }
    int height() const { return height_; }
    int tileWidth() const { return tileWidth_; }
    int tileHeight() const { return tileHeight_; }
    int tilesAcross() const { return tilesAcross_; }
    int tilesDown() const { return tilesDown_; }
    int bytesPerPixel() const { return bytesPerPixel_; }
    int tileBytes() const { return tileBytes_; }
    int maxResident() const { return maxResident_; }
    // Tiles in memory now.
    int residentCount() const;
    const Tile& tile(int index) const { return tiles_[index]; }
    // How many tiles have been written back to the file and read from it so far.
    int64_t tileWrites() const { return tileWrites_; }
    int64_t tileReads() const { return tileReads_; }

  private:
    bool createFile(const std::string& tempFolder);
    // Writes the tile's block to the file; false on a failed seek or short write.
    bool writeBack(int index);
    // Copies the pixels x0..x1 of row y out of the store (into out) or into it (from in); one of
    // the two is null. 0, or -1 when a tile could not be had.
    int copyRow(int x0, int x1, int y, uint8_t* out, const uint8_t* in);

    APath tempPath_;
    std::unique_ptr<platform::TempFile> temp_;  // owns the file's name: removes it at the end
    std::unique_ptr<AFile> file_;
    bool usable_ = false;
    int64_t useCounter_ = 0;
    PtrArray<Tile> tiles_;
    int maxResident_ = 1;
    IntArray resident_;              // the tile held by each memory slot, -1 for a free slot
    PtrArray<uint8_t*> slotBlocks_;  // the block of each memory slot
    int width_ = 0;
    int height_ = 0;
    int tileWidth_ = 50;
    int tileHeight_ = 50;
    int tilesAcross_ = 0;
    int tilesDown_ = 0;
    int bytesPerPixel_ = 16;
    int tileBytes_ = 0;
    int64_t tileWrites_ = 0;
    int64_t tileReads_ = 0;
};
