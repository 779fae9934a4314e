#include "core/a_file_io.h"

#include <cstring>
#include <new>

#include "core/errors.h"

AFileIO::AFileIO(CommandEnabler* root, bool presetMode) : CommandIO(root, presetMode) {}

AFileIO::~AFileIO() {
    flush();
}

int AFileIO::startInput() {
    if (!reader_->isOpen()) {
        reader_.reset();
        setWindow(nullptr, nullptr, 0);
        return -1;
    }
    // The reader stands at the start of the (still empty) window.
    setWindow(nullptr, nullptr, reader_->tell());
    resetInputState();
    return 0;
}

int AFileIO::openInputFile(const APath& path) {
    reader_ = std::make_unique<AFileReader>(path);
    setInputPath(path.c_str());
    return startInput();
}

int AFileIO::attachInputFile(AFile* file) {
    if (!file || !file->isOpen()) return -1;
    reader_ = std::make_unique<AFileReader>(*file);
    setInputPath(file->path().c_str());
    return startInput();
}

int AFileIO::attachOutputFile(AFile* file) {
    if (!file) return -1;
    flush();
    output_ = file;
    flushDepth_ = targetDepth();
    if (!outBuffer_) {
        outBuffer_.reset(new (std::nothrow) char[kOutputBufferSize]);
        if (!outBuffer_) throwAllocationFailure();
    }
    return 0;
}

bool AFileIO::loadWindow() {
    if (!reader_) return false;
    // The reader stands at the start of the current window: move it past the whole window.
    reader_->skip(windowLength());
    int64_t base = reader_->tell();
    int64_t length = 0;
    const uint8_t* bytes = reader_->window(&length);
    if (!bytes || length <= 0) {
        setWindow(nullptr, nullptr, base);
        return false;
    }
    setWindow(bytes, bytes + length, base);
    return true;
}

bool AFileIO::rewindInput(int64_t position) {
    if (!reader_ || reader_->seek(position) != 0) return false;
    setWindow(nullptr, nullptr, position);
    return true;
}

int AFileIO::writeRaw(const char* text, int n) {
    if (!output_) return -1;
    if (n > kOutputBufferSize - outLength_) {
        if (flush() != 0) return -1;
        if (n > kOutputBufferSize) return output_->write(text, n) == n ? 0 : -1;
    }
    std::memcpy(outBuffer_.get() + outLength_, text, size_t(n));
    outLength_ += n;
    return 0;
}

int AFileIO::writeLine() {
    int result = CommandIO::writeLine();
    if (targetDepth() <= flushDepth_ && flush() != 0) result = -1;
    return result;
}

int AFileIO::writeBytes(const void* bytes, int n) {
    if (!output_ || !bytes || n < 0) return -1;
    int result = writeRaw(static_cast<const char*>(bytes), n);
    if (result != 0) markWriteError();
    if (targetDepth() <= flushDepth_ && flush() != 0) result = -1;
    return result;
}

int AFileIO::flush() {
    if (!output_ || outLength_ == 0) return 0;
    int length = outLength_;
    outLength_ = 0;
    if (output_->write(outBuffer_.get(), length) != length) {
        markWriteError();
        return -1;
    }
    return 0;
}
