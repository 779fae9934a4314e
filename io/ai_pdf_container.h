#pragma once
// AIPDFContainer: the artwork's PostScript text out of a file saved in PDF form ("%PDF-1."), where
// the text lies in the first page's private data streams, each compressed with zlib or stored
// plain. AIParser reads the joined streams as it reads a PostScript-form file.
//
// This is a narrow reader of exactly the structures the artwork writer leaves, not a PDF parser:
// "startxref" must lie in the file's last 32 bytes, only the first cross-reference subsection is
// read, objects are found through that table and their keys by searching fixed distances from the
// object's start (catalogue "Pages" within 256 bytes, page tree "Kids [" or "Kids[" within 256,
// page "Illustrator" within 2048, that object "Private" within 1024), and every "/Filter" is taken
// to be zlib. Cross-reference streams, incremental updates and other filters are not read: such a
// file fails to open or reads as text the line interpreter passes over.
//
// Damaged input fails with a named error rather than being trusted: a table whose entries do not
// read or could not fit the file, references to objects the table lacks or that lie outside the
// file, stream data that runs past the end of the file. Every walk has a fixed number of steps, so
// references that lead back to an earlier object cannot loop. The text delivered is bounded
// (inflateLimit): zlib expands a stream by at most about a thousand times, and one stream may be
// named by many keys, so a small file could otherwise unpack to gigabytes.
//
// Calling order: construct on the opened file, open(), then read() until it gives 0.

#include <cstdint>
#include <memory>
#include <vector>

class AFile;

class AIPDFContainer {
  public:
    enum class Error {
        none,
        noStartXref,         // "startxref" and an offset inside the file not in the last 32 bytes
        noXrefTable,         // no "xref" at (or up to 64 bytes before) that offset
        badXrefTable,        // the subsection's head or an entry does not read, or is too large
        brokenReference,     // the walk from the trailer to the private data dictionary failed
        noPrivateData,       // no "/AIPrivateData" keys, or fewer than counted
        badStreamObject,     // a stream's object, "Length" or "stream" keyword not found
        streamOutsideFile,   // a stream's data does not lie inside the file
        truncated,           // the file ended before a stream's data did
        inflateLimit,        // the streams unpack to more than inflateLimit
    };
    static const char* errorName(Error error);

    // Bytes the window searches and the compressed input buffer hold.
    static constexpr int kWindowSize = 20480;
    static constexpr int kInputBufferSize = 10240;
    // The most text a file of the size may deliver: kInflateRatio times its size, at least
    // kInflateFloor. Artwork text compresses a few times over; far beyond that is a bomb.
    static constexpr int64_t kInflateFloor = int64_t(16) << 20;
    static constexpr int64_t kInflateRatio = 128;
    static int64_t inflateLimit(int64_t fileSize);

    // One private data stream, in the order its key appears in the dictionary.
    struct StreamEntry {
        int32_t object = 0;
        int32_t generation = 0;
        bool compressed = false;
        int64_t dataOffset = 0;  // the file offset of the first data byte
        int64_t length = 0;      // bytes as stored in the file
    };

    // The file stays the caller's; it must be open for reading.
    explicit AIPDFContainer(AFile& file);
    ~AIPDFContainer();
    AIPDFContainer(const AIPDFContainer&) = delete;
    AIPDFContainer& operator=(const AIPDFContainer&) = delete;

    // Finds the streams and opens the first. False with error() on any failed step.
    bool open();
    // Up to capacity bytes of the streams' text, decompressed and joined without separators; 0 once
    // the input has ended (all streams read, a zlib error, a truncated file or the limit reached).
    int read(char* dest, int capacity);

    Error error() const { return error_; }
    const std::vector<StreamEntry>& streams() const { return streams_; }
    // The text bytes delivered so far.
    int64_t deliveredBytes() const { return delivered_; }

  private:
    struct XrefEntry {
        int32_t object = 0;
        int32_t generation = 0;
        int64_t offset = 0;
    };
    struct Inflater;

    // ---- searching the file through the window
    // Shows the file from the offset: inside the current window only the position moves,
    // otherwise the window is refilled with at most length bytes. False when nothing was read.
    bool seekTo(int64_t offset, int64_t length);
    // The text's first match beginning within range bytes of the position: the index just after
    // it (of its first byte when atStart); -1 when none. With move the position goes there.
    int scanFor(const char* text, int range, bool atStart, bool move);
    // Past the next CR or LF and every CR and LF after it; the byte there (0 at the window's end).
    char skipLine();
    // A decimal number at the position after blanks, of at most maxDigits characters.
    bool readInt(int64_t& value, int maxDigits = 18);
    bool readInt32(int32_t& value, int maxDigits = 10);
    bool readTwoInts(int32_t& first, int32_t& second);
    // The table index of the object, the window shown from its offset; 0 when it has none.
    int findObject(int32_t object, int32_t generation);
    // The object whose numbers follow the key within range bytes; 0 on any failure.
    int followReference(const char* key, int range);
    int64_t fileAt(int position) const { return windowOffset_ + position; }

    // ---- the steps of open()
    bool fail(Error error);
    bool findXrefTable();
    bool readXrefEntries();
    int findPrivateDictionary();
    bool countStreams(int64_t dictionaryOffset);
    bool readStreamKeys(int64_t dictionaryOffset);
    bool locateStream(StreamEntry& stream);
    int64_t readIndirectLength(int32_t object, int32_t generation);

    // ---- delivering text
    bool openNextStream();
    // One step of the current stream into dest: bytes delivered, streamEnded when it is used up.
    int readPlain(char* dest, int capacity, bool& streamEnded);
    int readCompressed(char* dest, int capacity, bool& streamEnded);
    void endInput(Error error = Error::none);

    AFile& file_;
    int64_t fileSize_ = 0;
    Error error_ = Error::none;

    std::vector<char> window_;
    int64_t windowOffset_ = -1;  // -1 before the first positioned read
    int position_ = 0;
    int validBytes_ = 0;

    int64_t xrefOffset_ = 0;
    std::vector<XrefEntry> xref_;

    std::vector<StreamEntry> streams_;
    size_t nextStream_ = 0;
    int64_t remaining_ = 0;
    bool compressed_ = false;
    std::unique_ptr<Inflater> inflater_;
    int64_t delivered_ = 0;
    int64_t limit_ = 0;
    bool ended_ = true;
};
