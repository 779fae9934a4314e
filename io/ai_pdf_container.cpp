#include "io/ai_pdf_container.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>

#include "core/a_file.h"
#include "core/errors.h"

namespace {

// The blanks scanf passes over before a number.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}
bool isPdfLineEnd(char c) { return c == '\r' || c == '\n'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Search distances from an object's start, as the artwork writer lays the objects out.
constexpr int kObjectWindow = 2048;
constexpr int kCatalogueRange = 256;
constexpr int kPageTreeRange = 256;
constexpr int kPageRange = 2048;
constexpr int kIllustratorRange = 1024;
constexpr int kFirstKeyRange = 4096;
constexpr int kStreamKeyRange = 32;
constexpr int kStreamDictionaryRange = 64;
constexpr int kObjKeywordRange = 12;
// Margins at the window's end below which a table or key walk refills before reading on.
constexpr int kXrefRefillMargin = 32;
constexpr int kKeyRefillMargin = 100;
// How far before the named offset the table may begin.
constexpr int kXrefSlack = 64;
// The shortest cross-reference entry, "0 0 n" and its line end: no table holds more entries than
// the rest of the file has room for.
constexpr int kShortestXrefEntry = 6;

constexpr char kPrivateKey[] = "/AIPrivateData";
constexpr int kPrivateKeyLength = sizeof kPrivateKey - 1;

}  // namespace

struct AIPDFContainer::Inflater {
    z_stream stream{};
    bool active = false;
    std::vector<unsigned char> input = std::vector<unsigned char>(kInputBufferSize);

