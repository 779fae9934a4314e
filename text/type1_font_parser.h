#pragma once
// tolbrent::Type1FontParser: reads a PostScript Type 1 font, PFA (hexadecimal text) or PFB
// (binary segments), into the glyph records of a Font. The clear-text part gives the encoding
// and the font matrix; the eexec-encrypted private part gives lenIV, the subroutines and the
// charstrings, which Type1CharstringInterpreter draws into cubic contours in units of a 1000-unit
// em. Every code of the encoding gets the glyph its name names, a name listed at several codes
// going to each of them.
//
// A glyph whose charstring cannot be interpreted is left empty (see GlyphFailures); a font that
// yields no glyph at all fails, and encoding entries that cannot be read are reported as the
// font's warning.

#include <climits>
#include <cstddef>
#include <cstdint>

#include "core/arrays.h"
#include "text/font.h"
#include "text/font_read_budget.h"
#include "text/type1_charstring.h"

namespace tolbrent {

class PostScriptTokens;
struct Type1EncodingEntry;

class Type1FontParser : public Font::Parser {
  public:
    // Segment formats and data kinds, as the trace names them.
    enum SegmentFormat { kFormatUnknown = 0, kFormatPfa = 1, kFormatMac = 2, kFormatPfb = 3 };
    enum SegmentData { kDataAscii = 0, kDataBinary = 1, kDataEndOfFile = 2 };

    explicit Type1FontParser(Font* font);
    ~Type1FontParser() override;

    void parseData(const uint8_t* data, size_t size) override;

    int32_t segmentFormat = kFormatUnknown;
    int32_t segmentData = kDataAscii;
    int32_t segmentLength = INT_MAX;
    size_t segmentEnd = 0;

  private:
    struct EncodingEntry {
        int code = -1;
        AString name;
    };
    // The clear text, in place in the file or gathered from several segments.
    struct ClearText {
        const uint8_t* begin = nullptr;
        const uint8_t* end = nullptr;
        ByteArray gathered;
    };
    class EexecDecryptor;

    bool fail(const char* message);
    void traceSegmentHeader() const;
    bool checkFirstLine(const uint8_t* begin, const uint8_t* end);
    bool splitSegments(ClearText& clearText, ByteArray& plain);
    bool splitPfa(ClearText& clearText, ByteArray& plain);
    bool readClearText(const ClearText& clearText);
    void readOwnEncoding(PostScriptTokens& tokens, int size);
    bool readFontMatrix(PostScriptTokens& tokens);
    bool readPrivate(ByteArray& plain);
    bool readSubrs(PostScriptTokens& tokens);
    bool readCharStrings(PostScriptTokens& tokens);
    bool takeCharstring(PostScriptTokens& tokens, std::string_view length, ByteSpan& out);
    void setStandardEncoding(const Type1EncodingEntry* table);
    bool readGlyphs();

    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
    PtrArray<EncodingEntry> encoding_;
    int unreadableEncodingEntries_ = 0;
    Type1Charstrings program_;
    FontReadBudget budget_;
};

}  // namespace tolbrent
