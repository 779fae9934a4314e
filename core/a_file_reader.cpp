#include "core/a_file_reader.h"

#include <cstring>
#include <memory>
#include <utility>

namespace {

bool isBlank(int c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// The read buffer of the thread's last reader, kept for the next one: a file read after another
// (a scene, its fonts, its images) neither allocates nor faults in half a megabyte again, and
// freeing it does not hand the top of the heap back to the system after every read.
thread_local std::unique_ptr<uint8_t[]> spareBuffer;

std::unique_ptr<uint8_t[]> takeBuffer() {
    if (spareBuffer) return std::move(spareBuffer);
    return std::make_unique_for_overwrite<uint8_t[]>(AFileReader::kBufferSize);
}

}  // namespace

AFileReader::AFileReader(const APath& path)
    : path_(std::make_unique<APath>(path)), ownFile_(std::make_unique<AFile>(*path_)) {
    if (ownFile_->openRead(kBufferSize) != 0) {
        ownFile_.reset();
        return;
    }
    file_ = ownFile_.get();
    size_ = file_->getSize();
    buffer_ = takeBuffer();
    block_ = buffer_.get();
}

AFileReader::AFileReader(AFile& file) {
    if (!file.isOpen()) return;
    int64_t here = file.tell();
    file_ = &file;
    size_ = file.getSize();
    position_ = here > 0 ? here : 0;
    blockStart_ = position_;
    buffer_ = takeBuffer();
    block_ = buffer_.get();
}

AFileReader::AFileReader(const void* block, int64_t length)
    : block_(static_cast<const uint8_t*>(block)) {
    if (!block_ || length < 0) {
        block_ = nullptr;
        return;
    }
    size_ = length;
    blockLength_ = length;
}

AFileReader::~AFileReader() {
    // An owned AFile closes itself; the buffer waits for the thread's next reader.
    if (buffer_ && !spareBuffer) spareBuffer = std::move(buffer_);
}

const uint8_t* AFileReader::window(int64_t* length) {
    if (!fill()) {
        *length = 0;
        return nullptr;
    }
    int64_t offset = position_ - blockStart_;
    int64_t end = blockStart_ + blockLength_ < size_ ? blockLength_ : size_ - blockStart_;
    *length = end - offset;
    return block_ + offset;
}

bool AFileReader::fill() {
    if (position_ >= size_ || !block_) return false;
    if (position_ >= blockStart_ && position_ < blockStart_ + blockLength_) return true;
    if (!file_) return false;  // a memory block holds everything
    // An absolute seek measured from the file's mark, which is read but never moved: a caller's
    // mark on its own file survives the reading.
    if (file_->seekFromMark(position_ - file_->markedPosition()) != 0) return false;
    int n = file_->read(buffer_.get(), kBufferSize);
    blockStart_ = position_;
    blockLength_ = n > 0 ? n : 0;
    return blockLength_ > 0;
}

bool AFileReader::hasInput() const {
    return pushedBack_ >= 0 || position_ < size_;
}

int AFileReader::readByte() {
    if (pushedBack_ >= 0) {
        int byte = pushedBack_;
        pushedBack_ = -1;
        return byte;
    }
    if (!fill()) return -1;
    return block_[position_++ - blockStart_];
}

int AFileReader::read(void* buf, int n) {
    if (!buf || n <= 0) return 0;
    uint8_t* out = static_cast<uint8_t*>(buf);
    int done = 0;
    if (pushedBack_ >= 0) {
        out[done++] = uint8_t(pushedBack_);
        pushedBack_ = -1;
    }
    while (done < n && fill()) {
        int64_t available = blockStart_ + blockLength_ - position_;
        int take = available < n - done ? int(available) : n - done;
        std::memcpy(out + done, block_ + (position_ - blockStart_), size_t(take));
        position_ += take;
        done += take;
    }
    return done;
}

void AFileReader::unread(int byte) {
    pushedBack_ = byte & 0xFF;
}

void AFileReader::skip(int64_t n) {
    if (n <= 0) return;
    if (pushedBack_ >= 0) {
        pushedBack_ = -1;
        --n;
    }
    position_ += n;
}

int AFileReader::seek(int64_t position) {
    if (position < 0) return -1;
    pushedBack_ = -1;
    position_ = position;
    return 0;
}

int64_t AFileReader::tell() const {
    return pushedBack_ >= 0 ? position_ - 1 : position_;
}

int AFileReader::readToken(char* buf, int size) {
    int c;
    do {
        c = readByte();
    } while (c >= 0 && isBlank(c));
    if (c < 0) {
        if (buf && size > 0) buf[0] = '\0';
        return -1;
    }
    int count = 0;
    while (c >= 0 && !isBlank(c)) {
        if (buf && count < size - 1) buf[count] = char(c);
        ++count;
        c = readByte();
    }
    int stored = count < size - 1 ? count : (size > 0 ? size - 1 : 0);
    if (buf && size > 0) buf[stored] = '\0';
    return stored;
}
