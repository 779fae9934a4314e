#include "materials/paged_pixel_store.h"

#include <fcntl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "core/diagnostics.h"
#include "core/errors.h"

PagedPixelStore::PagedPixelStore(const std::string& tempFolder, int width, int height,
                                 int tileWidth, int tileHeight, int bytesPerPixel, int maxResident)
    : maxResident_(std::max(1, maxResident)),
      width_(std::max(0, width)),
      height_(std::max(0, height)),
      tileWidth_(std::max(1, tileWidth)),
      tileHeight_(std::max(1, tileHeight)),
      bytesPerPixel_(std::max(1, bytesPerPixel)) {
    tilesAcross_ = (width_ + tileWidth_ - 1) / tileWidth_;
    tilesDown_ = (height_ + tileHeight_ - 1) / tileHeight_;
    const int64_t tileBytes = int64_t(tileWidth_) * tileHeight_ * bytesPerPixel_;
    const int64_t tileCount = int64_t(tilesAcross_) * tilesDown_;
    if (tileBytes > INT32_MAX || tileCount > INT32_MAX) throwAllocationFailure();
    tileBytes_ = int(tileBytes);
    tiles_.setCount(int(tileCount));
    for (Tile& t : tiles_)
        t = Tile();
    usable_ = createFile(tempFolder);
    if (!usable_) {
        diagnostic("Unable to create the temporary tile file of a %d x %d image in '%s'\n",
                   width_, height_,
                   tempFolder.empty() ? platform::TempFile::tempFolder().c_str() : tempFolder.c_str());
    }
}

PagedPixelStore::~PagedPixelStore() {
    for (uint8_t* block : slotBlocks_)
        delete[] block;
    // The file closes before its name is removed.
    file_.reset();
    temp_.reset();
}

bool PagedPixelStore::createFile(const std::string& tempFolder) {
    temp_ = std::make_unique<platform::TempFile>(tempFolder, "tolbrent-tiles-");
    if (!temp_->isValid()) return false;
    if (int(temp_->path().size()) > APath::kMaxLength) return false;
    tempPath_ = temp_->path().c_str();
    // Every tile starts as zeros. Reserving the whole file now finds a full disk at once instead
    // of at some later write-back; the reserved space reads as zeros.
    const int64_t total = int64_t(tileBytes_) * tiles_.count();
    if (total > 0 && posix_fallocate(temp_->fd(), 0, total) != 0) return false;
    if (temp_->closeFile() != 0) return false;
    file_ = std::make_unique<AFile>(tempPath_);
    if (file_->openReadWrite() != 0) return false;
    return file_->markPosition() == 0;
}

int PagedPixelStore::locate(int x, int y, int* tileIndex, int* byteOffset) const {
    *tileIndex = tilesAcross_ * (y / tileHeight_) + x / tileWidth_;
    *byteOffset = ((y % tileHeight_) * tileWidth_ + x % tileWidth_) * bytesPerPixel_;
    return 0;
}

bool PagedPixelStore::writeBack(int index) {
    Tile& t = tiles_[index];
    if (!file_ || !file_->isOpen()) return false;
    if (file_->seekFromMark(int64_t(index) * tileBytes_) != 0) return false;
    if (file_->write(t.block, tileBytes_) != tileBytes_) return false;
    t.dirty = false;
    ++tileWrites_;
    return true;
}

