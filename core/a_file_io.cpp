#include "core/a_file_io.h"

#include <cstring>
#include <new>


AFileIO::AFileIO(CommandEnabler* root, bool presetMode) : ReaderCommandIO(root, presetMode) {}

AFileIO::~AFileIO() {
    flush();
}

int AFileIO::openInputFile(const APath& path) {
    setInputPath(path.c_str());
    return startReaderInput(std::make_unique<AFileReader>(path));
}

int AFileIO::attachInputFile(AFile* file) {
    if (!file || !file->isOpen()) return -1;
    setInputPath(file->path().c_str());
    return startReaderInput(std::make_unique<AFileReader>(*file));
}

int AFileIO::attachOutputFile(AFile* file) {
    if (!file) return -1;
    flush();
    output_ = file;
    flushDepth_ = targetDepth();
    if (!outBuffer_) {
        outBuffer_.reset(new char[kOutputBufferSize]);
    }
    return 0;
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
