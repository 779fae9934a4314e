#pragma once
// TextAttr: one run of character attributes of a text block (font, size, leading, tracking,
// scales, baseline shift, kerning, alignment), shared by index by any number of the block's
// characters.
//
// The font is named by the full name the installed-font catalogue lists it under; Index caches its
// position in the catalogue's global list and is looked up again whenever a block copies the run.
// Each run owns a screen font made at its size from the catalogue entry, with which the 3D text
// editor measures and lays out characters. A name the catalogue does not hold gets the
// catalogue's first font on screen (the run keeps its name); an empty catalogue leaves the run
// without a screen font. Nothing is reported either way.
//
// Persistence: a "TextAttr" block nested in its "TextBlock" block. The twelve persistent fields
// (TextRunSettings) are written; reading a block does not re-make the screen font (it is re-made
// when the run is next assigned or measured).

#include <cstdint>
#include <memory>

#include "core/a_string.h"
#include "core/command_enabler.h"

class CommandIO;

namespace platform::fonts {
class ScreenFont;
}

// What makes two runs look the same: the font, the alignment, the size, the leading, the
// tracking, the scales, the baseline shift and the kerning. Each is declared once with its
// default; compared from this one list.
struct TextRunLook {
    // A Leading of exactly this value means automatic leading (1.2 x Size); it is kept as it is
    // in the file and never used as a distance.
    static constexpr double kAutoLeading = -1000.0;

    // Paragraph alignments.
    enum Alignment : int32_t {
        kAlignLeft = 0,
        kAlignCenter = 1,
        kAlignRight = 2,
        kAlignJustifyLastLeft = 3,
        kAlignJustifyAll = 4,
    };

    AString Name{"Times New Roman"};  // the catalogue's full name of the font; at most 255 bytes
    int32_t Alignment = kAlignLeft;
    double Size = 72.0;  // character height in points (the screen font's height in pixels)
    double Leading = kAutoLeading;
    double Spacing = 0.0;  // tracking after every character, thousandths of EmWidth
    double WidthScale = 100.0;
    double HeightScale = 100.0;
    double BaseShift = 0.0;
    double Kerning = 0.0;  // extra space after the character, thousandths of EmWidth

    bool operator==(const TextRunLook&) const = default;
};

// The persistent fields of a run: its look, and the name shown for the font, the catalogue
// position and the em width, which do not make runs differ. Copied from this one list.
struct TextRunSettings : TextRunLook {
    AString DisplayName;   // at most 255 bytes
    int32_t Index = 0;     // position of the font in the catalogue's global list
    int32_t EmWidth = 72;  // width of "M" in the screen font, pixels
};

class TextAttr : public CommandEnabler, public TextRunSettings {
  public:
    static constexpr int kMaxNameLength = 255;

    // The defaults ("Times New Roman", 72 points, automatic leading, 100 % scales, em width 72),
    // the keywords registered, and the screen font made.
    TextAttr();
    // A run with the other's settings and a screen font made for them.
    TextAttr(const TextAttr& other);
    ~TextAttr() override;

    // Copies the persistent fields (TextRunSettings), then re-makes the screen font for them.
    TextAttr& operator=(const TextAttr& other);
    // Equal when the looks are (TextRunLook: Name byte for byte, the numbers exactly);
    // DisplayName, Index and EmWidth do not count.
    bool operator==(const TextAttr& other) const { return TextRunLook::operator==(other); }

    // ---- keyword block "TextAttr"
    int writeCommands(CommandIO& io) override;
    CommandTable* getCommandTable() override;
    const char* getClassName() override { return "TextAttr"; }

    // Deletes the current screen font and makes a new one from the catalogue entry of Name (the
    // first entry when the name is not listed) at a character height of Size pixels, keeping its
    // ascent, descent and maximum character width. Null (and no screen font) when the catalogue
    // is empty.
    platform::fonts::ScreenFont* makeScreenFont();
    // Re-makes the screen font and answers the width of "M" in it, in pixels (0 without a screen
    // font). EmWidth is left for the caller to set.
    int measureEmWidth();
    platform::fonts::ScreenFont* getScreenFont() const { return screenFont.get(); }

    // Leading, or 1.2 x Size when it is automatic.
    double getLeading() const;
    // Leading, or -1.2 x Size when it is automatic (a set leading is returned as it is).
    double getNegatedLeading() const;
    bool hasAutoLeading() const { return Leading == kAutoLeading; }

    TextRunSettings& settings() { return *this; }
    const TextRunSettings& settings() const { return *this; }

    // The screen font's metrics, kept by makeScreenFont; neither written nor copied.
    int32_t ScreenAscent = 0;
    int32_t ScreenDescent = 0;
    int32_t ScreenMaxCharWidth = 0;

  private:
    void registerCommands();

    std::unique_ptr<platform::fonts::ScreenFont> screenFont;
};