PagedPixelStore::Tile* PagedPixelStore::getTile(int index) {
    if (index < 0 || index >= tiles_.count()) return nullptr;
    Tile& t = tiles_[index];
    if (t.slot < 0) {
        int slot = -1;
        if (slotBlocks_.count() < maxResident_) {
            // Memory left: the tile takes a new slot.
            uint8_t* block = new uint8_t[size_t(tileBytes_)]();
            slot = slotBlocks_.append(block);
            resident_.append(-1);
        } else {
            // A slot freed by a failed read first; otherwise the least recently used tile, the
            // earliest slot on equal stamps.
            int64_t oldest = INT64_MAX;
            for (int s = 0; s < resident_.count(); ++s) {
                const int held = resident_[s];
                if (held < 0) {
                    slot = s;
                    break;
                }
                if (tiles_[held].lastUse < oldest) {
                    oldest = tiles_[held].lastUse;
                    slot = s;
                }
            }
            const int victim = resident_[slot];
            if (victim >= 0) {
                // A failed write-back leaves the victim resident with its data.
                if (tiles_[victim].dirty && !writeBack(victim)) return nullptr;
                Tile& v = tiles_[victim];
                v.block = nullptr;
                v.slot = -1;
                v.dirty = false;
                resident_[slot] = -1;
            }
        }
        uint8_t* block = slotBlocks_[slot];
        if (t.lastUse == 0) {
            std::memset(block, 0, size_t(tileBytes_));
        } else {
            const bool read = file_ && file_->isOpen() &&
                              file_->seekFromMark(int64_t(index) * tileBytes_) == 0 &&
                              file_->read(block, tileBytes_) == tileBytes_;
            // The slot stays free for the next request; the tile is not resident.
            if (!read) return nullptr;
            ++tileReads_;
        }
        t.block = block;
        t.slot = slot;
        t.dirty = false;
        resident_[slot] = index;
    }
    t.lastUse = ++useCounter_;
    return &t;
}

uint8_t* PagedPixelStore::pixelAddress(int x, int y) {
    int index = 0;
    int offset = 0;
    locate(x, y, &index, &offset);
    Tile* t = getTile(index);
    return t ? t->block + offset : nullptr;
}

int PagedPixelStore::writePixel(int x, int y, const void* bytes) {
    int index = 0;
    int offset = 0;
    locate(x, y, &index, &offset);
    Tile* t = getTile(index);
    if (!t) return -1;
    std::memcpy(t->block + offset, bytes, size_t(bytesPerPixel_));
    t->dirty = true;
    return 0;
}

int PagedPixelStore::copyRow(int x0, int x1, int y, uint8_t* out, const uint8_t* in) {
    int result = 0;
    for (int x = x0; x <= x1;) {
        const int runEnd = std::min(x1, (x / tileWidth_ + 1) * tileWidth_ - 1);
        const size_t runBytes = size_t(runEnd - x + 1) * size_t(bytesPerPixel_);
        int index = 0;
        int offset = 0;
        locate(x, y, &index, &offset);
        Tile* t = getTile(index);
        if (!t) {
            // An unavailable tile reads as zeros.
            if (out) std::memset(out, 0, runBytes);
            result = -1;
        } else if (in) {
            std::memcpy(t->block + offset, in, runBytes);
            t->dirty = true;
        } else {
            std::memcpy(out, t->block + offset, runBytes);
        }
        if (out) out += runBytes;
        if (in) in += runBytes;
        x = runEnd + 1;
    }
    return result;
}

int PagedPixelStore::readRect(int x0, int y0, int x1, int y1, void* out) {
    uint8_t* memory = static_cast<uint8_t*>(out);
    const size_t rowBytes = size_t(x1 - x0 + 1) * size_t(bytesPerPixel_);
    int result = 0;
    for (int y = y0; y <= y1; ++y, memory += rowBytes) {
        if (copyRow(x0, x1, y, memory, nullptr) != 0) result = -1;
    }
    return result;
}

int PagedPixelStore::writeRect(int x0, int y0, int x1, int y1, const void* bytes) {
    const uint8_t* memory = static_cast<const uint8_t*>(bytes);
    const size_t rowBytes = size_t(x1 - x0 + 1) * size_t(bytesPerPixel_);
    int result = 0;
    for (int y = y0; y <= y1; ++y, memory += rowBytes) {
        if (copyRow(x0, x1, y, nullptr, memory) != 0) result = -1;
    }
    return result;
}

int PagedPixelStore::residentCount() const {
    int n = 0;
    for (int held : resident_)
        n += held >= 0 ? 1 : 0;
    return n;
}
