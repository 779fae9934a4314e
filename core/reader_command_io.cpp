#include "core/reader_command_io.h"

#include <utility>

int ReaderCommandIO::startReaderInput(std::unique_ptr<AFileReader> reader) {
    reader_ = std::move(reader);
    if (!reader_ || !reader_->isOpen()) {
        reader_.reset();
        setWindow(nullptr, nullptr, 0);
        return -1;
    }
    // The reader stands at the start of the (still empty) window.
    setWindow(nullptr, nullptr, reader_->tell());
    resetInputState();
    return 0;
}

bool ReaderCommandIO::loadWindow() {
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

bool ReaderCommandIO::rewindInput(int64_t position) {
    if (!reader_ || reader_->seek(position) != 0) return false;
    setWindow(nullptr, nullptr, position);
    return true;
}
