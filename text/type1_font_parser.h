#pragma once
// tolbrent::Type1FontParser: reads a PostScript Type 1 font, PFA (hexadecimal text) or PFB
// (binary segments), into the glyph records of a Font. The clear-text part gives the encoding
// and the font matrix; the eexec-encrypted private part gives lenIV, the subroutines and the
// charstrings, which are interpreted into cubic contours in units of a 1000-unit em.

#include <climits>
#include <cstddef>
#include <cstdint>

#include "core/arrays.h"
#include "text/font.h"

namespace tolbrent {

class Type1FontParser : public Font::Parser {
  public:
    // Segment formats and data kinds, as the trace names them.
    enum SegmentFormat { kFormatUnknown = 0, kFormatPfa = 1, kFormatMac = 2, kFormatPfb = 3 };
    enum SegmentData { kDataAscii = 0, kDataBinary = 1, kDataEndOfFile = 2 };

    struct EncodingEntry {
        int code = -1;
        AString name;
    };
    struct Subr {
        int number = 0;
        ByteArray bytes;  // decrypted, lenIV bytes included
    };
    struct CharString {
        AString name;
        ByteArray bytes;
    };
    // An accented character: the seac operands.
    struct SeacRecord {
        int asb = 0, adx = 0, ady = 0, bchar = 0, achar = 0;
    };

    Type1FontParser(Font* font, int spare1, int spare2);
    ~Type1FontParser() override;

    void parseData(const uint8_t* data, size_t size) override;

    int32_t segmentFormat = kFormatUnknown;
    int32_t segmentData = kDataAscii;
    int32_t segmentLength = INT_MAX;
    size_t segmentEnd = 0;
    uint16_t cryptKey = 0;
    int32_t lenIV = 4;
    int32_t hasMatrix = 0;
    double glyphMatrix[6] = {1, 0, 0, 1, 0, 0};  // the font matrix times 1000
    PtrArray<EncodingEntry> encoding;
    AStringArray encodingNames;
    PtrArray<Subr> subrs;
    int32_t callDepth = 0;
    uint8_t inFlex = 0;

  private:
    struct Interp;
    class Tokens;

    bool fail(const char* message);
    bool splitSegments(ByteArray& clearText, ByteArray& encrypted);
    bool readClearText(const ByteArray& clearText);
    void readOwnEncoding(Tokens& tokens, int size);
    bool readFontMatrix(Tokens& tokens);
    bool readPrivate(const ByteArray& plain);
    void setStandardEncoding(const struct Type1EncodingEntry* table);
    int codeOfName(const char* name, int length) const;
    const CharString* findCharString(const char* name) const;
    const Subr* findSubr(int number) const;

    bool interpretGlyph(const ByteArray& charString, GlyphRecord& record);
    bool run(Interp& state, const ByteArray& code);
    void closeContour(Interp& state);
    bool composeAccented(Interp& state, const SeacRecord& seac);

    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
    PtrArray<CharString> charStrings_;
};

}  // namespace tolbrent
