#pragma once
// The built-in encodings of the Type 1 reader.

namespace tolbrent {

struct Type1EncodingEntry {
    int code;
    const char* name;
};

// The reader's standard table (used for StandardEncoding and by default): printable ASCII at
// 32-126 (39 both quoteright and quotesingle, 96 both quoteleft and grave) and the Windows-1252
// characters' glyph names at 130-140, 145-156 and 159-255. Ends with code -1.
extern const Type1EncodingEntry kType1StandardTable[];
// ISOLatin1Encoding as the reader knows it: printable ASCII only. Ends with code -1.
extern const Type1EncodingEntry kType1IsoLatin1Table[];
// Adobe StandardEncoding: the glyph name of a code, or null. seac names its base and accent
// characters by these codes.
const char* adobeStandardEncodingName(int code);

}  // namespace tolbrent
