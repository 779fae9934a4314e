#pragma once
// Screen fonts: the metrics an installed font has on screen at a pixel size, weight and slant.
//
// The text layout measures characters with the screen font of each attribute run: a face name
// (a family, or a face's full name), a height in the classic convention (negative: the character
// height, i.e. the em, in pixels; positive: the height of the whole cell, ascent plus descent), a
// weight and an italic flag. The face is found among the installed TrueType and OpenType faces;
// the numbers are the font file's own, scaled to the pixel size as the classic text metrics
// define them: ascent and descent from the OS/2 Windows metrics (hhea when the font has none),
// advances hinted and rounded to whole pixels. A weight of 600 or more asked of a lighter face
// is emboldened, which makes every advance one pixel wider.

#include <memory>
#include <string>

namespace platform::fonts {

struct ScreenFontMetrics {
    int height = 0;           // ascent + descent
    int ascent = 0;           // baseline to the top of the cell
    int descent = 0;          // baseline to the bottom of the cell
    int internalLeading = 0;  // part of the cell above the em
    int externalLeading = 0;  // extra space the font asks for between lines
    int averageCharWidth = 0;
    int maxCharWidth = 0;  // width of the font's bounding box
    int overhang = 0;      // extra width of emboldened text
    int weight = 400;      // the weight the font is drawn with (emboldening included)
    bool italic = false;   // drawn slanted (the face's own italic, or a slanted upright face)
};

class ScreenFont {
  public:
    // The font for the face name, height, weight (0 counts as 400) and italic flag; null when no
    // TrueType or OpenType face is installed at all. A name that is neither a family nor a full
    // name gets fontconfig's substitute (its aliases map the classic face names to metric
    // equivalents). A height of 0 asks for the default cell height of 16 pixels.
    static std::unique_ptr<ScreenFont> create(const std::string& face, int height, int weight,
                                              bool italic);
    ~ScreenFont();
    ScreenFont(const ScreenFont&) = delete;
    ScreenFont& operator=(const ScreenFont&) = delete;

    const ScreenFontMetrics& metrics() const { return metrics_; }

    // The advance of one character in whole pixels. Codes 0-255 are Windows-1252 characters (the
    // program's single-byte text); larger codes are Unicode. A character the font lacks measures
    // as its missing-glyph box.
    int charWidth(int code) const;
    // The advances of the codes first to last into out (last - first + 1 values).
    void charWidths(int first, int last, int* out) const;

    // The face used.
    const std::string& file() const { return file_; }
    int faceIndex() const { return faceIndex_; }
    const std::string& fullName() const { return fullName_; }
    int pixelsPerEm() const { return pixelsPerEm_; }

  private:
    struct Face;
    ScreenFont() = default;

    std::unique_ptr<Face> face_;
    ScreenFontMetrics metrics_;
    std::string file_;
    std::string fullName_;
    int faceIndex_ = 0;
    int pixelsPerEm_ = 0;
    bool emboldened_ = false;
};

// Windows-1252 code -> Unicode for 128-159; other codes are returned unchanged.
int unicodeOfWindows1252(int code);

}  // namespace platform::fonts
