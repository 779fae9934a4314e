#pragma once
// TextChar: one character of a text block: its code, the index of its attribute run in the block,
// its place from the 3D text editor's last layout, and the offset and scale that the 3D views give
// to the character's object.
//
// The layout fields (CharPosX, CharPosY, CharWidth, GlyphMetrics, CharBaseY, CharBaseShift) are
// written by the 3D text editor's layout; a character only stores, copies and writes them.
//
// Persistence: a "TextChar" block nested in its "TextBlock" block. NewFlag, InVariable and
// GlyphMetrics are not written.

#include <array>
#include <cstdint>

#include "core/command_enabler.h"
#include "core/vectors.h"

class CommandIO;

class TextChar : public CommandEnabler {
  public:
    // Codes with a meaning of their own.
    static constexpr uint16_t kPlaceholder = 1;  // stands in an otherwise empty block
    static constexpr uint16_t kLineFeed = 10;
    static constexpr uint16_t kReturn = 13;  // ends a paragraph
    static constexpr uint16_t kSpace = 32;
    // OrigIndex of the editor characters that make up a text variable.
    static constexpr int32_t kVariableOrigIndex = -100000;

    // Code 0, run 0, no original index, new, unit scale; the keywords registered.
    TextChar();
    explicit TextChar(uint16_t code);
    ~TextChar() override = default;
    TextChar(const TextChar&) = delete;
    TextChar& operator=(const TextChar&) = delete;

    // Copies every field except InVariable.
    void copyFrom(const TextChar& other);

    // Whitespace for the text model: the codes 32, 1, 13 and 10 (a tab is not).
    static bool isWhitespace(int code) {
        return code == kSpace || code == kPlaceholder || code == kReturn || code == kLineFeed;
    }
    bool isWhitespace() const { return isWhitespace(Char); }
    static bool isPlaceholder(int code) { return code == kPlaceholder; }
    bool isPlaceholder() const { return isPlaceholder(Char); }

    // ---- keyword block "TextChar"
    int writeCommands(CommandIO& io) override;
    CommandTable* getCommandTable() override;
    const char* getClassName() override { return "TextChar"; }

    // Fields, in the order the character keeps them.
    uint16_t Char = 0;
    int32_t AttrIndex = 0;  // index of the character's TextAttr in its block
    // In an editor block, the index of the matching character of the object block;
    // kVariableOrigIndex for the characters of a text variable; -1 for none.
    int32_t OrigIndex = -1;
    uint8_t NewFlag = 1;  // made since the block's last resetOriginalIndices
    double CharPosX = 0.0;
    double CharPosY = 0.0;
    Vector3 ProfileOffset{0.0, 0.0, 0.0};
    Vector3 ProfileScale{1.0, 1.0, 1.0};
    uint8_t InVariable = 0;  // inside a "<<" ... ">>" (the block's markVariables)
    double CharWidth = 0.0;
    std::array<double, 5> GlyphMetrics{};
    double CharBaseY = 0.0;
    double CharBaseShift = 0.0;

  private:
    void registerCommands();
};