    void end() {
        if (active) inflateEnd(&stream);
        active = false;
    }
    ~Inflater() { end(); }
};

const char* AIPDFContainer::errorName(Error error) {
    switch (error) {
        case Error::none: return "none";
        case Error::noStartXref: return "no cross-reference offset at the end of the file";
        case Error::noXrefTable: return "no cross-reference table at its offset";
        case Error::badXrefTable: return "damaged cross-reference table";
        case Error::brokenReference: return "no path from the trailer to the private data";
        case Error::noPrivateData: return "no private data streams";
        case Error::badStreamObject: return "damaged private data stream object";
        case Error::streamOutsideFile: return "private data stream outside the file";
        case Error::truncated: return "file ends inside a private data stream";
        case Error::inflateLimit: return "private data unpacks beyond the size limit";
    }
    return "unknown";
}

int64_t AIPDFContainer::inflateLimit(int64_t fileSize) {
    const int64_t scaled = fileSize > std::numeric_limits<int64_t>::max() / kInflateRatio
                               ? std::numeric_limits<int64_t>::max()
                               : fileSize * kInflateRatio;
    return std::max(kInflateFloor, scaled);
}

AIPDFContainer::AIPDFContainer(AFile& file) : file_(file) {}

AIPDFContainer::~AIPDFContainer() = default;

// ------------------------------------------------------------------------ the window

bool AIPDFContainer::seekTo(int64_t offset, int64_t length) {
    if (offset < 0 || length <= 0 || offset >= fileSize_) return false;
    if (windowOffset_ >= 0 && offset >= windowOffset_ &&
        offset + length <= windowOffset_ + validBytes_) {
        position_ = int(offset - windowOffset_);
        return true;
    }
    if (file_.markPosition() != 0 || file_.seekFromMark(offset - file_.markedPosition()) != 0)
        return false;
    const int got = file_.read(window_.data(), int(std::min<int64_t>(length, kWindowSize)));
    windowOffset_ = offset;
    position_ = 0;
    validBytes_ = std::max(got, 0);
    window_[validBytes_] = '\0';
    return validBytes_ > 0;
}

int AIPDFContainer::scanFor(const char* text, int range, bool atStart, bool move) {
    const int length = int(std::strlen(text));
    const int lastStart = std::min<int64_t>(int64_t(position_) + range, validBytes_) - 1;
    for (int i = position_; i <= lastStart && i + length <= validBytes_; ++i) {
        if (std::memcmp(window_.data() + i, text, length) != 0) continue;
        const int result = atStart ? i : i + length;
        if (move) position_ = result;
        return result;
    }
    return -1;
}

char AIPDFContainer::skipLine() {
    while (position_ < validBytes_ && !isPdfLineEnd(window_[position_])) ++position_;
    while (position_ < validBytes_ && isPdfLineEnd(window_[position_])) ++position_;
    return window_[position_];
}

bool AIPDFContainer::readInt(int64_t& value, int maxDigits) {
    int p = position_;
    while (p < validBytes_ && isSpace(window_[p])) ++p;
    int used = 0;
    bool negative = false;
    if (p < validBytes_ && (window_[p] == '-' || window_[p] == '+')) {
        negative = window_[p] == '-';
        ++p;
        ++used;
    }
    int64_t number = 0;
    int digits = 0;
    while (p < validBytes_ && used < maxDigits && isDigit(window_[p])) {
        if (number > (std::numeric_limits<int64_t>::max() - 9) / 10) return false;
        number = number * 10 + (window_[p++] - '0');
        ++digits;
        ++used;
    }
    if (digits == 0) return false;
    value = negative ? -number : number;
    position_ = p;
    return true;
}

// The numbers of the file are 32-bit: a longer one is damage, not a value to cut.
bool AIPDFContainer::readInt32(int32_t& value, int maxDigits) {
    int64_t wide = 0;
    if (!readInt(wide, maxDigits)) return false;
    if (wide < std::numeric_limits<int32_t>::min() || wide > std::numeric_limits<int32_t>::max())
        return false;
    value = int32_t(wide);
    return true;
}

bool AIPDFContainer::readTwoInts(int32_t& first, int32_t& second) {
    return readInt32(first) && readInt32(second);
}

int AIPDFContainer::findObject(int32_t object, int32_t generation) {
    // Entry 0 heads the free list and is never an object to read.
    for (size_t i = 1; i < xref_.size(); ++i) {
        const XrefEntry& entry = xref_[i];
        if (entry.object != object || entry.generation != generation) continue;
        return seekTo(entry.offset, kObjectWindow) ? int(i) : 0;
    }
    return 0;
}

int AIPDFContainer::followReference(const char* key, int range) {
    if (scanFor(key, range, false, true) < 0) return 0;
    int32_t object = 0, generation = 0;
    if (!readTwoInts(object, generation)) return 0;
    return findObject(object, generation);
}

// ------------------------------------------------------------------------ finding the streams

bool AIPDFContainer::fail(Error error) {
    error_ = error;
    xref_.clear();
    streams_.clear();
    ended_ = true;
    return false;
}

bool AIPDFContainer::open() {
    fileSize_ = file_.getSize();
    limit_ = inflateLimit(fileSize_);
    window_.assign(kWindowSize + 1, '\0');
    windowOffset_ = -1;
    position_ = validBytes_ = 0;
    delivered_ = 0;
    if (!findXrefTable() || !readXrefEntries()) return false;
    const int dictionary = findPrivateDictionary();
    if (dictionary == 0) return fail(Error::brokenReference);
    const int64_t dictionaryOffset = xref_[dictionary].offset;
    if (!countStreams(dictionaryOffset) || !readStreamKeys(dictionaryOffset)) return false;
    for (StreamEntry& stream : streams_)
        if (!locateStream(stream)) return false;
    // The table served only to find the streams.
    xref_.clear();
    xref_.shrink_to_fit();
    ended_ = false;
    return openNextStream();
}

// The offset after "startxref" in the file's last 32 bytes, and "xref" there or up to 64 bytes
// before it (writers that counted a line end or two differently).
bool AIPDFContainer::findXrefTable() {
    const int64_t size = fileSize_;
    if (size < 32 || !seekTo(std::max<int64_t>(size - kWindowSize, 0), kWindowSize) ||
        !seekTo(size - 32, 32) || scanFor("startxref", 32, false, true) < 0)
        return fail(Error::noStartXref);
    skipLine();
    int64_t offset = -1;
    if (!readInt(offset) || offset < 0 || offset >= size) return fail(Error::noStartXref);
    xrefOffset_ = offset;
    if (!seekTo(offset, std::min<int64_t>(size - offset, kWindowSize)))
        return fail(Error::noXrefTable);
    if (scanFor("xref", 5, false, false) >= 0) return true;
    const int64_t earlier = offset - kXrefSlack;
    if (earlier < 0 || !seekTo(earlier, std::min<int64_t>(size - earlier, kWindowSize)) ||
        scanFor("xref", kXrefSlack + 5, true, true) < 0)
        return fail(Error::noXrefTable);
    return true;
}

bool AIPDFContainer::readXrefEntries() {
    skipLine();
    int32_t first = 0, count = 0;
    if (!readTwoInts(first, count) || first < 0 || count <= 0 ||
        first > std::numeric_limits<int32_t>::max() - count ||
        count > (fileSize_ - fileAt(position_)) / kShortestXrefEntry + 1)
        return fail(Error::badXrefTable);
    xref_.assign(size_t(count), XrefEntry{});
    for (int32_t i = 0; i < count; ++i) {
        if (position_ > kWindowSize - kXrefRefillMargin && fileAt(validBytes_) < fileSize_) {
            const int64_t start = fileAt(position_);
            if (!seekTo(start, std::min<int64_t>(fileSize_ - start, kWindowSize)))
                return fail(Error::badXrefTable);
        }
        skipLine();
        XrefEntry& entry = xref_[size_t(i)];
        entry.object = first + i;
        int32_t offset = 0;
        if (!readInt32(offset, 10) || !readInt32(entry.generation, 5))
            return fail(Error::badXrefTable);
        entry.offset = offset;
        // The entry's type letter closes it; which letter is not used.
        while (position_ < validBytes_ && isSpace(window_[position_])) ++position_;
        if (position_ >= validBytes_) return fail(Error::badXrefTable);
        ++position_;
    }
    return true;
}

// Trailer, catalogue, page tree, first page, its Illustrator object: the private dictionary's
// table index, 0 when a step fails.
int AIPDFContainer::findPrivateDictionary() {
    const int trailerRange = int(std::min<int64_t>(fileSize_ - windowOffset_, kWindowSize));
    if (followReference("Root", trailerRange) == 0) return 0;
    if (followReference("Pages", kCatalogueRange) == 0) return 0;
    if (followReference("Kids [", kPageTreeRange) == 0 &&
        followReference("Kids[", kPageTreeRange) == 0)
        return 0;
    if (followReference("Illustrator", kPageRange) == 0) return 0;
    return followReference("Private", kIllustratorRange);
}

// Window by window from the dictionary to the table for its first key, then one stream per key
// up to the dictionary's end.
bool AIPDFContainer::countStreams(int64_t dictionaryOffset) {
    int64_t start = dictionaryOffset;
    bool found = false;
    while (!found && start < xrefOffset_) {
        const int64_t length = std::min<int64_t>(xrefOffset_ - start, kWindowSize);
        if (!seekTo(start, length)) break;
        found = scanFor(kPrivateKey, int(length), false, true) >= 0;
        if (length < kWindowSize) break;
        // The next window overlaps this one so that a key across the boundary is found.
        start += length - (kPrivateKeyLength - 1);
    }
    if (!found) return fail(Error::noPrivateData);
    int count = 1;
    for (int i = position_; i < validBytes_ && window_[i] != '>'; ++i)
        if (window_[i] == '/' && i + kPrivateKeyLength <= validBytes_ &&
            std::memcmp(window_.data() + i, kPrivateKey, kPrivateKeyLength) == 0)
            ++count;
    streams_.assign(size_t(count), StreamEntry{});
    nextStream_ = 0;
    return true;
}

bool AIPDFContainer::readStreamKeys(int64_t dictionaryOffset) {
    if (dictionaryOffset >= xrefOffset_ ||
        !seekTo(dictionaryOffset, std::min<int64_t>(xrefOffset_ - dictionaryOffset, kWindowSize)) ||
        scanFor("AIPrivateData1", kFirstKeyRange, true, true) < 0)
        return fail(Error::noPrivateData);
    for (size_t i = 0; i < streams_.size(); ++i) {
        // The key word itself is not checked: the keys are taken in the order they stand.
        while (position_ < validBytes_ && isSpace(window_[position_])) ++position_;
        const int wordStart = position_;
        while (position_ < validBytes_ && !isSpace(window_[position_])) ++position_;
        if (position_ == wordStart || !readTwoInts(streams_[i].object, streams_[i].generation))
            return fail(Error::noPrivateData);
        if (i + 1 == streams_.size()) break;
        if (scanFor(kPrivateKey, validBytes_ - position_, true, true) < 0)
            return fail(Error::noPrivateData);
        ++position_;
        if (position_ > kWindowSize - kKeyRefillMargin) {
            const int64_t at = fileAt(position_);
            if (at >= xrefOffset_ || !seekTo(at, std::min<int64_t>(xrefOffset_ - at, kWindowSize)))
                return fail(Error::noPrivateData);
        }
    }
    return true;
}

bool AIPDFContainer::locateStream(StreamEntry& stream) {
    if (findObject(stream.object, stream.generation) == 0 ||
        scanFor("<", validBytes_ - position_, true, true) < 0)
        return fail(Error::badStreamObject);
    const int filterAt = scanFor("/Filter", kStreamKeyRange, false, false);
    const int streamAt = scanFor("stream", kStreamDictionaryRange, false, false);
    stream.compressed = filterAt >= 0 && (streamAt < 0 || filterAt < streamAt);
    if (scanFor("Length", kStreamDictionaryRange, false, true) < 0)
        return fail(Error::badStreamObject);

    int64_t length = -1;
    int32_t lengthObject = stream.object, lengthGeneration = 0;
    if (!stream.compressed) {
        int32_t direct = 0;
        if (!readInt32(direct)) return fail(Error::badStreamObject);
        length = direct;
    } else {
        // "Length 12 0 R" names an object holding the length; a direct number is read where it
        // stands in the stream's own dictionary.
        int32_t object = 0, generation = 0;
        if (readInt32(object) && readInt32(generation)) {
            lengthObject = object;
            lengthGeneration = generation;
        }
    }
    if (scanFor("stream", kStreamDictionaryRange, false, true) < 0)
        return fail(Error::badStreamObject);
    skipLine();
    stream.dataOffset = fileAt(position_);
    if (stream.compressed) {
        length = readIndirectLength(lengthObject, lengthGeneration);
        if (length < 0) return fail(Error::badStreamObject);
    }
    stream.length = length;
    if (length < 0 || stream.dataOffset > fileSize_ || length > fileSize_ - stream.dataOffset)
        return fail(Error::streamOutsideFile);
    return true;
}

// The first number after the object's "obj": the length object's value, or for the stream's own
// object the first number of its dictionary. -1 when it does not read.
int64_t AIPDFContainer::readIndirectLength(int32_t object, int32_t generation) {
    if (findObject(object, generation) == 0 ||
        scanFor("obj", kObjKeywordRange, false, true) < 0)
        return -1;
    while (position_ < validBytes_ && !isDigit(window_[position_])) ++position_;
    int32_t length = 0;
    return readInt32(length) ? length : -1;
}

// ------------------------------------------------------------------------ delivering the text

bool AIPDFContainer::openNextStream() {
    if (inflater_) inflater_->end();
    if (nextStream_ >= streams_.size()) {
        endInput();
        return false;
    }
    const StreamEntry& stream = streams_[nextStream_++];
    compressed_ = stream.compressed;
    remaining_ = stream.length;
    if (file_.markPosition() != 0 ||
        file_.seekFromMark(stream.dataOffset - file_.markedPosition()) != 0) {
        endInput(Error::truncated);
        return false;
    }
    if (!compressed_) return true;
    if (!inflater_) inflater_ = std::make_unique<Inflater>();
    inflater_->stream = z_stream{};
    const int result = inflateInit(&inflater_->stream);
    if (result == Z_MEM_ERROR) throwAllocationFailure();
    if (result != Z_OK) {
        endInput();
        return false;
    }
    inflater_->active = true;
    return true;
}

void AIPDFContainer::endInput(Error error) {
    if (error != Error::none) error_ = error;
    ended_ = true;
    if (inflater_) inflater_->end();
}

int AIPDFContainer::readPlain(char* dest, int capacity, bool& streamEnded) {
    const int want = int(std::min<int64_t>(capacity, remaining_));
    if (want == 0) {
        streamEnded = true;
        return 0;
    }
    const int got = file_.read(dest, want);
    if (got <= 0) {
        endInput(Error::truncated);
        return 0;
    }
    remaining_ -= got;
    streamEnded = remaining_ == 0;
    return got;
}

// One inflate step; a zlib error ends the input with what was delivered before it.
int AIPDFContainer::readCompressed(char* dest, int capacity, bool& streamEnded) {
    z_stream& z = inflater_->stream;
    if (z.avail_in == 0 && remaining_ > 0) {
        const int want = int(std::min<int64_t>(kInputBufferSize, remaining_));
        const int got = file_.read(inflater_->input.data(), want);
        if (got <= 0) {
            endInput(Error::truncated);
            return 0;
        }
        remaining_ -= got;
        z.next_in = inflater_->input.data();
        z.avail_in = unsigned(got);
    }
    z.next_out = reinterpret_cast<Bytef*>(dest);
    z.avail_out = unsigned(capacity);
    const int result = inflate(&z, Z_SYNC_FLUSH);
    if (result == Z_MEM_ERROR) throwAllocationFailure();
    if (result != Z_OK && result != Z_STREAM_END) {
        endInput();
        return 0;
    }
    streamEnded = result == Z_STREAM_END;
    return capacity - int(z.avail_out);
}

int AIPDFContainer::read(char* dest, int capacity) {
    if (!dest || capacity <= 0) return 0;
    // A step may deliver nothing (a stream used up, a zlib header): go on to the next, so that
    // no bytes means the input has ended.
    int delivered = 0;
    while (delivered == 0 && !ended_) {
        bool streamEnded = false;
        const int got = compressed_ ? readCompressed(dest, capacity, streamEnded)
                                    : readPlain(dest, capacity, streamEnded);
        if (ended_) break;
        if (got > limit_ - delivered_) {
            endInput(Error::inflateLimit);
            break;
        }
        delivered_ += got;
        delivered = got;
        if (streamEnded) openNextStream();
    }
    return delivered;
}
